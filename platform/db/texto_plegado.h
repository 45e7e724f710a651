#pragma once

#include <QString>

namespace Db {

// A text without case or accents, so "deposito" finds "Depósito": the form
// in which the pick list compares what the user types with what it shows.
inline QString TextoPlegado(const QString& texto) {
    // A text of ASCII only (most codes and descriptions) has nothing to
    // decompose, and its fold is its lower case.
    const auto* p = reinterpret_cast<const char16_t*>(texto.constData());
    const qsizetype n = texto.size();
    qsizetype i = 0;
    while (i < n && p[i] < 0x80) ++i;
    if (i == n) {
        QString resultado(n, Qt::Uninitialized);
        char16_t* o = reinterpret_cast<char16_t*>(resultado.data());
        for (qsizetype j = 0; j < n; ++j) o[j] = p[j] >= u'A' && p[j] <= u'Z' ? char16_t(p[j] + 32) : p[j];
        return resultado;
    }
    const QString descompuesto = texto.normalized(QString::NormalizationForm_D);
    QString resultado;
    resultado.reserve(descompuesto.size());
    for (QChar c : descompuesto)
        if (c.category() != QChar::Mark_NonSpacing) resultado.append(c.toCaseFolded());
    return resultado;
}

}  // namespace Db
