#include <gtest/gtest.h>

#include <QDateTime>
#include <limits>

#include "dialect_fixture.h"
#include "platform/db/conexion_bd.h"

namespace {

using Kind = Db::SqliteStatement::Kind;

QString str(const char* s) { return QString::fromUtf8(s); }

TEST(SqliteDialect, SameShapeWithOtherValuesIsRewrittenOnce) {
    Db::SqliteDialect dialect(DialectFixture::dateColumns());
    const auto a =
        dialect.adapt(QStringLiteral("INSERT INTO V_MV_STOCK (ID,TC,IDCOMPROBANTE,Cantidad,FECHA) VALUES (10,'PE  "
                                     "','000100000057X',2.5,'14/12/26')"));
    const auto b =
        dialect.adapt(QStringLiteral("INSERT INTO V_MV_STOCK (ID,TC,IDCOMPROBANTE,Cantidad,FECHA) VALUES (11,'OT  "
                                     "','000100000099X',-1,'01/01/2027')"));
    EXPECT_EQ(dialect.rewriteCount(), 1);
    ASSERT_EQ(a.size(), 1);
    ASSERT_EQ(b.size(), 1);
    EXPECT_EQ(a[0].sql, b[0].sql);
    EXPECT_EQ(a[0].sql,
              QStringLiteral("INSERT INTO V_MV_STOCK (ID,TC,IDCOMPROBANTE,Cantidad,FECHA) VALUES (?1,?2,?3,?4,?5)"));
    EXPECT_EQ(a[0].params, (QVector<QVariant>{10LL, QStringLiteral("PE  "), QStringLiteral("000100000057X"), 2.5,
                                              QStringLiteral("2026-12-14 00:00:00")}));
    EXPECT_EQ(b[0].params, (QVector<QVariant>{11LL, QStringLiteral("OT  "), QStringLiteral("000100000099X"), -1LL,
                                              QStringLiteral("2027-01-01 00:00:00")}));
    // A minus after an operand stays an operator.
    EXPECT_EQ(dialect.adaptText(QStringLiteral("SELECT 3-1, 3 - -1, (-2.5)*-1")),
              QStringLiteral("SELECT 3-1, 3 - -1, (-2.5)*-1"));

    // Runs of blanks, line breaks and comments count as one blank; another
    // statement, or blanks where there were none, make a shape of their own.
    dialect.adapt(QStringLiteral("SELECT * FROM V_MV_STOCK WHERE ID = 1"));
    dialect.adapt(QStringLiteral("SELECT *  FROM V_MV_STOCK\r\nWHERE ID = /* id */ 2"));
    EXPECT_EQ(dialect.rewriteCount(), 3);
    dialect.adapt(QStringLiteral("SELECT * FROM V_MV_STOCK WHERE ID=2"));
    EXPECT_EQ(dialect.rewriteCount(), 4);

    // Both run on the fixture with their own values.
    DialectFixture db;
    EXPECT_EQ(db.runAll(a), QString());
    EXPECT_EQ(db.runAll(b), QString());
    EXPECT_EQ(db.query(QStringLiteral("SELECT ID, TC, Cantidad, FECHA FROM V_MV_STOCK WHERE ID > 9")),
              QStringLiteral("10|PE  |2.5|2026-12-14 00:00:00;11|OT  |-1|2027-01-01 00:00:00"));
}

// The statements of a batch are shapes of their own: a script of rows of one
// shape is rewritten once, its shape serves the same statement run alone,
// and the batch leaves the shapes already kept where they were.
TEST(SqliteDialect, BatchStatementsShareTheirShapesAndCrowdNothingOut) {
    Db::SqliteDialect dialect(DialectFixture::dateColumns());
    dialect.adapt(QStringLiteral("SELECT TC FROM V_MV_STOCK WHERE ID = 1"));
    QString script;
    for (int i = 0; i < 500; ++i)
        script += QStringLiteral("INSERT INTO V_MV_STOCK (ID,TC,Cantidad) VALUES (%1,'PE',%2)\n").arg(i + 100).arg(i);
    const auto batch = dialect.adapt(script);
    ASSERT_EQ(batch.size(), 500);
    EXPECT_EQ(batch[499].params, (QVector<QVariant>{599LL, QStringLiteral("PE"), 499LL}));
    EXPECT_EQ(dialect.rewriteCount(), 2);
    dialect.adapt(QStringLiteral("INSERT INTO V_MV_STOCK (ID,TC,Cantidad) VALUES (7,'OT',1)"));
    dialect.adapt(QStringLiteral("SELECT TC FROM V_MV_STOCK WHERE ID = 2"));
    EXPECT_EQ(dialect.rewriteCount(), 2);
    DialectFixture db;
    EXPECT_EQ(db.runAll(batch), QString());
    EXPECT_EQ(db.query(QStringLiteral("SELECT COUNT(*), SUM(Cantidad) FROM V_MV_STOCK WHERE ID >= 100")),
              QStringLiteral("500|124750"));
}

// When the kept shapes reach their limit, the one used least recently goes:
// a shape in constant use is never rewritten again while thousands of others
// pass through.
TEST(SqliteDialect, AShapeInUseOutlivesThousandsOfOthers) {
    Db::SqliteDialect dialect;
    const QString caliente = QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'X'");
    dialect.adapt(caliente);
    int rewrites = 1;
    for (int i = 0; i < 9000; ++i) {
        dialect.adapt(QStringLiteral("SELECT C%1 FROM T WHERE K = 1").arg(i));
        ++rewrites;
        if (i % 100 == 0) dialect.adapt(caliente);
    }
    EXPECT_EQ(dialect.rewriteCount(), rewrites);
}

struct SplitCase {
    const char* server;
    const char* adapted;  // statements joined by ";\n"
    std::initializer_list<Kind> kinds;
};

TEST(SqliteDialect, BatchesSplitIntoStatements) {
    const SplitCase cases[] = {
        // The script runner's batch: CR only.
        {"BEGIN TRANSACTION \r\r\rINSERT INTO T (A) VALUES ('x')\rUPDATE T SET A = 'y' WHERE A = 'x'\r",
         "BEGIN TRANSACTION;\nINSERT INTO T (A) VALUES ('x');\nUPDATE T SET A = 'y' WHERE A = 'x'",
         {Kind::Begin, Kind::Sql, Kind::Sql}},
        // The saved selection's batch: CR, CR, CR LF, then CR before each statement.
        {"BEGIN TRANSACTION \r\r\r\n\rDELETE T WHERE A = 1\r\rINSERT INTO T (A) VALUES (2)\r",
         "BEGIN TRANSACTION;\nDELETE FROM T WHERE A = 1;\nINSERT INTO T (A) VALUES (2)",
         {Kind::Begin, Kind::Sql, Kind::Sql}},
        // CR LF, LF, ";" and no separator at all, as the server takes them.
        {"UPDATE T SET A = 1\r\nINSERT INTO T (A) VALUES (2)\nDELETE T WHERE A = 3; SELECT A FROM T SELECT 5",
         "UPDATE T SET A = 1;\nINSERT INTO T (A) VALUES (2);\nDELETE FROM T WHERE A = 3;\nSELECT A FROM T;\nSELECT 5",
         {Kind::Sql, Kind::Sql, Kind::Sql, Kind::Sql, Kind::Sql}},
        // Keywords that continue a statement: INSERT .. SELECT, UNION, the body of IF,
        // a subquery, a keyword inside a literal or a comment.
        {"INSERT INTO T (A)\r\nSELECT A FROM U\r\nUNION ALL\r\nSELECT 1\r\nSELECT A FROM T WHERE A IN (\r\nSELECT A "
         "FROM U)",
         "INSERT INTO T (A) SELECT A FROM U UNION ALL SELECT 1;\nSELECT A FROM T WHERE A IN ( SELECT A FROM U)",
         {Kind::Sql, Kind::Sql}},
        {"if exists(select * from T where A = 1)\r UPDATE T set A = 2 where A = 1\rSELECT 'DELETE x' -- UPDATE\r",
         "UPDATE T set A = 2 where (A = 1) AND exists(select * from T where A = 1);\nSELECT 'DELETE x'",
         {Kind::Sql, Kind::Sql}},
        // IF inside a schema statement belongs to it.
        {"CREATE TABLE IF NOT EXISTS T2 (A int)\rDROP TABLE IF EXISTS T3",
         "CREATE TABLE IF NOT EXISTS T2 (A int);\nDROP TABLE IF EXISTS T3",
         {Kind::Sql, Kind::Sql}},
        // Transaction commands and the transaction count.
        {"COMMIT TRANSACTION", "COMMIT TRANSACTION", {Kind::Commit}},
        {"ROLLBACK TRANSACTION", "ROLLBACK TRANSACTION", {Kind::Rollback}},
        {"begin tran\rcommit\rrollback tran",
         "BEGIN TRANSACTION;\nCOMMIT TRANSACTION;\nROLLBACK TRANSACTION",
         {Kind::Begin, Kind::Commit, Kind::Rollback}},
        {"SELECT @@TRANCOUNT", "SELECT @@TRANCOUNT", {Kind::TranCount}},
        {"select @@trancount as n", "SELECT @@TRANCOUNT", {Kind::TranCount}},
        // Nothing to run.
        {" \r\n ; -- nothing\r", "", {}},
    };
    Db::SqliteDialect dialect;
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.server);
        EXPECT_EQ(dialect.adaptText(str(c.server)), str(c.adapted));
        QVector<Kind> kinds;
        for (const auto& st : dialect.adapt(str(c.server))) kinds.push_back(st.kind);
        EXPECT_EQ(kinds, QVector<Kind>(c.kinds));
    }
}

// A batch whose second statement fails: the others still run, as on the
// server, and the caller's rollback undoes them all.
TEST(SqliteDialect, BatchRunsOnTheFixture) {
    Db::SqliteDialect dialect;
    DialectFixture db;
    const auto batch = dialect.adapt(QStringLiteral(
        "BEGIN TRANSACTION \r\r\r\rINSERT INTO @Admin_V_TA_Cajas (IDCAJAS,DESCRIPCION) VALUES('   1','CAJA 1')\r"
        "INSERT INTO @ADMIN_V_TA_CAJAS (IDCAJAS,DESCRIPCION) VALUES('   1 ','CAJA 1 otra vez')\r"
        "INSERT INTO @admin_v_ta_cajas (IDCAJAS,DESCRIPCION) VALUES('   2','CAJA 2')\r"));
    ASSERT_EQ(batch.size(), 4);
    QStringList outcomes;
    for (const auto& st : batch) outcomes << db.run(st);
    EXPECT_EQ(outcomes[0], QString());
    EXPECT_EQ(outcomes[1], QString());
    EXPECT_TRUE(outcomes[2].startsWith(u"error: UNIQUE")) << qPrintable(outcomes[2]);
    EXPECT_EQ(outcomes[3], QString());
    EXPECT_EQ(db.query(QStringLiteral("SELECT count(*) FROM admin.V_TA_Cajas")), QStringLiteral("2"));
    for (const auto& st : dialect.adapt(QStringLiteral("ROLLBACK TRANSACTION"))) EXPECT_EQ(db.run(st), QString());
    EXPECT_EQ(db.query(QStringLiteral("SELECT count(*) FROM admin.V_TA_Cajas")), QStringLiteral("0"));
}

struct DateCase {
    const char* server;
    const char* adapted;
};

TEST(SqliteDialect, DateLiteralsBecomeIsoOnlyAgainstDateColumns) {
    const DateCase cases[] = {
        {"SELECT * FROM T WHERE FECHA = '14/12/26'", "SELECT * FROM T WHERE FECHA = '2026-12-14 00:00:00'"},
        {"SELECT * FROM T WHERE '14/12/2026' <= t.Fecha", "SELECT * FROM T WHERE '2026-12-14 00:00:00' <= t.Fecha"},
        {"SELECT * FROM T WHERE [FECHA] >= '1/2/2026 8:05' AND Fecha<'01/02/2026 23:59:59'",
         "SELECT * FROM T WHERE [FECHA] >= '2026-02-01 08:05:00' AND Fecha<'2026-02-01 23:59:59'"},
        {"SELECT * FROM T WHERE FECHA BETWEEN '01/12/49' AND '31/12/50'",
         "SELECT * FROM T WHERE FECHA BETWEEN '2049-12-01 00:00:00' AND '1950-12-31 00:00:00'"},
        {"SELECT * FROM T WHERE FECHA NOT IN ('01/12/2026', '2026-12-02', 'x')",
         "SELECT * FROM T WHERE FECHA NOT IN ('2026-12-01 00:00:00', '2026-12-02 00:00:00', 'x')"},
        {"UPDATE T SET EGRESO = '14/12/26 05:30', OBS = '14/12/26 05:30' WHERE ID = 1",
         "UPDATE T SET EGRESO = '2026-12-14 05:30:00', OBS = '14/12/26 05:30' WHERE ID = 1"},
        {"INSERT INTO T (OBS,FECHA,ID,INGRESO) VALUES ('01/01/26','02/01/26',3,'03/01/2026 10:00:00 p.m.')",
         "INSERT INTO T (OBS,FECHA,ID,INGRESO) VALUES ('01/01/26','2026-01-02 00:00:00',3,'2026-01-03 22:00:00')"},
        // The server's day zero for an empty text and for a time alone.
        {"UPDATE T SET FECHA = '', INGRESO = '10:30' WHERE FECHA <> '  '",
         "UPDATE T SET FECHA = '1900-01-01 00:00:00', INGRESO = '1900-01-01 10:30:00' WHERE FECHA <> '1900-01-01 "
         "00:00:00'"},
        // Not a date, or not against a date column: unchanged.
        {"SELECT * FROM T WHERE FECHA = '31/02/2026' OR FECHA = '1/2/3' OR OBS = '01/01/26' OR OBS = ''",
         "SELECT * FROM T WHERE FECHA = '31/02/2026' OR FECHA = '1/2/3' OR OBS = '01/01/26' OR OBS = ''"},
        {"SELECT '01/01/26' AS FECHA, FECHA + '01/01/26' FROM T WHERE LTRIM(FECHA) = '01/01/26'",
         "SELECT '01/01/26' AS FECHA, fm_plus(FECHA, '01/01/26') FROM T WHERE LTRIM(FECHA) = '01/01/26' COLLATE CI"},
    };
    Db::SqliteDialect dialect({QStringLiteral("fecha"), QStringLiteral("EGRESO"), QStringLiteral("INGRESO")});
    for (const DateCase& c : cases) EXPECT_EQ(dialect.adaptText(str(c.server)), str(c.adapted)) << c.server;
}

struct TokenCase {
    const char* server;
    const char* adapted;
};

TEST(SqliteDialect, TokenizerKeepsLiteralsNamesAndCommentsApart) {
    const TokenCase cases[] = {
        {"SELECT 'It''s' AS [a b], \"c-d\" FROM [T-1] -- UPDATE\r\nWHERE x = 'a--b; /* c */'",
         "SELECT 'It''s' AS [a b], [c-d] FROM [T-1] WHERE x = 'a--b; /* c */'"},
        {"SELECT /* a /* nested */ comment */ n'ñ', N'', 1.5, .5, 1e3, 0x1F, [x]]y]",
         "SELECT 'ñ', '', 1.5, 0.5, 1000, 0x1F, \"x]y\""},
        {"SELECT A FROM T WHERE B = 'OT  'AND C=5AND D='\xc3\xbf'",
         "SELECT A FROM T WHERE B = 'OT  ' AND C=5 AND D='\xc3\xbf'"},
        {"SELECT A, B FROM T ORDER BY 2 DESC, 1", "SELECT A, B FROM T ORDER BY 2 DESC, 1"},
        {"SELECT fm.dbo.T.A, dbo.T.B FROM fm..T, fm.dbo.T, [dbo].[T] WITH (NOLOCK, ROWLOCK), T (NOLOCK)",
         "SELECT T.A, T.B FROM T, T, [T], T"},
        {"SELECT SCOPE_IDENTITY(), @@IDENTITY", "SELECT last_insert_rowid(), last_insert_rowid()"},
        {"SELECT A FROM T WHERE A !< 1 AND B !> 2 AND C != 3", "SELECT A FROM T WHERE A >= 1 AND B <= 2 AND C != 3"},
        {"SELECT 'never closed", "SELECT 'never closed"},
    };
    Db::SqliteDialect dialect;
    for (const TokenCase& c : cases) EXPECT_EQ(dialect.adaptText(str(c.server)), str(c.adapted)) << c.server;

    // An unclosed literal reaches the engine, which refuses it.
    DialectFixture db;
    EXPECT_TRUE(db.runAll(dialect.adapt(QStringLiteral("SELECT 'never closed"))).startsWith(u"error"));
    // A literal holding what looks like a statement stays one value.
    const auto st = dialect.adapt(QStringLiteral("SELECT 'x''; DELETE FROM T --' AS v"));
    ASSERT_EQ(st.size(), 1);
    EXPECT_EQ(st[0].params, QVector<QVariant>{QStringLiteral("x'; DELETE FROM T --")});
    EXPECT_EQ(db.run(st[0]), QStringLiteral("x'; DELETE FROM T --"));
}

// The server's "+" on values whose types only the engine knows.
TEST(SqliteDialect, PlusJoinsTextsAndAddsNumbers) {
    const TokenCase cases[] = {
        {"SELECT 'a' + 'b' + 'c'", "abc"},
        {"SELECT 'a' + NULL", "NULL"},
        {"SELECT ' 5' + 3", "8"},
        {"SELECT 2 * 3 + 1, 1 + 2 * 3, (1 + 2) * 3, 10 - 2 + 1", "7|7|9|9"},
        {"SELECT CLAVE + '=' + VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'DEPOSITODEFAULT'", "DEPOSITODEFAULT=   1"},
        {"SELECT X_ULTIMO_NRO + TALONARIO, X_ULTIMO_NRO + '3', CODIGO + SISTEMA FROM V_TA_CPTE WHERE CODIGO = 'PE'",
         "58|60|PE  STOCK"},
        {"SELECT -X_ULTIMO_NRO + TALONARIO - 1 + TALONARIO FROM V_TA_CPTE WHERE CODIGO = 'PE'", "-56"},
        {"SELECT CASE WHEN TALONARIO = 1 THEN 'uno' ELSE 'otro' END + '!' FROM V_TA_CPTE WHERE CODIGO = 'PE'", "uno!"},
        {"SELECT UPPER(SISTEMA) + LOWER('ÁB') FROM V_TA_CPTE WHERE CODIGO = 'OC'", "CONTABLEáb"},
    };
    Db::SqliteDialect dialect;
    DialectFixture db;
    for (const TokenCase& c : cases) EXPECT_EQ(db.runAll(dialect.adapt(str(c.server))), str(c.adapted)) << c.server;
}

}  // namespace

namespace {

// Malformed and odd statements: the dialect never crashes or hangs, and the
// engine refuses what it cannot run.
// A statement is first compared with the shape adapted last: texts that
// share its beginning, stop short of it, run past it, differ only in a
// literal's kind or hold characters the shape must escape all get what a
// dialect that has kept nothing gives them, in any order.
TEST(SqliteDialect, AShapeIsNeverTakenForTheOneBefore) {
    const QString texts[] = {
        QStringLiteral("SELECT A FROM T WHERE B = 1"),
        QStringLiteral("SELECT A FROM T WHERE B = 'x'"),
        QStringLiteral("SELECT A FROM T WHERE B = 1 AND C = 2"),
        QStringLiteral("SELECT A FROM T WHERE B"),
        QStringLiteral("SELECT A FROM T WHERE B = 1"),
        QStringLiteral("SELECT A FROM T WHERE B LIKE 'x%'"),
        QStringLiteral("SELECT A FROM T WHERE B LIKE '%x'"),
        QStringLiteral("SELECT A FROM T WHERE B LIKE 'y%'"),
        QStringLiteral("SELECT [A\u0001] FROM T WHERE B = 1"),
        QStringLiteral("SELECT [A\u0002] FROM T WHERE B = 1"),
        QStringLiteral("SELECT [A\u0001] FROM T WHERE B = 'z'"),
        QStringLiteral("SELECT [A\u0003\u0004\u0001\u0002] FROM T"),
        QStringLiteral("SELECT [A\u0004] FROM T"),
        QStringLiteral("SELECT A FROM T WHERE B = 2"),
        QString(),
        QStringLiteral("SELECT A FROM T WHERE B = 3; SELECT A FROM T WHERE B = 4"),
        QStringLiteral("SELECT A FROM T WHERE B = 5"),
    };
    Db::SqliteDialect kept(DialectFixture::dateColumns(), {QStringLiteral("B")});
    for (int round = 0; round < 2; ++round)
        for (const QString& text : texts) {
            SCOPED_TRACE(text.toStdString());
            const auto got = kept.adapt(text);
            const auto fresh = Db::SqliteDialect(DialectFixture::dateColumns(), {QStringLiteral("B")}).adapt(text);
            ASSERT_EQ(got.size(), fresh.size());
            for (qsizetype k = 0; k < got.size(); ++k) {
                EXPECT_EQ(got[k].sql, fresh[k].sql);
                EXPECT_EQ(got[k].params, fresh[k].params);
            }
        }
}

TEST(SqliteDialect, RandomFragmentsNeverCrash) {
    const char* fragments[] = {
        "SELECT", "TOP",      "5",     "(",          ")",     "*",       "FROM",   "T",       "WITH",        "(NOLOCK)",
        "WHERE",  "A",        "=",     "'x'",        "N'y'",  "+",       "-",      "ISNULL",  "SUBSTRING",   "LEFT",
        "CASE",   "WHEN",     "THEN",  "ELSE",       "END",   "AND",     "OR",     "BETWEEN", "IN",          ",",
        "dbo",    ".",        "..",    "@ADMIN_X",   "IF",    "EXISTS",  "UPDATE", "SET",     "DELETE",      "INSERT",
        "INTO",   "VALUES",   "ORDER", "BY",         "GROUP", "COLLATE", "CI",     "CAST",    "AS",          "CONVERT",
        "int",    "datetime", "FECHA", "'01/02/26'", "\r",    "\r\n",    ";",      "BEGIN",   "TRANSACTION", "COMMIT",
        "[a b]",  "\"q\"",    "--c\n", "/*",         "*/",    "'",       "[",      "1.5",     "@@TRANCOUNT", "UNION",
        "ALL",    "LIMIT",    "NULL",  "||",         "<>",    ">=",      "NOT",
    };
    const int count = int(sizeof(fragments) / sizeof(fragments[0]));
    Db::SqliteDialect dialect({QStringLiteral("FECHA")});
    DialectFixture db;
    quint32 seed = 12345;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % 32768u);
    };
    for (int n = 0; n < 3000; ++n) {
        QString sql;
        const int length = 1 + next() % 24;
        for (int k = 0; k < length; ++k)
            sql += QString::fromUtf8(fragments[next() % count]) + (next() % 3 ? QStringLiteral(" ") : QString());
        const auto statements = dialect.adapt(sql);
        dialect.adaptText(sql);
        for (const auto& st : statements)
            if (st.kind == Kind::Sql) db.run(st);
    }
    SUCCEED();
}

}  // namespace

namespace {

TEST(SqliteDialect, LiteralsAreWrittenBackForDisplay) {
    EXPECT_EQ(Db::SqliteDialect::literal(QStringLiteral("It's")), QStringLiteral("'It''s'"));
    EXPECT_EQ(Db::SqliteDialect::literal(0.1), QStringLiteral("0.1"));
    EXPECT_EQ(Db::SqliteDialect::literal(-12LL), QStringLiteral("-12"));
    EXPECT_EQ(Db::SqliteDialect::literal(QVariant()), QStringLiteral("NULL"));
    Db::SqliteDialect dialect;
    EXPECT_EQ(dialect.adaptText(QStringLiteral("UPDATE T SET A = 0.1, B = 'x''y', [C?1] = -3 WHERE D = N'?2'")),
              QStringLiteral("UPDATE T SET A = 0.1, B = 'x''y', [C?1] = -3 WHERE D = '?2'"));
}

}  // namespace

namespace {
// Literals written by hand, as values of a statement.
QVector<Db::ValorSql> escritos(const QStringList& literales) {
    QVector<Db::ValorSql> valores;
    for (const QString& l : literales) valores.append(Db::ValorSql(l));
    return valores;
}
}  // namespace

// A statement given as its text with "?" places and its values apart makes
// the very statements its whole text makes: the same SQLite text, the same
// values of the same types, whether its shape was read before or not, and
// also where the values cannot be taken apart (the whole text is read then).
TEST(SqliteDialect, ValuesGivenApartMakeTheStatementsOfTheirText) {
    struct Caso {
        const char* forma;
        QStringList literales;
    };
    const QString insert =
        QStringLiteral("INSERT INTO V_MV_STOCK (ID,TC,IDCOMPROBANTE,Cantidad,FECHA) VALUES (?,?,?,?,?)");
    const Caso casos[] = {
        // The posting's form: texts, whole and decimal numbers, a date.
        {"INSERT INTO V_MV_STOCK (ID,TC,IDCOMPROBANTE,Cantidad,FECHA) VALUES (?,?,?,?,?)",
         {"10", "'PE  '", "'000100000057X'", "2.5", "'14/12/26'"}},
        // The same places with other values: the shape read above serves.
        {"INSERT INTO V_MV_STOCK (ID,TC,IDCOMPROBANTE,Cantidad,FECHA) VALUES (?,?,?,?,?)",
         {"11", "'O''Brien'", "'Pérez'", "0.000001", "'01/01/2027 10:30'"}},
        // Other kinds of value in the same places: a negative number, the
        // keyword NULL (in two spellings), the text NULL, an empty text.
        {"INSERT INTO V_MV_STOCK (ID,TC,IDCOMPROBANTE,Cantidad,FECHA) VALUES (?,?,?,?,?)",
         {"12", "NULL", "'NULL'", "-3", "null"}},
        {"INSERT INTO V_MV_STOCK (ID,TC,IDCOMPROBANTE,Cantidad,FECHA) VALUES (?,?,?,?,?)",
         {"13", "Null", "''", "-0.5", "''"}},
        // A minus after an operand is an operator: a value that starts with
        // one is no token of its own there.
        {"UPDATE V_MV_STOCK SET Cantidad = Cantidad ? WHERE ID = ?", {"-2", "10"}},
        {"UPDATE V_MV_STOCK SET Cantidad = Cantidad - ? WHERE ID = ?", {"-2", "10"}},
        // A literal of the text itself; a LIKE pattern; a value that is no literal.
        {"UPDATE V_MV_STOCK SET TC = ? WHERE IDCOMPROBANTE = 'X' AND ID = ?", {"'OT'", "11"}},
        {"SELECT ID FROM V_MV_STOCK WHERE TC LIKE ? AND ID > ?", {"'PE%'", "1"}},
        {"SELECT ID FROM V_MV_STOCK WHERE TC LIKE ? AND ID > ?", {"'%E'", "1"}},
        {"UPDATE V_MV_STOCK SET Cantidad = ? WHERE ID = ?", {"Cantidad + 1", "10"}},
        {"UPDATE V_MV_STOCK SET TC = ? WHERE ID = ?", {"N'OT'", "10"}},
        {"UPDATE V_MV_STOCK SET TC = ? WHERE ID = ?", {"'sin cerrar", "10"}},
        // A batch: read whole.
        {"DELETE FROM V_MV_STOCK WHERE ID = ? ; SELECT ?", {"99", "'x'"}},
    };
    Db::SqliteDialect apart(DialectFixture::dateColumns());
    Db::SqliteDialect whole(DialectFixture::dateColumns());
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        for (const Caso& c : casos) {
            const Db::SentenciaConValores s{QString::fromUtf8(c.forma), escritos(c.literales)};
            SCOPED_TRACE(s.texto().toStdString());
            const auto dados = apart.adaptValues(s.forma, s.valores);
            const auto leidos = whole.adapt(s.texto());
            ASSERT_EQ(dados.size(), leidos.size());
            for (qsizetype i = 0; i < dados.size(); ++i) {
                EXPECT_EQ(dados[i].kind, leidos[i].kind);
                EXPECT_EQ(dados[i].branch, leidos[i].branch);
                EXPECT_EQ(dados[i].sql, leidos[i].sql);
                ASSERT_EQ(dados[i].params.size(), leidos[i].params.size());
                for (qsizetype k = 0; k < dados[i].params.size(); ++k) {
                    EXPECT_EQ(dados[i].params[k].typeId(), leidos[i].params[k].typeId()) << k;
                    EXPECT_EQ(dados[i].params[k], leidos[i].params[k]) << k;
                }
            }
        }
    }
    // The posting's form was rewritten once for each kind of its values.
    Db::SqliteDialect una(DialectFixture::dateColumns());
    una.adaptValues(insert, escritos({"10", "'PE'", "'A'", "2.5", "'14/12/26'"}));
    una.adaptValues(insert, escritos({"11", "'OT'", "'B'", "3", "'15/12/26'"}));
    EXPECT_EQ(una.rewriteCount(), 1);

    // What they make runs on the fixture as the text would.
    DialectFixture db;
    EXPECT_EQ(
        db.runAll(una.adaptValues(insert, escritos({"20", "'O''Brien'", "'Pérez'", "-1.25", "'14/12/26 05:30'"}))),
        QString());
    EXPECT_EQ(db.query(QStringLiteral("SELECT ID, TC, IDCOMPROBANTE, Cantidad, FECHA FROM V_MV_STOCK WHERE ID = 20")),
              QStringLiteral("20|O'Brien|Pérez|-1.25|2026-12-14 05:30:00"));
}

// The values the literal routine makes (ConexionBD::Valor) go to the engine
// as they are, yet make the very statements the text of their literals
// makes: the same SQLite text, values of the same types and the same values
// (a date text assigned to a date column made a stored date, a number as its
// 15-digit literal reads, the text NULL and the empty number as the routine
// writes them), and the same stored rows.
TEST(SqliteDialect, TypedValuesMakeTheStatementsOfTheirLiterals) {
    using Db::ConexionBD;
    const QString apostrofo = QStringLiteral("'"), numero = QStringLiteral("@");
    struct Caso {
        const char* nombre;
        QVariant tc, comprobante, cantidad, fecha;
        const char* delimitadorCantidad = "@";
        const char* delimitadorComprobante = "'";
    };
    const QDateTime momento(QDate(2026, 12, 14), QTime(5, 30));
    const Caso casos[] = {
        {"posting", QStringLiteral("PE  "), QStringLiteral("O'Brien"), 2.5, momento},
        {"text NULL is the Null", QStringLiteral(" null "), QStringLiteral("Pérez"), 0.1 + 0.2,
         QStringLiteral("14/12/26")},
        {"empty number", QStringLiteral("OT"), QString(), QString(), QStringLiteral("01/01/2027 10:30")},
        {"text number with a comma", QStringLiteral("OT"), QStringLiteral("x"), QStringLiteral("-1,5"),
         QStringLiteral("no es fecha")},
        {"large and tiny", QStringLiteral("OT"), QStringLiteral("y"), 1e20, QVariant()},
        {"negative zero, single", QStringLiteral("OT"), QStringLiteral("z"), -0.0, QStringLiteral("")},
        {"float", QStringLiteral("OT"), QStringLiteral("w"), 0.1f, QStringLiteral("")},
        {"unsigned beyond 64 bits signed", QStringLiteral("OT"), QStringLiteral("v"),
         QVariant(std::numeric_limits<qulonglong>::max()), QStringLiteral("")},
        {"boolean and a whole text", QStringLiteral("OT"), QStringLiteral("u"), true, QStringLiteral("")},
        {"a literal as plain SQL", QStringLiteral("OT"), QStringLiteral("'t'"), QStringLiteral("12345678901234567"),
         QStringLiteral(""), "@", ""},
        {"a number written plain", QStringLiteral("OT"), QStringLiteral("s"), -7, QStringLiteral(""), ""},
    };
    const QString forma =
        QStringLiteral("INSERT INTO V_MV_STOCK (ID,TC,IDCOMPROBANTE,Cantidad,FECHA) VALUES (?,?,?,?,?)");
    Db::SqliteDialect apart(DialectFixture::dateColumns());
    Db::SqliteDialect whole(DialectFixture::dateColumns());
    DialectFixture porValores, porTexto;
    int id = 100;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ++id;
        const Db::SentenciaConValores s{
            forma,
            {ConexionBD::Valor(id, numero), ConexionBD::Valor(c.tc, apostrofo),
             ConexionBD::Valor(c.comprobante, QString::fromLatin1(c.delimitadorComprobante)),
             ConexionBD::Valor(c.cantidad, QString::fromLatin1(c.delimitadorCantidad)),
             ConexionBD::Valor(c.fecha, apostrofo)}};
        // Each value's literal is the literal routine's text.
        EXPECT_EQ(s.valores[3].literal(),
                  ConexionBD::FormateaLiteral(c.cantidad, QString::fromLatin1(c.delimitadorCantidad)));
        const auto dados = apart.adaptValues(s.forma, s.valores);
        const auto leidos = whole.adapt(s.texto());
        ASSERT_EQ(dados.size(), leidos.size());
        for (qsizetype i = 0; i < dados.size(); ++i) {
            EXPECT_EQ(dados[i].sql, leidos[i].sql);
            ASSERT_EQ(dados[i].params.size(), leidos[i].params.size());
            for (qsizetype k = 0; k < dados[i].params.size(); ++k) {
                EXPECT_EQ(dados[i].params[k].typeId(), leidos[i].params[k].typeId()) << k;
                EXPECT_EQ(dados[i].params[k], leidos[i].params[k]) << k;
            }
        }
        EXPECT_EQ(porValores.runAll(dados), QString());
        EXPECT_EQ(porTexto.runAll(leidos), QString());
    }
    const QString filas = QStringLiteral(
        "SELECT ID, quote(TC), quote(IDCOMPROBANTE), quote(Cantidad), quote(FECHA) FROM V_MV_STOCK WHERE ID > 100 "
        "ORDER BY ID");
    EXPECT_EQ(porValores.query(filas), porTexto.query(filas));
    EXPECT_EQ(porValores.query(QStringLiteral("SELECT quote(TC), quote(FECHA) FROM V_MV_STOCK WHERE ID = 101")),
              QStringLiteral("'PE  '|'2026-12-14 05:30:00'"));
    EXPECT_EQ(porValores.query(QStringLiteral("SELECT quote(TC), quote(Cantidad) FROM V_MV_STOCK WHERE ID = 102")),
              QStringLiteral("NULL|0.3"));

    // What the routine refuses it refuses as a value too.
    for (const QVariant& v : {QVariant(QStringLiteral("abc")), QVariant(momento)}) {
        try {
            ConexionBD::Valor(v, numero);
            ADD_FAILURE() << v.toString().toStdString();
        } catch (const AppError& e) {
            EXPECT_EQ(e.number(), AppError::TypeMismatch);
        }
    }
}
