// The desktop's message boxes and input boxes speak Spanish, buttons included.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QMessageBox>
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
