/*
 * Checks how a voucher number is proposed and how a voucher's accounting entry is found. Each test
 * plants books, reservations, stock rows or entries as SQL, calls the ast routine through the main
 * connection, and compares the returned branch, number and letter as well as the rows left behind.
 * The proposal works through in-out parameters, so tests preload them with markers to tell an
 * overwritten value from an untouched one. The demo test stands outside the fixture and sets up
 * the connection itself.
 */
#include "numeracion_db.h"

namespace {

// Builds the SQL of one reservation without running it, so lists of rows can be put together
// before a database exists. The type is stored exactly as given, which lets a test plant the
// padded 'PE  '.
QString reserva(const char* tc, const char* suc, const char* nro, const char* letra) {
    return QStringLiteral("INSERT INTO V_MV_CTROL_CPTE (TC, SUCURSAL, NUMERO, LETRA) VALUES ('%1', '%2', '%3', '%4')")
        .arg(QLatin1String(tc), QLatin1String(suc), QLatin1String(nro), QLatin1String(letra));
}
// The id is the whole key in one text: four digits of branch, eight of number and the letter, so
// 000100000057X is branch 1, number 57, letter X.
QString stock(const char* tc, const char* id) {
    return QStringLiteral(
               "INSERT INTO V_MV_STOCK (TC, IdComprobante, IdArticulo, Cantidad) VALUES ('%1', '%2', "
               "'A1', -1)")
        .arg(QLatin1String(tc), QLatin1String(id));
}
// Only the voucher key varies; account 1.1, month 6 and entry number 123 are fixed because the
// proposal cases depend on the key alone.
QString asiento(const char* tc, const char* suc, const char* nro, const char* letra) {
    return QStringLiteral(
               "INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, Cuenta, Mes_Operativo, "
               "[Numero Asiento]) VALUES ('%1', '%2', '%3', '%4', '1.1', 6, 123)")
        .arg(QLatin1String(tc), QLatin1String(suc), QLatin1String(nro), QLatin1String(letra));
}

struct Propuesta {
    const char* nombre;
    const char* tc;
    QStringList datos;  // rows besides the book of the type (next number 57, branch 1, letter X)
    // With false, the proposal stays at 57 even though stock already holds that number, and the
    // reservations of the key are kept.
    bool verificar;
    QString numero;              // proposed number
    QStringList reservasQuedan;  // "TC|SUC|NRO|L" of the reservations left
};

// Reservations present in every case: the proposed key of "PE" (twice, once
// with its type padded), and keys that differ from it in one part each.
const QStringList kReservas{reserva("PE", "0001", "00000057", "X"), reserva("PE  ", "0001", "00000057", "X"),
                            reserva("PE", "0001", "00000058", "X"), reserva("PE", "0001", "00000057", "A"),
                            reserva("PE", "0002", "00000057", "X"), reserva("OC", "0001", "00000057", "X"),
                            reserva("AJP", "0001", "00000057", "X")};
// What is left of kReservas once both "PE" reservations of 0001-00000057-X are gone. No case
// releases these, not even the OC and AJP ones that match the key proposed for their own type.
const QStringList kOtras{"PE|0001|00000058|X", "PE|0001|00000057|A", "PE|0002|00000057|X", "OC|0001|00000057|X",
                         "AJP|0001|00000057|X"};
// Without extras the case expects both "PE" reservations released; cases that expect them kept
// pass the two back in, the padded one spelled with its blanks.
QStringList todas(QStringList extra = {}) { return kOtras + extra; }

TEST_F(NumeracionDb, ProponeNumero) {
    // A taken number is replaced by the highest one of the same type, branch and letter plus one:
    // entries 57 and 60 give 61, although 99 exists under letter A and under branch 2. While 57
    // itself is free, higher numbers do not matter, so stock number 90 alone still gives 57. With
    // 99999999 taken there is no next number and the proposal is the empty text.
    const Propuesta casos[] = {
        {"PE libera la reserva de su clave", "PE", {}, true, "00000057", todas()},
        {"PE con asiento: pasa el mayor asiento",
         "PE",
         {asiento("PE", "0001", "00000057", "X"), asiento("PE", "0001", "00000060", "X"),
          asiento("PE", "0001", "00000099", "A"), asiento("PE", "0002", "00000099", "X")},
         true,
         "00000061",
         todas({"PE|0001|00000057|X", "PE  |0001|00000057|X"})},
        {"PE guardado en stock: pasa el mayor guardado",
         "PE",
         {stock("PE", "000100000057X"), stock("PE", "000100000090X"), stock("PE", "000200000500X"),
          stock("PE", "000100000700A"), stock("AJP", "000100000800X")},
         true,
         "00000091",
         todas()},
        {"PE guardado en stock con otra clave no cambia",
         "PE",
         {stock("PE", "000100000090X")},
         true,
         "00000057",
         todas()},
        {"AJP guardado pasa el mayor",
         "AJP",
         {stock("AJP", "000100000057X"), stock("AJP", "000100000120X")},
         true,
         "00000121",
         todas({"PE|0001|00000057|X", "PE  |0001|00000057|X"})},
        {"AJP libre queda aunque haya mayores",
         "AJP",
         {stock("AJP", "000100000120X")},
         true,
         "00000057",
         todas({"PE|0001|00000057|X", "PE  |0001|00000057|X"})},
        {"OC libre", "OC", {}, true, "00000057", todas({"PE|0001|00000057|X", "PE  |0001|00000057|X"})},
        {"OC guardada pasa la mayor orden",
         "OC",
         {"INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, SUCURSAL, NUMERO, LETRA) VALUES "
          "('OC', '000100000057X', '0001', '00000057', 'X'), ('OC', '000100000063X', '0001', '00000063', 'X')"},
         true,
         "00000064",
         todas({"PE|0001|00000057|X", "PE  |0001|00000057|X"})},
        {"VJ guardado pasa el mayor viaje",
         "VJ",
         {"INSERT INTO MV_VIAJES (TC, IDCOMPROBANTE) VALUES ('VJ', '000100000057X'), ('VJ', '000100000070X')"},
         true,
         "00000071",
         todas({"PE|0001|00000057|X", "PE  |0001|00000057|X"})},
        {"FC con asiento pasa el asiento",
         "FC",
         {asiento("FC", "0001", "00000057", "X")},
         true,
         "00000058",
         todas({"PE|0001|00000057|X", "PE  |0001|00000057|X"})},
        {"FC sin asiento no toca reservas",
         "FC",
         {},
         true,
         "00000057",
         todas({"PE|0001|00000057|X", "PE  |0001|00000057|X"})},
        {"sin verificar",
         "PE",
         {stock("PE", "000100000057X")},
         false,
         "00000057",
         todas({"PE|0001|00000057|X", "PE  |0001|00000057|X"})},
        {"guardado en el ultimo numero posible",
         "PE",
         {stock("PE", "000100000057X"), stock("PE", "000199999999X")},
         true,
         "",
         todas()},
    };
    for (const Propuesta& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The cases share one database, so each starts by emptying the tables an earlier one may
        // have filled.
        for (const char* t : {"V_TA_CPTE", "V_MV_CTROL_CPTE", "V_MV_STOCK", "MV_ASIENTOS", "C_MV_CPTE", "MV_VIAJES"})
            exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        // The book's last-number column holds the number to propose, not the one before it: 57
        // here comes out as 00000057.
        agrega(unLibro(c.tc, 1, "X", "X", 1, "57"));
        for (const QString& sql : kReservas + c.datos) exec(sql);

        // The number starts as "previo" so that the empty result of the exhausted book is seen to
        // be written, not merely left alone. The branch starts empty and must come from the book.
        QString sucursal, numero = QStringLiteral("previo"), letra = QStringLiteral("X");
        bool modifica = false;
        // The final false keeps the NUM_ mapping in force; ProponeConNumeracionCompartida shows
        // the effect of true.
        ast::Obtener_Nro_Comprobante(QString::fromLatin1(c.tc), sucursal, numero, letra, modifica, c.verificar, {}, {},
                                     false);
        EXPECT_EQ(sucursal, QStringLiteral("0001"));
        EXPECT_EQ(numero, c.numero);
        EXPECT_EQ(letra, QStringLiteral("X"));

        QStringList quedan;
        Db::RecordsetPtr rs;
        gConexion().AbreRecordset(QStringLiteral("SELECT TC, SUCURSAL, NUMERO, LETRA FROM V_MV_CTROL_CPTE"), rs);
        for (; !rs->Eof(); rs->MoveNext())
            quedan << QStringList{rs->Fields(0).toString(), rs->Fields(1).toString(), rs->Fields(2).toString(),
                                  rs->Fields(3).toString()}
                          .join(QLatin1Char('|'));
        // The query has no ORDER BY, so both lists are sorted before comparing. Duplicates and
        // padding still count: "PE  |" and "PE|" are different texts.
        quedan.sort();
        QStringList esperadas = c.reservasQuedan;
        esperadas.sort();
        EXPECT_EQ(quedan, esperadas);
    }
    // Running out of numbers is covered here too: it gives an empty number without showing a box.
    EXPECT_TRUE(dialogos_->boxes().empty());
}

// Shared numbering takes the books of the other type; the checks keep the caller's type.
TEST_F(NumeracionDb, ProponeConNumeracionCompartida) {
    setting(QStringLiteral("NUM_PE"), QStringLiteral("OT"));
    // Book, branch and number all differ from those of the PE book below, so 000200000012X can
    // only have come from this one.
    agrega(unLibro("OT", 4, "X", "X", 2, "12"));
    agrega(unLibro("PE", 1, "X", "X", 1, "57"));
    // The same key is reserved under both types. Only the PE row may go, because the release uses
    // the caller's type and not the type that owns the book.
    exec(reserva("PE", "0002", "00000012", "X"));
    exec(reserva("OT", "0002", "00000012", "X"));
    const QString tc = QStringLiteral("PE");
    // The letter starts empty as well, so the X in the result is supplied by the call.
    QString sucursal, numero, letra;
    bool modifica = false;
    ast::Obtener_Nro_Comprobante(tc, sucursal, numero, letra, modifica, true, {}, {}, false);
    EXPECT_EQ(sucursal + numero + letra, QStringLiteral("000200000012X"));
    EXPECT_EQ(ast::TalonarioActual, 4);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_CTROL_CPTE WHERE TC = 'PE'")).toInt(), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_CTROL_CPTE WHERE TC = 'OT'")).toInt(), 1);

    // Without the mapping the type's own book serves.
    ast::Obtener_Nro_Comprobante(tc, sucursal, numero, letra, modifica, true, {}, {}, true);
    // The variables still held 0002 and 00000012 from the first call, so this also shows that
    // earlier values do not steer the second proposal.
    EXPECT_EQ(sucursal + numero + letra, QStringLiteral("000100000057X"));
}

// An empty type proposes nothing and touches nothing.
TEST_F(NumeracionDb, ProponeSinTipo) {
    // With a usable book in place, the unchanged values can only be due to the empty type.
    agrega(unLibro("PE", 1, "X", "X", 1, "57"));
    QString sucursal = QStringLiteral("s"), numero = QStringLiteral("n"), letra = QStringLiteral("l");
    bool modifica = true;
    ast::Obtener_Nro_Comprobante(QString(), sucursal, numero, letra, modifica, true, {}, {}, false);
    // A type made only of blanks counts as empty.
    ast::Obtener_Nro_Comprobante(QStringLiteral("  "), sucursal, numero, letra, modifica, true, {}, {}, false);
    EXPECT_EQ(sucursal + numero + letra, QStringLiteral("snl"));
    EXPECT_TRUE(modifica);
    // Still the value set by SetUp: no book was selected.
    EXPECT_EQ(ast::TalonarioActual, 0);
}

// A reservation that cannot be released is logged; the proposal stands and no box is shown.
TEST_F(NumeracionDb, ReservaQueNoSeLiberaQuedaEnElLog) {
    agrega(unLibro("PE", 1, "X", "X", 1, "57"));
    // Only the reservations table goes; the book remains readable, so the number is found and just
    // the release fails.
    db_->script(QStringLiteral("DROP TABLE V_MV_CTROL_CPTE"));
    QString sucursal, numero, letra = QStringLiteral("X");
    bool modifica = false;
    ast::Obtener_Nro_Comprobante(QStringLiteral("PE"), sucursal, numero, letra, modifica, true, {}, {}, false);
    EXPECT_EQ(numero, QStringLiteral("00000057"));
    EXPECT_TRUE(dialogos_->boxes().empty());
    EXPECT_TRUE(log().contains(QStringLiteral("Rutina: - Obtener_Nro_Comprobante Mensaje "))) << log().toStdString();
    EXPECT_TRUE(log().contains(QStringLiteral("V_MV_CTROL_CPTE"))) << log().toStdString();
}

// The demo company's consumption report proposes its first number.
TEST(NumeracionDemo, PrimerParteDeConsumo) {
    // Declared first so that it outlives the connection, which is closed on the last line of the
    // test.
    TestDatabase demo(TestDatabase::Demo);
    Db::ConexionBD& c = gConexion();
    // The connection object is shared by the whole process, so any open session is closed before
    // its settings change.
    c.Desconecta();
    c.setServidor(QStringLiteral("local"));
    c.setBaseDatos(demo.empresa());
    c.setUsuario(QStringLiteral("DEMO"));
    c.Conecta(false);
    ASSERT_TRUE(c.EstaConectada());
    QString sucursal, numero, letra = QStringLiteral("X");
    bool modifica = false;
    ast::Obtener_Nro_Comprobante(QStringLiteral("PE"), sucursal, numero, letra, modifica, true, {}, {}, false);
    EXPECT_EQ(sucursal + numero + letra, QStringLiteral("000100000001X"));
    c.Desconecta();
}

}  // namespace

namespace {

// ---- Entries of a voucher ----------------------------------------------------

TEST_F(NumeracionDb, AsientoDelComprobante) {
    exec(
        QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, Cuenta, Mes_Operativo, [Numero Asiento]) "
                       "VALUES ('PE  ', '0001', '00000057', 'X', '1.1', 6, 123), "
                       "('OC', '0001', '00000057', 'X', '1.1', 6, 124)"));
    struct Caso {
        const char* tc;
        const char* numero;
        const char* cuenta;
        bool conNoLock;
        bool existe;
    };
    // An empty account matches any account, while "2.2" rules out the entry posted to 1.1. Type
    // matching ignores case and trailing blanks. OC is reported as having no entry even though row
    // 124 carries its key. The text with apostrophes must be compared as a plain account, or its
    // OR would match every row.
    const Caso casos[] = {{"PE", "00000057", "", true, true},
                          {"pe  ", "00000057", "", false, true},
                          {"PE", "00000057", "1.1", true, true},
                          {"PE", "00000057", "2.2", true, false},
                          {"PE", "00000058", "", true, false},
                          {"OC", "00000057", "", true, false},
                          {"PE", "00000057", "x' OR '1'='1", true, false}};
    for (const Caso& c : casos) {
        QString asiento = QStringLiteral("previo");
        EXPECT_EQ(ast::ExisteAsientoComprobante(QString::fromLatin1(c.tc), QStringLiteral("0001"),
                                                QString::fromLatin1(c.numero), QStringLiteral("X"), asiento,
                                                QString::fromLatin1(c.cuenta), c.conNoLock),
                  c.existe)
            << c.tc << " " << c.numero << " " << c.cuenta;
        // The entry is shown as two digits of month and six of number, so month 6 and entry 123
        // give "06 - 000123". When nothing is found the caller's text stays as it was.
        EXPECT_EQ(asiento, c.existe ? QStringLiteral("06 - 000123") : QStringLiteral("previo"));
    }
}

}  // namespace
