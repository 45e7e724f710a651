#include <gtest/gtest.h>

#include <QDateTime>

#include "platform/db/conexion_bd.h"
#include "support/error_number.h"
#include "support/test_database.h"

#include <functional>
#include "support/rutas.h"

namespace {

void createMovements(TestDatabase& db) {
    db.script(QStringLiteral(
        "CREATE TABLE MV_PRUEBA (Id int NOT NULL PRIMARY KEY, TC varchar(4) COLLATE CI NOT NULL, "
        "Deposito varchar(4) COLLATE CI, Cantidad money, Fecha datetime, Anulado bit, Obs varchar(50) COLLATE CI)"));
}

// A row of every kind of value, and one of Nulls, zero and false.
void insertTwoMovements(TestDatabase& db) {
    db.exec(QStringLiteral("INSERT INTO MV_PRUEBA VALUES (1, 'PE  ', '   1', 12.5, '2024-03-05 14:30:00', 1, '')"));
    db.exec(QStringLiteral("INSERT INTO MV_PRUEBA VALUES (2, 'PE', NULL, 0, NULL, 0, NULL)"));
}

}  // namespace

EN_CADA_RUTA(DbRecordset);

TEST_P(DbRecordset, FieldsAreTypedFromTheDeclaredColumnTypes) {
    TestDatabase db;
    createMovements(db);
    insertTwoMovements(db);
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

TEST_P(DbRecordset, NavigationAndTheMissingFieldAndRowErrors) {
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

// A field read as text gives what Fields gives when that is a text, and
// nothing for any other value (a number, a date, a flag, a Null), on a
// read that streams its rows and on one read whole (after moving back).
TEST_P(DbRecordset, AFieldReadAsTextIsWhatFieldsGivesForText) {
    TestDatabase db;
    createMovements(db);
    insertTwoMovements(db);
    Db::RecordsetPtr rs;
    db.conexion().AbreRecordset(QStringLiteral("SELECT *, 'x' AS Letra, 3 AS Tres FROM MV_PRUEBA ORDER BY Id"), rs);
    auto compara = [&](const char* donde) {
        for (; !rs->Eof(); rs->MoveNext())
            for (int i = 0; i < rs->FieldCount(); ++i) {
                SCOPED_TRACE(std::string(donde) + " " + rs->FieldName(i).toStdString());
                const QVariant valor = rs->Fields(i);
                QString texto = QStringLiteral("sin tocar");
                const bool esTexto = rs->TextoCampo(i, texto);
                EXPECT_EQ(esTexto, valor.typeId() == QMetaType::QString);
                EXPECT_EQ(texto, esTexto ? valor.toString() : QStringLiteral("sin tocar"));
            }
    };
    compara("streamed");
    rs->MoveFirst();
    compara("whole");
    // Past the last row there is no field to read, as with Fields.
    QString sobra;
    EXPECT_THROW(rs->TextoCampo(0, sobra), AppError);
}

// A field asked by name is the first column of that name without case,
// however often a read is asked (the first few names are looked for along
// the columns, the rest through an index of them).
TEST_P(DbRecordset, AFieldByNameIsTheSameColumnHoweverOftenItIsAsked) {
    TestDatabase db;
    createMovements(db);
    db.exec(QStringLiteral("INSERT INTO MV_PRUEBA (Id, TC, Obs) VALUES (7, 'PE', 'nota')"));
    Db::RecordsetPtr rs;
    db.conexion().AbreRecordset(
        QStringLiteral("SELECT Id, TC, Obs AS Nota, TC AS ID, Id AS Otro FROM MV_PRUEBA"), rs);
    const struct {
        const char* nombre;
        QVariant valor;  // invalid: no such field
    } casos[] = {
        {"id", 7}, {"ID", 7}, {"tc", QStringLiteral("PE")}, {"NOTA", QStringLiteral("nota")},
        {"nOtA", QStringLiteral("nota")}, {"otro", 7}, {"Nada", QVariant()}, {"Not", QVariant()},
    };
    for (int vuelta = 0; vuelta < 3; ++vuelta)
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(c.nombre) + " in round " + std::to_string(vuelta));
            const QString nombre = QString::fromUtf8(c.nombre);
            EXPECT_EQ(rs->HasField(nombre), c.valor.isValid());
            if (c.valor.isValid())
                EXPECT_EQ(rs->Fields(nombre).toString(), c.valor.toString());
            else
                EXPECT_THROW(rs->Fields(nombre), AppError);
        }
}

TEST_P(DbRecordset, TextComparesWithoutCaseAndTrailingBlanks) {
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

// A read-only recordset longer than one batch of rows: every row in order,
// then the moves a forward-only cursor lacks, at the row the caller was on.
TEST_P(DbRecordset, LongReadOnlyResultsAreReadAsTheyMoveAndKeepEveryMove) {
    TestDatabase db;
    createMovements(db);
    const int filas = 3 * 256 + 5;
    db.script(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                             "INSERT INTO MV_PRUEBA (Id, TC, Cantidad) SELECT i, 'PE', i * 0.5 FROM n")
                  .arg(filas));
    const QString sql = QStringLiteral("SELECT Id, Cantidad FROM MV_PRUEBA ORDER BY Id");
    Db::RecordsetPtr rs;
    db.conexion().AbreRecordset(sql, rs);
    int leidas = 0;
    for (; !rs->Eof(); rs->MoveNext()) {
        ++leidas;
        ASSERT_EQ(rs->Fields(QStringLiteral("id")).toInt(), leidas);
        ASSERT_DOUBLE_EQ(rs->Fields(1).toDouble(), leidas * 0.5);
    }
    EXPECT_EQ(leidas, filas);
    EXPECT_FALSE(rs->BOF());
    EXPECT_EQ(errorOf([&] { rs->Fields(0); }), 3021);
    EXPECT_EQ(errorOf([&] { rs->MoveNext(); }), 3021);
    rs->MovePrevious();
    EXPECT_EQ(rs->Fields(0).toInt(), filas);

    struct Caso {
        const char* que;
        int avanza;
        std::function<void(Db::Recordset&)> mueve;
        int id;  // the current row after it; 0: EOF
        long cuenta;
    };
    const Caso casos[] = {
        {"RecordCount keeps the row", 300, [](Db::Recordset&) {}, 301, filas},
        {"MoveFirst", 300, [](Db::Recordset& r) { r.MoveFirst(); }, 1, filas},
        {"MovePrevious", 300, [](Db::Recordset& r) { r.MovePrevious(); }, 300, filas},
        {"MoveLast", 3, [](Db::Recordset& r) { r.MoveLast(); }, filas, filas},
    };
    for (const Caso& c : casos) {
        db.conexion().AbreRecordset(sql, rs);
        for (int i = 0; i < c.avanza; ++i) rs->MoveNext();
        c.mueve(*rs);
        EXPECT_EQ(rs->RecordCount(), c.cuenta) << c.que;
        EXPECT_EQ(rs->Eof() ? 0 : rs->Fields(0).toInt(), c.id) << c.que;
        rs->MoveNext();
        EXPECT_EQ(rs->Eof() ? 0 : rs->Fields(0).toInt(), c.id == filas ? 0 : c.id + 1) << c.que;
    }
    rs->Close();
    EXPECT_EQ(errorOf([&] { rs->Eof(); }), 3704);
}

// Writes, schema changes and transactions run on the connection while a long
// read-only recordset is half read: the recordset goes on with the rows it
// had when it opened, and nothing fails for it.
TEST_P(DbRecordset, WritesWhileALongRecordsetIsOpenSeeNoLockAndChangeNoRow) {
    TestDatabase db;
    createMovements(db);
    db.script(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
                             "INSERT INTO MV_PRUEBA (Id, TC, Cantidad) SELECT i, 'PE', i FROM n"));
    Db::ConexionBD& c = db.conexion();
    Db::RecordsetPtr rs;
    c.AbreRecordset(QStringLiteral("SELECT Id, Cantidad FROM MV_PRUEBA ORDER BY Id"), rs);
    int leidas = 0;
    for (; !rs->Eof(); rs->MoveNext()) {
        ++leidas;
        ASSERT_EQ(rs->Fields(1).toInt(), leidas) << "a row read after the writes changed";
        if (leidas == 10) {
            c.Conexion().BeginTrans();
            ASSERT_TRUE(c.Ejecuta(QStringLiteral("UPDATE MV_PRUEBA SET Cantidad = -1")));
            ASSERT_TRUE(c.Ejecuta(QStringLiteral("INSERT INTO MV_PRUEBA (Id, TC) VALUES (5000, 'PE')")));
            c.Conexion().RollbackTrans();
            ASSERT_TRUE(c.Ejecuta(QStringLiteral("DELETE FROM MV_PRUEBA WHERE Id > 500")));
            ASSERT_TRUE(c.Ejecuta(QStringLiteral("CREATE TABLE OTRA (X int)")));
        }
    }
    EXPECT_EQ(leidas, 1000);
    EXPECT_EQ(db.valor(QStringLiteral("SELECT COUNT(*) FROM MV_PRUEBA")).toInt(), 500);

    // A short result lets go of the engine when it opens: another connection
    // writes at once.
    c.AbreRecordset(QStringLiteral("SELECT Id FROM MV_PRUEBA WHERE Id < 5"), rs);
    auto otra = db.conecta(db.empresa());
    ASSERT_TRUE(otra->EstaConectada());
    otra->Conexion().setCommandTimeout(1);
    EXPECT_TRUE(otra->Ejecuta(QStringLiteral("UPDATE MV_PRUEBA SET Obs = 'x' WHERE Id = 1")));
    EXPECT_EQ(rs->Fields(0).toInt(), 1);
}

// A read opened again after its table was made anew reads the columns and
// the types the table has now, also when it was read before under the old
// ones (the engine prepares the statement again).
TEST_P(DbRecordset, AReadAfterItsTableWasMadeAnewTypesItsFieldsAnew) {
    TestDatabase db;
    createMovements(db);
    Db::ConexionBD& c = db.conexion();
    ASSERT_TRUE(c.Ejecuta(QStringLiteral("INSERT INTO MV_PRUEBA (Id, TC, Cantidad) VALUES (1, 'PE', 2.5)")));
    const QString sql = QStringLiteral("SELECT * FROM MV_PRUEBA WHERE Id = 1");
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        Db::RecordsetPtr rs;
        c.AbreRecordset(sql, rs);
        ASSERT_FALSE(rs->Eof());
        EXPECT_EQ(rs->Fields(QStringLiteral("Cantidad")).typeId(), QMetaType::Double);
        c.CierraRecordset(rs);
    }
    ASSERT_TRUE(c.Ejecuta(QStringLiteral("DROP TABLE MV_PRUEBA")));
    ASSERT_TRUE(c.Ejecuta(QStringLiteral(
        "CREATE TABLE MV_PRUEBA (Id int NOT NULL PRIMARY KEY, Cantidad varchar(10) COLLATE CI, Extra bit)")));
    ASSERT_TRUE(c.Ejecuta(QStringLiteral("INSERT INTO MV_PRUEBA (Id, Cantidad, Extra) VALUES (1, '2.50', 1)")));
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        Db::RecordsetPtr rs;
        c.AbreRecordset(sql, rs);
        ASSERT_FALSE(rs->Eof());
        EXPECT_EQ(rs->FieldCount(), 3);
        EXPECT_EQ(rs->Fields(QStringLiteral("Cantidad")), QVariant(QStringLiteral("2.50")));
        EXPECT_EQ(rs->Fields(QStringLiteral("Extra")), QVariant(true));
        c.CierraRecordset(rs);
    }
}
