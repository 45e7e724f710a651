/*
 * Checks that ConfiguraFormulario gives each window its icon and passes the global gEstiloBarras
 * to the toolbars it finds by object name, leaving other widgets and the FrmMdi window's toolbar
 * alone.
 */
#include "common/window_setup.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QWidget>

#include "common/globals_ventana.h"
#include "platform/ui/barnix.h"

namespace {

// Q_OBJECT gives the class its own meta-object; without it, className() would answer QWidget.
class FrmMdi : public QWidget {
    Q_OBJECT
};

QWidget* barra(QWidget& ventana, const char* nombre) {
    auto* b = new QWidget(&ventana);
    b->setObjectName(QString::fromLatin1(nombre));
    return b;
}

}  // namespace

TEST(ConfiguraFormulario, IconAndToolbarStyleOnTheToolbarsTheWindowHas) {
    // Differs from the 1 set on the toolbar below, so the change can be seen. The value is global
    // and goes back to 1 at the end.
    gEstiloBarras = 0;
    QWidget ventana;
    auto* barnix = new Ui::Barnix(&ventana);
    barnix->setObjectName(QStringLiteral("Barnix1"));
    barnix->setStyleBar(1);
    QWidget* rep = barra(ventana, "tbarrep1");  // names compare without regard to case
    QWidget* otra = barra(ventana, "OtraBarra");
    ModGlobal::ConfiguraFormulario(ventana);
    EXPECT_FALSE(ventana.windowIcon().isNull());
    // Saving an image does not create missing folders.
    QDir().mkpath(QStringLiteral(FERMIAT_BINARY_DIR "/screenshots"));
    EXPECT_TRUE(ventana.windowIcon().pixmap(64).save(QStringLiteral(FERMIAT_BINARY_DIR "/screenshots/icono.png")));
    EXPECT_EQ(barnix->StyleBar(), 0);
    EXPECT_EQ(rep->property("StyleBar"), QVariant(0.0));
    EXPECT_FALSE(otra->property("StyleBar").isValid());

    // A dialog without toolbars: the icon alone, and nothing fails.
    QWidget dialogo;
    ModGlobal::ConfiguraFormulario(dialogo);
    EXPECT_FALSE(dialogo.windowIcon().isNull());
    gEstiloBarras = 1;
}

TEST(ConfiguraFormulario, FrmMdiGetsOnlyTheIcon) {
    FrmMdi mdi;
    QWidget* barnix = barra(mdi, "Barnix1");
    ModGlobal::ConfiguraFormulario(mdi);
    EXPECT_FALSE(mdi.windowIcon().isNull());
    EXPECT_FALSE(barnix->property("StyleBar").isValid());
}

#include "window_setup_test.moc"
