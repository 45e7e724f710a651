#include "platform/db/sqlite_extension.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <random>
#include <tuple>
#include <utility>

#include "platform/db/texto_plegado.h"
#include "support/temp_folder.h"

namespace {

// An in-memory database with our extension registered.
class ExtDb {
public:
    ExtDb() {
        sqlite3_open(":memory:", &db_);
        EXPECT_EQ(Db::registerSqliteExtension(db_), SQLITE_OK);
    }
    ~ExtDb() { sqlite3_close(db_); }

    // The first column of the first row as text ("<null>" for Null,
    // "<error: ...>" when the statement fails).
    QString value(const QString& sql) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
            return QStringLiteral("<error: %1>").arg(QString::fromUtf8(sqlite3_errmsg(db_)));
        QString out = QStringLiteral("<no row>");
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            out = sqlite3_column_type(st, 0) == SQLITE_NULL
                      ? QStringLiteral("<null>")
                      : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        } else if (rc != SQLITE_DONE) {
            out = QStringLiteral("<error: %1>").arg(QString::fromUtf8(sqlite3_errmsg(db_)));
        }
        sqlite3_finalize(st);
        return out;
    }

    sqlite3* handle() const { return db_; }

    void exec(const QString& sql) {
        char* err = nullptr;
        ASSERT_EQ(sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &err), SQLITE_OK) << err;
    }

private:
    sqlite3* db_ = nullptr;
};

struct Case {
    const char* sql;
    const char* expected;
};

TEST(SqliteExtension, CollationsFunctionsAndLike) {
    const Case cases[] = {
        // The default collation: case beyond ASCII, trailing blanks ignored.
        {"SELECT 'OT  ' = 'ot' COLLATE CI", "1"},
        {"SELECT 'depositodefault ' = 'DEPOSITODEFAULT' COLLATE CI", "1"},
        {"SELECT 'ÑANDÚ' = 'ñandú' COLLATE CI", "1"},
        {"SELECT 'nandu' = 'ñandú' COLLATE CI", "0"},
        {"SELECT ' OT' = 'OT' COLLATE CI", "0"},
        {"SELECT 'PE' < 'PEA' COLLATE CI", "1"},
        {"SELECT 'éa' < 'eb' COLLATE CI", "1"},  // accented letters sort beside their letter
        {"SELECT 'e' < 'é' COLLATE CI", "1"},
        {"SELECT 'L1' || char(255) = 'l1' || char(255) COLLATE CI", "1"},
        // The accent-insensitive collation.
        {"SELECT 'nandu' = 'ÑANDÚ ' COLLATE Latin1_General_CI_AI", "1"},
        {"SELECT 'Camión' = 'CAMION' COLLATE Latin1_General_CI_AI", "1"},
        {"SELECT 'Camión' = 'CAMIONES' COLLATE Latin1_General_CI_AI", "0"},
        // LIKE.
        {"SELECT 'ÁRBOL' LIKE 'árb%'", "1"},
        {"SELECT 'Tornillo de acero' LIKE '%TORNILLO%ACERO%'", "1"},
        {"SELECT 'NPS_IMPRESION_1' LIKE 'NPS_IMPRESION_%'", "1"},
        {"SELECT 'abc  ' LIKE 'abc'", "1"},  // blanks ending the text do not count
        {"SELECT 'abc' LIKE 'abc '", "0"},   // blanks ending the pattern do
        {"SELECT 'abc ' LIKE 'abc '", "1"},
        {"SELECT 'b1' LIKE '[abc]1'", "1"},
        {"SELECT 'd1' LIKE '[abc]1'", "0"},
        {"SELECT 'd1' LIKE '[^abc]1'", "1"},
        {"SELECT 'K' LIKE '[a-m]'", "1"},
        {"SELECT '50%' LIKE '50!%' ESCAPE '!'", "1"},
        {"SELECT '500' LIKE '50!%' ESCAPE '!'", "0"},
        {"SELECT 'x' LIKE NULL", "<null>"},
        {"SELECT 'ab ' LIKE 'ab_'", "1"},  // a blank the pattern asks for is matched
        {"SELECT 'ab' LIKE 'ab_'", "0"},
        {"SELECT 'aXbYc' LIKE 'a%b%c'", "1"},
        {"SELECT 'abcab' LIKE '%ab'", "1"},  // the last piece is found at the end
        {"SELECT 'abcab  ' LIKE '%ab'", "1"},
        {"SELECT 'abcabX' LIKE '%ab'", "0"},
        {"SELECT 'aaa' LIKE 'a%aa'", "1"},  // the last piece may overlap nothing but what went before
        {"SELECT 'aa' LIKE 'a%aa'", "0"},
        {"SELECT 'a[b' LIKE 'a[b'", "1"},  // an unclosed bracket stands for itself
        {"SELECT 'a%' LIKE 'a!%%' ESCAPE '!'", "1"},
        // Functions.
        {"SELECT len('PE  ')", "2"},
        {"SELECT len('año')", "3"},
        {"SELECT len(NULL)", "<null>"},
        {"SELECT len(1234)", "4"},
        {"SELECT fm_left('abcdef', 2)", "ab"},
        {"SELECT fm_right('abcdef', 2)", "ef"},
        {"SELECT charindex('C', 'abcabc')", "3"},
        {"SELECT charindex('c', 'abcabc', 4)", "6"},
        {"SELECT charindex('z', 'abc')", "0"},
        {"SELECT '[' || space(3) || ']'", "[   ]"},
        {"SELECT replicate('0', 4)", "0000"},
        {"SELECT replicate('ab', 4611686018427387904)", "<null>"},  // a count whose length overflows
        {"SELECT upper('camión ñ')", "CAMIÓN Ñ"},
        {"SELECT lower('CAMIÓN')", "camión"},
        {"SELECT fm_todate(2)", "1900-01-03 00:00:00"},
        {"SELECT fm_todate(1e300)", "<error: Arithmetic overflow error converting expression to data type datetime.>"},
        {"SELECT length(getdate())", "19"},
        {"SELECT getdate() GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]'", "1"},
        // The pick list's search: the needle comes without case or accents.
        {"SELECT fm_contiene('deposito', ',', NULL, 'Depósito Central')", "1"},
        {"SELECT fm_contiene('nandu', ',', 'ÑANDÚ') AND fm_contiene('ntral', ',', 'CENTRAL')", "1"},
        {"SELECT fm_contiene('taller', ',', 'Depósito Central', 12)", "0"},
        {"SELECT fm_contiene('ß', ',', 'STRASSE') OR fm_contiene('strasse', ',', 'Straße')", "0"},
        {"SELECT fm_contiene('camion', ',', 'CAMIO' || char(769) || 'N') AND fm_contiene('æ', ',', 'Æon')", "1"},
        {"SELECT fm_contiene('12,5', ',', 12.5) AND fm_contiene('12.5', '.', 12.5)", "1"},
        {"SELECT fm_contiene('12.5', ',', 12.5)", "0"},
        {"SELECT fm_contiene('1e+20', '.', 1e20) AND fm_contiene('0', ',', -0.0)", "1"},
        {"SELECT fm_contiene('31/01/2024', ',', '2024-01-31 00:00:00')", "1"},
        {"SELECT fm_contiene('05/12/2023 14:30', ',', '2023-12-05 14:30:00')", "1"},
        {"SELECT fm_contiene('no', ',', 0) AND fm_contiene('si', ',', 1)", "1"},  // a flag is shown as "Sí" or "No"
        {"SELECT fm_contiene('x', ',', x'00')", "1"},
        // An accent past the first eight bytes, case found by one bit, and
        // the characters that differ from a letter by that bit.
        {"SELECT fm_contiene('ano 2', ',', 'Repuestos del AÑO 2024') AND fm_contiene('zz', ',', 'ABCDEFGHIJKLZZñ')",
         "1"},
        {"SELECT fm_contiene('`b', ',', '@B') OR fm_contiene('a', ',', 'Ñ@!') OR fm_contiene('xyz', ',', "
         "'abcdefghñxyy')",
         "0"},
    };
    ExtDb db;
    for (const Case& c : cases) EXPECT_EQ(db.value(QString::fromUtf8(c.sql)), QString::fromUtf8(c.expected)) << c.sql;
}

// The server's LIKE written as a regular expression over the small alphabet
// of the cases below: %, _, [..] sets, and blanks ending the text ignored.
QRegularExpression likeAsRegex(const QString& pattern) {
    QString re = QStringLiteral("^");
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'%')
            re += QStringLiteral(".*");
        else if (c == u'_')
            re += u'.';
        else if (c == u'[') {
            const qsizetype close = pattern.indexOf(u']', i + 1);
            re += pattern.mid(i, close - i + 1);
            i = close;
        } else {
            re += QRegularExpression::escape(QString(c));
        }
    }
    return QRegularExpression(re + QStringLiteral(" *$"), QRegularExpression::DotMatchesEverythingOption);
}

TEST(SqliteExtension, LikeAgreesWithARegularExpressionOnEveryShortCase) {
    // Every pattern of up to three pieces against every text of up to five characters.
    auto allOf = [](const QStringList& pieces, int most) {
        QStringList all = {QString()}, level = {QString()};
        for (int len = 1; len <= most; ++len) {
            QStringList next;
            for (const QString& s : level)
                for (const QString& piece : pieces) next << s + piece;
            all += next;
            level = next;
        }
        return all;
    };
    const QStringList patterns =
        allOf({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral(" "), QStringLiteral("%"), QStringLiteral("_"),
               QStringLiteral("[ab]"), QStringLiteral("[^a]"), QStringLiteral("%a%")},
              3);
    const QStringList texts = allOf({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral(" ")}, 5);

    ExtDb db;
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db.handle(), "SELECT ?2 LIKE ?1", -1, &st, nullptr), SQLITE_OK);
    int failures = 0;
    for (const QString& p : patterns) {
        const QRegularExpression re = likeAsRegex(p);
        const QByteArray pu = p.toUtf8();
        for (const QString& t : texts) {
            const QByteArray tu = t.toUtf8();
            sqlite3_bind_text(st, 1, pu.constData(), int(pu.size()), SQLITE_STATIC);
            sqlite3_bind_text(st, 2, tu.constData(), int(tu.size()), SQLITE_STATIC);
            ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
            const bool got = sqlite3_column_int(st, 0) != 0;
            sqlite3_reset(st);
            if (got != re.match(t).hasMatch() && ++failures <= 10)
                ADD_FAILURE() << "'" << t.toStdString() << "' LIKE '" << p.toStdString() << "' gave " << got;
        }
    }
    sqlite3_finalize(st);
    EXPECT_EQ(failures, 0);
}

TEST(SqliteExtension, LikeNeverBacktracksNorRecursesOnPercent) {
    ExtDb db;
    const QString fortyA(40, u'a');
    // Ten pieces against forty letters: a backtracking matcher tries them for minutes.
    EXPECT_EQ(db.value(QStringLiteral("SELECT '%1' LIKE '%a%a%a%a%a%a%a%a%a%a%b'").arg(fortyA)), QStringLiteral("0"));
    EXPECT_EQ(db.value(QStringLiteral("SELECT '%1b' LIKE '%a%a%a%a%a%a%a%a%a%a%b'").arg(fortyA)), QStringLiteral("1"));
    // Sixty thousand pieces: a recursive matcher runs out of stack.
    const QString many = QStringLiteral("%a").repeated(60000);
    EXPECT_EQ(db.value(QStringLiteral("SELECT '%1' LIKE '%2'").arg(fortyA, many)), QStringLiteral("0"));
    EXPECT_EQ(db.value(QStringLiteral("SELECT '%1' LIKE '%2'").arg(QString(60000, u'a'), many)), QStringLiteral("1"));
}

TEST(SqliteExtension, ColumnsDeclaredWithTheCollationFindPaddedKeys) {
    ExtDb db;
    db.exec(
        "CREATE TABLE T (TC varchar(4) COLLATE CI PRIMARY KEY, NOMBRE varchar(30) COLLATE CI);"
        "INSERT INTO T VALUES ('PE  ', 'Parte'), ('OT', 'Orden'), ('Ñu', 'x');");
    EXPECT_EQ(db.value("SELECT NOMBRE FROM T WHERE TC = 'pe'"), "Parte");
    EXPECT_EQ(db.value("SELECT NOMBRE FROM T WHERE TC = 'OT  '"), "Orden");
    EXPECT_EQ(db.value("SELECT NOMBRE FROM T WHERE TC = 'ñU'"), "x");
    EXPECT_EQ(db.value("SELECT group_concat(TC, ',') FROM (SELECT TC FROM T ORDER BY TC)"), "Ñu,OT,PE  ");
    EXPECT_EQ(db.value("SELECT count(*) FROM T WHERE TC IN ('ot ', 'PE')"), "2");
    // A join that the engine would serve from an automatic index.
    db.exec("CREATE TABLE B (N int); INSERT INTO B VALUES (1), (2);");
    EXPECT_EQ(db.value("SELECT count(*) FROM T, B WHERE T.TC = 'PE'"), "2");
    EXPECT_EQ(db.value("SELECT count(*) FROM B, T WHERE T.TC = 'pe ' AND B.N > 0"), "2");
    // A duplicate key that differs in case or trailing blanks only is refused.
    EXPECT_TRUE(db.value("INSERT INTO T VALUES ('pe', 'otra')").startsWith("<error: UNIQUE"));
}

// The order the collations give, written the plain way: base letters
// without case first, the folded text breaking a tie where accents count.
int referenceOrder(const QString& a, const QString& b, bool accentSensitive) {
    auto sinBlancos = [](QString s) {
        while (s.endsWith(u' ')) s.chop(1);
        return s.toCaseFolded();
    };
    auto base = [](const QString& s) {
        QString out;
        for (QChar c : s.normalized(QString::NormalizationForm_D))
            if (c.category() != QChar::Mark_NonSpacing) out.append(c);
        return out;
    };
    const QString fa = sinBlancos(a), fb = sinBlancos(b);
    const int byBase = QString::compare(base(fa), base(fb));
    const int order = byBase != 0 || !accentSensitive ? byBase : QString::compare(fa, fb);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// Every pair of a set of texts (plain, accented, mixed case, blanks, symbols,
// letters beyond Latin-1 and decomposed accents) orders as the plain
// definition says, under both collations.
TEST(SqliteExtension, CollationOrderMatchesItsDefinition) {
    const char16_t* const literales[] = {
        u"",       u"a",        u"A",        u"á",        u"Á ",       u"ab",       u"aB",     u"áb", u"ac", u"Camión",
        u"CAMION", u"camion  ", u"camiones", u"Ñandú",    u"nandu",    u"NANDU",    u"ñ",      u"n",  u"o",  u"ü",
        u"u",      u"ß",        u"ss",       u"µ",        u"ÿ",        u"Ÿ",        u"æ",      u"×",  u"÷",  u"¿Qué?",
        u"¡ya!",   u"e\u0301",  u"é",        u"ez",       u"e\u0301z", u"Œuvre",    u"oeuvre", u"Ω",  u"ω",  u"z",
        u"Zapato", u"zápato",   u"L1\u00ff", u"l1\u00ff", u"PE  ",     u"pe",       u"PEA",    u"1",  u" 1", u"_",
        u"[",      u"~",        u"\u00a0",   u"\u00a8",   u"ªb",       u"ab\u0301",
    };
    QStringList texts;
    for (const char16_t* t : literales) texts << QString::fromUtf16(t);
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    ASSERT_EQ(Db::registerSqliteExtension(db), SQLITE_OK);
    for (const char* collation : {"CI", "Latin1_General_CI_AI"}) {
        const bool accentSensitive = QLatin1String(collation) == QLatin1String("CI");
        const QByteArray sql =
            QByteArray("SELECT (?1 < ?2 COLLATE ") + collation + ") - (?1 > ?2 COLLATE " + collation + ")";
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr), SQLITE_OK);
        for (const QString& a : texts)
            for (const QString& b : texts) {
                const QByteArray ua = a.toUtf8(), ub = b.toUtf8();
                sqlite3_bind_text(st, 1, ua.constData(), int(ua.size()), SQLITE_STATIC);
                sqlite3_bind_text(st, 2, ub.constData(), int(ub.size()), SQLITE_STATIC);
                ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
                // (a < b) - (a > b) is 1 for a before b.
                EXPECT_EQ(-sqlite3_column_int(st, 0), referenceOrder(a, b, accentSensitive))
                    << collation << ": '" << qPrintable(a) << "' against '" << qPrintable(b) << "'";
                sqlite3_reset(st);
            }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
}

int signo(int v) { return (v > 0) - (v < 0); }

// The ASCII pass of the collations orders as the whole routine does, on the
// cases where it must stop or look past the first difference and on random
// texts that mix ASCII with accented letters.
TEST(SqliteExtension, AsciiPassOrdersAsTheWholeComparison) {
    struct Par {
        const char* caso;
        const char16_t* a;
        const char16_t* b;
    };
    const Par pares[] = {
        {"both empty", u"", u""},
        {"empty against blanks", u"", u"   "},
        {"empty against text", u"", u"a"},
        {"prefix", u"ab", u"abc"},
        {"case only", u"Camion", u"CAMION"},
        {"case and length", u"PEA", u"pe"},
        {"trailing blanks", u"OT  ", u"ot"},
        {"blank inside against end", u"a b", u"a"},
        {"blank against a lower byte", u"ab ", u"ab\t"},
        {"blank against a lower byte, more after", u"ab x", u"ab\tx"},
        {"blanks then a letter", u"ab  c", u"ab"},
        {"accent against plain", u"camión", u"camion"},
        {"accent against plain, upper", u"CAMIÓN", u"camion"},
        {"accent decides nothing before a later letter", u"áb", u"ac"},
        {"non-ASCII after a common prefix", u"PEÑA", u"pena"},
        {"non-ASCII after a common prefix, shorter", u"ab", u"abé"},
        {"combining accent after the prefix", u"e", u"e\u0301"},
        {"combining accent after a blank", u"ab", u"ab \u0301"},
        {"blanks then non-ASCII", u"ab", u"ab  ñ"},
        {"letter that folds to two", u"ss", u"ß"},
        {"outside Latin-1", u"Ω", u"ω"},
        {"difference before non-ASCII", u"axé", u"ay"},
        {"underscore between the cases", u"_", u"a"},
        {"bracket between the cases", u"[", u"A"},
    };
    for (bool sensible : {true, false}) {
        for (const Par& p : pares) {
            const QByteArray a = QString::fromUtf16(p.a).toUtf8();
            const QByteArray b = QString::fromUtf16(p.b).toUtf8();
            for (const auto& [x, y] : {std::pair{a, b}, std::pair{b, a}})
                EXPECT_EQ(
                    signo(Db::compareText(x.constData(), int(x.size()), y.constData(), int(y.size()), sensible)),
                    signo(Db::compareTextWhole(x.constData(), int(x.size()), y.constData(), int(y.size()), sensible)))
                    << p.caso << (sensible ? " (CI)" : " (CI_AI)") << ": '" << x.constData() << "' against '"
                    << y.constData() << "'";
        }
    }

    // Short texts from a small alphabet, so that common prefixes, case and
    // accent differences and trailing blanks all come up often.
    const char16_t* const alfabeto[] = {u"a", u"A", u"b", u"B", u"e", u"E", u"n", u"N", u"z", u"0",
                                        u"9", u" ", u" ", u"á", u"Á", u"é", u"ñ", u"Ñ", u"ü", u"\u0301"};
    std::mt19937 azar(20261216);
    std::uniform_int_distribution<int> largo(0, 6);
    std::uniform_int_distribution<int> letra(0, int(std::size(alfabeto)) - 1);
    const auto texto = [&] {
        QString t;
        for (int n = largo(azar); n > 0; --n) t += QString::fromUtf16(alfabeto[letra(azar)]);
        return t.toUtf8();
    };
    int distintos = 0;
    for (int i = 0; i < 20000; ++i) {
        const QByteArray a = texto();
        // Every other pair shares a beginning, where the ASCII pass has the most to do.
        const QByteArray b = (i % 2 ? a.left(int(a.size()) / 2) : QByteArray()) + texto();
        for (bool sensible : {true, false}) {
            const int rapido =
                signo(Db::compareText(a.constData(), int(a.size()), b.constData(), int(b.size()), sensible));
            const int entero =
                signo(Db::compareTextWhole(a.constData(), int(a.size()), b.constData(), int(b.size()), sensible));
            if (rapido != entero && ++distintos <= 10)
                ADD_FAILURE() << (sensible ? "CI" : "CI_AI") << ": '" << a.constData() << "' against '" << b.constData()
                              << "' gives " << rapido << ", the whole routine " << entero;
        }
    }
    EXPECT_EQ(distintos, 0);
}

// The pick list's fold: texts of ASCII only take a shorter way, which must
// give what the whole fold gives (every letter lowered, the characters
// beside A and Z untouched), and a text with one accent anywhere the whole.
TEST(SqliteExtension, TheFoldOfATextWithoutAccentsIsItsLowerCase) {
    const std::pair<const char*, const char*> casos[] = {
        {"", ""},
        {"TORNILLO M8x20", "tornillo m8x20"},
        {"@AZ[`az{~", "@az[`az{~"},
        {"Depósito Central", "deposito central"},
        {"ÑANDÚ", "nandu"},
        {"ABCé", "abce"},
        {"éABC", "eabc"},
    };
    for (const auto& [texto, plegado] : casos)
        EXPECT_EQ(Db::TextoPlegado(QString::fromUtf8(texto)), QString::fromUtf8(plegado)) << texto;
}

// The list's comparison of a cell with what was typed (already folded)
// answers as the fold of the cell would, on the ASCII way and the whole one.
TEST(SqliteExtension, AFoldedSearchIsFoundWhereTheCellsFoldHoldsIt) {
    const std::tuple<const char*, const char*, bool> casos[] = {
        {"TORNILLO M8x20", "", true},
        {"", "a", false},
        {"TORNILLO M8x20", "m8x2", true},
        {"TORNILLO M8x20", "tornillo m8x20", true},
        {"TORNILLO M8x20", "tornillo m8x201", false},
        {"TORNILLO M8x20", "M8", false},
        {"aaab", "aab", true},
        {"@AZ[", "z[", true},
        {"@AZ[", "{", false},
        {"Depósito", "deposito", true},
        {"DEPOSITO", "depósito", false},
        {"ÑANDÚ", "nand", true},
        {"Camion", "ñ", false},
    };
    for (const auto& [celda, buscada, esta] : casos) {
        const QString c = QString::fromUtf8(celda), b = QString::fromUtf8(buscada);
        EXPECT_EQ(Db::ContienePlegado(c, b), esta) << celda << " / " << buscada;
        EXPECT_EQ(Db::ContienePlegado(c, b), Db::TextoPlegado(c).contains(b)) << celda << " / " << buscada;
    }
}

// The loadable module, as the sqlite3 shell loads it.
TEST(SqliteExtension, LoadableModuleInTheShell) {
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (shell.isEmpty()) GTEST_SKIP() << "no sqlite3 shell on this machine";
    const QString module = QStringLiteral(FERMIAT_BINARY_DIR "/fermiat_sqlite_ext");
    ASSERT_TRUE(QFile::exists(module + ".so")) << qPrintable(module);

    TempFolder folder;
    QProcess p;
    p.start(shell, {folder.file("t.db")});
    ASSERT_TRUE(p.waitForStarted());
    p.write(QStringLiteral(".load %1\n"
                           "CREATE TABLE T (K varchar(10) COLLATE CI, D varchar(10) COLLATE CI);\n"
                           "INSERT INTO T VALUES ('PE  ', 'Camión');\n"
                           "SELECT count(*) FROM T WHERE K = 'pe';\n"
                           "SELECT count(*) FROM T WHERE D = 'CAMION' COLLATE Latin1_General_CI_AI;\n"
                           "SELECT len(K) FROM T;\n"
                           "CREATE TABLE B (N int); INSERT INTO B VALUES (1), (2);\n"
                           "SELECT count(*) FROM T, B WHERE T.K = 'pe';\n")
                .arg(module)
                .toUtf8());
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardError()), QString());
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()), QStringLiteral("1\n1\n2\n2\n"));
}

}  // namespace
