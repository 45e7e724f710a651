#include "platform/ui/key_preview.h"

#include <QApplication>
#include <QKeyEvent>

#include "platform/ui/keys.h"

namespace Ui {

KeyPreview::KeyPreview(QWidget* window, Handler handler)
    : QObject(window), window_(window), handler_(std::move(handler)) {
    qApp->installEventFilter(this);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !window_ || !handler_) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != window_) return false;
    // A key travels up from the focused control to its parents: look at it once.
    QWidget* focus = QApplication::focusWidget();
    if (focus ? widget != focus : widget != window_) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    int code = CodigoTecla(*key);
    if (code == 0) return false;
    handler_(code, EstadoShift(*key));
    return code == 0;
}

}  // namespace Ui
