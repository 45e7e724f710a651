/*
 * Exercises recordsets that write their changes back by a table's key. The parser that decides
 * whether a SELECT reads a single table is checked first, then changes, new rows and deletions
 * over the SQLite driver, and finally the same against a real server when one is configured. The
 * fixture switches process-wide settings, creates tables with different kinds of keys and records
 * the statements sent to the driver. Its textos() empties that record on each call, so a test sees
 * only what was sent since it last asked, and it must call it at the right moments.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>

#include "platform/db/conexion_bd.h"
#include "platform/db/odbc_backend.h"
#include "platform/db/sqlite_dialect.h"
#include "platform/error.h"
#include "support/rutas.h"
#include "support/test_database.h"

// Updatable recordsets as a server writes them back: rows found again by
// their table's key, through statements that name the row by it. The SQLite
// driver's route is told to take that path, so it runs here without a server.

TEST(SelectDeUnaTabla, FindsTheOneTableAndWhatEachItemReads) {
    struct Caso {
        const char* sql;
        QStringList tabla;  // empty: not a select of one table
        // One entry per item of the select list, holding the source column and not its alias:
        // "[Obs] AS Nota" gives Obs and "a.*" gives "*". An expression or constant gives an empty
        // text, which keeps the later entries in their positions.
        QStringList columnas;
    };
    // The table's name is split at its dots, keeping empty parts: empresa..MA_CUENTAS gives three,
    // the middle one empty. A FROM, comma or JOIN inside a quoted text, or a subquery in the
    // WHERE, must not mislead the parser. The rejected forms include those whose result rows do
    // not each stand for one row of one table, such as DISTINCT, GROUP BY, UNION and joins.
    const Caso casos[] = {
        {"SELECT * FROM MV_PRUEBA", {"MV_PRUEBA"}, {"*"}},
        {"select  top 1 * from AUX_ERR  with(nolock) ", {"AUX_ERR"}, {"*"}},
        {"SELECT TOP (5) a.*, [Obs] AS Nota, Id x, Cantidad * 2 AS Doble, 'k' FROM dbo.[MV PRUEBA] a (NOLOCK) "
         "WHERE Id IN (SELECT Id FROM OTRA) ORDER BY 1",
         {"dbo", "MV PRUEBA"},
         {"*", "Obs", "Id", "", ""}},
        {"SELECT Codigo FROM empresa..MA_CUENTAS AS c WITH (NOLOCK, ROWLOCK);",
         {"empresa", "", "MA_CUENTAS"},
         {"Codigo"}},
        {"SELECT USUARIO, TAREA FROM @Admin_TA_TAREAS WHERE USUARIO = 'a,b FROM x JOIN y'",
         {"@Admin_TA_TAREAS"},
         {"USUARIO", "TAREA"}},
        {"SELECT DISTINCT TC FROM MV_PRUEBA", {}, {}},
        {"SELECT a.Id FROM MV_PRUEBA a JOIN OTRA b ON a.Id = b.Id", {}, {}},
        {"SELECT a.Id FROM MV_PRUEBA a, OTRA b", {}, {}},
        {"SELECT TC, COUNT(*) FROM MV_PRUEBA GROUP BY TC", {}, {}},
        {"SELECT Id FROM MV_PRUEBA UNION SELECT Id FROM OTRA", {}, {}},
        {"SELECT Id FROM (SELECT Id FROM MV_PRUEBA) d", {}, {}},
        {"SELECT Id INTO COPIA FROM MV_PRUEBA", {}, {}},
        {"SELECT 1; SELECT Id FROM MV_PRUEBA", {}, {}},
        {"SELECT * FROM MV_PRUEBA ORDER BY TC, Id", {"MV_PRUEBA"}, {"*"}},
        {"SELECT getdate()", {}, {}},
        {"UPDATE MV_PRUEBA SET Obs = 'x'", {}, {}},
    };
    for (const Caso& c : casos) {
        Db::SelectDeUnaTabla s;
        const bool una = Db::selectDeUnaTabla(QString::fromUtf8(c.sql), &s);
        EXPECT_EQ(una, !c.tabla.isEmpty()) << c.sql;
        if (!una) continue;
        EXPECT_EQ(s.tabla, c.tabla) << c.sql;
        EXPECT_EQ(s.columnas, c.columnas) << c.sql;
        // finLista is the offset of the FROM that ends the select list, the point just after which
        // the caller's columns stop; key columns can be added right before it.
        EXPECT_TRUE(QString::fromUtf8(c.sql).mid(s.finLista).startsWith(QStringLiteral("FROM"), Qt::CaseInsensitive))
            << c.sql;
    }
}

namespace {

// Prepares the driver's route and the key lookup in the constructor, the tables and the statement
// recorder in SetUp, and undoes the settings in the destructor. The order matters: TestDatabase
// must be created after the route has been chosen.
class DbClavesServidor : public ::testing::Test {
protected:
    // The previous route is saved here, before the body replaces it.
    DbClavesServidor() : previa_(Db::rutaLocal()) {
        Db::setRutaLocal(Db::RutaLocal::ControladorSqlite);
        Db::OdbcBackend::setClavesPorCatalogo(true);
    }
    ~DbClavesServidor() override {
        // The observer captures `this` and appends to textos_. Members die in reverse order of
        // declaration, so textos_ goes before db_; an observer still set while the database closes
        // could write to a list already destroyed.
        Db::OdbcBackend::setObservadorTextos(nullptr);
        // Goes back to false outright, while the route returns to the value saved on entry.
        Db::OdbcBackend::setClavesPorCatalogo(false);
        Db::setRutaLocal(previa_);
    }
    void SetUp() override {
        db_ = std::make_unique<TestDatabase>();
        // One table for each way of finding a row: a key the caller gives (T_UNA), one the table
        // gives (T_AUTO), one of two columns (T_DOS), a unique index without a primary key
        // (T_UNICO), and nothing at all (T_SIN).
        db_->script(QStringLiteral(
            "CREATE TABLE T_UNA (Id int NOT NULL PRIMARY KEY, Nombre varchar(20) COLLATE CI, Alta datetime);"
            "CREATE TABLE T_AUTO (Id integer PRIMARY KEY AUTOINCREMENT, Nombre varchar(20) COLLATE CI "
            "DEFAULT 'sin nombre');"
            "CREATE TABLE T_DOS (Tc varchar(4) COLLATE CI NOT NULL, Nro int NOT NULL, Obs varchar(20) COLLATE CI, "
            "PRIMARY KEY (Tc, Nro));"
            "CREATE TABLE T_UNICO (Codigo varchar(4) COLLATE CI NOT NULL, Obs varchar(20) COLLATE CI);"
            "CREATE UNIQUE INDEX IX_T_UNICO ON T_UNICO (Codigo);"
            "CREATE TABLE T_SIN (Nombre varchar(20) COLLATE CI, Cantidad int);"
            "INSERT INTO T_UNA VALUES (1, 'uno', NULL), (2, 'dos', NULL), (3, 'tres', NULL);"
            "INSERT INTO T_DOS VALUES ('PE', 1, 'a'), ('PE', 2, 'b'), ('OT', 1, 'c');"
            "INSERT INTO T_UNICO VALUES ('A', 'a'), ('B', 'b');"
            "INSERT INTO T_SIN VALUES ('uno', 1), ('dos', 2);"));
        // Installed after the script, so the statements that create and fill the tables are not
        // recorded.
        Db::OdbcBackend::setObservadorTextos([this](const QString& t) { textos_.append(t); });
    }

    Db::ConexionBD& c() { return db_->conexion(); }
    // Asks for a dynamic cursor with optimistic locking, the request these tests use for a
    // recordset they can write through; filas() leaves both arguments at their defaults.
    Db::RecordsetPtr abre(const QString& sql) {
        Db::RecordsetPtr rs;
        c().AbreRecordset(sql, rs, Db::adOpenDynamic, Db::adLockOptimistic);
        return rs;
    }
    // Every row of a query, its fields joined by ":".
    QStringList filas(const QString& sql) {
        QStringList out;
        Db::RecordsetPtr rs;
        c().AbreRecordset(sql, rs);
        for (; !rs->Eof(); rs->MoveNext()) {
            QStringList campos;
            // Null is spelled out, since toString() would make it look the same as an empty text.
            for (int i = 0; i < rs->FieldCount(); ++i)
                campos << (rs->Fields(i).isNull() ? QStringLiteral("null") : rs->Fields(i).toString());
            out << campos.join(u':');
        }
        return out;
    }
    // The statements handed to the driver since the last call.
    QStringList textos() { return std::exchange(textos_, {}); }
    // The error a write raises; number 0 when none.
    AppError falla(const std::function<void()>& escritura) {
        // Only AppError is caught; an exception of another type still fails the test by itself.
        try {
            escritura();
        } catch (const AppError& e) {
            return e;
        }
        return AppError(0, QString());
    }

    std::unique_ptr<TestDatabase> db_;
    QStringList textos_;

private:
    Db::RutaLocal previa_;
};

}  // namespace

TEST_F(DbClavesServidor, AChangeIsWrittenByTheRowsKeyAndTheCallersColumnsStayAsTheyWere) {
    // Id is left out of the list on purpose. The filter and order leave "dos" first and "tres"
    // second.
    Db::RecordsetPtr rs = abre(QStringLiteral("SELECT Nombre, Alta FROM T_UNA WHERE Id >= 2 ORDER BY 1"));
    // The key is read beside the columns, never shown among them.
    ASSERT_EQ(rs->FieldCount(), 2);
    EXPECT_EQ(rs->FieldName(0), QStringLiteral("Nombre"));
    EXPECT_EQ(rs->FieldName(1), QStringLiteral("Alta"));
    EXPECT_EQ(rs->Fields(0), QVariant(QStringLiteral("dos")));  // ORDER BY 1 still orders by Nombre
    // Takes the record of the opening away too, so that `escritos` below holds only what came
    // after it.
    const QStringList leidos = textos();
    // The key column follows the caller's columns. Placed before them, it would become column 1
    // and ORDER BY 1 would sort by Id.
    EXPECT_TRUE(leidos.filter(QStringLiteral("[Id] AS [fermiat_clave1__] FROM T_UNA")).size() == 1)
        << leidos.join(u'\n').toStdString();

    rs->SetField(QStringLiteral("Nombre"), QStringLiteral("Ñandú"));
    // A text in day/month/year order: it has to be stored as 5 March 2024, not 3 May.
    rs->SetField(QStringLiteral("Alta"), QStringLiteral("05/03/24 14:30"));
    rs->Update();
    EXPECT_EQ(rs->Fields(QStringLiteral("Alta")), QVariant(QDateTime(QDate(2024, 3, 5), QTime(14, 30))));
    const QStringList escritos = textos();
    // SET names the two changed columns, and every value, the key included, travels as a
    // parameter. Id is in neither the caller's list nor the SET, so its value can only come from
    // the hidden column.
    EXPECT_TRUE(escritos.contains(QStringLiteral("UPDATE [T_UNA] SET [Nombre]=?,[Alta]=? WHERE [Id]=?")))
        << escritos.join(u'\n').toStdString();
    // Shows that the row was found by its declared key and not through SQLite's own row
    // identifier.
    EXPECT_TRUE(escritos.filter(QStringLiteral("rowid"), Qt::CaseInsensitive).isEmpty());
    // The cast shows the date as it is stored, without the conversion a datetime column gets when
    // it is read.
    EXPECT_EQ(filas(QStringLiteral("SELECT Id, Nombre, CAST(Alta AS TEXT) FROM T_UNA ORDER BY Id")),
              (QStringList{"1:uno:null", "2:Ñandú:2024-03-05 14:30:00", "3:tres:null"}));

    // The update kept the position, so this moves from row 2 to row 3, and the deletion leaves
    // rows 1 and 2.
    rs->MoveNext();
    rs->Delete();
    EXPECT_TRUE(textos().contains(QStringLiteral("DELETE FROM [T_UNA] WHERE [Id]=?")));
    EXPECT_EQ(filas(QStringLiteral("SELECT Id FROM T_UNA ORDER BY Id")), (QStringList{"1", "2"}));
}

TEST_F(DbClavesServidor, ANewRowIsFoundAgainByTheKeyItWasGivenOrTheOneTheTableGaveIt) {
    // A key given by the caller.
    Db::RecordsetPtr rs = abre(QStringLiteral("SELECT * FROM T_UNA WHERE 1 = 0"));
    rs->AddNew();
    rs->SetField(QStringLiteral("Id"), 7);
    rs->SetField(QStringLiteral("Nombre"), QStringLiteral("siete"));
    rs->Update();
    // Alta was never set, so the statement leaves it out and the table's own default applies.
    EXPECT_TRUE(textos().contains(QStringLiteral("INSERT INTO [T_UNA] ([Id],[Nombre]) VALUES (?,?)")));
    // Written again without reopening: this works only if the recordset kept 7 as the new row's
    // key after the insert.
    rs->SetField(QStringLiteral("Nombre"), QStringLiteral("otra vez"));
    rs->Update();
    EXPECT_EQ(filas(QStringLiteral("SELECT Nombre FROM T_UNA WHERE Id = 7")), QStringList{"otra vez"});

    // A key the table gives: the row reads back with it and its defaults.
    rs = abre(QStringLiteral("SELECT * FROM T_AUTO"));
    // The first turn sets no field at all, which takes the DEFAULT VALUES form and gives row 1
    // with 'sin nombre'. The second names both columns, with Null for Id, and gets 2.
    for (int i = 0; i < 2; ++i) {
        rs->AddNew();
        if (i == 1) {
            rs->SetField(QStringLiteral("Id"), QVariant());  // Null: the table still gives it
            rs->SetField(QStringLiteral("Nombre"), QStringLiteral("segundo"));
        }
        rs->Update();
    }
    // The row added last is the current one, and its Id is the value the table gave, not the Null
    // that was sent.
    EXPECT_EQ(rs->Fields(QStringLiteral("Id")), QVariant(2));
    EXPECT_EQ(rs->Fields(QStringLiteral("Nombre")), QVariant(QStringLiteral("segundo")));
    const QStringList escritos = textos();
    EXPECT_TRUE(escritos.contains(QStringLiteral("INSERT INTO [T_AUTO] DEFAULT VALUES")));
    EXPECT_TRUE(escritos.contains(QStringLiteral("INSERT INTO [T_AUTO] ([Id],[Nombre]) VALUES (?,?)")));
    // The recordset was opened on an empty table, so its first row is the first one added;
    // deleting it by key 1 must leave row 2 in place.
    rs->MoveFirst();
    EXPECT_EQ(rs->Fields(QStringLiteral("Nombre")), QVariant(QStringLiteral("sin nombre")));
    rs->Delete();
    EXPECT_EQ(filas(QStringLiteral("SELECT * FROM T_AUTO")), QStringList{"2:segundo"});
}

TEST_F(DbClavesServidor, AKeyOfTwoColumnsNamesTheRowByBoth) {
    // The filter gives OT 1 and then PE 1, and neither key column is in the list. PE 2 shares Tc
    // with the row to be changed and OT 1 shares Nro, so a condition on only one of the two
    // columns would alter a second row.
    Db::RecordsetPtr rs = abre(QStringLiteral("SELECT Obs FROM T_DOS WHERE Nro = 1 ORDER BY Tc"));
    ASSERT_EQ(rs->FieldCount(), 1);
    rs->MoveNext();  // PE 1
    rs->SetField(QStringLiteral("Obs"), QStringLiteral("cambiada"));
    rs->Update();
    EXPECT_TRUE(textos().contains(QStringLiteral("UPDATE [T_DOS] SET [Obs]=? WHERE [Tc]=? AND [Nro]=?")));
    EXPECT_EQ(filas(QStringLiteral("SELECT * FROM T_DOS ORDER BY Tc, Nro")),
              (QStringList{"OT:1:c", "PE:1:cambiada", "PE:2:b"}));

    // A new row must bring its key: the table gives at most one of its columns.
    rs->AddNew();
    rs->SetField(QStringLiteral("Obs"), QStringLiteral("sin clave"));
    // Raised before the row is stored: the count below is still 3. The message names the column
    // and the table, so a user can tell what is missing.
    const AppError sinClave = falla([&] { rs->Update(); });
    EXPECT_EQ(sinClave.description(),
              QStringLiteral("Falta el valor de Nro, de la clave de la tabla T_DOS: no se grabó la fila."));
    // Drops the pending new row along with its failed values.
    rs->CancelUpdate();
    EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM T_DOS")), QStringList{"3"});

    // A table of the administration database, with a key of two columns too.
    rs = abre(QStringLiteral("SELECT * FROM @Admin_TA_TAREAS"));
    rs->AddNew();
    rs->SetField(QStringLiteral("USUARIO"), QStringLiteral("DEMO"));
    rs->SetField(QStringLiteral("TAREA"), QStringLiteral("PE"));
    rs->Update();
    // The @Admin_ prefix turns into the schema name admin, bracketed apart from the table's name;
    // the deletion below uses the same form.
    EXPECT_TRUE(textos().contains(QStringLiteral("INSERT INTO [admin].[TA_TAREAS] ([USUARIO],[TAREA]) VALUES (?,?)")));
    rs->Delete();
    EXPECT_TRUE(textos().contains(QStringLiteral("DELETE FROM [admin].[TA_TAREAS] WHERE [USUARIO]=? AND [TAREA]=?")));
    EXPECT_TRUE(filas(QStringLiteral("SELECT * FROM @Admin_TA_TAREAS WHERE USUARIO = 'DEMO'")).isEmpty());

    // Without a primary key, a unique index finds the rows.
    rs = abre(QStringLiteral("SELECT Obs FROM T_UNICO ORDER BY Codigo"));
    rs->SetField(QStringLiteral("Obs"), QStringLiteral("x"));
    rs->Update();
    // Codigo is not in the select list either, so a unique index's column is read as a hidden key
    // just as a primary key's is.
    EXPECT_TRUE(textos().contains(QStringLiteral("UPDATE [T_UNICO] SET [Obs]=? WHERE [Codigo]=?")));
    EXPECT_EQ(filas(QStringLiteral("SELECT * FROM T_UNICO ORDER BY Codigo")), (QStringList{"A:x", "B:b"}));
}

TEST_F(DbClavesServidor, ARowChangedOrDeletedMeanwhileIsNotFoundAndNothingIsWritten) {
    Db::RecordsetPtr rs = abre(QStringLiteral("SELECT * FROM T_DOS ORDER BY Tc, Nro"));
    // Another workstation gives the first row another key and deletes the second.
    std::unique_ptr<Db::ConexionBD> otra = db_->conecta(db_->empresa());
    ASSERT_TRUE(otra->EstaConectada());
    // The open recordset still remembers OT 1 and PE 1. After these two statements no row has
    // either key.
    otra->Conexion().Execute(QStringLiteral("UPDATE T_DOS SET Nro = 9 WHERE Tc = 'OT' AND Nro = 1"));
    otra->Conexion().Execute(QStringLiteral("DELETE FROM T_DOS WHERE Tc = 'PE' AND Nro = 1"));
    // Closed before the recordset writes, so the errors below come from the missing rows and not
    // from a lock held by this connection.
    otra.reset();

    rs->SetField(QStringLiteral("Obs"), QStringLiteral("perdida"));
    EXPECT_EQ(falla([&] { rs->Update(); }).number(), Db::ErrorFilaNoEncontrada);
    // Without this the failed edit would still be pending when the recordset moves on.
    rs->CancelUpdate();
    rs->MoveNext();
    EXPECT_EQ(falla([&] { rs->Delete(); }).number(), Db::ErrorFilaNoEncontrada);
    // The row that is now OT 9 keeps its text "c": it was not taken for the old one, and no new
    // row was made in place of the lost ones.
    EXPECT_EQ(filas(QStringLiteral("SELECT * FROM T_DOS ORDER BY Tc, Nro")), (QStringList{"OT:9:c", "PE:2:b"}));
}

TEST_F(DbClavesServidor, ATableWithoutKeyIsReadAndTakesNewRowsButRefusesChangesClearly) {
    Db::RecordsetPtr rs = abre(QStringLiteral("SELECT * FROM T_SIN ORDER BY Cantidad"));
    ASSERT_EQ(rs->RecordCount(), 2);
    EXPECT_EQ(rs->Fields(QStringLiteral("Nombre")), QVariant(QStringLiteral("uno")));
    // Called only to discard the statements of the opening, so that the later isEmpty() speaks of
    // the refused writes alone.
    textos();
    rs->SetField(QStringLiteral("Cantidad"), 10);
    // SetField is accepted and the refusal comes from Update, before a statement is sent. The
    // message names the table and says what it lacks.
    const AppError cambio = falla([&] { rs->Update(); });
    EXPECT_NE(cambio.number(), 0);
    EXPECT_EQ(cambio.description(),
              QStringLiteral("La tabla T_SIN no tiene clave primaria ni índice único: no se pueden cambiar ni eliminar "
                             "sus filas."));
    rs->CancelUpdate();
    // A deletion is refused for the same reason as a change: without a key, no condition could be
    // sure to name a single row.
    EXPECT_NE(falla([&] { rs->Delete(); }).number(), 0);
    EXPECT_TRUE(textos().isEmpty());  // nothing went to the driver
    // A new row needs no finding: it is added and shows what it was given.
    rs->AddNew();
    rs->SetField(QStringLiteral("Nombre"), QStringLiteral("tres"));
    rs->SetField(QStringLiteral("Cantidad"), 3);
    rs->Update();
    // With no key to read the row back by, the recordset has to show the values it was given.
    EXPECT_EQ(rs->Fields(QStringLiteral("Nombre")), QVariant(QStringLiteral("tres")));
    EXPECT_EQ(filas(QStringLiteral("SELECT * FROM T_SIN ORDER BY Cantidad")),
              (QStringList{"uno:1", "dos:2", "tres:3"}));
}

// A table that a script creates while the connection is open has its key
// from then on, though a recordset asked for it before it was there.
TEST_F(DbClavesServidor, ATableCreatedMeanwhileIsFoundWithItsKey) {
    // Opening fails because the table does not exist yet. If that failed lookup were remembered as
    // "no key", the update below would be refused.
    EXPECT_NE(falla([&] { abre(QStringLiteral("SELECT * FROM T_LUEGO")); }).number(), 0);
    // The carriage return separates the two statements of the script.
    c().Conexion().Execute(
        QStringLiteral("CREATE TABLE T_LUEGO (Id int NOT NULL PRIMARY KEY, Obs varchar(10))\r"
                       "INSERT INTO T_LUEGO (Id, Obs) VALUES (1, 'a')"));
    ASSERT_EQ(c().Conexion().errors().Count(), 0);
    Db::RecordsetPtr rs = abre(QStringLiteral("SELECT Obs FROM T_LUEGO"));
    // Only Obs is selected, so the update succeeds only if the key of the new table was looked up
    // and read beside it.
    rs->SetField(QStringLiteral("Obs"), QStringLiteral("b"));
    rs->Update();
    EXPECT_EQ(filas(QStringLiteral("SELECT * FROM T_LUEGO")), QStringList{"1:b"});
}

TEST_F(DbClavesServidor, ASelectOfMoreThanOneTableIsReadOnly) {
    for (const char* sql : {"SELECT DISTINCT Tc FROM T_DOS", "SELECT d.Obs FROM T_DOS d JOIN T_UNA u ON u.Id = d.Nro",
                            "SELECT Tc, COUNT(*) AS n FROM T_DOS GROUP BY Tc"}) {
        Db::RecordsetPtr rs = abre(QString::fromUtf8(sql));
        // The rows are still readable; a select of this kind loses only its writes.
        ASSERT_FALSE(rs->Eof()) << sql;
        // Refused as soon as a field is set, earlier than for a table without a key, which refuses
        // at Update.
        EXPECT_NE(falla([&] { rs->SetField(rs->FieldName(0), QStringLiteral("x")); }).number(), 0) << sql;
    }
}

// A reachable SQL Server, named as "server;database;user;password" in
// FERMIAT_TEST_MSSQL: a new row takes the identity its own statement gave,
// even when a trigger inserts into a table of another identity. Skipped
// where no server runs (as on CI).
TEST(DbClavesServidorReal, ANewRowTakesItsOwnIdentityAndIsWrittenByIt) {
    Db::ConexionBD c;
    if (!apuntaAlServidorDePrueba(c)) GTEST_SKIP() << "FERMIAT_TEST_MSSQL names no server";
    c.Conecta(false);
    ASSERT_TRUE(c.EstaConectada()) << c.ErrorConexion().toStdString();
    // Run before the test as well as after it, because a run that stopped halfway leaves its
    // tables behind and the CREATE statements would then fail. Dropping a table drops its trigger
    // with it.
    const QString limpia = QStringLiteral(
        "IF OBJECT_ID('FERMIAT_PRUEBA_CLAVES') IS NOT NULL DROP TABLE FERMIAT_PRUEBA_CLAVES\r"
        "IF OBJECT_ID('FERMIAT_PRUEBA_LOG') IS NOT NULL DROP TABLE FERMIAT_PRUEBA_LOG");
    c.Conexion().Execute(limpia);
    // The log's identity starts at 100 and the main table's at 1, so the two cannot be confused:
    // had the recordset taken the trigger's identity, it would look for row 100 and not find it.
    c.Conexion().Execute(QStringLiteral(
        "CREATE TABLE FERMIAT_PRUEBA_LOG (Id int IDENTITY(100, 1) PRIMARY KEY, Texto nvarchar(20))\r"
        "CREATE TABLE FERMIAT_PRUEBA_CLAVES (Id int IDENTITY PRIMARY KEY, Nombre nvarchar(20), Alta datetime)"));
    // Sent by itself because SQL Server requires CREATE TRIGGER to be the first statement of its
    // batch.
    c.Conexion().Execute(
        QStringLiteral("CREATE TRIGGER FERMIAT_PRUEBA_ALTA ON FERMIAT_PRUEBA_CLAVES AFTER INSERT AS "
                       "INSERT INTO FERMIAT_PRUEBA_LOG (Texto) SELECT Nombre FROM inserted"));
    ASSERT_EQ(c.Conexion().errors().Count(), 0) << c.Conexion().errors().Item(0).Description.toStdString();

    Db::RecordsetPtr rs;
    // Id is not selected, so the identity of the new row has to reach the recordset as a hidden
    // key.
    c.AbreRecordset(QStringLiteral("SELECT Nombre, Alta FROM FERMIAT_PRUEBA_CLAVES"), rs, Db::adOpenDynamic,
                    Db::adLockOptimistic);
    rs->AddNew();
    rs->SetField(QStringLiteral("Nombre"), QStringLiteral("Ñandú"));
    rs->SetField(QStringLiteral("Alta"), QStringLiteral("05/03/24 14:30"));
    rs->Update();
    // This second update is the real check of the identity, since its condition uses the key
    // obtained from the insert.
    rs->SetField(QStringLiteral("Nombre"), QStringLiteral("cambiado"));
    rs->Update();
    EXPECT_EQ(c.Conexion().Execute(QStringLiteral("SELECT Id, Nombre, Alta FROM FERMIAT_PRUEBA_CLAVES"))->Fields(1),
              QVariant(QStringLiteral("cambiado")));
    // The tables were just created, so the first row's identity is 1.
    Db::RecordsetPtr leido =
        c.Conexion().Execute(QStringLiteral("SELECT Alta FROM FERMIAT_PRUEBA_CLAVES WHERE Id = 1"));
    EXPECT_EQ(leido->Fields(0), QVariant(QDateTime(QDate(2024, 3, 5), QTime(14, 30))));
    // Uses the same key a third time; the table must then be empty.
    rs->Delete();
    EXPECT_TRUE(c.Conexion().Execute(QStringLiteral("SELECT Id FROM FERMIAT_PRUEBA_CLAVES"))->Eof());
    c.Conexion().Execute(limpia);
}
