// A key typed ahead of a desktop box (waiting before the box has shown) is
// the box's: Enter typed so answers it with its default button.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "platform/ui/dialogs.h"
#include "support/teclas_en_cola.h"

namespace {

TEST(DialogosDeEscritorio, AKeyTypedAheadOfABoxAnswersIt) {
    // The desktop service, not the tests' scripted one, for this test only.
    std::shared_ptr<Ui::DialogService> guionado(&Ui::dialogService(), [](Ui::DialogService*) {});
    Ui::setDialogService(nullptr);
    QWidget ventana;
    ventana.show();
    ventana.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));

    // The box's default answer is "No": Enter typed before it shows gives it.
    // A box the key never reached is closed with "Sí" a while later.
    TeclasEnCola::Encola(Qt::Key_Return, QStringLiteral("\r"));
    QTimer::singleShot(3000, [] {
        if (auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            caja->button(QMessageBox::Yes)->click();
    });
    const int respuesta =
        Ui::MsgBox(QStringLiteral("¿Sigue?"), Ui::vbYesNo | Ui::vbQuestion | Ui::vbDefaultButton2, QStringLiteral("Aviso"));
    EXPECT_EQ(respuesta, Ui::vbNo);
    Ui::setDialogService(guionado);
}

}  // namespace
