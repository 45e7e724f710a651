/*
 * Checks how numbers, amounts and dates are read from text, rounded and written back, with a
 * decimal point and with a decimal comma. Most tests walk a table of cases, and many repeat it for
 * both regions, pinning the regional settings with a Regional::Fijacion that lasts for the
 * enclosing block. Patterns are written with a point and turned into the region's separators
 * before comparing. Amounts are compared as whole counts of ten-thousandths, so those checks carry
 * no floating-point error. The last tests cover the pinning itself, the C library's locale and
 * amounts written as database literals.
 */
#include "common/numeros.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QLocale>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <limits>

#include "common/moneda.h"
#include "common/regional.h"
#include "platform/db/conexion_bd.h"
#include "platform/db/date_text.h"
#include "platform/error.h"
#include "regiones.h"

TEST(Numeros, ValReadsTheLeadingNumberWithAPointWhateverTheRegion) {
    struct Caso {
        const char* texto;
        double valor;
    };
    // Blanks are skipped even between digits, so "1 2 3" is 123. Reading stops at the first
    // character that cannot continue the number: "1,5" gives 1 and "3:30" gives 3. 'D' marks an
    // exponent as 'E' does, and an exponent without digits is dropped, so "1E" is 1.
    const Caso casos[] = {
        {"", 0},          {"abc", 0},   {"12abc", 12}, {"  12", 12}, {"1 2 3", 123}, {"1.5", 1.5},  {"1,5", 1},
        {"-3.25", -3.25}, {"- 3", -3},  {"+4", 4},     {".5", 0.5},  {"1.2.3", 1.2}, {"1E3", 1000}, {"2.5e-1", 0.25},
        {"1E", 1},        {"1D2", 100}, {"--5", 0},    {"\t7\n", 7}, {"0012", 12},   {"3:30", 3},
    };
    for (const Region* r : {&kRegionPunto, &kRegionComa}) {
        // Pinned anew on each pass; the previous settings return when the pass ends.
        Regional::Fijacion fija(r->ajustes);
        for (const auto& c : casos) EXPECT_DOUBLE_EQ(Numeros::Val(c.texto), c.valor) << r->nombre << " " << c.texto;
    }
}

TEST(Numeros, ValBeyondTheRangeOfADoubleIsAnOverflow) {
    try {
        Numeros::Val("1E400");
        // FAIL leaves the test at once, so a missing error cannot pass unnoticed. The catch is
        // written out because the error number is checked as well as the type.
        FAIL() << "no error";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), AppError::Overflow);
    }
    // Too small a number is no error: it becomes zero.
    EXPECT_EQ(Numeros::Val("1E-400"), 0.0);
}

TEST(Numeros, RegionalReadingFollowsTheRegionsSeparators) {
    struct Caso {
        const char* patron;  // "." decimal and "," thousands, turned into the region's
        double valor;
    };
    // Thousands separators are skipped rather than checked, so "1," is 1, and text after the
    // number is ignored.
    const Caso casos[] = {
        {"1,234.5", 1234.5}, {"1234.5", 1234.5}, {"-1,234,567.25", -1234567.25}, {"  12.5 kg", 12.5}, {"", 0}, {"x", 0},
        {".75", 0.75},       {"1,", 1},
    };
    for (const Region* r : {&kRegionPunto, &kRegionComa}) {
        Regional::Fijacion fija(r->ajustes);
        for (const auto& c : casos) {
            const QString texto = enRegion(*r, c.patron);
            EXPECT_DOUBLE_EQ(Numeros::ValorRegional(texto), c.valor) << r->nombre << " " << texto.toStdString();
        }
    }
    // Under a comma region a point is a thousands separator, as the platform reads it.
    Regional::Fijacion coma(Regional::Ajustes::ComaDecimal());
    // The point is dropped as a thousands separator, which leaves the digits 15.
    EXPECT_DOUBLE_EQ(Numeros::ValorRegional("1.5"), 15);
}

// What a user types into a quantity box or cell: the point and the comma are
// both the decimal separator in either region, and anything else is no number.
TEST(Numeros, ATypedQuantityTakesAPointOrACommaAsItsDecimals) {
    struct Caso {
        const char* texto;
        bool esNumero;
        double valor;
        const char* regional;  // the text kept, "." standing for the region's separator
    };
    // Only one separator is accepted, so "1.250,5" is refused instead of guessed at. An empty box
    // counts as a number, zero. The kept text loses its outer blanks but not its leading zeros or
    // a final separator: "5," stays "5" plus the region's separator.
    const Caso casos[] = {
        {"1.5", true, 1.5, "1.5"},   {"1,5", true, 1.5, "1.5"},  {" 0,75 ", true, 0.75, "0.75"},
        {".5", true, 0.5, ".5"},     {"5,", true, 5, "5."},      {"-2.25", true, -2.25, "-2.25"},
        {"+3", true, 3, "+3"},       {"1250.50", true, 1250.5, "1250.50"}, {"", true, 0, ""},
        {"0012", true, 12, "0012"},  {"1.250,5", false, 0, ""},  {"1,2,3", false, 0, ""},
        {"abc", false, 0, ""},       {"12abc", false, 0, ""},    {"-", false, 0, ""},
        {",", false, 0, ""},         {"1 5", false, 0, ""},      {"1E3", false, 0, ""},
        {"--5", false, 0, ""},       {"0", true, 0, "0"},        {"999999999", true, 999999999, "999999999"},
        {"000000007", true, 7, "000000007"},
    };
    for (const Region* r : {&kRegionPunto, &kRegionComa}) {
        Regional::Fijacion fija(r->ajustes);
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(r->nombre) + " \"" + c.texto + "\"");
            const Numeros::CantidadTecleada leida = Numeros::LeeCantidadTecleada(QString::fromLatin1(c.texto));
            EXPECT_EQ(leida.esNumero, c.esNumero);
            // For a text that is no number only the flag is checked; nothing here relies on the
            // other fields.
            if (!c.esNumero) continue;
            EXPECT_DOUBLE_EQ(leida.valor, c.valor);
            // The separator is rewritten to the region's own. Left as typed, "1.5" under a comma
            // region would later be read by ValorRegional as 15.
            EXPECT_EQ(leida.texto, enRegion(*r, c.regional));
            // What the box keeps reads back as the same number, however a cell is read.
            EXPECT_DOUBLE_EQ(Numeros::ValorRegional(leida.texto), c.valor);
            EXPECT_DOUBLE_EQ(Numeros::ValorCantidad(QString::fromLatin1(c.texto)), c.valor);
        }
    }
    // A cell that is no typed number is read for its leading number, as before.
    Regional::Fijacion coma(Regional::Ajustes::ComaDecimal());
    // LeeCantidadTecleada would refuse this text because of the unit, so the value comes from the
    // regional reading of its start.
    EXPECT_DOUBLE_EQ(Numeros::ValorCantidad(QStringLiteral("12,5 kg")), 12.5);
    // Nor does a run of digits too long to be a quantity.
    EXPECT_DOUBLE_EQ(Numeros::ValorCantidad(QStringLiteral("1234567890")), 1234567890);
}

// A typed quantity beyond the largest one any box takes is no quantity, and
// one above it says so; no length of digits makes the reading fail.
TEST(Numeros, ATypedQuantityBeyondTheLargestIsTooLarge) {
    // Leading zeros do not count towards the size, while "999999999.5" is already over the limit
    // because of its decimals. 400 nines are beyond the range of a double and must still give an
    // answer, not an overflow error. A number too far below zero is refused without being called
    // too large.
    const struct {
        QString texto;
        bool esNumero;
        bool excesiva;
    } casos[] = {
        {QStringLiteral("999999999"), true, false},
        {QStringLiteral("000000000999999998,25"), true, false},
        {QStringLiteral("999999999.5"), false, true},
        {QStringLiteral("1000000000"), false, true},
        {QStringLiteral("123456789012345678901234567890"), false, true},
        {QString(400, u'9'), false, true},
        {QStringLiteral("-1000000000"), false, false},
    };
    Regional::Fijacion fija(Regional::Ajustes::ComaDecimal());
    for (const auto& c : casos) {
        // Shortened so that the 400 digits do not flood a failure message.
        SCOPED_TRACE(c.texto.left(40).toStdString());
        const Numeros::CantidadTecleada leida = Numeros::LeeCantidadTecleada(c.texto);
        EXPECT_EQ(leida.esNumero, c.esNumero);
        EXPECT_EQ(leida.excesiva, c.excesiva);
    }
    EXPECT_EQ(Numeros::TextoCantidadExcesiva(),
              QStringLiteral("La cantidad informada es demasiado grande: no puede superar 999999999."));
}

TEST(Numeros, MonedaFromTextIsExactAndTiesGoToEven) {
    Regional::Fijacion fija(Regional::Ajustes::PuntoDecimal());
    struct Caso {
        const char* texto;
        qint64 diezmilesimos;
    };
    // In ten-thousandths 1.00005 is 10000.5, a tie that goes to the even 10000, and 1.00015 is
    // 10001.5, which goes to 10002. 1.000051 is 10000.51, past the tie, so it rounds up to 10001.
    // The two extremes have 19 digits, more than a double can hold, so a reading through double
    // would miss them.
    const Caso casos[] = {
        {"1.00005", 10000},
        {"1.00015", 10002},
        {"1.000051", 10001},
        {"-1.00005", -10000},
        {"0.00004", 0},
        {"2.5", 25000},
        {"922337203685477.5807", std::numeric_limits<qint64>::max()},
        {"-922337203685477.5808", std::numeric_limits<qint64>::min()},
    };
    for (const auto& c : casos) EXPECT_EQ(Numeros::MonedaRegional(c.texto).diezmilesimos(), c.diezmilesimos) << c.texto;
    // One ten-thousandth above the largest amount. The same digits with a minus sign fit, because
    // the 64-bit range reaches one further below zero.
    EXPECT_THROW(Numeros::MonedaRegional("922337203685477.5808"), AppError);
}

// Whole numbers, the text of most cells: blanks and signs before them, up
// to and past 14 digits, and texts that only start with one.
TEST(Numeros, WholeNumberTextsReadAsTheRegionalReadingReadsThem) {
    for (const Region* r : {&kRegionPunto, &kRegionComa}) {
        Regional::Fijacion fija(r->ajustes);
        struct Caso {
            const char* texto;
            // Whole units; multiplied by 10000 below to compare with the amount's own count.
            qint64 unidades;
        };
        const Caso casos[] = {
            {"", 0},
            {"   ", 0},
            {"\t 7", 7},
            {"+12", 12},
            {"-12", -12},
            {"00042", 42},
            {"-0", 0},
            {"0", 0},
            {"99999999999999", 99999999999999},
            {"-99999999999999", -99999999999999},
            {"100000000000000", 100000000000000},
            {"12 ", 12},
            {"12a", 12},
            {"+", 0},
            {"922337203685477", 922337203685477},
        };
        for (const auto& c : casos) {
            EXPECT_EQ(Numeros::MonedaRegional(c.texto).diezmilesimos(), c.unidades * 10000)
                << r->nombre << " [" << c.texto << "]";
            // Exact comparison is right here: whole numbers of this size, below 2^53, have an
            // exact double.
            EXPECT_EQ(Numeros::ValorRegional(c.texto), double(c.unidades)) << r->nombre << " [" << c.texto << "]";
        }
        EXPECT_FALSE(std::signbit(Numeros::ValorRegional("7")));
        // 922337203685478 x 10000 is 9223372036854780000, above the 64-bit maximum of
        // 9223372036854775807, while one unit less still fits.
        EXPECT_THROW(Numeros::MonedaRegional("922337203685478"), AppError);
    }
}

TEST(Numeros, HalfToEvenRounding) {
    struct Caso {
        double valor;
        int decimales;
        double esperado;
    };
    // Ties are judged on the decimal value, not on the binary one. The double nearest to 2.675
    // lies slightly below it, yet the expected result is 2.68, the even neighbour. 99.95 to one
    // decimal lies between 99.9 and 100.0 and goes to 100.
    const Caso casos[] = {
        {0.5, 0, 0},       {1.5, 0, 2},       {2.5, 0, 2},      {-2.5, 0, -2},       {2.675, 2, 2.68}, {2.665, 2, 2.66},
        {1234.5, 0, 1234}, {1235.5, 0, 1236}, {0.125, 2, 0.12}, {1.23456, 3, 1.235}, {99.95, 1, 100},  {7, 2, 7},
    };
    for (const auto& c : casos)
        EXPECT_DOUBLE_EQ(Numeros::RedondeaPar(c.valor, c.decimales), c.esperado) << c.valor << " " << c.decimales;
}

TEST(Numeros, WholeNumbersRoundToEvenAndOverflowBeyondTheirRange) {
    EXPECT_EQ(Numeros::AEntero32(2.5), 2);
    EXPECT_EQ(Numeros::AEntero32(3.5), 4);
    EXPECT_EQ(Numeros::AEntero32(-0.5), 0);
    EXPECT_EQ(Numeros::AEntero16(32767.4), 32767);
    // The range is checked after rounding: 32767.5 is a tie whose even neighbour is 32768, one too
    // many for 16 bits, while 32767.4 rounds down and fits.
    EXPECT_THROW(Numeros::AEntero16(32767.5), AppError);
    EXPECT_THROW(Numeros::AEntero32(2147483648.0), AppError);
    // The lowest 32-bit value is valid, although its positive counterpart above is not.
    EXPECT_EQ(Numeros::AEntero32(-2147483648.0), std::numeric_limits<qint32>::min());
}

TEST(Numeros, DefaultTextOfANumber) {
    struct Caso {
        double valor;
        const char* patron;  // with "." as decimal: turned into the region's
    };
    // At most 15 significant digits are written, which hides the binary remainder of 0.1 + 0.2.
    // Whole numbers of up to 15 digits appear in full, and from 1e15 on the exponent form is used.
    // On the small side 0.0001 is still plain and 0.00001 becomes "1E-05", with at least two
    // exponent digits. Negative zero loses its sign.
    const Caso casos[] = {
        {0, "0"},
        {-0.0, "0"},
        {1.5, "1.5"},
        {1234.5, "1234.5"},
        {-2, "-2"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {123456789012345, "123456789012345"},
        {1e15, "1E+15"},
        {1234567890123456, "1.23456789012346E+15"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {1.5e-7, "1.5E-07"},
        {100, "100"},
        {1e14, "100000000000000"},
    };
    for (const Region* r : {&kRegionPunto, &kRegionComa}) {
        Regional::Fijacion fija(r->ajustes);
        for (const auto& c : casos) {
            QString esperado = QString::fromLatin1(c.patron);
            // Only the decimal point needs replacing, since the default text never groups
            // thousands.
            esperado.replace(QLatin1Char('.'), r->ajustes.separadorDecimal);
            EXPECT_EQ(Numeros::TextoPorDefecto(c.valor), esperado) << r->nombre << " " << c.patron;
        }
    }
}

TEST(Numeros, DefaultTextReadsBackUnderTheSameRegion) {
    for (const Region* r : {&kRegionPunto, &kRegionComa}) {
        Regional::Fijacion fija(r->ajustes);
        // These values have few digits, so nothing is lost in the text. 1.0 / 3 would not come
        // back the same, being cut to 15 digits.
        for (double v : {1234.5, -0.25, 1e-3, 987654.321})
            EXPECT_DOUBLE_EQ(Numeros::ValorRegional(Numeros::TextoPorDefecto(v)), v) << r->nombre;
    }
}

TEST(Numeros, TextOfAValue) {
    Regional::Fijacion fija(Regional::Ajustes::ComaDecimal());
    EXPECT_EQ(Numeros::TextoDeValor(QVariant()), "");
    // A variant that has the text type but no value reads as empty, just like one without a type.
    EXPECT_EQ(Numeros::TextoDeValor(QVariant(QMetaType::fromType<QString>())), "");
    EXPECT_EQ(Numeros::TextoDeValor(QVariant(2.5)), "2,5");
    EXPECT_EQ(Numeros::TextoDeValor(QVariant(42)), "42");
    EXPECT_EQ(Numeros::TextoDeValor(QVariant(true)), "Verdadero");
    EXPECT_EQ(Numeros::TextoDeValor(QVariant(QString(" OT "))), " OT ");
    // Midnight is taken as "no time", so only the date is shown; the next case has a time and
    // shows both.
    EXPECT_EQ(Numeros::TextoDeValor(QVariant(QDateTime(QDate(2021, 6, 23), QTime(0, 0)))), "23/06/2021");
    EXPECT_EQ(Numeros::TextoDeValor(QVariant(QDateTime(QDate(2021, 6, 23), QTime(8, 5, 3)))), "23/06/2021 08:05:03");
    EXPECT_EQ(Numeros::TextoDeValor(QVariant::fromValue(Moneda::DesdeDiezmilesimos(12345))), "1,2345");
}

// A date shows in the region's short form whatever that form is: the
// usual forms and the others give what the toolkit writes for them, with a
// two-digit year that would read as another century in all four digits.
TEST(Numeros, DatesShowInTheRegionsShortForm) {
    const char* formas[] = {"dd/MM/yyyy",  "d/M/yy",         "MM-dd-yyyy", "yyyy.MM.dd", "dd MM yy", "d.M.yyyy",
                            "dd/MMM/yyyy", "ddd dd/MM/yyyy", "dd/MM/yyy",  "d'/'M/yyyy", "yy/M/d"};
    // 999 and 1899 both end in 99, so a two-digit year cannot stand for both of them. 30 December
    // 1899 is the zero date, treated apart when a time comes with it.
    const QDate fechas[] = {QDate(2026, 3, 2), QDate(2005, 12, 31), QDate(999, 1, 9), QDate(1899, 12, 30),
                            QDate(2000, 10, 1)};
    for (const char* forma : formas) {
        Regional::Ajustes ajustes = Regional::Ajustes::ComaDecimal();
        // Only the short date form varies; the other settings stay those of the comma region.
        ajustes.formatoFechaCorta = QString::fromLatin1(forma);
        Regional::Fijacion fija(ajustes);
        for (const QDate& f : fechas) {
            QString formaToolkit = ajustes.formatoFechaCorta;
            // Builds the expected form: a two-digit year is kept only if Db::fullYear turns it
            // back into the same year. Otherwise the year is widened, so that 1899 and 999 cannot
            // both show as "99".
            if (!formaToolkit.contains(QLatin1String("yyyy")) && Db::fullYear(f.year() % 100) != f.year())
                formaToolkit.replace(QLatin1String("yy"), QLatin1String("yyyy"));
            const QString esperada = f.toString(formaToolkit);
            // A plain date has no time part, so even the zero date is written out here.
            EXPECT_EQ(Numeros::TextoDeValor(QVariant(f)), esperada) << forma;
            // The zero date carries only its time.
            const QString conHora =
                f == QDate(1899, 12, 30) ? QStringLiteral("08:05:03") : esperada + QStringLiteral(" 08:05:03");
            EXPECT_EQ(Numeros::TextoDeValor(QVariant(QDateTime(f, QTime(8, 5, 3)))), conHora) << forma;
        }
    }
}

TEST(Moneda, ConversionsAndArithmetic) {
    Regional::Fijacion fija(Regional::Ajustes::PuntoDecimal());
    EXPECT_EQ(Moneda::DesdeDouble(1.00005).diezmilesimos(), 10000);
    EXPECT_EQ(Moneda::DesdeDouble(1.00015).diezmilesimos(), 10002);
    // Half of a ten-thousandth below zero is a tie too, and goes to 0.
    EXPECT_EQ(Moneda::DesdeDouble(-0.00005).diezmilesimos(), 0);
    // 1e16 units would be 1e20 ten-thousandths, far beyond 64 bits. NaN has no amount at all and
    // must also raise the error.
    EXPECT_THROW(Moneda::DesdeDouble(1e16), AppError);
    EXPECT_THROW(Moneda::DesdeDouble(std::nan("")), AppError);

    const Moneda a = Moneda::DesdeDiezmilesimos(12345);  // 1.2345
    EXPECT_EQ(a.Redondea(2).diezmilesimos(), 12300);
    // 1.2350 is halfway between 1.23 and 1.24 and goes to the even 1.24; 1.2250 below goes to
    // 1.22, and its negative mirrors it.
    EXPECT_EQ(Moneda::DesdeDiezmilesimos(12350).Redondea(2).diezmilesimos(), 12400);
    EXPECT_EQ(Moneda::DesdeDiezmilesimos(12250).Redondea(2).diezmilesimos(), 12200);
    EXPECT_EQ(Moneda::DesdeDiezmilesimos(-12250).Redondea(2).diezmilesimos(), -12200);
    EXPECT_EQ(Moneda::DesdeDiezmilesimos(25000).Redondea(0).diezmilesimos(), 20000);
    // Moneda(2) means two whole units, not two ten-thousandths, so the product is 2.4690.
    EXPECT_EQ((a * Moneda(2)).diezmilesimos(), 24690);
    // 1.2345 x 1.2345 = 1.52399025 -> 1.5240
    EXPECT_EQ((a * a).diezmilesimos(), 15240);
    EXPECT_EQ(Numeros::TextoPorDefecto(a + Moneda(1) - Moneda(2)), "0.2345");
    EXPECT_EQ(Numeros::TextoPorDefecto(Moneda(-3)), "-3");
    // The lowest amount has no positive counterpart in 64 bits, so its text cannot be made by
    // simply changing the sign first.
    EXPECT_EQ(Numeros::TextoPorDefecto(Moneda::DesdeDiezmilesimos(std::numeric_limits<qint64>::min())),
              "-922337203685477.5808");
    // Addition reports an overflow instead of wrapping round to a negative amount.
    EXPECT_THROW(Moneda::DesdeDiezmilesimos(std::numeric_limits<qint64>::max()) + Moneda::DesdeDiezmilesimos(1),
                 AppError);
    EXPECT_LT(Moneda(1), a);
}

TEST(Regional, PinningAndRestoring) {
    // A copy of the settings in force, to compare with once all pins are gone.
    const Regional::Ajustes antes = Regional::Actuales();
    {
        Regional::Fijacion fija(Regional::Ajustes::ComaDecimal());
        EXPECT_EQ(Regional::SeparadorDecimal(), QLatin1Char(','));
        EXPECT_EQ(Regional::SeparadorMiles(), QLatin1Char('.'));
        {
            // Pins nest: the inner one gives back the comma of the outer one, not the settings
            // from before both.
            Regional::Fijacion otra(Regional::Ajustes::PuntoDecimal());
            EXPECT_EQ(Regional::SeparadorDecimal(), QLatin1Char('.'));
        }
        EXPECT_EQ(Regional::SeparadorDecimal(), QLatin1Char(','));
    }
    EXPECT_EQ(Regional::SeparadorDecimal(), antes.separadorDecimal);
    // The system's settings are always usable ones.
    const Regional::Ajustes sistema = Regional::DelSistema();
    // With equal separators a text such as "1,234" could not be told apart as grouped or decimal.
    EXPECT_NE(sistema.separadorDecimal, sistema.separadorMiles);
    EXPECT_FALSE(sistema.formatoFechaCorta.isEmpty());
    EXPECT_GE(sistema.decimalesMoneda, 0);
}

// A desktop with a decimal comma: Qt shows numbers in its form while the C
// library, which writes the files, keeps the point. Without the program's
// start-up step the C library would write "0,7" into a workbook.
TEST(Regional, TheCLibraryKeepsThePointWhileQtShowsTheRegionsNumbers) {
    for (const Region* r : {&kRegionPunto, &kRegionComa}) {
        SCOPED_TRACE(r->nombre);
        // Sets Qt's default locale and the C library's locale to the region's and then makes the C
        // library's numbers neutral, the state the next checks rely on. Its destructor puts back
        // both locales, so each pass starts from the same point.
        ProcesoEnRegion proceso(*r);
        char texto[32];
        std::snprintf(texto, sizeof texto, "%g", 0.7);
        EXPECT_STREQ(texto, "0.7");
        // Reading depends on the C locale as writing does; under a decimal comma strtod would stop
        // at the point and return 0.
        EXPECT_EQ(std::strtod("0.7", nullptr), 0.7);
        EXPECT_EQ(QLocale().toString(0.7), enRegion(*r, "0.7"));
        EXPECT_EQ(Numeros::TextoPorDefecto(0.7), enRegion(*r, "0.7"));
        // Needs the region's C locale to be installed. Where it is missing, ProcesoEnRegion falls
        // back to "C.UTF-8", which writes a point, so the counter-check is skipped.
        if (r == &kRegionComa && proceso.localeCDeLaRegion()) {
            // The region's C locale really writes a comma: the step above matters.
            std::setlocale(LC_NUMERIC, r->localeC);
            std::snprintf(texto, sizeof texto, "%g", 0.7);
            EXPECT_STREQ(texto, "0,7");
            // Returns to the neutral point after the deliberate switch to the comma.
            Regional::NumerosNeutrosEnBibliotecaC();
        }
    }
}

TEST(Moneda, AnAmountInAVariantIsALiteralNumber) {
    Regional::Fijacion fija(Regional::Ajustes::ComaDecimal());
    // The region is pinned to a comma to show that the literal ignores it: in an SQL statement a
    // comma would separate two values.
    EXPECT_EQ(Db::ConexionBD::FormateaLiteral(QVariant::fromValue(Moneda::DesdeDiezmilesimos(123456)), "@"), "12.3456");
    // Five ten-thousandths need their leading zeros, and the sign must survive although the whole
    // part is zero.
    EXPECT_EQ(Db::ConexionBD::FormateaLiteral(QVariant::fromValue(Moneda::DesdeDiezmilesimos(-5)), "@"), "-0.0005");
}
