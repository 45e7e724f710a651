// The positions dialog at work: the in-cell editor and its checks, the
// toolbar, the acceptance that writes the lists, and the voucher class's
// request that opens the dialog.

#include <QLabel>
#include <QPushButton>
#include <memory>

#include "common/globals.h"
#include "common/numeros.h"
#include "common/regional.h"
#include "common/utilidades.h"
#include "lots/frm_lote_y_posicion.h"
#include "platform/db/conexion_bd.h"
#include "platform/forms/ayuda_formulario.h"
#include "platform/steps.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/editor_en_celda.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/keys.h"
#include "platform/ui/text_box.h"
#include "voucher_class/cls_cmn_cptes.h"
#include "voucher_class/errores_cptes.h"

namespace {

// A quantity as the program's number reader reads it: a decimal point,
// whatever the region writes in the cells.
QString conPunto(const QString& celda) {
    // Where the region writes a decimal comma, "2,5" goes out as "2.5". The stored lists need the
    // point because reponeAnteriores reads them back with Numeros::Val, not with the regional
    // reader.
    QString texto = Numeros::TextoPorDefecto(Utilidades::ValorMoneda(celda));
    const QChar decimal = Regional::SeparadorDecimal();
    if (decimal != u'.') texto.replace(decimal, u'.');
    return texto;
}

}  // namespace

// One editor serves the whole grid, so its properties are first put back to plain text and then
// changed for a quantity.
void FrmLoteyPosicion::Text_Propiedades(int Columna) {
    TxtEdit->setDataField(QString());
    TxtEdit->setMaxLength(25);
    TxtEdit->setTag(QString());
    TxtEdit->setTipoCampo(Ui::TextBox::Texto);
    if (Columna == ColCantidad) {
        // CampoValida knows a quantity by this name; without it the text would skip the number and
        // stock checks.
        TxtEdit->setDataField(QStringLiteral("Cantidad"));
        TxtEdit->setMaxLength(0);
        TxtEdit->setTipoCampo(Ui::TextBox::Numerico);
    }
}

void FrmLoteyPosicion::MsflexGridEdt(int KeyAscii) {
    Ui::FlexGrid& g = *MSFlexGrid1;
    // Only the quantity below the heading can be typed. Position, lot, unit and balance come from
    // the database and are what the choice is matched against.
    if (g.Col() != ColCantidad || g.Row() < 1 || g.Rows() <= 1) return;
    Text_Propiedades(g.Col());
    Ui::AbreEditorEnCelda(*TxtEdit, g, KeyAscii);
}

// The outcome is left in ErrorEnCampo. An accepted quantity may also be rewritten in the editor,
// so the caller has to take the text from there after the check.
void FrmLoteyPosicion::CampoValida(Ui::TextBox& Campo) {
    // Cleared first, so that an earlier refusal does not hold back a value that is now correct.
    ErrorEnCampo = false;
    Ui::FlexGrid& g = *MSFlexGrid1;
    const QString texto = Campo.text().trimmed();
    if (Campo.DataField().trimmed().compare(QLatin1String("Cantidad"), Qt::CaseInsensitive) != 0) {
        if (g.Row() == 1) {
            g.setText(texto);
            CompletaTodoIgual();
        }
        return;
    }
    QString rechazo;
    // A point and a comma both mark the decimals of a typed quantity; the
    // cell gets it in the region's form, as the shown quantities are.
    const Numeros::CantidadTecleada leida = Numeros::LeeCantidadTecleada(texto);
    // The reading is tested before the amount, as a text that is no number has no value to
    // compare. The whole balance may be taken: with 5 available, 5 passes and 6 is refused. Unlike
    // the lots dialog, this one takes decimals.
    if (leida.excesiva)
        rechazo = Numeros::TextoCantidadExcesiva();
    else if (!leida.esNumero)
        rechazo = Numeros::TextoNoEsCantidad(texto);
    else if (leida.valor < 0)
        rechazo = QStringLiteral("La Cantidad no puede ser Menor a Cero");
    else if (leida.valor > Numeros::ValorRegional(g.TextMatrix(g.Row(), ColDisponible)))
        rechazo = QStringLiteral("No hay disponible para esa posicion");
    if (rechazo.isEmpty()) {
        // Where the region uses a comma, a typed "1.5" becomes "1,5" here, since the cells are
        // later read as regional numbers.
        if (Campo.text() != leida.texto) Campo.setText(leida.texto);
        return;
    }
    // Raised before the message opens, because a message box runs its own event loop and the
    // refusal must already be on record.
    ErrorEnCampo = true;
    Ui::MsgBox(rechazo, Ui::vbOKOnly | Ui::vbCritical, kAviso);
}

void FrmLoteyPosicion::avanzaTrasEnter() {
    Ui::FlexGrid& g = *MSFlexGrid1;
    if (g.Col() == ColCantidad) {
        // Enter walks down the quantities, and on the last row it moves to the accept button, so a
        // list can be completed from the keyboard.
        if (g.Row() < g.Rows() - 1)
            g.setRow(g.Row() + 1);
        else
            CmdAceptar->setFocus();
        if (EsPosicionYLote) g.setCol(ColCantidad);
    } else if (EsPosicionYLote) {
        // In positions and lots, Enter on another column moves right to the next column that
        // shows; a negative answer means there is none and the cursor stays.
        const int siguiente = g.columnaVisible(g.Col() + 1, 1);
        if (siguiente >= 0) g.setCol(siguiente);
    }
}

void FrmLoteyPosicion::Toolbar1_ButtonClick(int Index) {
    Ui::FlexGrid& g = *MSFlexGrid1;
    switch (Index) {
        case 1:
            if (g.Col() != ColCantidad) return;
            // The copy starts one row below the cursor, so the selected cell, read again on each
            // pass, keeps its value throughout.
            for (int fila = g.Row() + 1; fila < g.Rows(); ++fila)
                g.setTextMatrix(fila, ColCantidad, g.Text().trimmed());
            break;
        case 2:
            if (g.Col() != ColCantidad) return;
            // The selected cell keeps its quantity; only the rows below it go to zero.
            for (int fila = g.Row() + 1; fila < g.Rows(); ++fila)
                g.setTextMatrix(fila, ColCantidad, QStringLiteral("0"));
            break;
        case 3:
            // The editor is closed first; left open, its old text would be confirmed by the
            // acceptance and written over the new proposal.
            TxtEdit->hide();
            // The quantities go to zero first because ProponeCantidades adds to what it finds; the
            // proposal then matches that of a fresh load.
            for (int fila = 1; fila < g.Rows(); ++fila) g.setTextMatrix(fila, ColCantidad, QStringLiteral("0"));
            ProponeCantidades();
            g.setRow(g.Rows() - 1);
            g.setCol(ColCantidad);
            break;
        default:
            break;
    }
}

void FrmLoteyPosicion::CompletaTodoIgual() { completaComoPrimeraFila(ColUnidad); }

// Posiciones and Lotes are written only after both checks have passed, so a refused acceptance
// leaves them as they were and the dialog open.
void FrmLoteyPosicion::CmdAceptar_Click() {
    // What is still in the editor counts as if confirmed with Enter.
    if (!confirmaEditor()) return;
    if (!ajustaCantidadPedida(Cantidad1,
                              QStringLiteral("La suma de cantidades informadas es Menor a la cantidad solicitada "),
                              QStringLiteral("\r\n")))
        return;
    // The lists: rows whose quantity is neither empty nor "0", in grid
    // order; stock of the depot row goes out without a position.
    Ui::FlexGrid& g = *MSFlexGrid1;
    // Both lists get one item per row taken, so item n of one belongs to item n of the other.
    // Taking 2.5 of lot L1 at A1 and 1 from the depot row gives "|A1*2.5|*1|" and "|L1||"; the
    // empty lot keeps the places aligned.
    QString posiciones = QStringLiteral("|");
    QString lotes = QStringLiteral("|");
    for (int fila = 1; fila < g.Rows(); ++fila) {
        const QString cantidad = g.TextMatrix(fila, ColCantidad).trimmed();
        if (cantidad.isEmpty() || cantidad == u"0") continue;
        const bool deposito = fila == filaDeposito_;
        const QString posicion = deposito || esSoloLotes() ? QString() : g.TextMatrix(fila, ColPosicion).trimmed();
        posiciones += posicion + u'*' + conPunto(cantidad) + u'|';
        lotes += (deposito ? QString() : g.TextMatrix(fila, ColLote).trimmed()) + u'|';
    }
    if (EsPosicion || EsLote) Posiciones = posiciones;
    // In positions only, Lotes is left untouched, and so is empty in a new dialog.
    if (EsLote) Lotes = lotes;
    hide();
    accept();
}

void ClsCmnCptes::PidePosicionLote(const QString& Articulo, const QString& IdUnidad, double Cantidad,
                                   const QString& Deposito, const QString& PosicionAnt, const QString& LoteAnt,
                                   QString& PosicionNVO, QString& LoteNvo, bool Posicion, bool Lote) {
    // A line without quantity takes no stock, so any earlier choice is cleared and no dialog
    // opens.
    if (Cantidad == 0) {
        PosicionNVO.clear();
        LoteNvo.clear();
        return;
    }
    // Declared outside the steps because each of them is a separate lambda that works on the same
    // dialog.
    std::unique_ptr<FrmLoteyPosicion> dialogo;
    Steps::run({[&] {
                    dialogo = std::make_unique<FrmLoteyPosicion>();
                    FrmLoteyPosicion& d = *dialogo;
                    d.Cantidad1 = Cantidad;
                    // Either earlier list is enough to ask for a put-back; with both empty, the
                    // dialog proposes quantities itself.
                    d.EsConsultaDePosicionLote = !PosicionAnt.isEmpty() || !LoteAnt.isEmpty();
                    d.EsPosicion = Posicion;
                    d.EsLote = Lote;
                    d.IUNIDAD = IdUnidad;
                    d.Articulo = Articulo;
                    d.Deposito = Deposito;
                    d.PosicionesAnteriores = PosicionAnt;
                    // The members must all be set before the next step, since CargaDatos reads
                    // them. The label is written after it because CargaDatos puts the article's
                    // description there. If the user leaves without accepting, the new dialog's
                    // lists are still empty and both results come back blank.
                    d.LotesAnteriores = LoteAnt;
                },
                [&] { dialogo->CargaDatos(); }, [&] { dialogo->lblArticulo->setText(Articulo); },
                [&] { Ui::ShowModal(*dialogo); }, [&] { PosicionNVO = dialogo->Posiciones.trimmed(); },
                [&] { LoteNvo = dialogo->Lotes.trimmed(); }, [&] { dialogo.reset(); }},
               [](const AppError& e) { return ReportaErrorCptes(e, QStringLiteral("PidePosicionLote")); });
}
