/*
 * Shows a modal list of stored vouchers and hands the picked row back through public fields.
 * Showing the window queues Form_Load, which runs ConsultaCptes; Buscar runs it again with the
 * texts of the two boxes. Each run turns TC into a base type and two flags, lays out the columns,
 * has Sentencia build the SQL and loads the rows while events keep running. Because of those
 * events a run can be overtaken, so it compares its own number in listado_ and the descargado_
 * flag before going on. Aceptar reads the chosen row by the same column order Encolumnar sets up,
 * then closes through Descarga like Cancelar.
 */
#include "voucher_lookup/frm_cons_comprobantes.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

#include "common/globals_inicio.h"
#include "common/script_runner.h"
#include "common/settings.h"
#include "common/utilidades.h"
#include "common/window_setup.h"
#include "platform/steps.h"
#include "platform/ui/image_list.h"
#include "platform/ui/keys.h"
#include "platform/ui/list_view.h"
#include "platform/ui/text_box.h"
#include "platform/ui/twips.h"
#include "voucher_lookup/fila_elegida.h"
#include "voucher_lookup/sentencia_consulta.h"
#include "voucher_lookup/tipos.h"

using ConsultaComprobantes::EsTipo;
using ConsultaComprobantes::EsTipoDe;

namespace {

// A 16 x 16 picture: a coloured badge with a short label.
QIcon insignia(const QColor& fondo, const QString& letras) {
    // A new pixmap holds undefined pixels, so it is cleared to transparent before painting;
    // otherwise the corners outside the rounded badge would show garbage.
    QPixmap imagen(16, 16);
    imagen.fill(Qt::transparent);
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(fondo.darker(140));
    p.setBrush(fondo);
    // The half-pixel inset keeps the one-pixel outline, centred on the edge from 0.5 to 15.5,
    // wholly inside the 16 pixels.
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    QFont letra = p.font();
    // Three letters need smaller type to fit: "OCG" is drawn 6 pixels high, "PR" 8.
    letra.setPixelSize(letras.size() > 2 ? 6 : 8);
    letra.setBold(true);
    p.setFont(letra);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, letras);
    return QIcon(imagen);
}

// The headers of each family of types: caption and width in capital X's.
struct Cabecera {
    // UTF-8 bytes, since captions such as "Nº Int." go beyond ASCII; Encolumnar decodes them.
    const char* titulo;
    // Turned into pixels by measuring a string of that many X's in the window, so the columns
    // follow its font.
    int equis;
};

}  // namespace

// Builds the controls and wires their signals, and runs no query: TC and filtro are set by the
// opener after construction and read once the window is shown.
FrmConsComprobantes::FrmConsComprobantes(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmConsComprobantes"));
    setWindowTitle(QStringLiteral("Consulta de Comprobantes"));
    // CustomizeWindowHint drops the default title bar buttons, so just the caption and the close
    // box asked for here appear.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(Ui::TwipsToPixels(9090), Ui::TwipsToPixels(5220));

    ImageList1 = new Ui::ImageList(this);
    ImageList1->setObjectName(QStringLiteral("ImageList1"));
    // ObtieneIndiceImagen looks these up by tag, and the position in this table is the index it
    // returns. "Generico" must stay in the table, or a type without a picture of its own gets
    // index 0.
    const struct {
        const char* tag;
        QColor color;
        const char* letras;
    } imagenes[] = {
        {"PR", QColor(0x2E7D32), "PR"}, {"Anulado", QColor(0xC62828), "X"},  {"Aprobado", QColor(0x1565C0), "✓"},
        {"FC", QColor(0x6A1B9A), "FC"}, {"NC", QColor(0xAD1457), "NC"},      {"ND", QColor(0x4E342E), "ND"},
        {"OT", QColor(0xEF6C00), "OT"}, {"Generico", QColor(0x607D8B), "C"}, {"T3", QColor(0x00838F), "T3"},
        {"OC", QColor(0x283593), "OC"}, {"OCG", QColor(0x558B2F), "OCG"},
    };
    for (const auto& i : imagenes)
        ImageList1->Add(insignia(i.color, QString::fromUtf8(i.letras)), QString(), QString::fromLatin1(i.tag));

    TxtNombre = new Ui::TextBox(this);
    TxtNombre->setObjectName(QStringLiteral("TxtNombre"));
    TxtNombre->Move(120, 120, 3615, 285);
    // This is real text and not a placeholder, so an untouched box passes these words on to
    // CondicionBusqueda.
    TxtNombre->setText(QStringLiteral("Buscar por nombre..."));
    TxtNombre->setToolTip(QStringLiteral("Ingrese parte del nombre buscado"));

    TxtNumero = new Ui::TextBox(this);
    TxtNumero->setObjectName(QStringLiteral("TxtNumero"));
    TxtNumero->Move(3840, 120, 3495, 285);
    // As with the name box, the listing receives this text until the user replaces it.
    TxtNumero->setText(QStringLiteral("Buscar por Numero..."));
    TxtNumero->setToolTip(QStringLiteral("Ingrese parte del numero buscado"));

    CmdBuscar = new QPushButton(QStringLiteral("&Buscar"), this);
    CmdBuscar->setObjectName(QStringLiteral("CmdBuscar"));
    // As tall as a desktop text needs inside the skin's padding, centred on
    // the search boxes' line and clear of the list.
    CmdBuscar->setGeometry(Ui::TwipsRect(7440, 75, 1575, 390));

    ListView1 = new Ui::ListView(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setGeometry(Ui::TwipsRect(0, 480, 9015, 4095));
    ListView1->setSmallIcons(ImageList1);

    CmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    CmdAceptar->setObjectName(QStringLiteral("CmdAceptar"));
    CmdAceptar->setGeometry(Ui::TwipsRect(2198, 4680, 2055, 495));
    CmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    CmdCancelar->setObjectName(QStringLiteral("CmdCancelar"));
    CmdCancelar->setGeometry(Ui::TwipsRect(4838, 4680, 2055, 495));
    // Enter and Esc act only where the window's events say.
    for (QPushButton* b : {CmdBuscar, CmdAceptar, CmdCancelar}) {
        // Qt makes push buttons in a dialog auto-default, which would let Enter press one of them
        // from another control.
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    // Each call places its second widget after its first, so the pairs have to be given in chain
    // order, starting at the list, which also gets the first focus.
    setTabOrder(ListView1, CmdAceptar);
    setTabOrder(CmdAceptar, CmdCancelar);
    setTabOrder(CmdCancelar, TxtNombre);
    setTabOrder(TxtNombre, TxtNumero);
    setTabOrder(TxtNumero, CmdBuscar);

    connect(CmdBuscar, &QPushButton::clicked, this, [this] { CmdBuscar_Click(); });
    connect(CmdAceptar, &QPushButton::clicked, this, [this] { CmdAceptar_Click(); });
    connect(CmdCancelar, &QPushButton::clicked, this, [this] { CmdCancelar_Click(); });
    connect(ListView1, &Ui::ListView::DblClick, this, [this] { ListView1_DblClick(); });
    // The key travels by reference, so a handler can change it for the control that sent it; the
    // text box handlers below rely on this.
    connect(ListView1, &Ui::ListView::KeyDown, this, [this](int& k, int s) { ListView1_KeyDown(k, s); });
    connect(ListView1, &Ui::ListView::ColumnClick, this, [this](int c) { ListView1_ColumnClick(c); });
    connect(TxtNombre, &Ui::TextBox::GotFocus, this, [this] { TxtNombre_GotFocus(); });
    connect(TxtNumero, &Ui::TextBox::GotFocus, this, [this] { TxtNumero_GotFocus(); });
    connect(TxtNombre, &Ui::TextBox::KeyPress, this, [this](int& k) { TxtNombre_KeyPress(k); });
    connect(TxtNumero, &Ui::TextBox::KeyPress, this, [this](int& k) { TxtNumero_KeyPress(k); });
}

FrmConsComprobantes::~FrmConsComprobantes() = default;

// ---- Window events -----------------------------------------------------------

void FrmConsComprobantes::showEvent(QShowEvent* event) {
    // May run more than once, and two shows in quick succession can queue two loads, because
    // cargado_ is set in Form_Load and not here.
    QDialog::showEvent(event);
    ListView1->setFocus();
    // The first listing runs once the window is on screen, inside its own
    // modal loop, so the user sees the rows arrive and can close it meanwhile.
    if (!cargado_)
        QMetaObject::invokeMethod(
            this, [this] { Form_Load(); }, Qt::QueuedConnection);
}

// The flag goes up before the listing starts: ConsultaCptes processes events, and a second queued
// call arriving then must find it already set.
void FrmConsComprobantes::Form_Load() {
    if (cargado_) return;
    cargado_ = true;
    ConsultaCptes();
}

// Drops the rows; the outputs stay, since the opener reads them after the window has closed.
void FrmConsComprobantes::Form_Unload() { ListView1->ListItems().Clear(); }

// Common exit of Aceptar, Cancelar and reject(). The flag is raised first, so a listing still
// loading sees it at its next check and stops. The dialog result is Rejected even after a choice,
// so the opener has to go by NroComprobante and not by the result code.
void FrmConsComprobantes::Descarga() {
    if (!descargado_) {
        descargado_ = true;
        Form_Unload();
    }
    if (isVisible()) QDialog::done(QDialog::Rejected);
}

// The close box enters here first. For a visible dialog the base handler then calls reject(),
// which comes to Descarga; the flag set here keeps the unload from running twice.
void FrmConsComprobantes::closeEvent(QCloseEvent* event) {
    if (!descargado_) {
        descargado_ = true;
        Form_Unload();
    }
    QDialog::closeEvent(event);
}

// Sends Qt's own way of dismissing a dialog through the same unload as the buttons.
void FrmConsComprobantes::reject() { Descarga(); }

void FrmConsComprobantes::keyPressEvent(QKeyEvent* event) {
    // No button answers Enter or Esc for the window.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The base class would reject on Esc or press a default button on Enter, so these keys
        // stop here. Enter in the list or in a search box has its own handler.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Can be pressed while an earlier listing is still loading; the new one then runs to its end
// inside the old one's event processing, and the old one stops when it resumes.
void FrmConsComprobantes::CmdBuscar_Click() { ConsultaCptes(); }

void FrmConsComprobantes::CmdCancelar_Click() { Descarga(); }

void FrmConsComprobantes::ListView1_DblClick() { CmdAceptar_Click(); }

// Enter on the list counts as Aceptar, which ends with the window closed.
void FrmConsComprobantes::ListView1_KeyDown(int& KeyCode, int) {
    if (KeyCode == Ui::vbKeyReturn) CmdAceptar_Click();
}

// Selects the text from the start, so the first key typed replaces the hint or the previous
// search.
void FrmConsComprobantes::TxtNombre_GotFocus() { TxtNombre->setSelection(0, TxtNombre->text().trimmed().size()); }

void FrmConsComprobantes::TxtNumero_GotFocus() { TxtNumero->setSelection(0, TxtNumero->text().trimmed().size()); }

// Enter walks from the name to the number and from there to the Buscar button, without searching
// by itself. Zeroing KeyAscii swallows the key.
void FrmConsComprobantes::TxtNombre_KeyPress(int& KeyAscii) {
    if (KeyAscii != 13) return;
    KeyAscii = 0;
    TxtNumero->setFocus();
}

void FrmConsComprobantes::TxtNumero_KeyPress(int& KeyAscii) {
    if (KeyAscii != 13) return;
    KeyAscii = 0;
    CmdBuscar->setFocus();
}

// Every click flips the order, whichever column it is on, and the list keeps
// sorting the rows a later search adds.
void FrmConsComprobantes::ListView1_ColumnClick(int columna) {
    // Sorting is off while order and key change, so the list is not sorted by a half-updated pair.
    ListView1->setSorted(false);
    ListView1->setSortOrder(ListView1->SortOrder() == Ui::lvwAscending ? Ui::lvwDescending : Ui::lvwAscending);
    // Columns count from 1 and sort keys from 0: a click on column 3 gives key 2, and column 1,
    // the item's own text, gives key 0.
    ListView1->setSortKey(columna - 1);
    ListView1->setSorted(true);
}

// Fills the outputs from the chosen row. SubItems(n) is column n + 1 of the layout Encolumnar
// picks for the type, so the two methods must change together. TC holds the base type by now, so
// "OT/PENDIENTES" is handled as "OT".
void FrmConsComprobantes::CmdAceptar_Click() {
    const Ui::ListItem elegido = FilaElegida(*ListView1);
    // Cleared first, so closing without a chosen row leaves the empty value that means no choice.
    // IdComplemento and Proveedor are not cleared and change just in the branches that set them.
    NroComprobante.clear();
    if (!elegido.isNull()) {
        const QString tc = TC;
        if (EsTipoDe(tc, {"OT", "NP", "FC", "RM", "ND", "NC", "NCFP", "OP", "FP", "GF"})) {
            // In the sales layout the second column is the voucher and the third its ID.
            NroComprobante = elegido.SubItems(1);
            IdComplemento = elegido.SubItems(2);
        } else if (EsTipoDe(tc, {"FCC", "NCC", "LNCC", "NCPE", "NDPR", "NCCP", "NDC", "LNDC", "RMC"})) {
            // The purchases layout has the supplier in third place, so it goes to Proveedor and
            // IdComplemento is left alone.
            NroComprobante = elegido.SubItems(1);
            Proveedor = elegido.SubItems(2);
        } else if (EsTipo(tc, "PR")) {
            NroComprobante = elegido.SubItems(1);
            IdComplemento = QStringLiteral("0");
        } else if (EsTipo(tc, "T3")) {
            // Here the first column, the item's own text, is the internal number, and that is what
            // goes back, not the voucher in the third column.
            NroComprobante = elegido.Text();
            IdComplemento = QStringLiteral("0");
        } else if (EsTipo(tc, "OC")) {
            // Ticked orders win over the chosen row: with 101 and 107 ticked the result is
            // "101,107", even if the cursor is on 105. With no tick the chosen row alone is
            // returned. Ticks count just when FilaElegida has also given a row.
            QStringList marcados;
            const int total = ListView1->ListItems().Count();
            for (int i = 1; i <= total; ++i) {
                const Ui::ListItem item = ListView1->ListItems().Item(i);
                if (item.Checked()) marcados << item.SubItems(2);
            }
            NroComprobante = marcados.isEmpty() ? elegido.SubItems(2) : marcados.join(u',');
            IdComplemento = QStringLiteral("0");
        } else {
            NroComprobante = elegido.SubItems(1);
        }
    }
    // Closes in either case; Aceptar without a row acts like Cancelar for an opener that checks
    // NroComprobante.
    Descarga();
}

// ---- Headers and pictures ------------------------------------------------------

void FrmConsComprobantes::Encolumnar(const QString& tipo) {
    // Chooses one header set by type and rebuilds the list's columns from it. The order inside
    // each set is a contract with the SubItems numbers read in CmdAceptar_Click.
    static const Cabecera transporte[] = {
        {"ID", 5}, {"COMPROBANTE", 15}, {"COMPLEMENTO", 6}, {"FECHA", 20}, {"CUENTA", 13}};
    static const Cabecera ventas[] = {{"FECHA", 20},  {"COMPROBANTE", 15}, {"ID", 5},
                                      {"NOMBRE", 21}, {"Referencia", 15},  {"IMPORTE", 10}};
    static const Cabecera compras[] = {{"FECHA", 13},  {"COMPROBANTE", 15}, {"PROVEEDOR", 15},
                                       {"NOMBRE", 21}, {"CONCEPTO", 21},    {"IMPORTE", 10}};
    static const Cabecera presupuestos[] = {{"FECHA", 13}, {"COMPROBANTE", 15}, {"NOMBRE", 21},
                                            {"ID", 5},     {"Referencia", 21},  {"IMPORTE", 10}};
    static const Cabecera terceros[] = {{"Nº Int.", 7}, {"FECHA", 13},    {"COMPROBANTE", 15},
                                        {"ID", 4},      {"FH Envio", 10}, {"FH Recep", 10}};
    static const Cabecera ordenes[] = {{"FECHA", 13},  {"PROVEEDOR", 13},   {"COMPROBANTE", 17},
                                       {"IMPORTE", 9}, {"COMENTARIOS", 15}, {"Inf. Recepción", 15}};
    static const Cabecera otros[] = {{"FECHA", 13},  {"COMPROBANTE", 15}, {"CUENTA", 15},
                                     {"NOMBRE", 21}, {"CONCEPTO", 21},    {"IMPORTE", 10}};

    // The fallback for a type no branch names. Six columns is the default count; the transport
    // set, with five, is the one that changes it.
    const Cabecera* desde = otros;
    int cuantas = 6;
    // This type arrives here because ConsultaCptes calls Encolumnar before it reduces "RM-T" to
    // "RM".
    if (EsTipo(tipo, "RM-T")) {
        desde = transporte;
        cuantas = 5;
    } else if (EsTipoDe(tipo, {"OT", "FC", "RM", "ND", "NC", "NCFP", "OP", "NP", "FP", "GF"})) {
        desde = ventas;
    } else if (EsTipoDe(tipo, {"FCC", "NCC", "LNCC", "NCCP", "NDC", "LNDC", "RMC", "NCPE", "NDPR"})) {
        desde = compras;
    } else if (EsTipo(tipo, "PR")) {
        desde = presupuestos;
    } else if (EsTipo(tipo, "T3")) {
        desde = terceros;
    } else if (EsTipo(tipo, "OC")) {
        desde = ordenes;
    }

    // One step per column, so the reporter's answer to an error concerns that column and not the
    // whole header.
    std::vector<Steps::Step> pasos;
    pasos.push_back([this] { ListView1->ColumnHeaders().Clear(); });
    for (int i = 0; i < cuantas; ++i) {
        // The steps run after this loop has ended, so each takes its own copy of the entry.
        const Cabecera c = desde[i];
        pasos.push_back([this, c] {
            ListView1->ColumnHeaders().Add(QString::fromUtf8(c.titulo),
                                           Ui::TextWidth(*this, QString(c.equis, QLatin1Char('X'))));
        });
    }
    Steps::run(pasos, [](const AppError& e) { return gConexion().RegistraError(e, QStringLiteral("Encolumnar")); });
}

// An exact tag match wins wherever it stands, ignoring case and outer blanks; the first "Generico"
// is remembered on the way for when none is found. With the pictures loaded above "fc" gives 4,
// and "RM", which has no tag, gives 8. Without a generic picture the result is 0.
int FrmConsComprobantes::ObtieneIndiceImagen(const QString& tipo) const {
    const QString buscado = tipo.trimmed();
    int generico = 0;
    for (int i = 1; i <= ImageList1->Count(); ++i) {
        const QString tag = ImageList1->Tag(i).trimmed();
        if (tag.compare(buscado, Qt::CaseInsensitive) == 0) return i;
        if (!generico && EsTipo(tag, "Generico")) generico = i;
    }
    return generico;
}

// ---- The listing -----------------------------------------------------------------

void FrmConsComprobantes::ConsultaCptes() {
    // Taking a new number outdates any listing still running. If listing 1 is processing events
    // and Buscar starts listing 2, listing 1 comes back to find listado_ at 2 and gives up.
    const int esteListado = ++listado_;
    // Error 380 is passed over; any other is reported without a routine name.
    auto reporta = [](const AppError& e) {
        if (e.number() == 380) return Steps::AnswerIgnore;
        return gConexion().RegistraError(e);
    };
    // Whether this listing has been replaced (a newer one, or the window closed).
    auto vigente = [this, esteListado] { return !descargado_ && listado_ == esteListado; };
    // A step cannot break off the run from inside, so it raises this flag and the later steps test
    // it.
    bool fin = false;
    QString sentencia;
    Db::RecordsetPtr rs;

    // List codes and what they stand for in the query. "RM/PENDIENTES_COMPRAS" becomes type "RMC"
    // with the pending flag, whereas "FC/ANTICIPOS" and "FP/PENDIENTES" give just the type and set
    // neither flag. A code not in the table stays in TC unchanged, with both flags false.
    static const struct {
        const char* codigo;
        const char* tipo;
        bool pendientes;
        bool transporte;
    } listas[] = {
        {"RM/PENDIENTES", "RM", true, false},   {"NP/PENDIENTES", "NP", true, false},
        {"OT/PENDIENTES", "OT", true, false},   {"RM/PENDIENTES_COMPRAS", "RMC", true, false},
        {"PR/PENDIENTES", "PR", true, false},   {"FC/ANTICIPOS", "FC", false, false},
        {"RM/TRANSPORTE", "RM-T", false, true}, {"FP/PENDIENTES", "FP", false, false},
    };

    Steps::run({
                   [&] {
                       ListView1->ListItems().Clear();
                       ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
                       // Reset on each run, because the tick boxes come back just for purchase
                       // orders, once the type is known.
                       ListView1->setCheckboxes(false);
                   },
                   [&] {
                       // Flags and type are worked out afresh each time. Opened on
                       // "OT/PENDIENTES", the first run leaves "OT" in TC; the next restores the
                       // full code from codigoLista_, so the pending flag is set again and not
                       // lost.
                       SoloPendientes = false;
                       EsTransporte = false;
                       // A search keeps the list the window was opened on.
                       if (!codigoLista_.isEmpty()) TC = codigoLista_;
                       for (const auto& l : listas)
                           if (EsTipo(TC, l.codigo)) {
                               codigoLista_ = TC;
                               TC = QString::fromLatin1(l.tipo);
                               SoloPendientes = l.pendientes;
                               EsTransporte = l.transporte;
                               break;
                           }
                   },
                   [&] {
                       if (EsTipo(TC, "OC")) ListView1->setCheckboxes(true);
                   },
                   [&] { Encolumnar(TC); },
                   [&] { Utilidades::PreparaFormulario(*this, 0); },
                   [&] { ModGlobal::ConfiguraFormulario(*this); },
                   [&] {
                       // Has to follow Encolumnar, which needs "RM-T" for its headers. From here
                       // on EsTransporte alone tells a transport list from a plain "RM" one.
                       if (EsTransporte) TC = QStringLiteral("RM");
                   },
                   [&] {
                       // The result is written back to the member, so a later search passes the
                       // already treated condition through here again.
                       if (ConsultaComprobantes::QuitaWhere(TC, EsTransporte))
                           filtro = ConsultaComprobantes::SinWhere(filtro);
                       ConsultaComprobantes::Pedido pedido;
                       pedido.TC = TC;
                       pedido.soloPendientes = SoloPendientes;
                       pedido.esTransporte = EsTransporte;
                       pedido.busqueda = ConsultaComprobantes::CondicionBusqueda(TxtNombre->text(), TxtNumero->text());
                       pedido.filtro = filtro;
                       // Setting and server date go in as functions, so nothing is looked up
                       // unless Sentencia calls them.
                       pedido.cfg = [](const QString& clave) { return ModGlobal::Cfg(clave); };
                       pedido.fechaServidor = [] { return ModGlobal::ObtieneFechaServidor(); };
                       sentencia = ConsultaComprobantes::Sentencia(pedido);
                   },
                   [&] {
                       // Setting the window up lets events run: it may have been
                       // closed, or searched again, meanwhile.
                       if (!vigente()) {
                           fin = true;
                           return;
                       }
                       // Rows are read once, from first to last, and not edited, so a
                       // forward-only, read-only cursor is enough.
                       gConexion().AbreRecordset(sentencia, rs_, Db::adOpenForwardOnly, Db::adLockReadOnly);
                       // A nested listing opens into rs_ too, so this one reads, and if overtaken
                       // closes, through its own pointer.
                       rs = rs_;
                       // BOF and Eof true together mean no rows; the list, cleared in the first
                       // step, stays empty.
                       if (rs && rs->BOF() && rs->Eof()) {
                           gConexion().CierraRecordset(rs_);
                           fin = true;
                       }
                   },
                   [&] {
                       if (fin || !rs) return;
                       while (!rs->Eof()) {
                           if (!AgregaFila(*rs, reporta)) {
                               fin = true;  // the recordset stays as it is
                               return;
                           }
                           bool sigue = true;
                           // The cursor moves before events run, and the check comes after them,
                           // since a click handled in between may have closed the window or
                           // started another listing.
                           const bool completa = Steps::run({
                                                                [&] { rs->MoveNext(); },
                                                                // A click can arrive while rows are still loading.
                                                                [&] { QCoreApplication::processEvents(); },
                                                                [&] { sigue = vigente(); },
                                                            },
                                                            reporta);
                           if (!completa) {
                               fin = true;
                               return;
                           }
                           if (!sigue) {
                               // Closed, or a newer listing took the list over.
                               rs->Close();
                               fin = true;
                               return;
                           }
                       }
                   },
                   [&] {
                       if (fin) return;
                       // rs_ is closed through the member just while it still belongs to this
                       // listing.
                       if (listado_ == esteListado) gConexion().CierraRecordset(rs_);
                   },
               },
               [&](const AppError& e) {
                   // An answer other than retry or ignore ends the listing, so fin is raised for
                   // any step still to come. Error 380 is answered with ignore and leaves fin as
                   // it was.
                   const int respuesta = reporta(e);
                   if (respuesta != Steps::AnswerRetry && respuesta != Steps::AnswerIgnore) fin = true;
                   return respuesta;
               });
}
