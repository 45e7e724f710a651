// The accounting entry of a saved report, through the window's save on the
// demo company: written with the report when the setting asks for it,
// replaced when the report is saved again, never written half, and numbered
// apart when two workstations save at once.
#include <QCoreApplication>
#include <QProcess>

#include "clic_buscar.h"
#include "common/carpeta_programa.h"
#include "common/globals.h"
#include "common/regional.h"
#include "consumption_report/filas_consulta.h"
#include "estacion_prueba.h"
#include "platform/ini/archivo_ini.h"
#include "platform/ui/check_box.h"
#include "ventana_fixture.h"

namespace {

const QString kOrden102 = QStringLiteral("OT  000100000102X 0");

class GrabacionAsientosTest : public VentanaTest {
protected:
    void asientosXStock(const char* valor) {
        base().exec(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = '%1' WHERE CLAVE = 'AsientosXStock'")
                        .arg(QString::fromLatin1(valor)));
    }
    // Work order 0001-00000102-X: one air filter (cost 980, account 1.3.01)
    // and two metres of cable (cost 310.25, account 1.3.02), reason 1.
    FrmMvFermiat& parte() { return llena(arranca()); }
    static FrmMvFermiat& llena(FrmMvFermiat& w) {
        escribe(w, "IdDeposito", QStringLiteral("1"));
        escribe(w, "IdMotivoStock", QStringLiteral("1"));
        escribe(w, "IdTecnico", QStringLiteral("1"));
        w.CmdBuscar->setEnabled(true);
        ClicBuscar(w);
        marca(w, kOrden102);
        w.MSFlexGrid2->setTextMatrix(1, 7, QStringLiteral("1"));
        w.MSFlexGrid2->setTextMatrix(2, 7, QStringLiteral("2"));
        return w;
    }
    QStringList consulta(const QString& sql) { return filasConsulta(base().conexion(), sql); }
    // The entry lines of a report: account, side, amount, entry number.
    QStringList asiento(const char* numero) {
        return consulta(QStringLiteral("SELECT Cuenta, [DEBE-HABER], Importe, [Numero Asiento] FROM MV_ASIENTOS "
                                       "WHERE TC = 'PE' AND SUCURSAL = '0001' AND NUMERO = '") +
                        QString::fromLatin1(numero) + QStringLiteral("' ORDER BY Secuencia, ID"));
    }
};

// Saved, the report writes its entry; saved again, the entry is replaced, not
// added to; the next report gets the next entry number.
TEST_F(GrabacionAsientosTest, AReSavedReportKeepsOneEntry) {
    asientosXStock("SI");
    FrmMvFermiat& w = parte();
    boton(w, "GRABAR");
    EXPECT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
    const QStringList entrada = {"5.1.01|D|1600.5|1", "1.3.01|H|980|1", "1.3.02|H|620.5|1"};
    EXPECT_EQ(asiento("00000001"), entrada);

    // The same report again, the replacement confirmed.
    FrmMvFermiat& otra = llena(w);
    escribe(otra, "SUCURSAL", QStringLiteral("0001"));
    escribe(otra, "NUMERO", QStringLiteral("00000001"));
    escribe(otra, "LETRA", QStringLiteral("X"));
    dialogos->answer(Ui::vbYes);
    boton(otra, "GRABAR");
    ASSERT_EQ(dialogos->boxes().size(), 1u) << dialogos->texts().join(u'\n').toStdString();
    EXPECT_EQ(asiento("00000001"), entrada);
    dialogos->clear();

    FrmMvFermiat& nueva = llena(w);
    nueva.MSFlexGrid2->setTextMatrix(2, 7, QStringLiteral("0"));
    boton(nueva, "GRABAR");
    EXPECT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
    EXPECT_EQ(asiento("00000002"), QStringList({"5.1.01|D|980|2", "1.3.01|H|980|2"}));
}

// With the setting "NO" (the demo's) a save writes no entry line.
TEST_F(GrabacionAsientosTest, WithTheSettingOffNothingIsWritten) {
    FrmMvFermiat& w = parte();
    boton(w, "GRABAR");
    EXPECT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
    EXPECT_EQ(consulta(QStringLiteral("SELECT COUNT(*) FROM V_MV_STOCK WHERE TC = 'PE' AND IdComprobante = "
                                      "'000100000001X'")),
              QStringList({"2"}));
    EXPECT_EQ(consulta(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS")), QStringList({"0"}));
}

// A reason without its account stops the save with one message: neither the
// stock nor the book moves, and the report stays on screen.
TEST_F(GrabacionAsientosTest, AnEntryThatCannotBeWrittenStopsTheSave) {
    asientosXStock("SI");
    base().exec(QStringLiteral("UPDATE V_TA_MotivoStock SET CuentaContable = NULL WHERE IdMotivoStock = '   1'"));
    const QString movimientos = QStringLiteral("SELECT COUNT(*) FROM V_MV_STOCK");
    const QStringList antes = consulta(movimientos);
    FrmMvFermiat& w = parte();
    dialogos->answer(Ui::vbOK);
    boton(w, "GRABAR");
    ASSERT_EQ(dialogos->boxes().size(), 1u) << dialogos->texts().join(u'\n').toStdString();
    EXPECT_EQ(dialogos->boxes()[0].text,
              QStringLiteral("No se puede generar el asiento contable del comprobante: el motivo de stock 1 (Consumo "
                             "en orden de trabajo) no tiene cuenta contable. Configure la cuenta del motivo y vuelva "
                             "a grabar."));
    EXPECT_TRUE(w.HayError);
    EXPECT_FALSE(w.Grabando);
    EXPECT_EQ(consulta(movimientos), antes);
    EXPECT_EQ(consulta(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS")), QStringList({"0"}));
    EXPECT_EQ(consulta(QStringLiteral("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = 'PE'")), QStringList({"1"}));
    EXPECT_TRUE(w.MSFlexGrid2->isEnabled());
}

constexpr int kPartesPorEstacion = 5;

// One workstation saving new reports one after the other. Started by the
// test below in a process of its own; skipped in an ordinary run.
TEST(GrabacionAsientosProcesos, Estacion) {
    if (qEnvironmentVariableIsEmpty("FERMIAT_ASIENTOS_ESTACION")) GTEST_SKIP() << "started by TwoWorkstations...";
    EstacionPrueba estacion;
    FrmMvFermiat* ventana = estacion.abre(120);
    ASSERT_NE(ventana, nullptr);
    FrmMvFermiat& w = *ventana;
    auto& dialogos = estacion.dialogos;
    for (int i = 0; i < kPartesPorEstacion; ++i) {
        w.Campo(QStringLiteral("IdDeposito"))->setText(QStringLiteral("1"));
        w.Campo(QStringLiteral("IdMotivoStock"))->setText(QStringLiteral("1"));
        w.Campo(QStringLiteral("IdTecnico"))->setText(QStringLiteral("1"));
        w.CmdBuscar->setEnabled(true);
        ClicBuscar(w);
        Ui::FlexGrid& g = *w.MSFlexGrid2;
        g.setRows(3);
        g.setTextMatrix(1, 0, QStringLiteral("4711"));
        g.setTextMatrix(1, 7, QStringLiteral("1"));
        g.setTextMatrix(2, 0, QStringLiteral("CABLE-2.5"));
        g.setTextMatrix(2, 7, QStringLiteral("2"));
        // The other workstation may take the proposed number first: the
        // report is then saved under the next one, and the user is told.
        dialogos->answer(Ui::vbOK);
        ClicBoton(w, "GRABAR");
        ASSERT_FALSE(w.HayError) << dialogos->texts().join(u'\n').toStdString();
        for (const QString& t : dialogos->texts())
            ASSERT_TRUE(t.startsWith(QStringLiteral("Otra terminal grabó"))) << t.toStdString();
        dialogos->clear();
    }
    FrmMvFermiat::libera();
    gConexion().Desconecta();
    gConexionEstadisticas().Desconecta();
}

// Two workstations saving at once: every report has its entry, and no two
// reports share an entry number.
TEST_F(GrabacionAsientosTest, TwoWorkstationsSavingAtOnceGetTwoEntryNumbers) {
    asientosXStock("SI");
    // A loaded machine may keep the workstations' saves going for a while.
    base().conexion().Conexion().setCommandTimeout(300);
    QProcess estaciones[2];
    for (QProcess& p : estaciones) {
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("FERMIAT_DATA"), base().folder());
        entorno.insert(QStringLiteral("FERMIAT_ASIENTOS_ESTACION"), QStringLiteral("1"));
        entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(entorno);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=GrabacionAsientosProcesos.Estacion")});
    }
    for (QProcess& p : estaciones) {
        ASSERT_TRUE(p.waitForStarted(30000));
        const bool termino = p.waitForFinished(240000);
        if (!termino) p.kill();
        const QByteArray salida = p.readAll();
        ASSERT_TRUE(termino) << salida.toStdString();
        EXPECT_EQ(p.exitCode(), 0) << salida.toStdString();
        EXPECT_TRUE(salida.contains("[  PASSED  ] 1 test")) << salida.toStdString();
    }
    const int partes = 2 * kPartesPorEstacion;
    EXPECT_EQ(consulta(QStringLiteral("SELECT COUNT(DISTINCT NUMERO), COUNT(DISTINCT [Numero Asiento]), "
                                      "MIN([Numero Asiento]), MAX([Numero Asiento]), COUNT(*) FROM MV_ASIENTOS")),
              QStringList({QStringLiteral("%1|%1|1|%1|%2").arg(partes).arg(3 * partes)}));
    // Each report's lines share its number and balance.
    EXPECT_EQ(consulta(QStringLiteral(
                  "SELECT COUNT(*) FROM (SELECT NUMERO FROM MV_ASIENTOS GROUP BY NUMERO HAVING "
                  "COUNT(DISTINCT [Numero Asiento]) <> 1 OR SUM(CASE WHEN [DEBE-HABER] = 'D' THEN Importe ELSE "
                  "-Importe END) <> 0)")),
              QStringList({"0"}));
}

}  // namespace
