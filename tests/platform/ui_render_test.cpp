/*
 * Builds a window from the toolbar, the grid and the status bar, stacked in a vertical layout, and
 * grabs it as a picture. The controls are filled first, then the window is shown and grabbed, and
 * the picture is saved before any colour is compared. The final check reads two pixels of that
 * same picture, placed by the grid's laid-out position, so it depends on the layout having run.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/ui/barnix.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/keys.h"
#include "platform/ui/status_bar.h"
#include "platform/ui/twips.h"

// Renders a voucher window's main controls headless and keeps the picture in
// the build folder, so the look of the program can be checked by eye.
TEST(Render, AWindowWithToolbarGridAndStatusBarLooksLikeADesktopProgram) {
    QWidget window;
    window.setWindowTitle(QStringLiteral("Fermiat"));
    window.resize(Ui::TwipsToPixels(9990), Ui::TwipsToPixels(4500));
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* bar = new Ui::Barnix(&window);
    bar->setObjectName(QStringLiteral("Barnix1"));
    QStyle* style = window.style();
    // The last argument is the button's shortcut key. Function key codes are consecutive, so
    // vbKeyF1 + 2 is F3 and vbKeyF1 + 1 is F2.
    bar->AgregaBoton(QStringLiteral("NUEVO"), QStringLiteral("Nuevo"), style->standardIcon(QStyle::SP_FileIcon), {},
                     Ui::vbKeyF1 + 2);
    bar->AgregaBoton(QStringLiteral("GRABAR"), QStringLiteral("Grabar"),
                     style->standardIcon(QStyle::SP_DialogSaveButton), {}, Ui::vbKeyF1 + 1);
    bar->AgregaBoton(QStringLiteral("BORRAR"), QStringLiteral("Borrar"), style->standardIcon(QStyle::SP_TrashIcon));
    bar->AgregaBoton(QStringLiteral("CANCELAR"), QStringLiteral("Cancelar"),
                     style->standardIcon(QStyle::SP_DialogCancelButton));
    bar->AgregaSeparador();
    bar->AgregaBoton(QStringLiteral("CONSULTAR"), QStringLiteral("Consultar"),
                     style->standardIcon(QStyle::SP_FileDialogContentsView));
    bar->AgregaBoton(QStringLiteral("PLANILLA"), QStringLiteral("Planilla"),
                     style->standardIcon(QStyle::SP_FileDialogDetailedView));
    bar->AgregaBoton(QStringLiteral("CERRAR"), QStringLiteral("Cerrar"),
                     style->standardIcon(QStyle::SP_DialogCloseButton));
    // With this switch off the picture also shows a button in its unavailable state.
    bar->setHabilitaGrabar(false);
    bar->setHabilitaCancelar(false);
    layout->addWidget(bar);

    auto* grid = new Ui::FlexGrid(&window);
    grid->setObjectName(QStringLiteral("MSFlexGrid2"));
    // The stretch factor of 1 gives the grid the spare height; the toolbar and the status bar are
    // added without one.
    layout->addWidget(grid, 1);
    grid->setRows(3);
    grid->setCols(9);
    const struct {
        const char* caption;
        int chars;
    } columns[] = {{"Código", 15},  {"Descripción", 29}, {"UD", 4},   {"Dep.", 4}, {"Cant.", 6},
                   {"Importe", 11}, {"TOTAL", 10},       {"IVA", 10}, {"Aux", 0}};
    // The loop runs to the grid's column count, not the table's length, so setCols(9), the nine
    // captions and the nine texts of each data row must change together.
    for (int c = 0; c < grid->Cols(); ++c) {
        grid->setTextMatrix(0, c, QString::fromUtf8(columns[c].caption));
        // Each width is that of a run of capital X in the window's font: 15 of them for the first
        // column, none for Aux.
        grid->setColWidth(c, Ui::TextWidth(window, QString(columns[c].chars, u'X')));
    }
    grid->setColAlignment(0, Ui::flexAlignLeftCenter);
    grid->setColAlignment(1, Ui::flexAlignLeftCenter);
    const QStringList rows[] = {
        {"ART-0001", "Cable unipolar 2,5 mm rojo", "MT", "01", "25", "1.250,00", "31.250,00", "21,00", "x"},
        {"ART-0017", "Tornillo autoperforante 8x1", "UN", "01", "150", "12,40", "1.860,00", "21,00", "y"},
    };
    // Row 0 holds the captions, so data row r goes to grid row r + 1.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < grid->Cols(); ++c) grid->setTextMatrix(r + 1, c, rows[r].at(c));
    // The current cell becomes the quantity 150 of ART-0017, the article the status bar describes.
    grid->setRow(2);
    grid->setCol(4);

    auto* status = new Ui::StatusBar(&window);
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->Panels().Add(-1, QString(), QStringLiteral("ART-0017 - Tornillo autoperforante 8x1"), 6000, Ui::sbrSpring);
    status->Panels().Add(-1, QStringLiteral("STOCK"), QStringLiteral("Stock: 340"), 2400);
    layout->addWidget(status);

    window.show();
    const QPixmap shot = window.grab();
    const QString folder = QStringLiteral(FERMIAT_BINARY_DIR "/screenshots");
    // Saving does not create missing folders, and mkpath also succeeds when the folder already
    // exists.
    QDir().mkpath(folder);
    ASSERT_TRUE(shot.save(folder + QStringLiteral("/voucher_window.png")));

    // The header row is drawn in the grid, above the data, in a colour of its own.
    const QImage image = shot.toImage();
    // Widget coordinates are used directly as image coordinates, which holds at a device pixel
    // ratio of 1.
    const QPoint gridTopLeft = grid->mapTo(&window, QPoint(0, 0));
    const QColor headerColour = image.pixelColor(gridTopLeft + QPoint(30, 6));
    // This samples 4 + 120 = 124 pixels below the top of the viewport, in the same pixel column as
    // the header sample. Only a difference is required, so no particular colours are fixed.
    const QColor dataColour = image.pixelColor(gridTopLeft + QPoint(30, grid->viewport()->y() + 4 + 3 * 40));
    EXPECT_NE(headerColour, dataColour);
}
