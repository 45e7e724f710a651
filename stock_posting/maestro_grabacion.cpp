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
    // Written without a literal of its own (the article's code where a
    // component row names it, else Null), so that the read's text has the
    // same form whatever codes it asks for, and the codes alone are bound.
    return QStringLiteral(
        "a.CUENTAPROVEEDOR, a.Costo, a.PROCEDENCIA, CASE WHEN EXISTS (SELECT i.IDARTICULO FROM V_MA_INSUMOS i WHERE "
        "i.IDARTICULO = a.IDARTICULO) THEN a.IDARTICULO END AS TIENE_INSUMOS");
}

ArticuloCorrida ArticuloCorridaDeFila(const Db::Recordset& rs, int primera) {
    // Trimmed only where there is something to trim: most fields have no
    // blanks at their ends.
    const auto recortado = [&](int lugar) {
        QString t = Utilidades::TextoCampo(rs, lugar);
        if (!t.isEmpty() && (t.front().isSpace() || t.back().isSpace())) t = std::move(t).trimmed();
        return t;
    };
    ArticuloCorrida art;
    art.cuentaProveedor = recortado(primera);
    art.costo = Utilidades::ValorNumericoDeCampo(rs.Fields(primera + 1));
    art.procedencia = recortado(primera + 2);
    art.tieneInsumos = !rs.Fields(primera + 3).isNull();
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
