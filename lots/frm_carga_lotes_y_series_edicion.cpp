// The lot and serial dialog at work: what the in-cell editor takes in each
// mode and the check of a typed quantity, the two toolbar buttons and the
// acceptance that turns the grid into the lists the opener reads back.

#include <cmath>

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
    // The headings (the header row, and the lot and serial number a stock
    // row stands for) are never typed over.
    if (g.Row() < g.FixedRows() || g.Col() < g.FixedCols()) return;
    // Nor is the stock: what is typed on it is the quantity beside it.
    if (EsConsultaDeSerieLote && g.Col() == ColStock) g.setCol(ColCantidad);
    Text_Propiedades();
    olvidaValidado();
    Ui::AbreEditorEnCelda(*TxtEdit, g, KeyAscii);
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
    // A point and a comma both mark the decimals of a typed quantity, so
    // "1.5" is never taken as fifteen; the cell gets it in the region's form.
    const Numeros::CantidadTecleada leida = Numeros::LeeCantidadTecleada(texto);
    const double valor = leida.valor;
    Steps::run(
        {[&] {
             if (leida.excesiva)
                 rechazo = Numeros::TextoCantidadExcesiva();
             else if (!leida.esNumero)
                 rechazo = Numeros::TextoNoEsCantidad(texto);
             else if (valor < 0)
                 rechazo = QStringLiteral("La Cantidad no puede ser Menor a Cero");
         },
         [&] {
             // Whole, whatever its size: a quantity of a lot may pass the
             // 16-bit range as any other quantity does.
             if (rechazo.isEmpty() && valor - std::nearbyint(valor) != 0)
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
    if (ErrorEnCampo) return;
    if (Campo.text() != leida.texto) Campo.setText(leida.texto);
    recuerdaValidado();
}

void FrmCargaLotesySeries::avanzaTrasEnter() {
    Ui::FlexGrid& g = *MSFlexGrid1;
    if (EsConsultaDeSerieLote) {
        if (g.Col() == ColCantidad && g.Row() < g.Rows() - 1) g.setRow(g.Row() + 1);
        g.setCol(ColCantidad);
    } else if (g.Col() == 1) {
        if (g.Row() < g.Rows() - 1) g.setRow(g.Row() + 1);
    } else if (EsSerieYLote) {
        g.setCol(1);
    }
}

void FrmCargaLotesySeries::Toolbar1_ButtonClick(int Index) {
    Ui::FlexGrid& g = *MSFlexGrid1;
    if (g.Rows() <= g.FixedRows()) return;
    const int fila = g.Row();
    const int col = g.Col();
    const QString texto = Index == 1 ? g.TextMatrix(fila, col).trimmed() : QString();
    for (int r = fila + 1; r < g.Rows(); ++r) g.setTextMatrix(r, col, texto);
}

// The first value typed fills the blank cells below it.
void FrmCargaLotesySeries::CompletaTodoIgual() { completaComoPrimeraFila(1); }

// ---------------------------------------------------------------- acceptance

void FrmCargaLotesySeries::CmdAceptar_Click() {
    // A quantity still open in the editor counts as if confirmed with Enter;
    // one its check refuses stops the acceptance.
    if (!TxtEdit->isHidden()) {
        CampoValida(*TxtEdit);
        if (ErrorEnCampo) {
            TxtEdit->setFocus();
            TxtEdit->selectAll();
            return;
        }
        escribeEditor();
    }
    Ui::FlexGrid& g = *MSFlexGrid1;
    Steps::run(
        {[&] {
            if (EsConsultaDeSerieLote) {
                if (!ajustaCantidadPedida(Cantidad, QStringLiteral("El Stock es Menor a la cantidad solicitada "),
                                          QStringLiteral("\n")))
                    return;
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

void FrmCargaLotesySeries::Form_KeyDown(int& KeyCode, int) {
    if (KeyCode == Ui::vbKeyF1 + 1) {
        KeyCode = 0;
        CmdAceptar_Click();
    } else if (KeyCode == Ui::vbKeyEscape && TxtEdit->isHidden()) {
        KeyCode = 0;
        CmdCancelar_Click();
    }
}
