#pragma once

#include <QString>

#include "common/utilidades.h"
#include "platform/db/conexion_bd.h"

// What the adjustment row of another program of the suite says besides its
// article, lot and quantity.
struct AjusteOtroPrograma {
    AjusteOtroPrograma(const QString& descripcion_, const QString& unidad_, double costo_)
        : descripcion(descripcion_), unidad(unidad_), costo(costo_) {}
    QString descripcion;
    QString unidad;
    double costo;
    QString posicion;  // blank: none
    QString comprobante = QStringLiteral("000100000009X");
    QString fecha = QStringLiteral("2026-01-03 00:00:00");
};

// A stock adjustment another program of the suite stores in the central
// depot: cantidad is the signed movement (negative takes, as an "AJN ";
// positive places, as an "AJP "). Its columns are filled as the stock
// posting fills a movement's: codes fitted to their widths, a blank position
// written blank, no serial number and no reason written as Null.
inline void ajusteDeOtroPrograma(Db::ConexionBD& conexion, const QString& articulo, const QString& lote,
                                 double cantidad, const AjusteOtroPrograma& datos) {
    const auto texto = [](const QString& valor) { return Db::ConexionBD::FormateaLiteral(valor, QStringLiteral("'")); };
    const auto codigo = [&](const QString& valor, int ancho) {
        return texto(Utilidades::FormateaCodigo(valor.trimmed(), ancho));
    };
    const QString unidad = codigo(datos.unidad, 4);
    const QString movimiento = Db::ConexionBD::FormateaLiteral(cantidad, QStringLiteral("@"));
    conexion.Ejecuta(
        QStringLiteral("INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, Secuencia, Fecha, IdDeposito, "
                       "IdPosicion, IdArticulo, Descripcion, NroLote, IdOrigen, NroSerie, IdUnidad, Cantidad, "
                       "CantidadUD, IdUnidadBase, IdMotivoStock, Costo, EQUIV_UDBASE, UNEGOCIO, ARTMONEDA, "
                       "ARTCOTIZACION) VALUES (") +
        QStringList({codigo(cantidad < 0 ? QStringLiteral("AJN") : QStringLiteral("AJP"), 4),
                     texto(datos.comprobante),
                     QStringLiteral("0"),
                     QStringLiteral("1"),
                     texto(datos.fecha),
                     codigo(QStringLiteral("1"), 4),
                     texto(datos.posicion.trimmed()),
                     codigo(articulo, 25),
                     texto(datos.descripcion.trimmed()),
                     lote.trimmed().isEmpty() ? QStringLiteral("NULL") : codigo(lote, 25),
                     QStringLiteral("NULL"),
                     QStringLiteral("NULL"),
                     unidad,
                     movimiento,
                     movimiento,
                     unidad,
                     QStringLiteral("NULL"),
                     Db::ConexionBD::FormateaLiteral(datos.costo, QStringLiteral("@")),
                     QStringLiteral("1"),
                     codigo(QStringLiteral("1"), 4),
                     codigo(QStringLiteral("1"), 4),
                     QStringLiteral("1")})
            .join(QStringLiteral(", ")) +
        u')');
}
