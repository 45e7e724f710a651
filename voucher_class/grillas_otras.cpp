/*
 * Lays out three grids from scratch: each function clears its grid, sets the rows and columns,
 * then gives headers and widths, the widths scaled to the window through AnchoX. Columns of width
 * 0 stay in the grid as hidden places, so their numbers remain valid for code that addresses them.
 * When amounts are hidden, the task and other-concept grids add the amount columns' widths to the
 * text column, which keeps the visible total the same.
 */
#include <QWidget>

#include "platform/ui/flex_grid.h"
#include "platform/ui/text_box.h"
#include "voucher_class/diseno_grillas.h"

// The tasks, other-concepts and item-count grids.
namespace DisenoGrillas {

namespace {

// The column number serves as the cell index for setTextArray, so the text lands in the header
// row; the grid needs its columns set before this is called.
void columna(Ui::FlexGrid& g, int col, const QString& encabezado, int ancho) {
    g.setTextArray(col, encabezado);
    g.setColWidth(col, ancho);
}

}  // namespace

void DisenaTareas(Ui::FlexGrid& g, Ui::TextBox& editor, const Entrada& e, const Derivados& d, const QWidget& ventana) {
    auto w = [&ventana](int n) { return AnchoX(ventana, n); };
    g.Clear();
    g.setRows(2);
    g.setCols(ColumnasTareas);

    columna(g, 0, QStringLiteral("Código"), w(7));
    columna(g, 1, QStringLiteral("Descripción"), w(37));
    g.setColAlignment(1, Ui::flexAlignLeftCenter);
    columna(g, 2, QStringLiteral("Cantidad"), w(7));
    columna(g, 3, QStringLiteral("Importe"), w(11));
    columna(g, 4, QStringLiteral("Total"), w(11));

    // The widths are added up before they are zeroed; the other way round the space would be lost.
    // With the units above, column 1 goes from 37 to 37 + 11 + 11 = 59, and to 66 for type OT,
    // which also takes the 7 of column 2.
    if (d.OcultaImportes) {
        g.setColWidth(1, g.ColWidth(1) + g.ColWidth(3) + g.ColWidth(4));
        g.setColWidth(3, 0);
        g.setColWidth(4, 0);
        // A work order whose amounts are hidden hides the hours too.
        if (e.TC.trimmed().compare(QStringLiteral("OT"), Qt::CaseInsensitive) == 0) {
            g.setColWidth(1, g.ColWidth(1) + g.ColWidth(2));
            g.setColWidth(2, 0);
        }
    }

    static const char* const auxiliares[] = {
        "AuxEsExento",       "ImporteSinIVA",     "AuxObservAdic",  "AuxFechaInicio",
        "AuxFechaFin",       "AuxIdTecnico",      "CodigoOriginal", "AuxFechaREALInicio",
        "AuxFechaREALFin",   "AuxCuentaContable", "Prioridad",      "Usuario",
        "AuxFhPresentacion", "AuxFhEmision",      "AuxNroExp",      "AuxFhEntrega"};
    // The table starts at column 5, hence the offset: column 5 reads entry 0 and column 20 entry
    // 15, the last. A name added or removed must move the loop's bounds with it.
    for (int col = 5; col <= 20; ++col) columna(g, col, QString::fromLatin1(auxiliares[col - 5]), 0);
    // Columns 21 and 22 carry nothing: hidden, without a header.
    columna(g, 21, QString(), 0);
    columna(g, 22, QString(), 0);
    columna(g, 23, QStringLiteral("AuxTasaIVA"), 0);

    g.Refresh();
    editor.setVisible(false);
}

void DisenaOtrosConceptos(Ui::FlexGrid& g, Ui::TextBox& editor, const Derivados& d, const QWidget& ventana) {
    auto w = [&ventana](int n) { return AnchoX(ventana, n); };
    editor.setText(QString());
    g.Clear();
    g.setRows(2);
    g.setCols(ColumnasOtrosConceptos);

    columna(g, 0, QStringLiteral("Detalle"), w(20));
    columna(g, 1, QStringLiteral("Importe S/Iva"), w(8));
    columna(g, 2, QStringLiteral("Importe"), w(8));
    columna(g, 3, QStringLiteral("Cuenta"), 0);
    g.setColAlignment(0, Ui::flexAlignLeftCenter);

    // Same order as in the tasks grid: sum first, then zero. The text column goes from 20 to 20 +
    // 8 + 8 = 36 units.
    if (d.OcultaImportes) {
        g.setColWidth(0, g.ColWidth(0) + g.ColWidth(1) + g.ColWidth(2));
        g.setColWidth(1, 0);
        g.setColWidth(2, 0);
    }
    columna(g, 5, QString(), 0);
    columna(g, 4, QString(), 0);
    // Column 6 carries nothing: hidden, without a header.
    columna(g, 6, QString(), 0);
}

void DisenaItems(Ui::FlexGrid& g, const QWidget& ventana) {
    auto w = [&ventana](int n) { return AnchoX(ventana, n); };
    g.Clear();
    g.setRows(FilasItems);
    g.setCols(ColumnasItems);
    columna(g, 0, QStringLiteral("Descripcion"), w(50));
    g.setColAlignment(0, Ui::flexAlignLeftCenter);
    columna(g, 1, QStringLiteral("Cantidad ITEM'S"), w(15));
    columna(g, 2, QStringLiteral("Cantidad"), w(10));
}

}  // namespace DisenoGrillas
