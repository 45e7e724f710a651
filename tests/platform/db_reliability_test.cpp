#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <functional>

#include "common/entorno.h"
#include "platform/db/conexion_bd.h"
#include "platform/db/sqlite_extension.h"
#include "platform/ui/espera_bloqueo.h"
#include "support/rutas.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"
#include "support/test_database.h"

namespace {

// A small keyed table of the tests' own.
void createTable(TestDatabase& db) {
    db.script(
        QStringLiteral("CREATE TABLE FALLOS (Clave int NOT NULL PRIMARY KEY, Texto varchar(20) COLLATE CI);"
                       "INSERT INTO FALLOS VALUES (0, 'cero'), (1, 'uno'), (2, 'dos')"));
}

// Adds the keys from 10 to `last` to the table, all with the same text.
void addRows(TestDatabase& db, int last) {
    db.script(QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 10 UNION ALL SELECT x + 1 FROM n WHERE x < %1) "
                             "INSERT INTO FALLOS SELECT x, 'n' FROM n")
                  .arg(last));
}

long rows(TestDatabase& db, const QString& where = QString()) {
    return db.valor(QStringLiteral("SELECT COUNT(*) FROM FALLOS") + where).toLongLong();
}

int tranCount(Db::ConexionBD& c) {
    Db::RecordsetPtr rs = c.Conexion().Execute(QStringLiteral("SELECT @@TRANCOUNT"));
    return rs->Fields(0).toInt();
}

// Another workstation: its own connection to the company file, which can
// hold the write lock.
class OtroPuesto {
public:
    explicit OtroPuesto(const QString& file) {
        sqlite3_open_v2(QFile::encodeName(file).constData(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        Db::registerSqliteExtension(db_);
    }
    ~OtroPuesto() { sqlite3_close(db_); }
    bool exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    void bloquea() { ASSERT_TRUE(exec("BEGIN IMMEDIATE")); }
    void libera() { exec("ROLLBACK"); }

private:
    sqlite3* db_ = nullptr;
};

// The error log, QVERR.LOG, kept in a folder of the test's own while it lives.
class LogDePrueba {
public:
    LogDePrueba() {
        for (const char* v : {"temp", "tmp", "TEMP", "TMP"}) entorno_.quita(v);
        entorno_.fija("temp", "x");
        entorno_.fija("tmp", carpeta_.path().toLocal8Bit());
    }
    QString texto() const {
        QFile f(carpeta_.file(QStringLiteral("QVERR.LOG")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private:
    EntornoDePrueba entorno_;
    TempFolder carpeta_;
};

// Connects to the databases with the file `ruta` as it stands: the
// connection is refused (`motivo` checks its reason), and neither the file
// nor the folder's list of files changes.
void compruebaRechazo(TestDatabase& db, const QString& ruta, const std::function<void(const QString&)>& motivo) {
    Db::ConexionBD& c = db.conexion();
    QFile leido(ruta);
    ASSERT_TRUE(leido.open(QIODevice::ReadOnly));
    const QByteArray antes = leido.readAll();
    leido.close();
    const QStringList archivos = QDir(db.folder()).entryList(QDir::Files, QDir::Name);

    c.Conecta(false);
    EXPECT_FALSE(c.EstaConectada());
    motivo(c.ErrorConexion());
    ASSERT_TRUE(leido.open(QIODevice::ReadOnly));
    EXPECT_EQ(leido.readAll(), antes);
    EXPECT_EQ(QDir(db.folder()).entryList(QDir::Files, QDir::Name), archivos);
    EXPECT_TRUE(scriptedDialogs().boxes().empty());
}

QStringList descriptions(Db::ConexionBD& c) {
    QStringList out;
    const Db::Errors& e = c.Conexion().errors();
    for (int i = 0; i < e.Count(); ++i) out << QString::number(e.Item(i).NativeError) + u' ' + e.Item(i).Description;
    return out;
}

}  // namespace

// The statement cache knows a statement by its shape: its text with the
// literals taken out. A text that holds the characters the shape uses for
// its own marks must still be a shape of its own.
// What holds for every engine; the lock waits, the time-out and the
// statement cache below are the embedded engine's own.
EN_CADA_RUTA(DbReliabilityRutas);

TEST_P(DbReliabilityRutas, MarkerCharactersInTheTextNeverPassForAnotherShape) {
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

// A COMMIT the engine refuses (here a deferred foreign key; a full disk is
// the other common case) must not pass for success nor leave the
// transaction open to be lost or kept by accident later.
TEST_P(DbReliabilityRutas, AFailedCommitRollsBackAndReports) {
    TestDatabase db;
    createTable(db);
    db.script(QStringLiteral(
        "CREATE TABLE HIJOS (Id int PRIMARY KEY, Clave int REFERENCES FALLOS (Clave) DEFERRABLE INITIALLY DEFERRED)"));
    Db::ConexionBD& c = db.conexion();

    // In one batch.
    EXPECT_FALSE(
        c.Ejecuta(QStringLiteral("BEGIN TRANSACTION\rINSERT INTO HIJOS VALUES (1, 99)\r"
                                 "INSERT INTO FALLOS VALUES (5, 'cinco')\rCOMMIT TRANSACTION\r")));
    ASSERT_EQ(c.Conexion().errors().Count(), 1) << descriptions(c).join(u'\n').toStdString();
    EXPECT_EQ(c.Conexion().errors().Item(0).NativeError, 547);
    EXPECT_EQ(tranCount(c), 0);
    EXPECT_EQ(rows(db), 3);
    EXPECT_EQ(db.valor(QStringLiteral("SELECT COUNT(*) FROM HIJOS")).toInt(), 0);

    // Through the connection's own transaction calls.
    c.Conexion().BeginTrans();
    c.Conexion().Execute(QStringLiteral("INSERT INTO HIJOS VALUES (2, 98)"));
    c.Conexion().Execute(QStringLiteral("INSERT INTO FALLOS VALUES (6, 'seis')"));
    EXPECT_THROW(c.Conexion().CommitTrans(), AppError);
    EXPECT_EQ(tranCount(c), 0);
    c.Desconecta();
    c.Conecta(false);
    EXPECT_EQ(rows(db), 3);

    // A nested level commits nothing yet; the outer one still checks.
    c.Conexion().BeginTrans();
    c.Conexion().BeginTrans();
    c.Conexion().Execute(QStringLiteral("INSERT INTO HIJOS VALUES (3, 1)"));
    c.Conexion().CommitTrans();
    c.Conexion().CommitTrans();
    EXPECT_EQ(db.valor(QStringLiteral("SELECT COUNT(*) FROM HIJOS")).toInt(), 1);
}

// A batch whose BEGIN cannot take the write lock runs nothing, and one
// time-out covers the whole batch.
TEST(DbReliability, ABatchThatCannotLockRunsNothingAndWaitsOneTimeOut) {
    TestDatabase db;
    createTable(db);
    Db::ConexionBD& c = db.conexion();
    c.Conexion().setCommandTimeout(1);
    OtroPuesto otro(db.file(db.empresa()));
    const QString batches[] = {
        QStringLiteral(
            "BEGIN TRANSACTION \r\r\rINSERT INTO FALLOS VALUES (7, 'a')\rINSERT INTO FALLOS VALUES (8, 'b')\r"),
        QStringLiteral("INSERT INTO FALLOS VALUES (7, 'a')\rINSERT INTO FALLOS VALUES (8, 'b')\r"
                       "INSERT INTO FALLOS VALUES (9, 'c')\r"),
    };
    for (const QString& batch : batches) {
        SCOPED_TRACE(batch.toStdString());
        otro.bloquea();
        EXPECT_FALSE(c.Ejecuta(batch));
        // One error: the statements after the lock wait did not run (each
        // would have waited, and failed, on its own).
        ASSERT_EQ(c.Conexion().errors().Count(), 1) << descriptions(c).join(u'\n').toStdString();
        EXPECT_EQ(c.Conexion().errors().Item(0).Description,
                  QStringLiteral("Otro puesto de trabajo está usando la base de datos; vuelva a intentarlo."));
        otro.libera();
        EXPECT_TRUE(c.Ejecuta(QStringLiteral("ROLLBACK TRANSACTION")));
        EXPECT_EQ(rows(db), 3);
        EXPECT_EQ(tranCount(c), 0);
    }
}

// The time-out stops a statement that works too long, not only one that waits.
TEST(DbReliability, TheTimeOutStopsAStatementThatComputesTooLong) {
    TestDatabase db;
    createTable(db);
    addRows(db, 2000);
    Db::ConexionBD& c = db.conexion();
    c.Conexion().setCommandTimeout(1);
    Db::RecordsetPtr rs;
    EXPECT_FALSE(
        c.Ejecuta(QStringLiteral("SELECT COUNT(*) FROM FALLOS a, FALLOS b, FALLOS c, FALLOS d"), nullptr, &rs));
    ASSERT_EQ(c.Conexion().errors().Count(), 1);
    EXPECT_EQ(c.Conexion().errors().Item(0).NativeError, Db::ErrorTiempoAgotado);
    EXPECT_EQ(c.Conexion().errors().Item(0).SQLState, QStringLiteral("HYT00"));
    // The connection goes on working.
    EXPECT_EQ(rows(db), 1994);

    // A time-out is never negative; 0 waits without limit, as on the server,
    // and a huge one does not overflow.
    EXPECT_THROW(c.Conexion().setCommandTimeout(-1), AppError);
    c.Conexion().setCommandTimeout(0);
    EXPECT_TRUE(c.Ejecuta(QStringLiteral("SELECT COUNT(*) FROM FALLOS")));
    c.Conexion().setCommandTimeout(2147483647);
    EXPECT_TRUE(c.Ejecuta(QStringLiteral("SELECT COUNT(*) FROM FALLOS")));
}

// A forward-only read steps its statement at each batch, long after the call
// that opened it: every step counts its time-out from its own start, not from
// the last other call. An idle pause longer than the time-out between
// batches, or reads that follow one another for longer than it, are no
// time-out.
TEST(DbReliability, AForwardOnlyReadCountsItsTimeOutFromEachStep) {
    TestDatabase db;
    createTable(db);
    addRows(db, 3000);
    Db::ConexionBD& c = db.conexion();
    c.Conexion().setCommandTimeout(1);

    // A pause between two batches of one read.
    Db::RecordsetPtr rs;
    c.AbreRecordset(QStringLiteral("SELECT Clave, Texto FROM FALLOS ORDER BY Texto, Clave"), rs);
    long leidas = 0;
    try {
        for (; leidas < 100; ++leidas) rs->MoveNext();
        QThread::msleep(1300);
        while (!rs->Eof()) {
            rs->MoveNext();
            ++leidas;
        }
    } catch (const AppError& e) {
        ADD_FAILURE() << "row " << leidas << ": " << e.number() << ' ' << e.description().toStdString();
    }
    EXPECT_EQ(leidas, 2994);

    // A read opened after a pause, with no other call in between.
    QThread::msleep(1300);
    Db::RecordsetPtr otro;
    try {
        c.AbreRecordset(QStringLiteral("SELECT COUNT(*) FROM FALLOS a, FALLOS b WHERE a.Clave < 200 AND b.Clave < 200"),
                        otro);
        ASSERT_FALSE(otro->Eof());
        EXPECT_EQ(otro->Fields(0).toLongLong(), 190 * 190 + 3 * 190 * 2 + 9);
    } catch (const AppError& e) {
        ADD_FAILURE() << e.number() << ' ' << e.description().toStdString();
    }

    // Look-ups one after another for longer than the time-out, each short.
    EXPECT_TRUE(c.Ejecuta(QStringLiteral("SELECT 1")));
    QElapsedTimer reloj;
    reloj.start();
    int consultas = 0;
    try {
        while (reloj.elapsed() < 1500) {
            Db::RecordsetPtr r;
            c.AbreRecordset(QStringLiteral("SELECT Clave FROM FALLOS WHERE Texto = 'n' ORDER BY Clave DESC"), r);
            while (!r->Eof()) r->MoveNext();
            ++consultas;
        }
    } catch (const AppError& e) {
        ADD_FAILURE() << "look-up " << consultas << ": " << e.number() << ' ' << e.description().toStdString();
    }

    // A forward-only read that works too long itself still times out.
    try {
        c.AbreRecordset(QStringLiteral("SELECT COUNT(*) FROM FALLOS a, FALLOS b, FALLOS c, FALLOS d"), otro);
        ADD_FAILURE() << "no time-out";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), Db::ErrorTiempoAgotado) << e.description().toStdString();
    }
}

// While it waits for another workstation the program says so and offers to
// cancel; cancelling leaves nothing of the batch.
TEST(DbReliability, AWaitForAnotherWorkstationShowsAWindowThatCancels) {
    TestDatabase db;
    createTable(db);
    Db::ConexionBD& c = db.conexion();
    c.Conexion().setCommandTimeout(60);
    Ui::FrmEsperaBloqueo ventana;
    Db::setAvisoEspera(&ventana);
    OtroPuesto otro(db.file(db.empresa()));
    otro.bloquea();

    QString mensaje;
    QTimer usuario;
    QObject::connect(&usuario, &QTimer::timeout, [&] {
        if (!ventana.isVisible()) return;
        mensaje = ventana.lblMensaje->text();
        ventana.cmdCancelar->click();
    });
    usuario.start(50);
    EXPECT_FALSE(c.Ejecuta(QStringLiteral("BEGIN TRANSACTION\rINSERT INTO FALLOS VALUES (7, 'a')\r")));
    usuario.stop();
    Db::setAvisoEspera(nullptr);
    otro.libera();

    EXPECT_TRUE(mensaje.contains(QStringLiteral("Otro puesto de trabajo está usando la base de datos")))
        << mensaje.toStdString();
    EXPECT_EQ(ventana.windowTitle(), QStringLiteral("Esperando a otro puesto de trabajo"));
    EXPECT_EQ(ventana.cmdCancelar->text(), QStringLiteral("&Cancelar"));
    EXPECT_FALSE(ventana.isVisible());
    ASSERT_EQ(c.Conexion().errors().Count(), 1);
    EXPECT_EQ(c.Conexion().errors().Item(0).NativeError, Db::ErrorCancelado);
    EXPECT_EQ(tranCount(c), 0);
    EXPECT_EQ(rows(db), 3);
}

// A write-back that finds no row raises the server's error for a row another
// user changed or deleted; rows with no key are read-only.
TEST_P(DbReliabilityRutas, WriteBacksThatTouchNoRowFail) {
    TestDatabase db;
    createTable(db);
    Db::ConexionBD& c = db.conexion();
    auto otro = db.conecta(db.empresa());

    for (const bool borra : {false, true}) {
        SCOPED_TRACE(borra ? "Delete" : "Update");
        Db::RecordsetPtr rs;
        c.AbreRecordset(QStringLiteral("SELECT * FROM FALLOS WHERE Clave = 1"), rs, Db::adOpenDynamic,
                        Db::adLockOptimistic);
        ASSERT_FALSE(rs->Eof());
        ASSERT_TRUE(otro->Ejecuta(QStringLiteral("DELETE FROM FALLOS WHERE Clave = 1")));
        try {
            if (borra) {
                rs->Delete();
            } else {
                rs->SetField(QStringLiteral("Texto"), QStringLiteral("otro"));
                rs->Update();
            }
            ADD_FAILURE() << "no error";
        } catch (const AppError& e) {
            EXPECT_EQ(e.number(), Db::ErrorFilaNoEncontrada);
        }
        EXPECT_EQ(rows(db, QStringLiteral(" WHERE Texto = 'otro'")), 0);
        db.exec(QStringLiteral("INSERT INTO FALLOS VALUES (1, 'uno')"));
    }

    Db::RecordsetPtr rs;
    c.AbreRecordset(QStringLiteral("SELECT * FROM (SELECT * FROM FALLOS) x WHERE Clave = 2"), rs, Db::adOpenDynamic,
                    Db::adLockOptimistic);
    ASSERT_FALSE(rs->Eof());
    EXPECT_THROW(rs->SetField(QStringLiteral("Texto"), QStringLiteral("otro")), AppError);
    EXPECT_THROW(rs->AddNew(), AppError);
    EXPECT_EQ(rows(db, QStringLiteral(" WHERE Texto = 'otro'")), 0);
}

// IF [NOT] EXISTS .. ELSE ..: exactly one branch runs, chosen before either runs.
TEST_P(DbReliabilityRutas, IfExistsElseRunsExactlyOneBranch) {
    TestDatabase db;
    createTable(db);
    Db::ConexionBD& c = db.conexion();
    auto state = [&] {
        Db::RecordsetPtr rs;
        c.AbreRecordset(QStringLiteral("SELECT Clave, Texto FROM FALLOS ORDER BY Clave"), rs);
        QStringList out;
        for (; !rs->Eof(); rs->MoveNext()) out << rs->Fields(0).toString() + u':' + rs->Fields(1).toString();
        return out.join(u' ');
    };
    const struct {
        const char* sql;
        const char* after;
    } steps[] = {
        {"IF EXISTS (SELECT * FROM FALLOS WHERE Clave = 1) UPDATE FALLOS SET Texto = 'si' WHERE Clave = 1 "
         "ELSE INSERT INTO FALLOS VALUES (1, 'no')",
         "0:cero 1:si 2:dos"},
        {"IF EXISTS (SELECT * FROM FALLOS WHERE Clave = 5) UPDATE FALLOS SET Texto = 'si' WHERE Clave = 5 "
         "ELSE INSERT INTO FALLOS VALUES (5, 'no')",
         "0:cero 1:si 2:dos 5:no"},
        // The first branch makes the condition false: the other still does not run.
        {"if not exists(select * from FALLOS with(nolock) where Clave = 6)\r\n  INSERT INTO FALLOS VALUES (6, "
         "'nuevo')\r\n"
         "else\r\n  UPDATE FALLOS SET Texto = 'otra' WHERE Clave = 6",
         "0:cero 1:si 2:dos 5:no 6:nuevo"},
        {"if not exists(select * from FALLOS with(nolock) where Clave = 6)\r\n  INSERT INTO FALLOS VALUES (6, "
         "'nuevo')\r\n"
         "else\r\n  UPDATE FALLOS SET Texto = 'otra' WHERE Clave = 6",
         "0:cero 1:si 2:dos 5:no 6:otra"},
        // An ELSE of a CASE inside a branch is the CASE's; the statement after the IF always runs.
        {"IF EXISTS (SELECT * FROM FALLOS WHERE Clave = 2) UPDATE FALLOS SET Texto = CASE WHEN Clave = 2 THEN 'DOS' "
         "ELSE 'x' END WHERE Clave = 2 ELSE DELETE FROM FALLOS\rDELETE FROM FALLOS WHERE Clave = 5",
         "0:cero 1:si 2:DOS 6:otra"},
        {"IF NOT EXISTS (SELECT * FROM FALLOS WHERE Clave = 2) DELETE FROM FALLOS ELSE DELETE FROM FALLOS WHERE "
         "Clave = 6",
         "0:cero 1:si 2:DOS"},
        // The forms without ELSE keep working.
        {"if exists(select * from FALLOS  with(nolock)  where Clave=1 and Texto = 'si')  UPDATE FALLOS set Texto='SI' "
         "where Clave=1",
         "0:cero 1:SI 2:DOS"},
    };
    for (const auto& step : steps) {
        EXPECT_TRUE(c.Ejecuta(QString::fromUtf8(step.sql))) << step.sql;
        EXPECT_EQ(state(), QString::fromUtf8(step.after)) << step.sql;
    }
    // A condition that fails runs neither branch and reports.
    EXPECT_FALSE(c.Ejecuta(QStringLiteral(
        "IF EXISTS (SELECT * FROM NO_EXISTE) DELETE FROM FALLOS ELSE DELETE FROM FALLOS WHERE Clave = 0")));
    EXPECT_EQ(state(), QStringLiteral("0:cero 1:SI 2:DOS"));
}

// Statements far beyond what the system writes are refused or run in
// reasonable work, never by exhausting the stack.
TEST_P(DbReliabilityRutas, HugeExpressionsEndWithAnAnswer) {
    TestDatabase db;
    createTable(db);
    Db::ConexionBD& c = db.conexion();
    // Four thousand "+" between columns: more than the engine nests, refused at once.
    QStringList terms(4000, QStringLiteral("Texto"));
    EXPECT_FALSE(
        c.Ejecuta(QStringLiteral("SELECT ") + terms.join(QStringLiteral(" + ")) + QStringLiteral(" FROM FALLOS")));
    EXPECT_TRUE(c.Conexion().errors().Item(0).Description.contains(QStringLiteral("demasiado compleja")));
    // A chain the engine takes still works.
    terms = QStringList(20, QStringLiteral("Texto"));
    Db::RecordsetPtr rs;
    ASSERT_TRUE(c.Ejecuta(
        QStringLiteral("SELECT ") + terms.join(QStringLiteral(" + ")) + QStringLiteral(" FROM FALLOS WHERE Clave = 1"),
        nullptr, &rs));
    EXPECT_EQ(rs->Fields(0).toString(), QStringLiteral("uno").repeated(20));
    // A hundred thousand COLLATE clauses on one operand: the engine takes them.
    EXPECT_TRUE(c.Ejecuta(QStringLiteral("SELECT Texto") + QStringLiteral(" COLLATE CI").repeated(100000) +
                          QStringLiteral(" + 'x' FROM FALLOS")));
}

// The prepared statements kept for reuse are bounded by the memory they
// hold, not only by their number: a few hundred large ones do not pile up.
TEST(DbReliability, TheStatementCacheIsBoundedByMemory) {
    TestDatabase db;
    createTable(db);
    Db::ConexionBD& c = db.conexion();
    const sqlite3_int64 before = sqlite3_memory_used();
    for (int i = 0; i < 150; ++i) {
        QStringList values;
        for (int k = 0; k < 3000 + i; ++k) values << QString::number(k);
        ASSERT_TRUE(c.Ejecuta(QStringLiteral("SELECT Texto FROM FALLOS WHERE Clave IN (%1)").arg(values.join(u','))));
    }
    // Unbounded, these hold about 80 MB.
    EXPECT_LT(sqlite3_memory_used() - before, sqlite3_int64(48) * 1024 * 1024);
}

// The embedded files run with a write-ahead log, and a damaged company file
// is named as such, not as the administration file.
TEST(DbReliability, JournalModeAndADamagedCompanyFile) {
    TestDatabase db;
    Db::ConexionBD& c = db.conexion();
    for (const char* schema : {"main", "admin"}) {
        Db::RecordsetPtr rs = c.Conexion().Execute(QStringLiteral("PRAGMA %1.journal_mode").arg(QLatin1String(schema)));
        EXPECT_EQ(rs->Fields(0).toString(), QStringLiteral("wal")) << schema;
    }
    c.Desconecta();
    {
        QFile f(db.file(db.empresa()));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.write(QByteArray(4096, 'x'));
    }
    QFile::remove(db.file(db.empresa()) + QStringLiteral("-wal"));
    QFile::remove(db.file(db.empresa()) + QStringLiteral("-shm"));
    c.Conecta(false);
    EXPECT_FALSE(c.EstaConectada());
    EXPECT_TRUE(c.ErrorConexion().contains(db.file(db.empresa()))) << c.ErrorConexion().toStdString();
    EXPECT_FALSE(c.ErrorConexion().contains(QStringLiteral("admin.db"))) << c.ErrorConexion().toStdString();
}

// A readable file without the tables of its database (an empty file, a
// company file of another program) is refused as a damaged one is, names the
// file, and is left exactly as it was: nothing is written to it, no log beside it.
TEST(DbReliability, AFileWithoutTheTablesIsRefusedAndLeftUnchanged) {
    struct Caso {
        const char* nombre;
        const char* base;  // the file made so
        bool ajeno;        // a SQLite file of another program, else an empty file
    };
    const Caso casos[] = {
        {"empty company file", "demo", false},
        {"another program's company file", "demo", true},
        {"empty administration file", "admin", false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        TestDatabase db;
        db.conexion().Desconecta();
        const QString ruta = db.file(QString::fromLatin1(caso.base));
        ASSERT_TRUE(QFile::remove(ruta));
        if (caso.ajeno) {
            sqlite3* otro = nullptr;
            ASSERT_EQ(sqlite3_open(QFile::encodeName(ruta).constData(), &otro), SQLITE_OK);
            sqlite3_exec(otro, "CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url TEXT)", nullptr, nullptr, nullptr);
            sqlite3_close(otro);
        } else {
            QFile f(ruta);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        compruebaRechazo(db, ruta, [&](const QString& motivo) {
            EXPECT_TRUE(motivo.contains(ruta)) << motivo.toStdString();
            EXPECT_TRUE(motivo.startsWith(QStringLiteral("No se pudo abrir "))) << motivo.toStdString();
        });
    }
}

// An administration file without the suite's users and accounting tables
// (another program's database) is refused as an empty one is, names the
// file, and is left exactly as it was.
TEST(DbNombresAusentes, AnAdministrationFileWithoutTheSuitesTablesIsRefusedAndLeftUnchanged) {
    const struct {
        const char* nombre;
        const char* sql;  // makes admin.db what the case says
        bool nueva;       // a new file, else the suite's with the statement run on it
    } casos[] = {
        {"another program's file", "CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url TEXT)", true},
        {"without the users", "DROP TABLE TA_Usuarios", false},
        {"without the chart of accounts", "DROP TABLE MA_CUENTAS", false},
        {"without the accounting entries", "DROP TABLE MV_ASIENTOS", false},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        TestDatabase db;
        db.conexion().Desconecta();
        const QString ruta = db.file(QStringLiteral("admin"));
        if (caso.nueva) {
            ASSERT_TRUE(QFile::remove(ruta));
        }
        sqlite3* otro = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(ruta).constData(), &otro), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(otro, caso.sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(otro);
        compruebaRechazo(db, ruta, [&](const QString& motivo) {
            EXPECT_EQ(motivo,
                      QStringLiteral("No se pudo abrir %1: el archivo no contiene las tablas de la base de datos.")
                          .arg(ruta));
        });
    }
}

// The engine's common failures reach the user in Spanish; its own words
// stay in the error log, QVERR.LOG, for whoever looks into it.
TEST(DbReliability, TheEnginesCommonFailuresAreToldInSpanishAndLoggedAsTheEngineGaveThem) {
    const LogDePrueba log;

    struct Caso {
        const char* nombre;
        QString espanol;
        const char* motor;
        std::function<void(TestDatabase&)> prepara;  // makes the next statement fail
        QString sentencia;
    };
    const QString inserta = QStringLiteral("INSERT INTO FALLOS VALUES (50, '%1')").arg(QString(20000, u'x'));
    const Caso casos[] = {
        {"full", QStringLiteral("La base de datos o el disco están llenos."), "database or disk is full",
         [](TestDatabase& db) {
             const int paginas = db.valor(QStringLiteral("PRAGMA page_count")).toInt();
             // In brackets: a name, which the dialect leaves in the text.
             db.exec(QStringLiteral("PRAGMA max_page_count = [%1]").arg(paginas));
         },
         inserta},
        {"read-only", QStringLiteral("No se puede escribir en la base de datos: está abierta solo para lectura."),
         "attempt to write a readonly database",
         [](TestDatabase& db) { db.exec(QStringLiteral("PRAGMA query_only = ON")); }, inserta},
        {"malformed", QStringLiteral("El archivo de la base de datos está dañado."), "database disk image is malformed",
         [](TestDatabase& db) {
             // The table's first page overwritten, the rest of the file whole.
             const qint64 pagina = db.valor(QStringLiteral("PRAGMA page_size")).toLongLong();
             const qint64 raiz =
                 db.valor(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'FALLOS'")).toLongLong();
             db.conexion().Desconecta();
             QFile f(db.file(db.empresa()));
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             ASSERT_TRUE(f.seek((raiz - 1) * pagina));
             f.write(QByteArray(int(pagina), 'x'));
             f.close();
             db.conexion().Conecta(false);
             ASSERT_TRUE(db.conexion().EstaConectada()) << db.conexion().ErrorConexion().toStdString();
         },
         QStringLiteral("SELECT * FROM FALLOS")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        TestDatabase db;
        createTable(db);
        caso.prepara(db);
        const QString antes = log.texto();
        Db::ConexionBD& c = db.conexion();
        EXPECT_FALSE(c.Ejecuta(caso.sentencia));
        ASSERT_EQ(c.Conexion().errors().Count(), 1) << descriptions(c).join(u'\n').toStdString();
        EXPECT_EQ(c.Conexion().errors().Item(0).Description, caso.espanol);
        // A raised error carries the same words.
        try {
            c.Conexion().Execute(caso.sentencia);
            ADD_FAILURE() << "no error";
        } catch (const AppError& e) {
            EXPECT_EQ(e.description(), caso.espanol);
        }
        const QString nuevas = log.texto().mid(antes.size());
        EXPECT_TRUE(nuevas.contains(QString::fromLatin1(caso.motor))) << nuevas.toStdString();
        EXPECT_TRUE(nuevas.contains(caso.espanol)) << nuevas.toStdString();
    }
}

// A database the engine cannot open is refused in Spanish, naming the file;
// the error log keeps the engine's own words beside them.
TEST(DbReliability, AFileTheEngineCannotOpenIsRefusedInSpanishAndLoggedAsTheEngineGaveIt) {
    const LogDePrueba log;
    const struct {
        const char* nombre;
        const char* base;  // the file made so
        std::function<void(const QString&)> prepara;
        const char* espanol;
        const char* motor;
    } casos[] = {
        // The engine cannot make the files that go beside a database in its
        // folder (a read-only folder does the same): here a folder holds the
        // name of the write-ahead log.
        {"cannot open", "demo", [](const QString& ruta) { ASSERT_TRUE(QDir().mkdir(ruta + QStringLiteral("-wal"))); },
         "No se puede abrir el archivo de la base de datos.", "unable to open database file"},
        {"text file", "admin",
         [](const QString& ruta) {
             QFile f(ruta);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write(QByteArray("Esto es un archivo de texto, no una base de datos.\n").repeated(40));
         },
         "El archivo no es una base de datos.", "file is not a database"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        TestDatabase db;
        Db::ConexionBD& c = db.conexion();
        c.Desconecta();
        const QString ruta = db.file(QString::fromLatin1(caso.base));
        ASSERT_NO_FATAL_FAILURE(caso.prepara(ruta));
        const QString antes = log.texto();
        c.Conecta(false);
        EXPECT_FALSE(c.EstaConectada());
        const QString esperado = QStringLiteral("No se pudo abrir %1: %2").arg(ruta, QString::fromUtf8(caso.espanol));
        EXPECT_EQ(c.ErrorConexion(), esperado);
        const QString nuevas = log.texto().mid(antes.size());
        EXPECT_TRUE(nuevas.contains(esperado)) << nuevas.toStdString();
        EXPECT_TRUE(nuevas.contains(QString::fromLatin1(caso.motor))) << nuevas.toStdString();
        EXPECT_TRUE(scriptedDialogs().boxes().empty());
    }
}

// A table or column the engine cannot find reaches the user in Spanish,
// naming it; the error log keeps the engine's own words beside them.
TEST(DbNombresAusentes, AMissingTableOrColumnIsToldInSpanishAndLoggedAsTheEngineGaveIt) {
    const LogDePrueba log;
    const struct {
        const char* nombre;
        const char* sentencia;
        const char* espanol;
        const char* motor;
    } casos[] = {
        {"table", "SELECT * FROM NO_HAY_TABLA", "No existe la tabla NO_HAY_TABLA en la base de datos.",
         "no such table: NO_HAY_TABLA"},
        {"administration table", "SELECT * FROM @ADMIN_NO_HAY", "No existe la tabla admin.NO_HAY en la base de datos.",
         "no such table: admin.NO_HAY"},
        {"column", "SELECT NO_HAY_COLUMNA FROM TA_CONFIGURACION",
         "No existe la columna NO_HAY_COLUMNA en la base de datos.", "no such column: NO_HAY_COLUMNA"},
        {"column written", "INSERT INTO Control_Acceso (Maquina, NO_HAY) VALUES ('PC', 1)",
         "La tabla Control_Acceso no tiene la columna NO_HAY.", "table Control_Acceso has no column named NO_HAY"},
    };
    TestDatabase db;
    Db::ConexionBD& c = db.conexion();
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const QString espanol = QString::fromUtf8(caso.espanol);
        const QString antes = log.texto();
        EXPECT_FALSE(c.Ejecuta(QString::fromLatin1(caso.sentencia)));
        ASSERT_EQ(c.Conexion().errors().Count(), 1);
        EXPECT_EQ(c.Conexion().errors().Item(0).Description, espanol);
        try {
            Db::RecordsetPtr rs;
            c.AbreRecordset(QString::fromLatin1(caso.sentencia), rs);
            ADD_FAILURE() << "no error";
        } catch (const AppError& e) {
            EXPECT_EQ(e.description(), espanol);
        }
        const QString nuevas = log.texto().mid(antes.size());
        EXPECT_TRUE(nuevas.contains(QString::fromLatin1(caso.motor))) << nuevas.toStdString();
        EXPECT_TRUE(nuevas.contains(espanol)) << nuevas.toStdString();
    }
    EXPECT_TRUE(scriptedDialogs().boxes().empty());
}
