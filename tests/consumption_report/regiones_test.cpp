// The report window on a desktop whose decimal separator is a comma and on one
// whose separator is a point, driven by keys: a quantity typed with either
// key means the same, a text that is no number is refused, the saved
// quantity is stored as a number, and the "Planilla" listing shows stored
// numbers as every other screen shows them.
#include "common/regiones.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QTableView>
#include <QTest>
#include <memory>

#include "common/numeros.h"
#include "filas_consulta.h"
#include "platform/ui/reporte_formulario.h"
#include "ventana_fixture.h"

// Texts in failure messages as texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class RegionesTest : public VentanaTest, public ::testing::WithParamInterface<const Region*> {
protected:
    void SetUp() override {
        VentanaTest::SetUp();
        proceso_ = std::make_unique<ProcesoEnRegion>(*GetParam());
    }
    void TearDown() override {
        for (QWidget* v : ReporteFormulario::VentanasAbiertas()) delete v;
        VentanaTest::TearDown();
        proceso_.reset();
    }

    const Region& region() const { return *GetParam(); }

    // The report shown with its header filled and the search run: line mode.
    FrmMvFermiat& enLineas() {
        FrmMvFermiat& w = arranca();
        w.show();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        escribe(w, "IdTecnico", QStringLiteral("1"));
        w.CmdBuscar->setEnabled(true);
        QTest::mouseClick(w.CmdBuscar, Qt::LeftButton);
        EXPECT_TRUE(w.MSFlexGrid2->isEnabled());
        return w;
    }

    // The open editor's text replaced by another, confirmed with Enter.
    static void corrige(FrmMvFermiat& w, const QString& texto) {
        QTest::keyClick(w.txtEdit2, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w.txtEdit2, texto);
        QTest::keyClick(w.txtEdit2, Qt::Key_Return);
    }

    std::unique_ptr<ProcesoEnRegion> proceso_;
};

TEST_P(RegionesTest, APointAndACommaTypedInTheGridAreBothTheDecimalSeparator) {
    FrmMvFermiat& w = enLineas();
    Ui::FlexGrid& g = *w.MSFlexGrid2;
    tipea(w, 1, 0, QStringLiteral("CABLE-2.5"));
    const double precio = Numeros::ValorRegional(g.TextMatrix(1, 14));
    ASSERT_GT(precio, 0);
    const struct {
        const char* tecleado;
        const char* celda;  // "." stands for the region's separator
        double valor;
    } casos[] = {
        {"1.5", "1.5", 1.5},
        {"1,5", "1.5", 1.5},
        // The key that opens the editor is taken as typed; the cell still
        // gets the region's separator.
        {".75", ".75", 0.75},
        {",75", ".75", 0.75},
        {"12", "12", 12},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecleado);
        tipea(w, 1, 7, QString::fromLatin1(c.tecleado));
        EXPECT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
        EXPECT_EQ(g.TextMatrix(1, 7), enRegion(region(), c.celda));
        EXPECT_EQ(g.TextMatrix(1, 15), Numeros::TextoPorDefecto(precio * c.valor));
    }

    // A text that is no number is refused with the quantity's own message;
    // the cell keeps what it held.
    for (const char* malo : {"abc", "-", "1-2"}) {
        SCOPED_TRACE(malo);
        dialogos->clear();
        dialogos->answer(Ui::vbOK);
        tipea(w, 1, 7, QString::fromLatin1(malo));
        EXPECT_EQ(dialogos->texts(), QStringList({"La cantidad debe ser mayor o igual a cero"}));
        EXPECT_FALSE(w.txtEdit2->isHidden());
        EXPECT_EQ(w.txtEdit2->text(), QString::fromLatin1(malo));
        EXPECT_EQ(g.TextMatrix(1, 7), QStringLiteral("12"));
        corrige(w, QStringLiteral("12"));
    }

    // An article kept by lot refuses a fraction typed with either key.
    for (const char* fraccion : {"1.5", "1,5"}) {
        SCOPED_TRACE(fraccion);
        tipea(w, 2, 0, QStringLiteral("ACEITE-15W40"));
        dialogos->clear();
        dialogos->answer(Ui::vbOK);
        tipea(w, 2, 7, QString::fromLatin1(fraccion));
        EXPECT_EQ(dialogos->texts(), QStringList({"No puede fraccionar un Articulo que Use Lote o Serie"}));
        // No quantity asks for no lots.
        corrige(w, QStringLiteral("0"));
        EXPECT_EQ(g.TextMatrix(2, 7), QStringLiteral("0"));
    }
}

// The quantity typed is saved as the number it means, and the listing of the
// stored movements shows it, and the demo's stock rows, with the region's
// separator and without thousands groups.
TEST_P(RegionesTest, TheSavedQuantityIsANumberAndThePlanillaShowsItInTheRegionsForm) {
    FrmMvFermiat& w = enLineas();
    tipea(w, 1, 0, QStringLiteral("CABLE-2.5"));
    tipea(w, 1, 7, QStringLiteral("2.25"));
    dialogos->clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    EXPECT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
    EXPECT_EQ(filasConsulta(base().conexion(),
                            QStringLiteral("SELECT Cantidad FROM V_MV_STOCK WHERE TC = 'PE' AND IdComprobante = "
                                           "'000100000001X'")),
              QStringList({"-2.25"}));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F7);
    QAbstractItemModel* m = nullptr;
    ASSERT_NO_FATAL_FAILURE(planillaAbierta(&m));
    int cantidad = -1, costo = -1, tc = -1, id = -1;
    for (int c = 0; c < m->columnCount(); ++c) {
        const QString nombre = m->headerData(c, Qt::Horizontal).toString();
        if (nombre.compare(QLatin1String("Cantidad"), Qt::CaseInsensitive) == 0) cantidad = c;
        if (nombre.compare(QLatin1String("Costo"), Qt::CaseInsensitive) == 0) costo = c;
        if (nombre.compare(QLatin1String("TC"), Qt::CaseInsensitive) == 0) tc = c;
        if (nombre.compare(QLatin1String("IdComprobante"), Qt::CaseInsensitive) == 0) id = c;
    }
    ASSERT_GE(cantidad, 0);
    ASSERT_GE(costo, 0);
    ASSERT_GE(tc, 0);
    ASSERT_GE(id, 0);
    QStringList cantidades, costos, delParte;
    for (int r = 0; r < m->rowCount(); ++r) {
        cantidades << m->index(r, cantidad).data().toString();
        costos << m->index(r, costo).data().toString();
        if (m->index(r, tc).data().toString() == QLatin1String("PE") &&
            m->index(r, id).data().toString() == QLatin1String("000100000001X"))
            delParte << m->index(r, cantidad).data().toString();
    }
    EXPECT_EQ(delParte, QStringList({enRegion(region(), "-2.25")}));
    EXPECT_TRUE(cantidades.contains(enRegion(region(), "18.5"))) << cantidades.join(u' ').toStdString();
    EXPECT_TRUE(costos.contains(enRegion(region(), "1250.5"))) << costos.join(u' ').toStdString();
}

// A quantity typed with two decimal separators is no number: the editor
// shows it as typed (the first separator the region's), the quantity's
// message refuses it and the cell keeps what it held; the quantity then typed
// right is the one stored, and nothing else is.
TEST_P(RegionesTest, AQuantityWithTwoSeparatorsIsRefusedNotTakenAsAnotherNumber) {
    FrmMvFermiat& w = enLineas();
    Ui::FlexGrid& g = *w.MSFlexGrid2;
    tipea(w, 1, 0, QStringLiteral("CABLE-2.5"));
    tipea(w, 1, 7, QStringLiteral("1"));
    const struct {
        const char* tecleado;
        const char* editor;  // "." stands for the region's separator
    } casos[] = {{"2,5.7", ".5.7"}, {"2.5,7", ".5,7"}, {"1.2.3", ".2.3"}, {"3.5,", ".5,"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecleado);
        dialogos->clear();
        dialogos->answer(Ui::vbOK);
        tipea(w, 1, 7, QString::fromLatin1(c.tecleado));
        EXPECT_EQ(dialogos->texts(), QStringList({"La cantidad debe ser mayor o igual a cero"}));
        ASSERT_FALSE(w.txtEdit2->isHidden());
        EXPECT_EQ(w.txtEdit2->text(), QString::fromLatin1(c.tecleado).left(1) + region().ajustes.separadorDecimal +
                                          QString::fromLatin1(c.editor).mid(1));
        EXPECT_EQ(g.TextMatrix(1, 7), QStringLiteral("1"));
        corrige(w, QStringLiteral("1"));
    }
    tipea(w, 1, 7, QStringLiteral("2,5"));
    dialogos->clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    EXPECT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
    EXPECT_EQ(filasConsulta(base().conexion(),
                            QStringLiteral("SELECT IdArticulo, Cantidad FROM V_MV_STOCK WHERE TC = 'PE' AND "
                                           "IdComprobante = '000100000001X'")),
              QStringList({"CABLE-2.5|-2.5"}));
}

INSTANTIATE_TEST_SUITE_P(Regiones, RegionesTest, ::testing::Values(&kRegionPunto, &kRegionComa),
                         [](const ::testing::TestParamInfo<const Region*>& i) { return std::string(i.param->nombre); });

}  // namespace
