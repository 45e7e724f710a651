#include "voucher_class/lista_totales.h"

#include "common/utilidades.h"

QVector<EntradaTotal> gListaTotales{EntradaTotal{}};

namespace ModGlobal {

qint32 BuscaClaveEnLista(const QString& clave) {
    const QString buscada = clave.trimmed();
    for (qsizetype i = 0; i < gListaTotales.size(); ++i) {
        const QString k =
            Utilidades::QuitaCaracteres(gListaTotales[i].Campo, QString(QChar(255)), QString(QChar(0))).trimmed();
        if (k.compare(buscada, Qt::CaseInsensitive) == 0) return qint32(i);
    }
    return -1;
}

}  // namespace ModGlobal
