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

// Whether the fold of `texto` holds `plegada`, itself a fold: the list
// compares every cell it reads this way, so a text of ASCII only is
// compared where it stands, without making its fold.
inline bool ContienePlegado(const QString& texto, const QString& plegada) {
    const char16_t* t = reinterpret_cast<const char16_t*>(texto.constData());
    const qsizetype n = texto.size();
    if (!std::all_of(t, t + n, [](char16_t c) { return c < 0x80; })) return TextoPlegado(texto).contains(plegada);
    const char16_t* p = reinterpret_cast<const char16_t*>(plegada.constData());
    const qsizetype m = plegada.size();
    // Such a fold is the text's lower case: anything else cannot be in it.
    if (std::any_of(p, p + m, [](char16_t c) { return c >= 0x80; })) return false;
    const auto minuscula = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
    for (qsizetype i = 0; i + m <= n; ++i) {
        qsizetype k = 0;
        while (k < m && minuscula(t[i + k]) == p[k]) ++k;
        if (k == m) return true;
    }
    return false;
}

}  // namespace Db
