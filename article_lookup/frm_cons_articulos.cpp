#include "article_lookup/frm_cons_articulos.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QPalette>
#include <QPixmapCache>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <utility>

#include "common/barra_estado.h"
#include "common/carga_skin.h"
#include "common/globals.h"
#include "common/inicia_sistema.h"
#include "common/registro_acceso.h"
#include "common/settings.h"
#include "common/utilidades.h"
#include "platform/skins/skin_framework.h"
#include "platform/steps.h"
#include "platform/ui/check_box.h"
#include "platform/ui/etiqueta_recortada.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/frame.h"
#include "platform/ui/iconos.h"
#include "platform/ui/image_list.h"
#include "platform/ui/key_preview.h"
#include "platform/ui/keys.h"
#include "platform/ui/list_view.h"
#include "platform/ui/status_bar.h"
#include "platform/ui/tab_control.h"
#include "platform/ui/text_box.h"
#include "platform/ui/tree_view.h"
#include "platform/ui/twips.h"
#include "voucher_class/cls_cmn_cptes.h"

namespace {

FrmConsArticulos*& unica() {
    static FrmConsArticulos* ventana = nullptr;
    return ventana;
}

// The next lookup, its controls made while the program waited: never loaded
// nor shown, as a new one is. The timer that makes it.
FrmConsArticulos*& preparada() {
    static FrmConsArticulos* ventana = nullptr;
    return ventana;
}
QPointer<QTimer>& preparacion() {
    static QPointer<QTimer> timer;
    return timer;
}

// The boxes of the window: index, DataField, Tag, length (0 none), initial
// text and tooltip.
struct DefCampo {
    int indice;
    const char* dataField;
    const char* tag;
    int largo;
    const char* texto;
    const char* ayuda;
};
const DefCampo kCampos[] = {
    {0, "DescripcionArticulo", "DescripcionArticulo", 0, "", "Ingrese el Nombre o parte del Nombre buscado  [Shift D]"},
    {1, "DescripcionRubro", "V_TA_RUBROS", 0, "", "Ingrese el Nombre o parte del Nombre buscado [Shift R]"},
    {2, "DescripcionTipo", "V_ta_tipoarticulo", 0, "", "Ingrese el Nombre o parte del Nombre buscado [Shift M]"},
    {3, "CLASE", "", 0, "1", ""},
    {4, "NombreProveedor", "VT_PROVEEDORES", 0, "", "Ingrese el Nombre o parte del Nombre buscado [Shift N]"},
    {5, "Codigo", "V_MA_ARTICULOS", 25, "", "Ingrese el Código o Parte del Código buscado [Shift A]"},
    {6, "DescripcionFamilia", "V_TA_FAMILIAS", 0, "", "Ingrese el Nombre o parte del Nombre buscado [Shift F]"},
    {7, "LISTA", "V_MA_PRECIOSCAB", 4, "1", "Si no informa la lista, se toma el Maestro de Articulos"},
    {8, "CVENTA", "V_TA_Cpra_Vta", 0, "1", ""},
    {9, "NOMBRE", "V_CPTES_MODELO_CAB", 50, "", "Para guardar un borrador debe asignarle un nombre"},
    {10, "DETALLE", "", 50, "", ""},
    {11, "CodigoArtProveedor", "", 0, "", "Ingrese el Codigo Articulo del Proveedor  [Shift P]"},
};

// The Shift+letter shortcuts to the filter boxes.
const std::pair<int, const char*> kAtajos[] = {
    {'A', "Codigo"},          {'D', "DescripcionArticulo"}, {'F', "DescripcionFamilia"}, {'M', "DescripcionTipo"},
    {'N', "NombreProveedor"}, {'P', "CodigoArtProveedor"},  {'R', "DescripcionRubro"},
};

// The command buttons of the top band, from the right edge: name, caption,
// design left and width.
struct DefBoton {
    const char* nombre;
    const char* titulo;
    int izquierda;
    int ancho;
};
const DefBoton kBotonesSuperiores[] = {
    {"CmdCancelar", "&Cerrar", 9300, 1140},
    {"CmdExpExcel", "&Exportar Excel", 7800, 1500},
    {"CmdConsultar", "F5 C&onsulta", 6500, 1300},
    {"CmdAceptaCierra", "F2-Aceptar y Cerrar", 4600, 1900},
    {"cmdDescargar", "Descargar Imagenes", 2700, 1900},
};
// Where the price context's descriptions begin, and the least room they keep
// beside the buttons before the buttons' captions take two lines.
constexpr int kDescripciones = 2490;
constexpr int kLugarDescripciones = 1500;

// A caption broken into two lines at the blank nearest its middle (a caption
// without blanks stays as it is).
QString enDosLineas(const QString& titulo) {
    int corte = -1;
    for (int i = 0; i < titulo.size(); ++i)
        if (titulo[i] == u' ' && (corte < 0 || std::abs(2 * i - titulo.size()) < std::abs(2 * corte - titulo.size())))
            corte = i;
    if (corte < 0) return titulo;
    QString partido = titulo;
    partido[corte] = u'\n';
    return partido;
}

// The boxes of the price context, whose leaving repeats the last load.
bool esContextoPrecio(int indice) { return indice == 7 || indice == 3 || indice == 8; }

// A size the window system refuses, as a step of the layout that is skipped.
int medida(int twips) {
    if (twips < 0) throw AppError(380, QStringLiteral("Invalid property value"));
    return twips;
}

int tw(int pixels) { return Ui::PixelsToTwips(pixels); }
int px(int twips) { return Ui::TwipsToPixels(twips); }

void ubica(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(Ui::TwipsRect(left, top, width, height));
}
void ponLeft(QWidget* w, int left) { w->move(px(left), w->y()); }
void ponTop(QWidget* w, int top) { w->move(w->x(), px(top)); }
void ponWidth(QWidget* w, int width) { w->resize(px(medida(width)), w->height()); }
void ponHeight(QWidget* w, int height) { w->resize(w->width(), px(medida(height))); }
int izqDe(const QWidget* w) { return tw(w->x()); }
int arribaDe(const QWidget* w) { return tw(w->y()); }
int anchoDe(const QWidget* w) { return tw(w->width()); }
int altoDe(const QWidget* w) { return tw(w->height()); }

// The height, at most `alto` pixels, at which a grid shows whole data rows
// under its header whatever its scroll position: a row cut at the bottom
// would stand half under the horizontal scroll bar. The bar is counted
// whenever the columns may not fit beside a vertical bar, as rows come and
// go after the layout.
int altoDeFilasEnteras(const Ui::FlexGrid& g, int alto) {
    if (g.Rows() <= g.FixedRows()) return alto;
    const int fila = px(g.RowHeight(g.FixedRows()));
    if (fila <= 0) return alto;
    int cabecera = 0;
    for (int r = 0; r < g.FixedRows(); ++r) cabecera += px(g.RowHeight(r));
    int columnas = 0;
    for (int c = 0; c < g.Cols(); ++c) columnas += px(g.ColWidth(c));
    const int marco = 2 * g.frameWidth();
    const int barraVertical = g.verticalScrollBar()->sizeHint().width();
    const int barra = columnas > g.width() - marco - barraVertical ? g.horizontalScrollBar()->sizeHint().height() : 0;
    const int datos = alto - marco - cabecera - barra;
    if (datos < fila) return alto;
    return alto - datos % fila;
}

}  // namespace

std::function<void()> FrmConsArticulos::FinProceso = [] { QCoreApplication::exit(0); };

FrmConsArticulos& FrmConsArticulos::instancia() {
    if (!unica()) unica() = preparada() ? std::exchange(preparada(), nullptr) : new FrmConsArticulos;
    return *unica();
}

bool FrmConsArticulos::existe() { return unica() != nullptr; }

void FrmConsArticulos::libera() {
    delete unica();
    unica() = nullptr;
    if (preparacion()) preparacion()->stop();
    delete preparada();
    preparada() = nullptr;
}

void FrmConsArticulos::PreparaSiguiente() {
    auto* app = QCoreApplication::instance();
    if (!app || preparada()) return;
    if (!preparacion()) {
        auto* timer = new QTimer(app);
        timer->setSingleShot(true);
        timer->setInterval(0);
        QObject::connect(timer, &QTimer::timeout, app, [] {
            if (!preparada() && !QCoreApplication::closingDown()) preparada() = new FrmConsArticulos;
        });
        // What the process keeps goes with it.
        QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] {
            delete std::exchange(preparada(), nullptr);
        });
        preparacion() = timer;
    }
    preparacion()->start();
}

FrmConsArticulos::FrmConsArticulos(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FrmConsArticulos"));
    setWindowTitle(QStringLiteral("Consulta de Articulos"));
    setWindowFlag(Qt::Window);
    QFont letra = font();
    letra.setPointSize(8);
    setFont(letra);
    resize(px(10560), px(7770));
    setWindowState(Qt::WindowMaximized);
    creaControles();
    creaControlesImagenes();
    preparaBorrador();
    new Ui::KeyPreview(this, [this](int& keyCode, int shift) { Form_KeyDown(keyCode, shift); });
}

FrmConsArticulos::~FrmConsArticulos() {
    if (unica() == this) unica() = nullptr;
    // The controls go after this class's part of the window: the box that
    // has the focus then loses it, and its events must not reach a window
    // that is no longer whole.
    for (QObject* control : findChildren<QObject*>()) QObject::disconnect(control, nullptr, this, nullptr);
    // The report opens a new lookup on every "Borrador": nothing the toolkit
    // worked out for this one's controls under the skin is to stay behind.
    SkinFramework::ReleaseWindow(this);
    // The toolkit keeps the pictures it drew for this window's controls
    // (their frames, gradients and icons under the skin's colours), named
    // after this window's own palettes: no later window draws with those
    // again, and the report opens a new lookup on every "Borrador". They go
    // with it; what the other windows need is drawn again when they next paint.
    QPixmapCache::clear();
}

ClsCmnCptes& FrmConsArticulos::Clase() {
    if (!clase_) clase_ = std::make_unique<ClsCmnCptes>();
    return *clase_;
}

Ui::TextBox* FrmConsArticulos::Campo(const QString& dataField) const {
    const int i = AyudaFormulario::IndiceCampo(dataField, txtFields);
    return i < 0 ? nullptr : txtFields.item(i);
}

// ---------------------------------------------------------------- controls

void FrmConsArticulos::creaControles() {
    auto etiqueta = [](QWidget* padre, const QString& texto, int l, int t, int w, const QString& nombre = QString()) {
        auto* e = new QLabel(texto, padre);
        if (!nombre.isEmpty()) e->setObjectName(nombre);
        ubica(e, l, t, w, 285);
        return e;
    };
    auto boton = [this](QWidget* padre, const char* nombre, const QString& texto, int l, int t, int w, int h) {
        auto* b = new QPushButton(texto, padre);
        b->setObjectName(QString::fromLatin1(nombre));
        ubica(b, l, t, w, h);
        b->setFocusPolicy(Qt::StrongFocus);
        Q_UNUSED(this);
        return b;
    };
    auto caja = [this](QWidget* padre, int indice, int l, int t, int w) {
        const DefCampo& def = *std::find_if(std::begin(kCampos), std::end(kCampos),
                                            [indice](const DefCampo& d) { return d.indice == indice; });
        auto* box = new Ui::TextBox(QStringLiteral("txtFields"), indice, padre);
        box->setDataField(QString::fromLatin1(def.dataField));
        box->setTag(QString::fromUtf8(def.tag));
        if (def.largo > 0) box->setMaxLength(def.largo);
        box->setText(QString::fromUtf8(def.texto));
        box->setToolTip(QString::fromUtf8(def.ayuda));
        box->Move(l, t, w, 285);
        connect(box, &Ui::TextBox::GotFocus, this, [this, indice] { txtFields_GotFocus(indice); });
        connect(box, &Ui::TextBox::LostFocus, this, [this, indice] {
            // "Cerrar" and "Exportar Excel" leave the box without its validation event.
            QWidget* destino = QApplication::focusWidget();
            if (destino != CmdCancelar && destino != CmdExpExcel) txtFields_Validate(indice);
            txtFields_LostFocus(indice);
        });
        connect(box, &Ui::TextBox::KeyDown, this,
                [this, indice](int& keyCode, int shift) { txtFields_KeyDown(indice, keyCode, shift); });
        txtFields.Add(indice, box);
        return box;
    };

    // Pictures shared by the trees and the list: rubro, brand, supplier (and
    // in the list: article in the basket), article.
    ImageList1 = new Ui::ImageList(this);
    ImageList1->setObjectName(QStringLiteral("ImageList1"));
    ImageList1->Add(Ui::IconoEstandar(QStyle::SP_DirIcon, this));
    ImageList1->Add(Ui::IconoEstandar(QStyle::SP_FileDialogDetailedView, this));
    ImageList1->Add(Ui::IconoEstandar(QStyle::SP_DialogApplyButton, this));
    ImageList1->Add(Ui::IconoEstandar(QStyle::SP_FileIcon, this));
    ImageArticulos = new Ui::ImageList(this);
    ImageArticulos->setObjectName(QStringLiteral("ImageArticulos"));

    // Top band: the price context and the command buttons.
    etiqueta(this, QStringLiteral("Lista de Precios"), 60, 90, 1740);
    caja(this, 7, 1830, 60, 600);
    etiqueta(this, QStringLiteral("Clase de Precio"), 60, 420, 1740);
    caja(this, 3, 1830, 390, 600);
    etiqueta(this, QStringLiteral("Condicion de Venta:"), 60, 750, 1740);
    caja(this, 8, 1830, 720, 600);
    QFont negrita = font();
    negrita.setBold(true);
    // The descriptions read whole where the window gives them room, cut
    // with an ellipsis where it does not.
    auto descripcion = [&](int t, const char* nombre) {
        auto* l = new Ui::EtiquetaRecortada(QStringLiteral("..."), this);
        l->setObjectName(QString::fromLatin1(nombre));
        ubica(l, kDescripciones, t, 3000, 285);
        l->setFont(negrita);
        return l;
    };
    LblDescLPrecios = descripcion(90, "LblDescLPrecios");
    LblDescClasePrecio = descripcion(420, "LblDescClasePrecio");
    LblDescCondicionVenta = descripcion(750, "LblDescCondicionVenta");

    QPushButton** botones[] = {&CmdCancelar, &CmdExpExcel, &CmdConsultar, &CmdAceptaCierra, &cmdDescargar};
    for (int i = 0; i < int(std::size(botones)); ++i) {
        const DefBoton& def = kBotonesSuperiores[i];
        *botones[i] = boton(this, def.nombre, QString::fromUtf8(def.titulo), def.izquierda, 60, def.ancho, 855);
    }
    CmdCancelar->setIcon(Ui::IconoEstandar(QStyle::SP_DialogCloseButton, this));
    CmdExpExcel->setToolTip(QStringLiteral("Exportar a Excel"));
    CmdAceptaCierra->setToolTip(QStringLiteral("Acepta y Cierra"));
    chkImagenes = new Ui::CheckBox(QStringLiteral("Ver imagenes"), this);
    chkImagenes->setObjectName(QStringLiteral("chkImagenes"));
    ubica(chkImagenes, 7800, 935, 1500, 240);
    connect(CmdCancelar, &QPushButton::clicked, this, [this] { CmdCancelar_Click(); });
    connect(CmdAceptaCierra, &QPushButton::clicked, this, [this] { CmdAceptaCierra_Click(); });

    // Left: the trees, and below them the advanced filters.
    SSTab1 = new Ui::TabControl(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    ubica(SSTab1, 60, 1200, 3900, 4120);
    TreeView1 = new Ui::TreeView;
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setImages(ImageList1);
    TreeView2 = new Ui::TreeView;
    TreeView2->setObjectName(QStringLiteral("TreeView2"));
    TreeView2->setImages(ImageList1);
    for (auto [arbol, titulo] :
         {std::pair{TreeView1, QStringLiteral("&Rubros")}, {TreeView2, QStringLiteral("&Familias")}}) {
        auto* pagina = new QWidget;
        arbol->setParent(pagina);
        ubica(arbol, 30, 30, 3780, 3720);
        SSTab1->addTab(pagina, titulo);
    }
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int) { SSTab1_Click(); });
    connect(TreeView1, &Ui::TreeView::NodeClick, this, [this](const Ui::TreeNode& n) { TreeView1_NodeClick(n); });
    connect(TreeView2, &Ui::TreeView::NodeClick, this, [this](const Ui::TreeNode& n) { TreeView2_NodeClick(n); });
    connect(TreeView1, &Ui::TreeView::Collapse, this, [this](const Ui::TreeNode& n) { TreeView1_Collapse(n); });
    // Node texts and list items are never edited in place.
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView2->setEditTriggers(QAbstractItemView::NoEditTriggers);

    FrmFiltros = new Ui::Frame(QStringLiteral("Filtros Avanzados"), this);
    FrmFiltros->setObjectName(QStringLiteral("FrmFiltros"));
    ubica(FrmFiltros, 60, 5420, 3900, 3150);
    const struct {
        int indice;
        const char* rotulo;
    } filtros[] = {{5, "Codigo &Articulo"},  {0, "&Descripción"},     {1, "Descrip. &Rubro"},  {2, "Descrip. &Marca"},
                   {6, "Descrip. &Familia"}, {4, "&Nombre Proveed."}, {11, "Artic.&Proveedor"}};
    int fila = 0;
    for (const auto& f : filtros) {
        const int t = 240 + fila++ * 300;
        Ui::TextBox* box = caja(FrmFiltros, f.indice, 1680, t, 2100);
        QLabel* l = etiqueta(FrmFiltros, QString::fromUtf8(f.rotulo), 90, t, 1560);
        l->setBuddy(box);
    }
    auto* opcion0 = new QRadioButton(QStringLiteral("Comien&za Con"), FrmFiltros);
    auto* opcion1 = new QRadioButton(QStringLiteral("C&ontiene"), FrmFiltros);
    for (auto [i, o] : {std::pair{0, opcion0}, {1, opcion1}}) {
        o->setObjectName(QStringLiteral("OptSearch"));
        o->setProperty("Index", i);
        OptSearch.Add(i, o);
        connect(o, &QRadioButton::clicked, this, [this, i] { OptSearch_Click(i); });
    }
    ubica(opcion0, 90, 2370, 1560, 285);
    ubica(opcion1, 1680, 2370, 1500, 285);
    CmdBuscar = boton(FrmFiltros, "CmdBuscar", QStringLiteral("[F5] &Buscar >>>"), 1680, 2700, 2100, 375);
    connect(CmdBuscar, &QPushButton::clicked, this, [this] { CmdBuscar_Click(); });

    // Right: the article list and the basket.
    SSTab2 = new Ui::TabControl(this);
    SSTab2->setObjectName(QStringLiteral("SSTab2"));
    ubica(SSTab2, 4060, 1200, 6440, 3270);
    auto* articulos = new QWidget;
    SSTab2->addTab(articulos, QStringLiteral("Artículos"));
    auto* borrador = new QWidget;
    SSTab2->addTab(borrador, QStringLiteral("Borrador "));

    ListView1 = new Ui::ListView(articulos);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setSmallIcons(ImageList1);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ubica(ListView1, 30, 30, 6590, 2870);
    connect(ListView1, &Ui::ListView::ColumnClick, this, [this](int i) { ListView1_ColumnClick(i); });
    connect(ListView1, &Ui::ListView::KeyDown, this,
            [this](int& keyCode, int shift) { ListView1_KeyDown(keyCode, shift); });

    FrmBuscar = new Ui::Frame(QStringLiteral("Busqueda Rápida por Descripción"), articulos);
    FrmBuscar->setObjectName(QStringLiteral("FrmBuscar"));
    ubica(FrmBuscar, 1200, 600, 4560, 690);
    // It lies over the article list: the list's rows must not show through.
    FrmBuscar->setBackColor(palette().color(QPalette::Window));
    TxtBusqueda = new Ui::TextBox(FrmBuscar);
    TxtBusqueda->setObjectName(QStringLiteral("TxtBusqueda"));
    TxtBusqueda->setToolTip(QStringLiteral("Ingrese el texto a buscar y pulse enter"));
    TxtBusqueda->Move(120, 270, 3300, 285);
    CmdAceptarBusqueda = boton(FrmBuscar, "CmdAceptarBusqueda", QStringLiteral("OK"), 3480, 240, 480, 345);
    CmdCerrarBusqueda = boton(FrmBuscar, "CmdCerrarBusqueda", QStringLiteral("X"), 3990, 240, 450, 345);
    FrmBuscar->hide();
    connect(TxtBusqueda, &Ui::TextBox::KeyPress, this, [this](int& keyAscii) { TxtBusqueda_KeyPress(keyAscii); });
    connect(CmdAceptarBusqueda, &QPushButton::clicked, this, [this] { CmdAceptarBusqueda_Click(); });
    connect(CmdCerrarBusqueda, &QPushButton::clicked, this, [this] { CmdCerrarBusqueda_Click(); });

    FrmCantidad = new Ui::Frame(QString(), articulos);
    FrmCantidad->setObjectName(QStringLiteral("FrmCantidad"));
    ubica(FrmCantidad, 1200, 1200, 4560, 1380);
    LblDescripcion = etiqueta(FrmCantidad, QString(), 120, 240, 4320, QStringLiteral("LblDescripcion"));
    Label5 = etiqueta(FrmCantidad, QStringLiteral("Cantidad"), 120, 600, 900, QStringLiteral("Label5"));
    TxtCantidad = new Ui::TextBox(FrmCantidad);
    TxtCantidad->setObjectName(QStringLiteral("TxtCantidad"));
    TxtCantidad->Move(1080, 570, 1200, 285);
    TxtUnidad = new Ui::TextBox(FrmCantidad);
    TxtUnidad->setObjectName(QStringLiteral("TxtUnidad"));
    TxtUnidad->Move(2340, 570, 600, 285);
    TxtUnidad->setLocked(true);
    TxtSimilarTmp = new Ui::TextBox(FrmCantidad);
    TxtSimilarTmp->setObjectName(QStringLiteral("TxtSimilarTmp"));
    TxtSimilarTmp->hide();
    CmdAceptarCantidad = boton(FrmCantidad, "CmdAceptarCantidad", QStringLiteral("Aceptar"), 3060, 540, 660, 345);
    CmdCerrarCantidad = boton(FrmCantidad, "CmdCerrarCantidad", QStringLiteral("X"), 3780, 540, 450, 345);
    FrmCantidad->hide();
    creaBorrador(borrador);

    // Below the tabs: the similar articles and the detail of the article.
    LblSimilares =
        etiqueta(this, QStringLiteral("Articulos Similares"), 4060, 4520, 6290, QStringLiteral("LblSimilares"));
    LblSimilares->hide();
    MSFlexGrid1 = new Ui::FlexGrid(this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->Move(4060, 4820, 6190, 1200);
    MSFlexGrid1->hide();
    creaDetalle();

    sbStatusBar = new Ui::StatusBar(this);
    sbStatusBar->setObjectName(QStringLiteral("sbStatusBar"));
    sbStatusBar->setSizeGripEnabled(false);
    sbStatusBar->Panels().Add(-1, QStringLiteral("MENSAJE"), QString(), 3000, Ui::sbrSpring);
    sbStatusBar->Panels().Add(-1, QStringLiteral("VERSION"), QString(), 1000);
    sbStatusBar->Panels().Add(-1, QStringLiteral("SERVER"), QString(), 1800);
    sbStatusBar->Panels().Add(-1, QStringLiteral("BASEDEDATOS"), QString(), 1500);
    sbStatusBar->Panels().Add(-1, QStringLiteral("USUARIO"), QString(), 1500);
    sbStatusBar->Panels().Add(-1, QStringLiteral("CAJA"), QString(), 1800);

    SkinFramework1 = new SkinFramework(this);
    SkinFramework1->setObjectName(QStringLiteral("SkinFramework1"));

    // The keyboard walk: price context, commands, trees, filters, list.
    QWidget* anterior = nullptr;
    auto sigue = [&anterior](QWidget* w) {
        if (!w) return;
        if (anterior) QWidget::setTabOrder(anterior, w);
        anterior = w;
    };
    for (int i : {7, 3, 8}) sigue(txtFields.item(i));
    for (const auto& f : filtros) sigue(txtFields.item(f.indice));
    sigue(opcion0);
    sigue(opcion1);
    sigue(CmdBuscar);
    sigue(ListView1);

    conectaConsultas();
}

void FrmConsArticulos::creaBorrador(QWidget* pagina) {
    MSFlexGrid2 = new Ui::FlexGrid(pagina);
    MSFlexGrid2->setObjectName(QStringLiteral("MSFlexGrid2"));
    MSFlexGrid2->Move(30, 30, 6590, 2200);
    txtEdit2 = new Ui::TextBox(pagina);
    txtEdit2->setObjectName(QStringLiteral("txtEdit2"));
    txtEdit2->setFrame(false);
    txtEdit2->hide();

    LblNombre = new QLabel(QStringLiteral("Nombre borrador"), pagina);
    LblNombre->setObjectName(QStringLiteral("LblNombre"));
    LblNombre->hide();
    auto* observaciones = new QLabel(QStringLiteral("Observaciones"), pagina);
    observaciones->setObjectName(QStringLiteral("LblObservaciones"));
    for (int i : {9, 10}) {
        const DefCampo& def = kCampos[i];
        auto* box = new Ui::TextBox(QStringLiteral("txtFields"), i, pagina);
        box->setDataField(QString::fromLatin1(def.dataField));
        box->setTag(QString::fromLatin1(def.tag));
        box->setMaxLength(def.largo);
        box->setToolTip(QString::fromUtf8(def.ayuda));
        connect(box, &Ui::TextBox::GotFocus, this, [this, i] { txtFields_GotFocus(i); });
        connect(box, &Ui::TextBox::LostFocus, this, [this, i] {
            txtFields_Validate(i);
            txtFields_LostFocus(i);
        });
        connect(box, &Ui::TextBox::KeyDown, this,
                [this, i](int& keyCode, int shift) { txtFields_KeyDown(i, keyCode, shift); });
        txtFields.Add(i, box);
    }
    CmdGuardaBorrador = new QPushButton(QStringLiteral("Guardar"), pagina);
    CmdGuardaBorrador->setObjectName(QStringLiteral("CmdGuardaBorrador"));
    CmdVaciar = new QPushButton(QStringLiteral("Vaciar"), pagina);
    CmdVaciar->setObjectName(QStringLiteral("CmdVaciar"));
    CmdSolicitudCpra = new QPushButton(QStringLiteral("Generar Solicitud de Compra"), pagina);
    CmdSolicitudCpra->setObjectName(QStringLiteral("CmdSolicitudCpra"));
}

void FrmConsArticulos::creaDetalle() {
    FrmDetalle = new Ui::Frame(QString(), this);
    FrmDetalle->setObjectName(QStringLiteral("FrmDetalle"));
    ubica(FrmDetalle, 4060, 4520, 6290, 3900);
    PctImagen = new QLabel(FrmDetalle);
    PctImagen->setObjectName(QStringLiteral("PctImagen"));
    PctImagen->setFrameShape(QFrame::Box);
    PctImagen->setAlignment(Qt::AlignCenter);
    PctImagen->setScaledContents(true);
    ubica(PctImagen, 120, 240, 2400, 2640);
    TxtNotas = new QPlainTextEdit(FrmDetalle);
    TxtNotas->setObjectName(QStringLiteral("TxtNotas"));
    Ui::SinLetraConAlt(*TxtNotas);
    TxtNotas->setReadOnly(true);
    TxtNotas->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ubica(TxtNotas, 2580, 240, 2000, 2640);
    MSFlexGrid3 = new Ui::FlexGrid(FrmDetalle);
    MSFlexGrid3->setObjectName(QStringLiteral("MSFlexGrid3"));
    MSFlexGrid3->Move(4590, 240, 4500, 2640);
    CmdFichaStock = new QPushButton(QStringLiteral("&Ficha Stock"), FrmDetalle);
    CmdFichaStock->setObjectName(QStringLiteral("CmdFichaStock"));
    ubica(CmdFichaStock, 9190, 240, 1140, 855);
    CmdMaestroart = new QPushButton(QStringLiteral("&Maestro"), FrmDetalle);
    CmdMaestroart->setObjectName(QStringLiteral("CmdMaestroart"));
    ubica(CmdMaestroart, 9190, 1200, 1140, 855);
    TxtOculto = new Ui::TextBox(FrmDetalle);
    TxtOculto->setObjectName(QStringLiteral("TxtOculto"));
    TxtOculto->hide();
    creaDetalleArticulo();
}

// ---------------------------------------------------------------- load

void FrmConsArticulos::Form_Load() {
    // Standalone, the window is the program and starts the common services;
    // without its database it ends at once, without a message.
    if (!EsVentas && !EsCompras && !EsStock) {
        QString cadena;
        if (!ModGlobal::IniciaSistema(false, QString(), cadena, 3)) {
            FinProceso();
            return;
        }
    }
    cargada_ = true;
    Steps::run({
                   [&] { ModGlobal::ActualizaBarraEstado(sbStatusBar, QString()); },
                   [&] {
                       setWindowTitle(windowTitle() + QStringLiteral(" (Se muestran hasta ") + gTopDefault +
                                      QStringLiteral(" registros)"));
                   },
                   [&] { Utilidades::PreparaFormulario(*this, 0); },
                   [&] { CargarRubros(); },
                   [&] { CargarFamilias(); },
                   [&] {
                       qint16 nivel = 1;
                       Encolumnar(nivel);
                   },
                   [&] { ModGlobal::CargaSkin(*this); },
                   [&] { CarpetaImagenes = ModGlobal::Cfg(QStringLiteral("RutaImagenes")).trimmed(); },
                   [&] {
                       if (CarpetaImagenes.trimmed().isEmpty())
                           ModGlobal::GrabaDfg(QStringLiteral("RutaImagenes"),
                                               QStringLiteral("Imagenes\\ImagenesWeb\\"), QString(), false,
                                               QStringLiteral("DATOS"), true);
                       CarpetaImagenes = ModGlobal::Cfg(QStringLiteral("RutaImagenes")).trimmed();
                   },
                   [&] { SSTab1->setTab(0); },
                   [&] {
                       Clase().InicializaGrids(nullptr, MSFlexGrid2, nullptr, nullptr, txtEdit2, nullptr, *this,
                                               QStringLiteral("IR"));
                   },
                   [&] {
                       SSTab2->setTab(0);
                       SSTab1->setTab(0);
                   },
                   [&] { Inicializa(); },
                   [&] {
                       OptSearch(0).setChecked(false);
                       OptSearch(1).setChecked(true);
                       OptSearch_Click(1);
                   },
                   [&] { AjustaColumnas(); },
               },
               Utilidades::ReportaCon(QStringLiteral("Form_Load")));
}

void FrmConsArticulos::Inicializa() {
    Steps::runSkipping({
        [&] { TxtOculto->setText(QString()); },
        [&] {
            if (!ListView1->isVisible()) throw AppError(5, QStringLiteral("Invalid procedure call or argument"));
            ListView1->setFocus();
        },
    });
}

void FrmConsArticulos::Validar() {
    for (int i : {7, 3, 8}) {
        ControlActivo = txtFields.item(i);
        CampoValida(txtFields(i));
    }
}

// ---------------------------------------------------------------- layout

void FrmConsArticulos::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A basket fitted while the window was hidden was left for now.
    if (MSFlexGrid2 && MSFlexGrid2->isVisible()) Steps::runSkipping({[&] { AjustaColumnasBorrador(); }});
    // The window opens maximized; where no window manager maximizes it, it
    // takes the screen's free area itself.
    // The layout's resizing may clear the widget's own state while its
    // window on the screen still stands maximized.
    const bool maximizada = (windowState() & Qt::WindowMaximized) ||
                            (windowHandle() && (windowHandle()->windowStates() & Qt::WindowMaximized));
    if (!isVisible() || !maximizada || !screen()) return;
    const QRect area = screen()->availableGeometry();
    if (frameGeometry() == area) return;
    // Its frame, where the window system draws one, stays within that area,
    // as a window system that maximizes it places it: the controls are laid
    // out once more, for the size the window keeps.
    const QMargins marco = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    setGeometry(area.marginsRemoved(marco));
}

void FrmConsArticulos::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Form_Resize();
}

void FrmConsArticulos::Form_Resize() {
    if (disponiendo_ || !SSTab1) return;
    disponiendo_ = true;
    const int W = anchoDe(this), H = altoDe(this);
    QWidget* S1 = SSTab1;
    QWidget* S2 = SSTab2;
    QWidget* D = FrmDetalle;
    QWidget* G = MSFlexGrid1;
    QWidget* L = LblSimilares;
    const bool similar = TieneSimilares;
    Ui::TextBox* nombre = txtFields.item(9);
    Ui::TextBox* detalle = txtFields.item(10);
    Steps::runSkipping({
        [&] {
            // A button is never narrower than its caption needs (the
            // desktop's font may be wider than the design's).
            for (QPushButton* b : findChildren<QPushButton*>())
                if (!b->text().isEmpty() && b->width() < b->sizeHint().width())
                    b->resize(b->sizeHint().width(), b->height());
        },
        [&] {
            // The quick-search frame keeps its two buttons side by side after
            // its box, however wide their captions made them, and holds them.
            const int hueco = Ui::TwipsToPixels(60);
            CmdAceptarBusqueda->move(TxtBusqueda->geometry().right() + hueco, CmdAceptarBusqueda->y());
            CmdCerrarBusqueda->move(CmdAceptarBusqueda->geometry().right() + hueco / 2, CmdCerrarBusqueda->y());
            const int ancho = CmdCerrarBusqueda->geometry().right() + 2 * hueco;
            if (FrmBuscar->width() < ancho) FrmBuscar->resize(ancho, FrmBuscar->height());
        },
        [&] { ponWidth(S2, W - anchoDe(S1) - 220); },
        [&] { ponHeight(S2, H - 1800 - altoDe(D) - (similar ? altoDe(G) : 0)); },
        [&] { ponWidth(ListView1, W - anchoDe(S1) - 370); },
        [&] { ponHeight(ListView1, H - 2100 - altoDe(D) - 100 - (similar ? altoDe(G) : 0)); },
        [&] {
            if (!similar) {
                L->hide();
                G->hide();
                return;
            }
            InicializaGridSimilares();
            ponTop(L, arribaDe(S2) + altoDe(S2) + 50);
            ponTop(G, arribaDe(S2) + altoDe(S2) + altoDe(L) + 20);
            ponHeight(G, 1200);
            ponLeft(G, izqDe(S2));
            ponLeft(L, izqDe(G));
            ponWidth(G, anchoDe(ListView1) - 100);
            ponWidth(L, anchoDe(G));
            L->show();
            G->show();
        },
        [&] {
            ponWidth(MSFlexGrid2, anchoDe(ListView1));
            ponHeight(MSFlexGrid2, altoDe(ListView1) - 2 * altoDe(nombre) - 100);
            AjustaColumnasBorrador();
            MSFlexGrid2->resize(MSFlexGrid2->width(), altoDeFilasEnteras(*MSFlexGrid2, MSFlexGrid2->height()));
        },
        [&] {
            // The basket's name and notes stay right under its grid.
            // Its buttons keep to the grid's right edge, and the name and
            // notes take what is left of the width.
            const int t = arribaDe(MSFlexGrid2) + altoDe(MSFlexGrid2) + 30;
            const int derecha = izqDe(MSFlexGrid2) + anchoDe(MSFlexGrid2);
            const int vaciar = std::max(900, tw(CmdVaciar->sizeHint().width()));
            const int guardar = std::max(900, tw(CmdGuardaBorrador->sizeHint().width()));
            const int solicitud = std::max(2400, tw(CmdSolicitudCpra->sizeHint().width()));
            ubica(CmdVaciar, derecha - vaciar, t - 30, vaciar, 345);
            ubica(CmdGuardaBorrador, derecha - vaciar - 30 - guardar, t - 30, guardar, 345);
            ubica(CmdSolicitudCpra, derecha - solicitud, t + 285, solicitud, 345);
            const int cajas =
                std::max(600, std::min(3600, derecha - std::max(vaciar + 30 + guardar, solicitud) - 1560));
            ubica(LblNombre, 30, t, 1440, 285);
            ubica(nombre, 1500, t, cajas, 285);
            ubica(findChild<QLabel*>(QStringLiteral("LblObservaciones")), 30, t + 315, 1440, 285);
            ubica(detalle, 1500, t + 315, cajas, 285);
        },
        [&] {
            // The quantity panel lies whole over the list: narrower than its
            // design when the page is, its heading and boxes laid out anew.
            const int pagina = tw(FrmCantidad->parentWidget()->width());
            const int paginaAlto = tw(FrmCantidad->parentWidget()->height());
            const int ancho = std::min(7215, pagina - 60);
            if (ancho <= 0) return;
            const int alto = std::min(1695, paginaAlto);
            ubica(FrmCantidad, std::min(360, pagina - ancho), std::max(0, std::min(840, paginaAlto - alto)), ancho,
                  alto);
            disponeCantidad();
        },
        [&] { ponWidth(D, anchoDe(ListView1)); },
        [&] { ponTop(D, arribaDe(S2) + altoDe(S2) + 50 + (similar ? altoDe(L) + altoDe(G) - 100 : 0)); },
        [&] {
            // The command buttons stand in one row from the right edge, each
            // as wide as its design or its caption. Where that row would
            // leave the price context's descriptions too little room (the
            // design size on a desktop whose font is wider than the
            // design's), every caption takes two lines, as the buttons are
            // tall enough for, and each button is as wide as that needs.
            QPushButton* fila[] = {CmdCancelar, CmdExpExcel, CmdConsultar, CmdAceptaCierra, cmdDescargar};
            auto titula = [&](bool dosLineas) {
                int total = 0;
                for (int i = 0; i < int(std::size(fila)); ++i) {
                    const QString titulo = QString::fromUtf8(kBotonesSuperiores[i].titulo);
                    fila[i]->setText(dosLineas ? enDosLineas(titulo) : titulo);
                    const int necesario = tw(fila[i]->sizeHint().width());
                    const int ancho = dosLineas ? necesario : std::max(kBotonesSuperiores[i].ancho, necesario);
                    ponWidth(fila[i], ancho);
                    total += anchoDe(fila[i]);
                }
                return total;
            };
            if (W - 100 - titula(false) < kDescripciones + kLugarDescripciones) titula(true);
            ponLeft(CmdCancelar, W - anchoDe(CmdCancelar) - 100);
            for (int i = 1; i < int(std::size(fila)); ++i) ponLeft(fila[i], izqDe(fila[i - 1]) - anchoDe(fila[i]));
        },
        [&] {
            // The descriptions take the room up to the buttons.
            const int hasta = izqDe(cmdDescargar) - 60;
            for (QLabel* l : {LblDescLPrecios, LblDescClasePrecio, LblDescCondicionVenta})
                ponWidth(l, std::max(hasta - izqDe(l), 0));
        },
        [&] {
            ponLeft(chkImagenes, izqDe(CmdExpExcel));
            ponTop(chkImagenes, arribaDe(CmdExpExcel) + altoDe(CmdExpExcel) + 20);
        },
        [&] { ponHeight(S1, altoDe(S2) + 50 + (similar ? altoDe(L) + altoDe(G) : 0)); },
        [&] {
            ponHeight(TreeView1, altoDe(S1) - 400);
            ponHeight(TreeView2, altoDe(TreeView1));
        },
        [&] {
            // The stock grid gives up width to the notes when the frame is
            // too narrow for both, so the buttons stay inside it.
            const int libre = anchoDe(D) - anchoDe(PctImagen) - 800 - anchoDe(CmdFichaStock);
            ponWidth(MSFlexGrid3, std::clamp(libre - 600, 1500, 4500));
        },
        [&] {
            ponWidth(TxtNotas, anchoDe(D) - anchoDe(PctImagen) - 800 - anchoDe(CmdFichaStock) - anchoDe(MSFlexGrid3));
        },
        [&] {
            ponLeft(MSFlexGrid3, izqDe(TxtNotas) + anchoDe(TxtNotas) + 10);
            ponTop(MSFlexGrid3, arribaDe(TxtNotas));
            ponHeight(MSFlexGrid3, altoDe(TxtNotas));
        },
        [&] {
            ponLeft(CmdFichaStock, izqDe(MSFlexGrid3) + anchoDe(MSFlexGrid3) + 100);
            ponLeft(CmdMaestroart, izqDe(CmdFichaStock));
        },
        [&] { ponTop(FrmFiltros, arribaDe(S1) + altoDe(S1) + 100); },
        [&] {
            // The status bar keeps to the window's bottom edge.
            const int alto = sbStatusBar->sizeHint().height();
            sbStatusBar->setGeometry(0, this->height() - alto, this->width(), alto);
        },
        [&] { AjustaColumnas(); },
    });
    disponiendo_ = false;
}

// ---------------------------------------------------------------- keys and fields

bool FrmConsArticulos::escribeTexto(const QWidget* foco) const {
    return foco && (foco == txtEdit2 || foco == MSFlexGrid2 || foco == txtFields.item(9) ||
                    foco == txtFields.item(10) || foco == TxtCantidad || foco == TxtUnidad);
}

void FrmConsArticulos::Form_KeyDown(int& KeyCode, int Shift) {
    if (KeyCode == Ui::vbKeyTab) {
        tabEnCampo(KeyCode, Shift);
        return;
    }
    // Where free text is typed (the basket and its cell editor, the
    // selection's name and notes, the quantity panel) a capital is just a
    // capital.
    if (Shift == Ui::vbShiftMask) {
        if (escribeTexto(QApplication::focusWidget())) return;
        for (const auto& [letra, dataField] : kAtajos) {
            if (KeyCode != letra) continue;
            if (Ui::TextBox* box = Campo(QString::fromLatin1(dataField))) box->setFocus();
            return;
        }
        return;
    }
    if (KeyCode == Ui::vbKeyF1 + 4)
        sinCaida(QStringLiteral("Form_KeyDown"), [this] { CmdConsultar_Click(); });
    else if (KeyCode == Ui::vbKeyF1 + 1)
        CmdAceptaCierra_Click();
}

void FrmConsArticulos::txtFields_GotFocus(int Index) {
    Ui::TextBox* box = txtFields.item(Index);
    if (!box) return;
    CmdConsultar->setEnabled(!box->Tag().isEmpty());
    ControlActivo = box;
    QPalette paleta = box->palette();
    paleta.setColor(QPalette::Base, Ui::ColorDeReferencia(gColorFondo));
    paleta.setColor(QPalette::Text, Ui::ColorDeReferencia(gColorLetra));
    box->setPalette(paleta);
}

void FrmConsArticulos::txtFields_Validate(int Index) { ControlActivo = txtFields.item(Index); }

void FrmConsArticulos::txtFields_KeyDown(int Index, int& KeyCode, int Shift) {
    if (!AyudaFormulario::EsTeclaNavegacion(KeyCode)) return;
    Ui::TextBox* box = txtFields.item(Index);
    if (!box) return;
    CampoValida(*box);
    if (ErrorValidacion) return;
    box->setModified(false);
    const int tecla = KeyCode;
    // Tab moves by itself; the other navigation keys move here.
    if (tecla == Ui::vbKeyTab) return;
    KeyCode = 0;
    AyudaFormulario::Navega(tecla, Shift, box);
}

void FrmConsArticulos::tabEnCampo(int& KeyCode, int Shift) {
    // Tab moves the focus before the box sees the key: the window's key
    // preview hands it to the box's own key handler first, so that Tab
    // checks the box as Enter does (a selection's name loads it). A refused
    // value keeps the focus. A box only passed through, its text not
    // changed since it was last checked or filled, is not checked again:
    // the selection's name, left by Tab on the way to another control,
    // would load the selection anew over the lines added since.
    auto* box = qobject_cast<Ui::TextBox*>(QApplication::focusWidget());
    if (!box || txtFields.item(box->Index()) != box || !box->isModified()) return;
    txtFields_KeyDown(box->Index(), KeyCode, Shift);
    if (ErrorValidacion) KeyCode = 0;
}

void FrmConsArticulos::txtFields_LostFocus(int Index) {
    Ui::TextBox* box = txtFields.item(Index);
    if (!box) return;
    QPalette paleta = box->palette();
    paleta.setColor(QPalette::Base, Qt::white);
    paleta.setColor(QPalette::Text, Qt::black);
    box->setPalette(paleta);
    if (!esContextoPrecio(Index)) return;
    // The list shows the new price context at once: the last load runs again.
    QString vacio1, vacio2, vacio3, vacio4, where;
    bool busqueda = true, repetir = true;
    cargarArticulos(vacio1, vacio2, vacio3, vacio4, where, busqueda, repetir);
}

void FrmConsArticulos::SSTab1_Click() {
    qint16 nivel = 5;
    Encolumnar(nivel);
}

void FrmConsArticulos::ListView1_BeforeLabelEdit(int& Cancel) { Cancel = 1; }
void FrmConsArticulos::ListView1_AfterLabelEdit(int& Cancel) { Cancel = 1; }

// ---------------------------------------------------------------- close

void FrmConsArticulos::closeEvent(QCloseEvent* event) {
    int cancel = 0;
    Form_Unload(cancel);
    if (cancel)
        event->ignore();
    else
        event->accept();
}

void FrmConsArticulos::Form_Unload(int& Cancel) {
    Q_UNUSED(Cancel);
    if (DesdeForm) {
        // Opened from the report: the window goes, and the next opening loads a new one.
        Steps::runSkipping({
            [&] { hide(); },
            [&] {
                if (unica() == this) unica() = nullptr;
                deleteLater();
            },
            // The next "Borrador" finds the controls of its lookup made.
            [&] { PreparaSiguiente(); },
        });
        return;
    }
    Steps::runSkipping({
        [&] { Utilidades::LiberaFormulario(*this, QString()); },
        [&] { ModGlobal::LiberaObjetosGlobales(); },
        [&] { FinProceso(); },
    });
}
