/*
 * Finishes an article row: it adds the voucher number, lumber measures and quantities in other
 * units, then applies the exempt rules and has Stock recount. In the lumber setup a piece equal to
 * an earlier row is folded into it and its own row removed. filaFinal records that outcome: from 0
 * up it names the merged row and the method ends early, while -1 lets the remaining steps run on
 * the last row. The cells compared for a merge must therefore be filled first.
 */
#include "common/conversiones.h"
#include "common/globals.h"
#include "common/numeros.h"
#include "common/utilidades.h"
#include "platform/ui/flex_grid.h"
#include "stock_posting/stock.h"
#include "voucher_loading/carga_comprobante.h"

namespace CargaComprobante {

namespace {
constexpr long Blanco = 16777215;  // RGB(255, 255, 255)
}  // namespace

// The last stage of a line: the voucher number, a lumber piece's measures
// (merged into an earlier row holding the same piece), the package,
// kilogram and cubic-metre quantities, the exempt rules and the recount of
// those quantities.
void Cargador::medidasYCierre() {
    Ui::FlexGrid& g = *p.grillaArticulos;
    const Db::RecordsetPtr& rs = rsLineas;
    t([&] { celda(69, p.SucNroLetra.trimmed()); });

    // The row that the line's quantities end in: its own, or the earlier row
    // it merged into.
    int filaFinal = -1;
    if (!sistemaCompras && gMaderera) {
        // The colour goes to the grid's current cell, so the cell is selected first. Its value
        // stays, and the grid's current position moves, which is why the row is set again before
        // the recount.
        const auto blanquea = [&](int fila, int col) {
            g.setCol(col);
            g.setRow(fila);
            g.setCellForeColor(Blanco);
        };
        // Stays false if the lookup fails and the operator goes on, so the line is then treated as
        // one without measures.
        bool pideMedidas = false;
        t([&] {
            QString medidas =
                Utilidades::ValorCampoTexto(
                    gConexion().BuscaValor(QStringLiteral("V_MA_ARTICULOS"),
                                           Utilidades::Abierto(rs).Fields(QStringLiteral("IdArticulo")),
                                           QStringLiteral("PIDEMEDIDAS"), QStringLiteral("IDARTICULO"), 8))
                    .trimmed();
            // An empty lookup result counts as "no" before the text is turned into a boolean.
            if (medidas.isEmpty()) medidas = QStringLiteral("FALSO");
            pideMedidas = ModGlobal::TextoABooleano(medidas, true);
        });
        t([&] { celda(83, pideMedidas ? QStringLiteral("1") : QStringLiteral("0")); });
        if (pideMedidas) {
            t([&] { celda(3, texto(rs, "Espesor")); });
            t([&] { celda(4, texto(rs, "Ancho")); });
            t([&] { celda(67, texto(rs, "IdUnidad")); });
            t([&] {
                // Only the gMadTiras unit takes its coefficient from the line here; with another
                // unit cell 8 keeps its value and just changes colour.
                if (igual(leeCelda(5), gMadTiras))
                    celda(8, texto(rs, "Equiv_UDBase"));
                else
                    blanquea(filaArticulo(), 8);
            });
        } else {
            t([&] { blanquea(filaArticulo(), 3); });
            t([&] { blanquea(filaArticulo(), 4); });
            t([&] { blanquea(filaArticulo(), 8); });
        }
        t([&] { celda(12, texto(rs, "Ud_Pr")); });
        t([&] {
            // Must be written before the merge below, which compares this cell.
            celda(13,
                  p.ConvertirMoneda
                      ? Numeros::TextoPorDefecto(numero(rs, "Importe_Ud") * numero(rsCabecera, "Cotizacion")).trimmed()
                      : texto(rs, "Importe_Ud"));
        });

        // A repeated piece (same article, unit, thickness, width and amount
        // per unit) merges into the first row above that holds it.
        t([&] {
            const int n = filaArticulo();
            const auto c = [&](int fila, int col) { return g.TextMatrix(fila, col).trimmed(); };
            // An article cell of "*" is never merged. The search starts at row 1 and ends just
            // above the new row.
            if (c(n, 0) == QLatin1String("*")) return;
            int i = 1;
            for (; i <= n - 1; ++i)
                if (igual(c(i, 0), c(n, 0)) && igual(c(i, 5), c(n, 5)) && igual(c(i, 3), c(n, 3)) &&
                    igual(c(i, 4), c(n, 4)) && igual(c(i, 13), c(n, 13)))
                    break;
            if (i > n - 1) return;

            const auto dbl = [&](int fila, int col) { return Utilidades::ValorMoneda(g.TextMatrix(fila, col)); };
            const auto mon = [&](int fila, int col) { return Utilidades::ValorNumerico(g.TextMatrix(fila, col)); };
            const double cantidades = dbl(i, 7) + dbl(n, 7);
            // Raised before any cell is written. Quantities such as 3 and -3 would leave the means
            // without a divisor; if the operator goes on, both rows remain and the line closes as
            // an unmerged one.
            if (cantidades == 0) throw AppError(11, QStringLiteral("División por cero"));
            const Moneda qi = mon(i, 7), qn = mon(n, 7), q = qi + qn;
            // Quantity-weighted means of the per-unit values of both rows.
            const auto media = [&](int col) {
                // Prices of 10 for 2 units and 20 for 3 give (20 + 60) / 5 = 16.
                return Moneda::DesdeDouble((mon(i, col) * qi + mon(n, col) * qn).toDouble() / q.toDouble());
            };
            const double numerador =
                Utilidades::ValorMoneda(Numeros::TextoPorDefecto(dbl(i, 8) * dbl(i, 7) + dbl(n, 8) * dbl(n, 7)));
            // Cell 8 is weighted in the same way: 2 pieces of 3 and 3 pieces of 4 give 18 / 5 =
            // 3.6.
            const double largo = numerador / cantidades;
            // The means and totals are all taken before the writes below, because they read the
            // live cells; once cell 7 held the sum, the weights would be wrong.
            const Moneda precio = media(14);
            const Moneda costo = media(38), impuestos = media(40), itc = media(93);
            const Moneda total = mon(i, 15) + mon(n, 15);
            const Moneda totalConImpuestos = mon(i, 18) + mon(n, 18);
            g.setTextMatrix(i, 8, Numeros::TextoPorDefecto(largo));
            g.setTextMatrix(i, 84, Numeros::TextoPorDefecto(Utilidades::ValorNumerico(g.TextMatrix(i, 8))));
            g.setTextMatrix(i, 10, Numeros::TextoPorDefecto(mon(i, 10) + mon(n, 10)));
            g.setTextMatrix(i, 7, Numeros::TextoPorDefecto(q));
            g.setTextMatrix(i, 14, Numeros::TextoPorDefecto(precio));
            g.setTextMatrix(i, 15, Numeros::TextoPorDefecto(total));
            // Takes the same mean as cell 14; the two rows' own values in cell 17 are not
            // averaged.
            g.setTextMatrix(i, 17, Numeros::TextoPorDefecto(precio));
            g.setTextMatrix(i, 38, Numeros::TextoPorDefecto(costo));
            g.setTextMatrix(i, 40, Numeros::TextoPorDefecto(impuestos));
            g.setTextMatrix(i, 93, Numeros::TextoPorDefecto(itc));
            g.setTextMatrix(i, 18, Numeros::TextoPorDefecto(totalConImpuestos));
            // Row n is the last one, so shrinking the grid removes exactly the merged line, and
            // only after its values have been used.
            g.setRows(g.Rows() - 1);
            filaFinal = i;
        });
    }

    if (filaFinal >= 0) {
        // The merged row already carries the article's rules; only its
        // quantities in other units change with the summed quantity.
        t([&] {
            // The recount receives just the grid, so the row is selected beforehand.
            g.setRow(filaFinal);
            Stock::CalculaCantidadesM3BLKG(g);
        });
        return;
    }

    t([&] {
        const bool kilos = texto(rs, "TC").compare(QLatin1String("NP"), Qt::CaseInsensitive) == 0 &&
                           igual(texto(rs, "IdUnidadBase"), gUnidadKG.trimmed());
        // An order line whose base unit is the kilogram takes Equiv_UDBase here instead of
        // Cant_BL.
        celda(63, Utilidades::ValorCampoTexto(campo(rs, kilos ? "Equiv_UDBase" : "Cant_BL")));
    });
    t([&] { celda(64, Utilidades::ValorCampoTexto(campo(rs, "CANT_KG"))); });
    t([&] { celda(62, Utilidades::ValorCampoTexto(campo(rs, "CANT_M3"))); });

    // Exempt marks are "-1", the value stock posting counts as exempt.
    t([&] {
        if (!igual(p.CpteDestino, QStringLiteral("FP")) && !igual(p.CpteDestino, QStringLiteral("NCFP"))) return;
        // For these two destinations "PROFORMA" alone marks the row exempt, while a longer text
        // supplies the rate: "PROFORMA10.5" puts "10.5" in cell 33. Both override what the
        // attributes stage wrote.
        const QString d = linea.descripAbrev.trimmed();
        if (igual(d, QStringLiteral("PROFORMA")))
            celda(16, QStringLiteral("-1"));
        else if (d.length() > 8 && igual(d.left(8), QStringLiteral("PROFORMA")))
            celda(33, d.mid(8));
    });
    // Needs both the customer's condition "3" and the article's origin; otherwise the mark already
    // in cell 16 stands.
    t([&] {
        if (texto(rsCabecera, "CondicionIva") == QLatin1String("3") &&
            igual(linea.procedencia.trimmed(), QStringLiteral("EXENTO LEY")))
            celda(16, QStringLiteral("-1"));
    });
    t([&] {
        g.setRow(g.Rows() - 1);
        Stock::CalculaCantidadesM3BLKG(g);
    });
}

}  // namespace CargaComprobante
