#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <QTest>

#include "consumption_report/frm_mv_fermiat.h"
#include "platform/ui/barnix.h"

// The search clicked on the window, shown first if it is not yet, as the
// storekeeper clicks it once the header is filled.
inline void ClicBuscar(FrmMvFermiat& w) {
    if (!w.isVisible()) {
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    }
    ASSERT_TRUE(w.CmdBuscar->isVisible() && w.CmdBuscar->isEnabled());
    QTest::mouseClick(w.CmdBuscar, Qt::LeftButton);
}

// A click on the toolbar's button of a key, on the window shown first if it
// is not yet.
inline void ClicBoton(FrmMvFermiat& w, const char* clave) {
    if (!w.isVisible()) {
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    }
    QAction* accion = w.Barnix1->Boton(QString::fromLatin1(clave));
    ASSERT_NE(accion, nullptr) << clave;
    QWidget* b = w.Barnix1->widgetForAction(accion);
    ASSERT_TRUE(b && b->isVisible() && b->isEnabled()) << clave;
    QTest::mouseClick(b, Qt::LeftButton);
}
