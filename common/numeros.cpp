/*
 * Reads numbers from texts, rounds them and writes them back as text. The general route goes
 * through an exact Decimal: lee gathers the digits and a power of ten, and the public readers turn
 * that into a double or into ten-thousandths. Short whole numbers take quicker paths that must
 * give the same result as lee. Typed quantities are checked character by character in
 * LeeCantidadTecleada before lee sees them, and ValorCantidad falls back to the regional reading
 * when that check refuses. The functions share no state of their own; the separators are asked of
 * Regional when needed.
 */
#include "common/numeros.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <charconv>
#include <cmath>
#include <limits>

#include "common/decimal_exacto.h"
#include "common/regional.h"
#include "platform/error.h"
#include "platform/texto.h"

namespace Numeros {

using Detalle::Decimal;

namespace {

// Reads the exponent that may follow the mantissa ("E+3", "d-2"). Returns the
// position after it, or `desde` when there is none. `saltaBlancos` lets the
// plain reading skip blanks inside it, as it does everywhere.
int leeExponente(const QString& t, int desde, bool saltaBlancos, int* exponente) {
    int i = desde;
    auto salta = [&] {
        while (saltaBlancos && i < t.size() && Texto::EsBlanco(t.at(i))) ++i;
    };
    salta();
    if (i >= t.size()) return desde;
    const QChar e = t.at(i).toUpper();
    if (e != QLatin1Char('E') && e != QLatin1Char('D')) return desde;
    ++i;
    salta();
    bool negativo = false;
    if (i < t.size() && (t.at(i) == QLatin1Char('+') || t.at(i) == QLatin1Char('-'))) {
        negativo = t.at(i) == QLatin1Char('-');
        ++i;
    }
    long long valor = 0;
    bool hay = false;
    for (;;) {
        salta();
        if (i >= t.size() || !Texto::EsDigito(t.at(i))) break;
        hay = true;
        // Capped at every digit, so a long run of digits cannot overflow the accumulator or the
        // int it ends in: "E999999" goes from 99999 to 100000 and stays there.
        valor = std::min<long long>(valor * 10 + (t.at(i).unicode() - '0'), 100000);
        ++i;
    }
    // A letter without digits after it is no exponent: "5E" reads as 5, and the caller's exponent
    // keeps the value it had.
    if (!hay) return desde;
    *exponente = int(negativo ? -valor : valor);
    return i;
}

// The number at the start of a text. `plano`: the plain reading (blanks skipped
// anywhere, "." decimal, no thousands); otherwise the regional one.
Decimal lee(const QString& t, bool plano) {
    Decimal d;
    const QChar decimal = plano ? QLatin1Char('.') : Regional::SeparadorDecimal();
    const QChar miles = Regional::SeparadorMiles();
    int i = 0;
    while (i < t.size() && Texto::EsBlanco(t.at(i))) ++i;
    if (i < t.size() && (t.at(i) == QLatin1Char('+') || t.at(i) == QLatin1Char('-'))) {
        d.negativo = t.at(i) == QLatin1Char('-');
        ++i;
    }
    bool hayDigitos = false, trasPunto = false;
    int decimales = 0;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (Texto::EsDigito(c)) {
            hayDigitos = true;
            d.digitos.push_back(char(c.unicode()));
            if (trasPunto) ++decimales;
        } else if (plano && Texto::EsBlanco(c)) {
            // The plain reading joins digits across blanks: "1 2" is 12.
            continue;
        } else if (c == decimal && !trasPunto) {
            // Accepted once; a second decimal separator ends the number, so the plain reading
            // takes "1.2.3" as 1.2.
            trasPunto = true;
        } else if (!plano && !trasPunto && c == miles && hayDigitos && i + 1 < t.size() &&
                   Texto::EsDigito(t.at(i + 1))) {
            // Skipped only between two digits of the whole part. The size of the groups is not
            // checked: with "." for thousands, "1.23" reads as 123.
            continue;
        } else {
            break;
        }
    }
    // A fresh Decimal, so that a lone "-" does not leave its sign on the zero.
    if (!hayDigitos) return Decimal{};
    int exponente = 0;
    leeExponente(t, i, plano, &exponente);
    // The digits are held as one whole number, so the decimals lower the exponent: "12.34E3" gives
    // digits 1234 and exponent 3 - 2 = 1, that is 12340.
    d.exponente = exponente - decimales;
    Detalle::Normaliza(d);
    return d;
}

// The text of most cells a save reads back: blanks, or a whole number of at
// most 14 digits (a sign allowed, blanks before it), with nothing after it.
// Such a text reads as the regional reading reads it, without building the
// digits one by one; any other text (and a negative zero) is left to it.
bool enteroCorto(const QString& t, qint64* valor) {
    const qsizetype n = t.size();
    qsizetype i = 0;
    while (i < n && Texto::EsBlanco(t.at(i))) ++i;
    if (i == n) {
        *valor = 0;
        return true;
    }
    bool negativo = false;
    if (t.at(i) == u'+' || t.at(i) == u'-') {
        negativo = t.at(i) == u'-';
        ++i;
    }
    const qsizetype inicio = i;
    qint64 v = 0;
    for (; i < n; ++i) {
        const char16_t c = t.at(i).unicode();
        // Fourteen digits, leading zeros included, keep the value exact in a double and leave room
        // for the four extra places MonedaRegional multiplies in.
        if (c < u'0' || c > u'9' || i - inicio >= 14) return false;
        v = v * 10 + (c - u'0');
    }
    // A sign alone is no number, and an integer zero could not carry the minus of "-0".
    if (i == inicio || (negativo && v == 0)) return false;
    *valor = negativo ? -v : v;
    return true;
}

}  // namespace

double Val(const QString& texto) { return Detalle::ADouble(lee(texto, true)); }

double ValorRegional(const QString& texto) {
    if (qint64 entero = 0; enteroCorto(texto, &entero)) return double(entero);
    return Detalle::ADouble(lee(texto, false));
}

Moneda MonedaRegional(const QString& texto) {
    if (qint64 entero = 0; enteroCorto(texto, &entero)) return Moneda::DesdeDiezmilesimos(entero * 10000);
    // The digits go straight to ten-thousandths; passing through a double would bring in its
    // binary error.
    return Moneda::DesdeDiezmilesimos(Detalle::AEnteroEscalado(lee(texto, false), 4));
}

// Unlike lee, this accepts or refuses the text as a whole. A refused text comes back with esNumero
// false and an empty texto.
CantidadTecleada LeeCantidadTecleada(const QString& texto) {
    CantidadTecleada leida;
    const QString t = texto.trimmed();
    if (t.isEmpty()) return {true, 0, t};
    int i = 0;
    if (t.at(i) == QLatin1Char('+') || t.at(i) == QLatin1Char('-')) ++i;
    int separador = -1;
    bool hayDigitos = false;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        // The first point or comma is the decimal separator; a second one, as in "1.234,5",
        // refuses the text, as does any other character.
        if (Texto::EsDigito(c))
            hayDigitos = true;
        else if ((c == QLatin1Char('.') || c == QLatin1Char(',')) && separador < 0)
            separador = i;
        else
            return leida;
    }
    // Refuses a sign or a separator standing alone.
    if (!hayDigitos) return leida;
    QString conPunto = t;
    leida.texto = t;
    if (separador >= 0) {
        // Two copies, since the plain reading knows only the point while the returned text shows
        // the region's separator: "12,5" is read as "12.5". Both have the length of t, so the
        // position fits both.
        conPunto[separador] = QLatin1Char('.');
        leida.texto[separador] = Regional::SeparadorDecimal();
    }
    // The whole part is measured before the text is read, so that no length
    // of digits takes the reading beyond what it holds.
    int cifrasEnteras = 0;
    // Leading zeros do not count, so "000123" measures 3. Without a separator, separador is -1 and
    // the whole text is measured.
    for (int j = 0; j < t.size() && j != separador; ++j) {
        if (Texto::EsDigito(t.at(j)) && (cifrasEnteras > 0 || t.at(j) != QLatin1Char('0'))) ++cifrasEnteras;
    }
    const double valor = cifrasEnteras > 9 ? 0 : Detalle::ADouble(lee(conPunto, true));
    // Ten whole digits are always beyond the maximum. Nine may still be, as in "999999999,5", so
    // the value is compared too.
    if (cifrasEnteras > 9 || std::abs(valor) > CantidadMaxima) {
        // Only the upper side is marked; a quantity too far below zero is refused with excesiva
        // false.
        leida.excesiva = t.at(0) != QLatin1Char('-');
        leida.texto.clear();
        return leida;
    }
    leida.esNumero = true;
    leida.valor = valor;
    return leida;
}

QString TextoCantidadExcesiva() {
    // Converted to an integer because QString::number would write a double this large with an
    // exponent.
    return QStringLiteral("La cantidad informada es demasiado grande: no puede superar ") +
           QString::number(qint64(CantidadMaxima)) + u'.';
}

QString TextoNoEsCantidad(const QString& texto) {
    return u'"' + texto.trimmed() + QStringLiteral("\" no es una cantidad válida.");
}

double ValorCantidad(const QString& texto) {
    // A grid's cells hold mostly a few plain digits: read at once, as the
    // reading below would read them.
    if (!texto.isEmpty() && texto.size() <= 9) {
        // Nine digits reach at most 999999999, which fits an int.
        int valor = 0;
        bool digitos = true;
        for (const QChar c : texto) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
                digitos = false;
                break;
            }
            valor = valor * 10 + (c.unicode() - u'0');
        }
        if (digitos) return valor;
    }
    const CantidadTecleada leida = LeeCantidadTecleada(texto);
    // A text the typed reading refuses, an excessive quantity among them, still gives its leading
    // number: "12 kg" is 12.
    return leida.esNumero ? leida.valor : ValorRegional(texto.trimmed());
}

double RedondeaPar(double valor, int decimales) {
    // Infinities and NaN have no decimal digits to round, so they go back unchanged.
    if (!std::isfinite(valor)) return valor;
    return Detalle::ADouble(Detalle::RedondeaPar(Detalle::DeDouble(valor), decimales));
}

qint32 AEntero32(double valor) {
    const qint64 v = Detalle::AEnteroEscalado(Detalle::DeDouble(valor), 0);
    // The range is checked after rounding: 2147483647.4 becomes 2147483647 and passes, while
    // 2147483647.5 goes to the even 2147483648 and raises.
    if (v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
        throw AppError(AppError::Overflow, QStringLiteral("Overflow"));
    return qint32(v);
}

qint16 AEntero16(double valor) {
    const qint64 v = Detalle::AEnteroEscalado(Detalle::DeDouble(valor), 0);
    if (v < std::numeric_limits<qint16>::min() || v > std::numeric_limits<qint16>::max())
        throw AppError(AppError::Overflow, QStringLiteral("Overflow"));
    return qint16(v);
}

QString TextoPorDefecto(double valor) { return Texto::NumeroPorDefecto(valor, Regional::SeparadorDecimal()); }

QString TextoPorDefecto(Moneda valor) {
    // The sign comes apart from the digits because a whole part of "0" cannot show it, as in -0.5.
    // For 1234.05 the decimals "0500" shrink to "05"; for a whole amount they vanish, and the
    // separator with them.
    const Moneda::Cifras c = valor.Digitos();
    QString decimales = c.decimales;
    while (decimales.endsWith(QLatin1Char('0'))) decimales.chop(1);
    QString texto = c.entero;
    if (!decimales.isEmpty()) texto += Regional::SeparadorDecimal() + decimales;
    return c.negativo ? QLatin1Char('-') + texto : texto;
}

QString TextoDeValor(const QVariant& valor) {
    if (!valor.isValid() || valor.isNull()) return QString();
    switch (valor.typeId()) {
        case QMetaType::QString:
            return valor.toString();
        case QMetaType::Bool:
            return valor.toBool() ? QStringLiteral("Verdadero") : QStringLiteral("Falso");
        case QMetaType::Double:
        case QMetaType::Float:
            return TextoPorDefecto(valor.toDouble());
        case QMetaType::QDate:
            return Regional::TextoFechaCorta(valor.toDate());
        case QMetaType::QDateTime: {
            const QDateTime dt = valor.toDateTime();
            const QString fecha = Regional::TextoFechaCorta(dt.date());
            // Tested before the zero date, so that date at midnight is written as a date and not
            // as a time.
            if (dt.time() == QTime(0, 0)) return fecha;
            const QString hora = dt.time().toString(QStringLiteral("HH:mm:ss"));
            // The zero date carries only a time.
            if (dt.date() == QDate(1899, 12, 30)) return hora;
            return fecha + QLatin1Char(' ') + hora;
        }
        default:
            // Moneda's type id is given at run time, so it cannot be a case label.
            if (valor.typeId() == qMetaTypeId<Moneda>()) return TextoPorDefecto(valor.value<Moneda>());
            return valor.toString();
    }
}

}  // namespace Numeros
