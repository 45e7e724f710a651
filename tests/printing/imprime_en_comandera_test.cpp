/*
 * Compares, byte for byte, what ImprimeEnComandera sends to a serial printer with a ticket built
 * by hand. The fixture maps a port name to a pseudo terminal, fixes the clock and fills a test
 * database with one voucher, so the bytes read back depend only on the test's own data. A test
 * stores the printer settings and the voucher lines, queues the operator's answers before the call
 * that will show the boxes, prints, and then reads the terminal. Tests that compare numbers or
 * dates also pin the regional separators, because the ticket text follows them.
 */
#include "printing/imprime_en_comandera.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <memory>
#include <optional>
#include <vector>

#include "comandera_prueba.h"
#include "common/configuracion_programa.h"
#include "common/entorno.h"
#include "common/globals.h"
#include "common/regiones.h"
#include "support/pseudo_terminal.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"
#include "support/test_database.h"

namespace {

using ModImprimeEnComandera::ImprimeEnComandera;

// The bytes a ticket should carry, spelled the way the printer reads them.
class Flujo {
public:
    // ESC "!" n, CR, ESC "a" m.
    Flujo& modo(char n, char m) {
        // The sum starts from a QByteArray, so n and m are appended as single bytes, zero
        // included, and are not added up as numbers. For example, modo(0x20, 1) gives 1b 21 20 0d
        // 1b 61 01.
        b_ += QByteArray("\x1b\x21", 2) + n + '\r' + QByteArray("\x1b\x61", 2) + m;
        return *this;
    }
    // The text in the ANSI code page and a line feed.
    Flujo& linea(const QString& texto) {
        b_ += TextoAnsi::Codifica(texto) + '\n';
        return *this;
    }
    // Tests chain several calls to mirror the blocks of a ticket, but only the sum reaches the
    // comparison: vacias(2).vacias(3) is the same five line feeds as vacias(5).
    Flujo& vacias(int n) {
        b_ += QByteArray(n, '\n');
        return *this;
    }
    Flujo& corte() {
        // The explicit length keeps the final zero byte, which would otherwise end the string
        // after two bytes.
        b_ += QByteArray("\x1d\x56\x00", 3);
        return *this;
    }
    Flujo& mas(const QByteArray& b) {
        b_ += b;
        return *this;
    }
    const QByteArray& bytes() const { return b_; }

private:
    QByteArray b_;
};

// A voucher line of the fixture: its article and what the line holds.
struct Linea {
    QString articulo{};
    QString descripcion{};
    double cantidad = 1;
    // An empty optional is stored as NULL, which is a different row from one that holds 0.
    std::optional<double> preparada = 0;
    double aFacturar = 0;
    double precio = 0;
    QString destinos{};  // talledefault of the article
    bool pesable = false;
};

// Quotes with the program's own literal formatter, so that a text with an apostrophe such as D'A
// stays one literal inside the statement.
QString sql(const QString& texto) { return Db::ConexionBD::FormateaLiteral(texto, QStringLiteral("'")); }
// Seventeen significant digits bring any double back unchanged, and QString::number writes a
// decimal point whatever region a test has pinned, so the SQL stays valid under a decimal comma.
QString num(double v) { return QString::number(v, 'g', 17); }

// Gives each test a fresh terminal, folder and database, but the connection, the settings table
// name, the program folder and the clock are global. SetUp therefore sets them all, and TearDown
// puts them back before the members they point to are destroyed.
class ImprimeEnComanderaTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pty.ok());
        ModGlobal::setCarpetaPrograma(carpeta.path());
        // The variables are removed before the fixture sets its own, so that values of the machine
        // running the tests cannot send a ticket to another port.
        for (const char* v : {"temp", "tmp", "TEMP", "TMP", "FERMIAT_COM1", "FERMIAT_COM3"}) entorno.quita(v);
        entorno.fija("temp", "x");
        entorno.fija("tmp", carpeta.path().toLocal8Bit());
        entorno.fija("FERMIAT_COM1", pty.device().toLocal8Bit());
        // The clock stands at 09:05:41 on 14 December 2026, which the tickets print as "14/12/26
        // 09:05"; the odd seconds show that they are dropped and not rounded.
        ModImprimeEnComandera::setReloj([] { return QDateTime(QDate(2026, 12, 14), QTime(9, 5, 41)); });

        base = std::make_unique<TestDatabase>();
        // The connection object is shared by the whole process, so it is closed before its server,
        // database and user are changed.
        gConexion().Desconecta();
        gConexion().setServidor(QStringLiteral("local"));
        gConexion().setBaseDatos(base->empresa());
        gConexion().setUsuario(QStringLiteral("DEMO"));
        gConexion().Conecta(false);
        ASSERT_TRUE(gConexion().EstaConectada());
        gTablaConfiguracion = QStringLiteral("TA_CONFIGURACION");

        // These rows feed the headings that a printer record switches on but leaves empty: NOMBRE
        // becomes the first heading, and the other three become "Av. Colón 1234 - Rosario".
        for (const auto& [clave, valor] : {std::pair{"NOMBRE", "La Parrilla de Juan"},
                                           {"CALLE", "Av. Colón"},
                                           {"NUMERO", "1234"},
                                           {"LOCALIDAD", "Rosario"}})
            base->exec(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES (%1, %2)")
                           .arg(sql(QString::fromUtf8(clave)), sql(QString::fromUtf8(valor))));
        // A waiter code with an apostrophe reaches its row as a literal.
        base->exec(QStringLiteral("INSERT INTO V_TA_VENDEDORES (IdVendedor, NOMBRE) VALUES (%1, %2)")
                       .arg(sql("D'A"), sql(QString::fromUtf8("Marcelo Gallardo Fernández"))));
        // The blanks around 12 and after the customer's name must not reach the paper: the ticket
        // shows "MESA:12" and "Juan Pérez". The waiter's name is cut after 15 characters, to
        // "Marcelo Gallard". The stored amount of 4501 is what the total line prints.
        base->exec(QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, Nombre, Importe, "
                                  "transporte, IdVendedor) VALUES ('PE', '000100000042X', 0, %1, 4501, ' 12 ', %2)")
                       .arg(sql(QString::fromUtf8("Juan Pérez ")), sql("D'A")));
    }
    void TearDown() override {
        gConexion().Desconecta();
        gTablaConfiguracion.clear();
        ModGlobal::setCarpetaPrograma(QString());
        ModImprimeEnComandera::setReloj(nullptr);
    }

    // Replaces the lines of the fixture's voucher, so a test can call it once per case without
    // leftovers. Both tables are emptied first, because each line also inserts its article, and an
    // article left from the case before would stand there twice.
    void lineas(const std::vector<Linea>& ls) {
        base->exec("DELETE FROM V_MV_CpteInsumos");
        base->exec("DELETE FROM V_MA_ARTICULOS");
        for (const Linea& l : ls) {
            // The article's description is set to its code, so a ticket that shows "Flan" and not
            // "F" has taken the text from the voucher line.
            base->exec(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, Pesable, talledefault) "
                                      "VALUES (%1, %1, %2, %3)")
                           .arg(sql(l.articulo), l.pesable ? "1" : "0", sql(l.destinos)));
            // The type and id are those of the voucher that SetUp inserts; a test has to print PE
            // 000100000042X to find these lines.
            base->exec(QStringLiteral("INSERT INTO V_MV_CpteInsumos (TC, IDCOMPROBANTE, IDARTICULO, DESCRIPCION, "
                                      "CANTIDAD, Cantidadpreparada, CANTIDADAFACTURAR, IMPORTE) VALUES "
                                      "('PE', '000100000042X', %1, %2, %3, %4, %5, %6)")
                           .arg(sql(l.articulo), sql(l.descripcion), num(l.cantidad),
                                l.preparada ? num(*l.preparada) : QStringLiteral("NULL"), num(l.aFacturar),
                                num(l.precio)));
        }
    }

    // The head every ticket of a record with all flags off starts with.
    static Flujo cabeceraSimple() {
        Flujo f;
        f.modo(0, 2).vacias(1).linea("14/12/26 09:05").linea("MESA:12  Mozo:Marcelo Gallard");
        return f;
    }
    // The rest of an unpriced ticket after its items.
    static void pieSinPrecios(Flujo& f, bool cocina, bool barra) {
        // An unpriced ticket keeps the mode of the total block but has an empty line where a
        // priced one prints TOTAL. The kitchen and bar names follow, each only when its flag is
        // set, and with both flags the kitchen comes first.
        f.vacias(2).modo(0x20, 2).vacias(1).vacias(1);
        if (cocina) f.linea("** COCINA **");
        if (barra) f.linea("** BARRA **");
        f.vacias(2).vacias(3).corte();
    }

    // Members are destroyed in reverse order, after TearDown has run, so the environment object
    // goes last and outlives the terminal and the folder whose paths it was given.
    EntornoDePrueba entorno;
    TempFolder carpeta;
    PseudoTerminal pty;
    std::unique_ptr<TestDatabase> base;
    ScriptedDialogsScope dialogos;
};

// The voucher of the priced tickets: a line cut at the description, a
// weighed article, a line of quantity zero and a price that rounds.
const std::vector<Linea> kLineasConPrecio = {
    {"MIL", "Milanesa napolitana con papas", 2, 0, 0, 1500.5, "C"},
    {"ASA", "Asado", 0.75, 0, 0, 2000, "C", true},
    {"PAN", "Pan", 0, 0, 0, 10, ""},
    {"SAL", "Sal", 1, 0, 0, 0.125, "B"},
};

}  // namespace

// Prints the same voucher under a decimal point and a decimal comma, first with one line per item
// and then with two. The expected amounts are written once with a point and converted by enRegion.
TEST_F(ImprimeEnComanderaTest, PricedTicketsByteForByte) {
    lineas(kLineasConPrecio);
    for (const Region& region : {kRegionPunto, kRegionComa}) {
        Regional::Fijacion fijacion(region.ajustes);
        const auto n = [&](const char* patron) { return enRegion(region, patron); };

        // Items on one line each: the mode of the head stays in force.
        escribeComanderas({DatosComandera{.encabezado1Activo = "S",
                                          .encabezado2Activo = "s",
                                          .encabezado2 = "Av. Siempreviva 742",
                                          .pieActivo = "S",
                                          .pie = "  Gracias por su visita"}});
        // The flags count in either case, as "S" and "s" both switch a heading on. The first
        // heading is active but empty and falls back to the company's name, while the second has a
        // text of its own. The foot loses its leading blanks.
        Flujo una;
        una.modo(0x20, 1).linea("La Parrilla de Juan").modo(0, 1).linea("Av. Siempreviva 742");
        una.modo(0, 2).vacias(1).linea("14/12/26 09:05").linea("MESA:12  Mozo:Marcelo Gallard");
        // An item fills 33 columns, 24 of text and 9 of amount. "[2.00 X $ 1500.50] " takes 19 of
        // them, which leaves five for the description: "Milan". The line of quantity zero is
        // printed too, and 1 x 0.125 comes out as 0.12, not 0.13.
        una.linea(n("[2.00 X $ 1500.50] Milan$ 3001.00"))
            .linea(n("[0.75 X $ 2000.00] Asado$ 1500.00"))
            .linea(n("[0.00 X $ 10.00] Pan    $    0.00"))
            .linea(n("[1.00 X $ 0.12] Sal     $    0.12"));
        // The items add up to 3001 + 1500 + 0 + 0.125 = 4501.125, yet the ticket shows 4501.00:
        // the total comes from the amount stored in the voucher, not from its lines.
        una.vacias(2).modo(0x20, 2).linea(n("TOTAL $  4501.00")).vacias(1).vacias(2);
        una.modo(0, 1).linea("Gracias por su visita").vacias(3).corte();
        EXPECT_TRUE(ImprimeEnComandera("PE", "000100000042X", "Comandera : Caja", false, false)) << region.nombre;
        // Comparing as hexadecimal text keeps control bytes readable when a test fails.
        EXPECT_EQ(pty.read().toHex(' '), una.bytes().toHex(' ')) << region.nombre;

        // Items in two lines, each with its own mode; the record's own head
        // and the company's address.
        escribeComanderas({DatosComandera{.encabezado1Activo = "S",
                                          .encabezado1 = TextoAnsi::Codifica("El Fogón"),
                                          .encabezado2Activo = "S",
                                          .comprobanteActivo = "S",
                                          .clienteActivo = "S",
                                          .dosLineasActivo = "S",
                                          .relleno = '\0'}});
        Flujo dos;
        // A heading text in the printer record wins over the company's name. The second heading is
        // active without a text, so the address from the settings takes its place.
        dos.modo(0x20, 1).linea("El Fogón").modo(0, 1).linea("Av. Colón 1234 - Rosario");
        dos.modo(0, 2).vacias(1).linea("14/12/26 09:05").linea("MESA:12  Mozo:Marcelo Gallard");
        dos.modo(0, 2).linea("PE 000100000042X").modo(0, 0).linea("Juan Pérez").vacias(2);
        // With the quantity on a line of its own, the description has all 24 columns, so "Milanesa
        // napolitana con papas" loses only its last word.
        dos.modo(0, 0).linea(n("[2.00 X $ 1500.50]")).linea(n("Milanesa napolitana con $ 3001.00"));
        dos.modo(0, 0).linea(n("[0.75 X $ 2000.00]")).linea(n("Asado                   $ 1500.00"));
        dos.modo(0, 0).linea(n("[0.00 X $ 10.00]")).linea(n("Pan                     $    0.00"));
        dos.modo(0, 0).linea(n("[1.00 X $ 0.12]")).linea(n("Sal                     $    0.12"));
        // Without a foot the text and its mode are missing, but the line feeds before and after it
        // remain, five in a row after the one that follows the total.
        dos.vacias(2).modo(0x20, 2).linea(n("TOTAL $  4501.00")).vacias(1).vacias(2).vacias(3).corte();
        EXPECT_TRUE(ImprimeEnComandera("PE", "000100000042X", "Comandera :", false, false)) << region.nombre;
        EXPECT_EQ(pty.read().toHex(' '), dos.bytes().toHex(' ')) << region.nombre;
    }
}

TEST_F(ImprimeEnComanderaTest, KitchenTicketOfTheExample) {
    const QString cuarenta = "Bife de chorizo a punto con papas fritas";
    // The cut expected below depends on this length: 27 characters on the first line and 13 on the
    // second.
    ASSERT_EQ(cuarenta.size(), 40);
    // Three ordered less one already prepared leaves 2.00 to cook. The beer is routed to the bar
    // only and must not appear on the kitchen ticket.
    lineas({{"BIF", cuarenta, 3, 1, 0, 3000, "C"}, {"CER", "Cerveza", 2, 0, 0, 900, "B"}});
    escribeComanderas({DatosComandera{.encabezado1Activo = "S",
                                      .encabezado2Activo = "S",
                                      .comprobanteActivo = "S",
                                      .clienteActivo = "S",
                                      .pieActivo = "S",
                                      .pie = "Gracias",
                                      .dosLineasActivo = "S"}});
    for (const Region& region : {kRegionPunto, kRegionComa}) {
        Regional::Fijacion fijacion(region.ajustes);
        Flujo f;
        f.modo(0x20, 1).linea("La Parrilla de Juan");
        f.modo(0, 1).linea("Av. Colón 1234 - Rosario");
        f.modo(0, 2).vacias(1);
        f.linea("14/12/26 09:05");
        f.linea("MESA:12  Mozo:Marcelo Gallard");
        f.modo(0, 2).linea("PE 000100000042X");
        f.modo(0, 0).linea("Juan Pérez").vacias(2);
        // The quantity takes six columns and the continuation is indented by the same six, so 6 +
        // 27 fills the 33 of the paper. The cut ignores words and keeps the blank: the second
        // piece is " papas fritas", which prints after seven blanks in all.
        f.modo(0, 0).linea(enRegion(region, "2.00  ") + cuarenta.left(27)).linea("      " + cuarenta.mid(27));
        f.vacias(2).modo(0x20, 2).vacias(1).vacias(1);
        f.linea("** COCINA **").vacias(2);
        f.vacias(3).corte();
        EXPECT_TRUE(ImprimeEnComandera("PE", "000100000042X", "Comandera : CAJA", true, false)) << region.nombre;
        EXPECT_EQ(pty.read().toHex(' '), f.bytes().toHex(' ')) << region.nombre;
    }
}

// Each case prints a voucher of a single line and states the text expected for it, where an empty
// list means that the line is left out while the rest of the ticket still prints.
TEST_F(ImprimeEnComanderaTest, WhatKitchenAndBarTicketsList) {
    escribeComanderas({DatosComandera{}});
    // One character more than a line holds, so the Z has to open a second line.
    const QString d28 = QString(27, 'a') + "Z";
    QString d100;
    // Running digits make a wrong offset visible. Three pieces of 27 print characters 0 to 80, and
    // the last 19 are dropped.
    for (int i = 0; i < 100; ++i) d100 += QChar('0' + i % 10);
    struct Caso {
        const char* nombre;
        bool cocina, barra;
        Linea linea;
        QStringList impreso;
    };
    // The kitchen prints ordered less prepared, 3 - 1 = 2, with NULL counted as nothing prepared;
    // the bar prints ordered less invoiced. A result of zero or less leaves the line out. With
    // both flags the bar's figure is used, 5 - 2 = 3 and not 5 - 1 = 4. A weighed article prints
    // its full 1.20 although 0.2 is prepared.
    const std::vector<Caso> casos = {
        {"kitchen: all prepared", true, false, {"F", "Flan", 2, 2, 0, 5, "C"}, {}},
        {"kitchen: more prepared than ordered", true, false, {"F", "Flan", 1, 2, 0, 5, "C"}, {}},
        {"kitchen: not routed", true, false, {"F", "Flan", 1, 0, 0, 5, ""}, {}},
        {"kitchen: both letters in lower case", true, false, {"F", "Flan", 3, 1, 0, 5, "bc"}, {"2.00  Flan"}},
        {"kitchen: nothing prepared yet", true, false, {"F", "Flan", 2, std::nullopt, 0, 5, "C"}, {"2.00  Flan"}},
        {"kitchen: a weighed article prints the line quantity",
         true,
         false,
         {"A", "Asado", 1.2, 0.2, 0, 5, "C", true},
         {"1.20  Asado"}},
        {"bar: what is still to invoice", false, true, {"C", "Cerveza", 3, 0, 1, 5, "B"}, {"2.00  Cerveza"}},
        {"bar: kitchen only", false, true, {"C", "Cerveza", 1, 0, 0, 5, "C"}, {}},
        {"bar: all invoiced", false, true, {"C", "Cerveza", 2, 0, 2, 5, "B"}, {}},
        {"bar: more invoiced than ordered", false, true, {"C", "Cerveza", 1, 0, 3, 5, "B"}, {}},
        {"both: the bar quantity", true, true, {"V", "Vino", 5, 1, 2, 5, "cB"}, {"3.00  Vino"}},
        {"a description of 28", true, false, {"F", d28, 1, 0, 0, 5, "C"}, {"1.00  " + d28.left(27), "      Z"}},
        {"a description of 100",
         true,
         false,
         {"F", d100, 1, 0, 0, 5, "C"},
         {"1.00  " + d100.left(27), "      " + d100.mid(27, 27), "      " + d100.mid(54, 27)}},
    };
    Regional::Fijacion fijacion(kRegionPunto.ajustes);
    for (const Caso& c : casos) {
        lineas({c.linea});
        Flujo f = cabeceraSimple();
        for (const QString& l : c.impreso) f.linea(l);
        pieSinPrecios(f, c.cocina, c.barra);
        // An empty destination text is enough here, with a single printer configured.
        EXPECT_TRUE(ImprimeEnComandera("PE", "000100000042X", "", c.cocina, c.barra)) << c.nombre;
        EXPECT_EQ(pty.read().toHex(' '), f.bytes().toHex(' ')) << c.nombre;
    }
    // A voucher without lines: head, total block and foot only.
    lineas({});
    Flujo vacio = cabeceraSimple();
    pieSinPrecios(vacio, true, false);
    EXPECT_TRUE(ImprimeEnComandera("PE", "000100000042X", "", true, false));
    EXPECT_EQ(pty.read().toHex(' '), vacio.bytes().toHex(' '));
}

TEST_F(ImprimeEnComanderaTest, TheDateLineTakesTheRegionsSeparators) {
    escribeComanderas({DatosComandera{}});
    lineas({});
    Regional::Ajustes region = Regional::Ajustes::ComaDecimal();
    // The order and the separator come from the region, but the year is printed with two digits
    // even though the pattern asks for four.
    region.formatoFechaCorta = "dd-MM-yyyy";
    region.separadorHora = '.';
    Regional::Fijacion fijacion(region);
    ModImprimeEnComandera::setReloj([] { return QDateTime(QDate(2027, 1, 2), QTime(23, 59, 59)); });
    EXPECT_TRUE(ImprimeEnComandera("PE", "000100000042X", "", true, false));
    // The line feeds on both sides pin the whole line, so extra text before the date or after the
    // minutes would fail. 23:59:59 stays 23.59.
    EXPECT_TRUE(pty.read().contains("\n02-01-27 23.59\nMESA:12"));
}

TEST_F(ImprimeEnComanderaTest, TheDestinationTextNamesThePrinter) {
    // The two records differ only in their name, so the test shows whether a printer was found for
    // a text, not which of the two it was.
    escribeComanderas({DatosComandera{.nombre = "Caja"}, DatosComandera{.nombre = "Comandera"}});
    lineas({});
    struct Caso {
        const char* destino;
        bool imprime;
    };
    // The name after the colon is compared without regard to case or a trailing blank, but as a
    // whole: "Caja Grande" does not match "Caja". A text without a name still prints.
    const Caso casos[] = {
        {"Comandera : caja", true}, {"COMANDERA : Caja ", true},  {"Comandera :", true},
        {"Comandera", true},        {"Comandera : Barra", false}, {"Comandera : Caja Grande", false},
    };
    Regional::Fijacion fijacion(kRegionPunto.ajustes);
    for (const Caso& c : casos) {
        if (!c.imprime) dialogos->answer(Ui::vbOK);
        EXPECT_EQ(ImprimeEnComandera("PE", "000100000042X", c.destino, false, false), c.imprime) << c.destino;
        EXPECT_EQ(pty.read().isEmpty(), !c.imprime) << c.destino;
    }
    // The boxes are not cleared inside the loop, so there is one for each of the two destinations
    // that were refused.
    ASSERT_EQ(dialogos->boxes().size(), 2u);
    for (const auto& caja : dialogos->boxes()) {
        EXPECT_EQ(caja.text, "No se ha configurado una comandera en este equipo, verifiquelo y vuelva a intentarlo!!!");
        EXPECT_EQ(caja.title, "Aviso al operador!!! - 7");
        EXPECT_EQ(caja.style, Ui::vbCritical | Ui::vbOKOnly);
    }
}

TEST_F(ImprimeEnComanderaTest, APortThatCannotBeUsedPrintsNothingAndSaysSo) {
    lineas({});
    entorno.fija("FERMIAT_COM3", pty.device().toLocal8Bit());
    // This port leads to a working terminal, so a refusal can only come from its number being out
    // of range.
    entorno.fija("FERMIAT_COM256", pty.device().toLocal8Bit());
    entorno.fija("FERMIAT_COM2", carpeta.file("ttyNADA").toLocal8Bit());
    struct Caso {
        const char* puerto;
        const char* mostrado;  // the field as the message shows it
        bool imprime;
    };
    // The message shows the port field at its full width of five, hence "COM4 " and "256  ". The
    // last case gets past the mapping and fails when the device is opened.
    const Caso casos[] = {
        {"com3", nullptr, true},   // lower case, mapped
        {"COM4", "COM4 ", false},  // not mapped
        {"COM0", "COM0 ", false},  // below the range
        {"256", "256  ", false},   // above the range, although mapped
        {"COM2", "COM2 ", false},  // mapped to a device that is not there
    };
    Regional::Fijacion fijacion(kRegionPunto.ajustes);
    for (const Caso& c : casos) {
        escribeComanderas({DatosComandera{.puerto = c.puerto}});
        // Without this the count of one box below would include those of earlier cases.
        dialogos->clear();
        if (!c.imprime) dialogos->answer(Ui::vbOK);
        EXPECT_EQ(ImprimeEnComandera("PE", "000100000042X", "", false, false), c.imprime) << c.puerto;
        EXPECT_EQ(pty.read().isEmpty(), !c.imprime) << c.puerto;
        // A case that prints has no message text; its null pointer must not reach the comparison
        // below.
        if (c.imprime) continue;
        ASSERT_EQ(dialogos->boxes().size(), 1u) << c.puerto;
        const auto& caja = dialogos->boxes()[0];
        EXPECT_EQ(caja.text, QStringLiteral("Error de Comunicacion con el Puerto seleccionado (") + c.mostrado +
                                 ") verifiquelo y vuelva a intentarlo. EL COMPROBANTE NO SE HA IMPRESO");
        EXPECT_EQ(caja.title, "Aviso al operador!!");
        EXPECT_EQ(caja.style, Ui::vbCritical | Ui::vbOKOnly);
    }
}

TEST_F(ImprimeEnComanderaTest, ThePortMapsThroughTheProgramsSettings) {
    lineas({});
    escribeComanderas({DatosComandera{.puerto = "COM5"}});
    QFile conf(ModGlobal::ArchivoConfiguracionPrograma());
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    // The terminal's path is known only at run time, so the settings file is written here; closing
    // it flushes the entry before the program reads it.
    conf.write("[PuertosSerie]\nCOM5 = " + pty.device().toLocal8Bit() + "\n");
    conf.close();
    entorno.quita("FERMIAT_COM5");
    EXPECT_TRUE(ImprimeEnComandera("PE", "000100000042X", "", false, false));
    EXPECT_FALSE(pty.read().isEmpty());
    // The environment stands over the file.
    entorno.fija("FERMIAT_COM5", carpeta.file("ttyNADA").toLocal8Bit());
    // The file still names the working terminal, so the failure shows that a variable pointing to
    // a missing device is not replaced by the file's entry.
    dialogos->answer(Ui::vbOK);
    EXPECT_FALSE(ImprimeEnComandera("PE", "000100000042X", "", false, false));
    EXPECT_TRUE(pty.read().isEmpty());
    EXPECT_EQ(dialogos->boxes().size(), 1u);
}

TEST_F(ImprimeEnComanderaTest, APortTextThatIsNoPortGoesToTheErrorReporter) {
    escribeComanderas({DatosComandera{.puerto = "LPT1"}});
    // Abort: the routine leaves before the port.
    dialogos->answer(Ui::vbAbort);
    EXPECT_FALSE(ImprimeEnComandera("PE", "000100000042X", "", false, false));
    ASSERT_EQ(dialogos->boxes().size(), 1u);
    EXPECT_EQ(dialogos->boxes()[0].text, "Ha ocurrido el Siguiente Error (13) No coinciden los tipos");
    EXPECT_EQ(dialogos->boxes()[0].title, "Fermiat - ImprimeEnComandera Aviso al operador!!! - 2 ");
    // Ignore: without a port number there is no port to open.
    dialogos->answers({Ui::vbIgnore, Ui::vbOK});
    EXPECT_FALSE(ImprimeEnComandera("PE", "000100000042X", "", false, false));
    // One box from the aborted call and two from this one: the type mismatch that was ignored,
    // then the port message.
    ASSERT_EQ(dialogos->boxes().size(), 3u);
    EXPECT_TRUE(dialogos->boxes()[2].text.startsWith("Error de Comunicacion con el Puerto seleccionado (LPT1 )"));
    EXPECT_TRUE(pty.read().isEmpty());
}

TEST_F(ImprimeEnComanderaTest, AMissingVoucherStopsAfterTheDateOrGoesOnIncomplete) {
    escribeComanderas({DatosComandera{.encabezado1Activo = "S", .encabezado1 = "Casa"}});
    Regional::Fijacion fijacion(kRegionPunto.ajustes);
    // The heading and the date are sent before the voucher is read, so they are on the paper even
    // when the operator aborts. No cut follows them.
    Flujo cabeza;
    cabeza.modo(0x20, 1).linea("Casa").modo(0, 2).vacias(1).linea("14/12/26 09:05");

    // An id with an apostrophe is a literal that names no voucher.
    dialogos->answer(Ui::vbAbort);
    EXPECT_FALSE(ImprimeEnComandera("PE", "0001'0000042X", "", false, false));
    EXPECT_EQ(pty.read().toHex(' '), cabeza.bytes().toHex(' '));
    ASSERT_EQ(dialogos->boxes().size(), 1u);
    EXPECT_TRUE(dialogos->boxes()[0].text.startsWith("Ha ocurrido el Siguiente Error (3021)"))
        << dialogos->boxes()[0].text.toStdString();

    // Ignoring every failure prints the rest, without the table and total
    // lines, and still reports the ticket incomplete.
    dialogos->clear();
    dialogos->answers({Ui::vbIgnore, Ui::vbIgnore});
    // The ticket runs to its cut, yet the result is false, so the caller can tell it from a
    // complete one.
    EXPECT_FALSE(ImprimeEnComandera("PE", "000100000099X", "", false, false));
    EXPECT_EQ(dialogos->boxes().size(), 2u);
    Flujo resto = cabeza;
    // The total line is missing altogether here, unlike on an unpriced ticket, where an empty line
    // takes its place.
    resto.vacias(2).modo(0x20, 2).vacias(1).vacias(2).vacias(3).corte();
    EXPECT_EQ(pty.read().toHex(' '), resto.bytes().toHex(' '));
}

// Amounts are given in ten-thousandths: 15000 is 1,50 and 5 is 0,0005, which prints as 0,00. The
// amount takes nine columns and the text the rest, 24 of 33 or 11 of 20. A larger amount does not
// shorten the text: "$ 123456,00" needs eleven columns, and the line grows to 35.
TEST(LineaConImporteTest, TextCutOrPaddedAndTheAmountAtTheRight) {
    Regional::Fijacion fijacion(kRegionComa.ajustes);
    struct Caso {
        const char* texto;
        qint64 diezmilesimos;
        double ancho;
        const char* linea;
    };
    const Caso casos[] = {
        {"Pan", 15000, 33, "Pan                     $    1,50"},
        {"Una descripcion bastante larga", 1234560000, 33, "Una descripcion bastante$ 123456,00"},
        {"Agua", -25000, 20, "Agua       $   -2,50"},
        {"Agua", 5, 33, "Agua                    $    0,00"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ModImprimeEnComandera::LineaConImporte(c.texto, Moneda::DesdeDiezmilesimos(c.diezmilesimos), c.ancho),
                  QString(c.linea))
            << c.texto;
}
