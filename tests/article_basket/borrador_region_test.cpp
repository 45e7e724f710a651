// The report's lines through the lookup's basket and back, on a desktop with
// a decimal comma and on one with a point: the quantity travels in the
// region's form both ways, so the report reads back the number it sent.
#include <QApplication>
#include <QTest>
#include <memory>

#include "article_lookup/frm_cons_articulos.h"
#include "borrador_fixture.h"
#include "common/regiones.h"
#include "parte_consulta_fixture.h"
#include "voucher_class/grilla_parte.h"

namespace {

// Each parameter points to a Region. The base fixture supplies the report and the dialog recorder,
// and this class adds only the regional setting around them.
class BorradorRegion : public ParteConsultaTest, public ::testing::WithParamInterface<const Region*> {
protected:
    void SetUp() override {
        ParteConsultaTest::SetUp();
        // Set before the test body calls arranca(), so the report is opened and filled under the
        // region being tested.
        proceso_ = std::make_unique<ProcesoEnRegion>(*GetParam());
    }
    void TearDown() override {
        ParteConsultaTest::TearDown();
        // Released after the base teardown, which therefore still runs under the tested region.
        proceso_.reset();
    }

    std::unique_ptr<ProcesoEnRegion> proceso_;
};

TEST_P(BorradorRegion, AQuantityWithDecimalsComesBackAsTheSameNumber) {
    const Region& region = *GetParam();
    FrmMvFermiat& parte = arranca();
    parte.show();
    parte.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&parte));
    escribe(parte, "IdTecnico", QStringLiteral("1"));
    parte.CmdBuscar->setEnabled(true);
    QTest::mouseClick(parte.CmdBuscar, Qt::LeftButton);

    // Typed with the point key in either region.
    Ui::FlexGrid& g = *parte.MSFlexGrid2;
    g.setFocus();
    g.setRow(1);
    g.setCol(0);
    // The first character goes to the grid and the rest to txtEdit2, so the cell ends up as "C"
    // plus "ABLE-2.5"; the quantity below is split the same way, "2" plus ".25".
    QTest::keyClicks(&g, QStringLiteral("C"));
    QTest::keyClicks(parte.txtEdit2, QStringLiteral("ABLE-2.5"));
    QTest::keyClick(parte.txtEdit2, Qt::Key_Return);
    g.setCol(7);
    QTest::keyClicks(&g, QStringLiteral("2"));
    QTest::keyClicks(parte.txtEdit2, QStringLiteral(".25"));
    QTest::keyClick(parte.txtEdit2, Qt::Key_Return);
    // The same keys must show as 2.25 with a point and as 2,25 with a comma.
    const QString enSuForma = enRegion(region, "2.25");
    ASSERT_EQ(g.TextMatrix(1, 7), enSuForma);
    // Kept as text before the trip, so the last check notices any change the returned quantity
    // causes in column 15.
    const QString total = g.TextMatrix(1, 15);

    QTest::mouseClick(parte.CmdBorrador, Qt::LeftButton);
    ASSERT_TRUE(FrmConsArticulos::existe());
    FrmConsArticulos& consulta = FrmConsArticulos::instancia();
    EXPECT_EQ(lineasDe(*consulta.MSFlexGrid2, {0, 7}), QStringList({"CABLE-2.5|" + enSuForma}));

    consulta.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&consulta));
    QTest::mouseClick(consulta.CmdAceptaCierra, Qt::LeftButton);
    EXPECT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
    // The lookup is gone after accepting, so the remaining checks read only the report and no
    // longer touch consulta.
    EXPECT_FALSE(FrmConsArticulos::existe());
    EXPECT_EQ(filas(parte, {0, 7}), QStringList({"CABLE-2.5|" + enSuForma}));
    // Matching text is not enough: the cell must also parse to 2.25, not to 225 or 2.
    EXPECT_DOUBLE_EQ(GrillaParte::numeroCelda(g.TextMatrix(1, 7)), 2.25);
    EXPECT_EQ(g.TextMatrix(1, 15), total);
}

// The region's nombre becomes the test's suffix, so it must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Regiones, BorradorRegion, ::testing::Values(&kRegionPunto, &kRegionComa),
                         [](const ::testing::TestParamInfo<const Region*>& i) { return std::string(i.param->nombre); });

}  // namespace
