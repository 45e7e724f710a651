/*
 * Lists a customer's charges with a pending amount, lets the user tick some and lower their
 * amounts, and leaves the ticked ones in the global gCargosAAplicar. The first show runs
 * Form_Load, which sets up the window and columns and then fills the rows for Cliente. An amount
 * changed from the right-button menu lives just in the list's text, and CmdAceptar_Click reads it
 * back from there. Aceptar and Esc both accept; the close box rejects and leaves the global
 * untouched. PintarFila is a separate helper that colours one row of a grid.
 */
#include "voucher_lookup/frm_ctrl_cargos_reales.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <memory>
#include <optional>

#include "common/conversiones.h"
#include "common/frm_menus.h"
#include "common/globals_inicio.h"
#include "common/numeros.h"
#include "common/regional.h"
#include "common/utilidades.h"
#include "common/window_setup.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/key_preview.h"
#include "platform/ui/keys.h"
#include "platform/ui/list_view.h"
#include "platform/ui/twips.h"
#include "voucher_lookup/cargos_a_aplicar.h"
#include "voucher_lookup/fila_elegida.h"

// Ends with one blank element after the accepted charges: two ticked rows give three elements and
// no ticks give one, so a reader must leave out the last.
std::vector<CargoAAplicar> gCargosAAplicar;

namespace {

const QString kTitulo = QStringLiteral("Control de Cargos Reales");

// An amount as the list shows it: the configured decimals, no thousands
// separators, right-aligned in 15 characters.
QString importeDeLista(const QString& importe) {
    return Utilidades::AlineaDerecha(ModGlobal::FmtMoneda(importe, -1, false), 15);
}

// A date as text: the short date, and the time when it has one.
QString textoFecha(const QVariant& valor) {
    // A null date becomes an error of its own cell, so the caller's reporter decides whether the
    // row goes on without it. Text that is no date is shown as it is.
    if (valor.isNull() || !valor.isValid()) throw AppError(94, QStringLiteral("Uso no válido de Null"));
    const QDateTime fecha = valor.toDateTime();
    if (!fecha.isValid()) return valor.toString();
    QString texto = Regional::TextoFechaCorta(fecha.date());
    // Midnight counts as having no time: 00:00:00 shows the date alone, 14:30 adds " 14:30:00".
    if (fecha.time() != QTime(0, 0)) texto += u' ' + fecha.time().toString(QStringLiteral("HH:mm:ss"));
    return texto;
}

// Reads the row the recordset stands on, so it must not be called at the end.
QString recortado(const Db::Recordset& rs, const char* campo) {
    return Utilidades::ValorCampoTexto(Utilidades::ValorCampo(rs.Fields(QString::fromLatin1(campo)))).trimmed();
}

}  // namespace

FrmCtrlCargosReales::FrmCtrlCargosReales(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmCtrlCargosReales"));
    setWindowTitle(QStringLiteral("Control de cargos Reales"));
    resize(Ui::TwipsToPixels(9615), Ui::TwipsToPixels(4620));
    QFont letraVentana = font();
    letraVentana.setPointSize(8);
    setFont(letraVentana);

    Label1 = new QLabel(QStringLiteral("Control de Cargos Reales"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(Ui::TwipsRect(0, 0, 9615, 255));
    Label1->setAlignment(Qt::AlignCenter);
    QFont letra(QStringLiteral("Times New Roman"));
    letra.setPointSizeF(8.25);
    letra.setBold(true);
    letra.setItalic(true);
    Label1->setFont(letra);
    // A label does not paint its background by default; without this the tooltip colours set below
    // would show in the letters alone.
    Label1->setAutoFillBackground(true);
    QPalette paleta = Label1->palette();
    paleta.setColor(QPalette::Window, paleta.color(QPalette::ToolTipBase));
    paleta.setColor(QPalette::WindowText, paleta.color(QPalette::ToolTipText));
    Label1->setPalette(paleta);

    ListView1 = new Ui::ListView(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setGeometry(Ui::TwipsRect(0, 240, 9615, 3975));
    ListView1->setCheckboxes(true);

    CmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    CmdAceptar->setObjectName(QStringLiteral("CmdAceptar"));
    CmdAceptar->setGeometry(Ui::TwipsRect(6720, 4320, 2895, 255));
    // Keeps Enter from pressing Aceptar while the focus is elsewhere.
    CmdAceptar->setAutoDefault(false);

    LblMensaje = new QLabel(
        QStringLiteral("Puede modifcar el Importe a Aplicar, seleccionandolo con el boton derecho del mouse..."), this);
    LblMensaje->setObjectName(QStringLiteral("LblMensaje"));
    LblMensaje->setGeometry(Ui::TwipsRect(120, 4320, 6495, 255));
    // Gives the whole hint even if the band still cuts it at the smallest letter size.
    LblMensaje->setToolTip(LblMensaje->text());

    connect(CmdAceptar, &QPushButton::clicked, this, [this] { CmdAceptar_Click(); });
    connect(ListView1, &Ui::ListView::MouseDown, this,
            [this](int b, int s, int x, int y) { ListView1_MouseDown(b, s, x, y); });
    new Ui::KeyPreview(this, [this](int& k, int s) { Form_KeyDown(k, s); });
}

FrmCtrlCargosReales::~FrmCtrlCargosReales() = default;

void FrmCtrlCargosReales::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Form_Load();
}

// Runs once, however often the window is shown. The columns must exist before the rows are loaded,
// and the hint is fitted last, when the setup calls have left the font and sizes as they will
// stay.
void FrmCtrlCargosReales::Form_Load() {
    if (cargado_) return;
    cargado_ = true;
    Utilidades::PreparaFormulario(*this, 0);
    ModGlobal::ConfiguraFormulario(*this);
    InicializaGrid();
    CargarDatos();
    Form_Resize();
    ajustaMensaje();
}

void FrmCtrlCargosReales::ajustaMensaje() {
    // The hint's band was measured for a narrower font than the desktop's:
    // its letters shrink until the whole hint fits the band.
    QFont letra = font();
    const int lugar = LblMensaje->contentsRect().width();
    // Shrinks by quarter points and stops at 5, so an 8 point font takes at most 12 rounds. A font
    // sized in pixels reports a point size of -1 and is left as it is.
    while (QFontMetrics(letra).horizontalAdvance(LblMensaje->text()) > lugar && letra.pointSizeF() > 5)
        letra.setPointSizeF(letra.pointSizeF() - 0.25);
    LblMensaje->setFont(letra);
}

void FrmCtrlCargosReales::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Form_Resize();
}

// The list and the title band follow the window's size; the button keeps to
// the bottom. The window's outer size is the measure.
void FrmCtrlCargosReales::Form_Resize() {
    // There is nothing to lay out until the list exists.
    if (!ListView1) return;
    const QSize marco = frameGeometry().size();
    const int ancho = Ui::PixelsToTwips(marco.width());
    const int alto = Ui::PixelsToTwips(marco.height());
    // The order matters for the last step, which gives the title the list's new width. An outer
    // frame of 9855 by 5075 twips yields the 9615 by 3975 list of the constructor; in a very small
    // window the sizes stop at 0 and do not go negative.
    Steps::runSkipping({
        [&] { ListView1->resize(Ui::TwipsToPixels(qMax(0, ancho - 240)), ListView1->height()); },
        [&] { ListView1->resize(ListView1->width(), Ui::TwipsToPixels(qMax(0, alto - 1100))); },
        [&] {
            // Counted up from the bottom of the outer frame: the button's height, the title's
            // height and 180 twips. The floor of 0 keeps the button from leaving the top of the
            // window.
            CmdAceptar->move(CmdAceptar->x(), qMax(0, Ui::TwipsToPixels(alto) - CmdAceptar->height() -
                                                          Label1->height() - Ui::TwipsToPixels(180)));
        },
        [&] { Label1->resize(ListView1->width(), Label1->height()); },
    });
}

// Esc accepts the ticked charges, unlike the close box. KeyCode is zeroed so that the dialog does
// not also take the key as its usual reject.
void FrmCtrlCargosReales::Form_KeyDown(int& KeyCode, int) {
    if (KeyCode != Ui::vbKeyEscape) return;
    KeyCode = 0;
    CmdAceptar_Click();
}

// The close box closes without accepting.
void FrmCtrlCargosReales::reject() { Descarga(QDialog::Rejected); }

// A visible dialog has to go through done() to end its modal loop; a hidden one just records the
// result.
void FrmCtrlCargosReales::Descarga(int resultado) {
    if (isVisible())
        QDialog::done(resultado);
    else
        setResult(resultado);
}

// The column order is fixed by its readers: "Importe Pendiente" is fourth, so SubItems(3) is the
// amount in CargarDatos, CambiaImporte and CmdAceptar_Click.
void FrmCtrlCargosReales::InicializaGrid() {
    static const struct {
        const char* titulo;
        int equis;
    } columnas[] = {
        {"Fecha", 14}, {"Matricula", 10}, {"Concepto", 25}, {"Importe Pendiente", 15}, {"Observaciones", 30}};
    std::vector<Steps::Step> pasos;
    pasos.push_back([this] { ListView1->ListItems().Clear(); });
    pasos.push_back([this] { ListView1->ColumnHeaders().Clear(); });
    for (const auto& c : columnas)
        pasos.push_back([this, c] {
            ListView1->ColumnHeaders().Add(QString::fromLatin1(c.titulo),
                                           Ui::TextWidth(*this, QString(c.equis, QLatin1Char('X'))));
        });
    Steps::run(pasos, Utilidades::ReportaCon(QStringLiteral("InicializaGrid")));
}

// Loads each row in a nested run, so an error in one cell is answered for that cell and the rest
// of the row can still be filled. An answer that ends the nested run also ends the loop through
// fin.
void FrmCtrlCargosReales::CargarDatos() {
    Db::RecordsetPtr rs;
    bool fin = false;
    const Steps::Reporter reporta = Utilidades::ReportaCon(QStringLiteral("CargarDatos"));
    Steps::run(
        {
            [&] {
                Label1->setText(Cliente + u' ' +
                                Utilidades::ValorCampoTexto(Utilidades::ValorCampo(gConexion().BuscaValor(
                                    QStringLiteral("ma_cuentas"), Cliente, QStringLiteral("Descripcion"),
                                    QStringLiteral("Codigo"), 8, QString()))));
            },
            [&] {
                // Rows without a SALDO are asked for too, because their full Importe is taken as
                // pending. The nolock hint reads without waiting for other sessions' locks, so
                // amounts not yet committed can appear.
                gConexion().AbreRecordset(
                    QStringLiteral("SELECT * FROM V_MV_CARGOSAPLICADOS  with(nolock)  WHERE CUENTA = ") +
                        Db::ConexionBD::FormateaLiteral(Cliente, QStringLiteral("'")) +
                        QStringLiteral(" AND ((SALDO <> 0) OR (SALDO IS NULL))"),
                    rs, Db::adOpenForwardOnly, Db::adLockReadOnly);
            },
            [&] {
                for (; !fin && rs && !rs->Eof(); rs->MoveNext()) {
                    Ui::ListItem item;
                    fin = !Steps::run(
                        {
                            [&] {
                                // The key is "D" plus the charge's id, such as "D12";
                                // CmdAceptar_Click drops the first character to get the id back.
                                item = ListView1->ListItems().Add(
                                    QStringLiteral("D") + Utilidades::ValorCampoTexto(
                                                              Utilidades::ValorCampo(rs->Fields(QStringLiteral("id"))))
                                                              .trimmed());
                            },
                            [&] { item.setText(textoFecha(rs->Fields(QStringLiteral("fecha")))); },
                            [&] { item.setSubItems(1, recortado(*rs, "Matricula")); },
                            [&] { item.setSubItems(2, recortado(*rs, "Concepto")); },
                            [&] {
                                // A null balance falls back to the charge's amount: Importe 500
                                // with no Saldo shows 500, with a Saldo of 120 it shows 120.
                                const QVariant saldo = rs->Fields(QStringLiteral("Saldo"));
                                const QVariant valor = saldo.isNull() ? rs->Fields(QStringLiteral("Importe")) : saldo;
                                const Moneda importe = Utilidades::ValorNumerico(Utilidades::ValorCampo(valor));
                                item.setSubItems(3, importeDeLista(Numeros::TextoPorDefecto(importe)));
                            },
                            [&] { item.setSubItems(4, recortado(*rs, "Observaciones")); },
                        },
                        reporta);
                }
            },
        },
        reporta);
    // Outside the steps, so the recordset is closed even when the reporter has cut the loading
    // short.
    if (rs) rs->Close();
}

// Acts on the right button (2) and just on a ticked row. The row comes from the list itself and
// not from the mouse position, which is unused.
void FrmCtrlCargosReales::ListView1_MouseDown(int Button, int, int, int) {
    Steps::run({[&] {
                   const Ui::ListItem elegido = FilaElegida(*ListView1);
                   if (elegido.isNull() || Button != 2 || !elegido.Checked()) return;
                   FrmMenus& menus = FrmMenus::instancia();
                   // A menu closed without a choice answers nothing, whatever
                   // an earlier menu answered.
                   menus.PRespuesta.clear();
                   // The answer comes back through the shared menu object and is read as soon as
                   // this call returns.
                   menus.PopupMenu(QStringLiteral("MNU_EmergenteXXVIII"));
                   if (menus.PRespuesta.compare(QLatin1String("CambiarImporte"), Qt::CaseInsensitive) == 0)
                       CambiaImporte();
               }},
               Utilidades::ReportaCon(QStringLiteral("Listview1_MouseDown")));
}

// The bound is the amount shown now, so a lowered amount cannot be raised again.
void FrmCtrlCargosReales::CambiaImporte() {
    Ui::ListItem elegido = FilaElegida(*ListView1);
    if (elegido.isNull()) return;
    const QString actual = elegido.SubItems(3);
    QString respuesta =
        Ui::InputBox(QStringLiteral("Ingrese el Nuevo Importe debe ser Menor o Igual a ") + actual, kTitulo, actual);
    // With 100 shown, 80 is taken, while 150 brings the message and puts 100 back. After 80 has
    // been taken, 90 is refused as well.
    if (Utilidades::ValorNumerico(respuesta) > Utilidades::ValorNumerico(actual)) {
        Ui::MsgBox(QStringLiteral("El Importe debe ser menor o igual al Importe original"),
                   Ui::vbOKOnly | Ui::vbCritical, QStringLiteral("Cambio de Importe"));
        respuesta = actual;
    }
    // A reply of zero or less changes nothing, so a charge is dropped by unticking it and not by a
    // zero amount. The new text is formatted like the loaded ones, and nothing is written to the
    // database here.
    if (Utilidades::ValorNumerico(respuesta) > Moneda()) elegido.setSubItems(3, importeDeLista(respuesta));
}

// Collects into a local vector and publishes it in the last step, so a run ended by the reporter
// leaves both the global and the open window as they were.
void FrmCtrlCargosReales::CmdAceptar_Click() {
    std::vector<CargoAAplicar> cargos;
    std::vector<Steps::Step> pasos;
    // The vector starts with one blank element, so back() is valid from the first charge on.
    pasos.push_back([&] { cargos.assign(1, CargoAAplicar{}); });
    const int total = ListView1->ListItems().Count();
    for (int i = 1; i <= total; ++i) {
        // A charge whose number does not fit is left out when the user goes on.
        auto id = std::make_shared<std::optional<qint16>>();
        // Turns "D12" into 12. The id must fit 16 bits, that is, not exceed 32767; if the
        // conversion fails, the optional stays empty.
        pasos.push_back([this, i, id] {
            const Ui::ListItem item = ListView1->ListItems().Item(i);
            if (item.Checked()) *id = Numeros::AEntero16(Numeros::Val(item.Key().mid(1)));
        });
        // Separate from the conversion, so that ignoring its error skips this charge: the empty
        // optional, shared by both steps, says so, as it does for an unticked row. Otherwise the
        // last element is filled and a new blank one put behind it.
        pasos.push_back([this, i, id, &cargos] {
            if (!id->has_value()) return;
            cargos.back().Id = **id;
            cargos.back().Importe = Utilidades::ValorNumerico(ListView1->ListItems().Item(i).SubItems(3));
            cargos.push_back(CargoAAplicar{});
        });
    }
    // The global is filled before the dialog ends, so it is ready when the opener regains control.
    pasos.push_back([&] {
        gCargosAAplicar = cargos;
        Descarga(QDialog::Accepted);
    });
    Steps::run(pasos, Utilidades::ReportaCon(QStringLiteral("CmdAceptar_Click")));
}

// The back colour applies to the grid's current cell, so the method walks the row cell by cell,
// column 0 included. The current column is put back afterwards, but the current row stays on Fila,
// which must be a row of the grid.
void FrmCtrlCargosReales::PintarFila(Ui::FlexGrid& MSFlexGrid1, long& Fila, long& Color) {
    const int columna = MSFlexGrid1.Col();
    MSFlexGrid1.setRow(int(Fila));
    for (int c = 0; c < MSFlexGrid1.Cols(); ++c) {
        MSFlexGrid1.setCol(c);
        MSFlexGrid1.setCellBackColor(Color);
    }
    MSFlexGrid1.setCol(columna);
}
