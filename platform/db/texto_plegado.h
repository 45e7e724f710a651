#pragma once

#include <QString>
#include <algorithm>

namespace Db {

// A text of ASCII only (most codes and descriptions) has nothing to
// decompose, and its fold is its lower case.
inline bool SoloAscii(QStringView texto) {
    const char16_t* c = texto.utf16();
    return std::all_of(c, c + texto.size(), [](char16_t u) { return u < 0x80; });
}

// A text without case or accents, so "deposito" finds "Depósito": the form
// in which the pick list compares what the user types with what it shows.
inline QString TextoPlegado(const QString& texto) {
    if (SoloAscii(texto)) return texto.toLower();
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
    if (!SoloAscii(texto)) return TextoPlegado(texto).contains(plegada);
    // Such a fold is the text's lower case: anything else cannot be in it.
    if (!SoloAscii(plegada)) return false;
    // By hand: Qt's comparison without case folds every character through
    // its tables, some three times as slow here.
    const char16_t* t = reinterpret_cast<const char16_t*>(texto.constData());
    const char16_t* p = reinterpret_cast<const char16_t*>(plegada.constData());
    const qsizetype n = texto.size(), m = plegada.size();
    const auto minuscula = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
    for (qsizetype i = 0; i + m <= n; ++i) {
        qsizetype k = 0;
        while (k < m && minuscula(t[i + k]) == p[k]) ++k;
        if (k == m) return true;
    }
    return false;
}

}  // namespace Db
