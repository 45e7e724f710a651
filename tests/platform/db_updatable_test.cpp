/*
 * Exercises updatable recordsets against a SQLite test database: adding, changing and deleting
 * rows, refused writes, and what a recordset shows after a write. A test opens a recordset with
 * adOpenDynamic and adLockOptimistic, gives fields their values with SetField, and sends them with
 * Update or drops them with CancelUpdate. The outcome is then checked on two sides: the fields the
 * recordset shows, and the stored rows, read by a separate query. The tests build their own
 * database and tables, so the expected lists count from the four rows createMovements inserts.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDateTime>
#include <QFile>

#include "platform/db/conexion_bd.h"
#include "platform/db/sqlite_extension.h"
#include "support/rutas.h"
#include "support/test_database.h"

namespace {

// Deposito, Fecha, Anulado and Obs are left out of the inserts, so Deposito takes its default and
// the other three start as Null. The expected lists in the tests depend on these rows; a change
// here changes them all.
void createMovements(TestDatabase& db) {
    db.script(
        QStringLiteral("CREATE TABLE MV_PRUEBA (Id int NOT NULL PRIMARY KEY, TC varchar(4) COLLATE CI NOT NULL, "
                       "Deposito varchar(4) COLLATE CI DEFAULT '   1', Cantidad money, Fecha datetime, Anulado bit, "
                       "Obs varchar(50) COLLATE CI)"));
    // The marker %1 stands twice and one arg call fills both, so Cantidad equals Id. Odd numbers
    // get PE and even ones OT: i = 3 gives the row 3, 'PE', 3.
    for (int i = 1; i <= 4; ++i)
        db.exec(QStringLiteral("INSERT INTO MV_PRUEBA (Id, TC, Cantidad) VALUES (%1, '%2', %1)")
                    .arg(i)
                    .arg(i % 2 ? QStringLiteral("PE") : QStringLiteral("OT")));
}

// Every row as "Id:TC:Cantidad:Obs", in key order, read straight from the database.
QStringList rows(TestDatabase& db) {
    QStringList out;
    Db::RecordsetPtr rs;
    // Opened with the default cursor and lock, which give a read-only recordset, through a
    // recordset of its own, so the one under test keeps its position and pending edit.
    db.conexion().AbreRecordset(QStringLiteral("SELECT Id, TC, Cantidad, Obs FROM MV_PRUEBA ORDER BY Id"), rs);
    for (; !rs->Eof(); rs->MoveNext())
        out << QStringLiteral("%1:%2:%3:%4")
                   .arg(rs->Fields(0).toInt())
                   .arg(rs->Fields(1).toString())
                   .arg(rs->Fields(2).toDouble())
                   .arg(rs->Fields(3).isNull() ? QStringLiteral("null") : rs->Fields(3).toString());
    return out;
}

}  // namespace

class DbUpdatable : public EnCadaRuta {};
INSTANTIATE_EN_CADA_RUTA_Y_CLAVES(DbUpdatable);

// The row that TOP 1 reads only lends its columns to AddNew: the list checked after closing still
// holds rows 1 to 4 as they were, with row 10 added.
TEST_P(DbUpdatable, AddNewOnTopOneInsertsOneRowAndShowsItsStoredValues) {
    TestDatabase db;
    createMovements(db);
    Db::RecordsetPtr rs;
    db.conexion().AbreRecordset(QStringLiteral("select  top 1 * from MV_PRUEBA  with(nolock) "), rs, Db::adOpenDynamic,
                                Db::adLockOptimistic);
    rs->AddNew();
    // The column is declared as Id; field names are found whatever their case.
    rs->SetField(QStringLiteral("id"), 10);
    rs->SetField(QStringLiteral("TC"), QStringLiteral("PE"));
    rs->SetField(QStringLiteral("Cantidad"), QStringLiteral("2.5"));
    rs->SetField(QStringLiteral("Fecha"), QStringLiteral("05/03/24 14:30"));
    rs->SetField(QStringLiteral("Anulado"), true);
    // Before Update the recordset already answers with the pending value, though nothing has been
    // stored yet.
    EXPECT_EQ(rs->Fields(QStringLiteral("TC")), QVariant(QStringLiteral("PE")));
    rs->Update();
    // The row as stored: the column default is there, the values are typed.
    EXPECT_EQ(rs->Fields(QStringLiteral("Deposito")), QVariant(QStringLiteral("   1")));
    // The text is read day first and the year 24 as 2024, so 05/03/24 is 5 March, not 3 May.
    EXPECT_EQ(rs->Fields(QStringLiteral("Fecha")).toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(14, 30)));
    EXPECT_EQ(rs->Fields(QStringLiteral("Anulado")), QVariant(true));
    db.conexion().CierraRecordset(rs);

    EXPECT_EQ(rows(db), (QStringList{"1:PE:1:null", "2:OT:2:null", "3:PE:3:null", "4:OT:4:null", "10:PE:2.5:null"}));
    // Stored forms: ISO date text and 0/1 for a bit.
    db.conexion().AbreRecordset(
        QStringLiteral("SELECT CAST(Fecha AS TEXT), CAST(Anulado AS TEXT) FROM MV_PRUEBA WHERE Id = 10"), rs);
    // The cast gives the column's text as stored; reading Fecha itself would give a typed date and
    // hide its form.
    EXPECT_EQ(rs->Fields(0), QVariant(QStringLiteral("2024-03-05 14:30:00")));
    EXPECT_EQ(rs->Fields(1), QVariant(QStringLiteral("1")));
}

TEST_P(DbUpdatable, ChangesAndDeletesTouchExactlyTheRowsOfTheRecordset) {
    TestDatabase db;
    createMovements(db);
    Db::ConexionBD& c = db.conexion();
    Db::RecordsetPtr rs;
    c.AbreRecordset(QStringLiteral("SELECT * FROM MV_PRUEBA WHERE TC = 'pe' ORDER BY Id"), rs, Db::adOpenDynamic,
                    Db::adLockOptimistic);
    // TC is declared COLLATE CI, so 'pe' matches the stored PE of rows 1 and 3. The recordset
    // opens on the first of them, ready to edit without a move.
    ASSERT_EQ(rs->RecordCount(), 2);
    rs->SetField(QStringLiteral("Obs"), QStringLiteral("uno"));
    rs->Update();
    rs->MoveNext();
    rs->SetField(QStringLiteral("Obs"), QStringLiteral("tres"));
    // Drops the pending 'tres' and leaves the cursor on row 3, so the next edit saves Cantidad
    // alone and Obs stays Null.
    rs->CancelUpdate();
    EXPECT_TRUE(rs->Fields(QStringLiteral("Obs")).isNull());
    rs->SetField(QStringLiteral("Cantidad"), 30.25);
    rs->MoveNext();  // moving on saves the row being edited
    EXPECT_TRUE(rs->Eof());
    EXPECT_EQ(rows(db), (QStringList{"1:PE:1:uno", "2:OT:2:null", "3:PE:30.25:null", "4:OT:4:null"}));

    // The usual deletion loop: delete, move on, until the end.
    c.BuscaRegistro(QStringLiteral("MV_PRUEBA"), QStringLiteral("OT"), QStringLiteral("TC"), rs, 8, QString(), false);
    ASSERT_EQ(rs->RecordCount(), 2);
    while (!rs->Eof()) {
        rs->Delete();
        // After Delete the cursor stays on the deleted row, whose fields can no longer be read.
        // MoveNext is what reaches the next row, so the loop must call it after each deletion.
        EXPECT_THROW(rs->Fields(0), AppError);
        rs->MoveNext();
    }
    // The count follows the deletions: it was 2 for rows 2 and 4 and ends at 0 without reopening.
    EXPECT_EQ(rs->RecordCount(), 0);
    EXPECT_EQ(rows(db), (QStringList{"1:PE:1:uno", "3:PE:30.25:null"}));
}

TEST_P(DbUpdatable, RefusedWritesRaiseAndReadOnlyRecordsetsRefuseChanges) {
    TestDatabase db;
    createMovements(db);
    Db::RecordsetPtr rs;
    // Without a cursor and lock type the recordset is read-only: both SetField and AddNew raise at
    // once, before any Update.
    db.conexion().AbreRecordset(QStringLiteral("SELECT * FROM MV_PRUEBA"), rs);
    EXPECT_THROW(rs->SetField(QStringLiteral("Obs"), QStringLiteral("x")), AppError);
    EXPECT_THROW(rs->AddNew(), AppError);

    db.conexion().AbreRecordset(QStringLiteral("SELECT * FROM MV_PRUEBA"), rs, Db::adOpenDynamic, Db::adLockOptimistic);
    rs->AddNew();
    rs->SetField(QStringLiteral("Id"), 1);  // a duplicate key
    rs->SetField(QStringLiteral("TC"), QStringLiteral("PE"));
    try {
        rs->Update();
        FAIL();
    } catch (const AppError& e) {
        // The same number must come by both ways: in the exception, and in the connection's error
        // list, where callers look at NativeError.
        EXPECT_EQ(e.number(), 2627);
        EXPECT_EQ(db.conexion().Conexion().errors().Item(0).NativeError, 2627);
    }
    // A refused Update leaves the new row pending. Cancelling discards it and returns to the row
    // read at opening, which takes the Fecha edit below.
    rs->CancelUpdate();
    EXPECT_EQ(rs->Fields(QStringLiteral("Id")).toInt(), 1);
    // A value a date column cannot hold.
    rs->SetField(QStringLiteral("Fecha"), QStringLiteral("mañana"));
    // SetField stands outside the try because it accepts the text; the value is checked against
    // the column's type only when Update writes it.
    try {
        rs->Update();
        FAIL();
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), AppError::TypeMismatch);
    }
    rs->CancelUpdate();
    // Neither refused write left a trace: the new row was not added and the four original rows
    // remain.
    EXPECT_EQ(rows(db).size(), 4);
}

// Numbers assigned to fields as the program holds them: a single, and a
// text with the decimal comma of a "," region, in a money and a text column.
TEST_P(DbUpdatable, FieldsTakeSinglesAndNumbersWrittenWithADecimalComma) {
    TestDatabase db;
    createMovements(db);
    Db::RecordsetPtr rs;
    db.conexion().AbreRecordset(QStringLiteral("SELECT * FROM MV_PRUEBA WHERE Id = 1"), rs, Db::adOpenDynamic,
                                Db::adLockOptimistic);
    rs->SetField(QStringLiteral("Cantidad"), QStringLiteral("12,5"));
    // A single widened to a double would read 0.10000000149011612; the text column must receive
    // the short form, 0.1.
    rs->SetField(QStringLiteral("Obs"), 0.1f);
    rs->Update();
    db.conexion().AbreRecordset(QStringLiteral("SELECT * FROM MV_PRUEBA WHERE Id = 2"), rs, Db::adOpenDynamic,
                                Db::adLockOptimistic);
    rs->SetField(QStringLiteral("Cantidad"), 0.1f);
    rs->Update();
    EXPECT_EQ(rows(db), (QStringList{"1:PE:12.5:0.1", "2:OT:0.1:null", "3:PE:3:null", "4:OT:4:null"}));
    // A text with both separators is no number the program writes: refused, nothing changes.
    db.conexion().AbreRecordset(QStringLiteral("SELECT * FROM MV_PRUEBA WHERE Id = 3"), rs, Db::adOpenDynamic,
                                Db::adLockOptimistic);
    // As with the bad date, SetField takes the text and Update refuses it. The edit must then be
    // cancelled, or it would stay pending on the row.
    rs->SetField(QStringLiteral("Cantidad"), QStringLiteral("1.234,5"));
    EXPECT_THROW(rs->Update(), AppError);
    rs->CancelUpdate();
    EXPECT_EQ(rows(db), (QStringList{"1:PE:12.5:0.1", "2:OT:0.1:null", "3:PE:3:null", "4:OT:4:null"}));
}

// A date field takes a text in every form a date literal of a statement may
// have, and stores what that literal would.
TEST_P(DbUpdatable, DateFieldsReadTextsAsStatementLiteralsDo) {
    TestDatabase db;
    createMovements(db);
    // Slashed and dashed dates are day first, while the eight digits run year, month, day. A text
    // without a time is stored as midnight, 02:30 PM becomes 14:30, and the fraction .250 is not
    // in the stored text.
    const struct {
        const char* text;
        const char* stored;
    } cases[] = {
        {"05/03/24 14:30", "2024-03-05 14:30:00"},
        {"05-03-2024", "2024-03-05 00:00:00"},
        {"20240305", "2024-03-05 00:00:00"},
        {"2024-03-05T14:30:15.250", "2024-03-05 14:30:15"},
        {"05/03/2024 02:30 PM", "2024-03-05 14:30:00"},
    };
    for (const auto& c : cases) {
        Db::RecordsetPtr rs;
        db.conexion().AbreRecordset(QStringLiteral("SELECT * FROM MV_PRUEBA WHERE Id = 1"), rs, Db::adOpenDynamic,
                                    Db::adLockOptimistic);
        rs->SetField(QStringLiteral("Fecha"), QString::fromUtf8(c.text));
        rs->Update();
        db.conexion().CierraRecordset(rs);
        EXPECT_EQ(db.valor(QStringLiteral("SELECT CAST(Fecha AS TEXT) FROM MV_PRUEBA WHERE Id = 1")),
                  QVariant(QString::fromUtf8(c.stored)))
            << c.text;
        // The same text now goes inside a statement, as a literal compared with the column.
        // Finding the one row shows that field and literal arrive at the same stored value.
        EXPECT_EQ(db.valor(QStringLiteral("SELECT COUNT(*) FROM MV_PRUEBA WHERE Fecha = '%1'").arg(c.text)),
                  QVariant(1))
            << c.text;
    }
}

// A written row reads back as a fresh read of it does: typed fields, the
// column defaults, and what a trigger stored after the write.
TEST_P(DbUpdatable, AWrittenRowReadsBackAsAFreshReadOfIt) {
    TestDatabase db;
    createMovements(db);
    // The trigger fires on updates only, so a new row of MV_CONTROL keeps the default 'nuevo' and
    // turns to 'cambiado' at its first change. MV_PRUEBA has no trigger and covers the plain case.
    db.script(QStringLiteral("CREATE TABLE MV_CONTROL (Id int NOT NULL PRIMARY KEY, Fecha datetime, Anulado bit, "
                             "Obs varchar(50) COLLATE CI DEFAULT 'nuevo');"
                             "CREATE TRIGGER MV_CONTROL_OBS AFTER UPDATE ON MV_CONTROL BEGIN "
                             "UPDATE MV_CONTROL SET Obs = 'cambiado' WHERE Id = NEW.Id; END"));
    for (const char* tabla : {"MV_PRUEBA", "MV_CONTROL"}) {
        // No row has Id 20 yet, so the recordset opens empty and AddNew must work from its columns
        // alone. Once the row is inserted, the same query serves as the fresh read.
        const QString sql = QStringLiteral("SELECT * FROM %1 WHERE Id = 20").arg(QLatin1String(tabla));
        Db::RecordsetPtr rs;
        db.conexion().AbreRecordset(sql, rs, Db::adOpenDynamic, Db::adLockOptimistic);
        rs->AddNew();
        rs->SetField(QStringLiteral("Id"), 20);
        // TC is NOT NULL without a default in MV_PRUEBA, and MV_CONTROL does not have it.
        if (rs->HasField(QStringLiteral("TC"))) rs->SetField(QStringLiteral("TC"), QStringLiteral("PE"));
        rs->SetField(QStringLiteral("Fecha"), QStringLiteral("05/03/24 14:30"));
        rs->SetField(QStringLiteral("Anulado"), 1);
        rs->Update();
        // The first pass compares the row after its insert, the second after the change of Anulado
        // made at the end of the first.
        for (int paso = 0; paso < 2; ++paso) {
            Db::RecordsetPtr fresco;
            db.conexion().AbreRecordset(sql, fresco);
            for (int c = 0; c < rs->FieldCount(); ++c) {
                // Types are compared apart because QVariant can hold numbers of different types
                // equal.
                EXPECT_EQ(rs->Fields(c).typeId(), fresco->Fields(c).typeId()) << tabla << " " << paso << " " << c;
                EXPECT_EQ(rs->Fields(c), fresco->Fields(c)) << tabla << " " << paso << " " << c;
            }
            // Then a change of the same row.
            rs->SetField(QStringLiteral("Anulado"), false);
            rs->Update();
        }
    }
    EXPECT_EQ(db.valor(QStringLiteral("SELECT Obs FROM MV_CONTROL WHERE Id = 20")), QVariant(QStringLiteral("cambiado")));
}

// Whether a written row must be read back on its own follows its table's
// triggers as they stand at each opening: one made by another connection
// after the table was read here, and one dropped here.
TEST_P(DbUpdatable, AWrittenRowFollowsTheTriggersItsTableHasNow) {
    TestDatabase db;
    db.script(
        QStringLiteral("CREATE TABLE MV_CONTROL (Id int NOT NULL PRIMARY KEY, "
                       "Obs varchar(50) COLLATE CI DEFAULT 'nuevo')"));
    Db::ConexionBD& c = db.conexion();
    // Adds one row through a newly opened recordset and returns the Obs that recordset shows after
    // Update, not what a later query would find. Opening anew in each call matters, since that is
    // when the table's present triggers must count.
    auto agrega = [&](int id) {
        Db::RecordsetPtr rs;
        c.AbreRecordset(QStringLiteral("SELECT TOP 1 * FROM MV_CONTROL"), rs, Db::adOpenDynamic, Db::adLockOptimistic);
        rs->AddNew();
        rs->SetField(QStringLiteral("Id"), id);
        rs->Update();
        const QVariant obs = rs->Fields(QStringLiteral("Obs"));
        c.CierraRecordset(rs);
        return obs.toString();
    };
    EXPECT_EQ(agrega(1), QStringLiteral("nuevo"));
    EXPECT_EQ(agrega(2), QStringLiteral("nuevo"));

    sqlite3* otra = nullptr;
    // Opened without SQLITE_OPEN_CREATE, so a wrong path fails here instead of making a new empty
    // database.
    ASSERT_EQ(
        sqlite3_open_v2(QFile::encodeName(db.file(db.empresa())).constData(), &otra, SQLITE_OPEN_READWRITE, nullptr),
        SQLITE_OK);
    // The table's Obs column uses the collation CI, which is not built into SQLite, so the
    // extension is registered on this handle before it runs SQL on the table.
    Db::registerSqliteExtension(otra);
    EXPECT_EQ(sqlite3_exec(otra,
                           "CREATE TRIGGER MV_CONTROL_OBS AFTER INSERT ON MV_CONTROL BEGIN "
                           "UPDATE MV_CONTROL SET Obs = 'cambiado' WHERE Id = NEW.Id; END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(otra);
    // The insert stores the default 'nuevo' and the trigger then replaces it, so only a read of
    // the row after the write can give 'cambiado'.
    EXPECT_EQ(agrega(3), QStringLiteral("cambiado"));
    EXPECT_EQ(agrega(4), QStringLiteral("cambiado"));

    ASSERT_TRUE(c.Ejecuta(QStringLiteral("DROP TRIGGER MV_CONTROL_OBS")));
    EXPECT_EQ(agrega(5), QStringLiteral("nuevo"));
    // Rows 3 and 4 were added while the trigger existed; dropping it does not alter what it had
    // stored.
    EXPECT_EQ(db.valor(QStringLiteral("SELECT COUNT(*) FROM MV_CONTROL WHERE Obs = 'cambiado'")), QVariant(2));
}
