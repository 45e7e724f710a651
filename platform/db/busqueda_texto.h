#pragma once

#include <QString>
#include <QStringList>
#include <vector>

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

// The statement that lists the rows of the master that hold a search's
// candidates: the index's matches of `pregunta` (an SQL literal or
// parameter of the index's query) and the articles still noted; a row may
// come twice, and Null stands for an article no longer in the master. It
// reads the index's matches and looks each one's folded text up by its row
// number and its article by its code, each lookup a query of one table by its
// key, which the engine plans whatever the file's statistics say: statistics
// gathered before the index was built (an import that ends with ANALYZE)
// count the folded texts as a few rows, and a join planned from them reads
// every folded text for each match.
QString filasCandidatas(const QString& pregunta);

// A condition on the rows of the master, as it stands in the FROM of a query
// of that table, that holds for every article whose `columnas` may show
// `plegado` (a text without case or accents) as the pick list shows them,
// and for few others. Empty when the index cannot tell (a column it does not
// hold, a text that fewer than three characters or a number could show) or
// when it would list 20,000 candidates or more, among them the articles
// still noted (judged as soon as its first matches show it would list far
// more); the caller then compares every row. With `enOrdenDeFilas`
// (the query reads the master straight through, in the order its rows are
// stored) the engine goes straight to the candidates' rows, which it reads
// in that same order; otherwise it reads the rows as the query would and
// checks each.
QString condicion(sqlite3* db, const QStringList& columnas, const QString& plegado, bool enOrdenDeFilas);
// What the index answers for a search, as the file stands in the caller's
// read transaction: the rows of the folded texts it matches, in their order,
// and the conditions of the master's other columns the search asks.
struct Candidatas {
    std::vector<qint64> textos;
    QStringList otras;
    bool delIndice = false;  // some column of the index is searched
};
// A read of the master that compares its rows, split into `tramos` equal
// stretches of row numbers, `aLaVez` of them read at once, each until it
// finds `porTramo` rows: the read the caller falls back on where the index
// does not answer (none when `tramos` is 0). Once a stretch finds them, the
// read stops beyond it.
struct Lectura {
    int tramos = 0;
    int aLaVez = 0;
    int porTramo = 0;
};
// False where `condicion` would be empty, and where the read `l` would find
// the first rows sooner than the candidates are looked up: where one of the
// stretches it begins with holds as many of the index's matches as it looks
// for, judged by the rows of the folded texts (which follow the master's
// where the articles were written in the order of their codes).
bool candidatas(sqlite3* db, const QStringList& columnas, const QString& plegado, const Lectura& l, Candidatas* c);
// The master's rows of the folded texts `textos[0..cuantos)` added to
// `filas` (none for an article no longer in the master); false when a
// statement fails. Each text is read by its row number and its article by
// its code, each a query of one table by its key, which the engine plans
// whatever the file's statistics say.
bool filasDeTextos(sqlite3* db, const qint64* textos, size_t cuantos, std::vector<qint64>* filas);
// The master's rows of the articles still noted added to `filas`; false
// when a statement fails.
bool filasNotadas(sqlite3* db, std::vector<qint64>* filas);
// The condition of `candidatas` with the master's rows `filas` (in any
// order, a row perhaps twice) in place of the index's question: it holds for
// the list only while nothing is written to the file.
QString condicionDeFilas(std::vector<qint64> filas, const QStringList& otras, bool delIndice, bool enOrdenDeFilas);

}  // namespace Db::BusquedaTexto
