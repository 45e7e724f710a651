#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

#include "platform/db/conexion_bd.h"

// The seam between the database class and one database engine. Everything the
// class does that depends on the engine (opening, the dialect, running
// statements, transactions, writing back the rows of an updatable recordset)
// goes through this interface; the class itself, its recordsets, literals and
// dialogs know no engine.
namespace Db {

// What a connection is opened with.
struct LoginInfo {
    QString servidor;
    QString baseDatos;
    QString usuario;
    QString clave;
    QString cadenaConexion;
    QString configuracion;
    int commandTimeout = 30;
};

// How one column of a result is typed and where it comes from.
struct ColumnInfo {
    QString name;          // the result name
    QString declaredType;  // lower case, e.g. "varchar(25)", "datetime"; empty for expressions
    QString baseColumn;    // the table column it reads, empty for expressions
};

// The rows of a result, read whole. For an updatable result the engine also
// names the one base table and gives every row a key that finds it again.
struct ResultData {
    QVector<ColumnInfo> columns;
    QVector<QVector<QVariant>> rows;
    QVector<QVariant> keys;  // parallel to rows; empty when the rows cannot be written back
    QString baseTable;       // the table the rows are written back to (as the engine names it)
    bool updatable = false;
    bool triggers = false;  // the table has triggers: a written row is read back on its own
    // Where a row is found again by the table's own key (on a server, which
    // has no row id): the key's columns in order; each of `keys` is then the
    // key's value, or a QVariantList of them for a key of several columns.
    QStringList keyColumns;
    // Why the rows read cannot be found again though they read one table (it
    // has no key): a change or a deletion is refused with this text, and
    // nothing is written. A new row needs no finding and is added; it then
    // shows the values it was given.
    QString writeRefusal;
};
using ResultPtr = std::shared_ptr<ResultData>;

// Rows as the engine gave them, held compactly; a field becomes a typed
// value only when it is read.
class RowBatch {
public:
    virtual ~RowBatch() = default;
    virtual int size() const = 0;
    virtual QVariant value(int row, int column) const = 0;
    // A cell's text when value() would give a text (Recordset::TextoCampo).
    virtual bool text(int row, int column, QString& out) const {
        const QVariant v = value(row, column);
        if (v.typeId() != QMetaType::QString) return false;
        out = v.toString();
        return true;
    }
};

// The rows of one query read a batch at a time, for a forward-only read-only
// recordset: a long result is never held whole.
class RowStream {
public:
    virtual ~RowStream() = default;
    virtual const QVector<ColumnInfo>& columns() const = 0;
    // The next rows, at most `max` of them; fewer (or none) at the end, or
    // when the engine failed (the error then lands in `errors`).
    virtual std::unique_ptr<RowBatch> next(int max, Errors& errors) = 0;
};

class Backend {
public:
    virtual ~Backend() = default;

    // Opens the connection; false with a message when it cannot be opened.
    virtual bool open(const LoginInfo& login, QString* message) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    // Runs a statement or batch written in the SQL Server dialect. Every error
    // the engine reports is added to `errors`; statements after a failing one
    // still run. Returns the first result that has columns (or null), and the
    // rows the statements changed in `affected`.
    virtual ResultPtr execute(const QString& sql, Errors& errors, long* affected) = 0;
    // Runs one statement whose values come apart from its text
    // (SentenciaConValores), as execute runs the text they make; an engine
    // that binds the values takes them as they are.
    virtual ResultPtr executeValues(const SentenciaConValores& sentencia, Errors& errors, long* affected) {
        return execute(sentencia.texto(), errors, affected);
    }
    // Runs one SELECT for a recordset; with `updatable` the rows carry their keys.
    virtual ResultPtr query(const QString& sql, bool updatable, Errors& errors) = 0;
    // Opens one read-only SELECT as a stream of rows; null (and no error)
    // when the statement is not one that can be streamed (a batch, a write),
    // so the caller reads it through query instead.
    virtual std::shared_ptr<RowStream> stream(const QString& sql, Errors& errors) {
        Q_UNUSED(sql);
        Q_UNUSED(errors);
        return nullptr;
    }
    // The same for one SELECT whose values come apart from its text.
    virtual std::shared_ptr<RowStream> stream(const SentenciaConValores& sentencia, Errors& errors) {
        return stream(sentencia.texto(), errors);
    }
    // Reads one read-only SELECT whose values come apart from its text row by
    // row, giving each row to `fila` as the engine steps to it, in a batch
    // of that one row that holds while `fila` runs: nothing is copied aside.
    // `fila` runs no statement on the connection. False, and nothing read,
    // when the statement is not one read so (a batch, a write, one that
    // does not prepare): the caller then reads it as a recordset, which
    // reports what there is to report. A failure while stepping lands in
    // `errors`, and the rows stop there.
    using FilaPorFila = std::function<void(const QVector<ColumnInfo>& columns, const RowBatch& row)>;
    virtual bool readRows(const SentenciaConValores& sentencia, const FilaPorFila& fila, Errors& errors) {
        Q_UNUSED(sentencia);
        Q_UNUSED(fila);
        Q_UNUSED(errors);
        return false;
    }

    // Transactions of the connection; nested begins count as on the server.
    virtual void beginTransaction(Errors& errors) = 0;
    virtual void commitTransaction(Errors& errors) = 0;
    virtual void rollbackTransaction(Errors& errors) = 0;  // quiet when none is open

    // Writing back the rows of an updatable result. Values are typed as the
    // recordset holds them; the engine stores them in its own form.
    // insertRow returns the key of the new row. Where the engine can give
    // the row as stored by the same statement, it comes back in `stored`
    // (left empty otherwise: the caller then reads it with fetchRow).
    virtual QVariant insertRow(const ResultData& result, const QStringList& columns, const QVector<QVariant>& values,
                               Errors& errors, QVector<QVariant>* stored = nullptr) = 0;
    virtual bool updateRow(const ResultData& result, const QVariant& key, const QStringList& columns,
                           const QVector<QVariant>& values, Errors& errors, QVector<QVariant>* stored = nullptr) = 0;
    virtual bool deleteRow(const ResultData& result, const QVariant& key, Errors& errors) = 0;
    // The row as stored now (after defaults and triggers), in the result's columns.
    virtual bool fetchRow(const ResultData& result, const QVariant& key, QVector<QVariant>* row, Errors& errors) = 0;

    virtual QString adapt(const QString& sql) const = 0;
    virtual void setCommandTimeout(int seconds) = 0;
    // The connection's isolation level and current database, where the
    // engine has them (the embedded one has neither).
    virtual void setIsolationLevel(int level) { Q_UNUSED(level); }
    virtual bool setDefaultDatabase(const QString& name) {
        Q_UNUSED(name);
        return true;
    }
    virtual qint64 lastInsertId() const = 0;
    virtual QString describe() const = 0;  // the connection text it opened
    // Changes whenever anything is written to the database (ConexionBD::MarcaCambios).
    virtual QString changeMark() { return QString(); }

    // A condition that narrows the rows of `table`, put in place of the
    // table in `query`'s FROM, to those whose `columns` may show `folded` (a
    // text without case or accents) as the pick list shows them, numbers
    // with `separator` as the decimal separator, leaving the query's order
    // as it was, where the engine can find them ahead of the query (an
    // index, or a read of its own); empty where it cannot, and the list
    // compares every row.
    QString searchCondition(const QString& table, const QStringList& columns, const QString& folded,
                            const QString& separator, const QString& query) {
        const BusquedaPreparada search = prepareSearch(table, columns, folded, separator, query, true);
        const std::atomic<bool> never{false};
        return search ? search(never).condicion : QString();
    }
    // The same, prepared on the connection's thread: the work that finds the
    // rows (the part that takes long on a large table) is given to the
    // caller, which may run it on another thread while the connection is
    // used for other statements. Empty where the engine cannot narrow. With
    // `live` the condition holds for the query whenever it runs (else it
    // may be one of the moment, see BusquedaResuelta).
    virtual BusquedaPreparada prepareSearch(const QString& table, const QStringList& columns, const QString& folded,
                                            const QString& separator, const QString& query, bool live = false) {
        Q_UNUSED(live);
        Q_UNUSED(table);
        Q_UNUSED(columns);
        Q_UNUSED(folded);
        Q_UNUSED(separator);
        Q_UNUSED(query);
        return {};
    }
};

// The backend for a login: server "local" is the embedded engine (or the
// same files through the SQLite ODBC driver, see RutaLocal), any other
// server is reached through ODBC.
std::shared_ptr<Backend> makeBackend(const LoginInfo& login);

}  // namespace Db
