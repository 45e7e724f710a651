/*
 * Fills the cells of the article grid's last row that describe the article rather than its
 * quantity. Fields of the article master are copied first and that row is then closed; the line
 * record follows and overrides some of the same cells, so the order matters. The writes run in
 * small separate t calls, so an error in one can be repeated or passed over without losing the
 * others.
 */
#include "common/globals.h"
#include "common/numeros.h"
#include "common/programas_suite.h"
#include "common/utilidades.h"
#include "platform/ui/flex_grid.h"
#include "voucher_loading/carga_comprobante.h"
#include "voucher_class/cls_cmn_cptes.h"

namespace CargaComprobante {

namespace {
// A flag of the master row as a grid cell: "0" when the field is empty.
QString bandera(const QVariant& valor) {
    const QVariant v = Utilidades::ValorCampo(valor);
    // Empty text is settled before the numeric conversion; a nonzero value becomes "-1", so 1 and
    // -1 both give "-1".
    if (Utilidades::ValorCampoTexto(v).isEmpty()) return QStringLiteral("0");
    return Utilidades::ValorMoneda(v) != 0 ? QStringLiteral("-1") : QStringLiteral("0");
}
}  // namespace

// The article's own attributes (when the master holds it), the coefficient
// to the base unit, the presentation and the converted cost and taxes.
void Cargador::atributosArticulo() {
    const Db::RecordsetPtr& rs = rsLineas;
    const Db::RecordsetPtr& art = rsArticulo;
    auto campoArticulo = [&](const char* nombre) { return Utilidades::Abierto(art).Fields(QLatin1String(nombre)); };
    if (linea.articuloEncontrado) {
        t([&] {
            celda(59, Utilidades::ValorCampoTexto(gConexion().BuscaValor(
                          QStringLiteral("V_TA_TipoArticulo"), Utilidades::ValorCampoTexto(campo(art, "idTipo")),
                          QStringLiteral("Descripcion"), QStringLiteral("IdTipo"), 8)));
        });
        t([&] { celda(60, texto(art, "Presentacion")); });
        t([&] { celda(16, verdadero(art, "Exento") ? QStringLiteral("-1") : QStringLiteral("0")); });
        t([&] { celda(19, bandera(campoArticulo("UsaSerie"))); });
        t([&] { celda(20, bandera(campoArticulo("UsaLote"))); });
        // Has to come after the UsaLote write: either setting forces "-1" over an article whose
        // own flag gave "0".
        t([&] {
            if (gLoteAutomaticoIng || gLoteAutomaticoIngOP) celda(20, QStringLiteral("-1"));
        });
        t([&] { celda(46, bandera(campoArticulo("Perecedero"))); });
        t([&] {
            celda(8, QStringLiteral("1"));
            celda(30, QStringLiteral("*"));
        });
        t([&] { celda(61, bandera(campoArticulo("UsaTalle"))); });
        t([&] { celda(94, bandera(campoArticulo("PIDEEQUIVALENCIA"))); });
        t([&] { celda(76, verdadero(art, "pesable") ? QStringLiteral("-1") : QStringLiteral("0")); });
        t([&] { celda(77, texto(art, "codigobarra")); });
        t([&] { celda(39, texto(art, "CuentaContable")); });
        t([&] { celda(97, texto(art, "CodigoArtProveedor")); });
        // A zero VAT rate takes the default rate, except on orders that the
        // order-to-invoice program loads, whose zero rate stands.
        t([&] { celda(33, Utilidades::ValorCampoTexto(campo(art, "TasaIVA"))); });
        // Tests the cell just written, not the field, so it depends on the step above; a cell of
        // "21" is left alone.
        t([&] {
            if (Utilidades::ValorMoneda(leeCelda(33)) != 0) return;
            if (p.TC.compare(QLatin1String("NP"), Qt::CaseInsensitive) == 0 && EsPrograma(ProgramaPedidosAFacturas()))
                celda(33, Utilidades::ValorCampoTexto(campo(art, "TasaIVA")));
            else
                celda(33, Numeros::TextoPorDefecto(cls.porcentajeIVA()));
        });
        t([&] { celda(78, texto(rs, "Importe_S_IVA")); });
    }
    // Stands outside the block above so that it also runs when the article was not found.
    t([&] { gConexion().CierraRecordset(rsArticulo); });

    // The coefficient is copied only when both units are present and differ: base "UN", line unit
    // "CJ" and CantidadUd 12 give "12". Equal or missing units keep what the cell held, which is
    // "1" for an article found in the master.
    t([&] {
        const char* equivalencia = sistemaCompras ? "Equiv_UDBase" : "CantidadUd";
        if (esNulo(rs, equivalencia)) {
            celda(8, QStringLiteral("1"));
            return;
        }
        const QVariant base = Utilidades::Abierto(rs).Fields(QStringLiteral("IdUnidadBase"));
        const QVariant unidad = Utilidades::Abierto(rs).Fields(QStringLiteral("IdUnidad"));
        if (!base.isNull() && !unidad.isNull() && base.toString().compare(unidad.toString(), Qt::CaseInsensitive) != 0)
            celda(8, texto(rs, equivalencia));
    });
    // Falls back on cell 5, which articuloYPrecios has already filled for this row.
    t([&] { celda(41, esNulo(rs, "IdUnidadBase") ? leeCelda(5) : texto(rs, "IdUnidadBase")); });
    // The line's own presentation wins over the master's; a null one keeps it.
    t([&] {
        if (!esNulo(rs, "Presentacion")) celda(60, texto(rs, "Presentacion"));
    });
    // With a Cotizacion of 2.5, a cost of 100 is stored as 250.
    if (p.ConvertirMoneda) {
        const auto convertido = [&](Moneda valor) {
            return Numeros::TextoPorDefecto(valor * importe(rsCabecera, "Cotizacion")).trimmed();
        };
        t([&] { celda(38, convertido(importe(rs, "Costo"))); });
        t([&] { celda(17, convertido(importe(rs, "Importe_S_IVA"))); });
        t([&] { celda(40, convertido(importe(rs, "Impuestos"))); });
        t([&] { celda(93, convertido(Utilidades::ValorNumerico(Utilidades::ValorCampoTexto(campo(rs, "iTC"))))); });
    }
}

}  // namespace CargaComprobante
