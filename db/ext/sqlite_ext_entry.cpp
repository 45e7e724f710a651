// Entry point of the loadable module: sqlite3 (.load) and the SQLite ODBC
// driver (LoadExt=) call it to register our collations and functions on the
// connection they open.
#include <sqlite3ext.h>

#include "platform/db/sqlite_extension.h"
SQLITE_EXTENSION_INIT1

extern "C" {

__attribute__((visibility("default"))) int sqlite3_extension_init(sqlite3* db, char** errorMessage,
                                                                  const sqlite3_api_routines* api) {
    SQLITE_EXTENSION_INIT2(api);
    (void)errorMessage;
    return Db::registerSqliteExtension(db);
}

// The name the engine looks for first when loading "fermiat_sqlite_ext".
__attribute__((visibility("default"))) int sqlite3_fermiatsqliteext_init(sqlite3* db, char** errorMessage,
                                                                         const sqlite3_api_routines* api) {
    return sqlite3_extension_init(db, errorMessage, api);
}
}
