/*
 * Walks a recordset into a grid, one row per record, and uses that walk to fill the tasks grid.
 * recorreFilas readies the row and then calls a callback, which writes to the grid's last row and
 * so relies on that row being the current record's. montoFormateado turns an amount field into
 * display text, for the tasks here and for the other concepts too.
 */
#include "common/conversiones.h"
#include "common/numeros.h"
#include "common/utilidades.h"
#include "platform/ui/flex_grid.h"
#include "voucher_loading/carga_comprobante.h"

namespace CargaComprobante {

// The task rows go into the tasks grid one per row, hours shown as a clock
// time and amounts with the configured decimals (converted when asked).
void Cargador::recorreFilas(const Db::RecordsetPtr& rs, Ui::FlexGrid& grilla, const std::function<void()>& fila) {
    bool fin = false;
    t([&] { fin = Utilidades::Abierto(rs).Eof(); });
    // Returning here also skips the closing empty row, so a voucher without records leaves the
    // grid unchanged.
    if (fin) return;
    primeraFila = true;
    while (!fin) {
        // The grid must arrive with a free last row for the first record. Three records on a
        // one-row grid add two rows here and one after the loop, four in all.
        t([&] {
            if (primeraFila)
                primeraFila = false;
            else
                grilla.setRows(grilla.Rows() + 1);
        });
        // Called directly and not inside t, because the callbacks divide their own work into
        // steps.
        fila();
        t([&] { Utilidades::Abierto(rs).MoveNext(); });
        t([&] { fin = Utilidades::Abierto(rs).Eof(); });
    }
    t([&] { grilla.setRows(grilla.Rows() + 1); });
}

QString Cargador::montoFormateado(const Db::RecordsetPtr& rs, const char* nombre) const {
    // The conversion comes before the formatting: 10 with a Cotizacion of 1.5 is formatted as 15.
    // Without conversion the header recordset is not read.
    const QString texto = p.ConvertirMoneda
                              ? Numeros::TextoPorDefecto(importe(rs, nombre) * importe(rsCabecera, "Cotizacion"))
                              : Utilidades::ValorCampoTexto(campo(rs, nombre));
    return ModGlobal::FmtMoneda(texto.trimmed(), -1, false);
}

// The task rows go into the tasks grid one per row, hours shown as a clock
// time and amounts with the configured decimals (converted when asked).
void Cargador::etapaTareas() {
    Ui::FlexGrid& g = *p.grillaTareas;
    const Db::RecordsetPtr& rs = rsTareas;
    // Hides the celda used for article cells. It takes a function instead of a text so that
    // reading the field happens inside the same step as writing the cell.
    auto celda = [&](int col, const std::function<QString()>& valor) {
        t([&] { g.setTextMatrix(g.Rows() - 1, col, valor()); });
    };
    recorreFilas(rs, g, [&] {
        celda(0, [&] { return texto(rs, "IDTAREA"); });
        celda(11, [&] { return texto(rs, "IDTAREA"); });
        celda(1, [&] { return texto(rs, "Descripcion"); });
        celda(2, [&] { return ModGlobal::MinutosAHora(numero(rs, "Horas"), false); });
        celda(3, [&] { return montoFormateado(rs, "ValorHora"); });
        celda(6, [&] { return montoFormateado(rs, "valorHora_S_Iva"); });
        celda(4, [&] { return montoFormateado(rs, "Total"); });
        // For purchases, the columns from 7 on stay unwritten, except for the task id in column
        // 11.
        if (!p.Compras) {
            celda(7, [&] { return texto(rs, "descripcionadicional"); });
            celda(8, [&] { return texto(rs, "FechaEstInicio"); });
            celda(9, [&] { return texto(rs, "FechaEstFin"); });
            celda(10, [&] { return texto(rs, "IdTecnico"); });
            celda(12, [&] { return texto(rs, "FechaREALInicio"); });
            celda(13, [&] { return texto(rs, "FechaREALFin"); });
            // Prioridad, like Usuario below, goes through Val, so the cell shows the number read
            // from the field and not its raw text.
            celda(15, [&] {
                return Numeros::TextoPorDefecto(Numeros::Val(Utilidades::ValorCampoTexto(campo(rs, "Prioridad"))));
            });
            celda(16, [&] {
                return Numeros::TextoPorDefecto(Numeros::Val(Utilidades::ValorCampoTexto(campo(rs, "Usuario"))));
            });
            celda(17, [&] { return Utilidades::ValorCampoTexto(campo(rs, "FHPRESENTACION")); });
            celda(18, [&] { return Utilidades::ValorCampoTexto(campo(rs, "FHEMISION")); });
            celda(19, [&] { return Utilidades::ValorCampoTexto(campo(rs, "NROEXP")); });
            celda(20, [&] { return Utilidades::ValorCampoTexto(campo(rs, "FhEntrega")); });
        }
    });
}

}  // namespace CargaComprobante
