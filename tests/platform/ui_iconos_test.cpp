#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QStyle>
#include <QWidget>

#include "platform/ui/iconos.h"

namespace {

QImage imagen(const QIcon& icono, int lado, QIcon::Mode modo) { return icono.pixmap(lado, modo).toImage(); }

}  // namespace

// Every icon the windows take from the style shows the picture the style
// itself would draw, at the sizes the toolbars and buttons use, enabled or
// greyed out; icons without images of their own come from the style.
TEST(IconoEstandar, ShowsTheStylesOwnPictureAtEverySizeAndMode) {
    const QStyle::StandardPixmap iconos[] = {
        QStyle::SP_FileIcon,           QStyle::SP_TrashIcon,          QStyle::SP_DialogSaveButton,
        QStyle::SP_DialogCancelButton, QStyle::SP_DialogCloseButton,  QStyle::SP_DialogApplyButton,
        QStyle::SP_DialogResetButton,  QStyle::SP_FileDialogDetailedView, QStyle::SP_FileDialogContentsView,
        QStyle::SP_FileDialogInfoView, QStyle::SP_FileDialogListView, QStyle::SP_ArrowDown,
        QStyle::SP_BrowserReload,      QStyle::SP_DirIcon,
    };
    QWidget ventana;
    for (const QStyle::StandardPixmap cual : iconos) {
        const QIcon delEstilo = ventana.style()->standardIcon(cual, nullptr, &ventana);
        const QIcon propio = Ui::IconoEstandar(cual, &ventana);
        for (const int lado : {16, 20, 24, 32})
            for (const QIcon::Mode modo : {QIcon::Normal, QIcon::Disabled, QIcon::Active})
                EXPECT_EQ(imagen(propio, lado, modo), imagen(delEstilo, lado, modo))
                    << "icono " << int(cual) << ", " << lado << " px, modo " << int(modo);
    }
}

// Here (no icon theme, one pixel per point) the toolbar's icons are made of
// their small images alone, without decoding the large one.
TEST(IconoEstandar, LeavesTheLargeImageOutWhereNothingShowsIt) {
    ASSERT_TRUE(QIcon::themeName().isEmpty());
    const QIcon grabar = Ui::IconoEstandar(QStyle::SP_DialogSaveButton);
    EXPECT_EQ(grabar.availableSizes(), (QList<QSize>{QSize(16, 16), QSize(32, 32)}));
    EXPECT_EQ(QApplication::style()->standardIcon(QStyle::SP_DialogSaveButton).availableSizes().size(), 3);
}
