#include <QCoreApplication>
#include <QProcess>
#include <QSet>

#include "base_asientos.h"
#include "platform/ui/dialogs.h"

// The accounting entry of a consumption report as the save posts it: inside
// the save's transaction, through the posting run, one call per grid row.

namespace {

const QString Y = QString(QChar(255));

class AsientoParte : public BaseAsientos {
protected:
    // Two articles on one inventory account, neither with a cost in the
    // grid: a plain line and a lot line split over two lots. And an article
    // on another account with the grid's cost.
    std::unique_ptr<Ui::FlexGrid> grillaParte(bool conCable = false) {
        if (!conCable)
            return grilla({
                {{0, "FILTRO"}, {1, "Filtro de aceite"}, {5, "UN"}, {7, "2"}},
                {{0, "ACEITE"},
                 {1, "Aceite 15W40"},
                 {5, "LT"},
                 {7, "5"},
                 {20, "-1"},
                 {21, "|L1" + Y + "|L2" + Y + "|"},
                 {22, "|3|2|"}},
            });
        return grilla({
            {{0, "FILTRO"}, {1, "Filtro de aceite"}, {5, "UN"}, {7, "2"}},
            {{0, "CABLE"}, {1, "Cable"}, {5, "MT"}, {7, "10"}, {38, "300"}},
        });
    }

    // Posts the report in a transaction of its own, as the save does: the
    // report's stored movement rows go first. Commits unless the run failed
    // or `confirmar` is false.
    bool graba(ClsCmnCptes& cls, Ui::FlexGrid& g, const QString& numero = QStringLiteral("000100000007X"),
               bool confirmar = true) {
        Db::Connection& c = gConexion().Conexion();
        c.BeginTrans();
        EXPECT_TRUE(gConexion().Ejecuta(
            QStringLiteral("DELETE FROM V_MV_STOCK WHERE TC = 'PE' AND IdComprobante = '%1'").arg(numero)));
        auto a = argumentosParte(numero);
        cls.ActualizaStock(g, a);
        if (a.HayError || !confirmar) {
            c.RollbackTrans();
            return false;
        }
        c.CommitTrans();
        return true;
    }
};

// One contra line and one account line with the summed value of both
// articles at the cost the movements store (the article's, the grid has
// none); the lot line split in two posts its value once.
TEST_F(AsientoParte, DosArticulosDeUnaCuentaYUnLoteDividido) {
    ClsCmnCptes cls;
    auto g = grillaParte();
    ASSERT_TRUE(graba(cls, *g));
    EXPECT_EQ(filasParte().size(), 3);  // the movements: one and two lots
    // 2 x 1250.5 + 5 x 5100
    EXPECT_EQ(resumen(), QStringList({"5.1.01 D 28001", "1.3.01 H 28001"}));
    EXPECT_EQ(valor("SELECT SUM(Costo * -Cantidad) FROM V_MV_STOCK WHERE TC = 'PE'").toDouble(), 28001);
    const auto f = lineas();
    for (const auto& linea : f) {
        EXPECT_EQ(linea["NUMERO ASIENTO"].toInt(), 1);
        EXPECT_EQ(linea["DETALLE"].toString(), "Consumo d'obra");
        EXPECT_EQ(linea["CABNOMBRE"].toString(), "CONS");
    }
    EXPECT_TRUE(dialogos_->boxes().empty());
}

// Saving the report again replaces its entry instead of adding to it; a new
// report takes the next number, and a save that rolls back uses none.
TEST_F(AsientoParte, CadaGrabacionTieneSuAsiento) {
    ClsCmnCptes cls;
    auto g = grillaParte(true);
    ASSERT_TRUE(graba(cls, *g));
    ASSERT_TRUE(graba(cls, *g));
    EXPECT_EQ(resumen(), QStringList({"5.1.01 D 5501", "1.3.01 H 2501", "1.3.02 H 3000"}));
    EXPECT_EQ(valor("SELECT COUNT(DISTINCT [Numero Asiento]) FROM MV_ASIENTOS").toInt(), 1);

    auto otra = grillaParte();
    EXPECT_FALSE(graba(cls, *otra, QStringLiteral("000100000008X"), /*confirmar=*/false));
    ASSERT_TRUE(graba(cls, *otra, QStringLiteral("000100000009X")));
    EXPECT_EQ(resumen(QStringLiteral("NUMERO = '00000009'")), QStringList({"5.1.01 D 28001", "1.3.01 H 28001"}));
    EXPECT_TRUE(lineas(QStringLiteral("NUMERO = '00000008'")).isEmpty());
    const int primero = valor("SELECT MAX([Numero Asiento]) FROM MV_ASIENTOS WHERE NUMERO = '00000007'").toInt();
    const int segundo = valor("SELECT MIN([Numero Asiento]) FROM MV_ASIENTOS WHERE NUMERO = '00000009'").toInt();
    EXPECT_GT(primero, 0);
    EXPECT_EQ(segundo, primero + 1);

    // An entry number taken meanwhile by another workstation is passed over.
    exec(
        QStringLiteral("INSERT INTO MV_ASIENTOS (Cuenta, [Numero Asiento], Mes_Operativo, Tipo_Reg, PERIODO, TC, "
                       "NUMERO) VALUES ('9.9', 30, 12, '', 2026, 'PE', '00000099')"));
    ASSERT_TRUE(graba(cls, *otra, QStringLiteral("000100000010X")));
    EXPECT_EQ(valor("SELECT MIN([Numero Asiento]) FROM MV_ASIENTOS WHERE NUMERO = '00000010'").toInt(), 31);

    // A report whose first line posts nothing still draws its own number,
    // never the previous save's.
    auto sinPrimera = grilla({{{0, "FILTRO"}, {5, "UN"}, {7, "0"}}, {{0, "CABLE"}, {5, "MT"}, {7, "1"}, {38, "300"}}});
    ASSERT_TRUE(graba(cls, *sinPrimera, QStringLiteral("000100000011X")));
    EXPECT_EQ(resumen(QStringLiteral("NUMERO = '00000011'")), QStringList({"5.1.01 D 300", "1.3.02 H 300"}));
    EXPECT_EQ(valor("SELECT MIN([Numero Asiento]) FROM MV_ASIENTOS WHERE NUMERO = '00000011'").toInt(), 32);
}

// With the setting off the save writes no entry line, and removes none.
TEST_F(AsientoParte, SinAsientosXStockNoEscribeLineas) {
    setting(QStringLiteral("AsientosXStock"), QStringLiteral("NO"));
    exec(
        QStringLiteral("INSERT INTO MV_ASIENTOS (Cuenta, [Numero Asiento], TC, SUCURSAL, NUMERO, LETRA) VALUES "
                       "('5.1.01', 3, 'PE', '0001', '00000007', 'X')"));
    ClsCmnCptes cls;
    auto g = grillaParte();
    ASSERT_TRUE(graba(cls, *g));
    EXPECT_EQ(filasParte().size(), 3);
    EXPECT_EQ(resumen(), QStringList({"5.1.01  0"}));
}

// An entry that cannot be written stops the posting with its message: the
// caller rolls back, and neither the stock nor any entry line stays.
TEST_F(AsientoParte, AsientoImposibleDetieneLaGrabacion) {
    ClsCmnCptes cls;
    auto g = grillaParte();
    Db::Connection& c = gConexion().Conexion();
    auto a = argumentosParte();
    a.IdMotivoStock = QStringLiteral("SINC");
    dialogos_->answer(Ui::vbOK);
    c.BeginTrans();
    cls.ActualizaStock(*g, a);
    EXPECT_TRUE(a.HayError);
    c.RollbackTrans();
    EXPECT_TRUE(filasParte().isEmpty());
    EXPECT_TRUE(lineas().isEmpty());
    ASSERT_EQ(dialogos_->boxes().size(), 1u);
    EXPECT_TRUE(dialogos_->boxes()[0].text.contains("no tiene cuenta contable"))
        << dialogos_->boxes()[0].text.toStdString();
}

// The demo company, once its setting is switched on, posts the entry of a
// report: every demo article and reason has its account in the chart.
TEST(AsientoDemo, LaEmpresaDemoAsientaSusConsumos) {
    TestDatabase db(TestDatabase::Demo);
    db.exec(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = 'SI' WHERE CLAVE = 'AsientosXStock'"));
    Db::ConexionBD& cn = gConexion();
    cn.setServidor(QStringLiteral("local"));
    cn.setBaseDatos(db.empresa());
    cn.setUsuario(QStringLiteral("DEMO"));
    cn.Conecta(false);
    ASSERT_TRUE(cn.EstaConectada());
    const QString unidad = gUnidadNegocio;
    const qint16 periodo = gPeriodo;
    gUnidadNegocio = QStringLiteral("   1");
    gPeriodo = 2026;
    Regional::Fijacion region{Regional::Ajustes::PuntoDecimal()};
    ClsCmnCptes cls;
    EXPECT_TRUE(cls.generaAsientos());
    Ui::FlexGrid g;
    g.setCols(101);
    g.setRows(3);
    g.setTextMatrix(1, 0, QStringLiteral("4711"));
    g.setTextMatrix(1, 5, QStringLiteral("UN"));
    g.setTextMatrix(1, 7, QStringLiteral("2"));
    g.setTextMatrix(2, 0, QStringLiteral("CABLE-2.5"));
    g.setTextMatrix(2, 5, QStringLiteral("MT"));
    g.setTextMatrix(2, 7, QStringLiteral("10"));
    ClsCmnCptes::ArgumentosStock a;
    a.TC = QStringLiteral("PE");
    a.SucNroLetra = QStringLiteral("000100009999X");
    a.IdComplemento = QStringLiteral("0");
    a.fecha = QStringLiteral("14/12/2026");
    a.IdDeposito = QStringLiteral("1");
    a.IdMotivoStock = QStringLiteral("1");
    cn.Conexion().BeginTrans();
    cls.ActualizaStock(g, a);
    EXPECT_FALSE(a.HayError);
    cn.Conexion().CommitTrans();
    QStringList lineas;
    Db::RecordsetPtr rs;
    cn.AbreRecordset(QStringLiteral("SELECT A.Cuenta, A.[DEBE-HABER], A.Importe, C.Descripcion FROM MV_ASIENTOS A "
                                    "LEFT JOIN @ADMIN_MA_CUENTAS C ON C.Codigo = A.Cuenta ORDER BY A.Secuencia"),
                     rs);
    for (; !rs->Eof(); rs->MoveNext())
        lineas << QStringLiteral("%1 %2 %3 %4")
                      .arg(rs->Fields(0).toString(), rs->Fields(1).toString())
                      .arg(rs->Fields(2).toDouble())
                      .arg(rs->Fields(3).toString());
    cn.CierraRecordset(rs);
    cn.Desconecta();
    gUnidadNegocio = unidad;
    gPeriodo = periodo;
    // 2 x 1250.5 and 10 x 310.25, at the articles' own costs.
    EXPECT_EQ(lineas, QStringList({QStringLiteral("5.1.01 D 5603.5 Consumos en órdenes de trabajo"),
                                   QStringLiteral("1.3.01 H 2501 Mercaderías - Repuestos"),
                                   QStringLiteral("1.3.02 H 3102.5 Mercaderías - Material eléctrico")}));
}

constexpr int kGrabacionesPorEstacion = 15;

// One workstation posting consumption reports, each in a save transaction of
// its own: numbers first, first + 2, ... Started by the test below in a
// process of its own; skipped in an ordinary run.
TEST(AsientoConcurrente, Estacion) {
    const QByteArray primero = qgetenv("FERMIAT_ESTACION_PRIMERO");
    if (primero.isEmpty()) GTEST_SKIP() << "run by AsientoConcurrente.DosEstaciones";
    ScriptedDialogsScope dialogos;
    Db::ConexionBD& cn = gConexion();
    cn.setServidor(QStringLiteral("local"));
    cn.setBaseDatos(QStringLiteral("demo"));
    cn.setUsuario(QStringLiteral("DEMO"));
    cn.Conecta(false);
    ASSERT_TRUE(cn.EstaConectada());
    cn.Conexion().setCommandTimeout(30);
    gUnidadNegocio = QStringLiteral("   1");
    gPeriodo = 2026;
    ClsCmnCptes cls;
    ASSERT_TRUE(cls.generaAsientos());
    for (int i = 0; i < kGrabacionesPorEstacion; ++i) {
        const int numero = primero.toInt() + 2 * i;
        auto g = std::make_unique<Ui::FlexGrid>();
        g->setCols(101);
        g->setRows(2);
        g->setTextMatrix(1, 0, QStringLiteral("FILTRO"));
        g->setTextMatrix(1, 5, QStringLiteral("UN"));
        g->setTextMatrix(1, 7, QStringLiteral("1"));
        ClsCmnCptes::ArgumentosStock a;
        a.TC = QStringLiteral("PE");
        a.SucNroLetra = QStringLiteral("0001%1X").arg(numero, 8, 10, QLatin1Char('0'));
        a.IdComplemento = QStringLiteral("0");
        a.fecha = QStringLiteral("14/12/2026");
        a.IdDeposito = QStringLiteral("1");
        a.IdMotivoStock = QStringLiteral("CONS");
        Db::Connection& c = cn.Conexion();
        c.BeginTrans();
        ASSERT_EQ(c.errors().Count(), 0) << c.errors().Item(0).Description.toStdString();
        cls.ActualizaStock(*g, a);
        ASSERT_FALSE(a.HayError) << dialogos->texts().join(QStringLiteral("\n")).toStdString();
        c.CommitTrans();
        ASSERT_EQ(c.errors().Count(), 0) << c.errors().Item(0).Description.toStdString();
    }
    cn.Desconecta();
}

// Two processes posting reports at once on one database file: every report
// gets an entry number of its own, shared by its lines.
TEST_F(AsientoParte, DosEstacionesNoCompartenNumero) {
    QProcess estaciones[2];
    for (int i = 0; i < 2; ++i) {
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("FERMIAT_DATA"), db_->folder());
        entorno.insert(QStringLiteral("FERMIAT_ESTACION_PRIMERO"), QString::number(i + 1));
        entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        estaciones[i].setProcessEnvironment(entorno);
        estaciones[i].setProcessChannelMode(QProcess::MergedChannels);
        estaciones[i].start(QCoreApplication::applicationFilePath(),
                            {QStringLiteral("--gtest_filter=AsientoConcurrente.Estacion")});
    }
    for (QProcess& p : estaciones) {
        ASSERT_TRUE(p.waitForStarted(30000));
        const bool termino = p.waitForFinished(240000);
        if (!termino) p.kill();
        const QByteArray salida = p.readAll();
        EXPECT_TRUE(termino) << "a workstation blocked:\n" << salida.toStdString();
        EXPECT_EQ(p.exitCode(), 0) << salida.toStdString();
        EXPECT_TRUE(salida.contains("[  PASSED  ] 1 test")) << salida.toStdString();
    }
    const int reportes = 2 * kGrabacionesPorEstacion;
    EXPECT_EQ(valor("SELECT COUNT(DISTINCT NUMERO) FROM MV_ASIENTOS").toInt(), reportes);
    EXPECT_EQ(valor("SELECT COUNT(DISTINCT [Numero Asiento]) FROM MV_ASIENTOS").toInt(), reportes);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM (SELECT NUMERO FROM MV_ASIENTOS GROUP BY NUMERO "
                    "HAVING COUNT(DISTINCT [Numero Asiento]) <> 1)")
                  .toInt(),
              0);
    EXPECT_EQ(valor("SELECT MIN([Numero Asiento]) FROM MV_ASIENTOS").toInt(), 1);
    EXPECT_EQ(valor("SELECT MAX([Numero Asiento]) FROM MV_ASIENTOS").toInt(), reportes);
}

}  // namespace
