#include "platform/texto.h"

#include <gtest/gtest.h>

namespace {

TEST(Texto, RecortaTakesOffBlanksOnly) {
    EXPECT_EQ(Texto::Recorta("  OT 1  "), "OT 1");
    EXPECT_EQ(Texto::Recorta("   "), "");
    EXPECT_EQ(Texto::Recorta("\tA\t"), "\tA\t");
}

TEST(Texto, SinRellenoTakesOffTrailingNulsAndBlanksOnly) {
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
