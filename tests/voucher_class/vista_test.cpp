/*
 * Builds a complete voucher window from the real widgets, lays out its article grid, fills two
 * lines and has ClsCmnCptes show the details of the current one in the status bar. The window is
 * then painted into an image file. The checks cover the stock panel, the size of the image and
 * that no visible column is narrower than its header. The order matters: geometry first, then the
 * column layout, then the data.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>

#include "common/regional.h"
#include "platform/ui/barnix.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/status_bar.h"
#include "platform/ui/text_box.h"
#include "platform/ui/twips.h"
#include "voucher_class/cls_cmn_cptes.h"
#include "voucher_class/diseno_grillas.h"

namespace {

// A voucher window as the desktop shows it: the toolbar, the article grid
// laid out for a voucher with two filled lines, and the status bar with the
// current line's details. Saved under the build folder for a look.
TEST(Vista, VentanaConBarraGrillaYEstado) {
    // Held in a local for the whole test, since the amounts below are written with a decimal
    // comma.
    Regional::Fijacion region(Regional::Ajustes::ComaDecimal());
    QWidget ventana;
    ventana.setWindowTitle(QStringLiteral("Parte de consumo"));
    ventana.resize(1000, 360);
    auto* layout = new QVBoxLayout(&ventana);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Widgets created with new belong to the window through their parent, so nothing is deleted by
    // hand.
    auto* barra = new Ui::Barnix(&ventana);
    barra->setObjectName(QStringLiteral("Barnix1"));
    QStyle* estilo = QApplication::style();
    barra->AgregaBoton(QStringLiteral("NUEVO"), QStringLiteral("Nuevo"), estilo->standardIcon(QStyle::SP_FileIcon));
    barra->AgregaBoton(QStringLiteral("GRABAR"), QStringLiteral("Grabar"),
                       estilo->standardIcon(QStyle::SP_DialogSaveButton));
    barra->AgregaBoton(QStringLiteral("CANCELAR"), QStringLiteral("Cancelar"),
                       estilo->standardIcon(QStyle::SP_DialogCancelButton));
    barra->AgregaSeparador();
    barra->AgregaBoton(QStringLiteral("BUSCAR"), QStringLiteral("Buscar"),
                       estilo->standardIcon(QStyle::SP_FileDialogContentsView));
    barra->AgregaBoton(QStringLiteral("IMPRIMIR"), QStringLiteral("Imprimir"),
                       estilo->standardIcon(QStyle::SP_FileDialogDetailedView));
    barra->AgregaBoton(QStringLiteral("BORRAR"), QStringLiteral("Borrar"), estilo->standardIcon(QStyle::SP_TrashIcon));
    barra->AgregaSeparador();
    barra->AgregaBoton(QStringLiteral("SALIR"), QStringLiteral("Salir"),
                       estilo->standardIcon(QStyle::SP_DialogCloseButton));
    layout->addWidget(barra);

    auto* grilla = new Ui::FlexGrid(&ventana);
    grilla->setObjectName(QStringLiteral("MSFlexGrid2"));
    layout->addWidget(grilla, 1);
    // Not added to the layout: it is only handed to Disena as the article grid's editor.
    auto* editor = new Ui::TextBox(&ventana);
    editor->setObjectName(QStringLiteral("txtEdit2"));

    auto* estado = new Ui::StatusBar(&ventana);
    estado->setObjectName(QStringLiteral("StatusBar1"));
    estado->Panels().Add(-1, QStringLiteral("Detalle"), QString(), 6000, Ui::sbrSpring);
    estado->Panels().Add(-1, QStringLiteral("Stock"), QString(), 2200);
    estado->Panels().Add(-1, QStringLiteral("Usuario"), QStringLiteral("DEMO"), 1500);
    layout->addWidget(estado);
    // The window is still hidden, so its layout would otherwise wait. Forcing it gives the grid
    // its real width, on which Disena bases the widest column allowed.
    layout->activate();

    DisenoGrillas::Entrada e;
    // Makes column 6 visible, which the sample lines fill with "1".
    e.PideDepositoEnCptes = QStringLiteral("SI");
    DisenoGrillas::Disena(e, nullptr, grilla, nullptr, nullptr, editor, nullptr, ventana, nullptr);
    const char* filas[][8] = {
        {"TORN-0001", "Tornillo hexagonal 1/4 x 2", "UN", "1", "24", "12,5", "300", "21"},
        {"CABLE-2.5", "Cable unipolar 2,5 mm rojo", "MT", "1", "150,5", "3,75", "564,38", "21"},
    };
    const int columnas[] = {0, 1, 5, 6, 7, 14, 18, 33};
    // Disena leaves a header and one line; the second line needs its row before text is written to
    // it.
    grilla->setRows(3);
    for (int f = 0; f < 2; ++f)
        for (int i = 0; i < 8; ++i) grilla->setTextMatrix(f + 1, columnas[i], QString::fromUtf8(filas[f][i]));
    // Column 31 is hidden in this layout, yet its value is what the stock panel must show below.
    grilla->setTextMatrix(1, 31, QStringLiteral("1250"));
    grilla->setTextMatrix(1, 40, QStringLiteral("0"));
    grilla->setTextMatrix(2, 40, QStringLiteral("0"));
    grilla->setRow(1);
    grilla->setCol(0);

    ClsCmnCptes cptes;
    cptes.MuestraDetalleArticulos(*grilla, *estado, 1);
    // Panels are numbered from 1, so 2 is the stock panel added second.
    EXPECT_EQ(estado->Panels().Item(2).Text(), QStringLiteral("Stock: 1250"));

    ventana.show();
    // Lets pending layout and paint events run before the window is captured.
    QApplication::processEvents();
    const QPixmap imagen = ventana.grab();
    // The build must define this macro as a string literal, because QStringLiteral accepts nothing
    // else.
    const QString ruta = QDir(QStringLiteral(FERMIAT_BINARY_DIR)).filePath(QStringLiteral("voucher_class_ventana.png"));
    ASSERT_TRUE(imagen.save(ruta));
    EXPECT_GT(imagen.width(), 900);

    // Every visible column of the laid-out grid fits its header text.
    for (int c = 0; c < grilla->Cols(); ++c) {
        // Hidden columns may still have a header, which would never fit in a width of 0.
        if (grilla->ColWidth(c) == 0) continue;
        EXPECT_GE(grilla->ColWidth(c), Ui::TextWidth(ventana, grilla->TextMatrix(0, c))) << "col " << c;
    }
}

}  // namespace
