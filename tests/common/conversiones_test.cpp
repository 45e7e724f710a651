/*
 * Checks the conversions between text and dates, amounts, booleans and times, the clearing of grid
 * rows, and the file tests and copy. Many of the conversions take the regional settings, or the
 * reader of a configured value, from process-wide state and not from an argument. The tests
 * therefore install these with scoped objects, Regional::Fijacion and Ajuste, and run the same
 * table of cases under more than one region. The copy tests rest on the block plan that PlanCopia
 * gives.
 */
#include "common/conversiones.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QTableWidget>

#include "common/numeros.h"
#include "common/regional.h"
#include "grilla_de_prueba.h"
#include "platform/error.h"
#include "platform/ui/flex_grid.h"
#include "regiones.h"
#include "support/temp_folder.h"

using namespace ModGlobal;

namespace {

// Installs a reader of a setting for one test and puts the default back.
class Ajuste {
public:
    // Keep the object in a named variable: an unnamed one would put the old reader back at the end
    // of its own statement. The old reader is copied in the initializer list, before the body
    // replaces it.
    Ajuste(std::function<QString()>& lector, QString valor) : lector_(lector), anterior_(lector) {
        lector_ = [valor] { return valor; };
    }
    ~Ajuste() { lector_ = anterior_; }

private:
    // A reference, because the global reader itself has to change; anterior_ is a copy for the
    // same reason.
    std::function<QString()>& lector_;
    std::function<QString()> anterior_;
};

// The second term makes the blocks of a copy differ. i * 7 repeats every 256 bytes, so by itself
// it would make all blocks of 16384 bytes alike, and a swapped or repeated one would go unseen.
// With it, byte 0 is 0 and byte 16384 is 65.
QByteArray bytes(int n) {
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i) b[i] = char((i * 7 + i / 251) & 0xFF);
    return b;
}

void escribe(const QString& ruta, const QByteArray& datos) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(datos);
}

// The marker tells a missing file from an empty one, which matters for the copy of 0 bytes.
QByteArray lee(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

}  // namespace

// The patterns are Qt format strings, day first with a two-digit year and a 24-hour clock; the 9
// seconds are dropped.
TEST(Conversiones, DateAndTimePatterns) {
    const QDateTime t(QDate(2021, 6, 3), QTime(14, 5, 9));
    EXPECT_EQ(t.toString(FormatoFechaHora()), "03/06/21 14:05");
    EXPECT_EQ(t.toString(FormatoFecha()), "03/06/21");
    EXPECT_EQ(t.toString(FormatoHora()), "14:05");
}

// A typed date is read in the order of the desktop's short date form, a
// two-digit year in the century the database reads it in; the date goes into
// statements day first with four digits, and is shown with four digits when
// two would read back as another century.
TEST(Conversiones, DatesAreReadAsTheDesktopWritesThem) {
    // A date that does not fit the desktop's order is refused, with no try at the other order:
    // 12/15/26 has no month 15 where the day comes first. FechaDeSentencia then returns the text
    // unchanged, so its result is a date only if EsFecha accepts the text.
    const struct {
        const char* escritorio;
        const char* texto;
        QDate leida;            // invalid: no date
        const char* sentencia;  // FechaDeSentencia
    } casos[] = {
        {"C", "09/12/2026", QDate(2026, 12, 9), "09/12/2026"},
        {"C", "15/12/26", QDate(2026, 12, 15), "15/12/2026"},
        {"C", "12/15/26", QDate(), "12/15/26"},
        {"es_AR", "9/12/26", QDate(2026, 12, 9), "09/12/2026"},
        {"es_AR", "15-12-2026", QDate(2026, 12, 15), "15/12/2026"},
        {"en_US", "12/9/26", QDate(2026, 12, 9), "09/12/2026"},
        {"en_US", "12/15/26", QDate(2026, 12, 15), "15/12/2026"},
        {"en_US", "15/12/26", QDate(), "15/12/26"},
        {"de_DE", "09.12.26", QDate(2026, 12, 9), "09/12/2026"},
        {"de_DE", "15.12.26", QDate(2026, 12, 15), "15/12/2026"},
        // A four-digit year first is read whatever the desktop.
        {"en_US", "2026-12-09", QDate(2026, 12, 9), "09/12/2026"},
        {"de_DE", "2026.12.09", QDate(2026, 12, 9), "09/12/2026"},
        // The century of a two-digit year: 00-49 this one, 50-99 the last.
        {"es_AR", "1/1/49", QDate(2049, 1, 1), "01/01/2049"},
        {"es_AR", "1/1/50", QDate(1950, 1, 1), "01/01/1950"},
        {"es_AR", "31/2/26", QDate(), "31/2/26"},
        {"es_AR", "mañana", QDate(), "mañana"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.escritorio) + " " + c.texto);
        Regional::Fijacion fija(Regional::DeLocale(QLocale(QString::fromLatin1(c.escritorio))));
        const QString texto = QString::fromUtf8(c.texto);
        // For a text that is no date both sides are the null date, so the comparison covers the
        // refused cases too.
        EXPECT_EQ(LeeFecha(texto).date(), c.leida);
        EXPECT_EQ(EsFecha(texto), c.leida.isValid());
        EXPECT_EQ(FechaDeSentencia(texto), QString::fromUtf8(c.sentencia));
    }

    // The year decides the form shown. 1949 cut to 49 would read back as 2049, and 2050 cut to 50
    // as 1950, so both keep four digits; 1950 as 50 reads back right and stays short. The "C" form
    // has four digits in any case.
    const struct {
        const char* escritorio;
        QDate fecha;
        const char* mostrada;
    } muestras[] = {
        {"C", QDate(2026, 12, 9), "09/12/2026"},    {"es_AR", QDate(2026, 12, 9), "9/12/26"},
        {"en_US", QDate(2026, 12, 9), "12/9/26"},   {"de_DE", QDate(2026, 12, 9), "09.12.26"},
        {"es_AR", QDate(1949, 12, 9), "9/12/1949"}, {"en_US", QDate(2050, 1, 2), "1/2/2050"},
        {"de_DE", QDate(1950, 1, 2), "02.01.50"},
    };
    for (const auto& m : muestras) {
        SCOPED_TRACE(m.escritorio);
        Regional::Fijacion fija(Regional::DeLocale(QLocale(QString::fromLatin1(m.escritorio))));
        const QString mostrada = Regional::TextoFechaCorta(m.fecha);
        EXPECT_EQ(mostrada, QString::fromLatin1(m.mostrada));
        EXPECT_EQ(LeeFecha(mostrada).date(), m.fecha);
    }
}

TEST(Conversiones, FmtMonedaUnderBothRegions) {
    struct Caso {
        double importe;  // written as the caller writes it: its default text
        int codigo;
        bool miles;
        const char* patron;  // "." decimal, "," thousands: turned into the region's
    };
    // A positive code is the number of decimals, -2 means none, and 0 takes the region's currency
    // decimals. Ties go to the even digit: 1234.5 gives 1,234 but 1235.5 gives 1236, and 0.125
    // gives 0.12. A negative amount that rounds to zero loses its sign, as -0.004 does.
    const Caso casos[] = {
        {1234.5, 2, true, "1,234.50"},
        {1234.5, 2, false, "1234.50"},
        {1234.5, -2, true, "1,234"},  // ties go to the even neighbour
        {1235.5, -2, false, "1236"},
        {0.125, 2, false, "0.12"},
        {0.135, 2, false, "0.14"},
        {-1234567.891, 1, true, "-1,234,567.9"},
        {-0.004, 2, false, "0.00"},
        {12.5, 6, false, "12.500000"},
        {0, 0, false, "0.00"},  // regional currency decimals (2 in both regions)
        {999.99999, 2, true, "1,000.00"},
        {123456789012.5, 2, true, "123,456,789,012.50"},
    };
    for (const Region* r : {&kRegionPunto, &kRegionComa}) {
        Regional::Fijacion fija(r->ajustes);
        for (const auto& c : casos) {
            // The text must be made while fija is in force: it then carries the decimal sign of
            // the same region FmtMoneda reads it with.
            const QString texto = Numeros::TextoPorDefecto(c.importe);
            EXPECT_EQ(FmtMoneda(texto, c.codigo, c.miles), enRegion(*r, c.patron))
                << r->nombre << " " << c.importe << " " << c.codigo;
        }
    }
}

TEST(Conversiones, FmtMonedaCodesThatChooseTheDecimals) {
    Regional::Ajustes tresDecimales = Regional::Ajustes::ComaDecimal();
    // Three decimals differ from the usual two, so a result such as 1.234,560 shows that the
    // regional count was really used.
    tresDecimales.decimalesMoneda = 3;
    Regional::Fijacion fija(tresDecimales);
    // -3: the text as it came.
    EXPECT_EQ(FmtMoneda(" 1.234,5 x", -3, true), " 1.234,5 x");
    // -1: the configured decimals; blank or 0 use the regional currency decimals.
    {
        Ajuste ajuste(LeeCantidadDecimales, "1");
        EXPECT_EQ(FmtMoneda("1234,56", -1, true), "1.234,6");
    }
    for (const char* configurado : {" ", "", "0"}) {
        Ajuste ajuste(LeeCantidadDecimales, configurado);
        EXPECT_EQ(FmtMoneda("1234,56", -1, true), "1.234,560") << '"' << configurado << '"';
    }
    // The Ajuste objects are gone by now, so the default reader is back.
    EXPECT_EQ(FmtMoneda("1234,56", -1, false), "1234,560");  // no reader installed: a missing key
    EXPECT_EQ(FmtMoneda("1234,56", 0, false), "1234,560");
    // A text that is no number formats as 0; an empty one too.
    EXPECT_EQ(FmtMoneda("abc", 2, false), "0,00");
    // Empty text counts as 0, and code -2 writes it without decimals.
    EXPECT_EQ(FmtMoneda("", -2, false), "0");
    // A negative count other than the codes is an invalid argument.
    try {
        FmtMoneda("1", -4, false);
        ADD_FAILURE();
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), AppError::InvalidArgument);
    }
}

TEST(Conversiones, TextoABooleano) {
    struct Caso {
        const char* texto;
        bool porDefecto;
        bool esperado;
    };
    // Case is ignored but blanks are not: " SI" and "NO " match no known word, so they give the
    // default. "-1" is not taken as true either. For the recognised words the default is mostly
    // the opposite of the result, so it cannot explain the match.
    const Caso casos[] = {
        {"si", false, true},   {" SI", false, false},      {"", true, true},       {"", false, false},
        {"S", false, true},    {"verdadero", false, true}, {"1", false, true},     {"-1", false, false},
        {"TRUE", false, true}, {"no", true, false},        {"n", true, false},     {"Falso", true, false},
        {"0", true, false},    {"FALSE", true, false},     {"quizas", true, true}, {"quizas", false, false},
        {"NO ", true, true},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TextoABooleano(c.texto, c.porDefecto), c.esperado) << '"' << c.texto << "\" " << c.porDefecto;
}

TEST(Conversiones, HoraAMinutos) {
    struct Caso {
        const char* hora;
        const char* horas;
        const char* minutos;
        bool simple;
        double esperado;
    };
    // The simple way reads hours and minutes around a colon, or decimal hours: "1.5" is 1.5 * 60 =
    // 90. The other way tries a date or time first, drops seconds and counts a date alone as
    // midnight; "25:10" is no time of day and falls back to 25 * 60 + 10 = 1510. Only when the
    // hour text is blank do the two other texts count, so "2" and "15" give 135, and a negative
    // hour there gives 0.
    const Caso casos[] = {
        {"1:30", "", "", true, 90},
        {"1.5", "", "", true, 90},
        {"2", "", "", true, 120},
        {"0:45", "", "", true, 45},
        {"", "", "", true, 0},
        {"10:", "", "", true, 600},
        {"1:30", "", "", false, 90},
        {"13:05:59", "", "", false, 785},
        {"1:30 PM", "", "", false, 810},
        {"23/06/2021 08:15", "", "", false, 495},
        {"23/06/2021", "", "", false, 0},
        {"25:10", "", "", false, 1510},  // not a time of day: read the simple way
        {"1.5", "", "", false, 90},
        {"  ", "2", "15", false, 135},
        {"", "0", "40", false, 40},
        {"", "0", "0", false, 0},
        {"", "-1", "0", false, 0},
    };
    // The expected minutes are the same in both regions, so "1.5" must be read with its point even
    // where the comma is the decimal sign.
    for (const Region* r : {&kRegionPunto, &kRegionComa}) {
        Regional::Fijacion fija(r->ajustes);
        for (const auto& c : casos)
            EXPECT_DOUBLE_EQ(HoraAMinutos(c.hora, c.horas, c.minutos, c.simple), c.esperado)
                << r->nombre << " \"" << c.hora << "\" " << c.simple;
    }
}

TEST(Conversiones, MinutosAHora) {
    struct Caso {
        const char* separador;  // the setting "SeparadorHora"
        double minutos;
        bool forzar;
        const char* esperado;
        qint32 horas, resto;  // -99: left alone
    };
    // A "." as separator asks for decimal hours, unless forzar demands hours and minutes; a blank
    // or empty one becomes a colon. Rounding differs between the forms: whole minutes go half to
    // even, 30.5 to 30 and 31.5 to 32, but 7.5 minutes are 0.125 hours and give .13. For -65 both
    // parts carry the sign, -1 and -5.
    const Caso casos[] = {
        {":", 125, false, "02:05", 2, 5},   {" ", 125, false, "02:05", 2, 5},     {"", 90, false, "01:30", 1, 30},
        {"h", 90, false, "01h30", 1, 30},   {".", 15, false, ".25", -99, -99},    {".", 90, false, "1.50", -99, -99},
        {".", 15, true, "00:15", 0, 15},    {":", 6000, false, "100:00", 100, 0}, {":", 0, false, "00:00", 0, 0},
        {":", 30.5, false, "00:30", 0, 30}, {":", 31.5, false, "00:32", 0, 32},   {":", -65, false, "-01:-05", -1, -5},
        {".", 7.5, false, ".13", -99, -99},
    };
    for (const Region* r : {&kRegionPunto, &kRegionComa}) {
        Regional::Fijacion fija(r->ajustes);
        for (const auto& c : casos) {
            Ajuste ajuste(LeeSeparadorHora, c.separador);
            // The two results are passed by reference and set only in the form with hours and
            // minutes. The -99 in them shows that the decimal form leaves them alone.
            qint32 horas = -99, resto = -99;
            EXPECT_EQ(MinutosAHora(c.minutos, horas, resto, c.forzar), c.esperado)
                << r->nombre << " " << c.separador << " " << c.minutos;
            EXPECT_EQ(horas, c.horas) << c.minutos;
            EXPECT_EQ(resto, c.resto) << c.minutos;
        }
    }
    EXPECT_EQ(MinutosAHora(125), "02:05");  // no reader installed: a missing key
}

// One function serves grids of several unrelated classes, passed as plain objects. The row and the
// first column are counted from 0, and the cells to the left and the other rows must stay as they
// are.
TEST(Conversiones, LimpiaFilaGrillaEmptiesTheRowFromTheColumnGiven) {
    GrillaDePrueba grilla(3, 5);
    LimpiaFilaGrilla(grilla, 1, 2);
    for (int f = 0; f < 3; ++f)
        for (int c = 0; c < 5; ++c) EXPECT_EQ(grilla.texto(f, c), (f == 1 && c >= 2) ? "" : "x") << f << "," << c;

    QTableWidget tabla(2, 3);
    // The table takes ownership of the items, so nothing here deletes them.
    for (int c = 0; c < 3; ++c) tabla.setItem(0, c, new QTableWidgetItem("y"));
    LimpiaFilaGrilla(tabla, 0, 1);
    EXPECT_EQ(tabla.item(0, 0)->text(), "y");
    EXPECT_EQ(tabla.item(0, 1)->text(), "");
    EXPECT_EQ(tabla.item(0, 2)->text(), "");

    Ui::FlexGrid flex;
    flex.setRows(2);
    flex.setCols(4);
    for (int c = 0; c < 4; ++c) flex.setTextMatrix(1, c, "z");
    LimpiaFilaGrilla(flex, 1, 1);
    EXPECT_EQ(flex.TextMatrix(1, 0), "z");
    for (int c = 1; c < 4; ++c) EXPECT_EQ(flex.TextMatrix(1, c), "");

    GrillaConMetodos otra(4);
    LimpiaFilaGrilla(otra, 0, 3);
    EXPECT_EQ(otra.celdas_, (QVector<QString>{"x", "x", "x", ""}));

    // An object that is no grid is an error with number 438, not a call without effect.
    QObject nada;
    try {
        LimpiaFilaGrilla(nada, 0, 0);
        ADD_FAILURE();
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), 438);
    }
}

TEST(Conversiones, FileTests) {
    TempFolder carpeta;
    const QString ruta = carpeta.file("con blanco.txt");
    escribe(ruta, "x");
    EXPECT_TRUE(PuedeAbrirArchivo(ruta));
    EXPECT_TRUE(ExisteArchivo(ruta));
    // ExisteArchivo accepts a path in double quotes, while PuedeAbrirArchivo takes the quotes as
    // part of the name and finds nothing.
    const QString entreComillas = "\"" + ruta + "\"";
    EXPECT_TRUE(ExisteArchivo(entreComillas));
    EXPECT_FALSE(PuedeAbrirArchivo(entreComillas));
    EXPECT_FALSE(ExisteArchivo(carpeta.file("no.txt")));
    EXPECT_FALSE(ExisteArchivo(carpeta.path()));  // a folder is no file
    EXPECT_FALSE(ExisteArchivo(""));
}

TEST(Conversiones, PlanCopiaBlocks) {
    // The plan starts with the remainder over 32768, even when it is 0, and goes on with two
    // blocks of 16384 for each whole 32768. So 40000 gives 7232 and two blocks.
    EXPECT_EQ(PlanCopia(0), std::vector<qint64>{0});
    EXPECT_EQ(PlanCopia(40000), (std::vector<qint64>{7232, 16384, 16384}));
    EXPECT_EQ(PlanCopia(32768), (std::vector<qint64>{0, 16384, 16384}));
    // One byte below the limit there are 16383 whole pairs, 32766 blocks, after a remainder of
    // 32767. At the limit it would take 32768 blocks, and the plan throws instead.
    const qint64 limite = qint64(512) * 1024 * 1024;
    EXPECT_EQ(PlanCopia(limite - 1).size(), size_t(1 + 32766));
    EXPECT_THROW(PlanCopia(limite), AppError);
}

TEST(Conversiones, CopiaArchivo) {
    TempFolder carpeta;
    // The sizes sit around the edges of the plan: nothing at all, a remainder only, blocks with a
    // remainder of 0, and both together. 100000 is 1696 and six blocks of 16384.
    for (int tamano : {0, 1, 32767, 32768, 40000, 100000}) {
        const QString origen = carpeta.file(QStringLiteral("o%1").arg(tamano));
        const QString destino = carpeta.file(QStringLiteral("d%1").arg(tamano));
        escribe(origen, bytes(tamano));
        // The old text is longer than the files of 0 and 1 bytes, so a copy that did not cut the
        // destination would leave its tail behind.
        escribe(destino, "contenido anterior mas largo que el nuevo");
        EXPECT_TRUE(CopiaArchivo(origen, destino)) << tamano;
        EXPECT_EQ(lee(destino), bytes(tamano)) << tamano;
    }
    // No source: false, and the destination is not touched.
    EXPECT_FALSE(CopiaArchivo(carpeta.file("falta"), carpeta.file("d1")));
    EXPECT_EQ(lee(carpeta.file("d1")), bytes(1));
    EXPECT_FALSE(CopiaArchivo(carpeta.file("falta"), carpeta.file("nuevo")));
    // A failed copy must not leave an empty file under the new name.
    EXPECT_FALSE(QFile::exists(carpeta.file("nuevo")));
    // A destination folder that does not exist: false.
    EXPECT_FALSE(CopiaArchivo(carpeta.file("o1"), carpeta.file("no/hay/d")));
}

// Opening the destination for writing would empty the source before it is read. The copy is
// therefore refused when both paths lead to one file, also when one of them is a link to the
// other.
TEST(Conversiones, CopiaArchivoOntoItselfLosesNothing) {
    TempFolder carpeta;
    const QString ruta = carpeta.file("uno");
    escribe(ruta, bytes(5000));
    EXPECT_FALSE(CopiaArchivo(ruta, ruta));
    ASSERT_TRUE(QFile::link(ruta, carpeta.file("enlace")));
    EXPECT_FALSE(CopiaArchivo(carpeta.file("enlace"), ruta));
    EXPECT_EQ(lee(ruta), bytes(5000));
}

TEST(Conversiones, CopiaArchivoOf512MiBOrMoreFails) {
    TempFolder carpeta;
    const QString origen = carpeta.file("grande");
    {
        // A sparse file: its length without its blocks.
        const int fd = ::open(QFile::encodeName(origen).constData(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        // Exactly the limit of PlanCopia, the smallest size it refuses. The descriptor is closed
        // at the end of the block, before the copy opens the file.
        ASSERT_EQ(::ftruncate(fd, off_t(512) * 1024 * 1024), 0);
        ::close(fd);
    }
    // The error PlanCopia throws at this size does not reach the caller, who gets false as for the
    // other failures.
    EXPECT_FALSE(CopiaArchivo(origen, carpeta.file("copia")));
}
