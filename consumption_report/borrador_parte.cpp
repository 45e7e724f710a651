// The report and the article lookup's basket: "Borrador" opens the lookup
// with the report's lines in its basket, each line numbered so the basket
// can follow it, and the basket's accept brings back what the storekeeper
// did there: lines removed, quantities and articles changed, lines added.

#include <QCoreApplication>
#include <QSet>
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
#include "stock_posting/stock.h"
#include "voucher_class/cls_cmn_cptes.h"
#include "voucher_class/grilla_parte.h"

using namespace GrillaParte;

void FrmMvFermiat::CmdBorrador_Click() {
    // An edit still open in a line is taken first, as moving the cursor
    // takes it: the basket receives what the line shows, and a value the
    // cell refuses is named again with the keyboard left on it, the lookup
    // not opened (its basket would show the line's old quantity).
    if (!confirmaEditor()) return;
    // A lookup already open beside this report is brought forward as the
    // storekeeper left it: its basket keeps the lines added and changed
    // there, follows what the report changed meanwhile and takes the
    // report's lines it does not hold yet. A lookup not open is filled anew
    // from the report; one not loaded yet (new, or made while the last one
    // was going) loads first.
    FrmConsArticulos& consulta = FrmConsArticulos::instancia();
    const bool abierta = consulta.cargada() && consulta.isVisible() && consulta.Receptor == this;
    consulta.DesdeForm = true;
    consulta.Receptor = this;
    consulta.EsCompras = false;
    consulta.EsStock = true;
    if (!consulta.cargada()) consulta.Form_Load();
    consulta.show();
    consulta.raise();
    consulta.activateWindow();
    if (abierta)
        consulta.RecibeNuevas();
    else
        StuffBorrador::EnviaItemsABorrador();
}

QList<ReceptorBorrador::Linea> FrmMvFermiat::LineasParaBorrador(const QSet<int>& conocidas) {
    QList<Linea> lineas;
    QSet<int> dados;
    Ui::FlexGrid& g = *MSFlexGrid2;
    const int n = g.Rows() - 1;
    // The rows' balances are read together first, and only the last row's
    // detail is shown, as it is what stays shown.
    struct Recorrido {
        FrmMvFermiat& f;
        explicit Recorrido(FrmMvFermiat& v) : f(v) {
            f.recorriendoBorrador_ = true;
            f.detalleRecorrido_ = false;
        }
        ~Recorrido() {
            f.recorriendoBorrador_ = false;
            f.saldosRecorrido_.clear();
        }
    } recorrido(*this);
    {
        QVector<Stock::ClaveSaldo> claves;
        QStringList textos;
        const QString cabecera =
            Campo(QStringLiteral("IdDeposito")) ? Campo(QStringLiteral("IdDeposito"))->text() : QString();
        for (int r = 1; r <= n; ++r) {
            QString deposito = g.TextMatrix(r, ColDeposito);
            if (deposito.trimmed().isEmpty()) deposito = cabecera;
            claves.append({deposito, g.TextMatrix(r, ColArticulo).trimmed(), g.TextMatrix(r, ColUnidad).trimmed()});
            textos.append(claves.last().IdDeposito + u'\x1f' + claves.last().IdArticulo + u'\x1f' +
                          claves.last().IdUnidad);
        }
        const QVector<double> saldos = Stock::ControlStockLineas(claves);
        for (qsizetype i = 0; i < textos.size(); ++i) saldosRecorrido_.insert(textos[i], saldos[i]);
    }
    // Each row's stock is read afresh as entering it reads it, and the
    // cursor ends on the last row's quantity, as a walk down the rows leaves
    // it: moving through every row on the way would only scroll and repaint
    // the grid and show details that the next row replaces.
    for (int r = 1; r <= n; ++r) escribeStockDeFila(r);
    if (n >= 1) {
        g.setRow(n);
        g.setCol(ColCantidad);
        // Its detail shows the stock just read, though the cursor stood there.
        detalleRecorrido_ = true;
    }
    for (int r = 1; r <= n; ++r) {
        const QString codigo = g.TextMatrix(r, ColArticulo);
        if (codigo.isEmpty()) {
            g.setRowData(r, 0);
            continue;
        }
        // A number the basket does not know was given for a basket since
        // gone or filled anew: the line takes a new one, as does a second
        // line that carries the same number.
        if (!conocidas.contains(g.RowData(r)) || dados.contains(g.RowData(r))) g.setRowData(r, ++numeroBorrador_);
        dados.insert(g.RowData(r));
        lineas.append({codigo, g.TextMatrix(r, ColUnidad), g.TextMatrix(r, ColCantidad), g.RowData(r)});
    }
    if (std::exchange(detalleRecorrido_, false)) muestraDetalle();
    return lineas;
}

QList<ReceptorBorrador::Linea> FrmMvFermiat::LineasNumeradas() const {
    QList<Linea> lineas;
    const Ui::FlexGrid& g = *MSFlexGrid2;
    for (int r = g.FixedRows(); r < g.Rows(); ++r) {
        const int numero = g.RowData(r);
        if (numero <= 0 || g.TextMatrix(r, ColArticulo).trimmed().isEmpty()) continue;
        lineas.append({g.TextMatrix(r, ColArticulo), g.TextMatrix(r, ColUnidad), g.TextMatrix(r, ColCantidad), numero});
    }
    return lineas;
}

bool FrmMvFermiat::AceptaBorrador() {
    if (!Grabando && MSFlexGrid2->isEnabled()) return confirmaEditor();
    Ui::MsgBox(Grabando ? QStringLiteral("El parte se está grabando: espere a que termine y vuelva a aceptar el "
                                         "borrador.")
                        : QStringLiteral("El parte todavía no recibe renglones: complete su cabecera y pulse "
                                         "\"Buscar\"; luego acepte el borrador."),
               Ui::vbOKOnly | Ui::vbInformation, QStringLiteral("Aviso al operador..."));
    return false;
}

void FrmMvFermiat::sigueBorrador() { StuffBorrador::SigueLineas(*this); }

int FrmMvFermiat::filaDeBorrador(int numero) const {
    const Ui::FlexGrid& g = *MSFlexGrid2;
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        if (g.RowData(r) == numero) return r;
    return -1;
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

bool FrmMvFermiat::tipeaDeBorrador(int fila, const QString& codigo, const QString& cantidad) {
    Ui::FlexGrid& g = *MSFlexGrid2;
    g.setRow(fila);
    g.setTextMatrix(fila, ColArticulo, codigo);
    g.setTextMatrix(fila, ColDescripcion, QString());
    g.setTextMatrix(fila, ColCantidad, cantidad);
    g.setCol(ColArticulo);
    MSFlexGrid2_DblClick();
    txtEdit2->setText(codigo);
    int tecla = Ui::vbKeyReturn;
    txtEdit2_KeyDown(tecla, 0);
    txtEdit2->hide();
    if (HayError) {
        // A refused code stays in its line as it came, without being checked
        // (and refused) a second time.
        g.setTextMatrix(fila, ColArticulo, codigo);
        return false;
    }
    // Its quantity, 1 for none, checked as a typed one is.
    const Numeros::CantidadTecleada leida = Numeros::LeeCantidadTecleada(cantidad);
    return cantidadDeBorrador(fila, leida.esNumero && leida.valor == 0 ? QStringLiteral("1") : cantidad);
}

void FrmMvFermiat::ObtieneBorrador() {
    const DevolucionBorrador devuelto = StuffBorrador::Devolucion();
    Ui::FlexGrid& g = *MSFlexGrid2;
    const Steps::Reporter reporta = [](const AppError& e) {
        Utilidades::CursorEspera(0);
        if (e.number() == 13) return Steps::AnswerIgnore;
        return Utilidades::MuestraError(e, Ui::vbAbortRetryIgnore | Ui::vbCritical, QStringLiteral("Especial"));
    };
    ++tomasDeBorrador_;
    // Where the editor is left open, as after typing the last line.
    int filaEditor = -1;
    bool sigue = Steps::run({
                                // An edit left open went into its line before the basket was taken.
                                [&] { txtEdit2->hide(); },
                                [&] { Utilidades::CursorEspera(1); },
                            },
                            reporta);
    // The lines removed in the basket go; the grid keeps one data row.
    for (int i = 0; sigue && i < devuelto.quitadas.size(); ++i) {
        const Steps::Step quita = [&] {
            const int fila = filaDeBorrador(devuelto.quitadas[i]);
            if (fila >= 0) ClsCmnCptes::QuitarFila(g, fila);
        };
        sigue = Steps::run({quita}, reporta);
    }
    // In the basket's order: a line the basket changed takes the change on
    // its own row, a line new to the report is typed after the last line.
    // Every other line stays as the report has it.
    using Cambio = DevolucionBorrador::Cambio;
    for (int i = 0; sigue && i < devuelto.lineas.size(); ++i) {
        const DevolucionBorrador::Linea& linea = devuelto.lineas[i];
        if (linea.origen > 0 && linea.cambio == Cambio::Ninguno) continue;
        int fila = -1;
        bool aceptado = false;
        const Steps::Step ubica = [&] {
            if (linea.origen > 0) {
                fila = filaDeBorrador(linea.origen);
                return;
            }
            fila = g.Rows() - 1;
            if (!g.TextMatrix(fila, ColArticulo).trimmed().isEmpty()) {
                g.setRows(g.Rows() + 1);
                fila = g.Rows() - 1;
            }
        };
        const Steps::Step escribe = [&] {
            if (fila < g.FixedRows()) return;
            if (linea.cambio == Cambio::Cantidad) {
                aceptado = cantidadDeBorrador(fila, linea.cantidad);
                return;
            }
            // Another article is another line: nothing of the old one
            // (work-order origin, lots) stays with it.
            if (linea.cambio == Cambio::Articulo)
                for (int c = 0; c < g.Cols(); ++c) g.setTextMatrix(fila, c, QString());
            aceptado = tipeaDeBorrador(fila, linea.articulo, linea.cantidad);
        };
        const Steps::Step despues = [&] {
            if (fila < g.FixedRows()) return;
            // The next new line goes on the next row, whatever became of this one.
            if (linea.origen == 0) g.setRows(g.Rows() + 1);
            filaEditor = aceptado ? fila : -1;
        };
        sigue = Steps::run({ubica, escribe, despues, [&] { Ui::AtiendePendientes(); }}, reporta);
    }
    if (!sigue) return;
    Utilidades::CursorEspera(0);
    // The last line typed or changed keeps its quantity open for a change.
    if (filaEditor > 0 && filaEditor < g.Rows()) {
        g.setRow(filaEditor);
        g.setCol(ColCantidad);
        MSFlexGrid2_DblClick();
        if (!txtEdit2->isHidden()) validado_ = {filaEditor, ColCantidad, txtEdit2->text()};
    }
}
