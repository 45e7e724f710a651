// The report's empty entry row after a round trip through the lookup's
// basket: it stays the row a work order's first supply line goes into.
#include <QApplication>
#include <QTest>
#include <functional>

#include "article_lookup/frm_cons_articulos.h"
#include "consumption_report/parte_por_teclado.h"
#include "parte_consulta_fixture.h"

namespace {

const QString kOrden102 = QStringLiteral("OT  000100000102X 0");

using BorradorFilaVaciaTest = ParteConsultaTest;

// What the storekeeper did in the empty report before ticking a work order,
// and where the work order's supply lines then start.
TEST_F(BorradorFilaVaciaTest, TheSupplyLinesGoIntoTheEmptyEntryRow) {
    const struct {
        const char* caso;
        std::function<void(FrmMvFermiat&)> antes;
        QStringList lineas;
    } casos[] = {
        {"the basket opened and handed back empty",
         [](FrmMvFermiat& w) {
             ParteTeclado::Clic(w.CmdBorrador);
             ASSERT_TRUE(FrmConsArticulos::existe());
             ParteTeclado::Clic(FrmConsArticulos::instancia().CmdAceptaCierra);
             EXPECT_FALSE(FrmConsArticulos::existe());
         },
         {"4712", "CABLE-2.5", "LAMP-LED-9W"}},
        {"a click on the empty row's quantity",
         [](FrmMvFermiat& w) {
             Ui::FlexGrid& g = *w.MSFlexGrid2;
             QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.cellRect(1, 7).center());
             ASSERT_EQ(g.Row(), 1);
         },
         {"4712", "CABLE-2.5", "LAMP-LED-9W"}},
        // A line being typed keeps its row.
        {"a code typed into the empty row",
         [](FrmMvFermiat& w) { ParteTeclado::TipeaCelda(w, 1, 0, QStringLiteral("4711")); },
         {"4711", "4712", "CABLE-2.5", "LAMP-LED-9W"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        FrmMvFermiat& w = abre();
        ParteTeclado::Cabecera(w);
        ASSERT_EQ(w.MSFlexGrid2->Rows(), 2);
        c.antes(w);
        ParteTeclado::MarcaOrden(w, kOrden102);

        Ui::FlexGrid& g = *w.MSFlexGrid2;
        EXPECT_EQ(g.TextMatrix(1, 0), c.lineas.first());
        EXPECT_EQ(filas(w, {0}), c.lineas);
        // One empty entry row after the last line.
        EXPECT_EQ(g.Rows(), c.lineas.size() + 2);
        EXPECT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
        FrmMvFermiat::libera();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        gConexion().Desconecta();
    }
}

}  // namespace
