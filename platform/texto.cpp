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
    std::to_chars_result escrito;
    // A whole number below 1E+15 is its digits alone at 15 significant
    // digits; written as an integer it costs a fraction of the general form,
    // and a save writes thousands of them (quantities, codes, counts).
    if (std::fabs(valor) < 1e15 && valor == std::trunc(valor))
        escrito = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(valor));
    else
        escrito = std::to_chars(buf, buf + sizeof buf, valor, std::chars_format::general, 15);
    if (escrito.ec != std::errc()) return QStringLiteral("0");
    const qsizetype largo = escrito.ptr - buf;
    // A value that rounds to zero at 15 digits has no minus sign.
    if (largo == 2 && buf[0] == '-' && buf[1] == '0') return QStringLiteral("0");
    // One allocation: the exponent's letter upper-cased and the regional
    // separator put in as the text is made.
    QString texto(largo, Qt::Uninitialized);
    QChar* out = texto.data();
    for (qsizetype i = 0; i < largo; ++i) {
        const char ch = buf[i];
        out[i] = ch == '.' ? separadorDecimal : QChar(char16_t(ch == 'e' ? 'E' : ch));
    }
    return texto;
}

}  // namespace Texto
