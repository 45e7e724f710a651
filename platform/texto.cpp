#include "platform/texto.h"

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

}  // namespace Texto
