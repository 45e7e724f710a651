// Saves from several processes on one database file: two workstations
// saving under one proposed number, and a workstation killed at random
// points of its saves. The workstations are this test program started again
// on a test of its own, which is skipped in an ordinary run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>
#include <cstdio>
#include <optional>

#include "clic_buscar.h"
#include "common/carpeta_programa.h"
#include "common/globals.h"
#include "common/inicia_sistema.h"
#include "common/regional.h"
#include "consumption_report/frm_mv_fermiat.h"
#include "estacion_prueba.h"
#include "filas_consulta.h"
#include "platform/ini/archivo_ini.h"
#include "platform/ui/check_box.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/text_box.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"
#include "support/test_database.h"

namespace {

using namespace EstacionesProceso;

const QString kRemarks = QStringLiteral("estación de prueba");

void escribe(FrmMvFermiat& w, const char* dataField, const QString& texto) {
    w.Campo(QString::fromLatin1(dataField))->setText(texto);
}

// A report of two lines typed by hand, ready to be saved.
void llenaParte(FrmMvFermiat& w) {
    escribe(w, "IdDeposito", QStringLiteral("1"));
    escribe(w, "IdMotivoStock", QStringLiteral("1"));
    escribe(w, "IdTecnico", QStringLiteral("1"));
    escribe(w, "ControladoPor", kRemarks);
    w.CmdBuscar->setEnabled(true);
    ClicBuscar(w);
    Ui::FlexGrid& g = *w.MSFlexGrid2;
    g.setRows(3);
    g.setTextMatrix(1, 0, QStringLiteral("4711"));
    g.setTextMatrix(1, 7, QStringLiteral("1"));
    g.setTextMatrix(2, 0, QStringLiteral("CABLE-2.5"));
    g.setTextMatrix(2, 7, QStringLiteral("2"));
}

// One workstation: the program started on the database of FERMIAT_DATA.
//   "carrera": checks one report, tells it is ready, waits for the signal
//     and saves it; then tells the number it saved under and its messages.
//   "f5": fills a report (or loads the work order its launch parameter
//     names), waits for its own signal when told to, saves it with F5 on
//     the shown window and tells the messages and the grid's current row.
//   "bucle": saves reports one after the other until it is killed.
TEST(GrabacionProcesos, Estacion) {
    const QString modo = QString::fromLocal8Bit(qgetenv("FERMIAT_GRABACION_MODO"));
    if (modo.isEmpty()) GTEST_SKIP() << "started by the other tests of GrabacionProcesos";
    const QString senales = QString::fromLocal8Bit(qgetenv("FERMIAT_GRABACION_SENALES"));
    const QString nombre = QString::fromLocal8Bit(qgetenv("FERMIAT_GRABACION_NOMBRE"));

    const QString parametro = QString::fromLocal8Bit(qgetenv("FERMIAT_GRABACION_PARAMETRO"));
    EstacionPrueba estacion;
    FrmMvFermiat* ventana = estacion.abre(60, parametro);
    ASSERT_NE(ventana, nullptr);
    FrmMvFermiat& w = *ventana;
    auto& dialogos = estacion.dialogos;

    if (modo == u"carrera") {
        llenaParte(w);
        ASSERT_TRUE(w.Datosvalidos());
        ASSERT_TRUE(w.Nuevo);
        senala(senales + QStringLiteral("/listo-") + nombre);
        espera(senales + QStringLiteral("/ya"));
        // Only the workstation that comes second is told of another number.
        dialogos->answer(Ui::vbOK);
        w.ActualizarDatos();
        EXPECT_FALSE(w.HayError);
        dice(QStringLiteral("NUMERO ") + w.Campo(QStringLiteral("SUCURSAL"))->text() +
             w.Campo(QStringLiteral("NUMERO"))->text() + w.Campo(QStringLiteral("LETRA"))->text());
        dice(QStringLiteral("AVISOS ") + QString::number(dialogos->boxes().size()));
        for (const QString& t : dialogos->texts()) dice(QStringLiteral("AVISO ") + t);
        dialogos->clear();
    } else if (modo == u"f5") {
        if (parametro.isEmpty()) llenaParte(w);
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        if (!qEnvironmentVariableIsEmpty("FERMIAT_GRABACION_ESPERA")) {
            senala(senales + QStringLiteral("/listo-") + nombre);
            espera(senales + QStringLiteral("/ya-") + nombre);
        }
        dialogos->answer(Ui::vbOK);
        QWidget* foco = QApplication::focusWidget();
        QTest::keyClick(foco ? foco : &w, Qt::Key_F5);
        const Ui::FlexGrid& g = *w.MSFlexGrid2;
        dice(QStringLiteral("FILA %1|%2|%3|%4")
                 .arg(g.Row())
                 .arg(g.TextMatrix(g.Row(), 0), g.TextMatrix(g.Row(), 7), g.TextMatrix(g.Row(), 23)));
        for (QString t : dialogos->texts()) dice(QStringLiteral("AVISO ") + t.replace(u'\n', QStringLiteral("\\n")));
        dialogos->clear();
    } else {
        dice(QStringLiteral("LISTO"));
        for (int i = 0; i < 100000; ++i) {
            llenaParte(w);
            dice(QStringLiteral("GRABANDO"));
            ClicBoton(w, "GRABAR");
            dice(QStringLiteral("GRABADO"));
            ASSERT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
        }
    }
    FrmMvFermiat::libera();
    gConexion().Desconecta();
    gConexionEstadisticas().Desconecta();
}

class GrabacionProcesosTest : public ::testing::Test {
protected:
    // A workstation started in `modo` on the test's database, with more
    // variables when given.
    void inicia(QProcess& p, const QString& modo, const QString& nombre,
                std::initializer_list<std::pair<const char*, const char*>> mas = {}) {
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        for (const auto& [variable, valor] : mas)
            entorno.insert(QString::fromLatin1(variable), QString::fromLatin1(valor));
        entorno.insert(QStringLiteral("FERMIAT_DATA"), db.folder());
        entorno.insert(QStringLiteral("FERMIAT_GRABACION_MODO"), modo);
        entorno.insert(QStringLiteral("FERMIAT_GRABACION_SENALES"), senales.path());
        entorno.insert(QStringLiteral("FERMIAT_GRABACION_NOMBRE"), nombre);
        entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(entorno);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=GrabacionProcesos.Estacion")});
        ASSERT_TRUE(p.waitForStarted(30000));
    }

    QStringList consulta(const QString& sql) { return filasConsulta(db.conexion(), sql); }

    void senal(const QString& nombre) { senala(senales.file(nombre)); }

    // Every report of branch 0001 is whole: its two rows with their remarks,
    // one audit row "A", and the book stands right after the last one.
    // Returns how many there are.
    int partesEnteros() {
        const QStringList partes = consulta(QStringLiteral(
            "SELECT IdComprobante, COUNT(*), SUM(CASE WHEN ControladoPor = 'estación de prueba' THEN 1 ELSE 0 END) "
            "FROM V_MV_STOCK WHERE TC = 'PE' AND IdComprobante LIKE '0001%' GROUP BY IdComprobante "
            "ORDER BY IdComprobante"));
        const QStringList auditados = consulta(QStringLiteral(
            "SELECT IdComprobante, COUNT(*), MIN(Tipo_accion) FROM V_MV_CPTEAcciones WHERE IdComprobante LIKE "
            "'0001%' GROUP BY IdComprobante ORDER BY IdComprobante"));
        QStringList esperados;
        for (int i = 1; i <= partes.size(); ++i)
            esperados << QStringLiteral("0001%1X|2|2").arg(i, 8, 10, QLatin1Char('0'));
        EXPECT_EQ(partes, esperados);
        QStringList auditoria;
        for (int i = 1; i <= partes.size(); ++i)
            auditoria << QStringLiteral("0001%1X|1|A").arg(i, 8, 10, QLatin1Char('0'));
        EXPECT_EQ(auditados, auditoria);
        EXPECT_EQ(db.valor(QStringLiteral("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = 'PE'")).toInt(),
                  partes.size() + 1);
        return int(partes.size());
    }

    TestDatabase db{TestDatabase::Demo};
    TempFolder senales;
};

TEST_F(GrabacionProcesosTest, TwoWorkstationsSavingUnderOneProposedNumberStoreTwoWholeReports) {
    QProcess estaciones[2];
    for (int i = 0; i < 2; ++i) inicia(estaciones[i], QStringLiteral("carrera"), QString::number(i));
    for (int i = 0; i < 2; ++i) espera(senales.file(QStringLiteral("listo-%1").arg(i)));
    senal(QStringLiteral("ya"));

    QStringList numeros, avisos;
    for (QProcess& p : estaciones) {
        const QStringList lineas = salida(p);
        numeros << dichas(lineas, QStringLiteral("NUMERO "));
        avisos << dichas(lineas, QStringLiteral("AVISO "));
    }
    numeros.sort();
    EXPECT_EQ(numeros, QStringList({"000100000001X", "000100000002X"}));
    EXPECT_EQ(avisos, QStringList({"Otra terminal grabó un parte con el número 0001-00000001-X."}));
    EXPECT_EQ(partesEnteros(), 2);
}

TEST_F(GrabacionProcesosTest, AProposedNumberAnotherWorkstationSavedMeanwhileIsNeverReplaced) {
    // B has its report typed under the proposed number when A saves under it.
    QProcess a, b;
    inicia(b, QStringLiteral("f5"), QStringLiteral("b"), {{"FERMIAT_GRABACION_ESPERA", "1"}});
    espera(senales.file(QStringLiteral("listo-b")));
    inicia(a, QStringLiteral("f5"), QStringLiteral("a"));
    EXPECT_EQ(dichas(salida(a), QStringLiteral("AVISO ")), QStringList());
    senal(QStringLiteral("ya-b"));
    EXPECT_EQ(dichas(salida(b), QStringLiteral("AVISO ")),
              QStringList({"Otra terminal grabó un parte con el número 0001-00000001-X.\\nEste parte se grabó con el "
                           "número 0001-00000002-X."}));
    EXPECT_EQ(partesEnteros(), 2);
}

TEST_F(GrabacionProcesosTest, TwoWorkstationsIssuingOneWorkOrderIssueItOnce) {
    // Both load work order 0001-00000102-X with its whole balance to issue,
    // 40 units over three lines, the first of them 2 air filters.
    QProcess a, b;
    inicia(b, QStringLiteral("f5"), QStringLiteral("b"),
           {{"FERMIAT_GRABACION_ESPERA", "1"}, {"FERMIAT_GRABACION_PARAMETRO", "000100000102X0"}});
    espera(senales.file(QStringLiteral("listo-b")));
    inicia(a, QStringLiteral("f5"), QStringLiteral("a"), {{"FERMIAT_GRABACION_PARAMETRO", "000100000102X0"}});
    EXPECT_EQ(dichas(salida(a), QStringLiteral("AVISO ")), QStringList());
    senal(QStringLiteral("ya-b"));
    const QStringList dichoB = salida(b);
    EXPECT_EQ(dichas(dichoB, QStringLiteral("AVISO ")), QStringList({"La Cantidad Informada supera lo Aplicable"}));
    // B's first line is current, showing the balance it has now.
    EXPECT_EQ(dichas(dichoB, QStringLiteral("FILA ")), QStringList({"1|4712|2|0"}));

    EXPECT_EQ(consulta(QStringLiteral("SELECT IdComprobante, COUNT(*), SUM(Cantidad) FROM V_MV_STOCK WHERE TC = 'PE' "
                                      "AND IdComprobante LIKE '0001%' GROUP BY IdComprobante")),
              QStringList({"000100000001X|3|-40"}));
    EXPECT_EQ(consulta(QStringLiteral("SELECT IdComprobante FROM V_MV_CPTEAcciones WHERE IdComprobante LIKE '0001%'")),
              QStringList({"000100000001X"}));
    EXPECT_EQ(db.valor(QStringLiteral("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = 'PE'")).toInt(), 2);
}

TEST_F(GrabacionProcesosTest, AWorkstationKilledMidSaveLeavesWholeReportsOrNothing) {
    int guardados = 0;
    int enMedio = 0;  // rounds killed inside a save
    for (int vuelta = 0; vuelta < 10; ++vuelta) {
        SCOPED_TRACE(QStringLiteral("round %1").arg(vuelta).toStdString());
        QProcess estacion;
        inicia(estacion, QStringLiteral("bucle"), QString::number(vuelta));
        QByteArray salida;
        // Reads the workstation's output until `senal` appears after `desde`;
        // the position just past it, or -1 when it never came.
        auto esperaSenal = [&](const QByteArray& senal, qsizetype desde) -> qsizetype {
            QDeadlineTimer limite(120000);
            for (;;) {
                const qsizetype i = salida.indexOf(senal, desde);
                if (i >= 0) return i + senal.size();
                if (limite.hasExpired() || estacion.state() != QProcess::Running) return -1;
                estacion.waitForReadyRead(50);
                salida += estacion.readAllStandardOutput();
            }
        };
        // How long one save takes on this machine now, so that the kill falls
        // at a random point of the next save whatever the machine's load.
        const qsizetype listo = esperaSenal("LISTO", 0);
        ASSERT_GE(listo, 0) << salida.toStdString();
        const qsizetype inicio = esperaSenal("GRABANDO", listo);
        ASSERT_GE(inicio, 0) << salida.toStdString();
        QElapsedTimer reloj;
        reloj.start();
        const qsizetype fin = esperaSenal("GRABADO", inicio);
        ASSERT_GE(fin, 0) << salida.toStdString();
        const qint64 duracion = qMax<qint64>(reloj.elapsed(), 2);
        ASSERT_GE(esperaSenal("GRABANDO", fin), 0) << salida.toStdString();
        const int demora = int(QRandomGenerator::global()->bounded(duracion));
        SCOPED_TRACE(QStringLiteral("killed %1 ms into a save of about %2 ms").arg(demora).arg(duracion).toStdString());
        QThread::msleep(demora);
        estacion.kill();
        ASSERT_TRUE(estacion.waitForFinished(30000));
        salida += estacion.readAllStandardOutput();
        if (salida.trimmed().endsWith("GRABANDO")) ++enMedio;
        const int ahora = partesEnteros();
        EXPECT_GE(ahora, guardados);
        guardados = ahora;
        if (HasFailure()) break;
    }
    // The workstation did get to save between the kills, and some kill fell
    // inside a save (each round ends inside one more often than not).
    EXPECT_GT(guardados, 0);
    EXPECT_GT(enMedio, 0);
    std::printf("%d reports saved, %d of 10 rounds killed inside a save\n", guardados, enMedio);
}

}  // namespace
