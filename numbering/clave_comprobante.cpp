/*
 * Turns branch, number, letter, type and date values into the forms the numbering routines compare
 * and store, and back from typed text or database fields. Two ways of reading coexist: the strict
 * one returns nothing for text it cannot take whole, and LeeNumero builds on it to give either a
 * key or a refusal message. The lenient one, Numero, Entero and NumeroCampo, always gives a
 * number, held within ten times NumeroMaximo, so callers must check the range themselves. Nothing
 * here keeps state between calls.
 */
#include "numbering/clave_comprobante.h"

#include <QDateTime>

#include "common/conversiones.h"
#include "common/numeros.h"
#include "common/utilidades.h"
#include "platform/db/date_text.h"
#include "platform/error.h"

namespace ast::Clave {

std::optional<QString> Letra(const QString& letra) {
    const QString l = letra.trimmed().toUpper();
    if (l.isEmpty()) return QStringLiteral("X");
    // Callers join this letter into column names such as A_ULTIMO_NRO, so nothing outside the set
    // may be returned.
    if (l.size() == 1 && QStringLiteral("ABCERXM").contains(l[0])) return l;
    return std::nullopt;
}

std::optional<qint64> ParteNumerica(const QString& texto, qint64 maximo) {
    const QString t = texto.trimmed();
    // Eighteen digits always fit a qint64, so the loop below cannot overflow. Leading zeros count
    // towards that length.
    if (t.isEmpty() || t.size() > 18) return std::nullopt;
    qint64 n = 0;
    for (QChar c : t) {
        // Compared with the plain digits 0 to 9, so digits of other scripts are refused too.
        if (c < u'0' || c > u'9') return std::nullopt;
        n = n * 10 + (c.unicode() - u'0');
    }
    if (n < 1 || n > maximo) return std::nullopt;
    return n;
}

QString RechazoSucursal(const QString& texto) {
    return QStringLiteral("La sucursal \"%1\" no es válida: debe ser un número de 1 a 9999, escrito solo con dígitos.")
        .arg(texto.trimmed());
}

QString RechazoNumero(const QString& texto) {
    return QStringLiteral("El número \"%1\" no es válido: debe ser un número de 1 a %2, escrito solo con dígitos.")
        .arg(texto.trimmed())
        .arg(NumeroMaximo);
}

QString RechazoLetra() { return QStringLiteral("La letra Informada no es Valida, la misma debe ser A,B,C,E,R,X,M"); }

NumeroLeido LeeNumero(const QString& sucursal, const QString& numero, const QString& letra) {
    NumeroLeido leido;
    const std::optional<qint64> s = ParteNumerica(sucursal, 9999);
    const std::optional<qint64> n = ParteNumerica(numero, NumeroMaximo);
    const std::optional<QString> l = Letra(letra);
    if (!s) {
        leido.rechazada = NumeroLeido::Parte::Sucursal;
        leido.rechazo = RechazoSucursal(sucursal);
    } else if (!n) {
        leido.rechazada = NumeroLeido::Parte::Numero;
        leido.rechazo = RechazoNumero(numero);
    } else if (!l) {
        leido.rechazada = NumeroLeido::Parte::Letra;
        leido.rechazo = RechazoLetra();
    } else {
        // Branch "3", number "125" and letter "b" give "000300000125B". The fixed widths matter:
        // stored keys are cut by position, the number from the fifth character and the letter at
        // the thirteenth.
        leido.clave = Sucursal(*s) + Numero8(*n) + *l;
    }
    return leido;
}

qint64 Numero(const QString& texto) {
    qsizetype i = 0;
    while (i < texto.size() && (texto[i] == u' ' || texto[i] == u'\t')) ++i;
    qint64 n = 0;
    // Stops at the first character that is no digit: "12-3" gives 12 and "-5" gives 0.
    for (; i < texto.size() && texto[i] >= u'0' && texto[i] <= u'9'; ++i) {
        n = n * 10 + (texto[i].unicode() - u'0');
        // Stop growing well past any key's reach so it never wraps.
        if (n > NumeroMaximo * 10) n = NumeroMaximo * 10;
    }
    return n;
}

qint64 Entero(double valor) {
    // NaN differs from itself. It and the out-of-range values must be caught before the cast,
    // whose result would be undefined for them.
    if (!(valor == valor)) return 0;  // not a number
    if (valor > double(NumeroMaximo * 10)) return NumeroMaximo * 10;
    if (valor < -double(NumeroMaximo * 10)) return -NumeroMaximo * 10;
    // The cast cuts towards zero: 7.9 gives 7 and -7.9 gives -7.
    return qint64(valor);
}

qint64 NumeroCampo(const QVariant& valor) {
    if (!valor.isValid() || valor.isNull()) return 0;
    if (valor.typeId() == QMetaType::QString) return Entero(Numeros::Val(valor.toString()));
    return Entero(Utilidades::ValorMoneda(valor));
}

// Four is a minimum width: 7 gives "0007", but 12345 keeps its five digits and would shift the
// rest of a key.
QString Sucursal(qint64 sucursal) { return QStringLiteral("%1").arg(sucursal, 4, 10, QLatin1Char('0')); }

QString Numero8(qint64 numero) { return QStringLiteral("%1").arg(numero, 8, 10, QLatin1Char('0')); }

QString TipoLibro(const QString& tc) { return Utilidades::FormateaCodigo(tc.trimmed(), 4).toUpper(); }

std::optional<QDate> Fecha(const QString& texto) {
    if (texto.trimmed().isEmpty()) return std::nullopt;
    const QString iso = Db::isoDateText(texto.trimmed());
    // Only the first ten characters, the date, are parsed; a null conversion leaves an invalid
    // date, which raises the error below.
    const QDate d = iso.isNull() ? QDate() : QDate::fromString(iso.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        throw AppError(AppError::TypeMismatch, QStringLiteral("No coinciden los tipos: la fecha \"%1\"").arg(texto));
    return d;
}

std::optional<QDate> FechaCampo(const QVariant& valor) {
    if (!valor.isValid() || valor.isNull()) return std::nullopt;
    if (valor.typeId() == QMetaType::QDateTime) return valor.toDateTime().date();
    if (valor.typeId() == QMetaType::QDate) return valor.toDate();
    return Fecha(valor.toString());
}

bool Verdadero(const QVariant& valor) {
    if (!valor.isValid() || valor.isNull()) return false;
    if (valor.typeId() == QMetaType::Bool) return valor.toBool();
    if (valor.typeId() == QMetaType::QString) {
        const QString t = valor.toString().trimmed();
        // Either reading is enough, so a text such as "2" counts as true through its number.
        return ModGlobal::TextoABooleano(t, false) || Numeros::Val(t) != 0;
    }
    return Utilidades::ValorMoneda(valor) != 0;
}

}  // namespace ast::Clave
