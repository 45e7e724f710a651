#pragma once

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "consumption_report/frm_mv_fermiat.h"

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
