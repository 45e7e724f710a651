#pragma once

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QWidget>

// The lot and position dialogs as the user meets them: on the screen, their
// buttons pressed with the mouse.

// Keys and clicks reach only a window on the screen.
inline void muestra(QWidget& w) {
    if (!w.isVisible()) {
        w.show();
        w.activateWindow();
    }
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
}

// Clicks the window's button of that object name.
inline void pulsa(QWidget& w, const char* boton) {
    muestra(w);
    auto* b = w.findChild<QPushButton*>(QString::fromLatin1(boton));
    ASSERT_TRUE(b) << boton;
    QTest::mouseClick(b, Qt::LeftButton);
}

inline void acepta(QWidget& w) { pulsa(w, "CmdAceptar"); }
inline void cancela(QWidget& w) { pulsa(w, "CmdCancelar"); }
