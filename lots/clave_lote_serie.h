#pragma once

#include <QChar>
#include <QString>

// The key of one lot and serial number in a line's key list: the lot, the
// character 255 and the serial number, both trimmed. The character never
// occurs in a code, so a key always splits back into its two parts.
namespace Lotes {

constexpr QChar SeparadorClave = QChar(0xFF);

inline QString ClaveLoteSerie(const QString& lote, const QString& serie) {
    return lote.trimmed() + SeparadorClave + serie.trimmed();
}

// The sum of a quantity list, each item read as stock posting reads it
// ("-" and unreadable items count 0).
double SumaCantidades(const QString& lista);

}  // namespace Lotes
