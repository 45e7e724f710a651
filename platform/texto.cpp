#include "platform/texto.h"

#include <charconv>
#include <cmath>

namespace Texto {

QString Recorta(const QString& texto) {
    qsizetype inicio = 0, fin = texto.size();
    while (inicio < fin && texto.at(inicio) == u' ') ++inicio;
    while (fin > inicio && texto.at(fin - 1) == u' ') --fin;
    return texto.mid(inicio, fin - inicio);
}

QString SinRelleno(const QString& texto) {
    qsizetype fin = texto.size();
    while (fin > 0 && (texto.at(fin - 1) == u'\0' || texto.at(fin - 1) == u' ')) --fin;
    return texto.left(fin);
}

bool EsNumerico(const QString& texto) {
    const QString t = Recorta(texto);
    qsizetype i = 0;
    if (i < t.size() && (t.at(i) == u'+' || t.at(i) == u'-')) ++i;
    bool digitos = false, punto = false;
    for (; i < t.size(); ++i) {
        if (EsDigito(t.at(i))) {
            digitos = true;
        } else if (t.at(i) == u'.' && !punto) {
            punto = true;
        } else {
            break;
        }
    }
    if (!digitos) return false;
    if (i < t.size() && (t.at(i) == u'e' || t.at(i) == u'E')) {
        ++i;
        if (i < t.size() && (t.at(i) == u'+' || t.at(i) == u'-')) ++i;
        const qsizetype inicioExponente = i;
        while (i < t.size() && EsDigito(t.at(i))) ++i;
        if (i == inicioExponente) return false;
    }
    return i == t.size();
}

QString NumeroPorDefecto(double valor, QChar separadorDecimal) {
    if (valor == 0.0 || !std::isfinite(valor)) return QStringLiteral("0");
    char buf[64];
    auto [fin, ec] = std::to_chars(buf, buf + sizeof buf, valor, std::chars_format::general, 15);
    if (ec != std::errc()) return QStringLiteral("0");
    QString texto = QString::fromLatin1(buf, int(fin - buf)).toUpper();
    // A value that rounds to zero at 15 digits has no minus sign.
    if (texto == QLatin1String("-0")) return QStringLiteral("0");
    texto.replace(QLatin1Char('.'), separadorDecimal);
    return texto;
}

}  // namespace Texto
