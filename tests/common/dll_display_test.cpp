#include "common/dll_display.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>

#include "common/lbf_ctrl_display.h"
#include "support/captura.h"
#include "support/clic_en_cola.h"

namespace {

QString linea(Dll_Display& d, int i) { return d.VentanaCargada()->LblCtrol(i)->text(); }

class DllDisplayTest : public ::testing::Test {
protected:
    void TearDown() override { display.CartelCerrar(); }
    Dll_Display display;
};

}  // namespace

TEST_F(DllDisplayTest, LinesGivenReplaceTheirLabelOthersKeepTheirText) {
    display.CartelInicio(QStringLiteral("Grabando"), true);
    bool cancelado = true;
    display.CartelMostrar(cancelado, QStringLiteral("uno"), QStringLiteral("dos"), QStringLiteral("tres"));
    EXPECT_FALSE(cancelado);

    // Only the second line given.
    display.CartelMostrar(cancelado, std::nullopt, QStringLiteral("otra"));
    EXPECT_EQ(linea(display, 0), "uno");
    EXPECT_EQ(linea(display, 1), "otra");
    EXPECT_EQ(linea(display, 2), "tres");

    // A Null line shows empty; a number shows as text; a value with no text form shows empty.
    display.CartelMostrar(cancelado, QVariant(), 42, QVariant::fromValue(QSize(1, 2)));
    EXPECT_EQ(linea(display, 0), "");
    EXPECT_EQ(linea(display, 1), "42");
    EXPECT_EQ(linea(display, 2), "");
    EXPECT_EQ(display.VentanaCargada()->windowTitle(), "Grabando");
}

TEST_F(DllDisplayTest, CancelSurvivesAnotherCartelInicioUntilTheWindowIsClosed) {
    display.CartelInicio(QStringLiteral("Exportando"), true);
    Lbf_CtrlDisplay* frm = display.VentanaCargada();
    ASSERT_NE(frm, nullptr);
    EXPECT_TRUE(frm->isVisible());
    EXPECT_FALSE(frm->isModal());
    EXPECT_TRUE(frm->CmdDisplayCancelar()->isVisibleTo(frm));
    EXPECT_EQ(frm->CmdDisplayCancelar()->text(), "&Cancelar");

    frm->CmdDisplayCancelar()->click();
    EXPECT_EQ(frm->CmdDisplayCancelar()->text(), "Abortado");

    display.CartelInicio(QStringLiteral("Exportando otra vez"), true);
    EXPECT_EQ(display.VentanaCargada(), frm);
    bool cancelado = false;
    display.CartelMostrar(cancelado);
    EXPECT_TRUE(cancelado);

    // A fresh window after closing: not cancelled, caption and frame reset, centred.
    display.CartelCerrar();
    EXPECT_EQ(display.VentanaCargada(), nullptr);
    display.CartelInicio(QStringLiteral("Nuevo"), true);
    frm = display.VentanaCargada();
    ASSERT_NE(frm, nullptr);
    EXPECT_EQ(frm->CmdDisplayCancelar()->text(), "&Cancelar");
    EXPECT_EQ(frm->CuadroMostrado(), 1);
    EXPECT_EQ(frm->Contador(), 0);
    EXPECT_EQ(linea(display, 0), "");
    display.CartelMostrar(cancelado);
    EXPECT_FALSE(cancelado);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(frm->x(), screen.left() + (screen.width() - frm->width()) / 2);
    EXPECT_EQ(frm->y(), screen.top() + (screen.height() - frm->height()) / 2);
}

TEST_F(DllDisplayTest, CancelNotAllowedHidesTheButton) {
    display.CartelInicio(QStringLiteral("Descargando"), false);
    Lbf_CtrlDisplay* frm = display.VentanaCargada();
    EXPECT_FALSE(frm->CmdDisplayCancelar()->isVisibleTo(frm));
    bool cancelado = true;
    display.CartelMostrar(cancelado, QStringLiteral("x"));
    EXPECT_FALSE(cancelado);
}

TEST_F(DllDisplayTest, OnlyTheExactCaptionMeansCancelled) {
    display.CartelInicio(QStringLiteral("t"), true);
    bool cancelado = true;
    display.VentanaCargada()->CmdDisplayCancelar()->setText(QStringLiteral("ABORTADO"));
    display.CartelMostrar(cancelado);
    EXPECT_FALSE(cancelado);
}

TEST_F(DllDisplayTest, WindowLookAndAnimation) {
    display.CartelInicio(QStringLiteral("t"), true);
    Lbf_CtrlDisplay* frm = display.VentanaCargada();
    EXPECT_EQ(frm->size(), QSize(523, 198));
    EXPECT_EQ(frm->LblCtrol(1)->geometry(), QRect(0, 40, 521, 17));
    EXPECT_EQ(frm->Image1()->geometry(), QRect(232, 88, 73, 65));
    EXPECT_EQ(frm->CmdDisplayCancelar()->geometry(), QRect(208, 160, 113, 25));
    EXPECT_TRUE(frm->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ((frm->windowFlags() & Qt::WindowType_Mask), Qt::Tool);
    EXPECT_NEAR(frm->windowOpacity(), 200.0 / 255.0, 0.01);
    EXPECT_TRUE(frm->Timer1().isActive());
    EXPECT_EQ(frm->Timer1().interval(), 100);

    // Frame 1 shows twice at the start, then 2..12, then 1 again. The timer's
    // ticks are called one by one (no user raises them) to count frames exactly.
    std::vector<int> shown;
    for (int i = 0; i < 14; ++i) {
        frm->Timer1_Timer();
        shown.push_back(frm->CuadroMostrado());
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 2}));
    EXPECT_EQ(frm->Contador(), 2);
    ASSERT_EQ(frm->ImageList1().Count(), 12);
    // Every frame is different from the one before it.
    for (int n = 1; n <= 12; ++n)
        EXPECT_NE(frm->ImageList1().Icon(n).pixmap(73, 65).toImage(),
                  frm->ImageList1().Icon(n % 12 + 1).pixmap(73, 65).toImage())
            << n;
}

TEST_F(DllDisplayTest, AlwaysOnTopKeepsPlaceAndVisibility) {
    display.CartelInicio(QStringLiteral("t"), true);
    Lbf_CtrlDisplay* frm = display.VentanaCargada();
    const QRect before = frm->geometry();
    display.setSiempre_Visible(true);
    EXPECT_TRUE(frm->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(frm->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(frm->isVisible());
    EXPECT_EQ(frm->geometry(), before);
    display.setSiempre_Visible(false);
    EXPECT_FALSE(frm->windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST(GDisplay, OneInstanceUntilReleased) {
    Dll_Display* first = &gDisplay();
    EXPECT_EQ(&gDisplay(), first);
    gDisplay().CartelInicio(QStringLiteral("t"), false);
    LiberaDisplay();
    Dll_Display& second = gDisplay();
    EXPECT_EQ(second.VentanaCargada(), nullptr);
    LiberaDisplay();
}

// The progress window as a user sees it mid-save: its three lines whole,
// the animation's frame and the cancel button drawn, nothing left black. The
// picture is kept under the build folder.
TEST(DllDisplayScreenshot, ShowsItsLinesWholeAndItsFrameDrawn) {
    Dll_Display display;
    display.CartelInicio(QStringLiteral("Procesando"), true);
    bool cancelado = false;
    display.CartelMostrar(cancelado, QStringLiteral("Grabando comprobante PE 0001-00001234"),
                          QStringLiteral("Artículo 15 de 40"), QStringLiteral("Descontando stock..."));
    Lbf_CtrlDisplay& ventana = *display.VentanaCargada();
    // The animation's timer ticks, called (no user raises them), move the frame on.
    for (int i = 0; i < 4; ++i) ventana.Timer1_Timer();
    QApplication::processEvents();
    const QImage foto = ventana.grab().toImage();
    const QString folder = QStringLiteral(FERMIAT_BINARY_DIR "/screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(foto.save(folder + QStringLiteral("/lbf_ctrl_display.png")));

    EXPECT_EQ(foto.size(), ventana.size());
    EXPECT_EQ(Captura::textosCortados(ventana).join(u'\n').toStdString(), "");
    EXPECT_EQ(Captura::AreasNegras(ventana, foto).join(u'\n').toStdString(), "");
    const QStringList lineas = {QStringLiteral("Grabando comprobante PE 0001-00001234"),
                                QStringLiteral("Artículo 15 de 40"), QStringLiteral("Descontando stock...")};
    for (int i = 0; i < 3; ++i) {
        QLabel* l = ventana.LblCtrol(i);
        EXPECT_EQ(l->text(), lineas[i]);
        const QRect r(l->mapTo(&ventana, QPoint(0, 0)), l->size());
        EXPECT_TRUE(Captura::Dibujado(foto, r)) << lineas[i].toStdString();
    }
    for (QWidget* w : {static_cast<QWidget*>(ventana.Image1()), static_cast<QWidget*>(ventana.CmdDisplayCancelar())})
        EXPECT_TRUE(Captura::Dibujado(foto, QRect(w->mapTo(&ventana, QPoint(0, 0)), w->size())))
            << w->objectName().toStdString();
    display.CartelCerrar();
}

// Work started between a mouse press and its release lets the user's input
// wait; work started by the click itself (on the release), or with no button
// down, lets it run, the Cancel button's click among it. The press and the
// release come as the window system delivers them, both waiting in its queue.
TEST_F(DllDisplayTest, UserInputWaitsOnlyBetweenAPressAndItsRelease) {
    struct Boton : QPushButton {
        using QPushButton::QPushButton;
        bool enPulsacion = false, enClic = false;
        void mousePressEvent(QMouseEvent* e) override {
            enPulsacion = Dll_Display::EntradaEnEspera();
            QPushButton::mousePressEvent(e);
        }
    } boton(QStringLiteral("Buscar"));
    QObject::connect(&boton, &QPushButton::clicked, [&boton] { boton.enClic = Dll_Display::EntradaEnEspera(); });
    boton.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&boton));
    EXPECT_FALSE(Dll_Display::EntradaEnEspera());
    ClicEnCola::En(&boton, boton.rect().center());
    EXPECT_TRUE(boton.enPulsacion);
    EXPECT_FALSE(boton.enClic);
    EXPECT_FALSE(Dll_Display::EntradaEnEspera());
    // Held down, and let go elsewhere.
    ClicEnCola::Encola(&boton, boton.rect().center(), Qt::RightButton, QEvent::MouseButtonPress);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Dll_Display::EntradaEnEspera());
    ClicEnCola::Encola(&boton, QPoint(-5, -5), Qt::RightButton, QEvent::MouseButtonRelease);
    QCoreApplication::processEvents();
    EXPECT_FALSE(Dll_Display::EntradaEnEspera());
}
