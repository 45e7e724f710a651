/*
 * Checks how a scale label is split into a code, a quantity and an amount. FormaEtiqueta comes
 * first: it accepts or rejects the text, removes a leading minus and records the start position
 * and the sign in a Lectura. LeePlantilla then uses that Lectura, a template and a divisor to cut
 * the code and overwrite the quantity or the amount. ReglaKilogramo works on a quantity already
 * read and may replace it with the sign. Positions count from 1.
 */
#include "common/etiquetas_balanza.h"

#include <gtest/gtest.h>

namespace {

using namespace EtiquetasBalanza;

// The divisor is ten to the power of the configured decimals, so 3 gives 1000. The whole text
// counts, blanks aside: "10" gives 1 and is not read by its first digit.
TEST(EtiquetasBalanza, DivisorFromTheConfiguredDecimals) {
    struct Case {
        const char* decimales;
        int divisor;
    } cases[] = {
        {"", 1},
        {"0", 1},
        {"1", 10},
        {"2", 100},
        {"3", 1000},
        {"4", 10000},
        {" 2", 100},
        // Outside 0 to 4 the values are read unscaled.
        {"5", 1},
        {"-1", 1},
        {"2.5", 1},
        {"abc", 1},
        {"10", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(Divisor(c.decimales), c.divisor) << c.decimales;
}

// An accepted code loses its minus, which lives on only in signo; a rejected one keeps it in the
// text and gets signo 1. The start is 1 only for an accepted code of twelve characters once the
// minus is gone: 012345006507 gives 1, while the rejected 112345006507 gives 2.
TEST(EtiquetasBalanza, ShapeStartAndSign) {
    struct Case {
        const char* codigo;
        bool forma;
        const char* queda;  // the code after the step
        int inicio;
        int signo;
    } cases[] = {
        {"2012345006507", true, "2012345006507", 2, 1},
        {"-2012345006507", true, "2012345006507", 2, -1},
        {"-012345006507", true, "012345006507", 1, -1},
        {"012345006507", true, "012345006507", 1, 1},
        {"0123450065071", true, "0123450065071", 2, 1},
        // Trailing blanks count for the start position, not for the shape.
        {"012345006507 ", true, "012345006507 ", 2, 1},
        {"20123450065071", false, "20123450065071", 2, 1},
        {"12345678901234", false, "12345678901234", 2, 1},
        {"1012345006507", false, "1012345006507", 2, 1},
        {"112345006507", false, "112345006507", 2, 1},
        {"-1012345006507", false, "-1012345006507", 2, 1},
        {"2012345A06507", false, "2012345A06507", 2, 1},
        {" 2012345006507", false, " 2012345006507", 2, 1},
        {"4711", false, "4711", 2, 1},
        {"", false, "", 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codigo);
        QString codigo = c.codigo;
        // A rejected code must still end with 2 and 1, which shows that the call overwrites both
        // fields in that case too.
        Lectura lectura{7, -1};  // whatever came before
        EXPECT_EQ(FormaEtiqueta(codigo, lectura), c.forma);
        EXPECT_EQ(codigo.toStdString(), c.queda);
        EXPECT_EQ(lectura.inicio, c.inicio);
        EXPECT_EQ(lectura.signo, c.signo);
    }
}

// Shape step and template reading as the resolution runs them, starting from
// a quantity of 7 and an amount of 3.
struct LabelCase {
    // An expected cantidad of 7 or -importe- of 3 is the starting value, so such a row says that
    // the template did not write it.
    const char* plantilla;
    const char* decimales;
    const char* codigo;
    const char* codigoFinal;
    double cantidad;
    double importe;
};

void runCases(std::initializer_list<LabelCase> cases) {
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(std::string(c.plantilla) + " " + c.codigo + " decimals '" + c.decimales + "'");
        QString codigo = c.codigo;
        double cantidad = 7;
        Moneda importe = 3;
        Lectura lectura;
        // LeePlantilla depends on the lectura filled here. If the code is rejected, the assertion
        // leaves runCases at once and the remaining rows are not run.
        ASSERT_TRUE(FormaEtiqueta(codigo, lectura));
        LeePlantilla(c.plantilla, Divisor(c.decimales), lectura, codigo, cantidad, importe);
        EXPECT_EQ(codigo.toStdString(), c.codigoFinal);
        EXPECT_DOUBLE_EQ(cantidad, c.cantidad);
        // The expected amount is turned into a Moneda first, so the comparison is made in that
        // type and not between doubles.
        EXPECT_EQ(importe, Moneda::DesdeDouble(c.importe)) << importe.toDouble();
    }
}

// Digits 8 to 12 of 2012345012508 are 01250. Q templates divide them by the configured 100 and
// give a quantity of 12.5; P templates divide by 1000 whatever the decimals and give 1.25; T
// templates put 12.5 in the amount and 1 in the quantity. CCCC0TTTTTT, CCCCC0PPPPP and CCCCC0QQQQQ
// leave their value unread. The code 12345 starts at position 3 and 012345 at position 2;
// CCCCCCQQQQQ also starts at 2 but drops the leading zero.
TEST(EtiquetasBalanza, EveryTemplateOnAThirteenDigitLabel) {
    // 2 | 012345012508 | 7... read from position 2; value(8, 5) is 01250.
    runCases({
        {"0CCCCCTTTTT", "2", "2012345012508", "12345", 1, 12.5},
        {"CCCCCTTTTTT", "2", "2012345012508", "01234", 1, 12.5},
        {"CCCC0TTTTTT", "2", "2012345012508", "0123", 1, 3},
        {"CCCCCCTTTTT", "2", "2012345012508", "012345", 1, 12.5},
        {"CCCCC0PPPPP", "2", "2012345012508", "0123", 7, 3},
        {"CCCCC0QQQQQ", "2", "2012345012508", "01234", 7, 3},
        {"CCCCCCPPPPP", "2", "2012345012508", "012345", 1.25, 3},
        {"CCCCCTTTTT", "2", "2012345012508", "12345", 1, 12.5},
        {"CCCCTTTTT", "2", "2012345012508", "2345", 1, 12.5},
        {"CCCCCCQQQQQ", "2", "2012345012508", "12345", 12.5, 3},
        {"00CCCCPPPPP", "2", "2012345012508", "2345", 1.25, 3},
        {"00CCCCQQQQQ", "2", "2012345012508", "2345", 12.5, 3},
        {"0CCCCCPPPPP", "2", "2012345012508", "12345", 1.25, 3},
        {"0CCCCCQQQQQ", "2", "2012345012508", "12345", 12.5, 3},
        {"CCCCCPPPPPP", "2", "2012345012508", "12345", 1.25, 3},
    });
}

// The sign does not land in the same place for all templates. T templates make the quantity -1,
// but only 0CCCCCTTTTT and CCCCCTTTTTT turn the amount negative as well. CCCCCCQQQQQ puts the
// minus on the code, -12345, and leaves the quantity at 12.5.
TEST(EtiquetasBalanza, EveryTemplateOnANegativeLabel) {
    runCases({
        {"0CCCCCTTTTT", "2", "-2012345012508", "12345", -1, -12.5},
        {"CCCCCTTTTTT", "2", "-2012345012508", "01234", -1, -12.5},
        {"CCCC0TTTTTT", "2", "-2012345012508", "0123", -1, 3},
        {"CCCCCCTTTTT", "2", "-2012345012508", "012345", -1, 12.5},
        {"CCCCC0PPPPP", "2", "-2012345012508", "0123", 7, 3},
        {"CCCCC0QQQQQ", "2", "-2012345012508", "01234", 7, 3},
        {"CCCCCCPPPPP", "2", "-2012345012508", "012345", -1.25, 3},
        {"CCCCCTTTTT", "2", "-2012345012508", "12345", -1, 12.5},
        {"CCCCTTTTT", "2", "-2012345012508", "2345", -1, 12.5},
        {"CCCCCCQQQQQ", "2", "-2012345012508", "-12345", 12.5, 3},
        {"00CCCCPPPPP", "2", "-2012345012508", "2345", -1.25, 3},
        {"00CCCCQQQQQ", "2", "-2012345012508", "2345", -12.5, 3},
        {"0CCCCCPPPPP", "2", "-2012345012508", "12345", -1.25, 3},
        {"0CCCCCQQQQQ", "2", "-2012345012508", "12345", -12.5, 3},
        {"CCCCCPPPPPP", "2", "-2012345012508", "12345", -1.25, 3},
    });
}

// With start 1 the cuts move one place to the left: 0CCCCC takes positions 2 to 6 of 012345012508,
// again 12345. For 0123450125087 the start is 2, so the code is positions 3 to 7, 23450, and
// positions 8 to 12, 12508, divided by 100 give 125.08.
TEST(EtiquetasBalanza, TwelveDigitLabelsReadFromTheirFirstCharacter) {
    // 012345012508 read from position 1; value(7, 5) is 01250, value(6, 6) 501250.
    runCases({
        {"0CCCCCTTTTT", "2", "012345012508", "12345", 1, 12.5},
        {"CCCCCTTTTTT", "2", "012345012508", "01234", 1, 5012.5},
        {"CCCCCTTTTTT", "2", "-012345012508", "01234", -1, -5012.5},
        {"CCCCTTTTT", "2", "012345012508", "2345", 1, 12.5},
        {"CCCCCCQQQQQ", "2", "-012345012508", "-12345", 12.5, 3},
        {"00CCCCQQQQQ", "3", "012345012508", "2345", 1.25, 3},
        {"0CCCCCQQQQQ", "4", "-012345012508", "12345", -0.125, 3},
        // Thirteen digits beginning with 0 are read from position 2.
        {"0CCCCCQQQQQ", "2", "0123450125087", "23450", 125.08, 3},
        {"CCCCCCQQQQQ", "2", "0123450125087", "123450", 125.08, 3},
    });
}

// In 2012345006507 the value is 00650, and a P template makes it 0.65 even with no decimals
// configured. In 2012345000037 it is 00003, which a Q template with divisor 1 leaves at 3; the
// last digit is not part of the value.
TEST(EtiquetasBalanza, WorkedExamples) {
    runCases({
        {"0CCCCCPPPPP", "", "2012345006507", "12345", 0.65, 3},
        {"0CCCCCPPPPP", "", "-2012345006507", "12345", -0.65, 3},
        {"0CCCCCPPPPP", "", "012345006507", "12345", 0.65, 3},
        {"0CCCCCTTTTT", "2", "-2012345012508", "12345", -1, -12.5},
        {"CCCCCTTTTT", "", "-2012345012508", "12345", -1, 1250},
        {"0CCCCCQQQQQ", "", "2012345000037", "12345", 3, 3},
        // Templates are compared without case.
        {"0cccccqqqqq", "", "2012345000037", "12345", 3, 3},
        // A divisor outside 0 to 4 reads the value unscaled.
        {"0CCCCCQQQQQ", "7", "2012345000037", "12345", 3, 3},
        {"0CCCCCTTTTT", "9", "2012345012508", "12345", 1, 1250},
    });
}

// FormaEtiqueta has already removed the minus and ignored the blanks, so LeePlantilla receives
// fourteen characters. The amount is then the starting 3 times the sign, which gives -3 for a
// negative label.
TEST(EtiquetasBalanza, AmountTemplatesNeedTwelveOrThirteenCharacters) {
    // With blanks after it the code is longer: nothing is cut or read, but the
    // quantity still becomes the sign and the amount takes the sign.
    runCases({
        {"0CCCCCTTTTT", "2", "012345012508  ", "012345012508  ", 1, 3},
        {"0CCCCCTTTTT", "2", "-012345012508  ", "012345012508  ", -1, -3},
        {"CCCCCTTTTTT", "2", "-012345012508  ", "012345012508  ", -1, -3},
    });
}

// A template has to match as a whole: 0CCCCCQQQQ is one Q short of a known one and is treated like
// a blank one.
TEST(EtiquetasBalanza, BlankOrUnknownTemplateReadsNothing) {
    for (const char* plantilla : {"", "CCCCCCCCCCC", "0CCCCCQQQQ"}) {
        SCOPED_TRACE(plantilla);
        for (const char* etiqueta : {"2012345006507", "-2012345006507", "-012345006507", "012345006507"}) {
            QString codigo = etiqueta;
            double cantidad = 7;
            Moneda importe = 3;
            Lectura lectura;
            ASSERT_TRUE(FormaEtiqueta(codigo, lectura));
            // The minus is already gone at this point, so the code is compared with this copy and
            // not with the label as it came in.
            const QString despuesDeLaForma = codigo;
            LeePlantilla(plantilla, 1, lectura, codigo, cantidad, importe);
            EXPECT_EQ(codigo, despuesDeLaForma);
            EXPECT_EQ(cantidad, 7);
            EXPECT_EQ(importe, Moneda(3));
        }
    }
}

// The rule acts on 0CCCCCQQQQQ, in either letter case: unless the base unit is the kilogram unit
// passed in, the quantity of 3 becomes 1 or -1. An empty unit counts as a different one.
TEST(EtiquetasBalanza, KilogramRule) {
    struct Case {
        const char* plantilla;
        const char* unidadBase;
        int signo;
        double cantidad;
    } cases[] = {
        {"0CCCCCQQQQQ", "UN", 1, 1},    // not kept in kilograms: one per label
        {"0CCCCCQQQQQ", "UN", -1, -1},  // with the label's sign
        {"0CCCCCQQQQQ", "", 1, 1},      // nothing found
        {"0CCCCCQQQQQ", " kg ", 1, 3},  // the kilogram unit, blanks and case aside
        {"0cccccqqqqq", "UN", 1, 1},
        {"00CCCCQQQQQ", "UN", 1, 3},  // other templates keep the quantity
        {"", "UN", 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.plantilla) + " " + c.unidadBase);
        double cantidad = 3;
        ReglaKilogramo(c.plantilla, c.unidadBase, "KG", Lectura{2, c.signo}, cantidad);
        EXPECT_EQ(cantidad, c.cantidad);
    }
}

}  // namespace
