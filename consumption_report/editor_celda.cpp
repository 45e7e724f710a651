// The item grid of the consumption report and its in-cell editor: which
// cells may be edited, opening the editor over a cell, the keys that walk the
// grid, the commit of the editor's text, the row keys and the status bar.

#include <QApplication>
#include <QTimer>

#include "common/utilidades.h"
#include "consumption_report/frm_mv_fermiat.h"
#include "platform/forms/ayuda_formulario.h"
#include "platform/steps.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/keys.h"
#include "platform/ui/status_bar.h"
#include "platform/ui/text_box.h"
#include "stock_posting/stock.h"
#include "stock_posting/tomado_comprobante.h"
#include "voucher_class/cls_cmn_cptes.h"
#include "voucher_class/grilla_parte.h"

using namespace GrillaParte;

namespace {

// The packages of a line, stored with it (the shared layout's column).
constexpr int kColBultos = 63;

}  // namespace

void FrmMvFermiat::conectaEdicion() {
    for (Ui::TextBox* box : txtFields.controls()) {
        const int indice = box->Index();
        connect(box, &Ui::TextBox::KeyPress, this,
                [this, indice](int& keyAscii) { txtFields_KeyPress(indice, keyAscii); });
        connect(box, &Ui::TextBox::MouseDown, this, [this, indice](int button, int shift, int x, int y) {
            txtFields_MouseDown(indice, button, shift, x, y);
        });
        // The right button opens the box's look-up, not an editing menu.
        box->setContextMenuPolicy(Qt::NoContextMenu);
    }
    Ui::FlexGrid* g = MSFlexGrid2;
    connect(g, &Ui::FlexGrid::KeyDown, this, [this](int& keyCode, int shift) { MSFlexGrid2_KeyDown(keyCode, shift); });
    connect(g, &Ui::FlexGrid::KeyPress, this, [this](int& keyAscii) {
        const int tecla = keyAscii;
        MSFlexGrid2_KeyPress(keyAscii);
        avisaCeldaCerrada(tecla);
    });
    connect(g, &Ui::FlexGrid::DblClick, this, [this] {
        MSFlexGrid2_DblClick();
        avisaCeldaCerrada(Ui::vbKeySpace);
    });
    connect(g, &Ui::FlexGrid::GotFocus, this, [this] { MSFlexGrid2_GotFocus(); });
    connect(g, &Ui::FlexGrid::LeaveCell, this, [this] { MSFlexGrid2_LeaveCell(); });
    connect(txtEdit2, &Ui::TextBox::GotFocus, this, [this] { txtEdit2_GotFocus(); });
    connect(txtEdit2, &Ui::TextBox::KeyPress, this, [this](int& keyAscii) { txtEdit2_KeyPress(keyAscii); });
    connect(txtEdit2, &Ui::TextBox::KeyDown, this,
            [this](int& keyCode, int shift) { txtEdit2_KeyDown(keyCode, shift); });
}

// ---------------------------------------------------------------- editor properties and opening

void FrmMvFermiat::TextPropiedades(Ui::TextBox& Editor, qint32 Columna) {
    if (Editor.Name().trimmed().compare(QLatin1String("TxtEdit2"), Qt::CaseInsensitive) != 0) return;
    static const struct {
        int columna;
        const char* dataField;
        const char* tag;
    } propiedades[] = {
        {ColArticulo, "IdArticulo", "v_ma_articulos"},
        {ColDescripcion, "Descripcion", ""},
        {ColUnidad, "IdUnidad", "v_ta_unidad"},
        {ColDeposito, "Deposito", ""},
        {ColCantidad, "Cantidad", ""},
        {ColImporte, "Importe", ""},
        {ColOrden, "Orden", ""},
    };
    for (const auto& p : propiedades) {
        if (p.columna != Columna) continue;
        Editor.setDataField(QString::fromLatin1(p.dataField));
        Editor.setTag(QString::fromLatin1(p.tag));
        return;
    }
}

QString FrmMvFermiat::porQueCerrada(int fila, int columna) const {
    const Ui::FlexGrid& g = *MSFlexGrid2;
    switch (columna) {
        case ColArticulo:
        case ColOrden:
            // A row taken from a work order keeps its article and origin.
            if (numeroCelda(g.TextMatrix(fila, ColLinea)) > 0)
                return QStringLiteral("Línea de la orden de trabajo %1: su código no se cambia.")
                    .arg(g.TextMatrix(fila, ColOrden).simplified());
            return {};
        case ColDescripcion:
            return QStringLiteral("La descripción la completa el código del artículo.");
        case ColAplicable:
            return QStringLiteral("Lo aplicable lo da la orden de trabajo de la línea.");
        case ColCantidad:
            if (g.TextMatrix(fila, ColArticulo).trimmed().isEmpty())
                return QStringLiteral("Informe primero el código del artículo de la línea.");
            return {};
        case ColUnidad:
        case ColDeposito:
        case kColBultos:
            return {};
        default:
            // The other columns the layout shows are the article's or the
            // line's figures: the report stores nothing typed into them.
            return QStringLiteral("Esa columna no se guarda con el parte.");
    }
}

void FrmMvFermiat::MsflexGridEdt(Ui::FlexGrid& Grilla, Ui::TextBox& Editor, int KeyAscii) {
    int fila = 0, columna = 0;
    Steps::runSkipping({[&] { fila = Grilla.Row(); }, [&] { columna = Grilla.Col(); }});
    // A hidden column shows nothing of what is typed into it.
    if (Grilla.isColumnHidden(columna)) return;
    if (Grilla.objectName().compare(QLatin1String("msflexgrid2"), Qt::CaseInsensitive) == 0) {
        QString cerrada;
        Steps::runSkipping({[&] { cerrada = porQueCerrada(fila, columna); }});
        if (!cerrada.isEmpty()) return;
    }
    // A new edit: nothing it holds has been validated yet, and it belongs
    // to the line under it.
    if (&Editor == txtEdit2) {
        validado_ = {};
        lineaEditor_ = Grilla.ClaveFila(fila);
    }
    Steps::runSkipping({
        [&] {
            if (KeyAscii > 32 || KeyAscii < 0) {
                Editor.setText(QString(QChar(KeyAscii)));
                Editor.setCursorPosition(1);
            } else {
                Editor.setText(Grilla.TextMatrix(fila, columna));
                Editor.setCursorPosition(Editor.text().size());
            }
        },
        [&] {
            Editor.Move(Grilla.Left() + Grilla.CellLeft(), Grilla.Top() + Grilla.CellTop(), Grilla.CellWidth(),
                        Grilla.CellHeight());
        },
        [&] { Editor.show(); },
        [&] { TextPropiedades(Editor, columna); },
        [&] {
            if (Grilla.Height() < Grilla.CellTop() + Grilla.CellHeight()) Grilla.setTopRow(Grilla.TopRow() + 1);
        },
        [&] { Editor.setFocus(); },
    });
}

// ---------------------------------------------------------------- commit

bool FrmMvFermiat::editorValidado() const {
    const Ui::FlexGrid& g = *MSFlexGrid2;
    return validado_.fila >= 0 && validado_.fila == g.Row() && validado_.columna == g.Col() &&
           validado_.texto == txtEdit2->text();
}

void FrmMvFermiat::avisaEdicionPerdida(const QString& texto) {
    if (texto.trimmed().isEmpty()) return;
    Ui::MsgBox(QStringLiteral("La línea en la que escribía \"%1\" ya no está en el parte: lo escrito no se agregó a "
                              "ninguna línea.")
                   .arg(texto.trimmed()),
               Ui::vbOKOnly | Ui::vbInformation, QStringLiteral("Aviso al operador..."));
}

bool FrmMvFermiat::sigueEditor() {
    if (txtEdit2->isHidden()) return true;
    Ui::FlexGrid& g = *MSFlexGrid2;
    const int fila = g.FilaDeClave(lineaEditor_);
    if (fila == g.Row()) {
        // The line is still the current one, but rows before it came or went
        // (or the view moved): the editor goes where the line shows now.
        g.MuestraCeldaActual();
        txtEdit2->Move(g.Left() + g.CellLeft(), g.Top() + g.CellTop(), g.CellWidth(), g.CellHeight());
        return true;
    }
    const QString texto = txtEdit2->text();
    const int columna = g.Col();
    // What the last validation passed is this edit's (a new edit forgets
    // it), wherever its row was then.
    const bool validado = validado_.fila >= 0 && validado_.columna == columna && validado_.texto == texto;
    // Closed before the cursor moves: the move commits nothing.
    txtEdit2->hide();
    validado_ = {};
    if (fila < g.FixedRows()) {
        avisaEdicionPerdida(texto);
        return false;
    }
    QWidget* foco = QApplication::focusWidget();
    g.setRow(fila);
    g.setCol(columna);
    g.MuestraCeldaActual();
    txtEdit2->Move(g.Left() + g.CellLeft(), g.Top() + g.CellTop(), g.CellWidth(), g.CellHeight());
    txtEdit2->setText(texto);
    txtEdit2->show();
    if (validado) validado_ = {fila, columna, texto};
    // The storekeeper's focus stays where it was (the work-order list).
    if (foco && foco != QApplication::focusWidget()) foco->setFocus();
    return true;
}

bool FrmMvFermiat::confirmaEditor() {
    if (txtEdit2->isHidden() || confirmando_) return true;
    // Its line moved or left since it was opened (rows came or went before it).
    if (!sigueEditor()) return true;
    Ui::FlexGrid& g = *MSFlexGrid2;
    const int fila = g.Row();
    const int columna = g.Col();
    // A value left by moving away is checked as Enter checks it; one that
    // Enter, a look-up or the load of a line already passed is not checked
    // twice (the quantity's check may open the lot/serial request).
    if (!editorValidado()) {
        confirmando_ = true;
        CampoValida(*txtEdit2);
        confirmando_ = false;
        if (HayError) {
            const QString texto = txtEdit2->text();
            txtEdit2->hide();
            // The cursor may be on its way to another cell: it comes back once
            // the move is over, with the text as it was typed.
            QTimer::singleShot(0, this, [this, linea = lineaEditor_, columna, texto, toma = tomasDeBorrador_] {
                if (toma == tomasDeBorrador_) vuelveACelda(linea, columna, texto);
            });
            return false;
        }
    }
    g.setTextMatrix(fila, columna, txtEdit2->text());
    txtEdit2->hide();
    sigueBorrador();
    return true;
}

void FrmMvFermiat::vuelveACelda(quint64 linea, int columna, const QString& texto) {
    Ui::FlexGrid& g = *MSFlexGrid2;
    const int fila = g.FilaDeClave(linea);
    if (fila < g.FixedRows() || columna >= g.Cols()) return;
    txtEdit2->hide();
    g.setRow(fila);
    g.setCol(columna);
    MsflexGridEdt(g, *txtEdit2, 0);
    if (txtEdit2->isHidden()) return;
    txtEdit2->setText(texto);
    txtEdit2->selectAll();
}

void FrmMvFermiat::senalaCelda(int fila, int columna) {
    Ui::FlexGrid& g = *MSFlexGrid2;
    if (fila < g.FixedRows() || fila >= g.Rows() || columna < 0 || columna >= g.Cols()) return;
    g.setRow(fila);
    g.setCol(columna);
    celdaRechazada_ = {g.ClaveFila(fila), columna};
}

void FrmMvFermiat::enfocaCelda(int fila, int columna) {
    Ui::FlexGrid& g = *MSFlexGrid2;
    if (!g.isEnabled()) return;
    g.setRow(fila);
    g.setCol(columna);
    g.MuestraCeldaActual();
    // Back in front after the dialogs and boxes of the save.
    if (!isActiveWindow()) activateWindow();
    g.setFocus();
}

// ---------------------------------------------------------------- editor keys

void FrmMvFermiat::EditKeyCode(Ui::FlexGrid& Grilla, Ui::TextBox& Editor, int& KeyCode, int) {
    const int tecla = KeyCode;
    bool confirmado = true;
    // The grid takes the focus, which puts the editor's text into its cell;
    // the queued events run before the cursor moves (keys typed ahead wait
    // for the move, and go to the cell it reaches).
    auto confirma = [&] {
        Grilla.setFocus();
        Ui::AtiendePendientes();
        if (!Editor.isHidden()) confirmado = confirmaEditor();
    };
    std::vector<Steps::Step> pasos;
    switch (tecla) {
        case Ui::vbKeyReturn:
            pasos = {confirma, [&] {
                         if (!confirmado) return;
                         const int columna = Grilla.Col();
                         if (columna == ColCantidad) {
                             // The quantity ends the line: on to the next one's code (a new line
                             // after the last), so that lines are typed or scanned one after another.
                             if (Grilla.Row() >= Grilla.Rows() - 1) Grilla.setRows(Grilla.Rows() + 1);
                             Grilla.setRow(Grilla.Row() + 1);
                             Grilla.setCol(ColArticulo);
                         } else {
                             // On to the unit after the code, else the next
                             // column; a column the grid hides (the depot,
                             // unless the settings ask for it) is stepped
                             // over, so the next keys land where they show.
                             const int siguiente =
                                 Grilla.columnaVisible(columna == ColArticulo ? ColUnidad : columna + 1, 1);
                             if (siguiente >= 0) Grilla.setCol(siguiente);
                         }
                     }};
            break;
        case Ui::vbKeyEscape:
            pasos = {[&] { Editor.hide(); }, [&] { Grilla.setFocus(); }};
            break;
        case Ui::vbKeyUp:
            pasos = {confirma, [&] {
                         if (confirmado && Grilla.Row() > Grilla.FixedRows()) Grilla.setRow(Grilla.Row() - 1);
                     }};
            break;
        case Ui::vbKeyDown:
            pasos = {confirma, [&] {
                         if (!confirmado || Grilla.Row() >= Grilla.Rows() - 1) return;
                         Grilla.setRow(Grilla.Row() + 1);
                         Grilla.setCol(ColArticulo);
                     }};
            break;
        default:
            break;
    }
    pasos.push_back([&] {
        if (Grilla.Height() < Grilla.CellTop() + Grilla.CellHeight()) Grilla.setTopRow(Grilla.TopRow() + 1);
    });
    pasos.push_back([&] { muestraDetalle(); });
    Steps::run(pasos, Utilidades::ReportaCon(QStringLiteral("EditKeyCode")),
               {.retry = true, .skipInvalidArgument = true});
}

void FrmMvFermiat::txtEdit2_KeyDown(int& KeyCode, int) {
    if (!AyudaFormulario::EsTeclaNavegacion(KeyCode)) return;
    CampoValida(*txtEdit2);
    if (HayError) {
        // A refused value stays in the open editor, selected: the next key
        // replaces it rather than being added to it.
        txtEdit2->setFocus();
        txtEdit2->selectAll();
        if (KeyCode != Ui::vbKeyTab) KeyCode = 0;
        return;
    }
    EditKeyCode(*MSFlexGrid2, *txtEdit2, KeyCode, 0);
    // The editor has used the key; the box it came from has nothing more to do with it.
    if (KeyCode != Ui::vbKeyTab) KeyCode = 0;
}

void FrmMvFermiat::txtEdit2_KeyPress(int& KeyAscii) {
    // Codes keep what is typed; on the other columns the first decimal key,
    // point or comma, gives the region's separator (a second one is kept, so
    // that the cell's check refuses the text).
    if (MSFlexGrid2->Col() == ColArticulo) return;
    AyudaFormulario::TeclaDecimal(txtEdit2->text(), KeyAscii);
}

void FrmMvFermiat::txtEdit2_GotFocus() {
    ControlActivo = txtEdit2;
    TextPropiedades(*txtEdit2, MSFlexGrid2->Col());
}

// ---------------------------------------------------------------- grid events

void FrmMvFermiat::muestraDetalle() { Clase().MuestraDetalleArticulos(*MSFlexGrid2, *StatusBar1, 1); }

void FrmMvFermiat::MSFlexGrid2_Click() {
    ControlActivo = txtEdit2;
    TextPropiedades(*txtEdit2, MSFlexGrid2->Col());
}

void FrmMvFermiat::MSFlexGrid2_DblClick() { MsflexGridEdt(*MSFlexGrid2, *txtEdit2, Ui::vbKeySpace); }

void FrmMvFermiat::MSFlexGrid2_KeyPress(int& KeyAscii) { MsflexGridEdt(*MSFlexGrid2, *txtEdit2, KeyAscii); }

void FrmMvFermiat::avisaCeldaCerrada(int KeyAscii) {
    // Esc on a closed cell asks for nothing; so does a cell whose editor opened.
    if (KeyAscii == Ui::vbKeyEscape || !txtEdit2->isHidden()) return;
    Ui::FlexGrid& g = *MSFlexGrid2;
    const QString porQue =
        g.isColumnHidden(g.Col()) ? QStringLiteral("Esa columna no se escribe.") : porQueCerrada(g.Row(), g.Col());
    if (porQue.isEmpty()) return;
    // A key the cell cannot take is not lost without a word: the storekeeper
    // hears it and reads why on the status bar.
    QApplication::beep();
    StatusBar1->Panels().Item(1).setText(porQue);
}

void FrmMvFermiat::MSFlexGrid2_GotFocus() {
    ControlActivo = txtEdit2;
    TextPropiedades(*txtEdit2, MSFlexGrid2->Col());
    if (!txtEdit2->isHidden()) confirmaEditor();
}

void FrmMvFermiat::MSFlexGrid2_LeaveCell() {
    muestraDetalle();
    if (!txtEdit2->isHidden()) confirmaEditor();
}

void FrmMvFermiat::escribeStockDeFila(int fila) {
    Ui::FlexGrid& g = *MSFlexGrid2;
    QString deposito = g.TextMatrix(fila, ColDeposito);
    if (deposito.trimmed().isEmpty()) {
        Ui::TextBox* cabecera = Campo(QStringLiteral("IdDeposito"));
        deposito = cabecera ? cabecera->text() : QString();
    }
    g.setTextMatrix(fila, ColStock,
                    textoNumero(stockDeLinea(deposito, g.TextMatrix(fila, ColArticulo).trimmed(),
                                             g.TextMatrix(fila, ColUnidad).trimmed())));
}

void FrmMvFermiat::MSFlexGrid2_EnterCell() {
    Ui::FlexGrid& g = *MSFlexGrid2;
    ControlActivo = txtEdit2;
    TextPropiedades(*txtEdit2, g.Col());
    // Every cell entered reads the row's stock afresh: nothing is kept between cells.
    escribeStockDeFila(g.Row());
    if (recorriendoBorrador_)
        detalleRecorrido_ = true;
    else
        muestraDetalle();
}

double FrmMvFermiat::tomadoDeLinea(const QString& deposito, const QString& articulo, const QString& unidad) {
    // As the lot and serial dialog counts it: the stored report the number
    // named, for as long as the window holds it.
    const Stock::TomadoComprobante* reemplazado = Clase().ComprobanteReemplazado.get();
    return reemplazado ? reemplazado->deSaldo(deposito, articulo, unidad) : 0;
}

double FrmMvFermiat::stockDeLinea(const QString& deposito, const QString& articulo, const QString& unidad) {
    double stock = 0;
    const auto leido = saldosRecorrido_.constFind(deposito + u'\x1f' + articulo + u'\x1f' + unidad);
    if (leido != saldosRecorrido_.constEnd())
        stock = *leido;
    else
        Stock::ControlStock(deposito, articulo, unidad, stock);
    return stock + tomadoDeLinea(deposito, articulo, unidad);
}

void FrmMvFermiat::MSFlexGrid2_KeyDown(int& KeyCode, int) {
    MsflexKey(*MSFlexGrid2, KeyCode);
    ControlActivo = txtEdit2;
    TextPropiedades(*txtEdit2, MSFlexGrid2->Col());
}

void FrmMvFermiat::MsflexKey(Ui::FlexGrid& Grilla, int& KeyCode) {
    std::vector<Steps::Step> pasos;
    switch (KeyCode) {
        case Ui::vbKeyDelete:
            // The grid keeps at least one data row.
            pasos.push_back([&] {
                if (Grilla.Rows() > 2 && Grilla.Row() >= Grilla.FixedRows()) Grilla.RemoveItem(Grilla.Row());
            });
            pasos.push_back([&] { sigueBorrador(); });
            break;
        case Ui::vbKeyInsert:
            pasos.push_back([&] { Grilla.AddItem(QString(), Grilla.Row()); });
            break;
        case Ui::vbKeyEnd:
            pasos.push_back([&] { AyudaFormulario::Navega(Ui::vbKeyTab, 0, &Grilla); });
            break;
        default:
            break;
    }
    pasos.push_back([&] { muestraDetalle(); });
    Steps::run(pasos, Utilidades::ReportaCon(QStringLiteral("MSFlexGrid1_KeyDown")));
}

void FrmMvFermiat::RecargaListaOT(int) { CargarListV(); }
