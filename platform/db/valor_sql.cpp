/*
 * Builds tagged SQL values and writes them back as statement text. Each maker sets the tag and the
 * member that holds its payload, and literal() chooses its output by that tag.
 */
#include "platform/db/valor_sql.h"

#include <charconv>

#include "platform/db/value_text.h"

namespace Db {

ValorSql::ValorSql(const QString& sql) : clase_(Clase::Sql), texto_(sql) {}

ValorSql ValorSql::nulo(const QString& palabra) {
    ValorSql v;
    v.clase_ = Clase::Nulo;
    v.texto_ = palabra;
    return v;
}

ValorSql ValorSql::texto(const QString& texto) {
    ValorSql v;
    v.clase_ = Clase::Texto;
    v.texto_ = texto;
    return v;
}

ValorSql ValorSql::entero(qint64 numero) {
    ValorSql v;
    v.clase_ = Clase::Entero;
    v.entero_ = numero;
    return v;
}

ValorSql ValorSql::numero(const QString& literal) {
    ValorSql v;
    // The literal is kept beside the number so that it is written as it came: "007" becomes the
    // Entero 7, yet literal() gives 007.
    const QVariant leido = numberLiteralValue(literal);
    if (leido.typeId() == QMetaType::LongLong) {
        v.clase_ = Clase::Entero;
        v.entero_ = leido.toLongLong();
    } else {
        v.clase_ = Clase::Real;
        v.real_ = leido.toDouble();
    }
    v.texto_ = literal;
    return v;
}

QString ValorSql::literal() const {
    switch (clase_) {
        case Clase::Texto:
            return quotedText(texto_, u'\'');
        case Clase::Entero: {
            // Only an Entero made by entero() has no text; its digits are made here, 20 characters
            // at the longest.
            if (!texto_.isEmpty()) return texto_;
            char buf[24];
            const auto r = std::to_chars(buf, buf + sizeof buf, entero_);
            return QString::fromLatin1(buf, r.ptr - buf);
        }
        default:
            return texto_;
    }
}

}  // namespace Db
