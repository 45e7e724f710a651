#include <gtest/gtest.h>

#include "dialect_fixture.h"
#include "support/test_database.h"

// A LIKE whose pattern begins with a plain prefix gets a range an index can
// serve, beside the LIKE: the rows must be exactly those of the LIKE alone.

namespace {

QString str(const char* s) { return QString::fromUtf8(s); }

// Codes that sit at the edges of a prefix's range: case, trailing blanks,
// accents, characters that fold to ASCII letters, the characters just
// around the bound, digits and punctuation, and Null.
const char* const kCodes[] = {
    "NEL",     "nel",  "Nel   ", "NELSON", "nelson ", "NÉL",  "NÉLIDA", "nem",   "NEM",   "NEK", "NELZ",
    "NEL{",    "NEL~", "NEL ",   "NE",     "N",       "ne l", "NEL-1",  "NEL/2", "NEL.3", "ÑEL", "NEL\u00A0",
    "\u212AX", "kx",   "KX",     "KY",     "z9",      "Z",    "ZZ",     "z{",    "Z[",    "9A",  "99",
    "9:",      "a/b",  "A/C",    "A0",     "",        "   ",  "NELñ",   "nelß",  "NEL\t", "0",   "/",
};

// Patterns as the system writes them, with what they test.
struct LikeCase {
    const char* where;  // condition on T (ID, CODIGO text with CI, BIN text without a collation, NUM int)
    bool range;         // whether the range is added
};

const LikeCase kLikeCases[] = {
    {"CODIGO LIKE 'NEL%'", true},
    {"CODIGO LIKE 'nel%'", true},
    {"CODIGO LIKE N'NEL%'", true},
    {"CODIGO LIKE 'NEL'", true},    // no wildcard: the LIKE still decides
    {"CODIGO LIKE 'NEL %'", true},  // a blank in the prefix
    {"CODIGO LIKE 'NE_%'", true},   // the prefix ends at the wildcard
    {"CODIGO LIKE 'N%L'", true},
    {"CODIGO LIKE 'NÉ%'", true},  // the prefix ends before the accent
    {"CODIGO LIKE 'K%'", true},   // the Kelvin sign folds to k
    {"CODIGO LIKE 'Z%'", true},   // the bound after z, not after Z
    {"CODIGO LIKE 'z%'", true},
    {"CODIGO LIKE '9%'", true},
    {"CODIGO LIKE 'A/%'", true},
    {"CODIGO LIKE ' %'", true},
    {"CODIGO LIKE 'NEL[ -z]%'", true},
    {"T.CODIGO LIKE 'NEL%' AND ID > 0", true},
    {"(CODIGO LIKE 'NEL%' OR CODIGO LIKE 'Z%')", true},
    {"NOT CODIGO LIKE 'NEL%'", true},
    {"BIN LIKE 'NEL%'", true},  // a column without the collation keeps its rows
    {"CODIGO NOT LIKE 'NEL%'", false},
    {"CODIGO LIKE '%NEL%'", false},
    {"CODIGO LIKE '_EL%'", false},
    {"CODIGO LIKE '[N]EL%'", false},
    {"CODIGO LIKE 'ÑE%'", false},
    {"CODIGO LIKE 'NEL!%' ESCAPE '!'", false},
    {"CODIGO COLLATE Latin1_General_CI_AI LIKE 'NEL%'", false},
    {"CODIGO + 'X' LIKE 'NEL%'", false},
    {"NUM LIKE '1%'", false},  // not a text column: 12 sorts below every text
    {"LTRIM(CODIGO) LIKE 'NEL%'", false},
    {"ID IN (SELECT ID FROM T WHERE CODIGO LIKE 'NEL%')", true},  // a subquery in a condition
};

class LikeRange : public ::testing::Test {
protected:
    LikeRange() {
        EXPECT_EQ(db.exec(QStringLiteral("CREATE TABLE T (ID integer PRIMARY KEY, CODIGO varchar(25) COLLATE CI, "
                                         "BIN varchar(25), NUM int); CREATE INDEX T_CODIGO ON T (CODIGO); "
                                         "CREATE INDEX T_BIN ON T (BIN)")),
                  QString());
        int id = 0;
        for (const char* code : kCodes) {
            ++id;
            Db::SqliteStatement insert{Db::SqliteStatement::Kind::Sql,
                                       QStringLiteral("INSERT INTO T VALUES (?1, ?2, ?2, ?3)"),
                                       {qlonglong(id), str(code), qlonglong(id) * 7}};
            EXPECT_EQ(db.run(insert), QString());
        }
        EXPECT_EQ(db.exec(QStringLiteral("INSERT INTO T VALUES (100, NULL, NULL, NULL), (101, 'NELA', 'NELA', 1)")),
                  QString());
    }

    QString rows(const Db::SqliteDialect& dialect, const QString& where) {
        return db.runAll(
            dialect.adapt(QStringLiteral("SELECT ID FROM T WHERE ") + where + QStringLiteral(" ORDER BY ID")));
    }

    DialectFixture db;
    Db::SqliteDialect plain;  // knows no text columns: the LIKE alone
    Db::SqliteDialect ranged{{}, {QStringLiteral("CODIGO"), QStringLiteral("BIN")}};
};

TEST_F(LikeRange, KeepsExactlyTheRowsOfTheLike) {
    for (const LikeCase& c : kLikeCases) {
        SCOPED_TRACE(c.where);
        const QString where = str(c.where);
        const auto adapted = ranged.adapt(QStringLiteral("SELECT ID FROM T WHERE ") + where);
        ASSERT_EQ(adapted.size(), 1);
        EXPECT_EQ(adapted[0].sql.contains(u">="), c.range) << adapted[0].sql.toStdString();
        EXPECT_EQ(rows(ranged, where), rows(plain, where));
        // The LIKE alone gives what a plain comparison of every row gives.
        EXPECT_FALSE(rows(plain, where).startsWith(u"error"));
    }
    // The prefix cases find something, so the comparison above is not empty.
    EXPECT_EQ(rows(ranged, QStringLiteral("CODIGO LIKE 'NEL%'")),
              QStringLiteral("1;2;3;4;5;11;12;13;14;18;19;20;22;40;41;42;101"));
    EXPECT_EQ(rows(ranged, QStringLiteral("CODIGO LIKE 'K%'")), QStringLiteral("23;24;25;26"));
    EXPECT_EQ(rows(ranged, QStringLiteral("CODIGO LIKE 'Z%'")), QStringLiteral("27;28;29;30;31"));
}

TEST_F(LikeRange, TheIndexServesThePrefix) {
    auto plan = [&](const Db::SqliteDialect& dialect, const char* where) {
        Db::SqliteStatement st = dialect.adapt(QStringLiteral("SELECT ID FROM T WHERE ") + str(where))[0];
        st.sql.prepend(QStringLiteral("EXPLAIN QUERY PLAN "));
        return db.run(st);
    };
    EXPECT_TRUE(plan(ranged, "CODIGO LIKE 'NEL%'").contains(u"SEARCH T USING COVERING INDEX T_CODIGO"))
        << plan(ranged, "CODIGO LIKE 'NEL%'").toStdString();
    EXPECT_TRUE(plan(plain, "CODIGO LIKE 'NEL%'").contains(u"SCAN"));
    // A derived table may give the name to any value: no range.
    EXPECT_FALSE(ranged
                     .adapt(QStringLiteral("SELECT ID FROM (SELECT ID, NUM AS CODIGO FROM T) X WHERE CODIGO LIKE "
                                           "'1%'"))[0]
                     .sql.contains(u">="));
    EXPECT_FALSE(ranged
                     .adapt(QStringLiteral("SELECT ID FROM ((SELECT ID, NUM AS CODIGO FROM T)) X WHERE CODIGO "
                                           "LIKE '1%'"))[0]
                     .sql.contains(u">="));
    EXPECT_EQ(rows(ranged, QStringLiteral("ID IN (SELECT ID FROM (SELECT ID, NUM AS CODIGO FROM T) X WHERE CODIGO "
                                          "LIKE '1%')")),
              rows(plain, QStringLiteral("ID IN (SELECT ID FROM (SELECT ID, NUM AS CODIGO FROM T) X WHERE CODIGO "
                                         "LIKE '1%')")));
    // The same shape with a pattern that gives no prefix is a shape of its own: a scan.
    EXPECT_TRUE(plan(ranged, "CODIGO LIKE '%NEL%'").contains(u"SCAN"));
}

// What AdaptaSQL shows is the statement without the range, and adapting it
// again changes nothing.
TEST_F(LikeRange, AdaptedTextDoesNotShowTheRange) {
    const QString text = ranged.adaptText(QStringLiteral("SELECT ID FROM T with(nolock) WHERE CODIGO LIKE 'NEL%'"));
    EXPECT_EQ(text, QStringLiteral("SELECT ID FROM T WHERE CODIGO LIKE 'NEL%'"));
    EXPECT_EQ(ranged.adaptText(text), text);
    const auto run = ranged.adapt(QStringLiteral("SELECT ID FROM T WHERE CODIGO LIKE 'Nel-%'"));
    EXPECT_EQ(run[0].sql,
              QStringLiteral(
                  "SELECT ID FROM T WHERE (CODIGO LIKE ?1 AND CODIGO COLLATE CI >= ?2 AND CODIGO COLLATE CI < ?3)"));
    EXPECT_EQ(run[0].params,
              (QVector<QVariant>{QStringLiteral("Nel-%"), QStringLiteral("Nel-"), QStringLiteral("nel.")}));
}

// Through the database class on the schema, with the names it reads from the
// database: the article codes that begin with the pattern's prefix in any
// case or with trailing blanks, and none with an accent or past the prefix.
TEST(LikeRangeOnSchema, ArticleCodesByTheirBeginning) {
    TestDatabase db;
    db.exec(QStringLiteral("INSERT INTO V_TA_UNIDAD (IDUNIDAD, DESCRIPCION) VALUES ('UN', 'Unidad')"));
    for (const char* code : {"NEL01", "nel02", "NÉL03", "NEM04", "NEK05", "NEL06   "})
        db.exec(
            QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD) VALUES ('%1', 'x', 'UN')")
                .arg(str(code)));
    Db::RecordsetPtr rs;
    db.conexion().AbreRecordset(
        QStringLiteral("SELECT IDARTICULO FROM V_MA_ARTICULOS WHERE IDARTICULO LIKE 'nel%' ORDER BY IDARTICULO"), rs);
    ASSERT_TRUE(rs);
    QStringList found;
    for (; !rs->Eof(); rs->MoveNext()) found << rs->Fields(QStringLiteral("IDARTICULO")).toString();
    EXPECT_EQ(found, (QStringList{QStringLiteral("NEL01"), QStringLiteral("nel02"), QStringLiteral("NEL06   ")}));

    // A table made later that holds the name as a number: the name gets no
    // range from then on (a number sorts below every text).
    db.exec(QStringLiteral("CREATE TABLE NUMEROS (IDARTICULO int)"));
    db.exec(QStringLiteral("INSERT INTO NUMEROS (IDARTICULO) VALUES (12)"));
    db.exec(QStringLiteral("INSERT INTO NUMEROS (IDARTICULO) VALUES (21)"));
    EXPECT_EQ(db.valor(QStringLiteral("SELECT COUNT(*) FROM NUMEROS WHERE IDARTICULO LIKE '1%'")).toInt(), 1);
    EXPECT_EQ(db.valor(QStringLiteral("SELECT COUNT(*) FROM V_MA_ARTICULOS WHERE IDARTICULO LIKE 'NEL%'")).toInt(), 3);
}

}  // namespace
