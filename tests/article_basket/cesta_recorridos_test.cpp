// Short walks between the report and its basket that once lost a line the
// storekeeper kept: each is typed and clicked on the shown windows as the
// storekeeper did, down to what the basket holds and the rows the save
// stores.
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "article_lookup/frm_cons_articulos.h"
#include "borrador_fixture.h"
#include "consumption_report/filas_consulta.h"
#include "consumption_report/parte_por_teclado.h"
#include "lots/frm_carga_lotes_y_series.h"
#include "parte_consulta_fixture.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/text_box.h"
#include "support/teclado.h"

namespace {

class CestaRecorridos : public ParteConsultaTest {};

// A line typed into the report (4711, 0.5), "&Borrador", the saved
// selection picked from its list, KIT-SERVICE added in the basket with a
// quantity the basket refuses ("abc"), Tab and Shift+Tab, then "&Borrador"
// on the report again: the basket still holds KIT-SERVICE beside the
// selection's lines and the report's, and F2 and F5 store them all.
TEST_F(CestaRecorridos, ALineAddedAfterAListPickSurvivesBorradorAgain) {
    FrmMvFermiat& w = abre();
    ParteTeclado::Cabecera(w);
    Ui::FlexGrid& g = *w.MSFlexGrid2;
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.cellRect(1, 0).center());
    teclea(QStringLiteral("4711"));
    tecla(Qt::Key_Return);
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.cellRect(1, 7).center());
    teclea(QStringLiteral("0.5"));
    tecla(Qt::Key_Return);
    sinAvisos();
    ASSERT_EQ(filas(w, {0, 7}), QStringList{"4711|0.5"});

    FrmConsArticulos& c = borrador(w);
    eligeSeleccionDeLista(c, QStringLiteral("service"));
    sinAvisos();
    ASSERT_EQ(lineasDe(*c.MSFlexGrid2, {0, 7}), QStringList({"4711|1", "4712|1", "ACEITE-15W40|2", "4711|0.5"}));

    Ui::FlexGrid& cesta = *c.MSFlexGrid2;
    activa(c);
    celda(c, cesta.Rows() - 1, 0);
    teclea(QStringLiteral("KIT-SERVICE"));
    tecla(Qt::Key_Return);
    ASSERT_EQ(cesta.Col(), 7);
    teclea(QStringLiteral("abc"));
    dialogos->answer(Ui::vbOK);
    tecla(Qt::Key_Return);
    unAviso("La cantidad debe ser mayor o igual a cero");
    // Tab leaves the refused quantity for the selection's name, Shift+Tab
    // comes back: the name, not changed since the pick, loads nothing anew.
    tecla(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), c.Campo(QStringLiteral("NOMBRE")));
    tecla(Qt::Key_Tab, Qt::ShiftModifier);
    sinAvisos();
    const QStringList trabajada = {"4711|1", "4712|1", "ACEITE-15W40|2", "4711|0.5", "KIT-SERVICE|1"};
    EXPECT_EQ(lineasDe(cesta, {0, 7}), trabajada);

    FrmConsArticulos& otra = borrador(w);
    EXPECT_EQ(&otra, &c);
    sinAvisos();
    EXPECT_EQ(lineasDe(cesta, {0, 7}), trabajada);
    // F2 finds the refused quantity still open in the basket: it says so
    // and the lookup stays, the refused text selected. The quantity typed
    // anew over it, F2 hands the basket back (the oil taken from the lots
    // offered) and F5 stores every line.
    ASSERT_FALSE(c.txtEdit2->isHidden());
    dialogos->answer(Ui::vbOK);
    tecla(Qt::Key_F2);
    unAviso("La cantidad debe ser mayor o igual a cero");
    ASSERT_TRUE(FrmConsArticulos::existe());
    ASSERT_EQ(QApplication::focusWidget(), c.txtEdit2);
    teclea(QStringLiteral("2"));
    tecla(Qt::Key_Return);
    sinAvisos();
    EXPECT_EQ(lineasDe(cesta, {0, 7}),
              QStringList({"4711|1", "4712|1", "ACEITE-15W40|2", "4711|0.5", "KIT-SERVICE|2"}));
    dialogos->modal(
        [](QWidget& v) { QTest::mouseClick(dynamic_cast<FrmCargaLotesySeries&>(v).CmdAceptar, Qt::LeftButton); });
    acepta(c, true);
    sinAvisos();
    EXPECT_EQ(filas(w, {0, 7}), QStringList({"4711|0.5", "4711|1", "4712|1", "ACEITE-15W40|2", "KIT-SERVICE|2"}));
    graba(w);
    sinAvisos();
    EXPECT_EQ(guardadoConOrigen(),
              QStringList({"4711|-0.5||0", "4711|-1||0", "4712|-1||0", "ACEITE-15W40|-2||0", "KIT-SERVICE|-2||0"}));
}

// A code mistyped over a line the report handed over ("1" for 4711),
// refused by Enter, then left by a click on another cell: the line keeps its
// article and quantity, and F2 and F5 store the report's lines as they
// were, handed back at once or after the saved selection typed by its name
// (which sets the report's lines aside and brings them back).
TEST_F(CestaRecorridos, ARefusedCodeLeftByAClickKeepsTheReportsLine) {
    for (bool conSeleccion : {false, true}) {
        SCOPED_TRACE(conSeleccion ? "after a selection typed by its name" : "handed back at once");
        reinicia();
        FrmMvFermiat& w = abre();
        ParteTeclado::Cabecera(w);
        ParteTeclado::TipeaCelda(w, 1, 0, QStringLiteral("4711"));
        ParteTeclado::TipeaCelda(w, 1, 7, QStringLiteral("3"));
        ParteTeclado::TipeaCelda(w, 2, 0, QStringLiteral("4712"));
        ParteTeclado::TipeaCelda(w, 2, 7, QStringLiteral("1"));
        sinAvisos();
        ASSERT_EQ(filas(w, {0, 7}), QStringList({"4711|3", "4712|1"}));

        FrmConsArticulos& c = borrador(w);
        Ui::FlexGrid& cesta = *c.MSFlexGrid2;
        celda(c, 1, 0);
        teclea(QStringLiteral("1"));
        ASSERT_FALSE(c.txtEdit2->isHidden());
        dialogos->answer(Ui::vbOK);
        tecla(Qt::Key_Return);
        unAviso("El Código Informado no es Correcto");
        EXPECT_EQ(lineasDe(cesta, {0, 7}), QStringList({"4711|3", "4712|1"}));
        // Left by a click, the code is checked again and refused again.
        dialogos->answer(Ui::vbOK);
        QTest::mouseClick(cesta.viewport(), Qt::LeftButton, {}, cesta.cellRect(2, 7).center());
        unAviso("El Código Informado no es Correcto");
        EXPECT_TRUE(c.txtEdit2->isHidden());
        EXPECT_EQ(lineasDe(cesta, {0, 7}), QStringList({"4711|3", "4712|1"}));

        QStringList seleccion;
        if (conSeleccion) {
            Ui::TextBox* nombre = c.Campo(QStringLiteral("NOMBRE"));
            QTest::mouseClick(nombre, Qt::LeftButton);
            ASSERT_EQ(QApplication::focusWidget(), nombre);
            teclea(QStringLiteral("Service 10.000 km"));
            tecla(Qt::Key_Return);
            sinAvisos();
            seleccion = {"4711|1", "4712|1", "ACEITE-15W40|2"};
            EXPECT_EQ(lineasDe(cesta, {0, 7}), seleccion + QStringList({"4711|3", "4712|1"}));
            // The oil the selection brings is taken from the lots offered.
            dialogos->modal([](QWidget& v) {
                QTest::mouseClick(dynamic_cast<FrmCargaLotesySeries&>(v).CmdAceptar, Qt::LeftButton);
            });
        }
        acepta(c, true);
        sinAvisos();
        EXPECT_EQ(filas(w, {0, 7}), QStringList({"4711|3", "4712|1"}) + seleccion);
        graba(w);
        sinAvisos();
        QStringList guardadas = {"4711|-3||0", "4712|-1||0"};
        if (conSeleccion)
            guardadas << "4711|-1||0"
                      << "4712|-1||0"
                      << "ACEITE-15W40|-2||0";
        EXPECT_EQ(guardadoConOrigen(), guardadas);
    }
}

// "&Borrador" (Alt+B) with an edit still open in the report takes it first:
// a quantity the cell refuses ("1.5" of a sealant kept by lot) is named
// again, the keyboard left on it and the lookup not opened, and the whole
// quantity typed there as the box asks reaches the basket; a quantity typed
// and not yet confirmed (3 over 4711's 1) reaches the basket as typed. F2
// and F5 store what the report and the basket showed.
TEST_F(CestaRecorridos, BorradorTakesAnEditLeftOpenInTheReportFirst) {
    const char* fraccion = "No puede fraccionar un Articulo que Use Lote o Serie";
    FrmMvFermiat& w = abre();
    ParteTeclado::Cabecera(w);
    Ui::FlexGrid& g = *w.MSFlexGrid2;
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.cellRect(1, 0).center());
    teclea(QStringLiteral("SELLADOR-300"));
    for (int i = 0; i < 3; ++i) tecla(Qt::Key_Return);
    ASSERT_EQ(g.Col(), 7);
    teclea(QStringLiteral("1.5"));
    dialogos->answer(Ui::vbOK);
    tecla(Qt::Key_Return);
    unAviso(fraccion);
    ASSERT_FALSE(w.txtEdit2->isHidden());

    dialogos->answer(Ui::vbOK);
    altB();
    unAviso(fraccion);
    EXPECT_FALSE(FrmConsArticulos::existe() && FrmConsArticulos::instancia().isVisible());
    ASSERT_EQ(QApplication::focusWidget(), w.txtEdit2);
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.Col(), 7);
    EXPECT_EQ(w.txtEdit2->selectedText(), QStringLiteral("1.5"));
    // As the box asks: a whole quantity, its lot taken as the dialog offers it.
    dialogos->modal(
        [](QWidget& v) { QTest::mouseClick(dynamic_cast<FrmCargaLotesySeries&>(v).CmdAceptar, Qt::LeftButton); });
    teclea(QStringLiteral("2"));
    tecla(Qt::Key_Return);
    sinAvisos();
    EXPECT_EQ(filas(w, {0, 7}), QStringList{"SELLADOR-300|2"});
    // The report in front again once the dialog has gone, as the window
    // system leaves it.
    activa(w);

    // The next line's quantity typed over its 1, not confirmed.
    ASSERT_EQ(g.Row(), 2);
    teclea(QStringLiteral("4711"));
    for (int i = 0; i < 3; ++i) tecla(Qt::Key_Return);
    ASSERT_EQ(g.Col(), 7);
    teclea(QStringLiteral("3"));
    ASSERT_FALSE(w.txtEdit2->isHidden());
    altB();
    sinAvisos();
    ASSERT_TRUE(FrmConsArticulos::existe());
    FrmConsArticulos& c = FrmConsArticulos::instancia();
    activa(c);
    QTabBar* pestanas = c.SSTab2->tabBar();
    QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(1).center());
    EXPECT_EQ(lineasDe(*c.MSFlexGrid2, {0, 7}), QStringList({"SELLADOR-300|2", "4711|3"}));
    agrega(c, QStringLiteral("4712"), QStringLiteral("2"));
    sinAvisos();
    acepta(c, true);
    sinAvisos();
    EXPECT_EQ(filas(w, {0, 7}), QStringList({"SELLADOR-300|2", "4711|3", "4712|2"}));
    graba(w);
    sinAvisos();
    EXPECT_EQ(guardadoConOrigen(), QStringList({"SELLADOR-300|-2||0", "4711|-3||0", "4712|-2||0"}));
    EXPECT_EQ(
        filasConsulta(base().conexion(),
                      QStringLiteral("SELECT TRIM(IdArticulo), TRIM(NroLote), Cantidad FROM V_MV_STOCK WHERE TC = 'PE' "
                                     "AND IdComprobante = '000100000001X' AND TRIM(IdArticulo) = 'SELLADOR-300'")),
        QStringList{"SELLADOR-300|S-118|-2"});
}

}  // namespace
