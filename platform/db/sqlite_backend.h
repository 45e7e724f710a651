#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

#include "platform/db/batch_runner.h"
#include "platform/db/lru_cache.h"
#include "platform/db/stored_rows.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Db {

class SqliteDialect;
namespace BusquedaTexto {
class IndiceEnFondo;
class LecturaParalela;
}

// The folder of the embedded databases: FERMIAT_DATA when set, else the
// "data" folder beside the program.
QString carpetaDatos();

// The file of a database of the embedded engine; empty when the name cannot
// be a plain file name (it holds a folder separator or "..").
QString archivoBaseDatos(const QString& baseDatos);

// A company database holds hundreds of thousands of articles: a page cache
// sized for its indexes and memory-mapped reads keep look-ups off the disk,
// whichever engine opens the files. The map takes the whole file, up to the
// engine's own limit (2 GB): a page past the map is read with a call to the
// system each time, since a large table's pages do not fit the cache (a
// company of a million articles is some 350 MB). Every attached database
// gets them; one that is not there (admin, when it is the main file itself)
// is passed over.
inline constexpr const char* kMapaEntero = "PRAGMA mmap_size = 2147418112";
inline constexpr const char* kReadTuning[] = {kMapaEntero, "PRAGMA main.cache_size = -65536",
                                              "PRAGMA temp.cache_size = -16384", "PRAGMA admin.cache_size = -16384"};

// A value written to a column of the declared type, in the form SQLite
// stores it (dates as "yyyy-MM-dd hh:mm:ss", bits as 0/1, numbers as
// numbers); raises AppError 13 for a value the column cannot hold.
QVariant storedForm(const QString& declared, const QString& column, const QVariant& v);

// Writing back the rows of an updatable result on the SQLite files, the
// same on every engine that opens them: statements by the row's key
// (rowid), the result's base table named as ResultData::baseTable holds it.
namespace WriteBack {
// Name of the key column selected ahead of the columns of an updatable result.
inline constexpr const char* kKeyColumn = "fermiat_rowid__";
QString quoted(const QString& name);
// The quoted base columns and the stored values a write assigns; raises
// AppError 3265 for a column that reads no base column.
struct Assignment {
    QStringList columns;
    QVector<QVariant> values;
    QVector<int> fields;  // the result column each one comes from
};
Assignment of(const ResultData& result, const QStringList& columns, const QVector<QVariant>& values);
// The same with the base columns as the table names them, unquoted.
Assignment baseOf(const ResultData& result, const QStringList& columns, const QVector<QVariant>& values);
// The statements, with ?N parameters: the values in order, then the key.
QString insertText(const ResultData& result, const Assignment& a);
QString updateText(const ResultData& result, const Assignment& a);
QString deleteText(const ResultData& result);
QString fetchText(const ResultData& result);
// The write-back of a row that is no longer there as it was read.
void rowNotFound(Errors& errors);
}  // namespace WriteBack

// The embedded engine: one SQLite file per database in the data folder, with
// admin.db attached as schema "admin". Statements are adapted by the SQLite
// dialect; their literals come back as parameters, so prepared statements are
// cached by the adapted text.
class SqliteBackend final : public BatchBackend {
public:
    SqliteBackend();
    ~SqliteBackend() override;

    bool open(const LoginInfo& login, QString* message) override;
    void close() override;
    bool isOpen() const override { return db_ != nullptr; }
    // Opened ahead, away from the user interface, and opened again where the
    // program reports it when this fails: a lock gives up at once instead of
    // showing the wait notice, and failures are not logged twice.
    void setAnticipada(bool anticipada) {
        anticipada_ = anticipada;
        bloqueada_ = false;
    }
    // Whether an opening ahead met a lock, even one it could go on without.
    bool bloqueada() const { return bloqueada_; }

    ResultPtr execute(const QString& sql, Errors& errors, long* affected) override;
    ResultPtr executeValues(const SentenciaConValores& sentencia, Errors& errors, long* affected) override;
    ResultPtr query(const QString& sql, bool updatable, Errors& errors) override;
    std::shared_ptr<RowStream> stream(const QString& sql, Errors& errors) override;
    std::shared_ptr<RowStream> stream(const SentenciaConValores& sentencia, Errors& errors) override;
    bool readRows(const SentenciaConValores& sentencia, const FilaPorFila& fila, Errors& errors) override;

    void beginTransaction(Errors& errors) override;
    void commitTransaction(Errors& errors) override;
    void rollbackTransaction(Errors& errors) override;

    QVariant insertRow(const ResultData& result, const QStringList& columns, const QVector<QVariant>& values,
                       Errors& errors, QVector<QVariant>* stored = nullptr) override;
    bool updateRow(const ResultData& result, const QVariant& key, const QStringList& columns,
                   const QVector<QVariant>& values, Errors& errors, QVector<QVariant>* stored = nullptr) override;
    bool deleteRow(const ResultData& result, const QVariant& key, Errors& errors) override;
    bool fetchRow(const ResultData& result, const QVariant& key, QVector<QVariant>* row, Errors& errors) override;

    QString adapt(const QString& sql) const override;
    void setCommandTimeout(int seconds) override;
    qint64 lastInsertId() const override;
    QString describe() const override { return description_; }
    BusquedaPreparada prepareSearch(const QString& table, const QStringList& columns, const QString& folded,
                                    const QString& separator, const QString& query, bool live = false) override;
    QString changeMark() override;

    sqlite3* handle() const { return db_; }

    // Starts (or wakes) the building of the article search index of a
    // company database on a thread of its own; nothing for a database
    // without the article master. The program calls it where it opens its
    // databases ahead at start-up; a search calls it when something is left
    // to index.
    void indexaEnFondo();
    // Waits, at most `ms`, until that thread has nothing left to do.
    void esperaIndice(int ms);

private:
    bool runStatement(const SqliteStatement& s, Errors& errors, ResultData* rows, long* changes) override;
    // Runs the adapted statements of one call of execute.
    ResultPtr runAdapted(const QVector<SqliteStatement>& statements, Errors& errors, long* affected);
    // Runs one plain statement with its values as they are
    // (SqliteDialect::adaptValuesPlain), as runAdapted runs it.
    ResultPtr runPlain(const QString& sql, const ParametrosMotor& parametros, Errors& errors, long* affected);
    int transactionDepth() const override { return depth_; }
    bool transactionOpen() override;
    bool stopBatch(Errors& errors) override;

    // One call of the class: its time-out runs from here, once for a whole
    // batch, and a notice of a lock wait is closed when it ends.
    class Call;
    friend class Call;
    bool onBusy();
    bool onProgress();
    bool pastDeadline() const;

    struct Statement;
    class Stream;
    friend class Stream;
    // The stream of one adapted SELECT; null when it is none that streams.
    std::shared_ptr<RowStream> streamOf(SqliteStatement statement, Errors& errors);
    // A prepared statement for a stream's own use: taken out of the cache
    // while the stream steps it, and given back when the stream is done.
    sqlite3_stmt* takePrepared(const QString& sql, Errors& errors);
    void giveBack(const QString& sql, sqlite3_stmt* st);
    // The single statement that a statement with its values apart adapts
    // to; false for a batch, or one that does not adapt (the caller's own
    // run of it reports why).
    bool oneStatement(const SentenciaConValores& sentencia, SqliteStatement* statement) const;
    // takePrepared for a statement that reads rows and writes nothing; null
    // for any other, or one that does not prepare (its error left to the
    // caller's own run of it).
    sqlite3_stmt* takeReading(const QString& sql);
    // The result columns of a statement from `first` on and how each is
    // read: read of the engine once while the prepared statement lives
    // unchanged (the same one, prepared no more times since), as every
    // opening and every read asks again.
    void describe(sqlite3_stmt* st, int first, QVector<ColumnInfo>* columns, QVector<Kind>* kinds);
    void finalize(sqlite3_stmt* st);
    // Another statement is about to run: open streams read their remaining
    // rows first, so none is left half-stepped under it.
    void detachStreams();
    sqlite3_stmt* prepared(const QString& sql, Errors& errors);
    bool run(const QString& sql, const QVector<QVariant>& params, Errors& errors, ResultData* rows, long* changes,
             bool withKeys = false);
    // The same, the parameters bound by `liga(statement)`.
    template <typename Liga>
    bool runBound(const QString& sql, const Liga& liga, Errors& errors, ResultData* rows, long* changes, bool withKeys);
    // The same for a statement already prepared; its bindings are cleared
    // after the run unless `keepBindings`.
    template <typename Liga>
    bool runPrepared(sqlite3_stmt* st, const Liga& liga, Errors& errors, ResultData* rows, long* changes, bool withKeys,
                     bool keepBindings);
    bool exec(const char* sql, Errors& errors);
    bool rollback(Errors& errors);
    // Every log of the connection's databases folded in and emptied, without
    // waiting on any other connection; false when any could not be.
    bool emptyLogs();
    // After a commit the disk could not confirm: true once no record of it is
    // left where a later opening could find it.
    bool settleFailedCommit();
    void addError(Errors& errors, int rc) const;
    // The engine's text of a failure, or the user's words for it (the
    // engine's own text then goes to the error log after `context`).
    QString inUserWords(int extendedCode, const QString& engineText, const QString& context = QString()) const;
    // Why `file` could not be opened, as the connection reports it.
    QString openFailure(const QString& file) const;
    void syncDepth();
    void clearCache();
    void cacheStatement(const QString& sql, sqlite3_stmt* st);
    // Upper-case column names by what the dialect needs of them.
    struct ColumnNames {
        QSet<QString> dates;   // declared as dates
        QSet<QString> texts;   // stored as text
        QSet<QString> others;  // stored otherwise
        void add(const QString& name, const QString& declared);
    };
    ColumnNames columnNames();
    ColumnNames columnNamesOf(const QString& schema, const QString& table);
    void learnColumns(const ColumnNames& names, bool fresh);
    bool write(const ResultData& result, QString sql, const QVector<QVariant>& values, Errors& errors,
               QVector<QVariant>* stored, QVariant* key, long* written = nullptr);
    bool hasTriggers(const QString& schema, const QString& table);
    // hasTriggers for the table that `st` (the cache's statement of `sql`)
    // reads, which has just run: answered once per preparation of it. A
    // trigger made or dropped since, on this connection or another, changes
    // the schema, and the engine then prepares the statement again when it
    // runs.
    bool hasTriggers(const QString& sql, sqlite3_stmt* st, const QString& schema, const QString& table);
    bool readsInRowOrder(const QString& query, const QString& table);

    sqlite3* db_ = nullptr;
    // Whether the article search index was found (or built) on this
    // connection as the schema builds it.
    bool searchIndexReady_ = false;
    QString file_;  // the company file
    // The builder of the file's search index, once started from here.
    std::shared_ptr<BusquedaTexto::IndiceEnFondo> indice_;
    // The read-only connections that look the master up for the pick list
    // (its index, or every row on threads when the index cannot answer),
    // opened at the first such search; shared with a search still under way
    // when this connection closes.
    std::shared_ptr<BusquedaTexto::LecturaParalela> lectura_;
    qint64 timeoutMs_ = 30000;  // 0: no limit
    int calls_ = 0;             // calls under way (a query may run execute)
    qint64 callStart_ = 0;      // when the outermost call began (steady clock, ms)
    bool waitNotified_ = false;
    bool cancelled_ = false;
    bool timedOut_ = false;
    bool rollingBack_ = false;
    bool noWait_ = false;  // a lock met gives up at once, without the notice
    bool anticipada_ = false;
    bool bloqueada_ = false;
    std::unique_ptr<SqliteDialect> dialect_;
    QSet<QString> dateColumns_;   // the names the dialect knows as dates
    QSet<QString> textColumns_;   // names stored as text somewhere
    QSet<QString> otherColumns_;  // names stored otherwise somewhere
    LruCache<sqlite3_stmt*> cache_;
    struct Described {
        int prepared = 0;  // the engine's count of its preparations again
        int first = 0;
        int triggers = -1;  // whether its table has triggers; -1 not asked yet
        QVector<ColumnInfo> columns;
        QVector<Kind> kinds;
    };
    // Of the statements in the cache or in a stream's use; dropped when one is finalized.
    QHash<sqlite3_stmt*, Described> described_;
    // Whether the engine reads a query straight through its table
    // (readsInRowOrder), by the query's shape and table, as the schema stood
    // at `planesEsquema_`: a search asks on every key typed.
    QHash<QString, bool> planes_;
    qint64 planesEsquema_ = -1;
    QString lastText_;  // the text of the statement found last, and that statement
    sqlite3_stmt* lastStatement_ = nullptr;
    // The statement runPlain ran last, held out of the cache with its
    // values still bound (see LigaPlana); finalized with the cache.
    struct LigaPlana;
    std::unique_ptr<LigaPlana> ligaPlana_;
    // The held statement for `sql`, taken out of the cache (the one held
    // before given back); null when it does not prepare.
    LigaPlana* ligaPlana(const QString& sql, Errors& errors);
    void sueltaLigaPlana();
    // The plain statement text read last for a schema change, and whether it makes none.
    QString planaLeida_;
    bool planaSinEsquema_ = false;
    int depth_ = 0;
    QString description_;
    QList<Stream*> streams_;  // the open streams, which unregister themselves
};

}  // namespace Db
