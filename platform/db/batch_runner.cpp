/*
 * Turns one SQL text into statements and then drives a backend through them one by one. The
 * statements adaptBatch returns are what runBatch takes; singleStatement serves callers that need
 * exactly one. Failures travel in the caller's Errors list, so runBatch tells a failed statement
 * by the list growing, and asks the backend afterwards whether its transaction survived. Apart
 * from that path, schemaStatement reads the head of a CREATE or ALTER without running it, and the
 * last two functions build the errors for a COMMIT that had nothing to commit or whose outcome is
 * unknown.
 */
#include "platform/db/batch_runner.h"

#include <QList>
#include <QStringView>
#include <exception>

namespace Db {

namespace {
constexpr long kNoBeginTransaction = 3902;

// A name as written in adapted text: [a], "a" or a.
QString plainName(QStringView w) {
    // The length test keeps a lone quote, which is its own front and back, from passing as a pair.
    if (w.size() >= 2 && ((w.front() == u'[' && w.back() == u']') || (w.front() == u'"' && w.back() == u'"')))
        return w.mid(1, w.size() - 2).toString();
    return w.toString();
}
}  // namespace

QVector<SqliteStatement> adaptBatch(const SqliteDialect& dialect, const QString& sql, bool forRun, Errors& errors) {
    try {
        return forRun ? dialect.adaptForRun(sql) : dialect.adapt(sql);
    } catch (const std::exception& e) {
        const AppError err = AppError::from(e);
        errors.Add({err.number(), err.description(), QStringLiteral("42000")});
        return {};
    }
}

// Leaves out untouched when it returns false. It uses adapt, not adaptForRun, so the statement
// handed out does not depend on sql staying alive.
bool singleStatement(const SqliteDialect& dialect, const QString& sql, SqliteStatement* out) {
    QVector<SqliteStatement> statements;
    try {
        statements = dialect.adapt(sql);
    } catch (const std::exception&) {
        return false;  // the caller's query reports it
    }
    if (statements.size() != 1 || statements[0].kind != SqliteStatement::Kind::Sql) return false;
    *out = std::move(statements[0]);
    return true;
}

ResultPtr runBatch(BatchBackend& engine, const QVector<SqliteStatement>& statements, Errors& errors, long* affected) {
    long changes = 0;
    ResultPtr result;
    // What the last IF found: 1 true, 0 false, -1 it failed (neither branch runs).
    int condition = -1;
    for (const SqliteStatement& s : statements) {
        // A skipped statement is passed over before stopBatch is asked. With condition at -1 both
        // tests hold, so neither branch runs.
        if ((s.branch == SqliteStatement::Branch::WhenTrue && condition != 1) ||
            (s.branch == SqliteStatement::Branch::WhenFalse && condition != 0))
            continue;
        if (engine.stopBatch(errors)) break;
        // Taken before the statement runs, to compare with the state after a failure.
        const bool inTransaction = engine.transactionOpen();
        const int errorsBefore = errors.Count();
        switch (s.kind) {
            case SqliteStatement::Kind::Begin:
                engine.beginTransaction(errors);
                break;
            case SqliteStatement::Kind::Commit:
                engine.commitTransaction(errors);
                break;
            case SqliteStatement::Kind::Rollback:
                engine.rollbackTransaction(errors);
                break;
            case SqliteStatement::Kind::TranCount:
                // Once a result is held, a later count is dropped, as the batch returns just its
                // first.
                if (!result) {
                    result = std::make_shared<ResultData>();
                    result->columns.append(ColumnInfo{QString(), QStringLiteral("int"), QString()});
                    result->rows.append({QVariant(engine.transactionDepth())});
                }
                break;
            case SqliteStatement::Kind::Condition: {
                ResultData rows;
                condition = -1;
                // An empty result or a first value of 0 is false; a failure leaves the -1 set
                // above.
                if (engine.runStatement(s, errors, &rows, nullptr))
                    condition = !rows.rows.isEmpty() && rows.rows[0].value(0).toLongLong() != 0 ? 1 : 0;
                break;
            }
            case SqliteStatement::Kind::Sql: {
                // With a result already held, the rows of later statements are not read, but their
                // changes still add up.
                if (result) {
                    engine.runStatement(s, errors, nullptr, &changes);
                    break;
                }
                ResultData rows;
                engine.runStatement(s, errors, &rows, &changes);
                if (!rows.columns.isEmpty()) result = std::make_shared<ResultData>(std::move(rows));
                break;
            }
        }
        // Compared with the count before this statement, so errors already in the list do not stop
        // the batch. A failure that leaves the transaction as it was lets the next statement run.
        if (errors.Count() == errorsBefore) continue;
        // A transaction that could not begin, or that the failure ended, would
        // leave the rest of the batch to commit statement by statement.
        if (s.kind == SqliteStatement::Kind::Begin) break;
        if (inTransaction && !engine.transactionOpen()) break;
    }
    if (affected) *affected = changes;
    return result;
}

// Writes schema and table only once a name has been found; the earlier returns leave them as they
// were. The words are views into sql.
SchemaChange schemaStatement(const QString& sql, QString* schema, QString* table) {
    const QStringView text = QStringView(sql).trimmed();
    auto starts = [&](const char16_t* w) { return text.startsWith(QStringView(w), Qt::CaseInsensitive); };
    if (!starts(u"CREATE") && !starts(u"ALTER")) return SchemaChange::None;
    // The words up to the name, split at blanks and before a parenthesis.
    QList<QStringView> words;
    qsizetype i = 0;
    // Eight words are enough for the longest head read here: CREATE TEMP TABLE IF NOT EXISTS name
    // takes seven.
    while (i < text.size() && words.size() < 8) {
        while (i < text.size() && text[i].isSpace()) ++i;
        const qsizetype from = i;
        // A bracketed or quoted first part is read to its closing mark, so [my table] stays one
        // word despite the blank.
        if (i < text.size() && (text[i] == u'[' || text[i] == u'"')) {
            const QChar close = text[i] == u'[' ? u']' : u'"';
            ++i;
            while (i < text.size() && text[i] != close) ++i;
            ++i;
            while (i < text.size() && text[i] == u'.') {
                ++i;
                while (i < text.size() && !text[i].isSpace() && text[i] != u'(') ++i;
            }
        } else {
            while (i < text.size() && !text[i].isSpace() && text[i] != u'(') ++i;
        }
        // At a parenthesis or the end of the text nothing is consumed, and without this the loop
        // would repeat on the same character.
        if (i == from) break;
        words.append(text.mid(from, i - from));
    }
    qsizetype k = 1;
    auto is = [&](qsizetype at, const char16_t* w) {
        return at < words.size() && words[at].compare(QStringView(w), Qt::CaseInsensitive) == 0;
    };
    while (is(k, u"TEMP") || is(k, u"TEMPORARY") || is(k, u"UNIQUE")) ++k;
    if (is(k, u"INDEX") || is(k, u"TRIGGER")) return SchemaChange::None;
    // CREATE VIRTUAL TABLE, for one, ends here, as VIRTUAL is not among the words skipped.
    if (!is(k, u"TABLE") && !is(k, u"VIEW")) return SchemaChange::Unknown;
    ++k;
    if (is(k, u"IF") && is(k + 1, u"NOT") && is(k + 2, u"EXISTS")) k += 3;
    if (k >= words.size()) return SchemaChange::Unknown;
    const QStringView name = words[k];
    // schema.table, either part bracketed or quoted.
    qsizetype dot = -1;
    bool inside = false;
    for (qsizetype j = 0; j < name.size(); ++j) {
        // Dots between marks belong to the name: [a.b].c splits at the second dot, into a.b and c.
        if (name[j] == u'[' || name[j] == u'"' || name[j] == u']') inside = name[j] != u']' && !inside;
        if (!inside && name[j] == u'.') dot = j;
    }
    *schema = dot < 0 ? QString() : plainName(name.left(dot));
    *table = plainName(dot < 0 ? name : name.mid(dot + 1));
    return table->isEmpty() ? SchemaChange::Unknown : SchemaChange::Object;
}

ErrorItem noBeginTransactionError() {
    return {kNoBeginTransaction,
            QStringLiteral("The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION."),
            QStringLiteral("25000")};
}

void markCommitInDoubt(Errors& errors, bool settled) {
    // Set aside before the list is cleared, since the new error has to go in first. Two engine
    // errors thus become three, with their order kept.
    Errors engine = errors;
    errors.Clear();
    const QString cause = engine.Count() > 0 ? engine.Item(0).Description : QString();
    // Takes the first engine error's SQLSTATE, or HY000 when there is none; trimmed then drops the
    // blank an empty cause leaves at the end.
    errors.Add({settled ? ErrorTransaccionIncierta : ErrorTransaccionIndeterminable,
                QStringLiteral("No se pudo confirmar si la transacción se grabó: %1").arg(cause).trimmed(),
                engine.Count() > 0 ? engine.Item(0).SQLState : QStringLiteral("HY000")});
    for (int i = 0; i < engine.Count(); ++i) errors.Add(engine.Item(i));
}

}  // namespace Db
