#pragma once

#include <QString>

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

}  // namespace Db
