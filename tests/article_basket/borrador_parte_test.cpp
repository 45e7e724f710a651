// The hand-over between the consumption report and the lookup's basket, end
// to end on the demo company: "Borrador" carries the report's lines into the
// basket, F2 types the basket's new lines into the report's grid.
#include <QApplication>
#include <QPushButton>
#include <array>
#include <QRadioButton>
#include <QTest>

#include "article_lookup/frm_cons_articulos.h"
#include "borrador_fixture.h"
#include "consumption_report/parte_por_teclado.h"
#include "parte_consulta_fixture.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/tab_control.h"
#include "support/teclado.h"

namespace {

class BorradorParteTest : public ParteConsultaTest {
protected:
    // The report started with its header filled and in line mode.
    FrmMvFermiat& enLineas() {
        FrmMvFermiat& w = abre();
        escribe(w, "IdTecnico", QStringLiteral("1"));
        w.CmdBuscar->setEnabled(true);
        ParteTeclado::Clic(w.CmdBuscar);
        return w;
    }
    // Report lines written straight into the grid: code, unit, quantity.
    static void lineas(FrmMvFermiat& w, std::initializer_list<std::array<const char*, 3>> filas) {
        Ui::FlexGrid& g = *w.MSFlexGrid2;
        g.setRows(int(filas.size()) + 2);
        int r = 1;
        for (const auto& f : filas) {
            g.setTextMatrix(r, 0, QString::fromUtf8(f[0]));
            g.setTextMatrix(r, 5, QString::fromUtf8(f[1]));
            g.setTextMatrix(r, 7, QString::fromUtf8(f[2]));
            ++r;
        }
    }
    static QStringList cesta(std::initializer_list<int> columnas) {
        return lineasDe(*FrmConsArticulos::instancia().MSFlexGrid2, columnas);
    }
    QString contiene() {
        return base().valor(QStringLiteral("SELECT VALOR || '|' || Grupo FROM TA_CONFIGURACION WHERE CLAVE = 'DEMO_CONTIENE'"))
            .toString();
    }
};

TEST_F(BorradorParteTest, TheReportsLinesGoToTheBasketAndTheBasketsComeBack) {
    FrmMvFermiat& parte = enLineas();
    lineas(parte, {{"4711", "UN", "2.5"}, {"", "UN", "9"}, {"CABLE-2.5", "MT", "3"}});
    ParteTeclado::Clic(parte.CmdBorrador);
    ASSERT_TRUE(FrmConsArticulos::existe());
    FrmConsArticulos& consulta = FrmConsArticulos::instancia();
    EXPECT_TRUE(consulta.isVisible());
    EXPECT_TRUE(consulta.DesdeForm);
    EXPECT_TRUE(consulta.EsStock);
    EXPECT_EQ(consulta.windowTitle(), "Consulta de Articulos (Se muestran hasta 1000 registros)");
    // Lines without a code stay behind; the others keep their order.
    EXPECT_EQ(cesta({0, 1, 5, 7}), QStringList({"4711|Filtro de aceite|UN|2.5", "CABLE-2.5|Cable unipolar 2,5 mm|MT|3"}));

    // "Borrador" again refills the basket of the same window, without a new load.
    consulta.TxtCantidad->setText(QStringLiteral("1"));
    consulta.Insertar(QStringLiteral("LAMP-LED-9W"));
    ParteTeclado::Clic(parte.CmdBorrador);
    EXPECT_EQ(&FrmConsArticulos::instancia(), &consulta);
    EXPECT_EQ(consulta.windowTitle(), "Consulta de Articulos (Se muestran hasta 1000 registros)");
    EXPECT_EQ(cesta({0}), QStringList({"4711", "CABLE-2.5"}));

    // The user adds the same article again, with a quantity of 0, and accepts.
    consulta.TxtCantidad->setText(QStringLiteral("0"));
    consulta.TxtUnidad->setText(QStringLiteral("UN"));
    consulta.Insertar(QStringLiteral("4711"));
    ParteTeclado::Clic(consulta.CmdAceptaCierra);
    EXPECT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(" / ").toStdString();

    // The report's own lines stay as they were (these were written without
    // a description), the row without a code among them; the added line is
    // typed after them, completed by the report's checks, its zero quantity
    // typed as 1, and its editor left open.
    EXPECT_EQ(filas(parte, {0, 1, 7}), QStringList({"4711||2.5", "CABLE-2.5||3", "4711|Filtro de aceite|1"}));
    EXPECT_EQ(parte.MSFlexGrid2->Rows(), 6);
    EXPECT_FALSE(parte.txtEdit2->isHidden());
    EXPECT_EQ(parte.txtEdit2->text(), "1");
    EXPECT_EQ(parte.MSFlexGrid2->Row(), 4);
    EXPECT_EQ(parte.MSFlexGrid2->Col(), 7);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // The lookup is gone; the search option is remembered for the login user.
    EXPECT_FALSE(FrmConsArticulos::existe());
    EXPECT_EQ(contiene(), "SI|DATOS");
    EXPECT_EQ(finesConsulta, 0);
}

TEST_F(BorradorParteTest, AnEmptyReportAnEmptyBasketAndARefusedCode) {
    FrmMvFermiat& parte = enLineas();
    ParteTeclado::Clic(parte.CmdBorrador);
    FrmConsArticulos& consulta = FrmConsArticulos::instancia();
    EXPECT_EQ(consulta.MSFlexGrid2->Rows(), 2);
    EXPECT_TRUE(cesta({0}).isEmpty());

    // F2 with an empty basket leaves the lines the report took meanwhile as
    // they are.
    lineas(parte, {{"4711", "UN", "2"}, {"CABLE-2.5", "MT", "3"}});
    consulta.OptSearch(0).setChecked(true);
    ParteTeclado::Clic(consulta.CmdAceptaCierra);
    EXPECT_FALSE(FrmConsArticulos::existe());
    EXPECT_EQ(filas(parte, {0, 7}), QStringList({"4711|2", "CABLE-2.5|3"}));
    EXPECT_EQ(parte.MSFlexGrid2->Rows(), 4);
    EXPECT_EQ(contiene(), "NO|DATOS");

    // The next opening starts with "Contiene" again; a refused code in the
    // basket shows the report's message once (the report's check clears the
    // rest of that line) and the lines after it still come, after the
    // report's own.
    ParteTeclado::Clic(parte.CmdBorrador);
    FrmConsArticulos& otra = FrmConsArticulos::instancia();
    EXPECT_TRUE(otra.OptSearch(1).isChecked());
    otra.TxtCantidad->setText(QStringLiteral("1"));
    otra.TxtUnidad->setText(QStringLiteral("UN"));
    otra.Insertar(QStringLiteral("4712"));
    otra.MSFlexGrid2->setTextMatrix(otra.MSFlexGrid2->Rows() - 1, 0, QStringLiteral("NOEXISTE"));
    otra.MSFlexGrid2->setTextMatrix(otra.MSFlexGrid2->Rows() - 1, 7, QStringLiteral("4"));
    otra.MSFlexGrid2->setRows(otra.MSFlexGrid2->Rows() + 1);
    otra.Insertar(QStringLiteral("CABLE-2.5"));
    dialogos->answer(Ui::vbOK);
    ParteTeclado::Clic(otra.CmdAceptaCierra);
    EXPECT_EQ(dialogos->boxes().size(), 1u);
    EXPECT_EQ(filas(parte, {0, 1, 7}), QStringList({"4711||2", "CABLE-2.5||3", "4712|Filtro de aire|1", "NOEXISTE||",
                                                    "CABLE-2.5|Cable unipolar 2,5 mm|1"}))
        << filas(parte, {0, 1, 7}).join(" / ").toStdString();
}

// F2 pressed in the shown lookup, as the storekeeper does: the report's
// lines emptied out of the basket ("Vaciar") go from the report, the 0, 1 and
// 3 lines typed into the basket come, without a message, and the next
// "&Borrador" opens a fresh lookup with the report's lines.
TEST_F(BorradorParteTest, F2KeyHandsTheBasketBack) {
    FrmMvFermiat& parte = enLineas();
    const struct {
        QStringList codigos;
        QStringList esperado;
    } casos[] = {
        {{}, {}},
        {{"4712"}, {"4712|1"}},
        {{"4711", "CABLE-2.5", "4712"}, {"4711|1", "CABLE-2.5|1", "4712|1"}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.codigos.join(u',').toStdString());
        lineas(parte, {{"4711", "UN", "2"}, {"CABLE-2.5", "MT", "3"}});
        QTest::mouseClick(parte.CmdBorrador, Qt::LeftButton);
        ASSERT_TRUE(FrmConsArticulos::existe());
        FrmConsArticulos& consulta = FrmConsArticulos::instancia();
        consulta.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&consulta));
        EXPECT_EQ(cesta({0}), QStringList({"4711", "CABLE-2.5"}));
        // The user empties the basket and types the case's codes into it.
        dialogos->answer(Ui::vbYes);
        QTest::mouseClick(consulta.CmdVaciar, Qt::LeftButton);
        dialogos->clear();
        consulta.SSTab2->setCurrentIndex(1);
        consulta.MSFlexGrid2->setFocus();
        for (const QString& codigo : caso.codigos) {
            // The code and Enter; Enter opens the quantity, Enter keeps it
            // and goes on to the next line.
            teclea(codigo);
            for (int i = 0; i < 3; ++i) tecla(Qt::Key_Return);
        }
        EXPECT_EQ(cesta({0}), caso.codigos);
        tecla(Qt::Key_F2);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(dialogos->texts().isEmpty()) << dialogos->texts().join(" / ").toStdString();
        dialogos->clear();
        EXPECT_FALSE(FrmConsArticulos::existe());
        EXPECT_EQ(filas(parte, {0, 7}), caso.esperado);
    }
}

TEST_F(BorradorParteTest, StandaloneAcceptEndsTheProgram) {
    arranca();
    FrmConsArticulos& consulta = FrmConsArticulos::instancia();
    consulta.EsStock = true;
    // The load its opener runs before showing it.
    consulta.Form_Load();
    consulta.DesdeForm = false;
    consulta.pIdArticulo = QStringLiteral("4711");
    consulta.pDescripcion = QStringLiteral("Filtro");
    consulta.show();
    consulta.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&consulta));
    QPushButton* acepta = consulta.findChild<QPushButton*>(QStringLiteral("CmdAceptaCierra"));
    ASSERT_NE(acepta, nullptr);
    QTest::mouseClick(acepta, Qt::LeftButton);
    EXPECT_EQ(consulta.pIdArticulo, "");
    EXPECT_EQ(consulta.pDescripcion, "");
    EXPECT_EQ(contiene(), "SI|DATOS");
    EXPECT_EQ(finesConsulta, 1);
}

}  // namespace
