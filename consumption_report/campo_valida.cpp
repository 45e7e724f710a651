// The check of one field of the consumption report (a header box or a cell
// presented through the cell editor) and the check of the whole report that
// runs before a save.

#include <QHash>
#include <QPushButton>
#include <QSignalBlocker>
#include <utility>
#include <vector>

#include "common/utilidades.h"
#include "consumption_report/frm_mv_fermiat.h"
#include "platform/steps.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/status_bar.h"
#include "platform/ui/text_box.h"
#include "stock_posting/stock.h"
#include "voucher_class/cls_cmn_cptes.h"
#include "voucher_class/grilla_parte.h"

using namespace GrillaParte;

namespace {

// The data names that may not be left blank. A data name is mandatory when
// it occurs anywhere in this text, so the grid's "Deposito" is mandatory too.
const QString kObligatorios = QStringLiteral(
    "FECHA,FECHAESTINICIO,FECHAESTFIN,SUCURSAL,NUMERO,LETRA,NOMBRE,DOMICILIO,LOCALIDAD,CODIGOPOSTAL,MATRICULA,"
    "MODELO,SERIE,CUENTA,IDDEPOSITO");

bool esIgual(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

// Whether a data name is mandatory, worked out once for each of the few
// data names the window's boxes and columns have: a save asks it at every
// empty cell.
bool esObligatorio(const QString& dato) {
    static QHash<QString, bool> vistos;
    auto it = vistos.constFind(dato);
    if (it == vistos.cend()) it = vistos.insert(dato, kObligatorios.contains(dato, Qt::CaseInsensitive));
    return *it;
}

// Which of the line's own rules a data name takes, worked out once for each
// data name as above; the header's rules take the others.
enum class Regla { Articulo, Unidad, Deposito, Cantidad, Cabecera };
Regla reglaDe(const QString& dato) {
    static QHash<QString, Regla> vistos;
    auto it = vistos.constFind(dato);
    if (it == vistos.cend()) {
        const Regla regla = esIgual(dato, "IdArticulo") ? Regla::Articulo
                            : esIgual(dato, "IdUnidad") ? Regla::Unidad
                            : esIgual(dato, "Deposito") ? Regla::Deposito
                            : esIgual(dato, "Cantidad") ? Regla::Cantidad
                                                        : Regla::Cabecera;
        it = vistos.insert(dato, regla);
    }
    return *it;
}

}  // namespace

void FrmMvFermiat::habilitaBuscar(bool conFecha) {
    // Asked at every cell a save checks: the texts are looked at, not copied.
    auto lleno = [](const Ui::TextBox* box) {
        if (!box) return false;
        const QString texto = box->text();
        return !QStringView(texto).trimmed().isEmpty();
    };
    int& enPasada = buscarPasada_[conFecha ? 1 : 0];
    bool habilitado = false;
    if (pasadaGrilla_ && enPasada >= 0)
        habilitado = enPasada == 1;
    else if (conFecha)
        habilitado = lleno(txtFields.item(0)) && lleno(txtFields.item(1)) && lleno(txtFields.item(2));
    else
        habilitado = lleno(Campo(QStringLiteral("IdDeposito"))) && lleno(Campo(QStringLiteral("IdTecnico")));
    if (pasadaGrilla_) enPasada = habilitado ? 1 : 0;
    // A save asks at every cell it checks, nearly always for what the button
    // has already: it is set only when that changes.
    if (CmdBuscar->testAttribute(Qt::WA_ForceDisabled) == habilitado) CmdBuscar->setEnabled(habilitado);
}

QString FrmMvFermiat::textoDe(const Ui::TextBox& campo) const {
    return textoPasada_ && &campo == txtEdit2 ? *textoPasada_ : campo.text();
}

void FrmMvFermiat::ponTexto(Ui::TextBox& campo, const QString& texto) {
    // Cut to the box's length, as the box itself would take it.
    if (textoPasada_ && &campo == txtEdit2)
        *textoPasada_ = texto.left(campo.maxLength());
    else
        campo.setText(texto);
}

void FrmMvFermiat::detallePendiente() {
    if (detallePasada_ < 0) return;
    const int fila = std::exchange(detallePasada_, -1);
    Clase().MuestraDetalleArticulos(*MSFlexGrid2, *StatusBar1, 1, fila);
}

void FrmMvFermiat::CampoValida(Ui::TextBox& Campo) {
    HayError = false;
    // What the steps share, taken by them as one reference: a save checks
    // thousands of cells, and steps that hold more are each put on the heap.
    struct Chequeo {
        Ui::TextBox& campo;
        const QString texto;
        const QString dato;
        QString rechazo;
        // An error that kept a step from finishing leaves the value unchecked,
        // and an unchecked value is never taken as a good one.
        bool incompleta = false;
        // The rule the save's pass gave, taken by this check alone: a check
        // that a box or dialog of this one brings about works its own out.
        const int reglaDada;
    } c{Campo, recortado(textoDe(Campo)), recortado(Campo.DataField()), {}, false, std::exchange(reglaPasada_, -1)};
    const bool completa = Steps::run({
                                         [this] { habilitaBuscar(false); },
                                         [&c] {
                                             if (c.texto.isEmpty() && !c.dato.isEmpty() && esObligatorio(c.dato))
                                                 c.rechazo = QStringLiteral("Se debe informar el Campo: ") + c.dato;
                                         },
                                         [this, &c] {
                                             if (!c.rechazo.isEmpty()) return;
                                             switch (c.reglaDada >= 0 ? Regla(c.reglaDada) : reglaDe(c.dato)) {
                                                 case Regla::Articulo:
                                                     c.rechazo = validaArticulo(c.campo);
                                                     break;
                                                 case Regla::Unidad:
                                                     c.rechazo = validaUnidad(c.texto);
                                                     break;
                                                 case Regla::Deposito:
                                                     c.rechazo = validaDepositoLinea(c.texto);
                                                     break;
                                                 case Regla::Cantidad:
                                                     c.rechazo = validaCantidad(c.campo);
                                                     break;
                                                 case Regla::Cabecera:
                                                     c.rechazo = validaCabecera(c.dato, c.campo);
                                                     break;
                                             }
                                         },
                                         [this, &c] {
                                             if (c.rechazo.isEmpty()) habilitaBuscar(true);
                                         },
                                     },
                                     [this, &c](const AppError& error) {
                                         if (antesDeAviso_) antesDeAviso_();
                                         const int respuesta =
                                             Utilidades::ReportaCon(QStringLiteral("CAMPO_VALIDA"))(error);
                                         if (respuesta != Steps::AnswerRetry) c.incompleta = true;
                                         return respuesta;
                                     });
    if (!completa || c.incompleta) {
        HayError = true;
        return;
    }
    if (!c.rechazo.isEmpty()) {
        HayError = true;
        if (antesDeAviso_) antesDeAviso_();
        Ui::MsgBox(c.rechazo, Ui::vbOKOnly | Ui::vbCritical, QStringLiteral("Aviso al operador..."));
        return;
    }
    // What the editor holds now has passed: committing it needs no second check.
    if (&Campo == txtEdit2) validado_ = {MSFlexGrid2->Row(), MSFlexGrid2->Col(), textoDe(Campo)};
}

bool FrmMvFermiat::Datosvalidos() {
    HayError = false;
    // A value still open in the editor is checked and committed first.
    if (!confirmaEditor()) return false;

    {
        // The boxes are checked as they stand: the number's check brings no
        // stored header over what the screen holds now.
        struct Marca {
            bool& activa;
            explicit Marca(bool& a) : activa(a) { activa = true; }
            ~Marca() { activa = false; }
        } marca(validandoParaGrabar_);
        for (int indice : txtFields.indexes()) {
            CampoValida(txtFields(indice));
            if (HayError) {
                reabreCabecera(txtFields(indice));
                return false;
            }
        }
    }
    cierraCabecera();
    if (!lineasAlDepositoDeCabecera()) return false;

    Ui::FlexGrid& g = *MSFlexGrid2;
    Ui::TextBox& editor = *txtEdit2;
    const int filas = g.Rows();
    const int columnas = g.Cols();
    if (filas <= g.FixedRows()) return true;

    // Every cell is presented through the editor with its column's data
    // name; a column without one has no rule, and checking it would only set
    // the search button as the next checked cell sets it again.
    // (The editor is hidden: its text is set once, not cleared first.) What
    // the editor takes for each column is worked out once.
    struct Propiedades {
        QString dato, tag;
        Regla regla;
        // Whether a blank cell of the column ends its line's check.
        bool codigo;
        // A column whose cells no rule refuses, blank or not (the
        // description, the amount, the origin): its check would only pass
        // them, setting the search button as the cells around it set it.
        bool sinRegla;
    };
    std::vector<Propiedades> propiedades(static_cast<size_t>(columnas));
    std::vector<int> conDato;
    for (int columna = 0; columna < columnas; ++columna) {
        editor.setDataField(QString());
        editor.setTag(QString());
        TextPropiedades(editor, columna);
        if (editor.DataField().isEmpty()) {
            propiedades[size_t(columna)] = {editor.DataField(), editor.Tag(), Regla::Cabecera, false, false};
            continue;
        }
        const QString dato = recortado(editor.DataField());
        const Regla regla = reglaDe(dato);
        propiedades[size_t(columna)] = {editor.DataField(), editor.Tag(), regla,
                                        esIgual(editor.DataField(), "IdArticulo"),
                                        regla == Regla::Cabecera && !cabeceraConRegla(dato) && !esObligatorio(dato)};
        conDato.push_back(columna);
    }
    auto presenta = [&](int fila, int columna) {
        const bool enGrilla = columna >= 0 && columna < columnas;
        editor.setDataField(enGrilla ? propiedades[size_t(columna)].dato : QString());
        editor.setTag(enGrilla ? propiedades[size_t(columna)].tag : QString());
        ponTexto(editor, g.textoCelda(fila, columna));
    };

    // Moving the current cell would read the line's stock at every cell: the
    // cell events wait until the pass is over, and the stock of every line
    // checked is read then, all lines at once, for the depot, article and
    // unit the line holds where its last cell was entered.
    QVector<Stock::ClaveSaldo> claves;
    QVector<int> filasLeidas;
    claves.reserve(filas);
    filasLeidas.reserve(filas);
    // The header's box is found once: the pass changes no header box.
    const Ui::TextBox* depositoCabecera = Campo(QStringLiteral("IdDeposito"));
    auto entra = [&](int fila) {
        QString deposito = g.textoCelda(fila, ColDeposito);
        if (enBlanco(deposito)) deposito = depositoCabecera ? depositoCabecera->text() : QString();
        Stock::ClaveSaldo clave{std::move(deposito), recortado(g.textoCelda(fila, ColArticulo)),
                                recortado(g.textoCelda(fila, ColUnidad))};
        if (!filasLeidas.isEmpty() && filasLeidas.back() == fila)
            claves.back() = std::move(clave);
        else {
            filasLeidas.append(fila);
            claves.append(std::move(clave));
        }
    };
    int columnaFinal = 0;
    // Where the storekeeper left the cursor: a pass that refuses nothing
    // leaves it there.
    const int filaAntes = g.Row();
    const int columnaAntes = g.Col();
    {
        const QSignalBlocker sinEventos(g);
        // The grid does not draw while the pass walks it: bringing every cell
        // into view and repainting it as it goes would cost more than its
        // checks. It draws again, as it was, however the pass ends.
        Ui::SinDibujo sinDibujo(g);
        // A hidden column is no cell to stand on: the nearest one to its left
        // that shows takes its place (to its right when none does).
        auto queSeVe = [&](int columna) {
            if (!g.isColumnHidden(columna)) return columna;
            const int izquierda = g.columnaVisible(columna, -1);
            const int derecha = g.columnaVisible(columna, 1);
            return izquierda >= 0 ? izquierda : derecha >= 0 ? derecha : columna;
        };
        // Drawing again, the view is left where the walk would have left it:
        // down from the first line to the one the pass is on, then along that
        // line's checked cells to the given one (one that shows).
        auto aLaVista = [&](int hasta) {
            hasta = queSeVe(hasta);
            if (!sinDibujo.restaura()) return;
            const int fin = g.Row();
            g.setRow(g.FixedRows());
            g.setRow(fin);
            for (int columna : conDato) {
                g.setCol(columna);
                if (columna == hasta) break;
            }
            g.setCol(hasta);
        };
        // A box shown during the pass finds the grid drawn, on its cell.
        struct Aviso {
            std::function<void()>& gancho;
            Aviso(std::function<void()>& g, std::function<void()> f) : gancho(g) { gancho = std::move(f); }
            ~Aviso() { gancho = nullptr; }
        } aviso(antesDeAviso_, [&] {
            // The box finds the editor and the status bar as a check of
            // every cell in turn would have left them.
            if (textoPasada_) editor.setText(*textoPasada_);
            detallePendiente();
            aLaVista(g.Col());
        });
        // Lowered however the pass ends, a failure that leaves it included.
        // The hidden editor would lay out the text of every cell it is given;
        // with nothing to display it skips that, and shows the last cell's
        // text as usual once the pass is over.
        struct Pasada {
            FrmMvFermiat& f;
            const QLineEdit::EchoMode eco;
            // Setting the echo mode changes these too; both come back as they were.
            const Qt::InputMethodHints pistas;
            explicit Pasada(FrmMvFermiat& v)
                : f(v), eco(v.txtEdit2->echoMode()), pistas(v.txtEdit2->inputMethodHints()) {
                f.pasadaGrilla_ = true;
                f.columnaRechazada_ = -1;
                f.articulosLeidos_ = false;
                f.buscarPasada_[0] = f.buscarPasada_[1] = -1;
                f.txtEdit2->setEchoMode(QLineEdit::NoEcho);
                f.textoPasada_ = f.txtEdit2->text();
                f.detallePasada_ = -1;
                f.depositoPasada_.reset();
                f.totalPasada_.reset();
            }
            ~Pasada() {
                f.detallePendiente();
                // The editor takes the last cell's text, as if it had been
                // given every one.
                const QString ultimo = std::move(*f.textoPasada_);
                f.textoPasada_.reset();
                f.depositoPasada_.reset();
                f.totalPasada_.reset();
                f.txtEdit2->setText(ultimo);
                f.txtEdit2->setEchoMode(eco);
                f.txtEdit2->setInputMethodHints(pistas);
                f.pasadaGrilla_ = false;
                f.columnaRechazada_ = -1;
                f.articulosLeidos_ = false;
                f.buscarPasada_[0] = f.buscarPasada_[1] = -1;
                f.articulosPasada_.clear();
                f.clavesPasada_.clear();
                f.unidadesPasada_.clear();
            }
        } pasada(*this);
        for (int fila = g.FixedRows(); fila < filas && !HayError; ++fila) {
            g.setRow(fila);
            columnaFinal = columnas - 1;
            int previa = -1;
            for (int columna : conDato) {
                g.setCol(columna);
                // Of the cells the key is made of, only the article's check
                // rewrites any (the line's depot and unit): the key a cell
                // enters with is the one its line had after that check.
                if (previa < 0 || previa == ColArticulo) entra(fila);
                previa = columna;
                presenta(fila, columna);
                // A line without an article code is no line: it is not checked
                // (an article cell of blanks only counts as empty too).
                if (propiedades[size_t(columna)].codigo && enBlanco(textoDe(editor))) {
                    columnaFinal = columna;
                    break;
                }
                if (propiedades[size_t(columna)].sinRegla) {
                    // What its check would leave: the cell passed as it stands.
                    validado_ = {g.Row(), g.Col(), textoDe(editor)};
                    continue;
                }
                reglaPasada_ = int(propiedades[size_t(columna)].regla);
                CampoValida(editor);
                if (HayError) {
                    columnaFinal = columnaRechazada_ >= 0 ? columnaRechazada_ : columna;
                    break;
                }
            }
            if (!HayError && columnaFinal == columnas - 1) entra(fila);
        }
        // The cell the pass ends on: the refused one, or, when every line
        // passed, the one the storekeeper left current (a later refusal of
        // the save points at a cell of its own, or at none); the next keys go
        // to a cell that shows.
        if (HayError) {
            columnaFinal = queSeVe(columnaFinal);
            g.setCol(columnaFinal);
            aLaVista(columnaFinal);
            celdaRechazada_ = {g.ClaveFila(g.Row()), columnaFinal};
        } else {
            g.setRow(filaAntes);
            g.setCol(queSeVe(columnaAntes));
        }
    }

    const QVector<double> saldos = Stock::ControlStockLineas(claves);
    for (int i = 0; i < filasLeidas.size(); ++i)
        g.setTextMatrix(
            filasLeidas[i], ColStock,
            textoNumero(saldos[i] + tomadoDeLinea(claves[i].IdDeposito, claves[i].IdArticulo, claves[i].IdUnidad)));
    ControlActivo = txtEdit2;
    muestraDetalle();
    return !HayError;
}
