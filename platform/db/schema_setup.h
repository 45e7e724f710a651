#pragma once

#include <QString>
#include <QStringList>

struct sqlite3;

// Building the suite's databases from their SQL files: fermiat-initdb and the
// tests use the same routine, so both get the same tables.
namespace Db {

// The file names (without ".db") of the administration and statistics databases.
inline const QString kBaseAdministracion = QStringLiteral("admin");
inline const QString kBaseEstadisticas = QStringLiteral("PX_VORLUMBIQENT");

struct OpcionesBases {
    QString empresa = QStringLiteral("demo");  // the company database's name
    bool demo = false;                         // also fill them from the demo files
};

// Creates <dir>/<empresa>.db, <dir>/admin.db and <dir>/PX_VORLUMBIQENT.db from
// the files <root>/schema/<company|admin|stats>/*.sql in name order (and with
// demo <root>/demo/<same>/*.sql). `root` may be a folder or a resource path.
// Refuses to overwrite an existing file. False with a message on failure; a
// failure leaves none of the three files behind.
bool creaBasesDeDatos(const QString& dir, const QString& root, const OpcionesBases& opciones, QString* mensaje);

// The statements of a script, each as SQLite keeps the text of what it
// creates: leading blanks and comment lines dropped, no closing semicolon.
QStringList SentenciasDeScript(const QByteArray& script);

// Reads the script <root>/<ruta>; false, with a message when one is asked
// for, when it cannot.
bool LeeScript(const QString& root, const QString& ruta, QByteArray* script, QString* mensaje = nullptr);

// The stock balances of a company database: a script of the schema that can
// be run again replaces the balance triggers and rebuilds the balances from
// the movements (<root>/schema/company/43_stock_balances.sql).
inline const QString kScriptSaldos = QStringLiteral("schema/company/43_stock_balances.sql");

// Whether the company database holds a balance trigger that is not the
// script's (an older program's); a database without them needs nothing.
bool saldosPorReconstruir(sqlite3* db, const QString& root);
// Runs the balances script on the open company database in one transaction
// of its own. With soloSiHaceFalta it first checks, inside the transaction,
// whether the database needs it (another workstation may have mended it
// meanwhile). False with a message on failure, which leaves the database as
// it was.
bool reconstruyeSaldos(sqlite3* db, const QString& root, bool soloSiHaceFalta, QString* mensaje);
// The same on <dir>/<empresa>.db, always (fermiat-initdb --rebuild-balances).
bool reconstruyeSaldos(const QString& dir, const QString& empresa, const QString& root, QString* mensaje);

}  // namespace Db
