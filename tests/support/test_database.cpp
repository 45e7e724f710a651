/*
 * Builds a throwaway set of databases for a test and gives the test ways to run SQL on it. The
 * constructor creates the files, points FERMIAT_DATA at their folder and then opens the company
 * connection, which exec, valor and ajuste share. script works on a file directly, so it closes
 * that connection and opens it again afterwards. Failures are reported as non-fatal test failures,
 * so the test body still runs on after them.
 */
#include "support/test_database.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "common/globals_inicio.h"
#include "platform/db/schema_setup.h"
#include "platform/db/sqlite_extension.h"

TestDatabase::TestDatabase(Contents contents, const QString& empresa) : empresa_(empresa) {
    // Kept apart from the value, so that a variable set to empty is restored as empty and an unset
    // one is unset again.
    hadData_ = qEnvironmentVariableIsSet("FERMIAT_DATA");
    previousData_ = qgetenv("FERMIAT_DATA");
    Db::OpcionesBases opciones;
    opciones.empresa = empresa;
    opciones.demo = contents == Demo;
    QString mensaje;
    if (!Db::creaBasesDeDatos(folder_.path(), QStringLiteral(FERMIAT_SOURCE_DIR "/db"), opciones, &mensaje))
        ADD_FAILURE() << "Building the test databases failed: " << mensaje.toStdString();
    qputenv("FERMIAT_DATA", QFile::encodeName(folder_.path()));
    conexion_ = conecta(empresa);
    if (!conexion_->EstaConectada())
        ADD_FAILURE() << "Connecting to the test database failed: " << conexion_->ErrorConexion().toStdString();
}

TestDatabase::~TestDatabase() {
    // Closed before the body ends because folder_, a member, removes the files only after it.
    conexion_.reset();
    if (hadData_)
        qputenv("FERMIAT_DATA", previousData_);
    else
        qunsetenv("FERMIAT_DATA");
}

namespace {
void conectaComoDemo(Db::ConexionBD& c, const QString& baseDatos) {
    c.setServidor(QStringLiteral("local"));
    c.setBaseDatos(baseDatos);
    c.setUsuario(QStringLiteral("DEMO"));
    c.Conecta(false);
}
}  // namespace

std::unique_ptr<Db::ConexionBD> TestDatabase::conecta(const QString& baseDatos) const {
    auto c = std::make_unique<Db::ConexionBD>();
    conectaComoDemo(*c, baseDatos);
    return c;
}

bool TestDatabase::conectaPrincipal() const {
    Db::ConexionBD& c = gConexion();
    c.Desconecta();
    conectaComoDemo(c, empresa_);
    return c.EstaConectada();
}

void TestDatabase::ajuste(const QString& clave, const QString& valor) {
    const QString literal = Db::ConexionBD::FormateaLiteral(clave, QStringLiteral("'"));
    // Deleting first leaves one row for the key whether or not it existed.
    exec(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = ") + literal);
    exec(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES (") + literal + QStringLiteral(", ") +
         Db::ConexionBD::FormateaLiteral(valor, QStringLiteral("'")) + u')');
}

void TestDatabase::exec(const QString& sql) {
    if (conexion_->Ejecuta(sql)) return;
    const Db::Errors& errors = conexion_->Conexion().errors();
    for (int i = 0; i < errors.Count(); ++i)
        ADD_FAILURE() << "SQL error " << errors.Item(i).NativeError << ": " << errors.Item(i).Description.toStdString()
                      << "\n  in: " << sql.toStdString();
}

QVariant TestDatabase::valor(const QString& sql) {
    Db::RecordsetPtr rs;
    conexion_->AbreRecordset(sql, rs);
    // The value is taken before the recordset closes; no recordset or no row gives a null
    // QVariant.
    const QVariant v = rs && !rs->Eof() ? rs->Fields(0) : QVariant();
    conexion_->CierraRecordset(rs);
    return v;
}

void TestDatabase::script(const QString& sqliteSql, const QString& baseDatos) {
    const QString path = file(baseDatos.isEmpty() ? empresa_ : baseDatos);
    conexion_->Desconecta();  // the same object reconnects: references to it stay good
    sqlite3* db = nullptr;
    // Without the create flag, a misspelt database name fails here instead of making an empty
    // file.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        // SQLite keeps added functions and collations per connection, so this handle needs its own
        // registration.
        Db::registerSqliteExtension(db);
        char* error = nullptr;
        // Execution stops at the first error; statements already committed stay.
        if (sqlite3_exec(db, sqliteSql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK)
            ADD_FAILURE() << "SQLite error: " << (error ? error : "?") << "\n  in: " << sqliteSql.toStdString();
        sqlite3_free(error);
    } else {
        ADD_FAILURE() << "Cannot open " << path.toStdString();
    }
    // Also reached after a failed open, which can still leave a handle to release.
    sqlite3_close(db);
    conexion_->Conecta(false);
}
