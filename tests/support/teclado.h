#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>

// Keys typed as a user types them: each one goes to the control that has
// the focus when it is pressed, so a key that moves the focus or opens an
// editor sends the next key there.
inline void tecla(Qt::Key k, Qt::KeyboardModifiers modificadores = Qt::NoModifier) {
    QWidget* foco = QApplication::focusWidget();
    QTest::keyClick(foco ? foco : QApplication::activeWindow(), k, modificadores);
}

inline void teclea(const QString& texto) {
    for (QChar c : texto) {
        QWidget* foco = QApplication::focusWidget();
        if (!foco) foco = QApplication::activeWindow();
        // A capital is typed with Shift, as on a keyboard.
        const Qt::KeyboardModifiers mod = c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
        QTest::keyClick(foco, c.toLatin1(), mod);
    }
}
