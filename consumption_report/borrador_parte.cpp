// The report and the article lookup's basket: "Borrador" opens the lookup
// with the report's lines in its basket, and the basket's accept brings its
// lines back into the report's grid.

#include <QCoreApplication>
#include <QPointer>
#include <cmath>
#include <optional>
#include <utility>

#include "article_basket/stuff_borrador.h"
#include "article_lookup/frm_cons_articulos.h"
#include "common/numeros.h"
#include "common/utilidades.h"
#include "consumption_report/frm_mv_fermiat.h"
#include "platform/steps.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/keys.h"
#include "platform/ui/text_box.h"
#include "voucher_class/grilla_parte.h"

using namespace GrillaParte;

void FrmMvFermiat::CmdBorrador_Click() {
    // A lookup already open is brought forward as it is; one not loaded yet
    // (new, or made while the last one was going) loads first.
    FrmConsArticulos& consulta = FrmConsArticulos::instancia();
    consulta.DesdeForm = true;
    consulta.Receptor = this;
    consulta.EsCompras = false;
    consulta.EsStock = true;
    if (!consulta.cargada()) consulta.Form_Load();
    consulta.show();
    consulta.raise();
    consulta.activateWindow();
    StuffBorrador::EnviaItemsABorrador();
}

QList<ReceptorBorrador::Linea> FrmMvFermiat::LineasParaBorrador() {
    QList<Linea> lineas;
    lineasEnBorrador_.clear();
    Ui::FlexGrid& g = *MSFlexGrid2;
    const int n = g.Rows() - 1;
    for (int r = 1; r <= n; ++r) {
        // The report shows each row's details as on any move of its cursor.
        g.setRow(r);
        g.setCol(ColCantidad);
        const QString codigo = g.TextMatrix(r, ColArticulo);
        if (codigo.isEmpty()) continue;
        // The whole line is kept: the basket carries only its code, unit and
        // quantity, and the line comes back from here.
        QStringList celdas;
        celdas.reserve(g.Cols());
        for (int c = 0; c < g.Cols(); ++c) celdas << g.TextMatrix(r, c);
        lineasEnBorrador_.append(celdas);
        lineas.append(
            {codigo, g.TextMatrix(r, ColUnidad), g.TextMatrix(r, ColCantidad), int(lineasEnBorrador_.size())});
    }
    return lineas;
}

bool FrmMvFermiat::AceptaBorrador() {
    if (!Grabando && MSFlexGrid2->isEnabled()) return true;
    Ui::MsgBox(Grabando ? QStringLiteral("El parte se está grabando: espere a que termine y vuelva a aceptar el "
                                         "borrador.")
                        : QStringLiteral("El parte todavía no recibe renglones: complete su cabecera y pulse "
                                         "\"Buscar\"; luego acepte el borrador."),
               Ui::vbOKOnly | Ui::vbInformation, QStringLiteral("Aviso al operador..."));
    return false;
}

void FrmMvFermiat::sueltaLineasEnBorrador() {
    const QList<QStringList> enviadas = std::exchange(lineasEnBorrador_, {});
    if (enviadas.isEmpty() || !FrmConsArticulos::existe()) return;
    FrmConsArticulos& consulta = FrmConsArticulos::instancia();
    if (consulta.Receptor != this) return;
    Ui::FlexGrid& cesta = *consulta.MSFlexGrid2;
    // An edit open in the basket goes into its cell first, as any move of
    // the basket's cursor puts it there.
    if (!consulta.txtEdit2->isHidden()) cesta.setRow(0);
    for (int r = cesta.Rows() - 1; r >= cesta.FixedRows(); --r) {
        const int origen = cesta.TextMatrix(r, ColSecuenciaOrigen).trimmed().toInt();
        if (origen < 1 || origen > enviadas.size()) continue;
        const QString codigo = Utilidades::LimpiaTexto(cesta.TextMatrix(r, ColArticulo)).trimmed();
        if (enviadas[origen - 1].value(ColArticulo).trimmed().compare(codigo, Qt::CaseInsensitive) != 0) {
            cesta.setTextMatrix(r, ColSecuenciaOrigen, QString());
            continue;
        }
        if (cesta.Rows() > cesta.FixedRows() + 1)
            cesta.RemoveItem(r);
        else
            for (int c = 0; c < cesta.Cols(); ++c) cesta.setTextMatrix(r, c, QString());
    }
    // The basket still ends with its empty line.
    if (!cesta.TextMatrix(cesta.Rows() - 1, ColArticulo).trimmed().isEmpty()) cesta.setRows(cesta.Rows() + 1);
}

bool FrmMvFermiat::cantidadDeBorrador(int fila, const QString& texto) {
    Ui::FlexGrid& g = *MSFlexGrid2;
    // The editor is closed here: moving the cursor commits nothing.
    g.setRow(fila);
    g.setCol(ColCantidad);
    txtEdit2->setDataField(QString());
    TextPropiedades(*txtEdit2, ColCantidad);
    txtEdit2->setText(texto);
    CampoValida(*txtEdit2);
    g.setTextMatrix(fila, ColCantidad, HayError ? texto : txtEdit2->text());
    return !HayError;
}

namespace {

// Quantities the basket gives back as the number they were sent as: the
// basket keeps four decimals of what it is given.
bool mismaCantidad(double a, double b) { return std::abs(a - b) < 0.00005; }

}  // namespace

void FrmMvFermiat::ObtieneBorrador() {
    QPointer<FrmConsArticulos> consulta = &FrmConsArticulos::instancia();
    Ui::FlexGrid& g = *MSFlexGrid2;
    const Steps::Reporter reporta = [](const AppError& e) {
        Utilidades::CursorEspera(0);
        if (e.number() == 13) return Steps::AnswerIgnore;
        return Utilidades::MuestraError(e, Ui::vbAbortRetryIgnore | Ui::vbCritical, QStringLiteral("Especial"));
    };
    ++tomasDeBorrador_;
    // Each line given to the basket comes back once at most.
    QList<bool> devuelta(lineasEnBorrador_.size(), false);
    // Where the editor is left open, as after typing the last line.
    int filaEditor = -1;
    bool sigue = Steps::run({
                                // The basket's lines replace the report's, all of them: an edit
                                // still open on the old lines goes with them.
                                [&] { txtEdit2->hide(); },
                                [&] {
                                    g.setRows(g.FixedRows());
                                    g.setRows(g.FixedRows() + 1);
                                },
                                [&] { Utilidades::CursorEspera(1); },
                                // Moving the basket's cursor puts an edit still open there into its cell.
                                [&] { consulta->MSFlexGrid2->setRow(0); },
                            },
                            reporta);
    while (sigue && consulta) {
        Ui::FlexGrid& cesta = *consulta->MSFlexGrid2;
        if (cesta.Rows() == cesta.Row() + 1) break;
        QString codigo, cantidad;
        int fila = 0;
        // The report's own line, when the basket kept its code.
        std::optional<QStringList> propia;
        bool aceptado = false;
        sigue = Steps::run(
            {
                [&] { cesta.setRow(cesta.Row() + 1); },
                [&] {
                    const int r = cesta.Row();
                    codigo = Utilidades::LimpiaTexto(cesta.TextMatrix(r, ColArticulo)).trimmed();
                    cantidad = Utilidades::LimpiaTexto(cesta.TextMatrix(r, ColCantidad));
                    const int origen = cesta.TextMatrix(r, ColSecuenciaOrigen).trimmed().toInt();
                    if (origen < 1 || origen > lineasEnBorrador_.size() || devuelta[origen - 1]) return;
                    const QStringList& celdas = lineasEnBorrador_[origen - 1];
                    if (celdas.value(ColArticulo).trimmed().compare(codigo, Qt::CaseInsensitive) != 0) return;
                    devuelta[origen - 1] = true;
                    propia = celdas;
                },
                [&] {
                    if (codigo.isEmpty()) return;
                    fila = g.Rows() - 1;
                    g.setRow(fila);
                    if (!propia) return;
                    // Back whole, with the basket's quantity: a quantity it
                    // kept is the one that was checked on this line.
                    for (int c = 0; c < g.Cols() && c < propia->size(); ++c) g.setTextMatrix(fila, c, (*propia)[c]);
                    const Numeros::CantidadTecleada leida = Numeros::LeeCantidadTecleada(cantidad);
                    if (leida.esNumero && mismaCantidad(leida.valor, numeroCelda(propia->value(ColCantidad))))
                        aceptado = true;
                    else
                        aceptado = cantidadDeBorrador(fila, cantidad);
                },
                [&] {
                    if (codigo.isEmpty() || propia.has_value()) return;
                    // A line new to the report is typed in: its code, checked
                    // and completed as a typed code is.
                    g.setTextMatrix(fila, ColArticulo, codigo);
                    g.setTextMatrix(fila, ColDescripcion, QString());
                    g.setTextMatrix(fila, ColCantidad, cantidad);
                    g.setCol(ColArticulo);
                    MSFlexGrid2_DblClick();
                    txtEdit2->setText(codigo);
                    int tecla = Ui::vbKeyReturn;
                    txtEdit2_KeyDown(tecla, 0);
                    if (!HayError) return;
                    // A refused code stays in its line as it came, without
                    // being checked (and refused) a second time.
                    g.setTextMatrix(fila, ColArticulo, codigo);
                    txtEdit2->hide();
                    codigo.clear();
                },
                [&] {
                    if (codigo.isEmpty() || propia.has_value()) return;
                    // Its quantity, 1 for none, checked as a typed one is.
                    const Numeros::CantidadTecleada leida = Numeros::LeeCantidadTecleada(cantidad);
                    txtEdit2->hide();
                    aceptado =
                        cantidadDeBorrador(fila, leida.esNumero && leida.valor == 0 ? QStringLiteral("1") : cantidad);
                },
                [&] {
                    // The next basket line goes on the next row, whatever became of this one.
                    if (fila == 0) return;
                    g.setRows(g.Rows() + 1);
                    filaEditor = aceptado ? fila : -1;
                },
                [&] { QCoreApplication::processEvents(); },
            },
            reporta);
    }
    if (!sigue) return;
    Utilidades::CursorEspera(0);
    // The last line's quantity stays open for a change, as after typing it.
    if (filaEditor > 0 && filaEditor < g.Rows()) {
        g.setRow(filaEditor);
        g.setCol(ColCantidad);
        MSFlexGrid2_DblClick();
        if (!txtEdit2->isHidden()) validado_ = {filaEditor, ColCantidad, txtEdit2->text()};
    }
}
