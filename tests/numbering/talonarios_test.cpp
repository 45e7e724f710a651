/*
 * Checks how a document gets its numbering type, its invoice letter and the book that supplies its
 * next number. The choice of book is driven by a table of cases. Each one refills the books,
 * resets the global TalonarioActual, asks for a proposal, and compares the values handed back, the
 * book chosen, the dialog shown and the log written. Branch and letters go in and come out through
 * the same variables, so a call must not start from what an earlier one left there. Separate tests
 * cover the book's edit flag and the branch and letter kept for the user, which apply when the
 * caller gives none.
 */
#include <QDate>

#include "common/regional.h"
#include "numeracion_db.h"

namespace {

// ---- Shared numbering and the invoice letter --------------------------------

TEST_F(NumeracionDb, TipoDeNumeracion) {
    EXPECT_EQ(ast::ObtieneTCNumeracion(QStringLiteral("PE  ")), QStringLiteral("PE  "));  // no setting: as passed
    setting(QStringLiteral("NUM_PE"), QStringLiteral(" OT "));
    // A setting made only of blanks counts as no setting, so "AJP " must come back below exactly
    // as passed, trailing blank included.
    setting(QStringLiteral("NUM_AJP"), QStringLiteral("   "));
    EXPECT_EQ(ast::ObtieneTCNumeracion(QStringLiteral("PE")), QStringLiteral("OT"));
    // Both sides are trimmed: " PE " still finds NUM_PE, and the stored " OT " comes back as "OT".
    EXPECT_EQ(ast::ObtieneTCNumeracion(QStringLiteral(" PE ")), QStringLiteral("OT"));
    EXPECT_EQ(ast::ObtieneTCNumeracion(QStringLiteral("AJP ")), QStringLiteral("AJP "));
}

// Needs no books or settings, so it runs without the database fixture.
TEST(LetraComprobante, PorCondiciones) {
    struct Caso {
        const char* empresa;
        const char* cliente;
        const char* letra;
    };
    // Company "2" gives C for either client. Company "1" gives A for clients "1", "2" and "RI",
    // and B for "3" and "7". The pair " 1x" and " 3" gives B like "1" and "3", so leading blanks
    // and trailing text do not change the result. An empty company gives C.
    const Caso casos[] = {{"2", "1", "C"}, {"2", "7", "C"},  {"1", "1", "A"},    {"1", "2", "A"}, {"1", "3", "B"},
                          {"1", "7", "B"}, {"1", "RI", "A"}, {" 1x", " 3", "B"}, {"", "1", "C"}};
    for (const Caso& c : casos)
        EXPECT_EQ(ast::ObtieneLetraComprobante(QString::fromLatin1(c.empresa), QString::fromLatin1(c.cliente)),
                  QString::fromLatin1(c.letra))
            << c.empresa << "/" << c.cliente;
}

// ---- Choosing a book --------------------------------------------------------

struct Eleccion {
    const char* nombre;
    std::vector<Libro> libros;
    // A leading "*" in sucursal or letras makes the value a filter on the books and is gone from
    // the result: "*AB" over books of letters C and B picks the B one and returns "B". A branch
    // filter that no book meets is dropped, so "*0003" with a single book at branch 1 returns
    // "0001".
    QString tc, sucursal, letras, fecha, unegocio;
    // expected
    QString sucursalSal, numeroSal, letrasSal, nroHastaSal;
    int talonario;          // TalonarioActual afterwards (it starts at 0)
    // Used-up books are reported in a dialog and not in the log, so a case that sets this leaves
    // rechazo false.
    bool agotados = false;  // the all-used message
    // The refused cases hold an invalid letter or a number of nine digits. They expect no number,
    // no last number and no book.
    bool rechazo = false;   // a refusal in the error log
};

using L = Libro;

// Each case: name, books; type, branch, letters, date, business unit given;
// branch, number, letters, last number and book expected (an expected branch
// left empty means the given one).
std::vector<Eleccion> elecciones() {
    // Stands for both "not given" and "nothing expected"; QString compares null and empty as
    // equal, so the checks do not tell them apart. Some rules behind the cases: a book at 100
    // whose last number is 100 is already full, so the next one offers 5. With no books at all the
    // answer is a plain unpadded "1" for branch and number. FC stays at branch 0002 without a
    // number when its only book is at branch 1, while PE moves to 0001. Expiry counts only when a
    // date is given, and the expiry day itself is still valid.
    const QString vacio;
    // clang-format off
    return {
        {"PE con el 57", {unLibro("PE", 3, "X", "X", 1, "57")}, "PE", vacio, "X", vacio, vacio,
         "0001", "00000057", "X", "99999999", 3},
        {"proximo 0 da 1", {unLibro("PE", 1, "X", "X", 1, "0")}, "PE", vacio, "X", vacio, vacio,
         "0001", "00000001", "X", "99999999", 1},
        {"tipo con blancos", {unLibro("PE", 1, "X", "X", 1, "8")}, "PE  ", vacio, vacio, vacio, vacio,
         "0001", "00000008", "X", "99999999", 1},
        {"letra en minuscula", {unLibro("PE", 1, "X", "X", 2, "8")}, "PE", vacio, "x", vacio, vacio,
         "0002", "00000008", "X", "99999999", 1},
        {"lleno y libre", {unLibro("PE", 1, "X", "X", 1, "100", 100), unLibro("PE", 2, "X", "X", 1, "5", 200)}, "PE",
         vacio, "X", vacio, vacio, "0001", "00000005", "X", "00000200", 2},
        {"todos llenos", {unLibro("PE", 1, "X", "X", 1, "100", 100), unLibro("PE", 2, "X", "X", 1, "NULL", 200)},
         "PE", vacio, "X", vacio, vacio, vacio, vacio, "X", vacio, 0, true},
        {"sin talonarios", {}, "PE", "7", "B", vacio, vacio, "1", "1", "X", vacio, 0},
        {"FC de otra sucursal", {unLibro("FC", 1, "A", "A", 1, "9")}, "FC", "0002", "A", vacio, vacio,
         "0002", vacio, "A", vacio, 0},
        {"PE de otra sucursal", {unLibro("PE", 1, "X", "X", 1, "9")}, "PE", "0002", "X", vacio, vacio,
         "0001", "00000009", "X", "99999999", 1},
        {"OT conserva su letra", {unLibro("OT", 1, "AB", "X", 1, "4")}, "OT", vacio, "X", vacio, vacio,
         "0001", "00000004", "X", "99999999", 1},
        {"otro tipo toma la primera", {unLibro("RM", 1, "RA", "R", 5, "4")}, "RM", vacio, "X", vacio, vacio,
         "0005", "00000004", "R", "99999999", 1},
        {"Letras vacias da X", {unLibro("RM", 1, "", "X", 5, "4")}, "RM", vacio, "B", vacio, vacio,
         "0005", "00000004", "X", "99999999", 1},
        {"Letras NULL conserva", {unLibro("RM", 1, "<NULL>", "B", 5, "4")}, "RM", vacio, "B", vacio, vacio,
         "0005", "00000004", "B", "99999999", 1},
        {"vencido el dia anterior", {unLibro("PE", 1, "X", "X", 1, "4", 99999999, {"VenceX = '14/06/2026'"})}, "PE",
         vacio, "X", "15/06/2026", vacio, vacio, vacio, "X", vacio, 0},
        {"vence el mismo dia", {unLibro("PE", 1, "X", "X", 1, "4", 99999999, {"VenceX = '15/06/2026'"})}, "PE",
         vacio, "X", "15/06/2026", vacio, "0001", "00000004", "X", "99999999", 1},
        {"vencido sin fecha", {unLibro("PE", 1, "X", "X", 1, "4", 99999999, {"VenceX = '14/06/2026'"})}, "PE",
         vacio, "X", vacio, vacio, "0001", "00000004", "X", "99999999", 1},
        {"unidad con libro propio",
         {unLibro("PE", 1, "X", "X", 1, "4", 99999999, {"UNEGOCIO = '   2'"}), unLibro("PE", 2, "X", "X", 1, "7")},
         "PE", vacio, "X", vacio, "3", "0001", "00000007", "X", "99999999", 2},
        {"unidad sin libros vuelve a todos", {unLibro("PE", 4, "X", "X", 1, "4", 99999999, {"UNEGOCIO = '   2'"})},
         "PE", vacio, "X", vacio, "3", "0001", "00000004", "X", "99999999", 4},
        {"filtro de letra", {unLibro("FC", 1, "A", "A", 1, "4"), unLibro("FC", 2, "AB", "B", 1, "6")}, "FC", vacio,
         "*B", vacio, vacio, "0001", "00000006", "B", "99999999", 2},
        {"filtro de varias letras",
         {unLibro("FC", 1, "C", "C", 1, "4"), unLibro("FC", 2, "EB", "B", 1, "6", 99999999, {"E_ULTIMO_NRO = 9"})},
         "FC", vacio, "*AB", vacio, vacio, "0001", "00000006", "B", "99999999", 2},
        {"filtro de sucursal", {unLibro("PE", 1, "X", "X", 1, "4"), unLibro("PE", 2, "X", "X", 3, "6", 99999999,
                                                                          {"A_SUC_DEFAULT = 3"})},
         "PE", "*0003", "X", vacio, vacio, "0003", "00000006", "X", "99999999", 2},
        {"filtro de sucursal sin libros se descarta", {unLibro("PE", 1, "X", "X", 1, "4")}, "PE", "*0003", "X",
         vacio, vacio, "0001", "00000004", "X", "99999999", 1},
        {"filtro con letra invalida", {unLibro("PE", 1, "X", "X", 1, "4")}, "PE", vacio, "*Q", vacio, vacio, vacio,
         vacio, "Q", vacio, 0, false, true},
        {"OT con letras A,B", {unLibro("OT", 1, "X", "X", 1, "4")}, "OT", vacio, "A,B", vacio, vacio, vacio, vacio,
         "A,B", vacio, 0, false, true},
        {"letras del libro invalidas", {unLibro("RM", 1, ",", "X", 1, "4")}, "RM", vacio, "A", vacio, vacio, vacio,
         vacio, ",", vacio, 0, false, true},
        {"numero de nueve cifras", {unLibro("PE", 1, "X", "X", 1, "100000000", 200000000)}, "PE", vacio, "X",
         vacio, vacio, vacio, vacio, "X", vacio, 0, false, true},
    };
    // clang-format on
}

// All cases share one database, one log and one set of globals, so whatever a call can leave
// behind is reset before the next case.
TEST_F(NumeracionDb, EligeTalonario) {
    // Lives for the whole loop, so every case runs under the same regional settings; the cases
    // carry day-first dates such as 15/06/2026.
    Regional::Fijacion region(Regional::Ajustes::ComaDecimal());
    for (const Eleccion& c : elecciones()) {
        SCOPED_TRACE(c.nombre);
        // Books of the previous case would otherwise compete with this one's.
        exec(QStringLiteral("DELETE FROM V_TA_CPTE"));
        for (const L& l : c.libros) agrega(l);
        // Starting from 0 lets the cases that expect 0 show that no book was chosen.
        ast::TalonarioActual = 0;
        // A refusal logged by an earlier case would make the check on rechazo below see it again.
        QFile::remove(carpetaLog_.file(QStringLiteral("QVERR.LOG")));
        // A single arg() fills both places marked %1, with the type just as the case gives it.
        const QString mensaje = QStringLiteral(
                                    "Todos los talonarios del comprobante %1 se encuentran utilizados, "
                                    "debe dar de alta un nuevo talonario para el comprobante %1")
                                    .arg(c.tc);
        // The answer has to be queued before the call, because the dialog is raised inside it.
        if (c.agotados) dialogos_->answer(Ui::vbOK);

        // Branch and letters are changed by the call, so it works on copies and the case keeps the
        // given values for the comparison.
        QString sucursal = c.sucursal, numero, letras = c.letras, nroHasta;
        bool modifica = false;
        ast::Obtener_Nro_Comprobante_Contable(c.tc, sucursal, numero, letras, modifica, c.fecha, c.unegocio, nroHasta);
        EXPECT_EQ(sucursal, c.sucursalSal.isEmpty() ? c.sucursal : c.sucursalSal);
        EXPECT_EQ(numero, c.numeroSal);
        EXPECT_EQ(letras, c.letrasSal);
        EXPECT_EQ(nroHasta, c.nroHastaSal);
        EXPECT_EQ(ast::TalonarioActual, c.talonario);
        // Shows that the queued answer was used, and so that the dialog really appeared.
        EXPECT_EQ(dialogos_->pendingAnswers(), 0);
        if (c.agotados) {
            // Must be an ASSERT: back() on an empty list is undefined. A failure here ends the
            // whole test, remaining cases included.
            ASSERT_FALSE(dialogos_->boxes().empty());
            EXPECT_EQ(dialogos_->boxes().back().text, mensaje);
            EXPECT_EQ(dialogos_->boxes().back().style, Ui::vbOKOnly);
            EXPECT_TRUE(dialogos_->boxes().back().title.isEmpty());
        }
        // Works both ways: a refusal must name the procedure in the log, and every other case must
        // leave that name out of it.
        EXPECT_EQ(log().contains(QStringLiteral("Obtener_Nro_Comprobante_Contable")), c.rechazo) << log().toStdString();
        // A box left from this case could pass for the message of a later one, since only the last
        // box is read.
        dialogos_->clear();
    }
}

// The proposal hands the book's flag over; a NULL flag reads as yes.
TEST_F(NumeracionDb, ModificaNumeracionDelLibro) {
    agrega(unLibro("PE", 1, "X", "X", 1, "4", 99999999, {"Modificanumeracion = 0"}));
    agrega(unLibro("OT", 1, "X", "X", 1, "4"));
    for (const auto& [tc, esperado] : {std::pair{"PE", false}, std::pair{"OT", true}}) {
        QString sucursal, numero, letras, hasta;
        // Starts at the opposite of the expected value, so a call that never sets the flag fails.
        bool modifica = !esperado;
        ast::Obtener_Nro_Comprobante_Contable(QString::fromLatin1(tc), sucursal, numero, letras, modifica, {}, {},
                                              hasta);
        EXPECT_EQ(modifica, esperado) << tc;
    }
}

// The user's own branch and letter lead the choice for invoices and work orders.
TEST_F(NumeracionDb, SucursalYLetraDelUsuario) {
    exec(QStringLiteral("INSERT INTO TA_Usuarios (Nombre, sucot, letot) VALUES ('DEMO', '0003', 'B')"));
    // Both books take letter B and differ in branch, so only the user's 0003 can lead to book 2
    // and its number 70.
    agrega(unLibro("FC", 1, "AB", "B", 1, "40"));
    agrega(unLibro("FC", 2, "AB", "B", 3, "70"));
    QString sucursal, numero, letras, hasta;
    bool modifica = false;
    ast::Obtener_Nro_Comprobante_Contable(QStringLiteral("FC"), sucursal, numero, letras, modifica, {}, {}, hasta);
    EXPECT_EQ(sucursal, QStringLiteral("0003"));
    EXPECT_EQ(numero, QStringLiteral("00000070"));
    EXPECT_EQ(letras, QStringLiteral("B"));
    EXPECT_EQ(ast::TalonarioActual, 2);

    // A branch the user keeps but that no book of the type filters on: the
    // filter goes and the branch stays, so only a book of that branch serves.
    exec(QStringLiteral("UPDATE TA_Usuarios SET sucot = '0009'"));
    // These still hold the first proposal; left in place, "0003" would count as a branch given by
    // the caller and the user's "0009" would not be tried.
    sucursal.clear();
    numero.clear();
    letras.clear();
    ast::Obtener_Nro_Comprobante_Contable(QStringLiteral("FC"), sucursal, numero, letras, modifica, {}, {}, hasta);
    EXPECT_EQ(sucursal, QStringLiteral("0009"));
    // The books are at branches 1 and 3, so none can supply a number for 0009.
    EXPECT_EQ(numero, QString());
}

}  // namespace
