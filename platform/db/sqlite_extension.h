#pragma once

struct sqlite3;

// The collations and SQL functions the schema and the adapted statements rely
// on, registered on every connection the database class opens. The same code is
// built as a loadable module, so sqlite3 (.load) and the SQLite ODBC driver
// (LoadExt=) can open the same files.
//
// Collations:
//   CI                    the default of every text column: case-insensitive
//                         beyond ASCII, trailing blanks ignored ('OT  ' = 'ot')
//   Latin1_General_CI_AI  the same, also accent-insensitive
namespace Db {

// Registers every collation and function on the connection; returns an SQLite
// result code.
int registerSqliteExtension(sqlite3* db);

}  // namespace Db
