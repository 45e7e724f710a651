#pragma once

#include <QString>
#include <QVector>

#include "platform/db/backend.h"
#include "platform/db/sqlite_dialect.h"
#include "platform/db/transaccion_incierta.h"

// Running a batch that the SQLite dialect split into statements, the same
// way on every engine that takes SQLite text (the embedded one, and the
// SQLite ODBC driver): transactions and @@TRANCOUNT answered by the
// connection, IF's branches, where a failure stops the batch, and which
// result and row count the caller gets.
namespace Db {

// The server's native numbers for what SQLite reports as a broken
// constraint, which callers test.
inline constexpr long kDuplicateKey = 2627;  // a unique or primary key
inline constexpr long kConstraint = 547;     // any other constraint

// A backend whose batches the SQLite dialect splits into statements, and
// what the runner needs of it besides its transactions.
class BatchBackend : public Backend {
public:
    // Runs one adapted statement; with `rows` its result is read into it,
    // with `changes` the rows it wrote are added to it. False on a failure,
    // which lands in `errors`.
    virtual bool runStatement(const SqliteStatement& s, Errors& errors, ResultData* rows, long* changes) = 0;
    // The transaction count @@TRANCOUNT answers.
    virtual int transactionDepth() const = 0;
    // Whether the engine has a transaction open right now.
    virtual bool transactionOpen() = 0;
    // Asked before each statement: true stops the batch (a time-out, a wait
    // the user stopped), after adding what it needs to `errors`.
    virtual bool stopBatch(Errors& errors) {
        Q_UNUSED(errors);
        return false;
    }
};

// The statements of a batch, or none with the error in `errors` when the
// dialect cannot rewrite it. With `forRun` a text parameter may refer to
// the characters of `sql`: the statements must then be run and dropped
// while `sql` lives, unchanged.
QVector<SqliteStatement> adaptBatch(const SqliteDialect& dialect, const QString& sql, bool forRun, Errors& errors);

// The one statement of a text, for a recordset or a stream; false when the
// text is a batch, a transaction statement, or one the dialect refuses.
bool singleStatement(const SqliteDialect& dialect, const QString& sql, SqliteStatement* out);

// Runs the statements in order. Returns the first result that has columns
// (or null); `affected` gets the rows the statements wrote.
ResultPtr runBatch(BatchBackend& engine, const QVector<SqliteStatement>& statements, Errors& errors, long* affected);

// What an adapted statement changes in the schema: nothing, a table or view
// it names (created or altered), or something this cannot tell. Dropping
// and indexes add no column.
enum class SchemaChange { None, Object, Unknown };
SchemaChange schemaStatement(const QString& sql, QString* schema, QString* table);

// The error of a COMMIT with no transaction open, as the server words it.
ErrorItem noBeginTransactionError();

// Puts first among the errors of a failed COMMIT the one that says its
// outcome is unknown, keeping the engine's own after it: with `settled`
// (what a read finds now is what the database will hold)
// ErrorTransaccionIncierta, else ErrorTransaccionIndeterminable.
void markCommitInDoubt(Errors& errors, bool settled);

}  // namespace Db
