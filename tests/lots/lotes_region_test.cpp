// The lot dialog opened from the report's quantity, on a desktop with a
// decimal comma and on one with a point, driven by keys: a quantity typed
// with either separator is a fraction, refused where lots take whole numbers,
// and never read as a larger whole number.
#include <QApplication>
#include <QTest>
#include <memory>

#include "common/regiones.h"
#include "consumption_report/ventana_fixture.h"
#include "lots/clave_lote_serie.h"
#include "lots/frm_carga_lotes_y_series.h"
#include "platform/ui/keys.h"

namespace {

class LotesRegion : public VentanaTest, public ::testing::WithParamInterface<const Region*> {
protected:
    void SetUp() override {
        VentanaTest::SetUp();
        proceso_ = std::make_unique<ProcesoEnRegion>(*GetParam());
    }
    void TearDown() override {
        VentanaTest::TearDown();
        proceso_.reset();
    }

    // Keys typed on a closed cell of a grid: the first opens the editor, the
    // others go into it, then the given key.
    static void teclea(Ui::FlexGrid& g, Ui::TextBox& editor, int fila, int columna, const QString& texto,
                       Qt::Key tecla = Qt::Key_Return) {
        g.setFocus();
        g.setRow(fila);
        g.setCol(columna);
        QTest::keyClicks(&g, texto.left(1));
        ASSERT_FALSE(editor.isHidden()) << "no editor on " << fila << "," << columna;
        QTest::keyClicks(&editor, texto.mid(1));
        QTest::keyClick(&editor, tecla);
    }

    std::unique_ptr<ProcesoEnRegion> proceso_;
};

TEST_P(LotesRegion, UnaCantidadConPuntoOComaEsUnaFraccionYNoUnEntero) {
    FrmMvFermiat& w = arranca();
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    escribe(w, "IdTecnico", QStringLiteral("1"));
    w.CmdBuscar->setEnabled(true);
    QTest::mouseClick(w.CmdBuscar, Qt::LeftButton);
    Ui::FlexGrid& g = *w.MSFlexGrid2;
    teclea(g, *w.txtEdit2, 1, 0, QStringLiteral("ACEITE-15W40"));

    QStringList avisos, celdas;
    dialogos->modal([&](QWidget& v) {
        auto& d = dynamic_cast<FrmCargaLotesySeries&>(v);
        ASSERT_TRUE(d.isVisible());
        Ui::FlexGrid& lotes = *d.MSFlexGrid1;
        // Either separator gives a fraction: refused, the editor keeps it and
        // the cell keeps the proposal.
        for (const char* fraccion : {"1.5", "1,5", ",5"}) {
            const qsizetype antes = dialogos->boxes().size();
            teclea(lotes, *d.TxtEdit, 1, FrmCargaLotesySeries::ColCantidad, QString::fromLatin1(fraccion));
            avisos << dialogos->texts().mid(antes);
            EXPECT_FALSE(d.TxtEdit->isHidden()) << fraccion;
            QTest::keyClick(d.TxtEdit, Qt::Key_Escape);
            celdas << lotes.TextMatrix(1, FrmCargaLotesySeries::ColCantidad);
        }
        // A whole number goes in; F2 accepts the smaller sum after its question.
        teclea(lotes, *d.TxtEdit, 1, FrmCargaLotesySeries::ColCantidad, QStringLiteral("4"));
        celdas << lotes.TextMatrix(1, FrmCargaLotesySeries::ColCantidad);
        QTest::keyClick(&lotes, Qt::Key_F2);
    });
    dialogos->answers({Ui::vbOK, Ui::vbOK, Ui::vbOK, Ui::vbYes});
    teclea(g, *w.txtEdit2, 1, 7, QStringLiteral("10"));

    const QString entera = QStringLiteral("No Puede Informase Cantidades que no Sean Enteras");
    EXPECT_EQ(avisos, QStringList({entera, entera, entera}));
    EXPECT_EQ(celdas, QStringList({"10", "10", "10", "4"}));
    EXPECT_EQ(dialogos->pendingAnswers(), 0);
    EXPECT_FALSE(w.HayError);
    // The line takes the accepted sum, not fifteen.
    EXPECT_EQ(g.TextMatrix(1, 7), QStringLiteral("4"));
    EXPECT_TRUE(g.TextMatrix(1, 22).startsWith(QStringLiteral("|4|"))) << g.TextMatrix(1, 22).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Regiones, LotesRegion, ::testing::Values(&kRegionPunto, &kRegionComa),
                         [](const ::testing::TestParamInfo<const Region*>& i) { return std::string(i.param->nombre); });

}  // namespace
