#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include "common/moneda.h"

namespace Db {
class Recordset;
}

// What a posting run reads of an article's master row.
struct ArticuloCorrida {
    QString cuentaProveedor;  // trimmed
    Moneda costo;
    QString procedencia;        // trimmed
    bool tieneInsumos = false;  // some component row names it
};

namespace Stock {

// The select list of the master's columns a posting reads, over the master
// named "a": the supplier account, the cost, the origin and whether a
// component row names the article, in this order.
QString ColumnasMaestroCorrida();

// A posting's row of an article, from those columns of the read's current
// row, the first at `primera`.
ArticuloCorrida ArticuloCorridaDeFila(const Db::Recordset& rs, int primera);

// The master rows of a save's articles read once. While one lives, the
// check of the save's lines, which reads its articles' rows, leaves here the
// posting's columns of them (by ModGlobal::ClaveCodigoAscii of the code,
// with the keys it asked for), and the posting takes them instead of reading
// the master again, as long as nothing was written to the database since
// (ConexionBD::MarcaCambios): else, or where the engine cannot tell, the
// posting reads its own, as it does without one.
class MaestroDeGrabacion {
public:
    MaestroDeGrabacion();
    ~MaestroDeGrabacion();
    MaestroDeGrabacion(const MaestroDeGrabacion&) = delete;
    MaestroDeGrabacion& operator=(const MaestroDeGrabacion&) = delete;

    // What the check read; nothing is kept when none lives.
    static void Guarda(QHash<QString, ArticuloCorrida> filas, QSet<QString> pedidos);
    // The rows for the posting, when one lives, the check left rows for
    // every key of `claves` and nothing was written since; null otherwise.
    static const QHash<QString, ArticuloCorrida>* Filas(const QSet<QString>& claves);
};

}  // namespace Stock
