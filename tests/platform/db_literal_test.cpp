/*
 * Checks how values become literals in statement text and how look-up keys reach the database
 * without altering the statement around them. Tables of cases go through FormateaLiteral first;
 * the comma-region test then inserts the resulting literals into a real table and reads them back,
 * and the look-up test drives BuscaValor, BuscaRegistro and MaximoValor on a fresh database. The
 * last test covers the dialog that reports a database error. The default QLocale is process-wide,
 * so the test that changes it restores it through a destructor.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QLocale>

#include "common/moneda.h"
#include "common/numeros.h"
#include "common/regional.h"

#include "platform/db/conexion_bd.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"

using Db::ConexionBD;

TEST(DbLiteral, FormateaLiteralTable) {
    struct Case {
        // The type matters as much as the content: a null QString becomes '' while an invalid
        // QVariant becomes NULL. 9007199254740993 is 2^53 + 1, which a double cannot hold, so that
        // case fails if whole numbers pass through one.
        QVariant value;
        // Picks the form: a quote wraps the text and doubles the quotes inside it, "@" demands a
        // number, and an empty delimiter gives the value as it stands. Thus O'Brien becomes
        // 'O''Brien' with the first, and a'b stays a'b with the last.
        const char* delimiter;
        // Numbers are expected in plain notation, without an exponent: 1e20 is written with all
        // its zeros, and 0.1 + 0.2 comes out as 0.3 without the binary residue.
        const char* literal;
    } cases[] = {
        {QStringLiteral("PE"), "'", "'PE'"},
        {QStringLiteral("O'Brien"), "'", "'O''Brien'"},
        {QStringLiteral("x'; DROP TABLE T; --"), "'", "'x''; DROP TABLE T; --'"},
        {QString(), "'", "''"},
        {QStringLiteral("null"), "'", "NULL"},
        {QVariant(), "'", "NULL"},
        {QVariant(), "@", "NULL"},
        {QVariant(), "", "NULL"},
        {QDateTime(QDate(2024, 3, 5), QTime(14, 30, 7)), "'", "'05/03/2024 14:30:07'"},
        {QDate(2024, 3, 5), "'", "'05/03/2024'"},
        {12.5, "@", "12.5"},
        {1234567.25, "@", "1234567.25"},
        {0.1 + 0.2, "@", "0.3"},
        {1e20, "@", "100000000000000000000"},
        {-0.0001, "@", "-0.0001"},
        {42, "@", "42"},
        {qlonglong(9007199254740993), "@", "9007199254740993"},
        {true, "@", "1"},
        {QStringLiteral(" 12.50 "), "@", "12.5"},
        {QStringLiteral("-3"), "@", "-3"},
        {QStringLiteral("007"), "@", "7"},
        // Whole numbers of 19 digits keep every digit; past 64 bits they are read as numbers.
        {QStringLiteral("1234567890123456789"), "@", "1234567890123456789"},
        {QStringLiteral("-9223372036854775808"), "@", "-9223372036854775808"},
        {QStringLiteral("9999999999999999999"), "@", "10000000000000000000"},
        {QStringLiteral(""), "@", "0"},
        // Single values keep their own digits; Long values; numbers the
        // program wrote as text under a "," region.
        {0.1f, "@", "0.1"},
        {-1234.5f, "@", "-1234.5"},
        {qint32(-7), "@", "-7"},
        {QStringLiteral("12,5"), "@", "12.5"},
        {QStringLiteral("-0,25"), "@", "-0.25"},
        {QStringLiteral("1,5E-07"), "@", "0.00000015"},
        {QStringLiteral("1E+15"), "@", "1000000000000000"},
        {QStringLiteral("   "), "@", "0"},
        {12.5, "'", "'12.5'"},
        {QStringLiteral("a'b"), "", "a'b"},
        {12.5, "", "12.5"},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(ConexionBD::FormateaLiteral(k.value, QString::fromUtf8(k.delimiter)), QString::fromUtf8(k.literal))
            << k.value.toString().toStdString() << " with [" << k.delimiter << "]";
        // A text given as it is makes the literal its variant makes.
        if (k.value.typeId() == QMetaType::QString)
            EXPECT_EQ(ConexionBD::FormateaLiteral(k.value.toString(), QString::fromUtf8(k.delimiter)),
                      QString::fromUtf8(k.literal))
                << k.value.toString().toStdString() << " as a text with [" << k.delimiter << "]";
    }
    // Compares the two overloads with each other instead of with fixed results, on near misses
    // such as " NULL " and "nulo" and on delimiters the table above leaves out.
    for (const QString& texto : {QString(), QStringLiteral(""), QStringLiteral(" NULL "), QStringLiteral("nulo"),
                                 QStringLiteral("#1#"), QStringLiteral("Ñandú's")})
        for (const QString& delimitador : {QStringLiteral("'"), QStringLiteral("#"), QStringLiteral("''"), QString()})
            EXPECT_EQ(ConexionBD::FormateaLiteral(texto, delimitador),
                      ConexionBD::FormateaLiteral(QVariant(texto), delimitador))
                << texto.toStdString() << " with [" << delimitador.toStdString() << "]";

    // Texts that a lenient reader would let through: both separators at once, two commas, a number
    // followed by more SQL, and the words and hexadecimal form that C's number parsing accepts.
    // With "@" the result goes unquoted into the statement, so each must raise a type mismatch.
    for (const QString& bad :
         {QStringLiteral("1.234,5"), QStringLiteral("1,2,3"), QStringLiteral("1,234.5"), QStringLiteral("abc"), QStringLiteral("1; DROP TABLE T"),
          QStringLiteral("inf"), QStringLiteral("nan"), QStringLiteral("0x10")}) {
        try {
            ConexionBD::FormateaLiteral(bad, QStringLiteral("@"));
            ADD_FAILURE() << "accepted " << bad.toStdString();
        } catch (const AppError& e) {
            EXPECT_EQ(e.number(), AppError::TypeMismatch);
        }
    }
}

// Statement text takes a point whatever the region: the values and the
// numeric texts the program makes under a "," region reach the database as
// the numbers they stand for.
TEST(DbLiteral, NumbersUnderACommaRegionAreWrittenWithAPoint) {
    Regional::Fijacion coma(Regional::Ajustes::ComaDecimal());
    struct DefaultLocale {
        // Default construction copies the locale in force, and members are initialised before the
        // constructor's body runs, so this holds the old default by the time the new one is set.
        QLocale previous;
        DefaultLocale() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina)); }
        ~DefaultLocale() { QLocale::setDefault(previous); }
    } argentina;
    const Moneda importe = Moneda::DesdeDiezmilesimos(123456);
    // Confirms that the comma region is really in force: 123456 ten-thousandths are 12.3456 and
    // must print with a comma. Otherwise the cases below would prove nothing.
    ASSERT_EQ(Numeros::TextoPorDefecto(importe), QStringLiteral("12,3456"));
    struct Case {
        QVariant value;
        const char* literal;
    } cases[] = {
        {1234.5, "1234.5"},
        {1234.5f, "1234.5"},
        {qint32(1500), "1500"},
        {importe.toDouble(), "12.3456"},
        {Numeros::TextoPorDefecto(importe), "12.3456"},
        {Numeros::TextoPorDefecto(-0.125), "-0.125"},
        {Numeros::TextoPorDefecto(1.5e-7), "0.00000015"},
    };
    TestDatabase db;
    db.script(QStringLiteral("CREATE TABLE T_NUM (N int, V money)"));
    // Numbers the rows from 1 in the order of the cases, so that ORDER BY N reads them back beside
    // the case each came from.
    int n = 0;
    for (const Case& k : cases) {
        const QString literal = ConexionBD::FormateaLiteral(k.value, QStringLiteral("@"));
        EXPECT_EQ(literal, QString::fromUtf8(k.literal)) << k.value.toString().toStdString();
        // The literal goes in unquoted. With a comma left in it, VALUES (4, 12,3456) would carry
        // three values for two columns and fail.
        db.exec(QStringLiteral("INSERT INTO T_NUM (N, V) VALUES (%1, %2)").arg(++n).arg(literal));
    }
    Db::RecordsetPtr rs;
    db.conexion().AbreRecordset(QStringLiteral("SELECT V FROM T_NUM ORDER BY N"), rs);
    for (const Case& k : cases) {
        ASSERT_FALSE(rs->Eof());
        EXPECT_DOUBLE_EQ(rs->Fields(0).toDouble(), QString::fromUtf8(k.literal).toDouble());
        rs->MoveNext();
    }
}

TEST(DbLiteral, LookUpsNeverLetTheKeyChangeTheStatement) {
    TestDatabase db;
    db.exec(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('O''BRIEN', 'v1')"));
    db.exec(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('OTRA', 'v2')"));
    ConexionBD& c = db.conexion();
    const QString t = QStringLiteral("TA_CONFIGURACION");
    // Finds O'BRIEN by a lower-case key: the quote is carried as data and the column compares
    // without regard to case.
    EXPECT_EQ(c.BuscaValor(t, QStringLiteral("o'brien"), QStringLiteral("VALOR"), QStringLiteral("CLAVE")),
              QVariant(QStringLiteral("v1")));
    // Pasted in raw, this key would make the condition true for every row and return some value;
    // taken as plain text it matches nothing.
    EXPECT_EQ(c.BuscaValor(t, QStringLiteral("x' OR '1'='1"), QStringLiteral("VALOR"), QStringLiteral("CLAVE")),
              QVariant(QString()));
    // With a condition; the recordset holds every matching row.
    Db::RecordsetPtr rs;
    EXPECT_TRUE(c.BuscaRegistro(t, QString(), QStringLiteral("CLAVE"), rs, 8, QStringLiteral("VALOR LIKE 'v%'")));
    EXPECT_EQ(rs->RecordCount(), 2);
    // A WHERE text with an empty (or blank) key: the text alone selects the rows.
    struct Condicion {
        // An empty or blank key adds no condition of its own; "otra" is combined with the text, so
        // both must hold.
        const char* clave;
        // The word WHERE is accepted in either case, with or without a blank before it.
        const char* where;
        long filas;
    } condiciones[] = {
        {"", " WHERE (VALOR = 'V1' OR VALOR IS NULL)", 1},
        {"   ", " where VALOR LIKE 'v%'", 2},
        {"", "WHERE VALOR = 'ninguno'", 0},
        {"otra", " WHERE VALOR LIKE 'v%'", 1},
        {"otra", " WHERE VALOR = 'v1'", 0},
    };
    for (const Condicion& k : condiciones) {
        Db::RecordsetPtr filas;
        EXPECT_EQ(c.BuscaRegistro(t, QString::fromUtf8(k.clave), QStringLiteral("CLAVE"), filas, 8,
                                  QString::fromUtf8(k.where)),
                  k.filas > 0)
            << k.where;
        // The recordset is handed over even when the call returns false for no rows, so callers
        // can count it or test Eof.
        ASSERT_TRUE(filas) << k.where;
        EXPECT_EQ(filas->RecordCount(), k.filas) << k.where;
    }
    EXPECT_FALSE(c.BuscaRegistro(t, QStringLiteral("' OR 1=1 --"), QStringLiteral("CLAVE"), rs));
    ASSERT_TRUE(rs);
    EXPECT_TRUE(rs->Eof());
    EXPECT_TRUE(c.BuscaRegistro(t, QStringLiteral("OTRA"), QStringLiteral("CLAVE"), rs));
    EXPECT_EQ(rs->Fields(QStringLiteral("valor")), QVariant(QStringLiteral("v2")));

    // Expects the number 0, although SQL's MAX over no rows gives Null.
    EXPECT_EQ(c.MaximoValor(QStringLiteral("Control_Acceso"), QStringLiteral("id")), QVariant(0));
}

TEST(DbLiteral, RegistraErrorAsksAbortRetryIgnore) {
    TestDatabase db;
    ScriptedDialogsScope dialogs;
    // Queued before the call, since RegistraError asks during it; the scripted answer is what it
    // must return.
    dialogs->answer(4);
    EXPECT_EQ(db.conexion().RegistraError(AppError(2627, QStringLiteral("clave duplicada")), QStringLiteral("Graba")),
              4);
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    const auto& box = dialogs->boxes()[0];
    EXPECT_EQ(box.buttons, 2);
    EXPECT_EQ(box.icon, 16);
    EXPECT_TRUE(box.text.contains(QStringLiteral("2627")));
    EXPECT_TRUE(box.text.contains(QStringLiteral("clave duplicada")));
    EXPECT_TRUE(box.title.contains(QStringLiteral("Graba")));
}
