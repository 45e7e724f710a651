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
// Both order accented letters beside their plain letter.
//
// Functions (the dialect layer rewrites statements to call them):
//   like(p, x[, esc])   the server's LIKE: %, _, [abc], [a-z], [^abc]; case
//                       ignored beyond ASCII; blanks ending x ignored
//   getdate()           local time "yyyy-MM-dd hh:mm:ss"
//   len(x)              characters without the trailing blanks
//   fm_left(x, n), fm_right(x, n), charindex(find, x[, start]), space(n),
//   replicate(x, n)     as the server's LEFT, RIGHT, CHARINDEX, SPACE, REPLICATE
//   upper(x), lower(x)  beyond ASCII
//   fm_plus(a, b)       the server's "+": two texts joined, else added
//   fm_todate(x[, style]) a text date (dd/mm/yyyy, ...) or a day number in the
//                       stored form of dates
//   fm_datestyle(x, style) a stored date written in one of the server's
//                       CONVERT styles (103 dd/mm/yyyy, 112 yyyymmdd, ...)
//   fm_autocommit()     1 outside a transaction, 0 inside one
//   fm_contiene(t, sep, v...) 1 when a value as the pick list shows it (numbers
//                       with sep, stored dates day first) holds t, which is
//                       already without case or accents
//   fm_plegado(x)       x without case or accents, as fm_contiene's t
// Also switches off the engine's Bloom filters on the connection: they hash a
// text by its length and would miss texts that the collations hold equal.
namespace Db {

// Registers every collation and function on the connection; returns an SQLite
// result code.
int registerSqliteExtension(sqlite3* db);

// The order of the collations over two UTF-8 texts (below zero, zero, above
// zero): CI with accentSensitive, Latin1_General_CI_AI without. compareText
// orders plain ASCII texts itself and hands the rest to compareTextWhole, the
// whole routine, whose order it keeps.
int compareText(const char* a, int na, const char* b, int nb, bool accentSensitive);
int compareTextWhole(const char* a, int na, const char* b, int nb, bool accentSensitive);

}  // namespace Db
