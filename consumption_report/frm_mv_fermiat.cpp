#include "consumption_report/frm_mv_fermiat.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDate>
#include <QKeySequence>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <QtMath>

#include "article_basket/stuff_borrador.h"
#include "article_lookup/frm_cons_articulos.h"
#include "common/carga_skin.h"
#include "common/conversiones.h"
#include "common/globals.h"
#include "common/inicia_sistema.h"
#include "common/numeros.h"
#include "common/regional.h"
#include "common/settings.h"
#include "common/utilidades.h"
#include "common/window_setup.h"
#include "consumption_report/saldo_aplicable.h"
#include "numbering/ast.h"
#include "platform/skins/skin_framework.h"
#include "platform/steps.h"
#include "platform/ui/barnix.h"
#include "platform/ui/check_box.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/frame.h"
#include "platform/ui/iconos.h"
#include "platform/ui/key_preview.h"
#include "platform/ui/keys.h"
#include "platform/ui/list_view.h"
#include "platform/ui/progress_bar.h"
#include "platform/ui/status_bar.h"
#include "platform/ui/text_box.h"
#include "platform/ui/twips.h"
#include "stock_posting/stock.h"
#include "voucher_class/cls_cmn_cptes.h"
#include "voucher_class/grilla_parte.h"

using namespace GrillaParte;

namespace {

FrmMvFermiat*& unica() {
    static FrmMvFermiat* ventana = nullptr;
    return ventana;
}

const QString kTitulo = QStringLiteral("Fermiat");
const QString kTituloAviso = QStringLiteral("Aviso al operador...");

// The header boxes: index, DataField, Tag, length and kind.
struct DefCampo {
    int indice;
    const char* dataField;
    const char* tag;
    int largo;
    int tipo;
};
const DefCampo kCampos[] = {
    {0, "FECHA", "Fecha", 10, Ui::TextBox::Fecha},
    {1, "IdDeposito", "V_TA_Deposito", 4, Ui::TextBox::Texto},
    {2, "IdTecnico", "V_TA_Tecnicos", 4, Ui::TextBox::Texto},
    {3, "FechaDesde", "Fecha", 10, Ui::TextBox::Fecha},
    {4, "P_SUCURSAL", "COMPROBANTES", 4, Ui::TextBox::Numerico},
    {5, "P_NUMERO", "COMPROBANTES", 8, Ui::TextBox::Numerico},
    {6, "P_LETRA", "COMPROBANTES", 1, Ui::TextBox::Texto},
    {7, "SUCURSAL", "COMPROBANTES", 4, Ui::TextBox::Numerico},
    {8, "NUMERO", "COMPROBANTES", 8, Ui::TextBox::Numerico},
    {9, "LETRA", "COMPROBANTES", 1, Ui::TextBox::Texto},
    {10, "IdMotivoStock", "V_TA_MotivoStock", 4, Ui::TextBox::Texto},
    {11, "ControladoPor", "", 50, Ui::TextBox::Texto},
};

// The columns of the open work-order list and their widths in twips.
const std::pair<QString, int> kColumnasLista[] = {
    {QStringLiteral("Orden Trabajo"), 1800},
    {QStringLiteral("Cuenta"), 1000},
    {QStringLiteral("Cliente"), 3400},
    {QStringLiteral("Fecha"), 1100},
};

}  // namespace

std::function<void()> FrmMvFermiat::FinProceso = [] { QCoreApplication::exit(0); };

FrmMvFermiat& FrmMvFermiat::instancia() {
    if (!unica()) unica() = new FrmMvFermiat;
    return *unica();
}

bool FrmMvFermiat::existe() { return unica() != nullptr; }

void FrmMvFermiat::libera() {
    delete unica();
    unica() = nullptr;
}

FrmMvFermiat::FrmMvFermiat(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FrmMvFermiat"));
    setWindowTitle(kTitulo);
    // A fixed border without minimise and maximise boxes.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(Ui::TwipsToPixels(9990), Ui::TwipsToPixels(7845));
    // The layout is measured for an 8-point text, as the suite's windows use.
    QFont letra = font();
    letra.setPointSize(8);
    setFont(letra);
    creaControles();
    conectaEdicion();
    new Ui::KeyPreview(this, [this](int& keyCode, int shift) { Form_KeyDown(keyCode, shift); });
}

FrmMvFermiat::~FrmMvFermiat() {
    if (unica() == this) unica() = nullptr;
    // An open lookup no longer hands its basket to this window.
    if (FrmConsArticulos::existe() && FrmConsArticulos::instancia().Receptor == this)
        FrmConsArticulos::instancia().Receptor = nullptr;
}

ClsCmnCptes& FrmMvFermiat::Clase() {
    if (!clase_) clase_ = std::make_unique<ClsCmnCptes>();
    return *clase_;
}

Ui::TextBox* FrmMvFermiat::Campo(const QString& dataField) const {
    const int i = AyudaFormulario::IndiceCampo(dataField, txtFields);
    return i < 0 ? nullptr : txtFields.item(i);
}

// ---------------------------------------------------------------- controls

void FrmMvFermiat::creaControles() {
    auto ubica = [](QWidget* w, int left, int top, int width, int height) {
        w->setGeometry(Ui::TwipsRect(left, top, width, height));
    };
    auto etiqueta = [&](QWidget* padre, const QString& texto, int left, int top, int width,
                        const QString& nombre = QString()) {
        auto* l = new QLabel(texto, padre);
        if (!nombre.isEmpty()) l->setObjectName(nombre);
        ubica(l, left, top, width, 285);
        return l;
    };

    // The toolbar: every button with a function key of its own, which the
    // window's key preview hands to it.
    Barnix1 = new Ui::Barnix(this);
    Barnix1->setObjectName(QStringLiteral("Barnix1"));
    ubica(Barnix1, -120, 0, 10095, 975);
    // The bar starts left of the window's edge: a blank as wide as the part
    // out of sight keeps its first button inside the window.
    auto* margen = new QWidget(Barnix1);
    margen->setFixedSize(Ui::TwipsToPixels(120), 1);
    Barnix1->addWidget(margen);
    const struct {
        const char* clave;
        const char* texto;
        const char* ayuda;
        QStyle::StandardPixmap icono;
        int tecla;
    } botones[] = {
        {"NUEVO", "Nuevo", "Nuevo parte", QStyle::SP_FileIcon, Ui::vbKeyF1 + 1},
        {"BORRAR", "Borrar", "Borrar el parte", QStyle::SP_TrashIcon, Ui::vbKeyF1 + 5},
        {"GRABAR", "Grabar", "Grabar el parte", QStyle::SP_DialogSaveButton, Ui::vbKeyF1 + 4},
        {"PLANILLA", "Planilla", "Planilla de movimientos", QStyle::SP_FileDialogDetailedView, Ui::vbKeyF1 + 6},
        {"CONSULTAR", "Consultar", "Consultar el campo", QStyle::SP_FileDialogContentsView, Ui::vbKeyF1 + 2},
        {"REPORTE", "Reporte", "Reportes de stock", QStyle::SP_FileDialogInfoView, Ui::vbKeyF1 + 7},
        {"CANCELAR", "Cancelar", "Abandonar la carga", QStyle::SP_DialogCancelButton, Ui::vbKeyF1 + 8},
        {"CERRAR", "Cerrar", "Cerrar el programa", QStyle::SP_DialogCloseButton, Ui::vbKeyF12},
    };
    for (const auto& b : botones)
        Barnix1->AgregaBoton(QString::fromLatin1(b.clave), QString::fromUtf8(b.texto), Ui::IconoEstandar(b.icono, this),
                             QString::fromUtf8(b.ayuda), b.tecla);
    connect(Barnix1, &Ui::Barnix::ButtonClick, this, [this](const QString& key) { Barnix1_click(key); });

    auto* borrador = new QToolButton(this);
    borrador->setObjectName(QStringLiteral("CmdBorrador"));
    borrador->setText(QStringLiteral("&Borrador"));
    borrador->setIcon(Ui::IconoEstandar(QStyle::SP_FileDialogListView, this));
    borrador->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    borrador->setToolTip(QStringLiteral("Artículos: consulta y borrador (Alt+B)"));
    ubica(borrador, 9120, 120, 855, 690);
    connect(borrador, &QToolButton::clicked, this, [this] { CmdBorrador_Click(); });
    CmdBorrador = borrador;

    // The report's header: the date and number, then the depot, the stock
    // reason and the technician each on a row of its own, so that their
    // descriptions show whole.
    FrmDatos = new Ui::Frame(QStringLiteral("Datos del Parte"), this);
    FrmDatos->setObjectName(QStringLiteral("FrmDatos"));
    ubica(FrmDatos, 0, 960, 6060, 1695);
    FrmParam = new Ui::Frame(QStringLiteral("Busqueda"), this);
    FrmParam->setObjectName(QStringLiteral("FrmParam"));
    ubica(FrmParam, 6045, 960, 3840, 1695);

    // Where each box goes: its frame (nullptr the window) and place. A
    // voucher's branch, number and letter boxes hold their 4 digits, 8 digits
    // and letter inside the skin's padding with the pixel a line edit keeps
    // after its text for the cursor: a box without it scrolls its first
    // character out of sight. The search frame takes the room its boxes need
    // from the report's data frame, and keeps a margin from the window's
    // right edge so that its border shows whole.
    const struct {
        int indice;
        Ui::Frame* marco;
        int left, top, width;
    } lugares[] = {
        {0, FrmDatos, 1230, 270, 1215}, {7, FrmDatos, 3870, 270, 615},  {8, FrmDatos, 4515, 270, 1050},
        {9, FrmDatos, 5595, 270, 375},  {1, FrmDatos, 1230, 630, 600},  {10, FrmDatos, 1230, 990, 600},
        {2, FrmDatos, 1230, 1350, 600}, {3, FrmParam, 2235, 270, 1215}, {4, FrmParam, 1800, 630, 615},
        {5, FrmParam, 2430, 630, 1035}, {6, FrmParam, 3480, 630, 315},  {11, nullptr, 1320, 6720, 8430},
    };
    for (const auto& l : lugares) {
        const DefCampo& def = kCampos[l.indice];
        QWidget* padre = l.marco ? static_cast<QWidget*>(l.marco) : this;
        auto* box = new Ui::TextBox(QStringLiteral("txtFields"), def.indice, padre);
        box->setDataField(QString::fromLatin1(def.dataField));
        box->setTag(QString::fromLatin1(def.tag));
        box->setMaxLength(def.largo);
        box->setTipoCampo(def.tipo);
        box->Move(l.left, l.top, l.width, 285);
        const int indice = def.indice;
        connect(box, &Ui::TextBox::GotFocus, this, [this, indice] { txtFields_GotFocus(indice); });
        connect(box, &Ui::TextBox::KeyDown, this,
                [this, indice](int& keyCode, int shift) { txtFields_KeyDown(indice, keyCode, shift); });
        // A report number typed (or pasted) by the storekeeper, even the one
        // proposed, is one they mean: the report stored under it is corrected.
        if (indice >= 7 && indice <= 9) connect(box, &QLineEdit::textEdited, this, [this] { numeroTipeado_ = true; });
        txtFields.Add(def.indice, box);
    }

    etiqueta(FrmDatos, QStringLiteral("Fecha:"), 120, 270, 1080);
    etiqueta(FrmDatos, QStringLiteral("Parte Nº :"), 2820, 270, 1020);
    etiqueta(FrmDatos, QStringLiteral("Deposito:"), 120, 630, 1080);
    LblDescDeposito = etiqueta(FrmDatos, QStringLiteral("..."), 1890, 630, 4080, QStringLiteral("LblDescDeposito"));
    etiqueta(FrmDatos, QStringLiteral("Motivo Stock"), 120, 990, 1080);
    lblMotivoStock = etiqueta(FrmDatos, QStringLiteral("..."), 1890, 990, 4080, QStringLiteral("lblMotivoStock"));
    etiqueta(FrmDatos, QStringLiteral("Entregado a:"), 120, 1350, 1080);
    LblTecnico = etiqueta(FrmDatos, QStringLiteral("..."), 1890, 1350, 4080, QStringLiteral("LblTecnico"));
    etiqueta(FrmParam, QStringLiteral("A Partir de la Fecha:"), 120, 270, 1860);
    etiqueta(FrmParam, QStringLiteral("Nº de Comprobante"), 120, 630, 1665);

    CmdBuscar = new QPushButton(QStringLiteral("&Buscar"), FrmParam);
    CmdBuscar->setObjectName(QStringLiteral("CmdBuscar"));
    ubica(CmdBuscar, 2265, 960, 1455, 330);
    connect(CmdBuscar, &QPushButton::clicked, this, [this] { CmdBuscar_Click(); });

    // The open work orders: items cannot be edited; a tick adds or removes
    // the work order's lines, a header click sorts.
    lvwDB = new Ui::ListView(this);
    lvwDB->setObjectName(QStringLiteral("lvwDB"));
    lvwDB->setCheckboxes(true);
    ubica(lvwDB, 0, 2640, 9975, 1455);
    for (const auto& [titulo, ancho] : kColumnasLista) lvwDB->ColumnHeaders().Add(titulo, ancho);
    connect(lvwDB, &Ui::ListView::ItemCheck, this, [this](const Ui::ListItem& item) { lvwDB_ItemCheck(item); });
    connect(lvwDB, &Ui::ListView::ColumnClick, this, [this](int index) { lvwDB_ColumnClick(index); });

    MSFlexGrid2 = new Ui::FlexGrid(this);
    MSFlexGrid2->setObjectName(QStringLiteral("MSFlexGrid2"));
    MSFlexGrid2->Move(0, 4080, 9975, 2655);
    connect(MSFlexGrid2, &Ui::FlexGrid::EnterCell, this, [this] { MSFlexGrid2_EnterCell(); });
    connect(MSFlexGrid2, &Ui::FlexGrid::Click, this, [this] { MSFlexGrid2_Click(); });

    txtEdit2 = new Ui::TextBox(this);
    txtEdit2->setObjectName(QStringLiteral("txtEdit2"));
    txtEdit2->setFrame(false);
    txtEdit2->hide();

    Label1 = etiqueta(this, QStringLiteral("Observaciones"), 60, 6720, 1230, QStringLiteral("Label1"));

    prgLoad = new Ui::ProgressBar(this);
    prgLoad->setObjectName(QStringLiteral("prgLoad"));
    ubica(prgLoad, 0, 7080, 9735, 255);
    prgLoad->hide();

    ChkCompleta = new Ui::CheckBox(QStringLiteral("Completar Cantidad con el Saldo a Aplicar"), this);
    ChkCompleta->setObjectName(QStringLiteral("ChkCompleta"));
    ubica(ChkCompleta, 0, 7320, 4560, 255);
    ChkImprimir = new Ui::CheckBox(QStringLiteral("Imprimir Comprobante Testigo de Carga"), this);
    ChkImprimir->setObjectName(QStringLiteral("ChkImprimir"));
    ubica(ChkImprimir, 4800, 7320, 4560, 255);

    StatusBar1 = new Ui::StatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->Panels().Add(-1, QString(), QString(), 6600, Ui::sbrSpring);
    StatusBar1->Panels().Add(-1, QStringLiteral("STOCK"), QString(), 3000);
    const int alto = StatusBar1->sizeHint().height();
    StatusBar1->setGeometry(0, height() - alto, width(), alto);

    SkinFramework1 = new SkinFramework(this);
    SkinFramework1->setObjectName(QStringLiteral("SkinFramework1"));

    // The editor and the basket button lie over the grid and the toolbar.
    CmdBorrador->raise();
    txtEdit2->raise();
    ordenTabulacion();
}

// The keyboard walk of the window: the report's header from its date, then
// the search, the list, the grid, the remarks and the check boxes.
void FrmMvFermiat::ordenTabulacion() {
    const char* orden[] = {"FECHA",  "SUCURSAL",   "NUMERO",    "LETRA",   "IdDeposito", "IdMotivoStock",
                           "IdTecnico", "FechaDesde", "P_SUCURSAL", "P_NUMERO", "P_LETRA"};
    QWidget* anterior = nullptr;
    auto sigue = [&anterior](QWidget* w) {
        if (!w) return;
        if (anterior) QWidget::setTabOrder(anterior, w);
        anterior = w;
    };
    for (const char* campo : orden) sigue(Campo(QString::fromLatin1(campo)));
    sigue(CmdBuscar);
    sigue(lvwDB);
    sigue(MSFlexGrid2);
    sigue(Campo(QStringLiteral("ControladoPor")));
    sigue(ChkCompleta);
    sigue(ChkImprimir);
    sigue(CmdBorrador);
}

// ---------------------------------------------------------------- load, reset, modes

bool FrmMvFermiat::Form_Load() {
    QString cadena;
    if (!ModGlobal::IniciaSistema(false, QString(), cadena, 3)) return false;

    Utilidades::PreparaFormulario(*this, 0);
    ModGlobal::ConfiguraFormulario(*this);
    ModGlobal::CargaSkin(*this);

    TablaActiva = QStringLiteral("V_MV_Stock");
    ChkCompleta->setValue(Ui::CheckBox::vbUnchecked);
    ChkImprimir->setValue(Ui::CheckBox::vbChecked);
    Inicializa();

    if (Ui::TextBox* deposito = Campo(QStringLiteral("idDeposito")))
        deposito->setText(ModGlobal::Cfg(QStringLiteral("DepositoDefault")));
    if (Ui::TextBox* motivo = Campo(QStringLiteral("IdMotivoStock")))
        motivo->setText(ModGlobal::Cfg(QStringLiteral("MotivoStockDefault")));

    // A launch parameter of at least 14 characters names a work order: its
    // fields are cut from the parameter as it came, before any trimming.
    if (gParametroAdicional.trimmed().size() < 14) return true;
    const QString p = gParametroAdicional;
    Campo(QStringLiteral("P_Sucursal"))
        ->setText(QStringLiteral("%1").arg(Utilidades::ValorEntero(p.mid(0, 4)), 4, 10, QLatin1Char('0')));
    Campo(QStringLiteral("P_Numero"))
        ->setText(QStringLiteral("%1").arg(Utilidades::ValorEntero(p.mid(4, 8)), 8, 10, QLatin1Char('0')));
    Campo(QStringLiteral("P_Letra"))->setText(p.mid(12, 1).trimmed());
    CmdBuscar->setEnabled(true);
    CmdBuscar_Click();
    ChkCompleta->setValue(Ui::CheckBox::vbChecked);
    if (lvwDB->ListItems().Count() >= 1) {
        Ui::ListItem primero = lvwDB->ListItems().Item(1);
        primero.setChecked(true);
        AgregarItem(true, primero.Key());
    }
    return true;
}

void FrmMvFermiat::Inicializa() {
    Steps::run(
        {
            [&] {
                Nuevo = Baja = Modifica = false;
                Clase().ComprobanteReemplazado.reset();
                cabeceraCargada_.clear();
            },
            [&] { AbrirRecordset(TablaActiva); },
            [&] {
                AyudaFormulario::InicializaCampos(txtFields, TablaActiva, gConexion().CadenaConexion());
                txtFields = AyudaFormulario::EnlazaFormulario(*this, QStringLiteral("txtfields"));
                // The binding walks the boxes by index; the window's own walk follows the screen.
                ordenTabulacion();
            },
            // The boxes are empty again: so are the descriptions beside them.
            [&] {
                for (QLabel* l : {LblDescDeposito, lblMotivoStock, LblTecnico}) MuestraDescripcion(l, QStringLiteral("..."));
            },
            [&] { InicializaGrids(); },
            // The next report's grid shows from its first line and column, its
            // code in view, as a new window's does; nothing is entered.
            [&] {
                Ui::FlexGrid& g = *MSFlexGrid2;
                const QSignalBlocker sinEventos(g);
                g.setRow(g.FixedRows());
                g.setCol(0);
                g.setTopRow(g.FixedRows());
                g.setLeftCol(0);
            },
            [&] {
                Campo(QStringLiteral("FECHA"))->setText(Regional::TextoFechaCorta(QDate::currentDate()));
            },
            [&] { DetalleOn(false); },
            [&] { lvwDB->ListItems().Clear(); },
            [&] { AsignaNroComprobante(); },
            [&] { CmdBuscar->setEnabled(false); },
            // The next report is typed from its date.
            [&] { Campo(QStringLiteral("FECHA"))->setFocus(); },
        },
        Utilidades::ReportaCon(QStringLiteral("Inicializa")), {.retry = true, .skipInvalidArgument = true});
}

void FrmMvFermiat::DetalleOn(bool On) {
    for (Ui::TextBox* box : txtFields.controls()) box->setEnabled(true);
    // Header mode offers a new report, its deletion and look-ups; line mode
    // saving, abandoning and look-ups.
    Barnix1->setSwitch(1, !On);
    Barnix1->setSwitch(2, On);
    Barnix1->setSwitch(3, On);
    Barnix1->setSwitch(6, true);
    Barnix1->setSwitch(7, false);
    Barnix1->setSwitch(8, !On);
    MSFlexGrid2->setEnabled(On);
    FrmParam->setEnabled(!On);
    FrmDatos->setEnabled(!On);
    campoReabierto_ = nullptr;
    // "&Buscar" and "&Borrador" share Alt+B: it is the search's while the
    // header is edited and the basket's once the report takes lines.
    CmdBorrador->setShortcut(On ? QKeySequence(Qt::ALT | Qt::Key_B) : QKeySequence());
    if (On) {
        MSFlexGrid2->setCol(0);
        Ui::AtiendePendientes();
    }
}

void FrmMvFermiat::CmdBuscar_Click() {
    if (!CargarListV()) return;
    DetalleOn(true);
    lvwDB->setFocus();
}

void FrmMvFermiat::Form_KeyDown(int& KeyCode, int Shift) {
    Barnix1->ProcesaTecla(KeyCode);
    if (KeyCode == Ui::vbKeyTab) tabEnCabecera(KeyCode, Shift);
}

// ---------------------------------------------------------------- open work orders

bool FrmMvFermiat::CargarListV() {
    // The filters first: a from-date that is no date is refused before
    // anything on screen changes.
    QString filtro;
    const QString numero = Campo(QStringLiteral("P_Numero"))->text().trimmed();
    if (!numero.isEmpty()) {
        const QString id = Campo(QStringLiteral("P_Sucursal"))->text().trimmed() + numero +
                           Campo(QStringLiteral("P_Letra"))->text().trimmed();
        filtro += QStringLiteral(" AND V_MV_Cpte.IdComprobante = ") +
                  Db::ConexionBD::FormateaLiteral(id, QStringLiteral("'"));
    }
    const QString desde = Campo(QStringLiteral("FechaDesde"))->text().trimmed();
    if (!desde.isEmpty()) {
        // Read as the box shows it, as every date box is.
        if (!ModGlobal::EsFecha(desde)) {
            Ui::MsgBox(QStringLiteral("La fecha \"%1\" no es válida: escríbala como %2.")
                           .arg(desde, Regional::OrdenFechaEnPalabras()),
                       Ui::vbOKOnly | Ui::vbCritical, kTituloAviso);
            return false;
        }
        filtro += QStringLiteral(" AND V_MV_Cpte.Fecha >= ") +
                  Db::ConexionBD::FormateaLiteral(ModGlobal::FechaDeSentencia(desde), QStringLiteral("'"));
    }

    lvwDB->ColumnHeaders().Clear();
    for (const auto& [titulo, ancho] : kColumnasLista) lvwDB->ColumnHeaders().Add(titulo, ancho);
    prgLoad->setValue(0);
    prgLoad->setMax(50);
    prgLoad->show();

    const QString sql =
        QStringLiteral("SELECT V_MV_Cpte.TC, V_MV_Cpte.IDCOMPROBANTE, V_MV_Cpte.IDCOMPLEMENTO, V_MV_Cpte.CUENTA, "
                       "V_MV_Cpte.FECHA,V_MV_Cpte.Nombre ") +
        QStringLiteral(" FROM V_MV_Cpte INNER JOIN V_MV_CpteInsumos ON V_MV_Cpte.TC = V_MV_CpteInsumos.TC AND "
                       "V_MV_Cpte.IDCOMPROBANTE = V_MV_CpteInsumos.IDCOMPROBANTE ") +
        QStringLiteral(" AND V_MV_Cpte.IdComplemento = V_MV_CpteInsumos.IdComplemento ") +
        QStringLiteral(" WHERE (V_MV_Cpte.FINALIZADA = 0) AND (V_MV_Cpte.TC = N'OT') ") + filtro +
        QStringLiteral(" GROUP BY V_MV_Cpte.TC, V_MV_Cpte.IDCOMPROBANTE, V_MV_Cpte.IDCOMPLEMENTO, V_MV_Cpte.CUENTA, "
                       "V_MV_Cpte.CUENTA, V_MV_Cpte.Fecha, V_MV_Cpte.Nombre");
    Db::RecordsetPtr rs;
    gConexion().AbreRecordset(sql, rs);

    // Sorting waits for the whole list: each item is then placed once.
    lvwDB->setSorted(false);
    lvwDB->setUpdatesEnabled(false);
    lvwDB->ListItems().Clear();
    for (; !rs->Eof(); rs->MoveNext()) {
        const int valor = prgLoad->Value() + 1;
        prgLoad->setValue(valor >= 50 ? 0 : valor);
        const QString texto = Utilidades::ValorCampoTexto(rs->Fields(1)) + u' ' +
                              Utilidades::ValorCampoTexto(rs->Fields(2));
        const QString clave = Utilidades::ValorCampoTexto(rs->Fields(0)).leftJustified(4) + texto;
        Ui::ListItem item = lvwDB->ListItems().Add(clave, texto);
        // A header without account, name or date still lists, that column empty.
        item.setSubItems(1, Utilidades::ValorCampoTexto(rs->Fields(3)));
        item.setSubItems(2, Utilidades::ValorCampoTexto(rs->Fields(5)));
        item.setSubItems(3, Utilidades::ValorCampoTexto(rs->Fields(4)));
    }
    rs.reset();
    prgLoad->hide();
    lvwDB->setSortKey(0);
    lvwDB->setSorted(true);
    // The work-order column widens when its texts need more room than it has.
    const int anchoOrden = lvwDB->columnWidth(0);
    lvwDB->resizeColumnToContents(0);
    if (lvwDB->columnWidth(0) < anchoOrden) lvwDB->setColumnWidth(0, anchoOrden);
    lvwDB->setUpdatesEnabled(true);
    return true;
}

void FrmMvFermiat::lvwDB_BeforeLabelEdit(int& Cancel) { Cancel = -1; }

void FrmMvFermiat::lvwDB_AfterLabelEdit(int& Cancel, const QString&) { Cancel = -1; }

void FrmMvFermiat::lvwDB_ColumnClick(int ColumnIndex) {
    lvwDB->setSortKey(ColumnIndex - 1);
    lvwDB->setSorted(true);
}

void FrmMvFermiat::lvwDB_ItemCheck(const Ui::ListItem& Item) {
    if (Item.Checked()) {
        lvwDB->update();
        AgregarItem(true, Item.Key());
    } else {
        AgregarItem(false, Item.Key());
    }
}

// ---------------------------------------------------------------- supply lines

void FrmMvFermiat::AgregarItem(bool Agrega, const QString& Orden) {
    if (Orden.trimmed().isEmpty()) return;
    const QString tc = Orden.left(4);
    const QString idComprobante = Orden.mid(4, 13);
    const QString idComplemento = Orden.mid(18);
    Ui::FlexGrid& grilla = *MSFlexGrid2;

    // A failing statement is reported and the answer decides (4 again, 5 the
    // next one, any other leaves); a cell out of the grid is passed over.
    bool salir = false;
    auto paso = [&](const Steps::Step& s) {
        if (salir) return false;
        salir = !Steps::run({s}, [](const AppError& e) {
            return e.number() == 381 ? Steps::AnswerIgnore : Utilidades::MuestraError(e);
        });
        return !salir;
    };
    auto esDeLaOrden = [&](int fila) {
        return grilla.TextMatrix(fila, ColOrden).compare(Orden, Qt::CaseInsensitive) == 0;
    };

    if (!Agrega) {
        // An edit open on one of the order's lines goes with it (the last
        // row is emptied rather than removed, so it must not stay over it).
        // What the cell did not hold yet was typed there: it is said to be
        // dropped. One the lines' arrival left open as the cell holds it
        // goes quietly.
        if (!txtEdit2->isHidden()) {
            const int filaEditor = grilla.FilaDeClave(lineaEditor_);
            if (filaEditor >= grilla.FixedRows() && esDeLaOrden(filaEditor)) {
                const QString texto = txtEdit2->text();
                txtEdit2->hide();
                validado_ = {};
                if (texto != grilla.TextMatrix(filaEditor, grilla.Col())) avisaEdicionPerdida(texto);
            }
        }
        for (int fila = grilla.Rows() - 1; fila >= 1 && !salir; --fila) {
            paso([&] {
                if (esDeLaOrden(fila)) ClsCmnCptes::QuitarFila(grilla, fila);
            });
        }
        // An edit left open on another line stays on that line.
        sigueEditor();
        sigueBorrador();
        return;
    }

    // A work order already in the grid is not added twice.
    for (int fila = 1; fila < grilla.Rows(); ++fila)
        if (esDeLaOrden(fila)) return;

    Db::RecordsetPtr lineas;
    QHash<qint64, double> entregado;
    if (!paso([&] {
            gConexion().AbreRecordset(
                QStringLiteral("select * from v_mv_Cpteinsumos where tc = ") +
                    Db::ConexionBD::FormateaLiteral(Utilidades::FormateaCodigo(tc, 4), QStringLiteral("'")) +
                    QStringLiteral(" and idcomprobante = ") +
                    Db::ConexionBD::FormateaLiteral(idComprobante, QStringLiteral("'")) +
                    QStringLiteral(" and IdComplemento = ") +
                    Db::ConexionBD::FormateaLiteral(Utilidades::ValorEntero(idComplemento), QStringLiteral("@")),
                lineas);
        }))
        return;
    if (!lineas || lineas->Eof()) return;
    // A stored report whose number the header holds is being corrected: its
    // own rows are not what is left to issue, since its save replaces them.
    // The number the window proposed is a new report's (the save moves it on
    // when another workstation has taken it meanwhile).
    QString corregido = numeroDeCabecera();
    if (esNumeroPropuesto(corregido)) corregido.clear();
    if (!paso([&] { entregado = SaldoAplicable::Entregado(gConexion(), idComprobante, corregido); })) return;

    // A line being typed in the last row keeps its row: the supply lines
    // start on a new one. The stock figure that entering any cell writes
    // (the basket's hand-over walks every row) is nobody's typing: a row
    // holding only that is still the empty entry row; one with an edit
    // open on it is not.
    paso([&] {
        const int ultima = grilla.Rows() - 1;
        if (!txtEdit2->isHidden() && grilla.FilaDeClave(lineaEditor_) == ultima &&
            !txtEdit2->text().trimmed().isEmpty()) {
            grilla.setRows(grilla.Rows() + 1);
            return;
        }
        for (int c = 0; c < grilla.Cols(); ++c)
            if (c != ColStock && !grilla.TextMatrix(ultima, c).trimmed().isEmpty()) {
                grilla.setRows(grilla.Rows() + 1);
                break;
            }
    });

    for (; !lineas->Eof() && !salir; lineas->MoveNext()) {
        const Db::Recordset& linea = *lineas;
        int fila = 0;
        paso([&] { fila = grilla.Rows() - 1; });
        paso([&] { grilla.setRow(fila); });
        paso([&] { grilla.setCol(ColDescripcion); });
        double saldo = 0;
        paso([&] {
            saldo = SaldoAplicable::Saldo(Utilidades::ValorCampoNumero(linea.Fields(QStringLiteral("Cantidad"))),
                                          entregado.value(linea.Fields(QStringLiteral("id")).toLongLong()));
        });
        paso([&] { escribeLinea(linea, Orden, saldo); });
        paso([&] { grilla.setCol(ColArticulo); });
        paso([&] { txtEdit2->setText(grilla.TextMatrix(fila, ColArticulo)); });
        paso([&] { MsflexGridEdt(grilla, *txtEdit2, Ui::vbKeyReturn); });
        paso([&] { CampoValida(*txtEdit2); });
        paso([&] { grilla.setRows(grilla.Rows() + 1); });
    }
}

void FrmMvFermiat::escribeLinea(const Db::Recordset& linea, const QString& Orden, double saldo) {
    Ui::FlexGrid& grilla = *MSFlexGrid2;
    const int fila = grilla.Row();
    auto texto = [&](const char* campo) {
        return Utilidades::ValorCampoTexto(linea.Fields(QString::fromLatin1(campo))).trimmed();
    };
    const double importe = Utilidades::ValorCampoNumero(linea.Fields(QStringLiteral("Importe")));
    const double cantidad = Utilidades::ValorCampoNumero(linea.Fields(QStringLiteral("Cantidad")));
    grilla.setTextMatrix(fila, ColArticulo, texto("IdArticulo"));
    grilla.setTextMatrix(fila, ColDescripcion, texto("Descripcion"));
    grilla.setTextMatrix(fila, ColUnidad, texto("IdUnidad"));
    Ui::TextBox* deposito = Campo(QStringLiteral("IdDeposito"));
    grilla.setTextMatrix(fila, ColDeposito, deposito ? deposito->text().trimmed() : QString());
    grilla.setTextMatrix(fila, ColImporte, textoNumero(importe));
    grilla.setTextMatrix(fila, ColTotal, textoNumero(importe * qAbs(cantidad)));
    grilla.setTextMatrix(fila, ColLinea, texto("id"));
    grilla.setTextMatrix(fila, ColOrden, Orden);

    // The article's tracking flags, its price and its stock come from the
    // article master when the line is validated below.
    grilla.setTextMatrix(fila, ColAplicable, textoNumero(saldo));
    grilla.setTextMatrix(fila, ColCantidad, ChkCompleta->Value() != Ui::CheckBox::vbUnchecked
                                                ? grilla.TextMatrix(fila, ColAplicable)
                                                : QStringLiteral("0"));
}

// ---------------------------------------------------------------- grid and editor

void FrmMvFermiat::InicializaGrids() {
    Ui::FlexGrid& g = *MSFlexGrid2;
    // The lines this report gave an open basket go with the report.
    StuffBorrador::SueltaLineas(*this);
    // The grid is laid out anew column by column: it draws and sets its
    // scroll bars once, when it is done.
    Ui::SinDibujo sinDibujo(g);
    Steps::run(
        {
            [&] { Clase().InicializaGrids(nullptr, &g, nullptr, nullptr, txtEdit2, nullptr, *this, QString()); },
            [&] { g.setColWidth(ColImporte, 0); },
            [&] { g.setTextMatrix(0, ColImporte, QStringLiteral("Importe")); },
            [&] { g.setColWidth(ColTotal, 0); },
            [&] { g.setTextMatrix(0, ColTotal, QStringLiteral("Total")); },
            [&] { g.setColWidth(ColAplicable, Ui::TextWidth(*this, QStringLiteral("XXXXXXXX"))); },
            [&] { g.setTextMatrix(0, ColAplicable, QStringLiteral("Aplicable")); },
            [&] { g.setColWidth(ColOrden, Ui::TextWidth(*this, QStringLiteral("XXXXXXXXXXXXXXXX"))); },
            [&] { g.setTextMatrix(0, ColOrden, QStringLiteral("Cpte Origen")); },
            [&] { g.Refresh(); },
            [&] { txtEdit2->hide(); },
            // The grid holds no line now: the status bar shows none either, as
            // when the window opened, rather than what its old cells left there.
            [&] { StatusBar1->Panels().Item(1).setText(QString()); },
            [&] {
                Ui::Panel stock = StatusBar1->Panels().Find(QStringLiteral("Stock"));
                if (!stock.isNull()) stock.setText(QString());
            },
        },
        Utilidades::ReportaCon(QStringLiteral("Inicializa")), {.retry = true, .skipInvalidArgument = true});
}

// ---------------------------------------------------------------- form recordset and number

void FrmMvFermiat::AbrirRecordset(const QString& lTablaActiva) {
    Steps::run({[&] {
                   gConexion().AbreRecordset(QStringLiteral("SELECT TOP 1 * FROM ") + lTablaActiva, RsFormulario,
                                             Db::adOpenDynamic, Db::adLockOptimistic);
               }},
               Utilidades::ReportaCon(QStringLiteral("Abrir Recordser")));
}

void FrmMvFermiat::AsignarDatos() {
    Ui::FlexGrid& g = *MSFlexGrid2;
    QString id;
    bool primera = true;
    bool vacio = false;
    std::vector<Steps::Step> pasos = {
        [&] { InicializaGrids(); },
        [&] { vacio = !RsFormulario || (RsFormulario->BOF() && RsFormulario->Eof()); },
    };
    if (!Steps::run(pasos, Utilidades::ReportaCon(QStringLiteral("Asignar Datos"))) || vacio) return;
    Steps::run(
        {
            [&] { RsFormulario->MoveFirst(); },
            [&] { id = Utilidades::ValorCampoTexto(RsFormulario->Fields(QStringLiteral("IdComprobante"))).trimmed(); },
            [&] {
                Campo(QStringLiteral("FECHA"))
                    ->setText(Utilidades::ValorCampoTexto(RsFormulario->Fields(QStringLiteral("fecha"))));
            },
            [&] { AyudaFormulario::LlenaCampos(txtFields, *RsFormulario); },
            [&] { Campo(QStringLiteral("SUCURSAL"))->setText(id.mid(0, 4)); },
            [&] { Campo(QStringLiteral("NUMERO"))->setText(id.mid(4, 8)); },
            [&] { Campo(QStringLiteral("LETRA"))->setText(id.mid(12, 1)); },
            [&] {
                for (; !RsFormulario->Eof(); RsFormulario->MoveNext()) {
                    if (!primera) g.setRows(g.Rows() + 1);
                    primera = false;
                    const int fila = g.Rows() - 1;
                    const Db::Recordset& r = *RsFormulario;
                    auto texto = [&](const char* c) {
                        return Utilidades::ValorCampoTexto(r.Fields(QString::fromLatin1(c))).trimmed();
                    };
                    const double cantidad = qAbs(Utilidades::ValorCampoNumero(r.Fields(QStringLiteral("Cantidad"))));
                    const double precio = Utilidades::ValorCampoNumero(r.Fields(QStringLiteral("PrecioVenta")));
                    g.setTextMatrix(fila, ColArticulo, texto("IdArticulo"));
                    g.setTextMatrix(fila, ColDescripcion, texto("Descripcion"));
                    g.setTextMatrix(fila, ColUnidad, texto("IdUnidad"));
                    g.setTextMatrix(fila, ColCantidad, textoNumero(cantidad));
                    g.setTextMatrix(fila, ColImporte, texto("PrecioVenta"));
                    g.setTextMatrix(fila, ColTotal, textoNumero(precio * cantidad));
                }
            },
        },
        Utilidades::ReportaCon(QStringLiteral("Asignar Datos")));
}

void FrmMvFermiat::AsignaNroComprobante() {
    QString sucursal, numero, letra = QStringLiteral("X");
    bool modificaNumeracion = false;
    // Verified against the stored vouchers; the type passes through the shared numbering first.
    ast::Obtener_Nro_Comprobante(QStringLiteral("PE"), sucursal, numero, letra, modificaNumeracion, true, QString(),
                                 QString(), false);
    Campo(QStringLiteral("SUCURSAL"))
        ->setText(QStringLiteral("%1").arg(Utilidades::ValorEntero(sucursal), 4, 10, QLatin1Char('0')));
    Campo(QStringLiteral("NUMERO"))
        ->setText(QStringLiteral("%1").arg(Utilidades::ValorEntero(numero), 8, 10, QLatin1Char('0')));
    Campo(QStringLiteral("LETRA"))->setText(letra.trimmed());
    numeroPropuesto_ = numeroDeCabecera();
    numeroTipeado_ = false;
}

// ---------------------------------------------------------------- close

void FrmMvFermiat::Form_Unload(int&) {
    const bool hecho = Steps::run(
        {
            [&] {
                if (RsFormulario) gConexion().CierraRecordset(RsFormulario);
            },
            [&] { hide(); },
        },
        Utilidades::ReportaCon(QStringLiteral("Form_Unload")));
    if (!hecho) return;
    // The window goes with the process; the access-log row keeps no exit time.
    if (unica() == this) unica() = nullptr;
    deleteLater();
    if (FinProceso) FinProceso();
}

void FrmMvFermiat::closeEvent(QCloseEvent* event) {
    // A save in progress holds the database's write lock: the window stays
    // until it has committed or rolled back.
    if (Grabando) {
        event->ignore();
        return;
    }
    int cancelar = 0;
    Form_Unload(cancelar);
    event->accept();
}
