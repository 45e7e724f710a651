#include "report_fixture.h"

#include "platform/error.h"
#include "platform/report/report_preview.h"
#include "support/servidor_cups.h"

namespace {

class ImpresoraTest : public InformesTest {};

// The load-witness voucher printed on a real CUPS queue: one job per call,
// on the queue named (in any case), and the PDF the queue received holds it.
TEST_F(ImpresoraTest, PrintsTheLoadWitnessVoucherOnACupsQueue) {
    ServidorCups cups;
    ASSERT_TRUE(cups.error().isEmpty()) << "No se pudo iniciar un servidor CUPS privado para la prueba: "
                                        << cups.error().toStdString();
    CargaParte();
    motor_.setDestino(MotorReportes::DestinoImpresora);
    motor_.setNombreImpresora(QStringLiteral("fermiatpdf"));
    motor_.setDispositivoImpresora(QStringLiteral("fermiatpdf"));
    motor_.setPuertoImpresora(QStringLiteral("IPP"));
    for (const char* copia : {"ORIGINAL", "DUPLICADO"})
        motor_.ImprimeReporte(QStringLiteral("FermiatPE"), {QString(), QString()}, SeleccionParte(), QString(), QString(),
                              QString(), QString(), QStringLiteral("Encabezado = '") + QLatin1String(copia) + QLatin1Char('\''));
    motor_.FinImpresion(30);
    EXPECT_EQ(motor_.UltimaSalida(), QStringLiteral("fermiatpdf"));

    const QStringList trabajos = cups.espera(2);
    ASSERT_EQ(trabajos.size(), 2) << cups.log().toStdString();
    QStringList etiquetas;
    for (const QString& t : trabajos) {
        const QString texto = TextoPdf(t);
        EXPECT_TRUE(texto.contains(QStringLiteral("0001-00000123 X"))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("Interruptor termomagnético")));
        etiquetas << (texto.contains(QStringLiteral("DUPLICADO")) ? QStringLiteral("DUPLICADO") : QStringLiteral("ORIGINAL"));
    }
    etiquetas.sort();
    EXPECT_EQ(etiquetas, (QStringList{QStringLiteral("DUPLICADO"), QStringLiteral("ORIGINAL")}));

    // A queue the server does not have is an error, and prints nothing.
    motor_.setNombreImpresora(QStringLiteral("NoHay"));
    try {
        motor_.ImprimeReporte(QStringLiteral("FermiatPE"), {}, SeleccionParte(), QString());
        ADD_FAILURE() << "printed on a missing queue";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), 482);
        EXPECT_EQ(e.description(), QStringLiteral("No se encuentra la impresora NoHay"));
    }
}

// Two private servers in turn, as two tests of one process start them: each
// finds its own queue through Qt, and once both are gone the process has the
// CUPS server variable it had before.
TEST_F(ImpresoraTest, EachPrivateServerLeavesTheProcessAsItFoundIt) {
    const bool habia = qEnvironmentVariableIsSet("CUPS_SERVER");
    const QByteArray antes = qgetenv("CUPS_SERVER");
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        ServidorCups cups;
        ASSERT_TRUE(cups.error().isEmpty()) << cups.error().toStdString();
        EXPECT_EQ(Reportes::ColaImpresora(QStringLiteral("FermiatPDF")), QStringLiteral("FermiatPDF"));
    }
    EXPECT_EQ(qEnvironmentVariableIsSet("CUPS_SERVER"), habia);
    EXPECT_EQ(qgetenv("CUPS_SERVER"), antes);
}

}  // namespace
