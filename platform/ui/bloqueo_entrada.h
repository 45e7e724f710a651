#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace Ui {

// While it lives, the keyboard and mouse of a window and of everything in it
// are set aside: a long operation that lets the event loop run (its message
// boxes, a wait for another workstation's lock, a progress window) cannot be
// re-entered from the window it runs for. Windows of their own, such as the
// message boxes the operation shows, keep their input.
class BloqueoEntrada final : public QObject {
public:
    explicit BloqueoEntrada(QWidget& ventana);
    ~BloqueoEntrada() override;
    BloqueoEntrada(const BloqueoEntrada&) = delete;
    BloqueoEntrada& operator=(const BloqueoEntrada&) = delete;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QPointer<QWidget> ventana_;
};

}  // namespace Ui
