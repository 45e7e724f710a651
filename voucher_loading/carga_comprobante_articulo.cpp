#include "common/busca_articulo.h"
#include "common/globals.h"
#include "common/numeros.h"
#include "common/settings.h"
#include "common/utilidades.h"
#include "numbering/ast.h"
#include "platform/ui/flex_grid.h"
#include "voucher_loading/carga_comprobante.h"

namespace CargaComprobante {

// The line's article, units, quantity and unit price; an article of another
// business unit drops the line (its row is left for the next line).
bool Cargador::articuloYPrecios() {
    const Db::RecordsetPtr& rs = rsLineas;
    const Db::RecordsetPtr& cab = rsCabecera;
    t([&] {
        modoUnidadNegocio = 1;
        QString codigo = Utilidades::FormateaCodigo(texto(rs, "IdArticulo"), 25);
        bool codigoBarra = false;
        QString desc, unidad, lote;
        double cantidad = 0;
        Moneda monto;
        linea.articuloEncontrado =
            ModGlobal::BuscaArticulo(codigo, rsArticulo, true, codigoBarra, desc, QString(), unidad, QString(),
                                     cantidad, monto, lote, QString(), modoUnidadNegocio);
        // The closing stage needs two fields of the master row after the
        // attributes stage has closed it.
        if (linea.articuloEncontrado) {
            linea.descripAbrev = texto(rsArticulo, "Descripabrev");
            linea.procedencia = texto(rsArticulo, "procedencia");
        }
    });
    bool descartada = false;
    t([&] {
        if (linea.articuloEncontrado && modoUnidadNegocio == 2 && !igual(p.CpteDestino, "FP") &&
            !igual(p.CpteDestino, "NCFP")) {
            if (contadorLineas != 0) --contadorLineas;
            descartada = true;
        }
    });
    if (descartada) return false;

    const QString kg = gUnidadKG.trimmed();
    bool lineaKilos = false;
    t([&] {
        lineaKilos =
            igual(texto(rs, "TC"), "NP") && igual(texto(rs, "IdUnidadBase"), kg) && !igual(texto(rs, "IdUnidad"), kg);
    });
    t([&] { celda(0, texto(rs, "IdArticulo")); });
    t([&] { celda(1, texto(rs, "Descripcion")); });
    t([&] { celda(5, lineaKilos ? texto(rs, "IdUnidadBase") : texto(rs, "IdUnidad")); });
    t([&] { celda(67, texto(rs, "IdUnidad")); });
    t([&] { celda(95, texto(rs, "Secuencia")); });

    // Quantity: what is still to apply, with its sign turned for a delivery
    // note loaded as a credit note (or when the caller asks for it).
    t([&] {
        if (igual(p.TC, "RM") && (igual(p.CpteDestino, "NC") || igual(p.CpteDestino, "NCFP"))) signoOpuesto = true;
    });
    t([&] {
        const double Q = numero(rs, "Cantidad");
        if (signoOpuesto) {
            linea.aplicado = linea.aplicado * -1;
            celda(7, Numeros::TextoPorDefecto(Q * -1 - linea.aplicado));
            return;
        }
        if (EsPrograma(ProgramaEntregasPendientes()))
            celda(7, Numeros::TextoPorDefecto(linea.pendiente));
        else if (lineaKilos)
            celda(7, texto(rs, "CANT_KG"));
        else
            celda(7, Numeros::TextoPorDefecto(Q - linea.aplicado));
        // A returned quantity on a delivery note with nothing applied keeps
        // its sign; any other negative quantity shows 0.
        if (Utilidades::ValorNumerico(leeCelda(7)) < Moneda()) {
            const bool devolucion = igual(p.TC, "RM") && !esNulo(rs, "Cantidad") && Q < 0 && linea.aplicado == 0;
            if (!devolucion) celda(7, QStringLiteral("0"));
        }
    });

    t([&] { celda(9, texto(rs, "IdUnidadBase")); });
    t([&] {
        if (EsPrograma(ProgramaEntregasPendientes()))
            celda(10, Numeros::TextoPorDefecto(linea.pendiente));
        else if (EsPrograma(ProgramaSoloRemitos()))
            celda(10, leeCelda(7));
        else
            celda(10, texto(rs, "CantidadUd"));
    });

    // Unit price: without VAT for a registered customer when the stored
    // price includes it and final prices are off.
    t([&] {
        if (p.ConvertirMoneda)
            celda(14, Numeros::TextoPorDefecto(importe(rs, "Importe") * importe(cab, "Cotizacion")));
        else if (texto(cab, "CondicionIva") == QLatin1String("1") && !esNulo(rs, "Importe") &&
                 !esNulo(rs, "Importe_S_IVA") && importe(rs, "Importe") > importe(rs, "Importe_S_IVA") &&
                 !preciosFinales)
            celda(14, texto(rs, "Importe_S_IVA"));
        else
            celda(14, texto(rs, "Importe"));
    });

    // Price with VAT, for an invoice of letter "B".
    bool gravada = false;
    t([&] { gravada = !esNulo(rs, "Exento") && !verdadero(rs, "Exento"); });
    if (gravada) {
        QString letra;
        t([&] {
            letra = ast::ObtieneLetraComprobante(ModGlobal::Cfg(QStringLiteral("CONDIVA")),
                                                 Utilidades::ValorCampoTexto(campo(cab, "CondicionIva")));
        });
        if (letra == QLatin1String("B")) {
            t([&] {
                if (p.ConvertirMoneda) {
                    if (Utilidades::Abierto(cab).Fields(QStringLiteral("Cotizacion")).isNull())
                        throw AppError(94, QStringLiteral("Uso no válido de Null"));
                    celda(27, Numeros::TextoPorDefecto(importe(rs, "Importe") * importe(cab, "Cotizacion")));
                } else if (preciosFinales) {
                    celda(27, esNulo(rs, "Importe") || esNulo(rs, "Impuestos")
                                  ? QString()
                                  : Numeros::TextoPorDefecto(importe(rs, "Importe") - importe(rs, "Impuestos")));
                } else {
                    celda(27, texto(rs, "Importe"));
                }
            });
        }
    }

    if (!sistemaCompras) {
        t([&] { celda(11, texto(rs, "PorcDto")); });
        t([&] { celda(2, texto(rs, "IdLista")); });
        t([&] { celda(88, Utilidades::ValorCampoTexto(campo(cab, "EnComodato")) == QLatin1String("1") ? "1" : "0"); });
        t([&] {
            if (linea.pideDeposito) celda(6, texto(rs, "IdDeposito"));
        });
    }
    return true;
}

}  // namespace CargaComprobante
