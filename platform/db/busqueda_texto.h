#pragma once

#include <QString>
#include <QStringList>

struct sqlite3;

// The index the pick list searches the article master by: the folded texts of
// every article, indexed by every three characters, kept by the company
// database's own script (schema/company/88_article_search.sql). Triggers in
// plain SQL note the code of every article written; the program folds and
// indexes the noted articles before it searches.
namespace Db::BusquedaTexto {

// The table the index serves.
inline const QString kTabla = QStringLiteral("V_MA_ARTICULOS");
inline const QString kScript = QStringLiteral("schema/company/88_article_search.sql");

// Whether the database holds the index as the script builds it now; false for
// a database without it, with an older form of it, or without the master.
bool alDia(sqlite3* db, const QString& root);
// Runs the script in a transaction of its own (the index is rebuilt from
// nothing, every article noted); false, leaving the database as it was, when
// it cannot (a read-only file, another workstation's lock).
bool crea(sqlite3* db, const QString& root);
// Indexes the first `porVez` noted articles (by code) inside the caller's
// transaction: the number indexed, 0 when none is noted, -1 when a statement
// fails (the caller then rolls its transaction back, and the articles stay
// noted, which the search counts as candidates).
int indexaNotados(sqlite3* db, int porVez);
// Whether any article is noted (false too when the notes cannot be read).
bool hayNotados(sqlite3* db);
// Whether so many articles are noted that the index is not asked for a
// search: the caller compares every row (false too when the notes cannot be
// read).
bool demasiadosNotados(sqlite3* db);
// Whether the database's main file holds the article master.
bool tieneMaestro(sqlite3* db);
// A name as an SQL identifier, in double quotes.
QByteArray identificador(const QString& nombre);

// A condition on the rows of the master, as it stands in the FROM of a query
// of that table, that holds for every article whose `columnas` may show
// `plegado` (a text without case or accents) as the pick list shows them,
// and for few others. Empty when the index cannot tell (a column it does not
// hold, a text that fewer than three characters or a number could show) or
// when it would list more than 20,000 candidates, among them the articles
// still noted; the caller then compares every row. With `enOrdenDeFilas`
// (the query reads the master straight through, in the order its rows are
// stored) the engine goes straight to the candidates' rows, which it reads
// in that same order; otherwise it reads the rows as the query would and
// checks each.
QString condicion(sqlite3* db, const QStringList& columnas, const QString& plegado, bool enOrdenDeFilas);
// The same condition with the candidates' row numbers read here, as the file
// stands in the caller's read transaction, so that the list's query reads
// neither the index nor the notes: it holds for the list only while nothing
// is written to the file.
QString candidatas(sqlite3* db, const QStringList& columnas, const QString& plegado, bool enOrdenDeFilas);

}  // namespace Db::BusquedaTexto
