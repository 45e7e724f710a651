// The shown lookup as a user sees it on a 1280x1024 desktop and at its
// design size, under a comma region and a point one, with the suite's
// default skin: the panels that lie over the article list paint their own
// background, and the list's captions and cells read whole where it has
// room.
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QHeaderView>
#include <QImage>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QToolTip>
#include <functional>
#include <memory>
#include <utility>

#include "article_lookup/lista_articulos.h"
#include "common/regiones.h"
#include "consulta_fixture.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/frame.h"
#include "platform/ui/tab_control.h"
#include "platform/ui/twips.h"
#include "support/captura.h"
#include "support/ancho_celda.h"
#include "support/clics.h"

namespace {

class AparienciaConsulta : public ConsultaTest, public ::testing::WithParamInterface<const Region*> {
protected:
    void SetUp() override {
        ConsultaTest::SetUp();
        proceso_ = std::make_unique<ProcesoEnRegion>(*GetParam());
        // The program's skins, where the program looks for them.
        const QDir origen(QStringLiteral(FERMIAT_SOURCE_DIR "/Styles"));
        QDir(ModGlobal::CarpetaPrograma()).mkpath(QStringLiteral("Styles"));
        for (const QString& f : origen.entryList(QDir::Files))
            QFile::copy(origen.filePath(f), QDir(ModGlobal::CarpetaPrograma()).filePath(QStringLiteral("Styles/") + f));
    }
    void TearDown() override {
        ConsultaTest::TearDown();
        proceso_.reset();
    }

    // The lookup shown at 1280x1024 with every article listed, as "Buscar"
    // with empty filters lists them.
    FrmConsArticulos& conLista() {
        FrmConsArticulos& w = abre();
        muestra(w);
        w.resize(1280, 1024);
        QApplication::processEvents();
        pulsa(w, "CmdBuscar");
        QApplication::processEvents();
        EXPECT_GT(w.ListView1->ListItems().Count(), 5);
        return w;
    }

    // A picture of the window, where FERMIAT_CAPTURA_DIR says (for looking at it).
    void guarda(QWidget& w, const char* nombre) {
        const QString carpeta = qEnvironmentVariable("FERMIAT_CAPTURA_DIR");
        if (carpeta.isEmpty()) return;
        w.grab().save(QDir(carpeta).filePath(QString::fromLatin1(nombre) + u'-' +
                                             QString::fromLatin1(GetParam()->nombre) + QStringLiteral(".png")));
    }

    // The window's picture over a panel's area, as the user sees it.
    static QImage zona(FrmConsArticulos& w, QWidget* panel) {
        QApplication::processEvents();
        return w.grab(QRect(panel->mapTo(&w, QPoint(0, 0)), panel->size())).toImage();
    }

    // A panel lies over rows of the list, and nothing of them shows through
    // it: its area looks the same with the list hidden.
    static void tapaLaLista(FrmConsArticulos& w, QWidget* panel) {
        ASSERT_TRUE(panel->isVisible());
        const QRect area(w.ListView1->viewport()->mapFrom(&w, panel->mapTo(&w, QPoint(0, 0))), panel->size());
        bool sobreFilas = false;
        for (int i = 0; i < w.ListView1->topLevelItemCount(); ++i)
            sobreFilas |= w.ListView1->visualItemRect(w.ListView1->topLevelItem(i)).intersects(area);
        ASSERT_TRUE(sobreFilas) << "the panel lies over no row";
        const QImage conLista = zona(w, panel);
        w.ListView1->hide();
        const QImage sinLista = zona(w, panel);
        w.ListView1->show();
        EXPECT_TRUE(conLista == sinLista) << panel->objectName().toStdString() << " lets the list show through";
    }

    static int anchoCelda(Ui::ListView& lista, QTreeWidgetItem* item, int columna) {
        return AnchoCelda::De(lista, lista.model()->index(lista.indexOfTopLevelItem(item), columna));
    }

    // Whether the header shows a column's caption whole, judged on its
    // picture: with the column 300 px wider the caption must look the same
    // over the width the column has, and its letters end before the edge
    // that the column draws there (a cut caption is clipped or ends in "...").
    static bool tituloEntero(Ui::ListView& lista, int columna) {
        QHeaderView* h = lista.header();
        const int ancho = lista.columnWidth(columna);
        if (h->sectionViewportPosition(columna) < 0 || h->sectionViewportPosition(columna) + ancho > h->width())
            lista.horizontalScrollBar()->setValue(h->sectionPosition(columna));
        const QPoint origen(h->sectionViewportPosition(columna), 0);
        const QImage antes = h->viewport()->grab(QRect(origen, QSize(ancho, h->height()))).toImage();
        lista.setColumnWidth(columna, ancho + 300);
        const QImage despues = h->viewport()->grab(QRect(origen, QSize(ancho + 300, h->height()))).toImage();
        lista.setColumnWidth(columna, ancho);
        lista.horizontalScrollBar()->setValue(0);
        // The wider section's background, a column of pixels well past its
        // caption; the caption's letters are the columns that differ from it.
        auto columnaPixeles = [&](int x) {
            QVector<QRgb> c;
            for (int y = 0; y < despues.height(); ++y) c.append(despues.pixel(x, y));
            return c;
        };
        const QVector<QRgb> fondo = columnaPixeles(ancho + 290);
        int ultimaLetra = -1;
        for (int x = 0; x < ancho + 290; ++x)
            if (columnaPixeles(x) != fondo) ultimaLetra = x;
        const int borde = ancho - 2;  // where the narrower section draws its edge
        return ultimaLetra < borde &&
               antes.copy(0, 0, borde, antes.height()) == despues.copy(0, 0, borde, antes.height());
    }

    // The columns the list shows (the third one is always hidden).
    static QVector<int> columnasVisibles(Ui::ListView& lista) {
        QVector<int> c;
        for (int i = 0; i < lista.columnCount(); ++i)
            if (lista.columnWidth(i) > 0) c.append(i);
        return c;
    }
    static int anchoTotal(Ui::ListView& lista) {
        int total = 0;
        for (int c = 0; c < lista.columnCount(); ++c) total += lista.columnWidth(c);
        return total;
    }

    // At the size given: every shown caption reads whole; every cell reads
    // whole unless the list has no room left, and then only the text
    // columns give way. At 1280x1024 nothing scrolls and the columns use
    // the list's width; `todoEntero`, nothing is cut there either.
    static void compruebaColumnas(FrmConsArticulos& w, QSize tamano, bool todoEntero) {
        SCOPED_TRACE(std::to_string(tamano.width()) + "x" + std::to_string(tamano.height()));
        w.resize(tamano);
        QApplication::processEvents();
        Ui::ListView& lista = *w.ListView1;
        const int visible = lista.viewport()->width();
        const bool lleno = anchoTotal(lista) >= visible - 12;
        for (int c : columnasVisibles(lista)) {
            const std::string titulo = lista.headerItem()->text(c).toStdString();
            EXPECT_TRUE(tituloEntero(lista, c)) << "caption \"" << titulo << "\" cut at " << lista.columnWidth(c);
            const int celda = AnchoCelda::MasAncha(lista, c);
            if (celda <= lista.columnWidth(c)) continue;
            EXPECT_TRUE(ListaArticulos::ColumnaRecortable(c + 1))
                << "\"" << titulo << "\" cut: " << lista.columnWidth(c) << " of " << celda;
            EXPECT_TRUE(lleno) << "\"" << titulo << "\" cut (" << lista.columnWidth(c) << " of " << celda
                               << ") while the list has room: " << anchoTotal(lista) << " of " << visible;
            EXPECT_FALSE(todoEntero && tamano.width() == 1280)
                << "\"" << titulo << "\" cut: " << lista.columnWidth(c) << " of " << celda;
        }
        if (tamano.width() != 1280) return;
        EXPECT_LE(anchoTotal(lista), visible);
        EXPECT_GE(anchoTotal(lista), visible - 12);
        EXPECT_EQ(lista.horizontalScrollBar()->maximum(), 0);
    }

    // The design size of the window, where it is restored to from maximized.
    static QSize tamanoDiseno() { return {Ui::TwipsToPixels(10560), Ui::TwipsToPixels(7770)}; }

    std::unique_ptr<ProcesoEnRegion> proceso_;
};

// The quantity panel and the quick-search frame, opened by the user over a
// filled list, hide the rows under them.
TEST_P(AparienciaConsulta, PanelsOverTheListHideItsRows) {
    QApplication::setCursorFlashTime(0);  // a steady cursor, the same in both pictures
    FrmConsArticulos& w = conLista();
    Ui::ListView& lista = *w.ListView1;
    QTreeWidgetItem* item = lista.topLevelItem(1);
    const QPoint centro = lista.visualItemRect(item).center();
    QTest::mouseClick(lista.viewport(), Qt::LeftButton, Qt::NoModifier, centro);
    QTest::mouseDClick(lista.viewport(), Qt::LeftButton, Qt::NoModifier, centro);
    ASSERT_TRUE(w.FrmCantidad->isVisible());
    guarda(w, "cantidad");
    tapaLaLista(w, w.FrmCantidad);
    QTest::mouseClick(w.CmdCerrarCantidad, Qt::LeftButton);
    ASSERT_FALSE(w.FrmCantidad->isVisible());

    QTest::keyClick(&lista, Qt::Key_F);
    ASSERT_TRUE(w.FrmBuscar->isVisible());
    guarda(w, "busqueda");
    tapaLaLista(w, w.FrmBuscar);
    // Its two buttons stand whole inside it, side by side.
    for (QPushButton* b : {w.CmdAceptarBusqueda, w.CmdCerrarBusqueda})
        EXPECT_TRUE(w.FrmBuscar->rect().contains(b->geometry())) << b->objectName().toStdString();
    EXPECT_FALSE(w.CmdAceptarBusqueda->geometry().intersects(w.CmdCerrarBusqueda->geometry()));
    QApplication::setCursorFlashTime(1000);
}

// At 1280x1024 and at the design size no code and no price of the rows in
// view is cut; at 1280x1024 every column is in view without scrolling, and
// the columns use the list's width.
TEST_P(AparienciaConsulta, CodesAndPricesReadWhole) {
    FrmConsArticulos& w = abre();
    muestra(w);
    w.resize(1280, 1024);
    QApplication::processEvents();
    Ui::ListView& lista = *w.ListView1;
    pulsa(w, "CmdBuscar");
    ASSERT_GT(lista.topLevelItemCount(), 5);
    guarda(w, "lista");
    const QSize tamanos[] = {{1280, 1024}, tamanoDiseno()};
    for (const QSize& tamano : tamanos) {
        SCOPED_TRACE(std::to_string(tamano.width()) + "x" + std::to_string(tamano.height()));
        w.resize(tamano);
        QApplication::processEvents();
        for (int i = 0; i < lista.topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = lista.topLevelItem(i);
            if (!lista.visualItemRect(item).intersects(lista.viewport()->rect())) continue;
            for (int columna : {0, 3})
                EXPECT_LE(anchoCelda(lista, item, columna), lista.columnWidth(columna))
                    << "\"" << item->text(columna).toStdString() << "\"";
        }
        if (tamano.width() != 1280) continue;
        EXPECT_LE(anchoTotal(lista), lista.viewport()->width());
        EXPECT_GE(anchoTotal(lista), lista.viewport()->width() - 12);
        EXPECT_EQ(lista.horizontalScrollBar()->maximum(), 0);
    }
}

// Restored from maximized to its design size, with its lists filled, no
// control of the window lies over another; nor at 1280x1024.
TEST_P(AparienciaConsulta, AtTheDesignSizeNoControlLiesOverAnother) {
    FrmConsArticulos& w = conLista();
    const QSize tamanos[] = {{Ui::TwipsToPixels(10560), Ui::TwipsToPixels(7770)}, {1280, 1024}};
    for (const QSize& tamano : tamanos) {
        SCOPED_TRACE(std::to_string(tamano.width()) + "x" + std::to_string(tamano.height()));
        w.resize(tamano);
        QApplication::processEvents();
        guarda(w, tamano.width() == 1280 ? "grande" : "diseno");
        EXPECT_EQ(Captura::Superpuestos(w).join(u'\n').toStdString(), "");
        EXPECT_EQ(Captura::textosCortados(w).join(u'\n').toStdString(), "");
    }
}

// The price list's and the sale condition's descriptions, typed into their
// boxes: at 1280x1024 they read whole; where the window leaves them less
// room than their text needs (the design size) they end in an ellipsis and
// their tooltip holds them whole. They always end short of the buttons.
TEST_P(AparienciaConsulta, ThePriceContextsDescriptionsReadWholeWhereTheyHaveRoom) {
    FrmConsArticulos& w = abre();
    muestra(w);
    w.resize(1280, 1024);
    QApplication::processEvents();
    for (const auto& [dataField, codigo] : {std::pair{"LISTA", "1"}, std::pair{"CVENTA", "2"}}) {
        Ui::TextBox* box = w.Campo(QString::fromLatin1(dataField));
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, QString::fromLatin1(codigo));
        QTest::keyClick(box, Qt::Key_Return);
        QApplication::processEvents();
    }
    ASSERT_EQ(w.LblDescLPrecios->text(), QStringLiteral("Compras Distribuidora del Sur"));
    ASSERT_EQ(w.LblDescCondicionVenta->text(), QStringLiteral("Cuenta corriente 30 días (Recargo: 5)"));
    for (const QSize& tamano : {QSize(1280, 1024), tamanoDiseno()}) {
        SCOPED_TRACE(std::to_string(tamano.width()) + "x" + std::to_string(tamano.height()));
        w.resize(tamano);
        QApplication::processEvents();
        guarda(w, tamano.width() == 1280 ? "contexto-grande" : "contexto-diseno");
        bool alguno = false;
        for (QLabel* l : {w.LblDescLPrecios, w.LblDescCondicionVenta}) {
            SCOPED_TRACE(l->objectName().toStdString());
            EXPECT_LE(l->x() + l->width(), w.cmdDescargar->x());
            const QString mostrado = l->property("textoMostrado").toString();
            const bool cabe = l->fontMetrics().horizontalAdvance(l->text()) <= l->contentsRect().width();
            if (tamano.width() == 1280) EXPECT_TRUE(cabe) << l->width() << " px";
            if (cabe) {
                EXPECT_EQ(mostrado, l->text());
                continue;
            }
            alguno = true;
            EXPECT_TRUE(mostrado.endsWith(QChar(0x2026))) << mostrado.toStdString();
            EXPECT_TRUE(l->text().startsWith(mostrado.chopped(1))) << mostrado.toStdString();
            // What the label draws is that text: its picture is the one of
            // a plain label showing it.
            QLabel igual(mostrado, &w);
            igual.setFont(l->font());
            igual.setGeometry(l->geometry());
            igual.show();
            EXPECT_TRUE(l->grab().toImage() == igual.grab().toImage());
            QHelpEvent ayuda(QEvent::ToolTip, QPoint(2, 2), l->mapToGlobal(QPoint(2, 2)));
            QApplication::sendEvent(l, &ayuda);
            EXPECT_EQ(QToolTip::text(), l->text());
            QToolTip::hideText();
        }
        // At the design size the condition no longer fits, and is cut.
        if (tamano.width() != 1280) EXPECT_TRUE(alguno);
        EXPECT_EQ(Captura::textosCortados(w).join(u'\n').toStdString(), "");
    }
}

// The list as the window opens, before any load: at 1280x1024 every heading
// reads whole without a horizontal scroll bar, what the captions wider than
// their share need taken from the wider columns; at the design size too
// every heading reads whole.
TEST_P(AparienciaConsulta, TheEmptyListShowsEveryHeadingWhole) {
    FrmConsArticulos& w = abre();
    muestra(w);
    Ui::ListView& lista = *w.ListView1;
    for (const QSize& tamano : {QSize(1280, 1024), tamanoDiseno()}) {
        SCOPED_TRACE(std::to_string(tamano.width()) + "x" + std::to_string(tamano.height()));
        w.resize(tamano);
        QApplication::processEvents();
        ASSERT_EQ(lista.topLevelItemCount(), 0);
        for (int c : columnasVisibles(lista))
            EXPECT_TRUE(tituloEntero(lista, c))
                << "\"" << lista.headerItem()->text(c).toStdString() << "\" cut at " << lista.columnWidth(c);
        if (tamano.width() != 1280) continue;
        guarda(w, "vacia");
        // The picture check sees a cut caption.
        const int stock = lista.columnWidth(10);
        lista.setColumnWidth(10, stock / 2);
        EXPECT_FALSE(tituloEntero(lista, 10));
        lista.setColumnWidth(10, stock);
        EXPECT_LE(anchoTotal(lista), lista.viewport()->width());
        EXPECT_EQ(lista.horizontalScrollBar()->maximum(), 0);
        EXPECT_FALSE(lista.horizontalScrollBar()->isVisible());
    }
}

// Loaded lists at 1280x1024 and at the design size, each column against its
// caption and its widest cell as the list draws them: the three articles of
// brand 1 in rubro 1, one of them in the basket so that its row is bold
// (its brand cell the widest of the column), every article of the demo, and
// more articles than the list shows at once (its vertical scroll bar takes
// from the columns' width).
TEST_P(AparienciaConsulta, EachColumnHoldsItsCaptionAndCellsWhereThereIsRoom) {
    const struct {
        const char* caso;
        const char* captura;
        std::function<void(FrmConsArticulos&)> carga;
        int filas;                        // -1: every article not suspended
        bool cabe;                        // whether every cell fits whole at 1280x1024
        const char* articulos = nullptr;  // articles added to the demo's
    } casos[] = {
        {"a brand of three articles, one in the basket", "marca",
         [](FrmConsArticulos& w) {
             Clics::EnItem(*w.TreeView1, w.TreeView1->Nodes().Item(QStringLiteral("D|1|")).item());
             Ui::ListView& lista = *w.ListView1;
             ASSERT_EQ(lista.topLevelItemCount(), 3);
             Clics::DobleEnItem(lista, lista.topLevelItem(0));
             ASSERT_TRUE(w.FrmCantidad->isVisible());
             QTest::keyClicks(w.TxtCantidad, QStringLiteral("3"));
             QTest::keyClick(w.TxtCantidad, Qt::Key_Return);
             Clics::EnItem(*w.TreeView1, w.TreeView1->Nodes().Item(QStringLiteral("D|1|1|")).item());
             QTreeWidgetItem* enCesta = nullptr;
             for (int i = 0; i < lista.topLevelItemCount(); ++i)
                 if (lista.topLevelItem(i)->font(4).bold()) enCesta = lista.topLevelItem(i);
             ASSERT_NE(enCesta, nullptr) << "no row shows its brand bold";
             EXPECT_EQ(enCesta->text(4).trimmed(), QStringLiteral("1-Servicio técnico"));
         },
         3, true},
        {"every article of the demo", "demo", [](FrmConsArticulos& w) { pulsa(w, "CmdBuscar"); }, -1, false},
        {"more articles than the list shows at once", "larga",
         [](FrmConsArticulos& w) {
             Clics::EnItem(*w.TreeView1, w.TreeView1->Nodes().Item(QStringLiteral("D|")).item());
             QApplication::processEvents();
             ASSERT_TRUE(w.ListView1->verticalScrollBar()->isVisible()) << w.ListView1->topLevelItemCount();
         },
         -1, false,
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 120)"
         " INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, Presentacion, IDUNIDAD, idrubro, idTipo, Costo,"
         " suspendido) SELECT printf('%25d', 50000 + i), 'Arandela ' || i, 'x 1', 'UN', '   1', '   1', 10 + i, 0"
         " FROM n;"
         "INSERT INTO V_MA_PRECIOS (IDLISTA, IDARTICULO, idunidad, TIPOLISTA, ConIVA, Precio1) SELECT '   1',"
         " IDARTICULO, 'UN', 'C', 0, Costo * 1.3 FROM V_MA_ARTICULOS WHERE DESCRIPCION LIKE 'Arandela %';"
         "INSERT INTO STK_STOCK_UDKG (IDARTICULO, IDDEPOSITO, CantidadUd) SELECT IDARTICULO, '   1', 12"
         " FROM V_MA_ARTICULOS WHERE DESCRIPCION LIKE 'Arandela %';"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        if (c.articulos) base().script(QString::fromUtf8(c.articulos));
        FrmConsArticulos& w = abre();
        muestra(w);
        w.resize(1280, 1024);
        QApplication::processEvents();
        c.carga(w);
        if (::testing::Test::HasFatalFailure()) return;
        const int esperadas =
            c.filas >= 0
                ? c.filas
                : base().valor(QStringLiteral("SELECT COUNT(*) FROM V_MA_ARTICULOS WHERE suspendido = 0")).toInt();
        ASSERT_EQ(w.ListView1->topLevelItemCount(), esperadas);
        guarda(w, c.captura);
        compruebaColumnas(w, {1280, 1024}, c.cabe);
        compruebaColumnas(w, tamanoDiseno(), false);
        FrmConsArticulos::libera();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// An article chosen with the quantity panel marks its row bold: its columns
// grow to the bold text. In the basket, once it holds the article, every
// column reads whole and the columns fill the grid's width.
TEST_P(AparienciaConsulta, TheMarkedRowAndTheBasketReadWhole) {
    FrmConsArticulos& w = conLista();
    Ui::ListView& lista = *w.ListView1;
    QTreeWidgetItem* item = lista.topLevelItem(0);
    const QPoint centro = lista.visualItemRect(item).center();
    QTest::mouseClick(lista.viewport(), Qt::LeftButton, Qt::NoModifier, centro);
    QTest::mouseDClick(lista.viewport(), Qt::LeftButton, Qt::NoModifier, centro);
    ASSERT_TRUE(w.FrmCantidad->isVisible());
    QTest::keyClicks(w.TxtCantidad, QStringLiteral("3"));
    QTest::keyClick(w.TxtCantidad, Qt::Key_Return);
    ASSERT_TRUE(item->font(0).bold());
    for (int columna : {0, 3, 8}) EXPECT_LE(anchoCelda(lista, item, columna), lista.columnWidth(columna)) << columna;

    QTabBar* pestanas = w.SSTab2->tabBar();
    QTest::mouseClick(pestanas, Qt::LeftButton, Qt::NoModifier, pestanas->tabRect(1).center());
    ASSERT_EQ(w.SSTab2->currentIndex(), 1);
    guarda(w, "borrador");
    Ui::FlexGrid& g = *w.MSFlexGrid2;
    ASSERT_EQ(g.TextMatrix(1, 0).trimmed(), item->text(0).trimmed());
    int total = 0;
    for (int c = 0; c < g.Cols(); ++c) {
        if (g.ColWidth(c) == 0) continue;
        EXPECT_GE(g.ColWidth(c), g.AnchoNecesario(c)) << "\"" << g.TextMatrix(0, c).toStdString() << "\"";
        total += Ui::TwipsToPixels(g.ColWidth(c));
    }
    EXPECT_LE(total, g.viewport()->width());
    EXPECT_GE(total, g.viewport()->width() - 12);
}

// Once the list holds rows each column gets what its caption and cells need
// and the rest goes by the fixed widths; short of room, only the columns
// that may be cut give way, never below their caption; a hidden column
// stays hidden.
TEST(AnchosConContenido, SharesTheRestOrCutsOnlyTheTextColumns) {
    const QVector<double> fijos = {100, 200, 0, 100};
    const QVector<double> titulos = {40, 50, 0, 30};
    const QVector<bool> recortables = {false, true, false, true};
    const struct {
        const char* caso;
        QVector<double> minimos;
        double disponible;
        QVector<double> esperado;
    } casos[] = {
        {"room to spare", {60, 100, 0, 40}, 1000, {60 + 50, 100 + 100, 0, 40 + 50}},
        {"the view narrower than the fixed widths", {60, 100, 0, 40}, 300, {60 + 25, 100 + 50, 0, 40 + 25}},
        {"just room", {100, 200, 0, 100}, 400, {100, 200, 0, 100}},
        {"short of room: the text columns give way", {150, 300, 0, 100}, 400, {150, 500.0 / 3, 0, 250.0 / 3}},
        {"never below a caption", {350, 300, 0, 100}, 400, {350, 50, 0, 30}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QVector<double> anchos =
            ListaArticulos::AnchosConContenido(fijos, titulos, c.minimos, recortables, c.disponible);
        ASSERT_EQ(anchos.size(), c.esperado.size());
        for (int i = 0; i < anchos.size(); ++i) EXPECT_NEAR(anchos[i], c.esperado[i], 0.01) << "column " << i;
    }
}

// An empty list keeps the fixed widths while its captions fit them; a
// caption wider than its width takes what it lacks from the others, in
// proportion to their widths and never below their own captions.
TEST(AnchosSinFilas, CaptionsTakeFromTheWiderColumns) {
    const QVector<double> fijos = {100, 200, 0, 100};
    const struct {
        const char* caso;
        QVector<double> titulos;
        double disponible;
        QVector<double> esperado;
    } casos[] = {
        {"captions within their widths", {40, 50, 0, 30}, 1000, {100, 200, 0, 100}},
        {"a caption wider than its width", {40, 50, 0, 160}, 400, {80, 160, 0, 160}},
        {"the view narrower than the fixed widths", {40, 50, 0, 30}, 300, {75, 150, 0, 75}},
        {"captions wider than the view: each its caption", {150, 200, 0, 100}, 400, {150, 200, 0, 100}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QVector<double> anchos = ListaArticulos::AnchosSinFilas(fijos, c.titulos, c.disponible);
        ASSERT_EQ(anchos.size(), c.esperado.size());
        for (int i = 0; i < anchos.size(); ++i) EXPECT_NEAR(anchos[i], c.esperado[i], 0.01) << "column " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Regiones, AparienciaConsulta, ::testing::Values(&kRegionPunto, &kRegionComa),
                         [](const ::testing::TestParamInfo<const Region*>& i) { return std::string(i.param->nombre); });

}  // namespace
