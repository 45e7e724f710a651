#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QWidget>

// What a user does on a look-up window: it is brought to the front first, so
// that keys and clicks reach it as they would on the screen.
namespace Usuario {

inline void alFrente(QWidget& w) {
    if (!w.isVisible()) w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

// A click on the window's button of that name.
inline void pulsa(QWidget& w, const char* boton) {
    alFrente(w);
    if (::testing::Test::HasFatalFailure()) return;
    auto* b = w.findChild<QAbstractButton*>(QString::fromLatin1(boton));
    ASSERT_NE(b, nullptr) << boton;
    QTest::mouseClick(b, Qt::LeftButton);
}

// A click into a box, which gives it the focus.
inline void entraEn(QWidget& w, QWidget& caja) {
    alFrente(w);
    if (::testing::Test::HasFatalFailure()) return;
    QTest::mouseClick(&caja, Qt::LeftButton, Qt::NoModifier, QPoint(2, caja.height() / 2));
}

// A key pressed where the focus is.
inline void tecla(QWidget& w, Qt::Key k) {
    alFrente(w);
    if (::testing::Test::HasFatalFailure()) return;
    QWidget* foco = QApplication::focusWidget();
    QTest::keyClick(foco ? foco : &w, k);
}

}  // namespace Usuario
