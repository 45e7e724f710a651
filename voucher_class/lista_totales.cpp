/*
 * Holds the shared grouping list and finds its entries by cleaned key, through a linear walk.
 */
#include "voucher_class/lista_totales.h"

#include "common/utilidades.h"

// Starts with one empty entry, so index 0 exists before the first rebuild.
QVector<EntradaTotal> gListaTotales{EntradaTotal{}};

namespace ModGlobal {

QString ClaveDeEntrada(const EntradaTotal& entrada) {
    return Utilidades::QuitaCaracteres(entrada.Campo, QString(QChar(255)), QString(QChar(0))).trimmed();
}

qint32 BuscaClaveEnLista(const QString& clave) {
    const QString buscada = clave.trimmed();
    for (qsizetype i = 0; i < gListaTotales.size(); ++i)
        if (ClaveDeEntrada(gListaTotales[i]).compare(buscada, Qt::CaseInsensitive) == 0) return qint32(i);
    return -1;
}

}  // namespace ModGlobal
