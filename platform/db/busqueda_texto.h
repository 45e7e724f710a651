#pragma once

#include <QString>
#include <QStringList>
#include <functional>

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
// Indexes the noted articles, `porVez` in each transaction, until none is
// left or `plazoMs` have gone by; `antes` runs before each transaction (none
// runs when nothing is noted). True when none is left noted. A transaction
// that fails leaves its articles noted, and the search counts them.
bool indexaPendientes(sqlite3* db, int porVez, qint64 plazoMs, const std::function<void()>& antes);

// A condition on the rows of the master, as it stands in the FROM of a query
// of that table, that holds for every article whose `columnas` may show
// `plegado` (a text without case or accents) as the pick list shows them,
// and for few others. Empty when the index cannot tell (a column it does not
// hold, a text that fewer than three characters or a number could show,
// more than `limite` candidates, which a plain read finds as soon); the
// caller then compares every row. With `enOrdenDeFilas` (the query reads the
// master straight through, in the order its rows are stored) the engine goes
// straight to the candidates' rows, which it reads in that same order;
// otherwise it reads the rows as the query would and checks each.
QString condicion(sqlite3* db, const QStringList& columnas, const QString& plegado, int limite, bool enOrdenDeFilas);

}  // namespace Db::BusquedaTexto
