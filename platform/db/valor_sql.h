#pragma once

#include <QString>
#include <QtGlobal>

// One value of a statement as the database class's literal routine makes it
// (ConexionBD::Valor): what the engine is given for it, and the SQL literal
// that stands for it in a statement's text (ConexionBD::FormateaLiteral
// gives that text). A text of SQL written by its caller (a literal, a
// keyword, an expression) is a value too: it stands in the text as it is,
// and an engine that binds its values reads it back out of the text.
namespace Db {

class ValorSql {
public:
    enum class Clase : quint8 {
        Nulo,    // the SQL Null, written as its keyword
        Texto,   // a text, written between apostrophes (doubled inside)
        Entero,  // a whole number
        Real,    // a number with decimals, as its literal reads
        Sql,     // SQL text as its caller wrote it
    };

    // No value: empty SQL text (an empty pair of the pending column list
    // writes nothing).
    ValorSql() = default;
    // SQL text as it stands. The pending column list takes the literals its
    // callers write by hand so.
    ValorSql(const QString& sql);  // NOLINT(google-explicit-constructor)

    // The Null, written as `palabra` (NULL, Null or null).
    static ValorSql nulo(const QString& palabra = QStringLiteral("NULL"));
    static ValorSql texto(const QString& texto);
    static ValorSql entero(qint64 numero);
    // The number a number literal reads as (a whole number when it has no
    // point and no exponent and fits in 64 bits, else a double), keeping
    // the literal as it was written.
    static ValorSql numero(const QString& literal);

    Clase clase() const { return clase_; }
    // The characters of a text; the SQL of an Sql value; the keyword of a
    // Null; the literal of a Real.
    const QString& texto() const { return texto_; }
    qint64 entero() const { return entero_; }
    double real() const { return real_; }
    // Whether it is a number below zero (asked of every value of every
    // statement whose values come apart: kept inline).
    bool negativo() const {
        switch (clase_) {
            case Clase::Entero:
                return entero_ < 0 || texto_.startsWith(u'-');
            case Clase::Real:
                return texto_.startsWith(u'-');
            default:
                return false;
        }
    }

    // The SQL literal.
    QString literal() const;

private:
    Clase clase_ = Clase::Sql;
    QString texto_;
    union {
        qint64 entero_ = 0;
        double real_;
    };
};

}  // namespace Db
