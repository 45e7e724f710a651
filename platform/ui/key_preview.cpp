#include "platform/ui/key_preview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScopedValueRollback>

#include "platform/ui/keys.h"

namespace Ui {

KeyPreview::KeyPreview(QWidget* window, Handler handler)
    : QObject(window), window_(window), handler_(std::move(handler)) {
    qApp->installEventFilter(this);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event) {
    // The release ends the key: its press has finished travelling, unless it
    // came while the handler ran.
    if (event->type() == QEvent::KeyRelease && !manejando_) visto_ = nullptr;
    if (event->type() != QEvent::KeyPress || !window_ || !handler_) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != window_) return false;
    // A key travels up from the focused control to its parents: look at it
    // once. The handler may move the focus (or close the window), so the
    // focus seen when the key reaches a parent does not tell; the key already
    // seen on one of that parent's controls does.
    auto* key = static_cast<QKeyEvent*>(event);
    if (event == visto_ && key->key() == teclaVista_ && receptor_ && widget != receptor_ &&
        widget->isAncestorOf(receptor_))
        return false;
    QWidget* focus = QApplication::focusWidget();
    if (focus ? widget != focus : widget != window_) return false;
    int code = CodigoTecla(*key);
    if (code == 0) return false;
    visto_ = event;
    teclaVista_ = key->key();
    receptor_ = widget;
    {
        const QScopedValueRollback<bool> enManejo(manejando_, true);
        handler_(code, EstadoShift(*key));
    }
    return code == 0;
}

}  // namespace Ui
