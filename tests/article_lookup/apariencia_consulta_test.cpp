// The shown lookup as a user sees it on a 1280x1024 desktop, under a comma
// region and a point one, with the suite's default skin: the panels that lie
// over the article list paint their own background, and the list's cells
// read whole.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTest>
#include <memory>

#include "article_lookup/lista_articulos.h"
#include "common/regiones.h"
#include "consulta_fixture.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/frame.h"
#include "platform/ui/tab_control.h"
#include "platform/ui/twips.h"
#include "support/captura.h"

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

    // The width a list cell needs to read whole, as the list's own delegate
    // measures it with the cell's text, font and icon.
    static int anchoCelda(Ui::ListView& lista, QTreeWidgetItem* item, int columna) {
        QStyleOptionViewItem opcion;
        opcion.initFrom(lista.viewport());
        opcion.font = lista.font();
        opcion.fontMetrics = lista.fontMetrics();
        opcion.widget = &lista;
        opcion.decorationSize = lista.iconSize();
        const QModelIndex indice = lista.model()->index(lista.indexOfTopLevelItem(item), columna);
        return lista.itemDelegate()->sizeHint(opcion, indice).width();
    }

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
// the columns use the list's width. An empty list keeps the fixed fractions.
TEST_P(AparienciaConsulta, CodesAndPricesReadWhole) {
    FrmConsArticulos& w = abre();
    muestra(w);
    w.resize(1280, 1024);
    QApplication::processEvents();
    Ui::ListView& lista = *w.ListView1;
    ASSERT_EQ(lista.topLevelItemCount(), 0);
    EXPECT_NEAR(lista.columnWidth(1), 0.22 * w.SSTab2->width(), 1.0);
    EXPECT_NEAR(lista.columnWidth(0), 0.10 * w.SSTab2->width(), 1.0);

    pulsa(w, "CmdBuscar");
    ASSERT_GT(lista.topLevelItemCount(), 5);
    guarda(w, "lista");
    const QSize tamanos[] = {{1280, 1024}, {Ui::TwipsToPixels(10560), Ui::TwipsToPixels(7770)}};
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
        int total = 0;
        for (int c = 0; c < lista.columnCount(); ++c) total += lista.columnWidth(c);
        EXPECT_LE(total, lista.viewport()->width());
        EXPECT_GE(total, lista.viewport()->width() - 12);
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

INSTANTIATE_TEST_SUITE_P(Regiones, AparienciaConsulta, ::testing::Values(&kRegionPunto, &kRegionComa),
                         [](const ::testing::TestParamInfo<const Region*>& i) { return std::string(i.param->nombre); });

}  // namespace
