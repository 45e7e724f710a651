// Reports with the demo's service kit (one oil filter, one air filter and
// four litres of oil kept by lot), by keys: the book moves past the kit's
// component voucher, so the next report takes the next number without a
// notice; a correction keeps its component voucher's number and lots, also
// once another program has taken a lot below zero; and two workstations
// saving a kit at once store every report and component voucher once, under
// numbers of their own.
#include <QDir>
#include <QProcess>
#include <QTest>

#include "ajuste_otro_programa.h"
#include "estacion_prueba.h"
#include "filas_consulta.h"
#include "parte_por_teclado.h"
#include "support/test_database.h"
#include "ventana_fixture.h"

namespace {

const QString kKit = QStringLiteral("KIT-SERVICE");

class CorreccionKitsTest : public VentanaTest {
protected:
    QStringList consulta(const QString& sql) { return filasConsulta(base().conexion(), sql); }
    // Every "PE" row of branch 0001: number|article|quantity|lot|origin.
    QStringList filasPE() {
        return consulta(QStringLiteral(
            "SELECT IdComprobante, TRIM(IdArticulo), Cantidad, NroLote, IdComprobante_Origen FROM V_MV_STOCK "
            "WHERE TC = 'PE' AND IdComprobante LIKE '0001%' ORDER BY IdComprobante, ID"));
    }
    int libro() { return base().valor("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = 'PE'").toInt(); }
    double saldoLote(const char* lote) {
        return base()
            .valor(QStringLiteral("SELECT ROUND(SUM(CANTIDAD), 6) FROM STK_SERIES_Y_LOTES WHERE IDARTICULO = "
                                  "'ACEITE-15W40' AND IDDEPOSITO = '   1' AND NROLOTE = '%1'")
                       .arg(QString::fromLatin1(lote)))
            .toDouble();
    }
    // The rows of a report of one kit and of its component voucher.
    static QStringList conKit(const char* parte, const char* insumos, const QStringList& aceite) {
        QStringList out{QString::fromLatin1(parte) + "|KIT-SERVICE|-1||",
                        QString::fromLatin1(insumos) + "|4711|-1||" + parte,
                        QString::fromLatin1(insumos) + "|4712|-1||" + parte};
        for (const QString& a : aceite) out << QString::fromLatin1(insumos) + "|ACEITE-15W40|" + a + "|" + parte;
        return out;
    }
};

// A kit report, then a plain one: the book moves past the component voucher
// with the first save, and the second report is stored under the number the
// window proposed, with no notice of another workstation.
TEST_F(CorreccionKitsTest, TheReportAfterAKitTakesTheNextNumberWithoutANotice) {
    FrmMvFermiat& w = abre();
    ASSERT_NO_FATAL_FAILURE(ParteTeclado::Cabecera(w));
    ParteTeclado::Linea(w, kKit, QStringLiteral("1"));
    ParteTeclado::Graba(w);
    ASSERT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
    EXPECT_EQ(filasPE(), conKit("000100000001X", "000100000002X", {"-4|L2026-01"}));
    EXPECT_EQ(libro(), 3);
    EXPECT_EQ(campo(w, "NUMERO"), QStringLiteral("00000003"));

    ASSERT_NO_FATAL_FAILURE(ParteTeclado::Cabecera(w));
    ParteTeclado::Linea(w, QStringLiteral("4711"), QStringLiteral("1"));
    ParteTeclado::Graba(w);
    EXPECT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
    EXPECT_EQ(filasPE().mid(4), QStringList({"000100000003X|4711|-1||"}));
    EXPECT_EQ(libro(), 4);
    EXPECT_EQ(campo(w, "NUMERO"), QStringLiteral("00000004"));
}

// Report 1 issues one kit, whose component voucher takes 4 litres of lot
// L2026-01; another program then takes that lot to -2. Corrected keeping the
// kit, the component voucher keeps its number and its 4 litres of L2026-01
// (the lot back at -2, L2026-02 untouched), and the book stays. Corrected to
// two kits, the 4 more litres come from the next lot. The accounting entry is
// replaced each time, never added to; the next report still takes the
// book's number without a notice.
TEST_F(CorreccionKitsTest, AKitsCorrectionKeepsItsComponentLotsBelowZeroToo) {
    base().exec(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = 'SI' WHERE CLAVE = 'AsientosXStock'"));
    // Report 1's accounting lines: account, side, amount.
    const auto asiento = [this] {
        return consulta(
            QStringLiteral("SELECT Cuenta, [DEBE-HABER], Importe FROM MV_ASIENTOS WHERE TC = 'PE' AND "
                           "SUCURSAL = '0001' AND NUMERO = '00000001' ORDER BY Secuencia, ID"));
    };
    FrmMvFermiat& w = abre();
    ASSERT_NO_FATAL_FAILURE(ParteTeclado::Cabecera(w));
    ParteTeclado::Linea(w, kKit, QStringLiteral("1"));
    ParteTeclado::Graba(w);
    ASSERT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
    ASSERT_EQ(saldoLote("L2026-01"), 20);
    const QStringList entrada = asiento();
    ASSERT_EQ(entrada.size(), 2) << entrada.join(u'\n').toStdString();
    ajusteDeOtroPrograma(base().conexion(), QStringLiteral("ACEITE-15W40"), QStringLiteral("L2026-01"), -22,
                         {QStringLiteral("Aceite 15W40"), QStringLiteral("LT"), 5100});
    ASSERT_EQ(saldoLote("L2026-01"), -2);

    const struct {
        const char* kits;
        QStringList aceite;
        double lote1, lote2;
    } correcciones[] = {
        {"1", {"-4|L2026-01"}, -2, 16},
        {"1", {"-4|L2026-01"}, -2, 16},
        {"2", {"-4|L2026-01", "-4|L2026-02"}, -2, 12},
    };
    for (const auto& c : correcciones) {
        SCOPED_TRACE(c.kits);
        dialogos->clear();
        ASSERT_NO_FATAL_FAILURE(ParteTeclado::Numero(w, QStringLiteral("1")));
        ASSERT_TRUE(w.Modifica);
        ParteTeclado::Clic(w.CmdBuscar);
        ParteTeclado::Linea(w, kKit, QString::fromLatin1(c.kits));
        dialogos->answer(Ui::vbYes);
        ParteTeclado::Graba(w);
        ASSERT_EQ(dialogos->boxes().size(), 1u) << dialogos->texts().join(u'\n').toStdString();
        QStringList esperado = conKit("000100000001X", "000100000002X", c.aceite);
        esperado[0] = "000100000001X|KIT-SERVICE|-" + QString::fromLatin1(c.kits) + "||";
        esperado[1] = "000100000002X|4711|-" + QString::fromLatin1(c.kits) + "||000100000001X";
        esperado[2] = "000100000002X|4712|-" + QString::fromLatin1(c.kits) + "||000100000001X";
        EXPECT_EQ(filasPE(), esperado);
        EXPECT_EQ(saldoLote("L2026-01"), c.lote1);
        EXPECT_EQ(saldoLote("L2026-02"), c.lote2);
        EXPECT_EQ(libro(), 3);
        // The entry is the kit's, replaced rather than added to.
        QStringList esperada;
        for (const QString& l : entrada)
            esperada << l.section(u'|', 0, 1) + u'|' +
                            QString::number(l.section(u'|', 2).toDouble() * QString::fromLatin1(c.kits).toInt());
        EXPECT_EQ(asiento(), esperada);
    }

    dialogos->clear();
    EXPECT_EQ(campo(w, "NUMERO"), QStringLiteral("00000003"));
    ASSERT_NO_FATAL_FAILURE(ParteTeclado::Cabecera(w));
    ParteTeclado::Linea(w, QStringLiteral("4711"), QStringLiteral("1"));
    ParteTeclado::Graba(w);
    EXPECT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
    EXPECT_EQ(consulta(QStringLiteral("SELECT TRIM(IdArticulo), Cantidad FROM V_MV_STOCK WHERE TC = 'PE' AND "
                                      "IdComprobante = '000100000003X'")),
              QStringList({"4711|-1"}));
}

using namespace EstacionesProceso;

// One workstation of the kit test: one service kit typed, saved at the signal.
TEST(KitDosEstaciones, Estacion) {
    const QString senales = QString::fromLocal8Bit(qgetenv("FERMIAT_KIT_SENALES"));
    if (senales.isEmpty()) GTEST_SKIP() << "started by KitDosEstacionesTest";
    const QString nombre = QString::fromLocal8Bit(qgetenv("FERMIAT_KIT_NOMBRE"));
    EstacionPrueba estacion;
    FrmMvFermiat* ventana = estacion.abre(60);
    ASSERT_NE(ventana, nullptr);
    FrmMvFermiat& w = *ventana;
    ASSERT_NO_FATAL_FAILURE(abreParaLineas(w));
    ParteTeclado::TipeaCelda(w, 1, 0, kKit);
    ParteTeclado::TipeaCelda(w, 1, 7, QStringLiteral("1"));
    ASSERT_TRUE(estacion.dialogos->boxes().empty()) << estacion.dialogos->texts().join(u'\n').toStdString();
    ASSERT_NO_FATAL_FAILURE(grabaAlaSenal(w, estacion.dialogos, senales, nombre));
    cierra(estacion.dialogos);
}

// Two workstations that both proposed report 1 save a kit at once: both are
// stored, each report and each component voucher under a number of its own,
// the later one told the number it took; the components go out once per kit.
TEST(KitDosEstacionesTest, TwoKitsSavedAtOnceTakeFourNumbersOnce) {
    TestDatabase db(TestDatabase::Demo);
    TempFolder senales;
    QProcess estaciones[2];
    ASSERT_NO_FATAL_FAILURE(lanzaDos(estaciones, db.folder(), QStringLiteral("KitDosEstaciones.Estacion"),
                                     QStringLiteral("FERMIAT_KIT_SENALES"), senales.path(),
                                     QStringLiteral("FERMIAT_KIT_NOMBRE")));
    QStringList grabados, avisos, todas;
    for (QProcess& p : estaciones) {
        const QStringList lineas = salida(p);
        grabados << dichas(lineas, QStringLiteral("GRABADO "));
        avisos << dichas(lineas, QStringLiteral("AVISO "));
        todas << lineas;
    }
    EXPECT_EQ(grabados, QStringList({"SI", "SI"}));
    // Both proposed report 1: the one that saved second took the first free
    // number, and is told so (the box's second line comes as a line of its own).
    EXPECT_EQ(avisos, QStringList({"Aviso al operador|Otra terminal grabó un parte con el número 0001-00000001-X."}))
        << todas.join(u'\n').toStdString();
    EXPECT_TRUE(todas.contains(QStringLiteral("Este parte se grabó con el número 0001-00000003-X.")))
        << todas.join(u'\n').toStdString();
    Db::ConexionBD& c = db.conexion();
    // Each number holds one report or one component voucher, never both nor two.
    EXPECT_EQ(filasConsulta(c,
                            "SELECT IdComprobante, COUNT(*), IFNULL(IdComprobante_Origen, '') FROM V_MV_STOCK "
                            "WHERE TC = 'PE' AND IdComprobante LIKE '0001%' GROUP BY IdComprobante, "
                            "IdComprobante_Origen ORDER BY IdComprobante"),
              QStringList({"000100000001X|1|", "000100000002X|3|000100000001X", "000100000003X|1|",
                           "000100000004X|3|000100000003X"}));
    EXPECT_EQ(filasConsulta(c, "SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = 'PE'"), QStringList({"5"}));
    EXPECT_EQ(filasConsulta(c, "SELECT COUNT(*) FROM V_MV_CPTEAcciones WHERE IdComprobante LIKE '0001%'"),
              QStringList({"2"}));
    // The oil went out once per kit, from the first lot.
    EXPECT_EQ(filasConsulta(c,
                            "SELECT SUM(CANTIDAD) FROM STK_SERIES_Y_LOTES WHERE IDARTICULO = 'ACEITE-15W40' "
                            "AND IDDEPOSITO = '   1' AND NROLOTE = 'L2026-01'"),
              QStringList({"16"}));
}

}  // namespace
