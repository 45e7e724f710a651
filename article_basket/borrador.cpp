// Putting articles into the basket: the quantity panel opened from the
// article list or the similar articles, the insertion of a line completed
// from the article master, the hand-over with the consumption report and the
// accept-and-close command.

#include <QApplication>
#include <QFontMetrics>
#include <QPalette>
#include <QScopedValueRollback>
#include <QShortcut>

#include "article_basket/borrador_lineas.h"
#include "article_basket/receptor_borrador.h"
#include "article_basket/stuff_borrador.h"
#include "article_lookup/frm_cons_articulos.h"
#include "article_lookup/lista_articulos.h"
#include "common/globals.h"
#include "common/numeros.h"
#include "common/settings.h"
#include "common/statement_builder.h"
#include "common/utilidades.h"
#include "platform/forms/ayuda_formulario.h"
#include "platform/steps.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/frame.h"
#include "platform/ui/keys.h"
#include "platform/ui/list_view.h"
#include "platform/ui/tab_control.h"
#include "platform/ui/text_box.h"
#include "platform/ui/twips.h"

using namespace BorradorLineas;

namespace {

const long kAmarillo = Ui::RGB(255, 255, 128);
const long kAmarilloClaro = Ui::RGB(255, 255, 192);
const long kAzulMarino = Ui::RGB(0, 0, 128);
const long kCian = Ui::RGB(0, 255, 255);

void fondo(QWidget* w, long color) {
    QPalette paleta = w->palette();
    paleta.setColor(QPalette::Window, Ui::ColorDeReferencia(color));
    w->setPalette(paleta);
    w->setAutoFillBackground(true);
}

QString campoTexto(const Db::Recordset& rs, const char* campo) {
    if (rs.Eof()) return QString();
    return Utilidades::ValorCampoTexto(Utilidades::ValorCampo(rs.Fields(QString::fromLatin1(campo))));
}

}  // namespace

// ---------------------------------------------------------------- set-up

void FrmConsArticulos::preparaBorrador() {
    // The quantity panel: a light yellow band over the article list.
    FrmCantidad->setGeometry(Ui::TwipsRect(360, 840, 7215, 1695));
    FrmCantidad->setBackColor(Ui::ColorDeReferencia(kAmarillo));
    Label5->setAttribute(Qt::WA_TranslucentBackground);
    Label5->setAutoFillBackground(false);
    QFont negrita = LblDescripcion->font();
    negrita.setBold(true);
    LblDescripcion->setFont(negrita);
    LblDescripcion->setWordWrap(true);
    LblDescripcion->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    fondo(LblDescripcion, kAmarilloClaro);
    TxtUnidad->setLocked(false);
    TxtUnidad->setMaxLength(4);
    TxtUnidad->setToolTip(QStringLiteral("Ingrese la cantidad y pulse enter"));
    TxtCantidad->setToolTip(QStringLiteral("Ingrese la cantidad y pulse enter"));
    CmdAceptarCantidad->setText(QStringLiteral("&Aceptar"));
    CmdCerrarCantidad->setText(QStringLiteral("&Cancelar"));
    for (QPushButton* b : {CmdAceptarCantidad, CmdCerrarCantidad}) {
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
    }
    disponeCantidad();
    QWidget::setTabOrder(TxtUnidad, TxtCantidad);
    QWidget::setTabOrder(TxtCantidad, CmdAceptarCantidad);
    QWidget::setTabOrder(CmdAceptarCantidad, CmdCerrarCantidad);
    connect(CmdAceptarCantidad, &QPushButton::clicked, this, [this] { CmdAceptarCantidad_Click(); });
    connect(CmdCerrarCantidad, &QPushButton::clicked, this, [this] { CmdCerrarCantidad_Click(); });
    // Esc cancels the open panel as its "Cancelar" does, wherever the focus
    // stands in the window; a hidden panel leaves Esc to the other controls.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), FrmCantidad);
    esc->setContext(Qt::WindowShortcut);
    connect(esc, &QShortcut::activated, this, [this] { CmdCerrarCantidad_Click(); });
    connect(TxtCantidad, &Ui::TextBox::KeyPress, this, [this](int& keyAscii) { TxtCantidad_KeyPress(keyAscii); });

    // The basket grid and its editor.
    Ui::FlexGrid* g = MSFlexGrid2;
    connect(g, &Ui::FlexGrid::LeaveCell, this, [this] { MSFlexGrid2_LeaveCell(); });
    connect(g, &Ui::FlexGrid::DblClick, this, [this] { MSFlexGrid2_DblClick(); });
    connect(g, &Ui::FlexGrid::Click, this, [this] { MSFlexGrid2_Click(); });
    connect(g, &Ui::FlexGrid::EnterCell, this, [this] {
        // While the window's lines go in, the detail is shown once they are
        // all in, for the cell entered last (see recibeTodas).
        if (recibiendo_)
            detallePendiente_ = MSFlexGrid2->TextMatrix(MSFlexGrid2->Row(), ColArticulo);
        else
            MSFlexGrid2_EnterCell();
    });
    // The columns make room for what the basket holds when it comes into
    // view, and as the user moves on from a cell (not while one is edited).
    connect(SSTab2, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tab == 1) Steps::runSkipping({[&] { AjustaColumnasBorrador(); }});
    });
    connect(g, &Ui::FlexGrid::EnterCell, this, [this] {
        if (txtEdit2->isHidden() && !recibiendo_) Steps::runSkipping({[&] { AjustaColumnasBorrador(); }});
    });
    connect(g, &Ui::FlexGrid::GotFocus, this, [this] { MSFlexGrid2_GotFocus(); });
    connect(g, &Ui::FlexGrid::KeyPress, this, [this](int& keyAscii) { MSFlexGrid2_KeyPress(keyAscii); });
    connect(txtEdit2, &Ui::TextBox::GotFocus, this, [this] { txtEdit2_GotFocus(); });
    connect(txtEdit2, &Ui::TextBox::KeyPress, this, [this](int& keyAscii) { txtEdit2_KeyPress(keyAscii); });
    connect(txtEdit2, &Ui::TextBox::KeyDown, this,
            [this](int& keyCode, int shift) { txtEdit2_KeyDown(keyCode, shift); });

    // The basket's own commands.
    CmdGuardaBorrador->setToolTip(QStringLiteral("Guarda Borrador"));
    CmdVaciar->setToolTip(QStringLiteral("Borra todos los Items ingresados"));
    CmdSolicitudCpra->setToolTip(QStringLiteral("Genera una Solicitud de Compra "));
    connect(CmdGuardaBorrador, &QPushButton::clicked, this, [this] { CmdGuardaBorrador_Click(); });
    connect(CmdVaciar, &QPushButton::clicked, this, [this] { CmdVaciar_Click(); });
    connect(CmdSolicitudCpra, &QPushButton::clicked, this, [this] { CmdSolicitudCpra_Click(); });
}

void FrmConsArticulos::AjustaColumnasBorrador() {
    Ui::FlexGrid& g = *MSFlexGrid2;
    // A long basket's cells are measured when they can be seen: its tab
    // brought forward and the window shown fit it then.
    if (!g.isVisible()) return;
    const int n = g.Cols();
    QVector<int> actuales(n);
    for (int c = 0; c < n; ++c) actuales[c] = g.ColWidth(c);
    // Widths other than those last set here come from a new layout: they
    // are the basket's own from now on.
    if (actuales != anchosPuestosBorrador_) anchosDisenoBorrador_ = actuales;
    bool conArticulos = false;
    for (int r = g.FixedRows(); r < g.Rows() && !conArticulos; ++r)
        conArticulos = !g.TextMatrix(r, ColArticulo).trimmed().isEmpty();
    QVector<int> anchos = anchosDisenoBorrador_;
    double diseno = 0;
    for (int c = 0; c < n; ++c) diseno += anchosDisenoBorrador_[c];
    const double visible = Ui::PixelsToTwips(g.viewport()->width());
    if (conArticulos && diseno > 0) {
        // The layout's widths stretched to the grid are the shares; each
        // column needs its caption and its cells, and only the description
        // may be cut when there is not room for all.
        QVector<double> fijos(n), titulos(n), minimos(n);
        QVector<bool> recortables(n);
        for (int c = 0; c < n; ++c) {
            fijos[c] = anchosDisenoBorrador_[c] * visible / diseno;
            if (anchosDisenoBorrador_[c] <= 0) continue;
            minimos[c] = g.AnchoNecesario(c);
            titulos[c] = Ui::PixelsToTwips(g.fontMetrics().horizontalAdvance(g.TextMatrix(0, c)) + 4);
            recortables[c] = c == ColDescripcion;
        }
        const QVector<double> repartidos =
            ListaArticulos::AnchosConContenido(fijos, titulos, minimos, recortables, visible);
        for (int c = 0; c < n; ++c) anchos[c] = anchosDisenoBorrador_[c] > 0 ? int(repartidos[c]) : 0;
    }
    for (int c = 0; c < n; ++c)
        if (g.ColWidth(c) != anchos[c]) g.setColWidth(c, anchos[c]);
    for (int c = 0; c < n; ++c) anchos[c] = g.ColWidth(c);
    anchosPuestosBorrador_ = anchos;
}

// ---------------------------------------------------------------- quantity panel

void FrmConsArticulos::disponeCantidad() {
    const QString encabezado = QStringLiteral(" Descripcion") + QString(87, u' ') + QStringLiteral("Unidad Medida") +
                               QString(5, u' ') + QStringLiteral("Cantidad");
    const int ancho = FrmCantidad->width();
    // Fitting the heading measures it at one size after another: a layout
    // for the same width, font and buttons would come out the same.
    const std::tuple<int, QFont, int, int> para{ancho, font(), CmdAceptarCantidad->sizeHint().width(),
                                                CmdCerrarCantidad->sizeHint().width()};
    if (cantidadDispuesta_ == para) return;
    cantidadDispuesta_ = para;
    Label5->setText(encabezado);
    Label5->setGeometry(Ui::TwipsToPixels(60), Ui::TwipsToPixels(180), ancho - Ui::TwipsToPixels(135),
                        Ui::TwipsToPixels(255));
    // The heading's blanks set its words over the boxes: its letters shrink
    // until the whole line fits the panel, and the boxes go under its words.
    QFont letra = font();
    while (QFontMetrics(letra).horizontalAdvance(encabezado) > Label5->width() - 4 && letra.pointSizeF() > 5)
        letra.setPointSizeF(letra.pointSizeF() - 0.5);
    Label5->setFont(letra);
    const QFontMetrics medida(letra);
    const int xUnidad = Label5->x() + medida.horizontalAdvance(encabezado.left(encabezado.indexOf(u'U')));
    const int xCantidad = Label5->x() + medida.horizontalAdvance(encabezado.left(encabezado.lastIndexOf(u'C')));
    const int arriba = Ui::TwipsToPixels(480), alto = Ui::TwipsToPixels(315);
    LblDescripcion->setGeometry(Ui::TwipsToPixels(120), arriba, xUnidad - Ui::TwipsToPixels(180), Ui::TwipsToPixels(735));
    TxtUnidad->setGeometry(xUnidad, arriba, xCantidad - xUnidad - Ui::TwipsToPixels(60), alto);
    TxtCantidad->setGeometry(xCantidad, arriba, ancho - xCantidad - Ui::TwipsToPixels(120), alto);
    // The two buttons keep to the panel's right edge.
    const int botonAlto = Ui::TwipsToPixels(405), y = Ui::TwipsToPixels(1170);
    int derecha = ancho - Ui::TwipsToPixels(75);
    for (QPushButton* b : {CmdCerrarCantidad, CmdAceptarCantidad}) {
        const int w = std::max(Ui::TwipsToPixels(1200), b->sizeHint().width());
        b->setGeometry(derecha - w, y, w, botonAlto);
        derecha -= w + Ui::TwipsToPixels(60);
    }
}

void FrmConsArticulos::MuestraCantidad(bool& Similares) {
    if (!FrmCantidad->isHidden()) return;
    TxtCantidad->setText(QStringLiteral("1"));
    TxtSimilarTmp->setText(QString());
    // The panel shows the article it will add, and the unit of that article
    // that the line will take.
    if (Similares) {
        TxtSimilarTmp->setText(QStringLiteral("1"));
        const QString codigo = MSFlexGrid1->TextMatrix(MSFlexGrid1->Row(), 1).trimmed();
        LblDescripcion->setText(MSFlexGrid1->TextMatrix(MSFlexGrid1->Row(), 2));
        TxtUnidad->setText(QString());
        articuloCantidad_ = codigo;
        Db::RecordsetPtr rs;
        Steps::runSkipping({
            [&] {
                gConexion().AbreRecordset(QStringLiteral("select * from v_ma_articulos where idarticulo = ") +
                                              ModGlobal::LiteralTexto(Utilidades::FormateaCodigo(codigo, 25)),
                                          rs);
            },
            [&] {
                if (!rs->Eof()) TxtUnidad->setText(unidadSegunModo(*rs));
            },
            [&] { gConexion().CierraRecordset(rs); },
        });
    } else {
        // The list's selected article: reached by the keys, its detail (and
        // with it the panel's description and unit) may still be the last
        // one clicked.
        const Ui::ListItem item = ListView1->SelectedItem();
        if (!item.isNull() && item.Text().trimmed().compare(articuloCantidad_, Qt::CaseInsensitive) != 0)
            MuestraDatosArticulo(item.Text());
    }
    FrmCantidad->show();
    FrmCantidad->raise();
    TxtCantidad->show();
    TxtCantidad->setFocus();
    TxtCantidad->selectAll();
}

void FrmConsArticulos::TxtCantidad_KeyPress(int& KeyAscii) {
    // The quantity is typed as in the basket's and the report's cells: a
    // point is the decimal separator as the comma is.
    AyudaFormulario::TeclaDecimal(TxtCantidad->text(), KeyAscii);
    if (KeyAscii == Ui::vbKeyReturn) CmdAceptarCantidad_Click();
}

void FrmConsArticulos::CmdAceptarCantidad_Click() {
    // A quantity is a number: anything else is refused and the panel stays
    // open on it. (An empty box closes the panel and adds nothing.)
    if (!TxtCantidad->text().trimmed().isEmpty()) {
        const QString rechazo = rechazoCantidad(*TxtCantidad);
        if (!rechazo.isEmpty()) {
            Ui::MsgBox(rechazo, Ui::vbInformation, QStringLiteral("Aviso al operador..."));
            Steps::runSkipping({[&] {
                TxtCantidad->setFocus();
                TxtCantidad->selectAll();
            }});
            return;
        }
    }
    const bool conCantidad = !TxtCantidad->text().trimmed().isEmpty();
    const bool desdeLista = TxtSimilarTmp->text().isEmpty();
    QString codigo;
    // The chosen item or cell is marked first; the mark stays even when the
    // article adds no line.
    if (conCantidad && desdeLista) {
        Ui::ListItem item;
        Steps::runSkipping({
            [&] {
                item = ListView1->SelectedItem();
                if (item.isNull()) throw AppError(91, QStringLiteral("Object variable not set"));
                codigo = item.Text();
            },
            // Without a selected item (an empty list) there is nothing to
            // mark and no code to add; the panel still closes.
            [&] {
                if (item.isNull()) return;
                item.setForeColor(0, kAzulMarino);
                item.setBold(0, true);
                const int columnas = ListView1->ColumnHeaders().Count();
                // An item without sub-items gets no quantity either.
                if (item.item()->columnCount() <= 1) return;
                // Headings count from 1 and sub-items from 0: heading i
                // stands over sub-item i - 1.
                for (int i = 1; i < columnas; ++i) {
                    item.setForeColor(i, kAzulMarino);
                    item.setBold(i, true);
                    if (ListView1->ColumnHeaders().Text(i + 1).trimmed().compare(
                            QLatin1String("Cantidad seleccionada"), Qt::CaseInsensitive) == 0)
                        item.setSubItems(i, TxtCantidad->text().trimmed());
                }
            },
            [&] { ListView1->viewport()->update(); },
            // The marked row's bold cells and quantity may need wider columns.
            [&] { AjustaColumnas(); },
            [&] { Insertar(codigo); },
        });
    } else if (conCantidad) {
        Steps::runSkipping({
            [&] { TxtSimilarTmp->setText(QString()); },
            [&] { codigo = MSFlexGrid1->TextMatrix(MSFlexGrid1->Row(), 1); },
            [&] {
                MSFlexGrid1->setCol(1);
                MSFlexGrid1->setCellBackColor(kCian);
                MSFlexGrid1->setCellFontBold(true);
            },
            [&] { Insertar(codigo); },
        });
    }
    Steps::runSkipping({[&] { FrmCantidad->hide(); }, [&] { ListView1->setFocus(); }});
}

void FrmConsArticulos::CmdCerrarCantidad_Click() {
    Steps::runSkipping({[&] { FrmCantidad->hide(); }, [&] { ListView1->setFocus(); }});
}

void FrmConsArticulos::cierraCantidad() {
    if (FrmCantidad->isHidden()) return;
    if (FrmCantidad->isAncestorOf(QApplication::focusWidget()))
        CmdCerrarCantidad_Click();
    else
        FrmCantidad->hide();
}

// ---------------------------------------------------------------- insertion

void FrmConsArticulos::Insertar(const QString& IdArticulo) {
    if (IdArticulo.trimmed().isEmpty()) return;
    Db::RecordsetPtr rs;
    gConexion().AbreRecordset(QStringLiteral("select * from v_ma_articulos where idarticulo = ") +
                                  ModGlobal::LiteralTexto(Utilidades::FormateaCodigo(IdArticulo, 25)),
                              rs);
    const QString codigo = campoTexto(*rs, "IdArticulo").trimmed();
    const QString cantidad = Numeros::TextoPorDefecto(Utilidades::ValorNumerico(TxtCantidad->text()));
    // The unit the panel showed for this article, read before the basket's
    // cursor moves: every line it enters shows its own article's detail, and
    // the panel's unit with it.
    const QString unidad = TxtUnidad->text();
    gConexion().CierraRecordset(rs);
    if (codigo.isEmpty()) return;

    gConexion().AbreRecordset(QStringLiteral("SELECT * FROM V_MA_ARTICULOS with(nolock) WHERE IDARTICULO = ") +
                                  ModGlobal::LiteralTexto(Utilidades::FormateaCodigo(codigo, 25)),
                              rs);
    if (rs->Eof()) {
        gConexion().CierraRecordset(rs);
        return;
    }
    Ui::FlexGrid& g = *MSFlexGrid2;
    // Moving the cursor lets the grid close an open editor into its cell.
    g.setRow(g.Rows() - 1);
    if (!g.TextMatrix(g.Rows() - 1, ColArticulo).isEmpty()) {
        g.setRows(g.Rows() + 1);
        g.setRow(g.Rows() - 1);
    }
    txtEdit2->setText(codigo);
    escribeArticulo(g.Row(), articuloCesta(*rs), cantidad, unidad);
    gConexion().CierraRecordset(rs);
    g.setRows(g.Rows() + 1);
}

namespace {

// The flags a basket line takes from the article's row, by the column of each.
const std::pair<int, const char*> kBanderas[] = {{ColExento, "Exento"},         {ColSerie, "UsaSerie"},
                                                 {ColLote, "UsaLote"},          {ColPerecedero, "Perecedero"},
                                                 {ColTalle, "UsaTalle"},        {ColInsumosPorcentaje, "InsumosPorPorcentaje"}};

// The fields a basket line takes, in the order of ColumnasCesta: code,
// description, taxes, then the flags in the order of kBanderas.
const char* const kCamposCesta[] = {"IdArticulo", "Descripcion", "Impuestos",  "Exento",              "UsaSerie",
                                    "UsaLote",    "Perecedero",  "UsaTalle",   "InsumosPorPorcentaje"};

}  // namespace

const QString FrmConsArticulos::ColumnasCesta = QStringLiteral(
    "IdArticulo, Descripcion, Impuestos, Exento, UsaSerie, UsaLote, Perecedero, UsaTalle, InsumosPorPorcentaje");

FrmConsArticulos::LugaresCesta FrmConsArticulos::lugaresCesta(const Db::Recordset& rs) {
    LugaresCesta lugares;
    lugares.fill(-1);
    // Of two fields of one name, the first, as a field read by name is.
    for (int i = rs.FieldCount() - 1; i >= 0; --i)
        for (size_t c = 0; c < lugares.size(); ++c)
            if (rs.FieldName(i).compare(QLatin1String(kCamposCesta[c]), Qt::CaseInsensitive) == 0) lugares[c] = i;
    return lugares;
}

FrmConsArticulos::ArticuloCesta FrmConsArticulos::articuloCesta(const Db::Recordset& rs) {
    return articuloCesta(rs, lugaresCesta(rs));
}

FrmConsArticulos::ArticuloCesta FrmConsArticulos::articuloCesta(const Db::Recordset& rs, const LugaresCesta& lugares) {
    // A field the recordset lacks is asked for by name, which says so.
    const auto campo = [&](size_t c) {
        return lugares[c] >= 0 ? rs.Fields(lugares[c]) : rs.Fields(QString::fromLatin1(kCamposCesta[c]));
    };
    const auto texto = [&](size_t c) {
        return rs.Eof() ? QString() : Utilidades::ValorCampoTexto(Utilidades::ValorCampo(campo(c)));
    };
    ArticuloCesta art;
    art.codigo = texto(0).trimmed();
    art.descripcion = texto(1).trimmed();
    art.impuestos = texto(2);
    for (size_t i = 0; i < std::size(kBanderas); ++i) art.banderas << textoBandera(campo(3 + i));
    return art;
}

void FrmConsArticulos::escribeArticulo(int fila, const ArticuloCesta& art, const QString& cantidad,
                                       const QString& unidad) {
    Ui::FlexGrid& g = *MSFlexGrid2;
    // A line written here is new: the row names no line it came from, even
    // when it held a received line removed in the basket.
    g.setRowData(fila, 0);
    g.setTextMatrix(fila, ColArticulo, art.codigo);
    g.setTextMatrix(fila, ColDescripcion, art.descripcion);
    g.setTextMatrix(fila, ColCantidad, cantidad);
    g.setTextMatrix(fila, ColUnidad, unidad);
    g.setTextMatrix(fila, ColImpuestos, art.impuestos);
    for (qsizetype i = 0; i < art.banderas.size(); ++i) g.setTextMatrix(fila, kBanderas[i].first, art.banderas[i]);
}

// ---------------------------------------------------------------- hand-over with the report

void FrmConsArticulos::rechazaUnidades(const QList<SinEquivalencia>& lineas) {
    QString texto;
    if (lineas.size() == 1) {
        const SinEquivalencia& l = lineas.first();
        texto = QStringLiteral(
                    "La línea %1 del borrador (%2) está en %3, y el artículo no tiene equivalencia entre %3 y %4, "
                    "la unidad en que el parte la graba: cambie su unidad a %4 e informe la cantidad en %4, o "
                    "cargue la equivalencia del artículo.")
                    .arg(l.fila)
                    .arg(l.articulo, l.unidad, l.destino);
    } else {
        texto = QStringLiteral(
            "Estas líneas del borrador están en una unidad sin equivalencia con la unidad en que el parte las "
            "graba:\n");
        for (const SinEquivalencia& l : lineas)
            texto += QStringLiteral("\nLínea %1 (%2): está en %3, el parte la graba en %4.")
                         .arg(l.fila)
                         .arg(l.articulo, l.unidad, l.destino);
        texto += QStringLiteral(
            "\n\nCambie la unidad de cada una a la del parte e informe la cantidad en ella, o cargue la "
            "equivalencia del artículo.");
    }
    texto += QStringLiteral("\n\nNo se pasó nada al parte.");
    Ui::MsgBox(texto, Ui::vbInformation, QStringLiteral("Aviso al operador..."));
    // The keyboard on the unit of the first line named, to be typed over.
    Steps::runSkipping({
        [&] { SSTab2->setCurrentIndex(1); },
        [&] {
            MSFlexGrid2->setRow(lineas.first().fila);
            MSFlexGrid2->setCol(ColUnidad);
        },
        [&] { MSFlexGrid2->setFocus(); },
    });
}

void StuffBorrador::EnviaItemsABorrador() { FrmConsArticulos::instancia().RecibeLineas(); }

void StuffBorrador::RecuperaBorrador() {
    if (ReceptorBorrador* receptor = FrmConsArticulos::instancia().Receptor) receptor->TomaBorrador();
}

namespace {

// The open lookup whose basket was filled from that window, if any.
FrmConsArticulos* consultaDe(const ReceptorBorrador& receptor) {
    if (!FrmConsArticulos::existe()) return nullptr;
    FrmConsArticulos& consulta = FrmConsArticulos::instancia();
    return consulta.Receptor == &receptor ? &consulta : nullptr;
}

}  // namespace

void StuffBorrador::SigueLineas(const ReceptorBorrador& receptor) {
    // While the basket is handed back the window's changes are its own doing.
    if (FrmConsArticulos* consulta = consultaDe(receptor); consulta && !consulta->devolviendo())
        consulta->SigueAlReceptor();
}

void StuffBorrador::SueltaLineas(const ReceptorBorrador& receptor) {
    if (FrmConsArticulos* consulta = consultaDe(receptor)) consulta->SueltaRecibidas();
}

DevolucionBorrador StuffBorrador::Devolucion() {
    if (!FrmConsArticulos::existe()) return {};
    return FrmConsArticulos::instancia().Devolucion();
}

void FrmConsArticulos::CmdAceptaCierra_Click() {
    if (aceptando_) return;
    // An edit still open in the basket is checked first, as Enter checks it:
    // a refused one keeps the lookup open with its editor.
    if (!txtEdit2->isHidden()) {
        CampoValida(*txtEdit2);
        if (ErrorValidacion) return;
    }
    // A basket that would change nothing in the window just closes, in any
    // mode of the window. Otherwise a window that takes no lines now (its
    // header still being filled) says why, and the basket waits here.
    bool devuelve = false;
    if (DesdeForm && Receptor) {
        // A quantity the window cannot take in its unit holds the basket
        // here, whole: nothing goes back until the line is counted in a unit
        // the window can take.
        QList<SinEquivalencia> sinEquivalencia;
        devuelve = !Devolucion(&sinEquivalencia).sinEfecto();
        if (!sinEquivalencia.isEmpty()) {
            rechazaUnidades(sinEquivalencia);
            return;
        }
        if (devuelve && !Receptor->AceptaBorrador()) return;
    }
    const QScopedValueRollback<bool> aceptando(aceptando_, true);
    // The search option in use is remembered for the login user.
    ModGlobal::GrabaDfg(gConexion().Usuario() + QStringLiteral("_Contiene"),
                        OptSearch(1).isChecked() ? QStringLiteral("SI") : QStringLiteral("NO"), QString(), false,
                        QStringLiteral("DATOS"), true);
    if (DesdeForm) {
        if (devuelve) StuffBorrador::RecuperaBorrador();
    } else {
        pIdArticulo.clear();
        pDescripcion.clear();
    }
    int cancel = 0;
    Form_Unload(cancel);
}
