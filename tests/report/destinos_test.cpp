/*
 * Prints one load-witness voucher to the screen destination and checks the text of its PDF against
 * the rows the fixture loads.
 */
#include "report_fixture.h"

#include "platform/error.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

class DestinosTest : public InformesTest {};

// The load-witness voucher as the voucher printing asks for it: no sort
// field, the stock selection, the copy label in the fourth formula.
TEST_F(DestinosTest, TheLoadWitnessVoucherPdfHoldsItsCopyLabelNumberLinesAndTotal) {
    CargaParte();
    motor_.setDestino(MotorReportes::DestinoPantalla);
    // The layout goes in by its full path and extension, which the engine takes as well as a bare
    // name.
    motor_.ImprimeReporte(CarpetaInformes() + QStringLiteral("FermiatPE.rpt"), {QString(), QString()}, SeleccionParte(),
                          QStringLiteral("DSN=demo; UID=demo; PWD=secreta"), QString(), QString(), QString(),
                          QStringLiteral("Encabezado = 'DUPLICADO'"));
    const QString pdf = motor_.UltimaSalida();
    // Stops the test when the output is not in the spool folder, since the checks below need a PDF
    // to read.
    ASSERT_TRUE(pdf.startsWith(MotorReportes::CarpetaSpool())) << pdf.toStdString();
    const QString texto = TextoPdf(pdf);
    for (const char* esperado : {"DUPLICADO", "0001-00000123 X", "COMPROBANTE TESTIGO DE CARGA", "Servicios O'Higgins S.A.",
                                 "14/12/2026", "Juan Pérez", "Depósito central", "Consumo en obra", "CABLE-2X1.5",
                                 "Interruptor termomagnético 2 x 40 A", "L-2026-07", "TM40-000981", "Total de unidades:",
                                 "Obra Barrio Jardín", "Página 1 de 1"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    // Quantities print without their sign; the total is 2.5 + 5 + 7.5.
    EXPECT_TRUE(texto.contains(QStringLiteral("2.5")) || texto.contains(QStringLiteral("2,5"))) << texto.toStdString();
    // Any run of blanks may lie between label and figure, and the word boundary keeps a total such
    // as 150 from matching.
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Total de unidades:\\s+15\\b")))) << texto.toStdString();
    // The unescaped dot matches a comma too, so -2,5 is caught as well as -2.5. The hyphen in
    // CABLE-2X1.5 does not match, because "2X1" is none of the three quantities.
    EXPECT_FALSE(texto.contains(QRegularExpression(QStringLiteral("-(2.5|5|7.5)\\b")))) << texto.toStdString();
}

}  // namespace
