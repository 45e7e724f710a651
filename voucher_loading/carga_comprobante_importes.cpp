/*
 * Fills the article grid's cells for the current record of rsLineas, taking some values from the
 * header and from database lookups. Later steps read back cells that earlier ones wrote, so their
 * order matters: the lot lookup needs columns 0, 21 and 46, and the total with taxes needs columns
 * 7, 15, 40 and 93. Each piece of work is a separate lambda handed to t, so a return inside one
 * ends that step and not the whole method.
 */
#include <cmath>

#include "common/conversiones.h"
#include "common/globals.h"
#include "common/numeros.h"
#include "common/utilidades.h"
#include "platform/ui/flex_grid.h"
#include "voucher_loading/carga_comprobante.h"

namespace CargaComprobante {

namespace {

// A unit price from a total: the division raises the platform's error on a
// zero quantity instead of writing an infinite price.
QString precioUnitario(const QString& total, double cantidad) {
    if (cantidad == 0) throw AppError(11, QStringLiteral("División por cero"));
    // A total of 150 over a quantity of 4 gives 37.5 before formatting; a negative total with a
    // positive quantity keeps its sign.
    return ModGlobal::FmtMoneda(Numeros::TextoPorDefecto(Utilidades::ValorMoneda(total) / cantidad), -1, false);
}
}  // namespace

// The line's amounts and final prices, its lot and serial data, exempt flag,
// VAT rate, total with taxes and the quantity still to apply.
void Cargador::importesLotes() {
    Db::ConexionBD& cn = gConexion();
    const Db::RecordsetPtr& rs = rsLineas;
    // With conversion on, column 15 is the one cell written in this branch: a Total of 100 with a
    // header Cotizacion of 1.5 gives 150. The cost, tax and final price steps belong to the other
    // branch.
    if (p.ConvertirMoneda) {
        t([&] { celda(15, Numeros::TextoPorDefecto(importe(rs, "Total") * importe(rsCabecera, "Cotizacion"))); });
    } else {
        t([&] {
            // Purchases look the cost up in V_MA_ARTICULOS by article; other vouchers take the
            // Costo stored on the line.
            if (sistemaCompras)
                celda(38, Utilidades::ValorCampoTexto(
                              cn.BuscaValor(QStringLiteral("V_MA_ARTICULOS"),
                                            Utilidades::Abierto(rs).Fields(QStringLiteral("IdArticulo")),
                                            QStringLiteral("Costo"), QStringLiteral("IdArticulo"), 8)));
            else
                celda(38, texto(rs, "Costo"));
        });
        t([&] { celda(17, texto(rs, "Importe_S_IVA")); });
        t([&] { celda(40, texto(rs, "Impuestos")); });
        t([&] { celda(93, texto(rs, "iTC")); });
        t([&] { celda(15, texto(rs, "Total")); });

        if (!sistemaCompras) {
            bool listada = false;
            t([&] { listada = !esNulo(rs, "IdLista"); });
            if (listada) {
                Db::RecordsetPtr lista;
                t([&] {
                    cn.AbreRecordset(
                        QStringLiteral("SELECT CONIVA FROM  VT_MA_PRECIOS_ARTICULOS WHERE IDARTICULO = ") +
                            literal(Utilidades::Abierto(rs).Fields(QStringLiteral("IdArticulo")).toString()) +
                            QStringLiteral(" AND IDLISTA = ") +
                            literal(Utilidades::FormateaCodigo(Utilidades::ValorCampoTexto(campo(rs, "IdLista")), 4)) +
                            QStringLiteral(" AND TIPOLISTA = 'V'"),
                        lista);
                });
                t([&] {
                    Db::Recordset& r = Utilidades::Abierto(lista);
                    // No price row for this article and list counts the same as a false coniva:
                    // the cell gets 0.
                    celda(26, r.Eof() ? QStringLiteral("0")
                                      : (verdadero(lista, "coniva") ? QStringLiteral("-1") : QStringLiteral("0")));
                });
                t([&] { cn.CierraRecordset(lista); });
                // Final prices replace the stored ones when the stored unit
                // price has no VAT in it, except on an invoice credited.
                t([&] {
                    if (!preciosFinales) return;
                    if (igual(p.CpteDestino.trimmed(), "NC") && igual(p.TC.trimmed(), "FC")) return;
                    // The comparisons and the division below need all four fields, so a null in
                    // one of them keeps the stored prices.
                    for (const char* nombre : {"Importe", "Importe_S_IVA", "Total", "TotalFinal"})
                        if (esNulo(rs, nombre)) return;
                    if (importe(rs, "Importe") != importe(rs, "Importe_S_IVA")) return;
                    const Moneda total = importe(rs, "Total");
                    const Moneda final = importe(rs, "TotalFinal");
                    // Magnitudes are compared so that negative lines behave like positive ones:
                    // Total -100 with TotalFinal -121 goes on, since 121 exceeds 100. Equal totals
                    // leave the cells as they are.
                    if ((final < Moneda() ? -final : final) <= (total < Moneda() ? -total : total)) return;
                    celda(15, texto(rs, "TotalFinal"));
                    // A TotalFinal of 121 for a Cantidad of 2 gives a unit price of 60.5. Column
                    // 15 is written first, so a zero quantity raises its error with the new total
                    // already in place.
                    celda(14, precioUnitario(texto(rs, "TotalFinal"), numero(rs, "Cantidad")));
                });
            } else if (preciosFinales) {
                t([&] { celda(15, texto(rs, "TotalFinal")); });
                t([&] {
                    // Without a price list, a positive Total sets the unit price, but a line with
                    // a discount keeps what column 14 already holds. A null, zero or negative
                    // Total falls back to TotalFinal divided by the quantity.
                    if (!esNulo(rs, "Total") && importe(rs, "Total") > Moneda()) {
                        if (numero(rs, "PorcDto") > 0) return;
                        celda(14, precioUnitario(texto(rs, "Total"), numero(rs, "Cantidad")));
                    } else {
                        celda(14, precioUnitario(texto(rs, "TotalFinal"), numero(rs, "Cantidad")));
                    }
                });
            }
        }
    }

    // A source voucher of type NP skips the lot, serial, ControladoPor and origin cells.
    if (!igual(p.TC.trimmed(), "NP")) {
        t([&] { celda(21, texto(rs, "Nro_Lote")); });
        // Must follow the step that stores Nro_Lote, because it reads column 21 back: a line with
        // its own lot keeps it. The search uses the article code in column 0, limited to the
        // movement with the same TC and SucNroLetra.
        t([&] {
            // A perishable article bought without a lot takes the lot of the
            // voucher's own movement.
            if (!sistemaCompras || leeCelda(46) != QLatin1String("-1") || !leeCelda(21).trimmed().isEmpty()) return;
            celda(21, Utilidades::ValorCampoTexto(cn.BuscaValor(
                          QStringLiteral("V_MV_STOCK"), Utilidades::FormateaCodigo(leeCelda(0).trimmed(), 25),
                          QStringLiteral("NROLOTE"), QStringLiteral("idarticulo"), 8,
                          QStringLiteral(" TC = ") + literal(p.TC) + QStringLiteral(" AND IDCOMPROBANTE = ") +
                              literal(p.SucNroLetra))));
        });
        t([&] { celda(22, texto(rs, "Nro_Serie")); });
        t([&] { celda(37, texto(rs, "ControladoPor")); });
        t([&] { celda(36, texto(rs, "IdOrigen")); });
    }
    // Flag cells hold the text -1 for true and 0 for false, the same form that column 26 is
    // written in and column 46 is tested for.
    t([&] { celda(16, verdadero(rs, "Exento") ? QStringLiteral("-1") : QStringLiteral("0")); });

    // The total with taxes: the line total plus the quantity times both taxes.
    double totalConImpuestos = 0;
    // Columns 40 and 93 are amounts per unit, hence the multiplication: 200 in column 15, a
    // quantity of 2 and taxes of 21 and 3 give 200 + 42 + 6 = 248.
    t([&] {
        const double cantidad = Utilidades::ValorMoneda(leeCelda(7));
        totalConImpuestos = Utilidades::ValorNumerico(leeCelda(15)).toDouble() +
                            cantidad * Utilidades::ValorNumerico(leeCelda(40)).toDouble() +
                            cantidad * Utilidades::ValorNumerico(leeCelda(93)).toDouble();
    });
    if (!sistemaCompras) {
        t([&] {
            // A zero or negative rate leaves column 33 unwritten.
            if (Utilidades::ValorNumerico(texto(rs, "AlicIVA")) > Moneda()) celda(33, texto(rs, "AlicIVA"));
        });
        t([&] {
            // With preciosFinales on, column 18 repeats column 15 and the sum computed above is
            // not used.
            celda(18, preciosFinales ? Numeros::TextoPorDefecto(Utilidades::ValorNumerico(leeCelda(15)))
                                     : Numeros::TextoPorDefecto(totalConImpuestos));
        });
    } else {
        t([&] {
            if (esNulo(rs, "Precio_Lista")) return;
            celda(79, p.ConvertirMoneda
                          ? Numeros::TextoPorDefecto(importe(rs, "Precio_Lista") * importe(rsCabecera, "Cotizacion"))
                          : Utilidades::ValorCampoTexto(campo(rs, "Precio_Lista")));
        });
        t([&] { celda(18, Numeros::TextoPorDefecto(totalConImpuestos)); });
        t([&] { celda(75, texto(rs, "CodigoArtProveedor")); });
    }
    t([&] {
        // Outside the pending deliveries program this is the line's quantity less what is applied:
        // 10 with 4 applied leaves 6. Either way linea must already hold this record's figures.
        celda(23, EsPrograma(ProgramaEntregasPendientes())
                      ? Numeros::TextoPorDefecto(linea.pendiente)
                      : Numeros::TextoPorDefecto(numero(rs, "Cantidad") - linea.aplicado));
    });
}

}  // namespace CargaComprobante
