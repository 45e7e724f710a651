#include <gtest/gtest.h>

#include "platform/db/conexion_bd.h"
#include "support/test_database.h"

namespace {

// A small keyed table of the tests' own.
void createTable(TestDatabase& db) {
    db.script(
        QStringLiteral("CREATE TABLE FALLOS (Clave int NOT NULL PRIMARY KEY, Texto varchar(20) COLLATE CI);"
                       "INSERT INTO FALLOS VALUES (0, 'cero'), (1, 'uno'), (2, 'dos')"));
}

long rows(TestDatabase& db, const QString& where = QString()) {
    return db.valor(QStringLiteral("SELECT COUNT(*) FROM FALLOS") + where).toLongLong();
}

}  // namespace

// The statement cache knows a statement by its shape: its text with the
// literals taken out. A text that holds the characters the shape uses for
// its own marks must still be a shape of its own.
TEST(DbReliability, MarkerCharactersInTheTextNeverPassForAnotherShape) {
    TestDatabase db;
    createTable(db);
    Db::ConexionBD& c = db.conexion();
    // Each mark against a string and a number literal in its place.
    for (const QChar mark : {QChar(1), QChar(2), QChar(3), QChar(0)}) {
        for (const QString& literal : {QStringLiteral("'1'"), QStringLiteral("1")}) {
            SCOPED_TRACE(QString(QString::number(mark.unicode()) + u' ' + literal).toStdString());
            // The valid text first: the raw mark must not run as its rewrite.
            EXPECT_TRUE(c.Ejecuta(QStringLiteral("DELETE FROM FALLOS WHERE Clave = %1 AND Clave > 5").arg(literal)));
            EXPECT_FALSE(c.Ejecuta(QStringLiteral("DELETE FROM FALLOS WHERE Clave = ") + mark +
                                   QStringLiteral(" AND Clave > 5")));
            EXPECT_FALSE(c.Ejecuta(QStringLiteral("DELETE FROM FALLOS WHERE Clave = 9 AND Clave = ") + mark));
            EXPECT_EQ(rows(db), 3);
            // The failing text first: the valid one must not find its rewrite.
            EXPECT_FALSE(c.Ejecuta(QStringLiteral("UPDATE FALLOS SET Texto = 'y' WHERE Clave = ") + mark));
            EXPECT_TRUE(c.Ejecuta(QStringLiteral("UPDATE FALLOS SET Texto = 'y' WHERE Clave = %1").arg(literal)));
            EXPECT_EQ(rows(db, QStringLiteral(" WHERE Texto = 'y'")), 1);
            db.exec(QStringLiteral("UPDATE FALLOS SET Texto = 'uno' WHERE Clave = 1"));
        }
    }
    // A number kept in the text (ORDER BY 1) beside a name that holds the marks.
    Db::RecordsetPtr rs;
    const QString name = QStringLiteral("x") + QChar(1) + u'1' + QChar(1);
    c.AbreRecordset(QStringLiteral("SELECT Clave AS [%1] FROM FALLOS ORDER BY 1").arg(name), rs);
    EXPECT_EQ(rs->FieldName(0), name);
}
