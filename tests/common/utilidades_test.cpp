/*
 * Checks the helpers of Utilidades: fitting codes and texts, reading numbers under a region,
 * paths, encoding, error boxes, the cursor and the date picker. Most tests run a table of inputs
 * with their exact results. Reading a number depends on the region in force, so those tests hold a
 * Regional::Fijacion while they write and read texts. Tests that open a box hold a
 * ScriptedDialogsScope and must queue its answers or modal steps before the call that shows it.
 */
#include "common/utilidades.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QScreen>
#include <QWidget>
#include <cstring>
#include <functional>
#include <limits>

#include "common/numeros.h"
#include "common/regional.h"
#include "platform/steps.h"
#include "regiones.h"
#include "support/scripted_dialogs.h"

using namespace Utilidades;

TEST(Utilidades, FormateaCodigoFitsCodesToTheirKeyWidth) {
    struct Caso {
        const char* codigo;
        int ancho;
        const char* esperado;
    };
    // A code reads as a number when it is made of ASCII digits, with a sign or blanks around them
    // allowed, and is then padded on the left: "-5" at width 4 gets two blanks before it. Anything
    // else, such as "1.5", "1 2" or a lone "-", is padded on the right. "7 " counts as a number
    // and keeps its own trailing blank. A code longer than the width comes back whole, never cut.
    const Caso casos[] = {
        {"OT", 4, "OT  "},
        {"PE", 4, "PE  "},
        {"1", 4, "   1"},
        {"12", 4, "  12"},
        {"A1", 4, "A1  "},
        {"", 4, "    "},
        {"ABCD", 4, "ABCD"},
        {"ABCDE", 4, "ABCDE"},
        {"'ELDELGRID'", 4, "'ELDELGRID'"},
        {"ART-1", 25, "ART-1                    "},
        {"123", 25, "                      123"},
        {"L1", 15, "L1             "},
        {"-5", 4, "  -5"},
        {"1.5", 4, "1.5 "},
        {"+7", 4, "  +7"},
        {" 7", 4, "   7"},
        {"7 ", 4, "  7 "},
        {"1 2", 4, "1 2 "},
        {"-", 4, "-   "},
        {"ÑU", 4, "ÑU  "},
        {"١٢", 4, "١٢  "},  // digits of another script are no number here
        {"a b", 25, "a b                      "},
    };
    // Asked again, a code fitted lately gives the same text.
    for (int vez = 0; vez < 2; ++vez)
        for (const auto& c : casos) EXPECT_EQ(FormateaCodigo(c.codigo, c.ancho), c.esperado) << c.codigo << " " << vez;
    EXPECT_EQ(FormateaCodigo("7"), "   7");  // the default width is 4
    EXPECT_EQ(FormateaCodigo("7", 6), "     7");
    EXPECT_EQ(FormateaCodigo("AB", 3), "AB ");
    // A null string is padded like an empty one.
    EXPECT_EQ(FormateaCodigo(QString(), 4), "    ");
}

// A field's number as its default text reads back (a double, an amount),
// the same whether the number is taken as it stands or written and read
// again, under either
// region: whole numbers up to and past the shortest, decimals, rounding at
// fifteen digits, signs and zeros, Null, texts and flags.
TEST(Utilidades, ANumberOfAFieldIsTheNumberOfItsText) {
    // The sum 0.1 + 0.2 is slightly above 0.3 as a double, but its fifteen-digit text says 0.3, so
    // the direct reading must give 0.3 too. The lowest int is written as a subtraction because
    // 2147483648 does not fit an int, and negating it would give a wider type.
    const QVariant valores[] = {
        QVariant(0.0), QVariant(-0.0), QVariant(1.0), QVariant(-1.0), QVariant(12.5), QVariant(-12.5),
        QVariant(250.0), QVariant(0.1 + 0.2), QVariant(1.0 / 3.0), QVariant(2.0 / 3.0), QVariant(-2.0 / 3.0),
        QVariant(99999999999999.0), QVariant(-99999999999999.0), QVariant(100000000000000.0),
        QVariant(-100000000000000.0), QVariant(999999999999999.0), QVariant(1e15), QVariant(1.5e15),
        QVariant(1e20), QVariant(-1e20), QVariant(123456789012345.6), QVariant(0.000001), QVariant(1e-20),
        QVariant(9007199254740993.0), QVariant(12345.00005), QVariant(0.99999999999999994),
        QVariant(std::numeric_limits<double>::infinity()), QVariant(std::numeric_limits<double>::quiet_NaN()),
        QVariant(0), QVariant(7), QVariant(-7), QVariant(2147483647), QVariant(-2147483647 - 1),
        QVariant(qlonglong(99999999999999)), QVariant(qlonglong(-99999999999999)),
        QVariant(qlonglong(100000000000000)), QVariant(qlonglong(123456789012345678)),
        QVariant(qlonglong(-123456789012345678)), QVariant(), QVariant(QMetaType::fromType<double>()),
        QVariant(QStringLiteral("12,5")), QVariant(QStringLiteral("12.5")), QVariant(QStringLiteral("")),
        QVariant(QStringLiteral(" 42 ")), QVariant(true), QVariant(false), QVariant(float(1.5f)),
        QVariant(float(3.0f)),
    };
    for (const Region* r : {&kRegionPunto, &kRegionComa}) {
        // Text must be written and read under the same region, since one uses the point and the
        // other the comma for decimals.
        Regional::Fijacion fija(r->ajustes);
        for (const QVariant& v : valores) {
            // The way through text is the reference; the direct reading below has to agree with
            // it.
            const double esperado = ValorMoneda(ValorCampoTexto(v));
            const double leido = ValorMonedaDeCampo(v);
            // Bit for bit: the same number, zero's sign included.
            EXPECT_EQ(std::memcmp(&esperado, &leido, sizeof esperado), 0)
                << r->nombre << " " << v.toString().toStdString() << ": " << esperado << " against " << leido;
            // As an amount, an overflow included.
            const auto importe = [](const std::function<Moneda()>& lee) {
                // Amount and error both become text, so one comparison covers an equal result and
                // an equal failure.
                try {
                    return QString::number(lee().diezmilesimos());
                } catch (const AppError& e) {
                    return QStringLiteral("error %1").arg(e.number());
                }
            };
            EXPECT_EQ(importe([&] { return ValorNumericoDeCampo(v); }),
                      importe([&] { return ValorNumerico(ValorCampoTexto(v)); }))
                << r->nombre << " " << v.toString().toStdString();
        }
    }
}

TEST(Utilidades, ValorCampoNeverGivesNull) {
    Regional::Fijacion fija(Regional::Ajustes::ComaDecimal());
    // This is a null that still has a type, unlike an empty QVariant.
    const QVariant nulo(QMetaType::fromType<double>());
    EXPECT_EQ(ValorCampo(nulo).toString(), "");
    // Checking the type shows that the null double was replaced by a real string.
    EXPECT_EQ(ValorCampo(nulo).typeId(), QMetaType::QString);
    EXPECT_EQ(ValorCampo(QVariant(), 0).toInt(), 0);
    EXPECT_EQ(ValorCampo(QVariant(3.5)).toDouble(), 3.5);
    EXPECT_EQ(ValorCampoTexto(nulo), "");
    EXPECT_EQ(ValorCampoTexto(QVariant(3.5)), "3,5");
    EXPECT_EQ(ValorCampoNumero(nulo), 0.0);
    // Under this region the point groups thousands and is skipped, and the comma marks the
    // decimals.
    EXPECT_EQ(ValorCampoNumero(QVariant(QString("1.234,5"))), 1234.5);
}

TEST(Utilidades, ValuesOfTextsUnderBothRegions) {
    struct Caso {
        const char* patron;  // "." decimal, "," thousands: turned into the region's
        qint64 diezmilesimos;
        double doble;
        qint32 entero;
    };
    // Amounts are held in ten-thousandths, so 1,234.5 is 12345000. Halves go to the even
    // neighbour: 2.5 gives 2 and 3.5 gives 4 as integers, while 0.00015 is 1.5 ten-thousandths and
    // gives 2, and -0.00005 gives 0. Reading stops at the first character that cannot belong to
    // the number, so " 7 u" is 7 and "abc" is 0.
    const Caso casos[] = {
        {"", 0, 0, 0},
        {"abc", 0, 0, 0},
        {"1,234.5", 12345000, 1234.5, 1234},
        {"2.5", 25000, 2.5, 2},
        {"3.5", 35000, 3.5, 4},
        {"-0.00005", 0, -0.00005, 0},
        {"0.00015", 2, 0.00015, 0},
        {" 7 u", 70000, 7, 7},
    };
    for (const Region* r : {&kRegionPunto, &kRegionComa}) {
        Regional::Fijacion fija(r->ajustes);
        for (const auto& c : casos) {
            const QString texto = enRegion(*r, c.patron);
            EXPECT_EQ(ValorNumerico(texto).diezmilesimos(), c.diezmilesimos) << r->nombre << " " << c.patron;
            EXPECT_DOUBLE_EQ(ValorMoneda(texto), c.doble) << r->nombre << " " << c.patron;
            EXPECT_EQ(ValorEntero(texto), c.entero) << r->nombre << " " << c.patron;
        }
    }
    // Numbers and Null pass without a text in between.
    EXPECT_EQ(ValorNumerico(QVariant(1.23456)).diezmilesimos(), 12346);
    EXPECT_EQ(ValorMoneda(QVariant(QMetaType::fromType<double>())), 0.0);
    // The value is above 2147483647, the largest 32-bit integer, and must throw instead of
    // wrapping round.
    EXPECT_THROW(ValorEntero(QString("3000000000")), AppError);
}

TEST(Utilidades, SmallTextRoutines) {
    // Joined piece by piece because a zero character inside a plain literal would end the text
    // there.
    const QString conMarcas = QString("A") + QChar(0xFF) + "B" + QChar(0) + "C'";
    EXPECT_EQ(QuitaCaracteres(conMarcas, QChar(0xFF), QChar(0)), "ABC'");
    // Taking out the equals sign leaves the blanks on both sides of it, hence two in a row.
    EXPECT_EQ(QuitaCaracteres("O'Hara = 'x'", "'", "="), "OHara  x");
    EXPECT_EQ(QuitaCaracteres("abc", ""), "abc");

    EXPECT_EQ(Reemplaza("1,5,7", ",", "."), "1.5.7");
    EXPECT_EQ(Reemplaza("aAa", "a", "b"), "bAb");
    // An empty search text matches nothing, so the input comes back as it was.
    EXPECT_EQ(Reemplaza("abc", "", "x"), "abc");

    // Zero characters and blanks are stripped from the end in whatever order they are mixed; the
    // next case shows that leading blanks stay.
    EXPECT_EQ(LimpiaCadenaFija(QString("ABC") + QChar(0) + " " + QChar(0) + QChar(0)), "ABC");
    EXPECT_EQ(LimpiaCadenaFija("  A B  "), "  A B");
    EXPECT_EQ(LimpiaCadenaFija(QString(3, QChar(0))), "");

    EXPECT_EQ(AlineaDerecha("12", 5), "   12");
    EXPECT_EQ(AlineaIzquierda("12", 5), "12   ");
    // Both alignments cut a long text to its first characters, unlike FormateaCodigo, which
    // returns it whole.
    EXPECT_EQ(AlineaDerecha("123456", 4), "1234");
    EXPECT_EQ(AlineaIzquierda("123456", 4), "1234");
    EXPECT_EQ(AlineaDerecha("x", 0), "");

    EXPECT_EQ(CuentaPalabras(""), 0);
    EXPECT_EQ(CuentaPalabras("   "), 0);
    // A run of blanks, tabs or line ends separates words once, which makes six here.
    EXPECT_EQ(CuentaPalabras("SELECT *  FROM\tT\r\nWHERE x=1"), 6);

    EXPECT_EQ(LimpiaTexto(" PE\t\r\n"), "PE");
    // The zero character is removed from the middle of the text too, not just from its ends.
    EXPECT_EQ(LimpiaTexto(QString("12") + QChar(0) + "3 "), "123");
}

TEST(Utilidades, AgregaBarraEndsAFolderInOneSeparator) {
    struct Caso {
        const char* ruta;
        const char* esperada;
    };
    // The separator follows the path: one with backslashes gets a backslash, any other a slash. An
    // empty path stays empty, since a slash alone would name the root folder.
    const Caso casos[] = {
        {"/opt/fermiat", "/opt/fermiat/"},
        {"/opt/fermiat/", "/opt/fermiat/"},
        {"C:\\Quorvel", "C:\\Quorvel\\"},
        {"C:\\Quorvel\\", "C:\\Quorvel\\"},
        {"data", "data/"},
        {"", ""},
    };
    for (const auto& c : casos) EXPECT_EQ(AgregaBarra(c.ruta), c.esperada) << c.ruta;
}

TEST(Utilidades, DescomponeRutaGivesTheExtension) {
    // The last dot starts the extension, so "foto.1" keeps its own. The folder keeps its closing
    // separator, and joining it to archivo gives the path back.
    const PartesRuta p = DescomponeRuta("/img/articulos/foto.1.JPG");
    EXPECT_EQ(p.carpeta, "/img/articulos/");
    EXPECT_EQ(p.nombre, "foto.1");
    EXPECT_EQ(p.extension, "JPG");
    EXPECT_EQ(p.archivo, "foto.1.JPG");
    EXPECT_EQ(DescomponeRuta("C:\\x\\sin").extension, "");
}

TEST(Utilidades, EstaEnLista) {
    // Texts match without regard to case, but a trailing blank counts. Numbers match by value, so
    // the double 5.0 finds the integer 5.
    const QVariantList lista = {QString("PE"), QString("OT"), 5, 2.5};
    EXPECT_TRUE(EstaEnLista(QString("pe"), lista));
    EXPECT_TRUE(EstaEnLista(5.0, lista));
    EXPECT_TRUE(EstaEnLista(2.5, lista));
    EXPECT_FALSE(EstaEnLista(QString("PE "), lista));
    EXPECT_FALSE(EstaEnLista(QString("FC"), lista));
    EXPECT_FALSE(EstaEnLista(QString("x"), {}));
}

TEST(Utilidades, CodificaIsReversibleForEveryText) {
    const QString textos[] = {
        "", "sa", "Contraseña Ñandú €", "a'b\"c;--", QString(200, QChar(0x263A)), QString(QChar(0)) + "x"};
    for (const QString& t : textos) {
        const QString codificado = Codifica(t);
        EXPECT_EQ(Decodifica(codificado), t);
        // The result holds nothing but digits and capital A to F, whatever characters went in.
        for (QChar c : codificado) EXPECT_TRUE(c.isDigit() || (c >= 'A' && c <= 'F'));
        if (!t.isEmpty()) {
            EXPECT_NE(codificado, t);
        }
    }
    EXPECT_NE(Codifica("aa"), Codifica("ab"));
    for (const char* malo : {"ABC", "ZZ", "12 4"}) {
        try {
            Decodifica(malo);
            // ADD_FAILURE records the miss and lets the loop go on to the other texts, where FAIL
            // would end the test.
            ADD_FAILURE() << malo;
        } catch (const AppError& e) {
            EXPECT_EQ(e.number(), AppError::InvalidArgument);
        }
    }
}

TEST(Utilidades, MuestraErrorShowsTheErrorAndReturnsTheAnswer) {
    ScriptedDialogsScope dialogos;
    // Answers are used up in order, so the first box gets Retry and the second Ignore.
    dialogos->answers({Ui::vbRetry, Ui::vbIgnore});
    const AppError error(-2147217900, "  Sintaxis incorrecta  ", "Fermiat");
    EXPECT_EQ(MuestraError(error, Ui::vbAbortRetryIgnore | Ui::vbCritical, "CampoValida"), Ui::vbRetry);
    EXPECT_EQ(MuestraError(error), Ui::vbIgnore);
    // An ASSERT, because the boxes are read by index below.
    ASSERT_EQ(dialogos->boxes().size(), 2u);
    const auto& caja = dialogos->boxes()[0];
    EXPECT_TRUE(caja.text.contains("-2147217900"));
    EXPECT_TRUE(caja.text.endsWith("Sintaxis incorrecta"));
    EXPECT_EQ(caja.buttons, Ui::vbAbortRetryIgnore);
    EXPECT_EQ(caja.icon, Ui::vbCritical);
    EXPECT_TRUE(caja.title.contains("CampoValida"));
    // With no procedure name given, the title is the source carried by the error.
    EXPECT_EQ(dialogos->boxes()[1].title, "Fermiat");
}

TEST(Utilidades, AWindowHandlerFollowsTheAnswerConvention) {
    ScriptedDialogsScope dialogos;
    // Retry repeats the failing step and Abort then ends the run, so the step is tried twice and
    // the step after it never starts.
    dialogos->answers({Ui::vbRetry, Ui::vbAbort});
    int intentos = 0;
    bool despues = false;
    const bool completo = Steps::run({[&] {
                                          ++intentos;
                                          throw AppError(3021, "No hay registro actual");
                                      },
                                      [&] { despues = true; }},
                                     ReportaCon("Form_Load"));
    EXPECT_FALSE(completo);
    EXPECT_EQ(intentos, 2);
    EXPECT_FALSE(despues);
}

TEST(Utilidades, PreparaFormularioCentresTheWindow) {
    QWidget ventana;
    ventana.resize(300, 200);
    PreparaFormulario(ventana, 0);
    const QRect pantalla = ventana.screen()->availableGeometry();
    const QPoint centro = ventana.frameGeometry().center();
    // Centres are whole pixels, and odd sizes round, so a difference of two pixels is allowed.
    EXPECT_NEAR(centro.x(), pantalla.center().x(), 2);
    EXPECT_NEAR(centro.y(), pantalla.center().y(), 2);
}

TEST(Utilidades, CursorEsperaOnAndOff) {
    CursorEspera(1);
    // Qt stacks override cursors. The repeated call must not leave a second one, or the single
    // switch off below would still show the wait cursor.
    CursorEspera(1);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    CursorEspera(0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    CursorEspera(0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(Utilidades, PideFechaWritesTheChosenDateOnlyWhenAccepted) {
    Regional::Fijacion fija(Regional::Ajustes::ComaDecimal());
    ScriptedDialogsScope dialogos;
    QDate mostrada;
    // PideFecha does not return until its dialog closes, so the steps to take inside it are queued
    // beforehand.
    dialogos->modal([&](QWidget& w) {
        auto* calendario = w.findChild<QCalendarWidget*>("Calendario");
        ASSERT_NE(calendario, nullptr);
        // Read before the selection changes, to show that the dialog opened on the date in the
        // text: "01/02/2020" is the first of February, day first.
        mostrada = calendario->selectedDate();
        calendario->setSelectedDate(QDate(2021, 6, 23));
        qobject_cast<QDialog*>(&w)->accept();
    });
    QString fecha = "01/02/2020";
    EXPECT_TRUE(PideFecha(fecha));
    EXPECT_EQ(mostrada, QDate(2020, 2, 1));
    EXPECT_EQ(fecha, "23/06/2021");

    // Another date is picked before cancelling, which proves that a selection alone does not reach
    // the caller's text.
    dialogos->modal([](QWidget& w) {
        w.findChild<QCalendarWidget*>("Calendario")->setSelectedDate(QDate(2000, 1, 1));
        qobject_cast<QDialog*>(&w)->reject();
    });
    EXPECT_FALSE(PideFecha(fecha));
    EXPECT_EQ(fecha, "23/06/2021");
}
