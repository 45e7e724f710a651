#pragma once

#include <QString>
#include <algorithm>

namespace Db {

// A text without case or accents, so "deposito" finds "Depósito": the form
// in which the pick list compares what the user types with what it shows.
inline QString TextoPlegado(const QString& texto) {
    // A text of ASCII only (most codes and descriptions) has nothing to
    // decompose, and its fold is its lower case.
    if (std::all_of(texto.cbegin(), texto.cend(), [](QChar c) { return c.unicode() < 0x80; }))
        return texto.toLower();
    const QString descompuesto = texto.normalized(QString::NormalizationForm_D);
    QString resultado;
    resultado.reserve(descompuesto.size());
    for (QChar c : descompuesto)
        if (c.category() != QChar::Mark_NonSpacing) resultado.append(c.toCaseFolded());
    return resultado;
}

}  // namespace Db
