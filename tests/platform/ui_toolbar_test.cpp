/*
 * Checks that a toolbar button can be triggered by mouse or by shortcut key and that both routes
 * end in the same ButtonClick signal. A helper window passes the keys typed in its text box to the
 * toolbar and records each reported button key in a list, which the tests compare. Availability
 * switches and button styles are tested through typed setters and through properties set by name.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/ui/barnix.h"
#include "platform/ui/key_preview.h"
#include "platform/ui/keys.h"
#include "platform/ui/text_box.h"

namespace {

// A window with the toolbar and one text box, forwarding its keys to the
// toolbar's key method as the consumption window does.
struct Window {
    // Both lambdas capture this, so the object must stay where it was built; the tests keep it as
    // a local variable.
    Window() {
        auto* layout = new QVBoxLayout(&window);
        bar = new Ui::Barnix(&window);
        bar->setObjectName(QStringLiteral("Barnix1"));
        bar->AgregaBoton(QStringLiteral("NUEVO"), QStringLiteral("&Nuevo"), QIcon(), QString(), Ui::vbKeyF1 + 2);
        bar->AgregaBoton(QStringLiteral("GRABAR"), QStringLiteral("&Grabar"), QIcon(), QString(), Ui::vbKeyF1 + 1);
        bar->AgregaBoton(QStringLiteral("CERRAR"), QStringLiteral("&Cerrar"), QIcon(), QString(), Ui::vbKeyEscape,
                         Ui::vbShiftMask);
        box = new Ui::TextBox(QStringLiteral("txtFields"), 0, &window);
        layout->addWidget(bar);
        layout->addWidget(box);
        // The key code travels by reference, so the toolbar can set it to 0 and keep a used key
        // from the text box. The shift state is dropped and 0 is passed instead.
        new Ui::KeyPreview(&window, [this](int& code, int) { bar->ProcesaTecla(code, 0); });
        QObject::connect(bar, &Ui::Barnix::ButtonClick, [this](const QString& key) { clicks << key; });
        window.show();
        window.activateWindow();
        // GoogleTest's fatal assertions cannot be used in a constructor, so the outcome is stored
        // for a test to assert.
        active = QTest::qWaitForWindowActive(&window);
        box->setFocus();
    }
    QWidget window;
    Ui::Barnix* bar;
    Ui::TextBox* box;
    QStringList clicks;
    bool active = false;
};

}  // namespace

TEST(Barnix, AClickReportsTheButtonsKeyText) {
    Window w;
    // The look-up ignores case, yet the signal reports the key as registered, "GRABAR", not the
    // caption "&Grabar".
    auto* button = qobject_cast<QToolButton*>(w.bar->widgetForAction(w.bar->Boton(QStringLiteral("grabar"))));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(w.clicks, QStringList{"GRABAR"});
}

TEST(Barnix, ItsKeyRaisesTheSameEventAndIsUsedUp) {
    Window w;
    ASSERT_TRUE(w.active);
    QTest::keyClicks(w.box, QStringLiteral("ab"));
    QTest::keyClick(w.box, Qt::Key_F2);
    EXPECT_EQ(w.clicks, QStringList{"GRABAR"});
    EXPECT_EQ(w.box->Text(), "ab");

    // The window passes no shift state: a key bound with Shift is not reached.
    int code = Ui::vbKeyEscape;
    EXPECT_FALSE(w.bar->ProcesaTecla(code, 0));
    EXPECT_EQ(code, Ui::vbKeyEscape);
    code = Ui::vbKeyEscape;
    // Once the shift state matches, the key is consumed: the call returns true and clears the
    // code. The unmatched call above left it untouched.
    EXPECT_TRUE(w.bar->ProcesaTecla(code, Ui::vbShiftMask));
    EXPECT_EQ(code, 0);
    code = Ui::vbKeyF1 + 5;  // bound to nothing
    EXPECT_FALSE(w.bar->ProcesaTecla(code, 0));
    // The list accumulates: GRABAR came from F2, CERRAR from the direct call with Shift, and the
    // two refused calls added nothing.
    EXPECT_EQ(w.clicks, (QStringList{"GRABAR", "CERRAR"}));
}

TEST(Barnix, ModeSwitchesMakeTheirButtonsUnavailable) {
    Window w;
    // Header mode of the consumption window: switches 1, 6, 8 on; 2, 3, 7 off.
    const bool header[] = {true, false, false, true, true, true, false, true};
    // Switches count from 1 and the array from 0, so switch 2 reads header[1], which is false.
    for (int n = 1; n <= 8; ++n) w.bar->setSwitch(n, header[n - 1]);
    EXPECT_TRUE(w.bar->HabilitaNuevo());
    EXPECT_FALSE(w.bar->HabilitaGrabar());
    EXPECT_TRUE(w.bar->BotonDisponible(QStringLiteral("NUEVO")));
    EXPECT_FALSE(w.bar->BotonDisponible(QStringLiteral("GRABAR")));
    EXPECT_TRUE(w.bar->BotonDisponible(QStringLiteral("CERRAR")));  // governed by no switch
    // The shortcut obeys the switch too: F2 reports nothing while GRABAR is unavailable.
    QTest::keyClick(w.box, Qt::Key_F2);
    EXPECT_TRUE(w.clicks.isEmpty());

    // Switches are properties too, reached by name.
    w.bar->setProperty("HabilitaGrabar", true);
    EXPECT_TRUE(w.bar->BotonDisponible(QStringLiteral("GRABAR")));
    QTest::keyClick(w.box, Qt::Key_F2);
    EXPECT_EQ(w.clicks, QStringList{"GRABAR"});
}

TEST(Barnix, StyleBarSetsHowButtonsShow) {
    Ui::Barnix bar;
    EXPECT_EQ(bar.toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    bar.setProperty("StyleBar", Ui::Barnix::SoloIcono);
    EXPECT_EQ(bar.StyleBar(), 1);
    EXPECT_EQ(bar.toolButtonStyle(), Qt::ToolButtonIconOnly);
    // A value that names no style falls back to the default, text under the icon.
    bar.setStyleBar(42);
    EXPECT_EQ(bar.toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
}
