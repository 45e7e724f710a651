#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVector>

#include <memory>

// Rewrites statements written in the SQL Server dialect for SQLite. Works on
// tokens (string literals, identifiers, brackets, comments), never on raw text.
// Literals are lifted out as parameters, so a statement repeated with other
// values has the same shape and is neither rewritten nor prepared again.
namespace Db {

// One statement of a batch, ready for SQLite.
struct SqliteStatement {
    enum class Kind {
        Sql,          // run `sql` with `params`
        Begin,        // BEGIN TRANSACTION
        Commit,       // COMMIT TRANSACTION
        Rollback,     // ROLLBACK TRANSACTION
        TranCount,    // SELECT @@TRANCOUNT: answered by the connection
    };
    Kind kind = Kind::Sql;
    QString sql;               // SQLite text with ?N placeholders (the shape)
    QVector<QVariant> params;  // values of ?1, ?2, ... in order
};

class SqliteDialect {
public:
    // dateColumns: upper-case names of the columns declared as dates in the
    // database; a date literal ("dd/mm/yy", "dd/mm/yyyy", with or without a
    // time) compared with or assigned to one of them becomes "yyyy-MM-dd hh:mm:ss".
    explicit SqliteDialect(QSet<QString> dateColumns = {});
    ~SqliteDialect();

    // The statements of a statement or batch, in order.
    QVector<SqliteStatement> adapt(const QString& serverSql) const;

    // The adapted text with the literals written back in (for display and
    // for ConexionBD::AdaptaSQL); statements joined by ";\n".
    QString adaptText(const QString& serverSql) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace Db
