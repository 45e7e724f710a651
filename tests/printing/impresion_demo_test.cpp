/*
 * Prints a stored voucher of the demo company with the real report files and the real engine, then
 * reads the resulting PDF as text. The fixture points the main connection, the program folder and
 * the engine at the demo data and undoes this afterwards. One test lets the preview write its PDF
 * to a spool folder of its own; the other sends two copies to a private CUPS server and compares
 * what arrives. pdftotext must be installed for either to pass.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include "common/carpeta_programa.h"
#include "common/globals.h"
#include "platform/equipo/datos_equipo.h"
#include "platform/report/motor_reportes.h"
#include "printing/imprimir_comprobante.h"
#include "support/scripted_dialogs.h"
#include "support/servidor_cups.h"
#include "support/temp_folder.h"
#include "support/test_database.h"

namespace {

// Returns the text that pdftotext writes to standard output. If the tool can't start, takes more
// than 30 seconds or ends with an error, the failure is recorded and an empty text returned, so
// the caller goes on and its own checks fail too.
QString TextoPdf(const QString& archivo) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), archivo, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed on " << archivo.toStdString();
        return QString();
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The demo company's stored consumption report 0002-00000001 X printed as the
// save prints it: the engine's destination on the screen, then the call with
// what the consumption report passes. The report files are the program's.
class ImpresionDemoTest : public ::testing::Test {
protected:
    // Disconnects before changing server, database and user, so that the new values apply to the
    // connection opened next. The engine outlives a single test, hence the printer, device and
    // port are cleared here. The ASSERT keeps the test body from running without a connection.
    void SetUp() override {
        qputenv("FERMIAT_SPOOL", QFile::encodeName(spool_.path()));
        Db::ConexionBD& c = gConexion();
        c.Desconecta();
        c.setServidor(QStringLiteral("local"));
        c.setBaseDatos(db_.empresa());
        c.setUsuario(QStringLiteral("DEMO"));
        c.Conecta(false);
        ASSERT_TRUE(c.EstaConectada());
        ModGlobal::setCarpetaPrograma(QStringLiteral(FERMIAT_SOURCE_DIR "/reports"));
        MotorReportes& motor = gMotorReportes();
        motor.setConexion(&c);
        motor.setCarpetaReportes(QStringLiteral(FERMIAT_SOURCE_DIR "/reports/"));
        motor.setNombreImpresora(QString());
        motor.setDispositivoImpresora(QString());
        motor.setPuertoImpresora(QString());
    }
    void TearDown() override {
        ModGlobal::setCarpetaPrograma(QString());
        // The engine drops its pointer to the connection before that connection is closed.
        gMotorReportes().setConexion(nullptr);
        gConexion().Desconecta();
        qunsetenv("FERMIAT_SPOOL");
    }

    static void ImprimeComoLaGrabacion() {
        // With destino at -1 and no printer row, the engine's own destination decides, so it has
        // to be set before the call.
        gMotorReportes().setDestino(MotorReportes::DestinoPantalla);
        // Named variables, since the print writes back into its arguments; the results are not
        // looked at here. The id 000200000001X appears on paper as 0002-00000001 X.
        QString tc = QStringLiteral("PE"), id = QStringLiteral("000200000001X"), complemento = QStringLiteral("0"),
                reporte = QStringLiteral("PC"), seleccion, fecha, formulario;
        QStringList orden{QString(), QString()}, adicionales{QString()};
        qint16 destino = -1;
        bool sinFiltro = false, contable = false, unaCopia = false;
        ModGlobal::ImprimirComprobante(tc, id, complemento, reporte, orden, seleccion, adicionales, destino, sinFiltro, fecha,
                                       formulario, contable, unaCopia);
    }

    // Expects the label ORIGINAL, so it suits the first copy only; the queue test checks its two
    // jobs itself.
    static void EsElParte(const QString& texto) {
        for (const char* esperado : {"0002-00000001 X", "Filtro de aire", "Cable unipolar 2,5 mm", "ORIGINAL"})
            EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    }

    // Both members are built anew for each test, so the spool starts without PDFs and the changes
    // to the printer rows start over.
    TestDatabase db_{TestDatabase::Demo};
    TempFolder spool_;
};

// Without a printer row the report is previewed as the save asked: offscreen
// the preview is the spool's PDF.
TEST_F(ImpresionDemoTest, WithoutAPrinterRowTheOriginalIsPreviewed) {
    // A printer row in the demo data would choose the destination in place of the engine.
    db_.exec(QStringLiteral("DELETE FROM TA_CONFIG_IMP_CPTE"));
    ImprimeComoLaGrabacion();
    const QStringList pdfs = QDir(spool_.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    ASSERT_EQ(pdfs.size(), 1) << "one preview of the original";
    EXPECT_EQ(gMotorReportes().Destino(), MotorReportes::DestinoPantalla);
    const QString texto = TextoPdf(QDir(spool_.path()).filePath(pdfs.first()));
    EsElParte(texto);
    EXPECT_TRUE(scriptedDialogs().boxes().empty());
}

// A printer row naming a CUPS queue with two copies: both reach the queue,
// each with its label.
TEST_F(ImpresionDemoTest, TwoCopiesReachThePrinterQueueWithTheirLabels) {
    // Started before the print, and alive until the end of the test so that the jobs can still be
    // read.
    ServidorCups cups;
    ASSERT_TRUE(cups.error().isEmpty()) << "No se pudo iniciar un servidor CUPS privado para la prueba: "
                                        << cups.error().toStdString();
    db_.exec(QStringLiteral("DELETE FROM TA_CONFIG_IMP_CPTE"));
    // USUARIO is filled with this machine and user joined by a bar, the form in which
    // per-workstation rows name their owner.
    db_.exec(QStringLiteral("INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, USUARIO, impresora, CantCopias, CantLineas, "
                            "DestinoDefault) VALUES ('PE', 'X', '%1', 'FermiatPDF|IPP', 2, 0, 'Impresora')")
                 .arg(DatosEquipo::NombreEquipo() + QLatin1Char('|') + DatosEquipo::UsuarioWindows()));
    ImprimeComoLaGrabacion();
    EXPECT_EQ(gMotorReportes().UltimaSalida(), QStringLiteral("FermiatPDF"));
    const QStringList trabajos = cups.espera(2);
    ASSERT_EQ(trabajos.size(), 2) << cups.log().toStdString();
    QStringList etiquetas;
    for (const QString& t : trabajos) {
        const QString texto = TextoPdf(t);
        EXPECT_TRUE(texto.contains(QStringLiteral("0002-00000001 X"))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("Filtro de aire")));
        // A job with neither word becomes "?" and breaks the comparison below instead of passing
        // unnoticed.
        etiquetas << (texto.contains(QStringLiteral("DUPLICADO")) ? QStringLiteral("DUPLICADO")
                      : texto.contains(QStringLiteral("ORIGINAL")) ? QStringLiteral("ORIGINAL")
                                                                   : QStringLiteral("?"));
    }
    // The jobs may be listed in either order, so the labels are sorted before they are compared.
    etiquetas.sort();
    EXPECT_EQ(etiquetas, (QStringList{QStringLiteral("DUPLICADO"), QStringLiteral("ORIGINAL")}));
    EXPECT_TRUE(scriptedDialogs().boxes().empty());
}

}  // namespace
