#pragma once

#include <QCoreApplication>
#include <QPointF>
#include <QWidget>
#include <QWindow>

// The toolkit's own entry for the events of the window system. Its header is
// not installed with the toolkit; the one call used here is declared as the
// toolkit exports it.
class QWindowSystemInterface {
public:
    struct AsynchronousDelivery {};
    template <typename Delivery>
    static bool handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global, Qt::MouseButtons state,
                                 Qt::MouseButton button, QEvent::Type type, Qt::KeyboardModifiers mods,
                                 Qt::MouseEventSource source);
};

// A click as a real window system delivers it: the press and the release
// are both waiting in the window system's queue before the application
// handles the press, so anything that lets the application's events run
// while the press is handled may run the release first. QTest's clicks hand
// the press over and return before the release exists, which hides that.
namespace ClicEnCola {

inline void En(QWidget* w, QPoint p) {
    QWindow* ventana = w->window()->windowHandle();
    const QPointF local = ventana->mapFromGlobal(w->mapToGlobal(p));
    const QPointF global = w->mapToGlobal(QPointF(p));
    using Cola = QWindowSystemInterface;
    Cola::handleMouseEvent<Cola::AsynchronousDelivery>(ventana, local, global, Qt::LeftButton, Qt::LeftButton,
                                                       QEvent::MouseButtonPress, Qt::NoModifier,
                                                       Qt::MouseEventNotSynthesized);
    Cola::handleMouseEvent<Cola::AsynchronousDelivery>(ventana, local, global, Qt::NoButton, Qt::LeftButton,
                                                       QEvent::MouseButtonRelease, Qt::NoModifier,
                                                       Qt::MouseEventNotSynthesized);
    QCoreApplication::processEvents();
}

}  // namespace ClicEnCola
