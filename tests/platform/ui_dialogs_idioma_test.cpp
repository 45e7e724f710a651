// The desktop's message boxes and input boxes speak Spanish, buttons included,
// and a message box is wide enough for its title.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QMessageBox>
#include <QScopeGuard>
#include <QScreen>
#include <QTimer>

#include "platform/ui/dialogs.h"

namespace {

// The button texts of the modal box open now; the box is then closed by its first button.
QStringList textosYCierra() {
    QStringList textos;
    QWidget* activa = QApplication::activeModalWidget();
    if (!activa) return textos;
    QList<QAbstractButton*> botones;
    if (auto* caja = qobject_cast<QMessageBox*>(activa)) {
        botones = caja->buttons();
    } else if (auto* caja = activa->findChild<QDialogButtonBox*>()) {
        botones = caja->buttons();
    }
    for (QAbstractButton* b : botones) textos << b->text().remove(u'&');
    textos.sort();
    if (!botones.isEmpty()) botones.first()->click();
    return textos;
}

TEST(DialogosDeEscritorio, StandardButtonsAreSpanish) {
    // The desktop service, not the tests' scripted one, for this test only.
    std::shared_ptr<Ui::DialogService> guionado(&Ui::dialogService(), [](Ui::DialogService*) {});
    Ui::setDialogService(nullptr);
    const struct {
        int estilo;
        QStringList botones;
    } casos[] = {
        {Ui::vbOKOnly, {"Aceptar"}},
        {Ui::vbOKCancel, {"Aceptar", "Cancelar"}},
        {Ui::vbAbortRetryIgnore, {"Abortar", "Ignorar", "Reintentar"}},
        {Ui::vbYesNoCancel, {"Cancelar", "No", "Sí"}},
        {Ui::vbYesNo, {"No", "Sí"}},
        {Ui::vbRetryCancel, {"Cancelar", "Reintentar"}},
    };
    for (const auto& c : casos) {
        QStringList vistos;
        QTimer::singleShot(0, [&] { vistos = textosYCierra(); });
        Ui::MsgBox(QStringLiteral("Texto"), c.estilo, QStringLiteral("Título"));
        EXPECT_EQ(vistos, c.botones) << c.estilo;
    }
    QStringList vistos;
    QTimer::singleShot(0, [&] { vistos = textosYCierra(); });
    Ui::InputBox(QStringLiteral("Dato"), QStringLiteral("Título"));
    EXPECT_EQ(vistos, QStringList({"Aceptar", "Cancelar"}));
    Ui::setDialogService(guionado);
}

}  // namespace

namespace {

// A box with a short text is as wide as its title needs in a window
// manager's title bar (a bold title beside the window's icon and three
// buttons, about 30 pixels each); a long title makes it no wider than the
// screen.
TEST(DialogosDeEscritorio, AMessageBoxIsWideEnoughForItsTitle) {
    std::shared_ptr<Ui::DialogService> guionado(&Ui::dialogService(), [](Ui::DialogService*) {});
    Ui::setDialogService(nullptr);
    const auto restaura = qScopeGuard([&] { Ui::setDialogService(guionado); });
    const QString largo = QString(QStringLiteral("Aviso al operador ")).repeated(40);
    const struct {
        QString titulo;
        QString texto;
    } casos[] = {
        {QStringLiteral("Aviso al operador..."), QStringLiteral("Sí")},
        {QStringLiteral("Atención"), QStringLiteral("Dato inválido")},
        {largo, QStringLiteral("Dato inválido")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.titulo.left(40).toStdString());
        int ancho = 0;
        QTimer::singleShot(0, [&] {
            QWidget* caja = QApplication::activeModalWidget();
            if (!caja) return;
            ancho = caja->width();
            textosYCierra();
        });
        Ui::MsgBox(c.texto, Ui::vbInformation, c.titulo);
        QFont letra = QApplication::font("QMdiSubWindowTitleBar");
        letra.setBold(true);
        const int titulo = QFontMetrics(letra).horizontalAdvance(c.titulo);
        const int pantalla = QGuiApplication::primaryScreen()->availableGeometry().width();
        EXPECT_GE(ancho, std::min(titulo + 4 * 30, pantalla));
        EXPECT_LE(ancho, pantalla);
    }
}

}  // namespace
