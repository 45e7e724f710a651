/*
 * Puts skins on sample windows and looks at the result: the style sheet found for each skin, the
 * picture the window gives, and the memory left once skinned windows are gone. A SkinFramework
 * loads a skin first and is then applied to windows one by one; a window that goes is handed to
 * ReleaseWindow while it still exists. The pixmap cache is the application's own, so a skin's
 * effect on it reaches every window.
 */
#include "platform/skins/skin_framework.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPixmapCache>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "support/captura.h"
#include "support/heap_en_uso.h"
#include "support/temp_folder.h"

namespace {

// A window with the usual controls, to see a skin on.
std::unique_ptr<QMainWindow> ventanaDeMuestra() {
    auto w = std::make_unique<QMainWindow>();
    w->resize(480, 260);
    auto* barra = w->addToolBar(QStringLiteral("Barnix1"));
    barra->addAction(QStringLiteral("Nuevo"));
    barra->addAction(QStringLiteral("Grabar"));
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(new QLineEdit(QStringLiteral("0001-00001234")));
    // Only the first two cells of the first row are filled; the drawing check below looks at the
    // second of them.
    auto* grilla = new QTableWidget(3, 3);
    grilla->setHorizontalHeaderLabels(
        {QStringLiteral("Artículo"), QStringLiteral("Descripción"), QStringLiteral("Cantidad")});
    grilla->setItem(0, 0, new QTableWidgetItem(QStringLiteral("A001")));
    grilla->setItem(0, 1, new QTableWidgetItem(QStringLiteral("Cable 2x1,5")));
    layout->addWidget(grilla);
    layout->addWidget(new QPushButton(QStringLiteral("Aceptar")));
    w->setCentralWidget(central);
    w->statusBar()->addWidget(new QLabel(QStringLiteral("Srv: local")));
    w->statusBar()->addWidget(new QLabel(QStringLiteral("Db: DEMO")));
    return w;
}

}  // namespace

TEST(SkinFramework, EverySkinOfTheSuiteHasItsStyleSheet) {
    // Ends in a slash because the skin names, backslashes included, are joined to it as they
    // stand.
    const QString carpeta = QStringLiteral(FERMIAT_SOURCE_DIR "/");
    const QString shots = QStringLiteral(FERMIAT_BINARY_DIR "/screenshots");
    QDir().mkpath(shots);
    const char* skins[] = {"Styles\\Vista.cjstyles", "Styles\\WinXP.Luna.cjstyles", "Styles\\WinXP.Royale.cjstyles",
                           "Styles\\iTunes", "Styles\\Office2007.cjstyles"};
    for (const char* skin : skins) {
        SkinFramework sf;
        ASSERT_TRUE(sf.LoadSkin(carpeta + QString::fromLatin1(skin), QStringLiteral("Normalitunes.ini"))) << skin;
        EXPECT_FALSE(sf.StyleSheet().isEmpty());
        auto w = ventanaDeMuestra();
        // Applied before the window is shown, so the picture is taken with the skin already in
        // force.
        sf.ApplyWindow(w.get());
        EXPECT_EQ(w->styleSheet(), sf.StyleSheet());
        // completeBaseName drops the last extension only, so WinXP.Luna.qss gives
        // skin_WinXP.Luna.png and the two WinXP skins do not overwrite each other's picture.
        const QString nombre = QFileInfo(sf.StyleSheetFile()).completeBaseName();
        w->show();
        QApplication::processEvents();
        const QImage foto = w->grab().toImage();
        EXPECT_TRUE(foto.save(shots + QStringLiteral("/skin_") + nombre + QStringLiteral(".png")));
        // Under every skin the texts show whole, nothing is left black and
        // the grid's filled row is drawn.
        EXPECT_EQ(Captura::textosCortados(*w).join(u'\n').toStdString(), "") << skin;
        EXPECT_EQ(Captura::AreasNegras(*w, foto).join(u'\n').toStdString(), "") << skin;
        auto* grilla = w->findChild<QTableWidget*>();
        const QRect fila = grilla->visualRect(grilla->model()->index(0, 1));
        // The cell's rectangle is measured from the grid's viewport and the picture from the
        // window's corner, so it is moved by the viewport's place in the window.
        EXPECT_TRUE(Captura::Dibujado(foto, fila.translated(grilla->viewport()->mapTo(w.get(), QPoint(0, 0))))) << skin;
    }
}

TEST(SkinFramework, MissingSkinLeavesTheWindowUnskinned) {
    TempFolder folder;
    SkinFramework sf;
    EXPECT_FALSE(sf.LoadSkin(folder.file(QStringLiteral("Styles\\Vista.cjstyles")), QString()));
    QWidget w;
    // The window starts with a sheet of its own, so an empty one afterwards shows that applying a
    // skin that failed to load clears it, and does not just leave it alone.
    w.setStyleSheet(QStringLiteral("QWidget { color: red; }"));
    sf.ApplyWindow(&w);
    EXPECT_TRUE(w.styleSheet().isEmpty());
}

TEST(SkinFramework, StyleSheetStandsBesideTheSkinFile) {
    // The backslash becomes a slash and only the last extension is replaced, so the dot in
    // WinXP.Luna stays; a name without extension, as iTunes below, gets .qss added.
    EXPECT_EQ(SkinFramework::StyleSheetFor(QStringLiteral("/p/Styles\\WinXP.Luna.cjstyles")),
              QStringLiteral("/p/Styles/WinXP.Luna.qss"));
    EXPECT_EQ(SkinFramework::StyleSheetFor(QStringLiteral("/p/Styles/iTunes")), QStringLiteral("/p/Styles/iTunes.qss"));
}

// Beside a window that keeps its skin, skinned windows with lists and text
// boxes come and go: released as they go, each leaves nothing behind of what
// the toolkit worked out for its controls, and none leaves pictures or their
// names (skinned windows keep none).
TEST(SkinFramework, WindowsThatGoLeaveNothingOfTheirSkinBehind) {
    SkinFramework sf;
    ASSERT_TRUE(sf.LoadSkin(QStringLiteral(FERMIAT_SOURCE_DIR "/Styles\\iTunes"), QString()));
    // This window stays open and skinned through all the rounds, so the skin never goes out of use
    // between one passing window and the next.
    auto queda = ventanaDeMuestra();
    sf.ApplyWindow(queda.get());
    // A limit of 0 makes Qt's shared pixmap cache keep nothing, and so no keys either.
    EXPECT_EQ(QPixmapCache::cacheLimit(), 0);
    queda->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(queda.get()));
    auto viene = [&] {
        auto w = ventanaDeMuestra();
        w->centralWidget()->layout()->addWidget(new QPlainTextEdit(QStringLiteral("Notas")));
        auto* arbol = new QTreeWidget;
        arbol->setHeaderLabels({QStringLiteral("Rubro"), QStringLiteral("Marca")});
        new QTreeWidgetItem(arbol, {QStringLiteral("   1-Repuestos"), QStringLiteral("   7-Acme")});
        w->centralWidget()->layout()->addWidget(arbol);
        sf.ApplyWindow(w.get());
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get())) ADD_FAILURE() << "the window did not show";
        // The staying window is made active and the events are run, so the passing one is no
        // longer in use when it is hidden.
        queda->activateWindow();
        QApplication::processEvents();
        w->hide();
        // Released after hiding and before the pointer destroys it at the end of the round; once
        // destroyed, there would be no window to look its controls up by.
        SkinFramework::ReleaseWindow(w.get());
    };
    // Ten unmeasured windows first, so that what is set up once for all of them is not counted.
    for (int i = 0; i < 10; ++i) viene();
    // Rounds of windows: what fills once (with the C library's allocator,
    // some 64 KB in the first round after these ten) moves one round only.
    const double porVentana = HeapPorVezEnLaRondaMediana(5, 40, viene);
    // What each window left behind would recur in every round and so raise the median too, while a
    // single jump does not; the bound allows for a few stray bytes.
    EXPECT_LT(porVentana, 100) << porVentana << " bytes a window in the median round";
}
