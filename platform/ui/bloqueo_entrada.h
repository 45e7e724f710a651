#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace Ui {

// While it lives, the keyboard and mouse of every window of the program that
// was shown when it began (the entry window, the article lookup beside it
// with its basket, a print preview left open, ...) are set aside: a long
// operation that lets the event loop run (to repaint, to wait for another
// workstation's lock) cannot be re-entered, nor have another window's
// command run inside it. A key, click or shortcut given meanwhile is
// dropped, and such a window cannot be closed; the windows still repaint.
// Windows shown after it began (the boxes and dialogs of the operation
// itself) keep their input.
class BloqueoEntrada final : public QObject {
public:
    BloqueoEntrada();
    ~BloqueoEntrada() override;
    BloqueoEntrada(const BloqueoEntrada&) = delete;
    BloqueoEntrada& operator=(const BloqueoEntrada&) = delete;

    // The windows whose input is set aside (those still alive).
    QList<QWidget*> Ventanas() const;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    bool apartado(const QObject* objeto) const;
    bool ventanaApartada(const QWidget* ventana) const;

    QList<QPointer<QWidget>> ventanas_;
    QList<QPointer<QWindow>> superficies_;
};

}  // namespace Ui
