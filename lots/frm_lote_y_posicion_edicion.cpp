// The positions dialog at work: the in-cell editor and its checks, the
// toolbar, the acceptance that writes the lists, and the voucher class's
// request that opens the dialog.

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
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

constexpr int ColPosicion = 0;
constexpr int ColLote = 1;
constexpr int ColUnidad = 2;
constexpr int ColDisponible = 3;
constexpr int ColCantidad = 4;

const QString kAviso = QStringLiteral("Aviso al Operador");
const QString kAvisoExcl = QStringLiteral("Aviso al Operador!!!");

// A quantity as the program's number reader reads it: a decimal point,
// whatever the region writes in the cells.
QString conPunto(const QString& celda) {
    QString texto = Numeros::TextoPorDefecto(Utilidades::ValorMoneda(celda));
    const QChar decimal = Regional::SeparadorDecimal();
    if (decimal != u'.') texto.replace(decimal, u'.');
    return texto;
}

}  // namespace

void FrmLoteyPosicion::MSFlexGrid1_KeyPress(int& KeyAscii) { MsflexGridEdt(KeyAscii); }

void FrmLoteyPosicion::Text_Propiedades(int Columna) {
    TxtEdit->setDataField(QString());
    TxtEdit->setMaxLength(25);
    TxtEdit->setTag(QString());
    TxtEdit->setTipoCampo(Ui::TextBox::Texto);
    if (Columna == ColCantidad) {
        TxtEdit->setDataField(QStringLiteral("Cantidad"));
        TxtEdit->setMaxLength(0);
        TxtEdit->setTipoCampo(Ui::TextBox::Numerico);
    }
}

void FrmLoteyPosicion::MsflexGridEdt(int KeyAscii) {
    Ui::FlexGrid& g = *MSFlexGrid1;
    if (g.Col() != ColCantidad || g.Row() < 1 || g.Rows() <= 1) return;
    Text_Propiedades(g.Col());
    Ui::AbreEditorEnCelda(*TxtEdit, g, KeyAscii);
}

void FrmLoteyPosicion::TxtEdit_KeyPress(int& KeyAscii) { AyudaFormulario::FiltraTecla(*TxtEdit, KeyAscii); }

void FrmLoteyPosicion::TxtEdit_KeyDown(int& KeyCode, int) {
    if (!AyudaFormulario::EsTeclaNavegacion(KeyCode)) return;
    if (KeyCode != Ui::vbKeyEscape) {
        CampoValida(*TxtEdit);
        if (ErrorEnCampo) {
            TxtEdit->setFocus();
            KeyCode = 0;
            return;
        }
    }
    EditKeyCode(KeyCode, 0);
    KeyCode = 0;
}

void FrmLoteyPosicion::CampoValida(Ui::TextBox& Campo) {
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
    // Typed and shown quantities are both read as the region writes them, so
    // "2,5" is two and a half on a comma-decimal workstation.
    const double valor = Utilidades::ValorMoneda(texto);
    if (valor < 0)
        rechazo = QStringLiteral("La Cantidad no puede ser Menor a Cero");
    else if (valor > Numeros::ValorRegional(g.TextMatrix(g.Row(), ColDisponible)))
        rechazo = QStringLiteral("No hay disponible para esa posicion");
    if (rechazo.isEmpty()) return;
    ErrorEnCampo = true;
    Ui::MsgBox(rechazo, Ui::vbOKOnly | Ui::vbCritical, kAviso);
}

void FrmLoteyPosicion::escribeEditor() {
    if (TxtEdit->isHidden()) return;
    MSFlexGrid1->setText(TxtEdit->text());
    TxtEdit->hide();
}

bool FrmLoteyPosicion::confirmaEditor() {
    if (TxtEdit->isHidden() || confirmando_) return true;
    Ui::FlexGrid& g = *MSFlexGrid1;
    const int fila = g.Row();
    const int columna = g.Col();
    confirmando_ = true;
    CampoValida(*TxtEdit);
    confirmando_ = false;
    if (!ErrorEnCampo) {
        escribeEditor();
        return true;
    }
    // A refused text is neither written nor lost: the editor opens again on
    // its cell with it once the grid has finished moving.
    const QString texto = TxtEdit->text();
    TxtEdit->hide();
    QTimer::singleShot(0, this, [this, fila, columna, texto] {
        Ui::FlexGrid& grilla = *MSFlexGrid1;
        if (fila >= grilla.Rows()) return;
        grilla.setRow(fila);
        grilla.setCol(columna);
        MsflexGridEdt(0);
        TxtEdit->setText(texto);
        TxtEdit->setCursorPosition(int(texto.size()));
    });
    return false;
}

void FrmLoteyPosicion::MSFlexGrid1_LeaveCell() { confirmaEditor(); }

void FrmLoteyPosicion::MSFlexGrid1_GotFocus() { confirmaEditor(); }

void FrmLoteyPosicion::EditKeyCode(int KeyCode, int) {
    Ui::FlexGrid& g = *MSFlexGrid1;
    const int ultimaEditable = g.objectName().compare(QLatin1String("msflexgrid1"), Qt::CaseInsensitive) == 0 ? 4 : 0;
    const auto alGrid = [&] {
        escribeEditor();
        g.setFocus();
        QCoreApplication::processEvents();
    };
    std::vector<Steps::Step> pasos;
    switch (KeyCode) {
        case Ui::vbKeyReturn:
            pasos = {alGrid, [&] {
                         if (g.Col() == ultimaEditable) {
                             if (g.Row() < g.Rows() - 1)
                                 g.setRow(g.Row() + 1);
                             else
                                 CmdAceptar->setFocus();
                             if (EsPosicionYLote) g.setCol(ColCantidad);
                         } else if (EsPosicionYLote) {
                             g.setCol(g.Col() + 1);
                         }
                     }};
            break;
        case Ui::vbKeyEscape:
            pasos = {[&] { TxtEdit->hide(); }, [&] { g.setFocus(); }};
            break;
        case Ui::vbKeyUp:
            pasos = {alGrid, [&] {
                         if (g.Row() > g.FixedRows()) g.setRow(g.Row() - 1);
                     }};
            break;
        case Ui::vbKeyDown:
            pasos = {alGrid, [&] {
                         if (g.Row() < g.Rows() - 1) {
                             g.setRow(g.Row() + 1);
                             g.setCol(0);
                         }
                     }};
            break;
        default:
            break;
    }
    pasos.push_back([&] {
        if (g.Height() < g.CellTop() + g.CellHeight()) g.setTopRow(g.TopRow() + 1);
    });
    Steps::run(
        pasos, [](const AppError& e) { return ReportaErrorCptes(e, QStringLiteral("EditKeyCode")); },
        Steps::Options{true, true});
}

void FrmLoteyPosicion::Toolbar1_ButtonClick(int Index) {
    Ui::FlexGrid& g = *MSFlexGrid1;
    switch (Index) {
        case 1:
            if (g.Col() != ColCantidad) return;
            for (int fila = g.Row() + 1; fila < g.Rows(); ++fila)
                g.setTextMatrix(fila, ColCantidad, g.Text().trimmed());
            break;
        case 2:
            if (g.Col() != ColCantidad) return;
            for (int fila = g.Row() + 1; fila < g.Rows(); ++fila)
                g.setTextMatrix(fila, ColCantidad, QStringLiteral("0"));
            break;
        case 3:
            TxtEdit->hide();
            for (int fila = 1; fila < g.Rows(); ++fila) g.setTextMatrix(fila, ColCantidad, QStringLiteral("0"));
            ProponeCantidades();
            g.setRow(g.Rows() - 1);
            g.setCol(ColCantidad);
            break;
        default:
            break;
    }
}

void FrmLoteyPosicion::CompletaTodoIgual() {
    Ui::FlexGrid& g = *MSFlexGrid1;
    if (g.Rows() < 2) return;
    const QString unidad = g.TextMatrix(1, ColUnidad).trimmed();
    for (int fila = 1; fila < g.Rows(); ++fila)
        if (g.TextMatrix(fila, ColUnidad).trimmed().isEmpty()) g.setTextMatrix(fila, ColUnidad, unidad);
}

void FrmLoteyPosicion::CmdAceptar_Click() {
    // What is still in the editor counts as if confirmed with Enter.
    if (!confirmaEditor()) return;
    const auto debeAjustar = [&] {
        Ui::MsgBox(QStringLiteral("Debe Ajustar la suma de las cantidades a :") + Numeros::TextoPorDefecto(Cantidad1),
                   Ui::vbOKOnly | Ui::vbCritical, kAviso);
    };
    if (!ValidaCantidadCantidadPedida()) {
        const double total = SumaFilas(-1);
        const QString pregunta = QStringLiteral("\r\n¿Desea Ajustar la Cantidad Solicitada en el Formulario?");
        if (total > Cantidad1) {
            if (Ui::MsgBox(QStringLiteral("La suma de las cantidades Informadas, supera a la solicitada en el "
                                          "Formulario de Carga de Datos") +
                               pregunta,
                           Ui::vbYesNo | Ui::vbQuestion, kAvisoExcl) != Ui::vbYes) {
                debeAjustar();
                return;
            }
            Cantidad1 = total;
        } else if (total < Cantidad1) {
            if (!MostrarForm) {
                Ui::MsgBox(QStringLiteral("La suma de cantidades informadas es Menor a la cantidad solicitada "),
                           Ui::vbOKOnly | Ui::vbInformation, kAvisoExcl);
                return;
            }
            if (Ui::MsgBox(QStringLiteral("La suma de las cantidades Informadas, Es Menor a la solicitada en el "
                                          "Formulario de Carga de Datos") +
                               pregunta,
                           Ui::vbYesNo | Ui::vbQuestion, kAvisoExcl) != Ui::vbYes) {
                debeAjustar();
                return;
            }
            Cantidad1 = total;
        }
    }
    // The lists: rows whose quantity is neither empty nor "0", in grid
    // order; stock of the depot row goes out without a position.
    Ui::FlexGrid& g = *MSFlexGrid1;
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
    if (EsLote) Lotes = lotes;
    hide();
    accept();
}

void FrmLoteyPosicion::CmdCancelar_Click() {
    TxtEdit->hide();
    hide();
    reject();
}

void ClsCmnCptes::PidePosicionLote(const QString& Articulo, const QString& IdUnidad, double Cantidad,
                                   const QString& Deposito, const QString& PosicionAnt, const QString& LoteAnt,
                                   QString& PosicionNVO, QString& LoteNvo, bool Posicion, bool Lote) {
    if (Cantidad == 0) {
        PosicionNVO.clear();
        LoteNvo.clear();
        return;
    }
    std::unique_ptr<FrmLoteyPosicion> dialogo;
    Steps::run({[&] {
                    dialogo = std::make_unique<FrmLoteyPosicion>();
                    FrmLoteyPosicion& d = *dialogo;
                    d.Cantidad1 = Cantidad;
                    d.EsConsultaDePosicionLote = !PosicionAnt.isEmpty() || !LoteAnt.isEmpty();
                    d.EsPosicion = Posicion;
                    d.EsLote = Lote;
                    d.IUNIDAD = IdUnidad;
                    d.Articulo = Articulo;
                    d.Deposito = Deposito;
                    d.PosicionesAnteriores = PosicionAnt;
                    d.LotesAnteriores = LoteAnt;
                },
                [&] { dialogo->CargaDatos(); }, [&] { dialogo->lblArticulo->setText(Articulo); },
                [&] { Ui::ShowModal(*dialogo); }, [&] { PosicionNVO = dialogo->Posiciones.trimmed(); },
                [&] { LoteNvo = dialogo->Lotes.trimmed(); }, [&] { dialogo.reset(); }},
               [](const AppError& e) { return ReportaErrorCptes(e, QStringLiteral("PidePosicionLote")); });
}
