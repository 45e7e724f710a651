#pragma once

#include <QString>

// Small text tests the platform's own string functions make.
namespace Texto {

// A blank between words or around a number: space, tab, carriage return or
// line feed.
inline bool EsBlanco(QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// A decimal digit 0-9 (other scripts' digits are not numbers here).
inline bool EsDigito(QChar c) { return c >= u'0' && c <= u'9'; }

// The text without the blanks at both ends (blanks only: tabs and line ends
// stay), as codes, captions and fixed-width fields are trimmed.
QString Recorta(const QString& texto);

// A fixed-width field's text without the NUL characters and blanks that fill
// its end.
QString SinRelleno(const QString& texto);

// True when the text converts to a number as a whole: blanks around it, a
// sign, digits with at most one decimal point, and an optional exponent.
bool EsNumerico(const QString& texto);

// The default text of a number: at most 15 significant digits, no trailing
// zeros, no exponent from 1E-04 up to below 1E+15 (otherwise "1E+15",
// "1.5E-07"), the given decimal separator. The program's regional form of it
// is Numeros::TextoPorDefecto; the platform's lists call this with the
// separator the program set.
QString NumeroPorDefecto(double valor, QChar separadorDecimal);

}  // namespace Texto
