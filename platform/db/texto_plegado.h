#pragma once

#include <QString>

namespace Db {

// A text without case or accents, so "deposito" finds "Depósito": the form
// in which the pick list compares what the user types with what it shows.
inline QString TextoPlegado(const QString& texto) {
    const QString descompuesto = texto.normalized(QString::NormalizationForm_D);
    QString resultado;
    resultado.reserve(descompuesto.size());
    for (QChar c : descompuesto)
        if (c.category() != QChar::Mark_NonSpacing) resultado.append(c.toCaseFolded());
    return resultado;
}

}  // namespace Db
