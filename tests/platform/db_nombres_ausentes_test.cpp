// Names the database lacks, and administration files that are not the suite's.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>

#include "common/entorno.h"
#include "platform/db/conexion_bd.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"
#include "support/test_database.h"

namespace {

// A table or column the engine cannot find reaches the user in Spanish,
// naming it; the error log keeps the engine's own words beside them.
TEST(DbNombresAusentes, AMissingTableOrColumnIsToldInSpanishAndLoggedAsTheEngineGaveIt) {
    EntornoDePrueba entorno;
    TempFolder carpeta;
    for (const char* v : {"temp", "tmp", "TEMP", "TMP"}) entorno.quita(v);
    entorno.fija("temp", "x");
    entorno.fija("tmp", carpeta.path().toLocal8Bit());
    auto log = [&] {
        QFile f(carpeta.file(QStringLiteral("QVERR.LOG")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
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
    };
    TestDatabase db;
    Db::ConexionBD& c = db.conexion();
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const QString espanol = QString::fromUtf8(caso.espanol);
        const QString antes = log();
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
        const QString nuevas = log().mid(antes.size());
        EXPECT_TRUE(nuevas.contains(QString::fromLatin1(caso.motor))) << nuevas.toStdString();
        EXPECT_TRUE(nuevas.contains(espanol)) << nuevas.toStdString();
    }
    EXPECT_TRUE(scriptedDialogs().boxes().empty());
}

// An administration file without the tables a start reads from it (another
// program's database, or one that lacks the access log) is refused as an
// empty one is, names the file, and is left exactly as it was.
TEST(DbNombresAusentes, AnAdministrationFileWithoutTheSuitesTablesIsRefusedAndLeftUnchanged) {
    const struct {
        const char* nombre;
        const char* sql;  // makes admin.db what the case says
        bool nueva;       // a new file, else the suite's with the statement run on it
    } casos[] = {
        {"another program's file", "CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url TEXT)", true},
        {"without the access log", "DROP TABLE Control_Acceso", false},
        {"without the users", "DROP TABLE TA_Usuarios", false},
        {"without the accounting entries", "DROP TABLE MV_ASIENTOS", false},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        TestDatabase db;
        Db::ConexionBD& c = db.conexion();
        c.Desconecta();
        const QString ruta = db.file(QStringLiteral("admin"));
        if (caso.nueva) {
            ASSERT_TRUE(QFile::remove(ruta));
        }
        sqlite3* otro = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(ruta).constData(), &otro), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(otro, caso.sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(otro);
        QFile leido(ruta);
        ASSERT_TRUE(leido.open(QIODevice::ReadOnly));
        const QByteArray antes = leido.readAll();
        leido.close();
        const QStringList archivos = QDir(db.folder()).entryList(QDir::Files, QDir::Name);

        c.Conecta(false);
        EXPECT_FALSE(c.EstaConectada());
        EXPECT_EQ(
            c.ErrorConexion(),
            QStringLiteral("No se pudo abrir %1: el archivo no contiene las tablas de la base de datos.").arg(ruta));
        ASSERT_TRUE(leido.open(QIODevice::ReadOnly));
        EXPECT_EQ(leido.readAll(), antes);
        EXPECT_EQ(QDir(db.folder()).entryList(QDir::Files, QDir::Name), archivos);
        EXPECT_TRUE(scriptedDialogs().boxes().empty());
    }
}

}  // namespace
