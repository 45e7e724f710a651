#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <memory>

#include "platform/db/conexion_bd.h"
#include "support/temp_folder.h"

// A fresh set of the suite's databases for one test: the company ("demo"),
// the administration and the statistics database, built in a temporary
// folder from the project's schema (and, on request, the demo data).
// FERMIAT_DATA points at the folder while the object lives, and conexion()
// is the company database, connected as user "DEMO" on server "local".
//
//   TestDatabase db;                      // empty tables
//   TestDatabase db(TestDatabase::Demo);  // with the demo company
//   db.exec("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('X', 'Y')");
//   db.script("CREATE TABLE T (C varchar(4) COLLATE CI DEFAULT ' ')");  // SQLite text
//   Db::ConexionBD& c = db.conexion();
class TestDatabase {
public:
    enum Contents { Empty, Demo };
    explicit TestDatabase(Contents contents = Empty, const QString& empresa = QStringLiteral("demo"));
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    // The connected company database.
    Db::ConexionBD& conexion() { return *conexion_; }
    // A new connection to one of the databases of the folder (for instance
    // "PX_VORLUMBIQENT", the statistics database); check EstaConectada.
    std::unique_ptr<Db::ConexionBD> conecta(const QString& baseDatos) const;

    // Runs a statement or batch (SQL Server dialect) on the company connection;
    // fails the running test when the database reports an error.
    void exec(const QString& sql);
    // The first column of the first row a query on the company connection
    // gives; Null when it gives no row.
    QVariant valor(const QString& sql);
    // Runs SQLite text as it stands (fixture tables with defaults, triggers,
    // bulk rows) straight on a database file of the set (the company when
    // `baseDatos` is empty), then reconnects conexion() so it sees the new tables.
    void script(const QString& sqliteSql, const QString& baseDatos = QString());

    // Points the program's main connection at this company, as user "DEMO"
    // on server "local" (closing what it had open); true when connected.
    bool conectaPrincipal() const;
    // Sets one row of the company's settings table (TA_CONFIGURACION).
    void ajuste(const QString& clave, const QString& valor);

    QString folder() const { return folder_.path(); }
    QString file(const QString& baseDatos) const { return folder_.file(baseDatos + QStringLiteral(".db")); }
    QString empresa() const { return empresa_; }

private:
    TempFolder folder_;
    QString empresa_;
    QByteArray previousData_;
    bool hadData_ = false;
    std::unique_ptr<Db::ConexionBD> conexion_;
};
