// The basket grid of the article lookup and its in-cell editor: the reset,
// which cells open the editor, the keys typed into it, the keys that leave
// it, the commit of its text, the totals, and keeping the lines aside while
// a saved selection is loaded.

#include <QCoreApplication>
#include <QPalette>
#include <utility>

#include "article_basket/borrador_lineas.h"
#include "article_lookup/frm_cons_articulos.h"
#include "common/globals.h"
#include "common/numeros.h"
#include "common/utilidades.h"
#include "platform/forms/ayuda_formulario.h"
#include "platform/steps.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/keys.h"
#include "platform/ui/text_box.h"
#include "stock_posting/stock.h"
#include "voucher_class/cls_cmn_cptes.h"

using namespace BorradorLineas;

namespace {

// Description, discount, price, amount and taxes come from the article and
// are never typed into the basket.
bool columnaCerrada(int columna) {
    return columna == ColDescripcion || columna == 11 || columna == ColImporte || columna == ColTotal ||
           columna == ColImpuestos;
}

// Scrolls one row when the current cell lies below the grid's visible area.
void siguePorDebajo(Ui::FlexGrid& grilla) {
    if (grilla.Height() < grilla.CellTop() + grilla.CellHeight()) grilla.setTopRow(grilla.TopRow() + 1);
}

// The code cell of the next line, appending a row after the last one.
void lineaSiguiente(Ui::FlexGrid& grilla) {
    if (grilla.Row() < grilla.Rows() - 1) {
        grilla.setRow(grilla.Row() + 1);
    } else {
        grilla.setRows(grilla.Rows() + 1);
        grilla.setRow(grilla.Rows() - 1);
    }
    grilla.setCol(ColArticulo);
}

}  // namespace

void FrmConsArticulos::InicializaGrids() {
    Steps::run(
        {
            [&] {
                Clase().InicializaGrids(nullptr, MSFlexGrid2, nullptr, nullptr, txtEdit2, nullptr, *this,
                                        QStringLiteral("IR"));
            },
            [&] { txtEdit2->hide(); },
            // No row names a line it came from any more: the lines received
            // and not written again count as removed from the basket.
            [&] { for (int r = 0; r < MSFlexGrid2->Rows(); ++r) MSFlexGrid2->setRowData(r, 0); },
            [&] { propiasGuardadas_.clear(); },
        },
        Utilidades::ReportaCon(QStringLiteral("Inicializa")), {.retry = true, .skipInvalidArgument = true});
}

// ---------------------------------------------------------------- opening the editor

void FrmConsArticulos::MsflexGridEdt(Ui::FlexGrid& Grilla, Ui::TextBox& Editor, int KeyAscii) {
    int fila = 0, columna = 0;
    Steps::runSkipping({[&] { fila = Grilla.Row(); }, [&] { columna = Grilla.Col(); }});
    // Nor is anything typed into a column the grid hides.
    if (columnaCerrada(columna) || Grilla.isColumnHidden(columna)) return;
    // A quantity needs an article first.
    bool sinArticulo = false;
    Steps::runSkipping({[&] { sinArticulo = Grilla.TextMatrix(fila, ColArticulo).trimmed().isEmpty(); }});
    if (columna == ColCantidad && sinArticulo) return;
    Steps::runSkipping({
        [&] {
            if (KeyAscii > 32 || KeyAscii < 0) {
                Editor.setText(QString(QChar(KeyAscii)));
                Editor.setCursorPosition(1);
            } else {
                Editor.setText(Grilla.TextMatrix(fila, columna));
                Editor.setCursorPosition(int(Editor.text().size()));
            }
        },
        [&] {
            Editor.Move(Grilla.Left() + Grilla.CellLeft(), Grilla.Top() + Grilla.CellTop(), Grilla.CellWidth(),
                        Grilla.CellHeight());
        },
        [&] {
            Editor.show();
            Editor.raise();
        },
        [&] { Clase().TextPropiedades(Editor, columna); },
        [&] {
            // The line's stock is read afresh each time one of its cells is edited.
            double stock = 0;
            Stock::ControlStock(Grilla.TextMatrix(fila, ColDeposito), Grilla.TextMatrix(fila, ColArticulo),
                                Grilla.TextMatrix(fila, ColUnidad).trimmed(), stock);
            Grilla.setTextMatrix(fila, ColStock, Numeros::TextoPorDefecto(stock));
        },
        [&] { siguePorDebajo(Grilla); },
        [&] { Editor.setFocus(); },
    });
}

// ---------------------------------------------------------------- keys in the editor

void FrmConsArticulos::txtEdit2_KeyPress(int& KeyAscii) {
    // Codes keep what is typed; elsewhere the first decimal key, point or
    // comma, gives the region's separator (a second one is kept, so that the
    // cell's check refuses the text).
    if (MSFlexGrid2->Col() == ColArticulo) return;
    AyudaFormulario::TeclaDecimal(txtEdit2->text(), KeyAscii);
}

void FrmConsArticulos::txtEdit2_KeyDown(int& KeyCode, int) {
    if (!AyudaFormulario::EsTeclaNavegacion(KeyCode)) return;
    // Esc drops what was typed: nothing of it is checked or written.
    if (KeyCode != Ui::vbKeyEscape) {
        CampoValida(*txtEdit2);
        if (ErrorValidacion) {
            // The refused text stays, selected: the next key replaces it.
            Steps::runSkipping({[&] { txtEdit2->setFocus(); }, [&] { txtEdit2->selectAll(); }});
            if (KeyCode != Ui::vbKeyTab) KeyCode = 0;
            return;
        }
    }
    const int tecla = KeyCode;
    // The editor has used the key; only Tab goes on to move the focus.
    if (KeyCode != Ui::vbKeyTab) KeyCode = 0;
    EditKeyCode(*MSFlexGrid2, *txtEdit2, tecla, 0);
}

void FrmConsArticulos::txtEdit2_GotFocus() {
    ControlActivo = txtEdit2;
    Clase().TextPropiedades(*txtEdit2, MSFlexGrid2->Col());
    QPalette paleta = txtEdit2->palette();
    paleta.setColor(QPalette::Base, Ui::ColorDeReferencia(gColorFondo));
    paleta.setColor(QPalette::Text, Ui::ColorDeReferencia(gColorLetra));
    txtEdit2->setPalette(paleta);
}

void FrmConsArticulos::EditKeyCode(Ui::FlexGrid& Grilla, Ui::TextBox& Editor, int KeyCode, int) {
    // The grid takes the focus, which writes the editor's text into its
    // cell; pending events run before the cursor moves (keys typed ahead
    // wait for the move, and go to the cell it reaches).
    auto alaGrilla = [&] {
        Grilla.setFocus();
        Ui::AtiendePendientes();
        if (!Editor.isHidden() && &Grilla == MSFlexGrid2) MSFlexGrid2_GotFocus();
    };
    std::vector<Steps::Step> pasos;
    switch (KeyCode) {
        case Ui::vbKeyReturn:
            pasos = {alaGrilla, [&] {
                         const int columna = Grilla.Col();
                         if (columna == ColCantidad || columna == ColTotal) {
                             lineaSiguiente(Grilla);
                         } else if (columna == ColArticulo) {
                             Grilla.setCol(ColCantidad);
                         } else {
                             // Hidden columns are stepped over: the next keys
                             // land in a cell that shows.
                             const int siguiente = Grilla.columnaVisible(columna + 1, 1);
                             if (siguiente >= 0) Grilla.setCol(siguiente);
                         }
                     }};
            break;
        case Ui::vbKeyEscape:
            pasos = {[&] { Editor.hide(); }, [&] { Grilla.setFocus(); }};
            break;
        case Ui::vbKeyUp:
            pasos = {alaGrilla, [&] {
                         if (Grilla.Row() > Grilla.FixedRows()) Grilla.setRow(Grilla.Row() - 1);
                     }};
            break;
        case Ui::vbKeyDown:
            pasos = {alaGrilla, [&] {
                         if (Grilla.Row() >= Grilla.Rows() - 1) return;
                         Grilla.setRow(Grilla.Row() + 1);
                         Grilla.setCol(ColArticulo);
                     }};
            break;
        default:
            break;
    }
    pasos.push_back([&] { siguePorDebajo(Grilla); });
    Steps::run(pasos, Utilidades::ReportaCon(QStringLiteral("EditKeyCode")),
               {.retry = true, .skipInvalidArgument = true});
}

// ---------------------------------------------------------------- commit and grid events

void FrmConsArticulos::confirmaEditor(int fila, int columna) {
    if (txtEdit2->isHidden()) return;
    // A quantity left by a click is a number too: another text is refused
    // and the cell keeps the quantity it had.
    const QString rechazo = columna == ColCantidad ? rechazoCantidad(*txtEdit2) : QString();
    if (!rechazo.isEmpty()) {
        txtEdit2->hide();
        Ui::MsgBox(rechazo, Ui::vbInformation, QStringLiteral("Aviso al operador..."));
        return;
    }
    // So is a code: one left by a move without Enter is checked as Enter
    // checks it, and a refused one (told when it is refused) never goes into
    // the cell, which keeps the article it had. Written unchecked, a
    // mistyped code would stand for the line, and handing the basket back
    // would replace the report's line with it.
    if (columna == ColArticulo && fila == MSFlexGrid2->Row() &&
        Utilidades::LimpiaTexto(txtEdit2->text()).trimmed().compare(
            Utilidades::LimpiaTexto(MSFlexGrid2->TextMatrix(fila, ColArticulo)).trimmed(), Qt::CaseInsensitive) != 0) {
        ControlActivo = txtEdit2;
        Clase().TextPropiedades(*txtEdit2, ColArticulo);
        CampoValida(*txtEdit2);
        if (ErrorValidacion) {
            txtEdit2->hide();
            return;
        }
    }
    if (fila >= 0 && fila < MSFlexGrid2->Rows() && columna >= 0 && columna < MSFlexGrid2->Cols())
        MSFlexGrid2->setTextMatrix(fila, columna, txtEdit2->text());
    txtEdit2->hide();
}

void FrmConsArticulos::MSFlexGrid2_GotFocus() {
    ControlActivo = txtEdit2;
    Clase().TextPropiedades(*txtEdit2, MSFlexGrid2->Col());
    confirmaEditor(MSFlexGrid2->Row(), MSFlexGrid2->Col());
}

void FrmConsArticulos::MSFlexGrid2_LeaveCell() {
    // While the cell is being left, Row and Col still name it.
    Clase().TextPropiedades(*txtEdit2, MSFlexGrid2->Col());
    ControlActivo = txtEdit2;
    confirmaEditor(MSFlexGrid2->Row(), MSFlexGrid2->Col());
}

// A click on the basket and every entry into one of its cells show the
// detail of the line's article (an empty code shows no article).
void FrmConsArticulos::MSFlexGrid2_Click() { MuestraDatosArticulo(MSFlexGrid2->TextMatrix(MSFlexGrid2->Row(), 0)); }

void FrmConsArticulos::MSFlexGrid2_EnterCell() {
    MuestraDatosArticulo(MSFlexGrid2->TextMatrix(MSFlexGrid2->Row(), 0));
}

void FrmConsArticulos::MSFlexGrid2_DblClick() { MsflexGridEdt(*MSFlexGrid2, *txtEdit2, Ui::vbKeySpace); }

void FrmConsArticulos::MSFlexGrid2_KeyPress(int& KeyAscii) {
    // Enter on a line's quantity accepts the quantity shown and goes on to
    // the next line's code, as Enter does from the quantity's editor. Opened
    // with the cell's text, the editor would take the next code typed as
    // digits after the quantity. A digit still replaces the quantity, and a
    // double click or the space bar opens it to be edited.
    Ui::FlexGrid& g = *MSFlexGrid2;
    if (KeyAscii == Ui::vbKeyReturn && txtEdit2->isHidden() && g.Col() == ColCantidad &&
        !g.TextMatrix(g.Row(), ColArticulo).trimmed().isEmpty()) {
        KeyAscii = 0;
        Steps::runSkipping({[&] { lineaSiguiente(g); }, [&] { siguePorDebajo(g); }});
        return;
    }
    MsflexGridEdt(g, *txtEdit2, KeyAscii);
}

// ---------------------------------------------------------------- totals

Moneda FrmConsArticulos::ObtieneImporte() const {
    Moneda total;
    for (int r = 1; r < MSFlexGrid2->Rows(); ++r) total += Utilidades::ValorNumerico(MSFlexGrid2->TextMatrix(r, ColTotal));
    return total;
}

void FrmConsArticulos::ObtieneTotales(Moneda& Items, Moneda& TotCantidades) const {
    Items = Moneda();
    TotCantidades = Moneda();
    for (int r = 1; r < MSFlexGrid2->Rows(); ++r) {
        const Moneda cantidad = Utilidades::ValorNumerico(MSFlexGrid2->TextMatrix(r, ColCantidad));
        if (cantidad != Moneda()) Items += Moneda(1);
        TotCantidades += cantidad;
    }
}

// ---------------------------------------------------------------- keeping the lines aside

void FrmConsArticulos::ObtieneArt(Ui::FlexGrid& Grilla, bool Obtiene) {
    if (Obtiene) {
        // An edit still open goes into its line first: the line is kept as
        // the basket shows it.
        if (&Grilla == MSFlexGrid2) confirmaEditor(Grilla.Row(), Grilla.Col());
        apartaLineas(Grilla, false);
        return;
    }
    // Taken out first: the insertions below may not see them a second time.
    const QStringList articulos = std::exchange(ListaArticulos, {});
    const QStringList cantidades = std::exchange(ListaCantidades, {});
    const QStringList unidades = std::exchange(ListaUnidades, {});
    const QList<int> origenes = std::exchange(ListaOrigenes, {});
    for (qsizetype i = 0; i < articulos.size(); ++i) {
        const int antes = Grilla.Rows();
        Insertar(articulos[i]);
        // An article no longer in the master adds no line, and the line
        // before it keeps its own quantity.
        if (Grilla.Rows() == antes) continue;
        Grilla.setTextMatrix(Grilla.Rows() - 2, ColCantidad, cantidades.value(i));
        // The line's own unit, not the one the quantity panel last held.
        Grilla.setTextMatrix(Grilla.Rows() - 2, ColUnidad, unidades.value(i));
        // A line the window handed over is still that line: set aside and
        // back, it is neither removed from the basket nor new in it.
        Grilla.setRowData(Grilla.Rows() - 2, origenes.value(i));
    }
}

void FrmConsArticulos::apartaLineas(Ui::FlexGrid& Grilla, bool soloRecibidas) {
    ListaArticulos.clear();
    ListaCantidades.clear();
    ListaUnidades.clear();
    ListaOrigenes.clear();
    // Every row, the last one too: a code typed on the empty input row is a
    // line, its quantity confirmed or not. Only the received lines, with
    // soloRecibidas.
    for (int r = 1; r < Grilla.Rows(); ++r) {
        const QString codigo = Grilla.TextMatrix(r, ColArticulo);
        if (codigo.isEmpty()) continue;
        if (soloRecibidas && !recibidas_.contains(Grilla.RowData(r))) continue;
        ListaArticulos << codigo;
        ListaCantidades << Grilla.TextMatrix(r, ColCantidad);
        ListaUnidades << Grilla.TextMatrix(r, ColUnidad);
        ListaOrigenes << Grilla.RowData(r);
    }
}

void FrmConsArticulos::descartaApartadas() {
    ListaArticulos.clear();
    ListaCantidades.clear();
    ListaUnidades.clear();
    ListaOrigenes.clear();
}
