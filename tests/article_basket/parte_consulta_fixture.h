#pragma once

#include <QApplication>

#include "article_lookup/frm_cons_articulos.h"
#include "consumption_report/ventana_fixture.h"

// The consumption report together with the article lookup it opens for its
// basket: the lookup lists every article of the demo company, its end of
// process is counted instead of run, and it is closed after each test.
class ParteConsultaTest : public VentanaTest {
protected:
    void SetUp() override {
        VentanaTest::SetUp();
        gTopDefault = QStringLiteral("1000");
        FrmConsArticulos::FinProceso = [this] { ++finesConsulta; };
    }
    void TearDown() override {
        FrmConsArticulos::libera();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FrmConsArticulos::FinProceso = [] {};
        gTopDefault.clear();
        VentanaTest::TearDown();
    }

    int finesConsulta = 0;
};
