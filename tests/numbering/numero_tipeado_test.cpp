// A voucher number as typed into its three boxes, read into its key: the one
// reading the check, the question, the save and the book share. And the
// branches the books of a type issue.
#include "numbering/clave_comprobante.h"
#include "numeracion_db.h"

namespace {

using Parte = ast::Clave::NumeroLeido::Parte;

// One row of typed texts with the expected reading. An accepted row has a key, Parte::Ninguna and
// no message; a refused one has a null key, the part at fault and the exact message.
struct Lectura {
    const char* nombre;
    const char* sucursal;
    const char* numero;
    const char* letra;
    const char* clave;  // nullptr: refused
    Parte rechazada;
    QString rechazo;
};

TEST(NumeroTipeado, EachTextReadsAsOneKeyOrIsRefusedNamingItsPart) {
    // The message quotes the text after trimming, which is why a number of two blanks is expected
    // as an empty pair of quotes.
    const auto numeroMalo = [](const char* t) {
        return QStringLiteral(
                   "El número \"%1\" no es válido: debe ser un número de 1 a 99999999, escrito solo con "
                   "dígitos.")
            .arg(QString::fromUtf8(t));
    };
    const auto sucursalMala = [](const char* t) {
        return QStringLiteral(
                   "La sucursal \"%1\" no es válida: debe ser un número de 1 a 9999, escrito solo con "
                   "dígitos.")
            .arg(QString::fromUtf8(t));
    };
    // Unlike the other two messages this one is fixed and does not quote what was typed, so "Z",
    // "XX" and an apostrophe all give the same text.
    const QString letraMala = QStringLiteral("La letra Informada no es Valida, la misma debe ser A,B,C,E,R,X,M");
    // The key is the branch padded to four digits, the number padded to eight and the letter in
    // upper case: "1", "1" and "x" give 0001, 00000001 and X. 9999 and 99999999 are the highest
    // accepted values. Signs and separators are refused rather than dropped, so "1-1" never turns
    // into 11. Only the digits 0 to 9 count, not those of another script.
    const Lectura casos[] = {
        {"ya rellenado", "0001", "00000001", "X", "000100000001X", Parte::Ninguna, {}},
        {"sin ceros", "1", "1", "X", "000100000001X", Parte::Ninguna, {}},
        {"con blancos alrededor", " 1 ", " 1 ", " X ", "000100000001X", Parte::Ninguna, {}},
        {"letra minuscula", "1", "1", "x", "000100000001X", Parte::Ninguna, {}},
        {"letra en blanco es X", "1", "1", "", "000100000001X", Parte::Ninguna, {}},
        {"ocho digitos", "9999", "99999999", "M", "999999999999M", Parte::Ninguna, {}},
        {"con guion", "1", "1-1", "X", nullptr, Parte::Numero, numeroMalo("1-1")},
        {"con dos puntos", "1", "1.1.1", "X", nullptr, Parte::Numero, numeroMalo("1.1.1")},
        {"con un punto", "1", "2.6", "X", nullptr, Parte::Numero, numeroMalo("2.6")},
        {"con coma", "1", "2,6", "X", nullptr, Parte::Numero, numeroMalo("2,6")},
        {"negativo", "1", "-1", "X", nullptr, Parte::Numero, numeroMalo("-1")},
        {"con signo mas", "1", "+1", "X", nullptr, Parte::Numero, numeroMalo("+1")},
        {"cero", "1", "0", "X", nullptr, Parte::Numero, numeroMalo("0")},
        {"ceros", "1", "00000000", "X", nullptr, Parte::Numero, numeroMalo("00000000")},
        {"nueve digitos", "1", "100000000", "X", nullptr, Parte::Numero, numeroMalo("100000000")},
        {"numero en blanco", "1", "  ", "X", nullptr, Parte::Numero, numeroMalo("")},
        {"digitos de otra escritura", "1", "١", "X", nullptr, Parte::Numero, numeroMalo("١")},
        {"sucursal negativa", "-1", "1", "X", nullptr, Parte::Sucursal, sucursalMala("-1")},
        {"sucursal cero", "0", "1", "X", nullptr, Parte::Sucursal, sucursalMala("0")},
        {"sucursal de letras", "AB", "1", "X", nullptr, Parte::Sucursal, sucursalMala("AB")},
        {"sucursal de cinco digitos", "12345", "1", "X", nullptr, Parte::Sucursal, sucursalMala("12345")},
        {"letra de ningun libro", "1", "1", "Z", nullptr, Parte::Letra, letraMala},
        {"dos letras", "1", "1", "XX", nullptr, Parte::Letra, letraMala},
        {"apostrofo", "1", "1", "'", nullptr, Parte::Letra, letraMala},
        // The first part that cannot be read is the one named.
        {"todo mal", "-1", "0", "Z", nullptr, Parte::Sucursal, sucursalMala("-1")},
    };
    for (const Lectura& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The texts are decoded as UTF-8 because one row holds a digit outside ASCII; Latin-1
        // would turn it into two other characters.
        const ast::Clave::NumeroLeido leido = ast::Clave::LeeNumero(
            QString::fromUtf8(c.sucursal), QString::fromUtf8(c.numero), QString::fromUtf8(c.letra));
        // A refused reading must leave the key empty, so no partly built key can be taken for a
        // valid one.
        EXPECT_EQ(leido.clave, c.clave ? QString::fromLatin1(c.clave) : QString());
        EXPECT_EQ(leido.valido(), c.clave != nullptr);
        EXPECT_EQ(leido.rechazada, c.rechazada);
        EXPECT_EQ(leido.rechazo, c.rechazo);
    }
}

// A type's books issue the branches of their letters; an external book any
// branch; a type that numbers with another type's books (NUM_) those books'.
TEST_F(NumeracionDb, TheBranchesOfAType) {
    // PE has two books with different letters, so its branches are 1 and 3 together; branch 7
    // belongs to RM alone. OT has no book and therefore issues no branch.
    agrega(unLibro("PE", 1, "X", "X", 1, "1"));
    agrega(unLibro("PE", 2, "A", "A", 3, "1"));
    agrega(unLibro("RM", 1, "X", "X", 7, "1"));
    const struct {
        const char* tipo;
        qint64 sucursal;
        bool emite;
    } casos[] = {{"PE", 1, true}, {"PE", 3, true},  {"PE", 2, false}, {"PE", 7, false},
                 {"RM", 7, true}, {"RM", 1, false}, {"OT", 1, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " " + std::to_string(c.sucursal));
        EXPECT_EQ(ast::SucursalDeTalonario(QString::fromLatin1(c.tipo), c.sucursal), c.emite);
    }

    // Reports numbered with the delivery notes' books.
    setting(QStringLiteral("NUM_PE"), QStringLiteral("RM"));
    // The mapping replaces the type's own books instead of adding to them: PE gains RM's branch 7
    // and loses its own branch 1.
    EXPECT_TRUE(ast::SucursalDeTalonario(QStringLiteral("PE"), 7));
    EXPECT_FALSE(ast::SucursalDeTalonario(QStringLiteral("PE"), 1));

    // A book whose numbers come from outside takes any branch.
    exec(QStringLiteral("UPDATE V_TA_CPTE SET EXTERNO = 'SI' WHERE CODIGO = 'RM'"));
    // The NUM_PE mapping is still in force, so PE is answered from the RM book just marked as
    // external. No book has branch 9999, so only that mark can make it acceptable.
    EXPECT_TRUE(ast::SucursalDeTalonario(QStringLiteral("PE"), 9999));
}

}  // namespace
