#include "platform/ui/bloqueo_entrada.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QShortcut>

namespace Ui {

BloqueoEntrada::BloqueoEntrada() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible()) continue;
        ventanas_.append(w);
        // The window system hands keys, clicks and closes to the window's
        // surface before any widget sees them: a click there would already
        // move the focus (and run a box's leaving check) inside the operation.
        if (QWindow* superficie = w->windowHandle()) superficies_.append(superficie);
    }
    qApp->installEventFilter(this);
}

BloqueoEntrada::~BloqueoEntrada() { qApp->removeEventFilter(this); }

QList<QWidget*> BloqueoEntrada::Ventanas() const {
    QList<QWidget*> vivas;
    for (const QPointer<QWidget>& w : ventanas_)
        if (w) vivas.append(w);
    return vivas;
}

bool BloqueoEntrada::ventanaApartada(const QWidget* ventana) const {
    for (const QPointer<QWidget>& w : ventanas_)
        if (w && w == ventana) return true;
    return false;
}

// Whether the object an event goes to belongs to a window set aside: a
// widget by its window, a window surface itself, a shortcut by the widget
// it lives in, an action by the widgets that show it.
bool BloqueoEntrada::apartado(const QObject* objeto) const {
    if (objeto->isWidgetType()) return ventanaApartada(static_cast<const QWidget*>(objeto)->window());
    if (objeto->isWindowType()) {
        for (const QPointer<QWindow>& s : superficies_)
            if (s && s == objeto) return true;
        return false;
    }
    if (const auto* atajo = qobject_cast<const QShortcut*>(objeto)) {
        const QWidget* dueno = qobject_cast<const QWidget*>(atajo->parent());
        return dueno && ventanaApartada(dueno->window());
    }
    if (const auto* accion = qobject_cast<const QAction*>(objeto)) {
        for (const QObject* o : accion->associatedObjects())
            if (o->isWidgetType() && ventanaApartada(static_cast<const QWidget*>(o)->window())) return true;
        return false;
    }
    return false;
}

bool BloqueoEntrada::eventFilter(QObject* objeto, QEvent* evento) {
    switch (evento->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::InputMethod:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::Drop:
            break;
        // Closing a window set aside (its close box, Alt+F4) is refused: its
        // leaving would run inside the operation. The window system hands
        // the program's own closing of a window the same event, so that is
        // refused too; nothing closes those windows while the operation runs.
        case QEvent::Close:
            if (!apartado(objeto)) return false;
            evento->ignore();
            return true;
        default:
            return false;
    }
    return apartado(objeto);
}

}  // namespace Ui
