#include <gtest/gtest.h>

#include <QDateTime>

#include "platform/db/conexion_bd.h"
#include "support/test_database.h"

namespace {

void createMovements(TestDatabase& db) {
    db.script(QStringLiteral(
        "CREATE TABLE MV_PRUEBA (Id int NOT NULL PRIMARY KEY, TC varchar(4) COLLATE CI NOT NULL, "
        "Deposito varchar(4) COLLATE CI, Cantidad money, Fecha datetime, Anulado bit, Obs varchar(50) COLLATE CI)"));
}

}  // namespace

TEST(DbRecordset, FieldsAreTypedFromTheDeclaredColumnTypes) {
    TestDatabase db;
    createMovements(db);
    db.exec(QStringLiteral("INSERT INTO MV_PRUEBA VALUES (1, 'PE  ', '   1', 12.5, '2024-03-05 14:30:00', 1, '')"));
    db.exec(QStringLiteral("INSERT INTO MV_PRUEBA VALUES (2, 'PE', NULL, 0, NULL, 0, NULL)"));
    Db::RecordsetPtr rs;
    db.conexion().AbreRecordset(QStringLiteral("SELECT * FROM MV_PRUEBA ORDER BY Id"), rs);
    ASSERT_FALSE(rs->BOF());
    EXPECT_EQ(rs->Fields(QStringLiteral("tc")), QVariant(QStringLiteral("PE  ")));
    EXPECT_EQ(rs->Fields(QStringLiteral("Id")).typeId(), QMetaType::Int);
    EXPECT_EQ(rs->Fields(QStringLiteral("Cantidad")).typeId(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(rs->Fields(QStringLiteral("Cantidad")).toDouble(), 12.5);
    const QVariant fecha = rs->Fields(QStringLiteral("FECHA"));
    ASSERT_EQ(fecha.typeId(), QMetaType::QDateTime);
    EXPECT_EQ(fecha.toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(14, 30)));
    EXPECT_EQ(rs->Fields(QStringLiteral("Anulado")), QVariant(true));
    // Empty text, zero and Null stay apart.
    const QVariant obs = rs->Fields(QStringLiteral("Obs"));
    EXPECT_FALSE(obs.isNull());
    EXPECT_EQ(obs, QVariant(QString()));

    rs->MoveNext();
    EXPECT_TRUE(rs->Fields(QStringLiteral("Deposito")).isNull());
    EXPECT_TRUE(rs->Fields(QStringLiteral("Fecha")).isNull());
    EXPECT_TRUE(rs->Fields(QStringLiteral("Obs")).isNull());
    const QVariant zero = rs->Fields(QStringLiteral("Cantidad"));
    EXPECT_FALSE(zero.isNull());
    EXPECT_EQ(zero.toDouble(), 0.0);
    EXPECT_EQ(rs->Fields(QStringLiteral("Anulado")), QVariant(false));

    // Expressions take the type of their value.
    db.conexion().AbreRecordset(QStringLiteral("SELECT COUNT(*), MAX(Cantidad), 'x' FROM MV_PRUEBA"), rs);
    EXPECT_EQ(rs->Fields(0).toLongLong(), 2);
    EXPECT_DOUBLE_EQ(rs->Fields(1).toDouble(), 12.5);
    EXPECT_EQ(rs->Fields(2), QVariant(QStringLiteral("x")));
}

TEST(DbRecordset, NavigationAndTheMissingFieldAndRowErrors) {
    TestDatabase db;
    createMovements(db);
    for (int i = 1; i <= 3; ++i) db.exec(QStringLiteral("INSERT INTO MV_PRUEBA (Id, TC) VALUES (%1, 'PE')").arg(i));
    Db::RecordsetPtr rs;
    db.conexion().AbreRecordset(QStringLiteral("SELECT Id, TC, Id AS Otro, TC AS Id FROM MV_PRUEBA ORDER BY Id"), rs);
    EXPECT_EQ(rs->RecordCount(), 3);
    EXPECT_EQ(rs->FieldCount(), 4);
    EXPECT_EQ(rs->FieldName(2), QStringLiteral("Otro"));
    EXPECT_TRUE(rs->HasField(QStringLiteral("OTRO")));
    EXPECT_FALSE(rs->HasField(QStringLiteral("Nada")));
    // Of two columns with one name, the first.
    EXPECT_EQ(rs->Fields(QStringLiteral("id")).toInt(), 1);

    QList<int> seen;
    while (!rs->Eof()) {
        seen << rs->Fields(0).toInt();
        rs->MoveNext();
    }
    EXPECT_EQ(seen, (QList<int>{1, 2, 3}));
    try {
        rs->Fields(0);
        FAIL();
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), AppError::NoCurrentRecord);
    }
    EXPECT_THROW(rs->MoveNext(), AppError);
    rs->MoveLast();
    EXPECT_EQ(rs->Fields(0).toInt(), 3);
    rs->MovePrevious();
    rs->MovePrevious();
    rs->MovePrevious();
    EXPECT_TRUE(rs->BOF());
    rs->MoveFirst();
    EXPECT_EQ(rs->Fields(0).toInt(), 1);
    try {
        rs->Fields(QStringLiteral("Nada"));
        FAIL();
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), AppError::ItemNotFound);
    }
    EXPECT_THROW(rs->Fields(9), AppError);

    db.conexion().AbreRecordset(QStringLiteral("SELECT * FROM MV_PRUEBA WHERE Id > 10"), rs);
    EXPECT_TRUE(rs->BOF());
    EXPECT_TRUE(rs->Eof());
    EXPECT_EQ(rs->RecordCount(), 0);
    db.conexion().CierraRecordset(rs);
    EXPECT_EQ(rs, nullptr);

    // A failing statement raises into the caller.
    EXPECT_THROW(db.conexion().AbreRecordset(QStringLiteral("SELECT * FROM NO_EXISTE"), rs), AppError);
}

TEST(DbRecordset, TextComparesWithoutCaseAndTrailingBlanks) {
    TestDatabase db;
    createMovements(db);
    db.exec(QStringLiteral("INSERT INTO MV_PRUEBA (Id, TC, Obs) VALUES (1, 'PE  ', 'x')"));
    db.exec(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('DEPOSITODEFAULT', '   1')"));
    Db::ConexionBD& c = db.conexion();
    EXPECT_EQ(
        c.BuscaValor(QStringLiteral("MV_PRUEBA"), QStringLiteral("PE"), QStringLiteral("Obs"), QStringLiteral("TC")),
        QVariant(QStringLiteral("x")));
    EXPECT_EQ(c.BuscaValor(QStringLiteral("TA_CONFIGURACION"), QStringLiteral("depositodefault "),
                           QStringLiteral("VALOR"), QStringLiteral("CLAVE")),
              QVariant(QStringLiteral("   1")));
    Db::RecordsetPtr rs;
    c.AbreRecordset(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'depositodefault '"), rs);
    EXPECT_FALSE(rs->Eof());
}
