#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QString>
#include <QTimer>

#include "support/clic_en_cola.h"

// Keys as a scanner or a fast typist gives them: every press and release is
// waiting in the window system's queue before the application handles the
// first, and each goes to the window and widget that have the focus when it
// is handled, as the window system's own keys do. Whatever lets the
// application's events run while one key is handled may meet the next ones.
// QTest's keys are handed over one at a time, each handled before the next
// exists, which hides that.
namespace TeclasEnCola {

// A key pressed and released, queued for the window that has the focus then.
inline void Encola(int tecla, const QString& texto = QString(), Qt::KeyboardModifiers mods = Qt::NoModifier) {
    using Cola = QWindowSystemInterface;
    Cola::handleKeyEvent<Cola::AsynchronousDelivery>(nullptr, QEvent::KeyPress, tecla, mods, texto, false, 1);
    Cola::handleKeyEvent<Cola::AsynchronousDelivery>(nullptr, QEvent::KeyRelease, tecla, mods, texto, false, 1);
}

// Each character of a text as its key: digits and letters, '-', '.', and
// '\r' for Enter.
inline void EncolaTexto(const QString& texto) {
    for (const QChar c : texto) {
        if (c == u'\r') {
            Encola(Qt::Key_Return, QStringLiteral("\r"));
        } else {
            const QChar mayuscula = c.toUpper();
            const int tecla = mayuscula.unicode() < 0x80 ? int(mayuscula.unicode()) : int(Qt::Key_unknown);
            Encola(tecla, QString(c));
        }
    }
}

// Handles the queued keys and what they bring about in an event loop of the
// application's kind, which waits for events when it has none to handle,
// until the queue is empty (or `ms` pass: a key left waiting in the queue
// is one the application never went back to).
inline void Entrega(int ms = 60000) {
    QElapsedTimer reloj;
    reloj.start();
    QEventLoop bucle;
    QTimer mira;
    mira.setInterval(20);
    QObject::connect(&mira, &QTimer::timeout, &bucle, [&] {
        if (QWindowSystemInterface::windowSystemEventsQueued() == 0 || reloj.elapsed() > ms) bucle.quit();
    });
    mira.start();
    bucle.exec();
    // What the last keys left for later (a refused cell opening again).
    QCoreApplication::processEvents();
}

}  // namespace TeclasEnCola
