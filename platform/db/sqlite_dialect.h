#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>
#include <QVariant>
#include <QVector>
#include <memory>

#include "platform/db/valor_sql.h"

// Rewrites statements written in the SQL Server dialect for SQLite. Works on
// tokens (string literals, identifiers, brackets, comments), never on raw text.
// Literals are lifted out as parameters, so a statement repeated with other
// values has the same shape and is neither rewritten nor prepared again.
//
// What it rewrites (the functions named here live in our SQLite extension):
// - Table hints: WITH (NOLOCK), with(nolock), (NOLOCK) and the other lock
//   hints are dropped.
// - Names: "dbo." is dropped ("dbo.t.c" -> "t.c", "db.dbo.t" and "db..t" ->
//   "t"); a table name beginning "@ADMIN_" in any case lives in the
//   administration database, attached as schema "admin": "@Admin_V_TA_Cajas"
//   -> "admin.V_TA_Cajas" (the rest of the name kept as written).
//   "[a b]" and "a b" in double quotes stay identifiers.
// - TOP n / TOP (n) -> LIMIT n at the end of that SELECT, before the closing
//   parenthesis of a derived table, after its ORDER BY.
// - N'..' -> '..'; ISNULL( -> IFNULL(; SUBSTRING( -> substr(; LEFT( and
//   RIGHT( -> fm_left( and fm_right(; getDate() and LEN() are our functions;
//   @@IDENTITY and SCOPE_IDENTITY() -> last_insert_rowid().
// - CAST/CONVERT: to a text type -> CAST(x AS TEXT) (with a date style:
//   fm_datestyle(x, style)); to a whole number or bit -> CAST(x AS INTEGER); to
//   money, decimal, numeric or float -> CAST(x AS REAL); to a date type ->
//   fm_todate(x[, style]).
// - DELETE t WHERE .. -> DELETE FROM t WHERE ..
// - IF [NOT] EXISTS (q) s1 ELSE s2 -> the condition, asked once as SELECT
//   [NOT] EXISTS (q), then s1 to run when it holds and s2 when it does not.
// - IF [NOT] EXISTS (q) UPDATE/DELETE .. -> the same statement with
//   "AND [NOT] EXISTS (q)" added to its WHERE; IF [NOT] EXISTS (q) INSERT ..
//   VALUES (..) -> INSERT .. SELECT .. WHERE [NOT] EXISTS (q).
// - "+": the server adds numbers and joins texts. Between two string literals
//   it becomes "||"; next to a number literal it stays "+"; otherwise it
//   becomes fm_plus(a, b), which decides by the values' types when the
//   statement runs (both texts: joined; else added; a Null gives Null).
// - Comparison: a string literal compared (=, <>, <, >, <=, >=, BETWEEN) with
//   anything other than a plain column gets COLLATE CI, so that
//   LTRIM(RTRIM(x)) = 'abc' and SUBSTRING(x, 1, 1) = ' ' compare as the
//   server does (case and trailing blanks ignored); plain columns carry CI
//   from their declaration. COLLATE Latin1_General_CI_AI is kept.
// - Date literals: a string literal reading as a date ("dd/mm/yy",
//   "dd/mm/yyyy", with or without "hh:mm[:ss]"; see isoDateText) becomes
//   "yyyy-MM-dd hh:mm:ss" only where it is compared with (=, <>, <, >, <=, >=,
//   BETWEEN, IN) or assigned to (UPDATE SET, INSERT column list matched by
//   position) a column in dateColumns; anywhere else it stays text.
// - Batches: statements are split at ";" and before a keyword that starts a
//   statement (SELECT, INSERT, UPDATE, DELETE, IF, BEGIN, COMMIT, ROLLBACK,
//   EXEC, DECLARE, ...) outside parentheses, as the server splits them, so
//   CR, CR LF and LF between statements all work; a SELECT that feeds an
//   INSERT, follows UNION, or the statement after IF's condition stays part
//   of its statement. BEGIN TRAN[SACTION], COMMIT [TRAN[SACTION]], ROLLBACK
//   [TRAN[SACTION]] and SELECT @@TRANCOUNT become kinds of their own.
// - LIKE with a pattern that begins with a plain prefix, on a text column
//   (see the constructor): the range of texts with that prefix is added
//   beside the LIKE, so an index can serve it; adaptText does not show it.
// - Literals: strings and numbers become ?N parameters (numbers standing
//   alone in ORDER BY / GROUP BY stay in the text: they name columns).
//   The rewrite is cached by the statement's shape (its tokens with the
//   literals taken out), so only the values are filled in for a repeated shape.
namespace Db {

// One statement of a batch, ready for SQLite.
struct SqliteStatement {
    enum class Kind {
        Sql,        // run `sql` with `params`
        Begin,      // BEGIN TRANSACTION
        Commit,     // COMMIT TRANSACTION
        Rollback,   // ROLLBACK TRANSACTION
        TranCount,  // SELECT @@TRANCOUNT: answered by the connection
        Condition,  // IF's condition: `sql` gives one value, true or false
    };
    // Which statements run after a Condition: the branch it chose.
    enum class Branch : quint8 { Always, WhenTrue, WhenFalse };
    Kind kind = Kind::Sql;
    QString sql;               // SQLite text with ?N placeholders (the shape)
    QVector<QVariant> params;  // values of ?1, ?2, ... in order
    Branch branch = Branch::Always;
};

// The parameters of a statement whose values come apart from its text
// (adaptValuesPlain), as the engine is given them: each a text (the
// statement's own value, or one made for it), a whole number, a double, or
// any other value as a variant. What is made for them is kept beside them,
// so that most statements make nothing.
struct ParametrosMotor {
    struct Valor {
        enum class Tipo : quint8 { Texto, Entero, Real, Variante };
        Tipo tipo = Tipo::Entero;
        // Texto: the statement's own value, or null for textos[entero].
        const QString* texto = nullptr;
        // Entero: the number; a text made for it or Variante: its index.
        qint64 entero = 0;
        double real = 0;
    };
    QVarLengthArray<Valor, 64> valores;
    QVarLengthArray<QString, 4> textos;
    QVarLengthArray<QVariant, 4> variantes;

    const QString& texto(const Valor& v) const { return v.texto ? *v.texto : textos[v.entero]; }
};

class SqliteDialect {
public:
    // dateColumns: upper-case names of the columns declared as dates in the
    // database; a date literal ("dd/mm/yy", "dd/mm/yyyy", with or without a
    // time) compared with or assigned to one of them becomes "yyyy-MM-dd hh:mm:ss".
    // textColumns: names that are text columns wherever the database declares
    // them; a LIKE on one of them with a pattern that begins with a plain
    // prefix also gets the range of that prefix, which an index can serve.
    explicit SqliteDialect(QSet<QString> dateColumns = {}, QSet<QString> textColumns = {});
    ~SqliteDialect();

    // The statements of a statement or batch, in order.
    QVector<SqliteStatement> adapt(const QString& serverSql) const;

    // As adapt, except that a text parameter may refer to the characters of
    // serverSql instead of holding a copy of them: for a caller that runs
    // the statements and drops them while serverSql lives, unchanged.
    QVector<SqliteStatement> adaptForRun(const QString& serverSql) const;

    // As adaptForRun for the statement that `forma` makes with each "?" in
    // it replaced by the literal of the next of `valores`: the same
    // statements, the values given to the engine as they are (a text, a
    // number; SQL written by hand read as its literal), found from the
    // places and kinds of the values without reading the whole text again,
    // once that text was read for them. `forma` holds no "?" of its own.
    QVector<SqliteStatement> adaptValues(const QString& forma, const QVector<ValorSql>& valores) const;
    // The same for a statement that makes one plain statement, each of its
    // values a parameter: its text, and its parameters' values in order as
    // adaptValues gives them, without a variant each (a text refers to the
    // caller's value, which must outlive them). False for any other
    // statement: adaptValues takes it.
    bool adaptValuesPlain(const QString& forma, const QVector<ValorSql>& valores, QString& sql,
                          ParametrosMotor& parametros) const;

    // The adapted text with the literals written back in (for display and
    // for ConexionBD::AdaptaSQL); statements joined by ";\n".
    QString adaptText(const QString& serverSql) const;

    // How many shapes have been rewritten (cache misses) so far.
    int rewriteCount() const;

    // A value as an SQLite literal: text quoted with apostrophes doubled,
    // numbers as they are, Null as NULL.
    static QString literal(const QVariant& value);

private:
    // shown: the statements as adaptText shows them, without what is there
    // for the engine's plan alone.
    QVector<SqliteStatement> statements(const QString& serverSql, bool borrow, bool shown) const;

    struct Impl;
    std::unique_ptr<Impl> d;
};

// On a server the statements pass through unchanged except for one thing:
// a table name beginning "@ADMIN_" (any case) becomes the three-part name
// "<baseAdmin>.dbo.<rest>" in the administration database. baseAdmin is
// written as the caller gives it (already bracketed). Found by the same
// tokenizer, so a name inside a literal or a comment stays as it is.
QString nombresAdminServidor(const QString& serverSql, const QString& baseAdmin);

// A SELECT that reads one table and nothing else, as the server dialect
// writes it: the rows it gives can be found again in that table by its key.
struct SelectDeUnaTabla {
    QStringList tabla;       // the name's parts as written, without brackets: {"dbo", "Articulos"}
    qsizetype finLista = 0;  // where the select list ends in the text (its FROM)
    // Each item of the select list: the table column it reads, "*" for all
    // of them, empty for an expression.
    QStringList columnas;
};

// False for anything else: a batch, DISTINCT, a join or a second table, a
// derived table, GROUP BY, UNION, SELECT .. INTO. Found by the tokenizer,
// so a word inside a literal or a comment counts for nothing.
bool selectDeUnaTabla(const QString& serverSql, SelectDeUnaTabla* out);

}  // namespace Db
