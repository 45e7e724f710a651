#pragma once

#include <QCoreApplication>
#include <QPointF>
#include <QWidget>
#include <QWindow>

// The toolkit's own entry for the events of the window system. Its header is
// not installed with the toolkit; the calls used here are declared as the
// toolkit exports them.
class QWindowSystemInterface {
public:
    struct AsynchronousDelivery {};
    template <typename Delivery>
    static bool handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global, Qt::MouseButtons state,
                                 Qt::MouseButton button, QEvent::Type type, Qt::KeyboardModifiers mods,
                                 Qt::MouseEventSource source);
    template <typename Delivery>
    static bool handleKeyEvent(QWindow* window, QEvent::Type type, int key, Qt::KeyboardModifiers mods,
                               const QString& text, bool autorep, ushort count);
    // How many events wait in the queue.
    static int windowSystemEventsQueued();
};

// A click as a real window system delivers it: the press and the release
// are both waiting in the window system's queue before the application
// handles the press, so anything that lets the application's events run
// while the press is handled may run the release first. QTest's clicks hand
// the press over and return before the release exists, which hides that.
namespace ClicEnCola {

// A press or a release of the button, queued where the window system puts it.
inline void Encola(QWidget* w, QPoint p, Qt::MouseButton boton, QEvent::Type tipo) {
    QWindow* ventana = w->window()->windowHandle();
    const QPointF global = w->mapToGlobal(QPointF(p));
    const QPointF local = ventana->mapFromGlobal(global);
    const Qt::MouseButtons abajo = tipo == QEvent::MouseButtonPress ? Qt::MouseButtons(boton) : Qt::NoButton;
    using Cola = QWindowSystemInterface;
    Cola::handleMouseEvent<Cola::AsynchronousDelivery>(ventana, local, global, abajo, boton, tipo, Qt::NoModifier,
                                                       Qt::MouseEventNotSynthesized);
}

// The press and its release queued together, then handled.
inline void En(QWidget* w, QPoint p, Qt::MouseButton boton = Qt::LeftButton) {
    Encola(w, p, boton, QEvent::MouseButtonPress);
    Encola(w, p, boton, QEvent::MouseButtonRelease);
    QCoreApplication::processEvents();
}

}  // namespace ClicEnCola
