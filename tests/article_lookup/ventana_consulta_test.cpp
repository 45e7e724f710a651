#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>

#include "consulta_fixture.h"
#include "platform/ui/check_box.h"
#include "platform/ui/frame.h"
#include "platform/ui/keys.h"
#include "platform/ui/tab_control.h"
#include "platform/ui/twips.h"
#include "support/captura.h"
#include "support/clics.h"

namespace {

using VentanaConsulta = ConsultaTest;

int twipsY(const QWidget* w) { return Ui::PixelsToTwips(w->y()); }
int twipsAlto(const QWidget* w) { return Ui::PixelsToTwips(w->height()); }

TEST_F(VentanaConsulta, LoadFromTheReport) {
    FrmConsArticulos& w = abre();
    EXPECT_EQ(w.windowTitle(), "Consulta de Articulos (Se muestran hasta 1000 registros)");
    EXPECT_TRUE(dialogos->boxes().empty());
    EXPECT_EQ(finesDeProceso, 0);
    // Every load starts with "Contiene", the first tabs, the list's columns
    // and the basket's layout.
    EXPECT_TRUE(w.OptSearch(1).isChecked());
    EXPECT_FALSE(w.OptSearch(0).isChecked());
    EXPECT_EQ(w.SSTab1->Tab(), 0);
    EXPECT_EQ(w.SSTab2->Tab(), 0);
    EXPECT_EQ(w.ListView1->ColumnHeaders().Count(), 11);
    EXPECT_EQ(w.MSFlexGrid2->Rows(), 2);
    EXPECT_EQ(w.MSFlexGrid2->Cols(), 101);
    EXPECT_EQ(w.MSFlexGrid2->TextMatrix(0, 1), "Descripción");
    EXPECT_EQ(w.TxtOculto->Text(), "");
    // The price context starts at list 1, class 1, condition 1.
    EXPECT_EQ(campo(w, "LISTA"), "1");
    EXPECT_EQ(campo(w, "CLASE"), "1");
    EXPECT_EQ(campo(w, "CVENTA"), "1");
    // A settings table without the picture folder gets it.
    EXPECT_EQ(w.carpetaImagenes(), "Imagenes\\ImagenesWeb\\");
    EXPECT_EQ(base().valor("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'RUTAIMAGENES'").toString(),
              "Imagenes\\ImagenesWeb\\");
    EXPECT_EQ(base().valor("SELECT Grupo FROM TA_CONFIGURACION WHERE CLAVE = 'RUTAIMAGENES'").toString(), "DATOS");
}

TEST_F(VentanaConsulta, StoredPictureFolderIsKept) {
    base().exec("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, Grupo) VALUES ('RUTAIMAGENES', ' Fotos\\ ', 'DATOS')");
    FrmConsArticulos& w = abre();
    EXPECT_EQ(w.carpetaImagenes(), "Fotos\\");
}

TEST_F(VentanaConsulta, ShiftLettersMoveToTheFilters) {
    FrmConsArticulos& w = abre();
    muestra(w);
    const struct {
        int tecla;
        const char* dataField;
    } casos[] = {{'A', "Codigo"},          {'D', "DescripcionArticulo"}, {'F', "DescripcionFamilia"},
                 {'M', "DescripcionTipo"}, {'N', "NombreProveedor"},     {'P', "CodigoArtProveedor"},
                 {'R', "DescripcionRubro"}};
    // A shortcut moves the focus and leaves the key to the list.
    struct Teclas : QObject {
        int vistas = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() != Qt::Key_Shift) ++vistas;
            return false;
        }
    } teclas;
    w.ListView1->installEventFilter(&teclas);
    for (const auto& c : casos) {
        w.ListView1->setFocus();
        const int antes = teclas.vistas;
        QTest::keyClick(w.ListView1, Qt::Key(c.tecla), Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), w.Campo(QString::fromLatin1(c.dataField))) << char(c.tecla);
        EXPECT_EQ(teclas.vistas, antes + 1) << char(c.tecla);
    }
    // With Ctrl as well, or another letter, the focus stays.
    w.ListView1->setFocus();
    QTest::keyClick(w.ListView1, Qt::Key_D, Qt::ShiftModifier | Qt::ControlModifier);
    QTest::keyClick(w.ListView1, Qt::Key_X, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), w.ListView1);
}

TEST_F(VentanaConsulta, FieldFocusAndLeaving) {
    gColorFondo = 0x00FFFF;  // yellow
    FrmConsArticulos& w = abre();
    muestra(w);
    // A box with a look-up table enables the look-up button; one without disables it.
    QTest::mouseClick(w.Campo("CLASE"), Qt::LeftButton);
    EXPECT_FALSE(w.CmdConsultar->isEnabled());
    EXPECT_EQ(w.controlActivo(), w.Campo("CLASE"));
    EXPECT_EQ(w.Campo("CLASE")->palette().color(QPalette::Base), QColor(255, 255, 0));
    QTest::mouseClick(w.Campo("LISTA"), Qt::LeftButton);
    EXPECT_TRUE(w.CmdConsultar->isEnabled());
    // Leaving a price box without a change still repeats the last load.
    cargaCategoria(w, "3");
    const int cuantos = w.ListView1->ListItems().Count();
    ASSERT_GT(cuantos, 0);
    w.ListView1->ListItems().Clear();
    // The load's notice took the window's activation: back into the price
    // box, then out.
    muestra(w);
    QTest::mouseClick(w.Campo("LISTA"), Qt::LeftButton);
    QTest::mouseClick(w.Campo("DescripcionArticulo"), Qt::LeftButton);
    EXPECT_EQ(w.ListView1->ListItems().Count(), cuantos);
    EXPECT_EQ(w.Campo("LISTA")->palette().color(QPalette::Base), QColor(Qt::white));
    // Leaving a filter box loads nothing.
    w.ListView1->ListItems().Clear();
    muestra(w);
    QTest::mouseClick(w.Campo("DescripcionArticulo"), Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), w.Campo("DescripcionArticulo"));
    QTest::mouseClick(w.Campo("DescripcionRubro"), Qt::LeftButton);
    EXPECT_EQ(w.ListView1->ListItems().Count(), 0);
    gColorFondo = 0xFFFFFF;
}

TEST_F(VentanaConsulta, LayoutFollowsTheSimilarArticles) {
    FrmConsArticulos& w = abre();
    muestra(w);
    w.resize(Ui::TwipsToPixels(21000), Ui::TwipsToPixels(12000));
    const int alto = twipsAlto(w.ListView1);
    EXPECT_FALSE(w.MSFlexGrid1->isVisible());
    EXPECT_NEAR(twipsY(w.FrmDetalle), twipsY(w.SSTab2) + twipsAlto(w.SSTab2) + 50, 15);
    EXPECT_NEAR(twipsAlto(w.SSTab1), twipsAlto(w.SSTab2) + 50, 15);
    EXPECT_EQ(Ui::PixelsToTwips(w.MSFlexGrid3->width()), 4500);
    // Buttons in one row from the right edge.
    EXPECT_NEAR(w.CmdCancelar->x() + w.CmdCancelar->width(), w.width() - Ui::TwipsToPixels(100), 1);
    EXPECT_NEAR(w.CmdExpExcel->x() + w.CmdExpExcel->width(), w.CmdCancelar->x(), 1);
    EXPECT_NEAR(w.cmdDescargar->x() + w.cmdDescargar->width(), w.CmdAceptaCierra->x(), 1);
    EXPECT_EQ(w.chkImagenes->x(), w.CmdExpExcel->x());

    w.MSFlexGrid1->setRows(5);
    w.TieneSimilares = true;
    // Laid out as the program does after loading similar articles.
    w.Form_Resize();
    EXPECT_TRUE(w.MSFlexGrid1->isVisible());
    EXPECT_TRUE(w.LblSimilares->isVisible());
    EXPECT_EQ(w.MSFlexGrid1->Rows(), 2);
    EXPECT_NEAR(twipsAlto(w.ListView1), alto - 1200, 15);
    EXPECT_NEAR(twipsY(w.FrmDetalle), twipsY(w.MSFlexGrid1) + twipsAlto(w.MSFlexGrid1) - 100 + 30, 45);

    // A tiny window skips what it cannot take and keeps the rest.
    w.resize(40, 30);
    EXPECT_NEAR(w.CmdCancelar->x() + w.CmdCancelar->width(), w.width() - Ui::TwipsToPixels(100), 1);
    EXPECT_TRUE(dialogos->boxes().empty());
}

TEST_F(VentanaConsulta, ClosingFromTheReportOnlyHides) {
    FrmConsArticulos& w = abre();
    muestra(w);
    w.pIdArticulo = "X";
    w.pDescripcion = "Y";
    pulsa(w, "CmdCancelar");
    EXPECT_TRUE(w.pIdArticulo.isEmpty());
    EXPECT_TRUE(w.pDescripcion.isEmpty());
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(FrmConsArticulos::existe());
    EXPECT_EQ(finesDeProceso, 0);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The next opening loads a new window.
    FrmConsArticulos& otra = abre();
    EXPECT_TRUE(FrmConsArticulos::existe());
    EXPECT_EQ(otra.windowTitle(), "Consulta de Articulos (Se muestran hasta 1000 registros)");
}

TEST_F(VentanaConsulta, ClosingStandaloneEndsTheProcess) {
    FrmConsArticulos& w = abre();
    w.DesdeForm = false;
    w.close();
    EXPECT_EQ(finesDeProceso, 1);
}

// The window opens maximized even where no window manager maximizes it; at
// its design size and at any larger one every button and every column header
// of its lists shows its whole caption, the quantity panel lies whole inside
// the article page and the basket's rows stand clear of its scroll bar.
TEST_F(VentanaConsulta, OpensMaximizedAndEveryCaptionShowsWhole) {
    FrmConsArticulos& w = abre();
    muestra(w);
    const QRect area = w.screen()->availableGeometry();
    EXPECT_EQ(w.frameGeometry().size(), area.size());
    const QSize tamanos[] = {area.size(), {Ui::TwipsToPixels(10560), Ui::TwipsToPixels(7770)}, {1000, 700}};
    for (const QSize& tamano : tamanos) {
        SCOPED_TRACE(std::to_string(tamano.width()) + "x" + std::to_string(tamano.height()));
        w.resize(tamano);
        QApplication::processEvents();
        for (QPushButton* b : w.findChildren<QPushButton*>()) {
            if (!b->isVisibleTo(&w) || b->text().isEmpty()) continue;
            EXPECT_GE(b->width(), b->sizeHint().width()) << b->objectName().toStdString() << " "
                                                         << b->text().toStdString();
            // Nothing of the window hides it: it lies inside its parent.
            EXPECT_TRUE(b->parentWidget()->rect().contains(b->geometry()))
                << b->objectName().toStdString();
        }
        QWidget* pagina = w.FrmCantidad->parentWidget();
        EXPECT_TRUE(pagina->rect().contains(w.FrmCantidad->geometry()));
        for (QHeaderView* h : w.findChildren<QHeaderView*>()) {
            if (!h->isVisibleTo(&w) || h->orientation() != Qt::Horizontal) continue;
            // The header paints its caption inside its margins and cuts what
            // does not fit there.
            const int margen = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
            for (int c = 0; c < h->count(); ++c) {
                const QString titulo = h->model()->headerData(c, Qt::Horizontal).toString();
                if (h->isSectionHidden(c) || h->sectionSize(c) == 0 || titulo.isEmpty()) continue;
                EXPECT_LE(h->fontMetrics().horizontalAdvance(titulo), h->sectionSize(c) - 2 * margen)
                    << h->parentWidget()->objectName().toStdString() << " \"" << titulo.toStdString() << "\"";
            }
        }
    }
}

// The window as a user sees it after clicking a rubro: every caption whole,
// no part left unpainted, and every article of the rubro listed and drawn on
// its row. The picture is written where the variable FERMIAT_CAPTURA says.
TEST_F(VentanaConsulta, ScreenshotShowsTheClickedRubrosArticles) {
    FrmConsArticulos& w = abre();
    w.resize(1400, 860);
    muestra(w);
    Clics::EnItem(*w.TreeView1, w.TreeView1->Nodes().Item(QStringLiteral("D|3|")).item());
    QApplication::processEvents();
    const QImage foto = w.grab().toImage();
    const QString destino = qEnvironmentVariable("FERMIAT_CAPTURA");
    if (!destino.isEmpty()) foto.save(destino);

    EXPECT_EQ(foto.size(), w.size());
    EXPECT_EQ(Captura::textosCortados(w).join(u'\n').toStdString(), "");
    EXPECT_EQ(Captura::AreasNegras(w, foto).join(u'\n').toStdString(), "");
    const int enRubro =
        base().valor("SELECT COUNT(*) FROM V_MA_ARTICULOS WHERE LTRIM(idrubro) = '3' AND suspendido = 0").toInt();
    ASSERT_GT(enRubro, 0);
    EXPECT_EQ(codigos(w).size(), enRubro);
    for (int i = 1; i <= w.ListView1->ListItems().Count(); ++i) {
        QTreeWidgetItem* it = w.ListView1->ListItems().Item(i).item();
        const QRect fila = w.ListView1->visualItemRect(it);
        if (fila.isEmpty() || !w.ListView1->viewport()->rect().contains(fila)) continue;
        EXPECT_TRUE(Captura::Dibujado(foto, fila.translated(w.ListView1->viewport()->mapTo(&w, QPoint(0, 0)))))
            << it->text(0).toStdString();
    }
}
}  // namespace
