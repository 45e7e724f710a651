/*
 * Checks whether a number typed by hand is accepted for a type, branch, letter and date, and which
 * message explains a refusal. The outcome depends on the books stored and also on the globals
 * TalonarioActual and TalonarioActualTC, which name the book in force and its type. The call may
 * move TalonarioActual to the book whose range holds the number, so the tests set it before the
 * checks that depend on it. Message and letter are passed by reference and are part of the result.
 */
#include "common/regional.h"
#include "numeracion_db.h"

namespace {

// Ends the range and expiry messages, and is the whole message for a number that is zero or empty.
// The messages for a bad letter or a missing book come without it.
const QString kCierre = QStringLiteral("\r\rVerifique los datos desde la TABLA DE COMPROBANTES y vuelta a Intentarlo");

struct Chequeo {
    const char* nombre;
    // An empty fecha leaves expiry unchecked: 57 passes in book 1 without a date and is refused
    // with 15/06/2026.
    QString numero, letra, fecha;
    int talonarioAntes;  // TalonarioActual on entry (chosen for "PE")
    bool valido;
    QString mensaje;
    // Can change on a refusal too: the expired case still moves from 0 to book 1, while a bad
    // letter leaves it at 0.
    int talonarioDespues;
    QString letraDespues;
};

// Books of "PE" at branch 1: book 1 issues 1-500 and expires on 14/06/2026,
// book 2 issues 400-900 (overlapping book 1), book 5 issues 1000-2000.
TEST_F(NumeracionDb, ValidaNumero) {
    Regional::Fijacion region(Regional::Ajustes::ComaDecimal());
    Libro l = unLibro("PE", 1, "X", "X", 1, "1", 500, {"VenceX = '14/06/2026'"});
    agrega(l);
    // Replaces the whole struct, so the expiry date of book 1 does not carry over.
    l = unLibro("PE", 2, "X", "X", 1, "1", 900);
    // The first number is set on the struct, before agrega stores the book.
    l.desde = 400;
    agrega(l);
    l = unLibro("PE", 5, "X", "X", 1, "1", 2000);
    l.desde = 1000;
    agrega(l);

    // Messages are compared whole, so spelling and punctuation here must match the produced text
    // exactly.
    const QString vencido = QStringLiteral(
        "El rango de numeracion del comprobante PE Control nro: 1 se encuenta "
        "vencida...! Debe dar de alta un nuevo talonario para el comprobante PE");
    // Builds the out-of-range text: hasta("950", "900", 2) puts 950 as the number, 900 as the last
    // one allowed and 2 as the book.
    auto hasta = [](const char* n, const char* h, int t) {
        return QStringLiteral(
                   "\rEl Número de comprobante (%1) no respeta el parametro NRO HASTA del comprobante "
                   "(%2) , Nro de Control: %3")
            .arg(QLatin1String(n), QLatin1String(h))
            .arg(t);
    };
    // The commas only separate the letters. The cases "," and "A,B" are refused although both
    // occur in this list, so a plain substring search would not do.
    const QString letraMal = QStringLiteral(" La letra Informada no es Valida, la misma debe ser A,B,C,E,R,X,M");
    // 450 lies in books 1 (1-500) and 2 (400-900): with 2 in force it stays there, but with 5 in
    // force, whose range starts at 1000, the lowest match, 1, is taken. 950 fits no range, so it
    // is measured against book 2, still in force, and the message quotes its 900. 3000 with no
    // book in force has nothing to be measured against and gets the configuration message.
    const Chequeo casos[] = {
        {"dentro del libro 1", "00000057", "X", "", 0, true, "", 1, "X"},
        {"letra vacia es X", "57", "", "", 0, true, "", 1, "X"},
        {"letra en blanco es X", "57", " ", "", 0, true, "", 1, "X"},
        {"ultimo del rango", "500", "X", "", 0, true, "", 1, "X"},
        {"con blancos delante", "  0000600", "X", "", 0, true, "", 2, "X"},
        {"solapados: se queda el vigente", "450", "X", "", 2, true, "", 2, "X"},
        {"solapados: el menor", "450", "X", "", 5, true, "", 1, "X"},
        {"pasado el libro 5", "2001", "X", "", 5, false, hasta("2001", "2000", 5) + kCierre, 5, "X"},
        {"fuera de todo rango sigue el vigente", "950", "X", "", 2, false, hasta("950", "900", 2) + kCierre, 2, "X"},
        {"cero", "0", "X", "", 1, false, kCierre, 1, "X"},
        {"vacio", "", "X", "", 1, false, kCierre, 1, "X"},
        {"vencido", "57", "X", "15/06/2026", 0, false, vencido + kCierre, 1, "X"},
        {"no vencido el mismo dia", "57", "X", "14/06/2026", 0, true, "", 1, "X"},
        {"letra Q", "57", "Q", "", 0, false, letraMal, 0, "Q"},
        {"letra A,B", "57", "A,B", "", 0, false, letraMal, 0, "A,B"},
        {"letra coma", "57", ",", "", 0, false, letraMal, 0, ","},
        {"sin libro vigente", "3000", "X", "", 0, false, "Debe configurar la numeracióN de Comprobantes", 0, "X"},
    };
    for (const Chequeo& c : casos) {
        SCOPED_TRACE(c.nombre);
        ast::TalonarioActual = c.talonarioAntes;
        // The type carries trailing blanks while the call passes "PE"; the two must still match
        // for the book in force to count.
        ast::TalonarioActualTC = QStringLiteral("PE  ");
        // The old text shows that an accepted number empties the message.
        QString letra = c.letra, mensaje = QStringLiteral("previo");
        EXPECT_EQ(ast::ValidaNumeroComprobante(QStringLiteral("PE"), QStringLiteral("0001"), c.numero, letra, mensaje,
                                               c.fecha),
                  c.valido);
        EXPECT_EQ(mensaje, c.mensaje);
        EXPECT_EQ(ast::TalonarioActual, c.talonarioDespues);
        EXPECT_EQ(letra, c.letraDespues);
    }
}

// External books and open books take any number; a book chosen for another
// type is never the one a number is checked against.
TEST_F(NumeracionDb, ValidaExternosAbiertosYDeOtroTipo) {
    // The range ends at 100, so 5000 can pass only because the book is external.
    agrega(unLibro("RM", 1, "X", "X", 1, "1", 100, {"EXTERNO = 'SI'"}));
    Libro abierto = unLibro("AJP", 3, "X", "X", 1, "1", 0, {"Modificanumeracion = 1"});
    // With first and last number both 0 the book sets no range, and 123456 is accepted below.
    abierto.desde = 0;
    agrega(abierto);
    agrega(unLibro("PE", 1, "X", "X", 1, "1", 100));
    agrega(unLibro("OT", 1, "X", "X", 1, "1", 100));

    QString letra = QStringLiteral("X"), mensaje;
    // No book here has number 7, so finding it unchanged shows that an external book is not taken
    // as the one in force.
    ast::TalonarioActual = 7;
    EXPECT_TRUE(ast::ValidaNumeroComprobante(QStringLiteral("RM"), QStringLiteral("1"), QStringLiteral("5000"), letra,
                                             mensaje, {}));
    EXPECT_EQ(ast::TalonarioActual, 7);  // untouched
    for (const char* externo : {"SI", "x", "verdadero"}) {
        exec(QStringLiteral("UPDATE V_TA_CPTE SET EXTERNO = '%1' WHERE CODIGO = 'RM'").arg(QLatin1String(externo)));
        EXPECT_TRUE(ast::ValidaNumeroComprobante(QStringLiteral("RM"), QStringLiteral("1"), QStringLiteral("5000"),
                                                 letra, mensaje, {}))
            << externo;
    }
    // With the flag off the range of 1-100 applies again and the same 5000 is refused.
    exec(QStringLiteral("UPDATE V_TA_CPTE SET EXTERNO = 'NO' WHERE CODIGO = 'RM'"));
    EXPECT_FALSE(ast::ValidaNumeroComprobante(QStringLiteral("RM"), QStringLiteral("1"), QStringLiteral("5000"), letra,
                                              mensaje, {}));

    EXPECT_TRUE(ast::ValidaNumeroComprobante(QStringLiteral("AJP"), QStringLiteral("1"), QStringLiteral("123456"),
                                             letra, mensaje, {}));
    // The variable was last used in the refused RM call, so the accepted one has to leave it
    // empty.
    EXPECT_TRUE(mensaje.isEmpty());

    // "OT" chose book 1; a "PE" number outside PE's ranges is not checked against it.
    ast::TalonarioActual = 1;
    // PE and OT both have a book 1, so the number alone cannot tell them apart. If the type were
    // ignored, 500 would be measured against PE's book and give the NRO HASTA message.
    ast::TalonarioActualTC = QStringLiteral("OT  ");
    EXPECT_FALSE(ast::ValidaNumeroComprobante(QStringLiteral("PE"), QStringLiteral("1"), QStringLiteral("500"), letra,
                                              mensaje, {}));
    EXPECT_EQ(mensaje, QStringLiteral("Debe configurar la numeracióN de Comprobantes"));
}

// A number beyond eight digits fits no key, whatever the book's range says.
TEST_F(NumeracionDb, ValidaNumeroDeNueveCifras) {
    agrega(unLibro("PE", 1, "X", "X", 1, "1", 999999999));
    QString letra = QStringLiteral("X"), mensaje;
    EXPECT_FALSE(ast::ValidaNumeroComprobante(QStringLiteral("PE"), QStringLiteral("1"), QStringLiteral("100000000"),
                                              letra, mensaje, {}));
    // The limit quoted is 99999999, the largest number of eight digits, and not the book's own
    // 999999999.
    EXPECT_EQ(mensaje, QStringLiteral("\rEl Número de comprobante (100000000) no respeta el parametro NRO HASTA del "
                                      "comprobante (99999999) , Nro de Control: 1") +
                           kCierre);
    // The largest number of eight digits is still accepted.
    EXPECT_TRUE(ast::ValidaNumeroComprobante(QStringLiteral("PE"), QStringLiteral("1"), QStringLiteral("99999999"),
                                             letra, mensaje, {}));
}

}  // namespace
