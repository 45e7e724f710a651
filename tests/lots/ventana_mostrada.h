#pragma once

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QToolBar>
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

// Clicks the toolbar's button number `boton` (from 1, left to right).
inline void pulsaBarra(QWidget& w, int boton) {
    muestra(w);
    auto* barra = w.findChild<QToolBar*>(QStringLiteral("Toolbar1"));
    ASSERT_TRUE(barra);
    ASSERT_LT(boton - 1, barra->actions().size()) << boton;
    QWidget* b = barra->widgetForAction(barra->actions().at(boton - 1));
    ASSERT_TRUE(b) << boton;
    QTest::mouseClick(b, Qt::LeftButton);
}
