#pragma once

#include <QString>

// Small text tests the platform's own string functions make.
namespace Texto {

// The text without the blanks at both ends (blanks only: tabs and line ends
// stay), as codes, captions and fixed-width fields are trimmed.
QString Recorta(const QString& texto);

// True when the text converts to a number as a whole: blanks around it, a
// sign, digits with at most one decimal point, and an optional exponent.
bool EsNumerico(const QString& texto);

}  // namespace Texto
