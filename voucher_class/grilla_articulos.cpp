/*
 * Lays out the article grid and drives the layout of all the entry grids. Disena derives the
 * shared flags once through Deriva, then passes them to the grids it was given. DisenaArticulos
 * first writes a base header and width for every column, then lets later steps move width between
 * columns according to system, settings and voucher type. Those steps read back the widths left by
 * earlier ones, so their order is part of the result.
 */
#include <QWidget>

#include "platform/error.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/text_box.h"
#include "platform/ui/twips.h"
#include "voucher_class/diseno_grillas.h"

namespace DisenoGrillas {

namespace {

// Only case is ignored: "si" matches "SI", but "SI " does not unless the caller trims it first.
bool igual(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// One column of the article grid after the base step: header and width.
struct Columna {
    QString encabezado;
    int ancho = 0;
};

}  // namespace

// The voucher type can override the settings: OP hides amounts whatever the setting says, while OT
// and PR never ask for a deposit.
Derivados Deriva(const Entrada& e) {
    Derivados d;
    d.PideDeposito = igual(e.PideDepositoEnCptes, QStringLiteral("SI"));
    if (igual(e.TC, QStringLiteral("OP"))) {
        d.OcultaImportes = true;
    } else if (igual(e.TC, QStringLiteral("OT"))) {
        d.OcultaImportes = igual(e.NoMostrarImportesEnOT, QStringLiteral("SI"));
        // Must come after the setting was read above, since it cancels a "SI" found there.
        d.PideDeposito = false;
    } else if (igual(e.TC, QStringLiteral("PR"))) {
        d.PideDeposito = false;
    }
    // A missing key reads as one blank, so the test trims before falling back to the default; a
    // name that is present keeps its own blanks.
    const QString nombre = e.NombreArticulos.trimmed().isEmpty() ? QStringLiteral("Código") : e.NombreArticulos;
    d.EncabezadoCodigo = NombrePropio(nombre);
    return d;
}

// Works in one pass with a flag raised at the start and after each blank, so "código de artículo"
// becomes "Código De Artículo". Punctuation starts no word: "cod.proveedor" becomes
// "Cod.proveedor".
QString NombrePropio(const QString& texto) {
    QString resultado = texto;
    bool inicioPalabra = true;
    for (QChar& c : resultado) {
        if (c.isSpace() || c == QChar(0)) {
            inicioPalabra = true;
            continue;
        }
        c = inicioPalabra ? c.toUpper() : c.toLower();
        inicioPalabra = false;
    }
    return resultado;
}

// Zero or negative counts give width 0 without measuring anything.
int AnchoX(const QWidget& ventana, int n) { return n <= 0 ? 0 : Ui::TextWidth(ventana, QString(n, QLatin1Char('X'))); }

int AnchoTexto(const QWidget& ventana, const QString& texto) { return Ui::TextWidth(ventana, texto); }

void DisenaArticulos(Ui::FlexGrid& g, Ui::TextBox* editor, const Entrada& e, const Derivados& d,
                     const QWidget& ventana) {
    auto w = [&ventana](int n) { return AnchoX(ventana, n); };
    const bool stock = igual(e.Sistema, QStringLiteral("STOCK"));
    const bool ventas = igual(e.Sistema, QStringLiteral("VENTAS"));
    const bool compras = igual(e.Sistema, QStringLiteral("COMPRAS"));
    const bool udEquiv = igual(e.ConfirmaUDEquiv, QStringLiteral("SI"));
    const bool dvpe = igual(e.TC, QStringLiteral("DVPE"));

    // A1: an empty grid of the header row and one line.
    g.Clear();
    g.setRows(2);
    g.setCols(ColumnasArticulos);

    // A2: headers and base widths of the column map.
    QVector<Columna> mapa(ColumnasArticulos);
    // Only fills the map; the grid is written in the loop below. Leaving out the width makes the
    // column hidden, though its header is still set.
    auto pon = [&mapa](int col, const QString& encabezado, int ancho = 0) { mapa[col] = {encabezado, ancho}; };
    pon(0, d.EncabezadoCodigo, w(15));
    pon(1, QStringLiteral("Descripción"), stock ? w(39) : w(29));
    pon(2, QStringLiteral("Lista"));
    pon(5, QStringLiteral("UD"), w(4));
    pon(6, QStringLiteral("Dep."), d.PideDeposito ? w(4) : 0);
    pon(7, QStringLiteral("Cant."), w(6));
    pon(8, QStringLiteral("AuxCoeficiente"));
    if (udEquiv) {
        pon(9, QStringLiteral("UDEquiv"), w(7));
        pon(10, QStringLiteral("Cant. Equiv"), w(9));
    }
    if (!stock) pon(11, QStringLiteral("% Dto."));
    pon(14, QStringLiteral("Importe"), w(11));
    pon(15, QStringLiteral("Total"));
    pon(16, QStringLiteral("AuxEsExento"));
    pon(17, QStringLiteral("AuxPrecioSinIVA"));
    if (!stock) pon(18, QStringLiteral("TOTAL"), w(10));
    pon(19, QStringLiteral("AuxPideSerie"));
    pon(20, QStringLiteral("AuxPidelote"));
    if (dvpe) {
        // The width is measured on a longer text than the header shown, which leaves some spare
        // room.
        pon(21, QStringLiteral("Nro. Lote"), AnchoTexto(ventana, QStringLiteral("Nro. de Lote")));
        pon(22, QStringLiteral("Nro. Serie"), AnchoTexto(ventana, QStringLiteral("Nro. de Serie")));
    } else {
        pon(21, QStringLiteral("AuxNroLote"));
        pon(22, QStringLiteral("AuxNroSerie"));
    }
    pon(23, QStringLiteral("AuxRestoPorAplicar"));
    pon(24, QStringLiteral("AuxTipoArticulo"));
    pon(25, QStringLiteral("AuxRubroArticulo"));
    pon(26, QStringLiteral("AuxListaConIVA"));
    pon(27, QStringLiteral("AuxPrecioConIVA"));
    pon(28, QStringLiteral("AuxCantidadInsumo"));
    pon(29, QStringLiteral("AuxImporteDescuentoArticulo"));
    pon(30, QStringLiteral("AuxTipoCoeficiente"));
    pon(31, QStringLiteral("AuxStockDisponible"));
    pon(32, QStringLiteral("AuxStockMinimo"));
    pon(33, QStringLiteral("IVA"), w(10));
    pon(34, QStringLiteral("AuxCpteOrigen"));
    pon(35, QStringLiteral("AuxIdCpteOrigen"));
    pon(36, QStringLiteral("Lote_Origen"));
    pon(37, QStringLiteral("Lote_Aduana"));
    if (!stock) pon(40, QStringLiteral("Impuestos"), w(10));
    pon(63, QStringLiteral("Bl/Pq"), w(5));
    pon(83, QStringLiteral("PideMedidas"));
    pon(84, QStringLiteral("LargoAnt"));
    pon(88, QStringLiteral("EnComodato"));
    pon(89, QStringLiteral("MKBaseFamilia"));
    pon(90, QStringLiteral("CodError"));
    pon(91, QStringLiteral("Moneda"));
    pon(92, QStringLiteral("Cotizacion"));
    // The fuel-transport tax has no place on stock vouchers: hidden there.
    if (!stock) pon(93, QStringLiteral("ITC"), igual(e.TransporteCombustibles, QStringLiteral("SI")) ? w(10) : 0);
    pon(95, QStringLiteral("AuxSecuenciaOrigen"));
    pon(96, QStringLiteral("AuxRedondeoLinea"));
    pon(97, QStringLiteral("Cod.Proveedor"), w(11));
    pon(98, QStringLiteral("ColorDefault"));
    pon(99, QStringLiteral("SexoDefault"));
    pon(100, QStringLiteral("AuxCodigoPercepcion"));
    for (int col = 0; col < ColumnasArticulos; ++col) {
        // Cells are indexed along the header row first, so 0 to 100 are its headers. Columns
        // missing from the map, such as 3, 4 and 12, get an empty header and width 0.
        g.setTextArray(col, mapa[col].encabezado);
        g.setColWidth(col, mapa[col].ancho);
    }
    g.setColAlignment(0, Ui::flexAlignLeftCenter);
    g.setColAlignment(1, Ui::flexAlignLeftCenter);

    auto ancho = [&g](int col) { return g.ColWidth(col); };
    // Adjusts the current width, so successive steps add up. With both a price list and a discount
    // on sales, the description goes from 29 to 26 to 23 letters.
    auto suma = [&g](int col, int delta) { g.setColWidth(col, g.ColWidth(col) + delta); };

    // A3: price list per line.
    if (igual(e.V_ListaPreciosPorItemArticulos, QStringLiteral("SI")) && ventas) {
        // Code and description give up 1 + 3 letters, about the 4 that the list column takes.
        suma(0, -w(1));
        suma(1, -w(3));
        g.setColWidth(2, w(4));
    }

    // A4: line discount, for sales and for purchases.
    if (!stock) {
        // Takes 1 + 1 + 3 letters from amount, code and description to pay for the 5 of the
        // discount column.
        auto descuento = [&] {
            suma(14, -w(1));
            suma(0, -w(1));
            suma(1, -w(3));
            g.setColWidth(11, w(5));
        };
        // The system cannot be both sales and purchases, so the discount width is taken at most
        // once.
        if (igual(e.V_DescuentoPorArticulos, QStringLiteral("SI")) && ventas) descuento();
        if (igual(e.ComprasDescuentoPorArticulo.trimmed(), QStringLiteral("SI")) && compras) descuento();
    }

    // A5: hidden amounts give their room to the description.
    if (d.OcultaImportes) {
        // The widths must be added before they are set to 0 below. On a sales voucher without
        // discount the description grows from 29 to about 29 + 11 + 0 + 10 = 50 letters.
        suma(1, ancho(14) + ancho(15) + ancho(18));
        g.setColWidth(14, 0);
        g.setColWidth(15, 0);
        g.setColWidth(18, 0);
    }

    // A6: stock vouchers show no amounts and wider unit and quantity.
    if (stock) {
        // Again read before hiding. If A5 already hid the amount, column 14 adds nothing here and
        // only the 480 twips are subtracted.
        suma(1, ancho(14) - 480);
        g.setColWidth(14, 0);
        suma(1, ancho(15));
        g.setColWidth(15, 0);
        // Unit goes from 4 to about 8 letters and quantity from 6 to about 13.
        suma(5, w(4));
        suma(7, w(7));
    }

    // A7: lumber-yard measures.
    if (ventas && e.Maderera) {
        g.setColWidth(3, w(7));
        g.setTextArray(3, QStringLiteral("Espesor"));
        g.setColWidth(4, w(7));
        g.setTextArray(4, QStringLiteral("Ancho"));
        // Column 8 was the hidden AuxCoeficiente until here; both its header and its width are
        // replaced.
        g.setColWidth(8, w(7));
        g.setTextArray(8, QStringLiteral("Largo"));
        g.setColWidth(12, w(4));
        g.setTextArray(12, QStringLiteral("UD"));
        g.setColWidth(13, w(9));
        g.setTextArray(13, QStringLiteral("Importe"));
        // Column 13 now carries the "Importe" header, so the base amount column is hidden.
        g.setColWidth(14, 0);
        g.setColWidth(87, w(10));
        g.setTextArray(87, QStringLiteral("ML/M2"));
    }

    // A8: no column but the code wider than the grid less a margin. A grid
    // too narrow to leave any room gets no cap: it would hide every column.
    const int limite = g.Width() - 400;
    // Runs after every step that widens a column. In a grid 10000 twips wide, a description of
    // 12000 is cut to 9600.
    if (limite > 0)
        for (int col = 1; col < ColumnasArticulos; ++col)
            if (ancho(col) > limite) g.setColWidth(col, limite);

    // A9
    g.Refresh();
    if (editor) editor->setVisible(false);
}

void Disena(const Entrada& e, Ui::FlexGrid* MSFlexGrid1, Ui::FlexGrid* MSFlexGrid2, Ui::FlexGrid* MSFlexGrid3,
            Ui::TextBox* TxtEdit, Ui::TextBox* txtEdit2, Ui::TextBox* txtEdit3, const QWidget& obj,
            Ui::FlexGrid* MSFlexGrid4) {
    // Derived once, so that all the grids of a voucher agree on hidden amounts, deposit and code
    // header.
    const Derivados d = Deriva(e);
    if (MSFlexGrid1) {
        if (!TxtEdit) throw AppError(AppError::ObjectRequired, QStringLiteral("Object required"));
        DisenaTareas(*MSFlexGrid1, *TxtEdit, e, d, obj);
    }
    // The article editor may be null: it is only hidden when present, so no error is raised here.
    if (MSFlexGrid2) DisenaArticulos(*MSFlexGrid2, txtEdit2, e, d, obj);
    if (MSFlexGrid3) {
        // Checked only when this grid's turn comes, so the task and article grids given are
        // already laid out when the error is raised.
        if (!txtEdit3) throw AppError(AppError::ObjectRequired, QStringLiteral("Object required"));
        DisenaOtrosConceptos(*MSFlexGrid3, *txtEdit3, d, obj);
    }
    if (MSFlexGrid4) DisenaItems(*MSFlexGrid4, obj);
}

}  // namespace DisenoGrillas
