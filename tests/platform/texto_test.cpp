/*
 * Checks helpers that trim text, strip padding and recognise numbers, and a formatter that turns a
 * double into text. The trimming and recognition tests compare fixed literals with their expected
 * results. The formatter test builds a list of chosen and random doubles and uses printf as the
 * reference, once with a point and once with a comma as separator.
 */
#include "platform/texto.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace {

TEST(Texto, RecortaTakesOffBlanksOnly) {
    EXPECT_EQ(Texto::Recorta("  OT 1  "), "OT 1");
    EXPECT_EQ(Texto::Recorta("   "), "");
    // Tabs stay at both ends; here a blank means the space character.
    EXPECT_EQ(Texto::Recorta("\tA\t"), "\tA\t");
}

TEST(Texto, SinRellenoTakesOffTrailingNulsAndBlanksOnly) {
    // NULs and blanks are mixed at the end, so stripping one kind and then the other in a single
    // pass would leave some behind.
    EXPECT_EQ(Texto::SinRelleno(QString("ABC") + QChar(0) + " " + QChar(0)), "ABC");
    EXPECT_EQ(Texto::SinRelleno("  A B  "), "  A B");
    EXPECT_EQ(Texto::SinRelleno("A\t"), "A\t");
    EXPECT_EQ(Texto::SinRelleno(QString(3, QChar(0))), "");
}

TEST(Texto, EsNumericoWholeTextOnly) {
    struct Case {
        const char* texto;
        bool numerico;
    } cases[] = {
        {"15", true},   {" 15 ", true},   {"-2012345006507", true},
        {"+3", true},   {"1.5", true},    {".5", true},
        {"5.", true},   {"1e3", true},    {"1E-3", true},
        {"", false},    {"   ", false},   {"A", false},
        {"47B", false}, {"1.2.3", false}, {"+", false},
        {".", false},   {"1e", false},    {"1 5", false},
        {"X15", false},
    };
    for (const Case& c : cases) EXPECT_EQ(Texto::EsNumerico(c.texto), c.numerico) << c.texto;
}

}  // namespace

// The default text is printf's 15-digit general form, whichever way it is
// written: whole numbers on both sides of 1E+15, halves and fractions just
// under it, and values spread over every magnitude.
TEST(Texto, NumeroPorDefectoIsTheFifteenDigitGeneralForm) {
    // 999999999999999.5 needs 16 digits; rounded to 15 it carries over to 1E+15, so the exponent
    // form already starts just below that bound.
    std::vector<double> valores = {1,
                                   -1,
                                   7,
                                   10,
                                   -300,
                                   4096,
                                   999999999999999,
                                   -999999999999999,
                                   999999999999999.5,
                                   -999999999999999.5,
                                   1e15,
                                   -1e15,
                                   1e15 + 2,
                                   9007199254740993.0,
                                   1e300,
                                   -1e-300,
                                   4.9e-324,
                                   0.5,
                                   -0.125,
                                   12.5,
                                   1e-5,
                                   123456.7890123456};
    // The fixed seed keeps the values the same from run to run, so a failure can be repeated.
    std::mt19937_64 azar(64);
    std::uniform_real_distribution<double> mantisa(-10, 10);
    std::uniform_int_distribution<int> exponente(-20, 20);
    for (int i = 0; i < 4000; ++i) {
        const double v = mantisa(azar) * std::pow(10.0, exponente(azar));
        valores.push_back(v);
        // Rounding adds whole numbers of up to about 21 digits; small values round to zero, which
        // the loop below passes over.
        valores.push_back(std::round(v));
    }
    for (double v : valores) {
        if (v == 0) continue;
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.15G", v);
        QString esperado = QString::fromLatin1(buf);
        if (esperado == u"-0") esperado = QStringLiteral("0");
        EXPECT_EQ(Texto::NumeroPorDefecto(v, u'.'), esperado) << buf;
        // The point form has to be compared first, because this changes the expected text in
        // place.
        esperado.replace(u'.', u',');
        EXPECT_EQ(Texto::NumeroPorDefecto(v, u','), esperado) << buf;
    }
}
