// The lot and serial dialog at work: the in-cell editor and its keys, the
// check of a typed quantity, the two toolbar buttons and the acceptance that
// turns the grid into the lists the opener reads back.

#include <QCoreApplication>
#include <QTimer>

#include "common/globals.h"
#include "common/numeros.h"
#include "common/utilidades.h"
#include "lots/clave_lote_serie.h"
#include "lots/frm_carga_lotes_y_series.h"
#include "platform/db/conexion_bd.h"
#include "platform/forms/ayuda_formulario.h"
#include "platform/steps.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/editor_en_celda.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/keys.h"
#include "platform/ui/text_box.h"
#include "voucher_class/errores_cptes.h"

namespace {

const QString kAviso = QStringLiteral("Aviso al Operador");
const QString kAvisoExcl = QStringLiteral("Aviso al Operador!!!");

bool esCantidad(const Ui::TextBox& campo) {
    return campo.DataField().compare(QLatin1String("Cantidad"), Qt::CaseInsensitive) == 0;
}

// A list of the grid's column texts, "-" for a blank cell; "" when blank.
QString lista(const QStringList& items) {
    QString texto = QStringLiteral("|");
    for (const QString& item : items) texto += item + u'|';
    if (Utilidades::QuitaCaracteres(texto, QStringLiteral("|")).trimmed().isEmpty()) return QString();
    return texto;
}

QString oGuion(const QString& texto) { return texto.trimmed().isEmpty() ? QStringLiteral("-") : texto.trimmed(); }

}  // namespace

double Lotes::SumaCantidades(const QString& lista) {
    double suma = 0;
    // Read as stock posting reads each quantity it posts.
    for (const QString& item : lista.split(u'|')) suma += Utilidades::ValorMoneda(item.trimmed());
    return suma;
}

// ---------------------------------------------------------------- the editor

void FrmCargaLotesySeries::MSFlexGrid1_KeyPress(int& KeyAscii) { MsflexGridEdt(KeyAscii); }

void FrmCargaLotesySeries::Text_Propiedades() {
    TxtEdit->setDataField(QString());
    TxtEdit->setMaxLength(25);
    TxtEdit->setTag(QString());
    const int col = MSFlexGrid1->Col();
    if (EsConsultaDeSerieLote && (col == ColStock || col == ColCantidad)) {
        TxtEdit->setDataField(QStringLiteral("Cantidad"));
        TxtEdit->setMaxLength(0);
        TxtEdit->setTipoCampo(Ui::TextBox::Numerico);
    } else {
        TxtEdit->setTipoCampo(Ui::TextBox::Texto);
    }
}

void FrmCargaLotesySeries::MsflexGridEdt(int KeyAscii) {
    Ui::FlexGrid& g = *MSFlexGrid1;
    if (g.Rows() <= g.FixedRows()) return;
    Text_Propiedades();
    // The stock is never typed over.
    if (EsConsultaDeSerieLote && g.Col() == ColStock) return;
    validadoFila_ = -1;
    Ui::AbreEditorEnCelda(*TxtEdit, g, KeyAscii);
}

void FrmCargaLotesySeries::TxtEdit_KeyPress(int& KeyAscii) { AyudaFormulario::FiltraTecla(*TxtEdit, KeyAscii); }

void FrmCargaLotesySeries::TxtEdit_KeyDown(int& KeyCode, int) {
    if (!AyudaFormulario::EsTeclaNavegacion(KeyCode)) return;
    // Esc drops the typed text without any check.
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

void FrmCargaLotesySeries::CampoValida(Ui::TextBox& Campo) {
    ErrorEnCampo = false;
    Ui::FlexGrid& g = *MSFlexGrid1;
    const QString texto = Campo.text().trimmed();
    const int fila = g.Row();
    if (!esCantidad(Campo)) {
        // The first value of row 1 fills the blank cells below it.
        if (fila == 1) {
            g.setTextMatrix(fila, g.Col(), texto);
            CompletaTodoIgual();
        }
        return;
    }
    QString rechazo;
    bool rechazada = false;
    const double valor = Utilidades::ValorMoneda(texto);
    Steps::run(
        {[&] {
             if (valor < 0) rechazo = QStringLiteral("La Cantidad no puede ser Menor a Cero");
         },
         [&] {
             if (rechazo.isEmpty() && valor - Numeros::AEntero16(valor) != 0)
                 rechazo = QStringLiteral("No Puede Informase Cantidades que no Sean Enteras");
         },
         [&] {
             if (!rechazo.isEmpty()) return;
             QString lote = g.TextMatrix(fila, ColLote);
             QString serie = g.TextMatrix(fila, ColSerie);
             if (!EsSerieYLote) {
                 if (EsLote) serie = QStringLiteral("Ignorar");
                 if (EsSerie) lote = QStringLiteral("Ignorar");
             }
             const QString celdaStock = g.TextMatrix(fila, ColStock);
             const double stock = Utilidades::ValorNumerico(celdaStock).toDouble();
             if (valor > stock && !lote.isEmpty() && serie.compare(QLatin1String("ignorar"), Qt::CaseInsensitive) == 0)
                 rechazo = QStringLiteral("La Cantidad supera a la cantidad disponible en Stock");
             // One serial number is one unit, and none once another line holds it.
             if (esFilaSerie(fila) && (valor > 1 || (!celdaStock.trimmed().isEmpty() && valor > stock)))
                 rechazo = QStringLiteral("La Cantidad supera a la cantidad disponible en Stock");
         }},
        [&](const AppError& e) {
            const int respuesta = gConexion().RegistraError(e, QStringLiteral("CampoValida"));
            if (respuesta == Steps::AnswerIgnore) {
                rechazo = QStringLiteral("No Puede Informase Cantidades que no Sean Enteras");
            } else if (respuesta != Steps::AnswerRetry) {
                // A value whose check could not finish is not taken.
                rechazada = true;
            }
            return respuesta == Steps::AnswerRetry ? respuesta : 0;
        });
    if (!rechazo.isEmpty()) {
        Ui::MsgBox(rechazo, Ui::vbOKOnly | Ui::vbCritical, kAviso);
        rechazada = true;
    }
    ErrorEnCampo = rechazada;
    if (!ErrorEnCampo) {
        validadoFila_ = fila;
        validadoCol_ = g.Col();
        validadoTexto_ = Campo.text();
    }
}

void FrmCargaLotesySeries::escribeEditor() {
    if (TxtEdit->isHidden()) return;
    MSFlexGrid1->setTextMatrix(MSFlexGrid1->Row(), MSFlexGrid1->Col(), TxtEdit->text());
    TxtEdit->hide();
}

bool FrmCargaLotesySeries::confirmaEditor() {
    if (TxtEdit->isHidden() || confirmando_) return true;
    Ui::FlexGrid& g = *MSFlexGrid1;
    const int fila = g.Row();
    const int columna = g.Col();
    const bool yaValidado = validadoFila_ == fila && validadoCol_ == columna && validadoTexto_ == TxtEdit->text();
    if (!yaValidado) {
        confirmando_ = true;
        CampoValida(*TxtEdit);
        confirmando_ = false;
        if (ErrorEnCampo) {
            // The refused text goes back into the editor over its own cell
            // once the move under way is over; the cell keeps its value.
            const QString texto = TxtEdit->text();
            TxtEdit->hide();
            QTimer::singleShot(0, this, [this, fila, columna, texto] { vuelveACelda(fila, columna, texto); });
            return false;
        }
    }
    escribeEditor();
    return true;
}

void FrmCargaLotesySeries::vuelveACelda(int fila, int columna, const QString& texto) {
    Ui::FlexGrid& g = *MSFlexGrid1;
    if (fila >= g.Rows() || columna >= g.Cols()) return;
    g.setRow(fila);
    g.setCol(columna);
    MsflexGridEdt(0);
    TxtEdit->setText(texto);
    TxtEdit->setCursorPosition(int(texto.size()));
}

void FrmCargaLotesySeries::MSFlexGrid1_LeaveCell() {
    if (!TxtEdit->isHidden()) confirmaEditor();
}

void FrmCargaLotesySeries::MSFlexGrid1_GotFocus() {
    if (!TxtEdit->isHidden()) confirmaEditor();
}

void FrmCargaLotesySeries::EditKeyCode(int KeyCode, int) {
    Ui::FlexGrid& g = *MSFlexGrid1;
    auto alGrid = [&] {
        g.setFocus();
        QCoreApplication::processEvents();
        escribeEditor();
    };
    std::vector<Steps::Step> pasos;
    switch (KeyCode) {
        case Ui::vbKeyReturn:
            pasos = {alGrid, [&] {
                         if (EsConsultaDeSerieLote) {
                             if (g.Col() == ColCantidad && g.Row() < g.Rows() - 1) g.setRow(g.Row() + 1);
                             g.setCol(ColCantidad);
                         } else if (g.Col() == 1) {
                             if (g.Row() < g.Rows() - 1) g.setRow(g.Row() + 1);
                         } else if (EsSerieYLote) {
                             g.setCol(1);
                         }
                     }};
            break;
        case Ui::vbKeyEscape:
            pasos = {[&] { TxtEdit->hide(); }, [&] { g.setFocus(); }};
            break;
        case Ui::vbKeyUp:
            pasos = {alGrid, [&] {
                         if (g.Row() > 1) g.setRow(g.Row() - 1);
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
    Steps::run(pasos,
               [](const AppError& e) {
                   // Columns beyond the grid (30010) and invalid arguments are passed over.
                   if (e.number() == 30010) return int(Steps::AnswerIgnore);
                   const int respuesta = gConexion().RegistraError(e, QStringLiteral("EditKeyCode"));
                   return respuesta == Ui::vbAbort ? 0 : respuesta;
               },
               {.retry = true, .skipInvalidArgument = true});
}

void FrmCargaLotesySeries::Toolbar1_ButtonClick(int Index) {
    Ui::FlexGrid& g = *MSFlexGrid1;
    if (g.Rows() <= g.FixedRows()) return;
    const int fila = g.Row();
    const int col = g.Col();
    const QString texto = Index == 1 ? g.TextMatrix(fila, col).trimmed() : QString();
    for (int r = fila + 1; r < g.Rows(); ++r) g.setTextMatrix(r, col, texto);
}

void FrmCargaLotesySeries::CompletaTodoIgual() {
    Steps::runSkipping({[&] {
        Ui::FlexGrid& g = *MSFlexGrid1;
        const QString primero = g.TextMatrix(1, 1).trimmed();
        for (int r = 1; r < g.Rows(); ++r)
            if (g.TextMatrix(r, 1).trimmed().isEmpty()) g.setTextMatrix(r, 1, primero);
    }});
}

// ---------------------------------------------------------------- acceptance

void FrmCargaLotesySeries::CmdAceptar_Click() {
    // A quantity still open in the editor counts as if confirmed with Enter;
    // one its check refuses stops the acceptance.
    if (!TxtEdit->isHidden()) {
        CampoValida(*TxtEdit);
        if (ErrorEnCampo) {
            TxtEdit->setFocus();
            return;
        }
        escribeEditor();
    }
    Ui::FlexGrid& g = *MSFlexGrid1;
    Steps::run(
        {[&] {
            if (EsConsultaDeSerieLote) {
                if (!ValidaCantidadCantidadPedida()) {
                    const double suma = SumaFilas(-1);
                    const QString ajuste = QStringLiteral("\n¿Desea Ajustar la Cantidad Solicitada en el Formulario?");
                    const QString debe = QStringLiteral("Debe Ajustar la suma de las cantidades a :") +
                                         Numeros::TextoPorDefecto(Cantidad);
                    if (suma > Cantidad) {
                        if (Ui::MsgBox(
                                QStringLiteral("La suma de las cantidades Informadas, supera a la solicitada en el "
                                               "Formulario de Carga de Datos") +
                                    ajuste,
                                Ui::vbQuestion | Ui::vbYesNo, kAvisoExcl) != Ui::vbYes) {
                            Ui::MsgBox(debe, Ui::vbCritical | Ui::vbOKOnly, kAviso);
                            return;
                        }
                    } else if (!MostrarForm) {
                        Ui::MsgBox(QStringLiteral("El Stock es Menor a la cantidad solicitada "),
                                   Ui::vbInformation | Ui::vbOKOnly, kAvisoExcl);
                        return;
                    } else if (Ui::MsgBox(QStringLiteral("La suma de las cantidades Informadas, Es Menor a la "
                                                         "solicitada en el Formulario de Carga de Datos") +
                                              ajuste,
                                          Ui::vbQuestion | Ui::vbYesNo, kAvisoExcl) != Ui::vbYes) {
                        Ui::MsgBox(debe, Ui::vbCritical | Ui::vbOKOnly, kAviso);
                        return;
                    }
                    Cantidad = suma;
                }
                QStringList claves, cantidades;
                for (int fila = 1; fila < g.Rows(); ++fila) {
                    claves << ClaveFila(fila);
                    cantidades << oGuion(g.TextMatrix(fila, ColCantidad));
                }
                Lotes = lista(claves);
                Series = lista(cantidades);
                accept();
                return;
            }
            CompletaTodoIgual();
            QStringList valores;
            for (int fila = 1; fila < g.Rows(); ++fila) {
                const QString valor = g.TextMatrix(fila, 1).trimmed();
                if (EsSerie && FormatoSerieAsterisco && !valor.isEmpty() && !valor.contains(u'*')) {
                    Ui::MsgBox(QStringLiteral("Segun configuracion del sistema, debe informar NRODESERIE * CANTIDAD \n"
                                              "Verifique la configuracion del sistema - Stock / Otros"),
                               Ui::vbOKOnly, QStringLiteral("Fermiat"));
                    return;
                }
                valores << oGuion(valor);
            }
            if (EsLote && !EsSerie) {
                Lotes = lista(valores);
                Series.clear();
            } else {
                Lotes.clear();
                Series = lista(valores);
            }
            accept();
        }},
        [](const AppError& e) { return ReportaErrorCptes(e, QString()); });
}

void FrmCargaLotesySeries::CmdCancelar_Click() {
    TxtEdit->hide();
    reject();
}

void FrmCargaLotesySeries::Form_KeyDown(int& KeyCode, int) {
    if (KeyCode == Ui::vbKeyF1 + 1) {
        KeyCode = 0;
        CmdAceptar_Click();
    } else if (KeyCode == Ui::vbKeyEscape && TxtEdit->isHidden()) {
        KeyCode = 0;
        CmdCancelar_Click();
    }
}
