#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace Ui {

// While it lives, the windows shown when it began do not repaint: a window's
// request to repaint is held back and made again when it ends, so what the
// window has to draw is drawn once, afterwards. For a short pass of the event
// loop whose drawing would be thrown away at once, because what it would draw
// is about to change. Windows shown after it began repaint as always.
class RepintadoDiferido final : public QObject {
public:
    RepintadoDiferido();
    ~RepintadoDiferido() override;
    RepintadoDiferido(const RepintadoDiferido&) = delete;
    RepintadoDiferido& operator=(const RepintadoDiferido&) = delete;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QList<QPointer<QWidget>> ventanas_;
    QList<QPointer<QWidget>> pendientes_;
};

}  // namespace Ui
