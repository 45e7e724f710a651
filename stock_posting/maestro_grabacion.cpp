#include "stock_posting/maestro_grabacion.h"

#include "common/globals.h"
#include "common/utilidades.h"
#include "platform/db/conexion_bd.h"

namespace Stock {

namespace {

struct Leido {
    int vivos = 0;
    bool guardado = false;
    QString marca;
    QHash<QString, ArticuloCorrida> filas;
    QSet<QString> pedidos;
};

Leido& leido() {
    static Leido l;
    return l;
}

}  // namespace

QString ColumnasMaestroCorrida() {
    return QStringLiteral(
        "a.CUENTAPROVEEDOR, a.Costo, a.PROCEDENCIA, CASE WHEN EXISTS (SELECT 1 FROM V_MA_INSUMOS i WHERE "
        "i.IDARTICULO = a.IDARTICULO) THEN 1 ELSE 0 END AS TIENE_INSUMOS");
}

ArticuloCorrida ArticuloCorridaDeFila(const Db::Recordset& rs, int primera) {
    ArticuloCorrida art;
    art.cuentaProveedor = Utilidades::TextoCampo(rs, primera).trimmed();
    art.costo = Utilidades::ValorNumerico(Utilidades::ValorCampoTexto(rs.Fields(primera + 1)));
    art.procedencia = Utilidades::TextoCampo(rs, primera + 2).trimmed();
    art.tieneInsumos = rs.Fields(primera + 3).toInt() == 1;
    return art;
}

MaestroDeGrabacion::MaestroDeGrabacion() { ++leido().vivos; }

MaestroDeGrabacion::~MaestroDeGrabacion() {
    Leido& l = leido();
    if (--l.vivos > 0) return;
    l = Leido{};
}

void MaestroDeGrabacion::Guarda(QHash<QString, ArticuloCorrida> filas, QSet<QString> pedidos) {
    Leido& l = leido();
    if (l.vivos == 0) return;
    l.marca = gConexion().MarcaCambios();
    l.guardado = !l.marca.isEmpty();
    l.filas = std::move(filas);
    l.pedidos = std::move(pedidos);
}

const QHash<QString, ArticuloCorrida>* MaestroDeGrabacion::Filas(const QSet<QString>& claves) {
    Leido& l = leido();
    if (l.vivos == 0 || !l.guardado) return nullptr;
    for (const QString& clave : claves)
        if (!l.pedidos.contains(clave)) return nullptr;
    if (gConexion().MarcaCambios() != l.marca) return nullptr;
    return &l.filas;
}

}  // namespace Stock
