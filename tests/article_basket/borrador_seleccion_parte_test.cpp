// The storekeeper's work in the basket and in the report holds on every path
// into the basket: a saved selection loaded by its typed name or picked from
// its list, "&Borrador" pressed again while the lookup is open, and a line
// carried over to the next report. Driven on the shown windows by clicks and
// keys, down to the rows the save stores.
#include <QApplication>
#include <QDialog>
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

const QString kServicio = QStringLiteral("Service 10.000 km");

class BorradorSeleccionParte : public ParteConsultaTest {
protected:
    // The selection's name typed into its box on the basket's tab, then the key.
    static void tecleaSeleccion(FrmConsArticulos& c, Qt::Key final) {
        Ui::TextBox* nombre = c.Campo(QStringLiteral("NOMBRE"));
        ASSERT_NE(nombre, nullptr);
        QTest::mouseClick(nombre, Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), nombre);
        teclea(kServicio);
        tecla(final);
    }
    // F5 in the selection's name box: its pick list, answered by the callback.
    void eligeDeLista(FrmConsArticulos& c, std::function<void(QWidget&)> enLista) {
        Ui::TextBox* nombre = c.Campo(QStringLiteral("NOMBRE"));
        ASSERT_NE(nombre, nullptr);
        QTest::mouseClick(nombre, Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), nombre);
        dialogos->modal(std::move(enLista));
        tecla(Qt::Key_F5);
        EXPECT_EQ(dialogos->pendingAnswers(), 0);
    }
};

// The saved selection "Service 10.000 km" loaded by its name typed into the
// basket, ended with Enter and with Tab, beside the work order's lines: the
// basket holds the selection's lines and the report's, each with its unit;
// F2 leaves the order's lines as they were and adds the selection's; the
// save stores the order's lines with their origin.
TEST_F(BorradorSeleccionParte, ASelectionTypedByItsNameKeepsTheReportsLines) {
    for (Qt::Key final : {Qt::Key_Return, Qt::Key_Tab}) {
        SCOPED_TRACE(final == Qt::Key_Return ? "Enter" : "Tab");
        reinicia();
        FrmMvFermiat& w = parteConOrden();
        const QStringList pantalla = celdas(w);
        FrmConsArticulos& c = borrador(w);
        tecleaSeleccion(c, final);
        sinAvisos();
        EXPECT_EQ(c.Campo(QStringLiteral("DETALLE"))->text(), "Filtros y aceite del service");
        EXPECT_EQ(lineasDe(*c.MSFlexGrid2, {0, 5, 7}),
                  QStringList({"4711|UN|1", "4712|UN|1", "ACEITE-15W40|LT|2", "4712|UN|0", "CABLE-2.5|MT|34",
                               "LAMP-LED-9W|UN|4"}));

        // The oil the selection brings is taken from the lots offered.
        dialogos->modal(
            [](QWidget& v) { QTest::mouseClick(dynamic_cast<FrmCargaLotesySeries&>(v).CmdAceptar, Qt::LeftButton); });
        acepta(c, true);
        dialogos->clear();
        EXPECT_EQ(celdas(w).mid(0, pantalla.size()), pantalla);
        EXPECT_EQ(filas(w, {0, 7, 35}), QStringList({"4712|0|4", "CABLE-2.5|34|5", "LAMP-LED-9W|4|6", "4711|1|",
                                                     "4712|1|", "ACEITE-15W40|2|"}));
        EXPECT_TRUE(w.lvwDB->ListItems().Item(kOrden102).Checked());
        graba(w);
        sinAvisos();
        EXPECT_EQ(guardadoConOrigen(), QStringList({"CABLE-2.5|-34|000100000102X|5", "LAMP-LED-9W|-4|000100000102X|6",
                                                    "4711|-1||0", "4712|-1||0", "ACEITE-15W40|-2||0"}));
    }
}

// A selection saved while the basket holds the report's lines holds them
// too. Loaded again by its typed name, each of them is the report's own line,
// not a second one: the basket, the report after F2 and the stored rows show
// every line once, the basket's own line beside them.
TEST_F(BorradorSeleccionParte, ASelectionSavedWithTheReportsLinesBringsThemOnce) {
    FrmMvFermiat& w = parteConOrden();
    FrmConsArticulos& c = cestaTrabajada(w);
    Ui::TextBox* nombre = c.Campo(QStringLiteral("NOMBRE"));
    ASSERT_NE(nombre, nullptr);
    QTest::mouseClick(nombre, Qt::LeftButton);
    teclea(QStringLiteral("Orden 102"));
    tecla(Qt::Key_Tab);
    QTest::mouseClick(c.CmdGuardaBorrador, Qt::LeftButton);
    sinAvisos();
    const QStringList guardada = {"4712|UN|0", "CABLE-2.5|MT|30", "LAMP-LED-9W|UN|4", "4711|UN|2"};
    ASSERT_EQ(lineasDe(*c.MSFlexGrid2, {0, 5, 7}), guardada);

    QTest::mouseClick(nombre, Qt::LeftButton);
    QTest::keyClick(nombre, Qt::Key_A, Qt::ControlModifier);
    teclea(QStringLiteral("Orden 102"));
    tecla(Qt::Key_Return);
    sinAvisos();
    EXPECT_EQ(lineasDe(*c.MSFlexGrid2, {0, 5, 7}), guardada);

    acepta(c, true);
    sinAvisos();
    EXPECT_EQ(filas(w, {0, 7, 35}), QStringList({"4712|0|4", "CABLE-2.5|30|5", "LAMP-LED-9W|4|6", "4711|2|"}));
    graba(w);
    sinAvisos();
    EXPECT_EQ(guardadoConOrigen(), QStringList({"CABLE-2.5|-30|000100000102X|5", "LAMP-LED-9W|-4|000100000102X|6",
                                                "4711|-2||0"}));
}

// Picked from its list (titled in Spanish), the selection keeps every line
// with its own unit, and the basket saved again stores the cable in metres.
// A list closed without a choice leaves the basket as it was: no line twice,
// in the basket or in the report.
TEST_F(BorradorSeleccionParte, ASelectionPickedFromItsListKeepsEachLinesUnit) {
    FrmMvFermiat& w = parteConOrden();
    FrmConsArticulos& c = borrador(w);
    const QStringList antes = lineasDe(*c.MSFlexGrid2, {0, 5, 7});
    ASSERT_EQ(antes, QStringList({"4712|UN|0", "CABLE-2.5|MT|34", "LAMP-LED-9W|UN|4"}));
    eligeDeLista(c, [](QWidget& lista) { lista.close(); });
    sinAvisos();
    EXPECT_EQ(lineasDe(*c.MSFlexGrid2, {0, 5, 7}), antes);

    QString titulo;
    eligeDeLista(c, [&titulo](QWidget& lista) {
        titulo = lista.windowTitle();
        auto* buscar = lista.findChild<QLineEdit*>(QStringLiteral("txtBuscar"));
        ASSERT_NE(buscar, nullptr);
        QTest::keyClicks(buscar, QStringLiteral("service"));
        QTest::keyClick(buscar, Qt::Key_Return);
    });
    sinAvisos();
    EXPECT_EQ(titulo, "Selecciones guardadas");
    EXPECT_EQ(lineasDe(*c.MSFlexGrid2, {0, 5, 7}),
              QStringList({"4711|UN|1", "4712|UN|1", "ACEITE-15W40|LT|2"}) + antes);

    QTest::mouseClick(c.CmdGuardaBorrador, Qt::LeftButton);
    sinAvisos();
    EXPECT_EQ(filasConsulta(base().conexion(),
                            QStringLiteral("SELECT TRIM(IdArticulo), Cantidad, TRIM(IdUnidad) FROM V_CPTES_MODELO_DET "
                                           "WHERE IdCpteModelo = 1 ORDER BY ROWID")),
              QStringList(
                  {"4711|1|UN", "4712|1|UN", "ACEITE-15W40|2|LT", "4712|0|UN", "CABLE-2.5|34|MT", "LAMP-LED-9W|4|UN"}));
}

// "&Borrador" pressed again while the lookup is open brings it forward as
// the storekeeper left it: a line added and a quantity changed in the basket
// stay, and a line typed into the report meanwhile joins the basket. F2 and
// the save then store what the storekeeper last left on each line.
TEST_F(BorradorSeleccionParte, BorradorAgainKeepsTheBasketsWork) {
    FrmMvFermiat& w = parteConOrden();
    FrmConsArticulos& c = cestaTrabajada(w);
    sinAvisos();

    activa(w);
    ParteTeclado::TipeaCelda(w, 4, 0, QStringLiteral("12345"));
    ParteTeclado::TipeaCelda(w, 4, 7, QStringLiteral("3"));
    sinAvisos();
    FrmConsArticulos& otra = borrador(w);
    EXPECT_EQ(&otra, &c);
    EXPECT_EQ(lineasDe(*c.MSFlexGrid2, {0, 7}),
              QStringList({"4712|0", "CABLE-2.5|30", "LAMP-LED-9W|4", "4711|2", "12345|3"}));

    acepta(c, true);
    sinAvisos();
    EXPECT_EQ(filas(w, {0, 7, 35}),
              QStringList({"4712|0|4", "CABLE-2.5|30|5", "LAMP-LED-9W|4|6", "12345|3|", "4711|2|"}));
    graba(w);
    sinAvisos();
    EXPECT_EQ(guardadoConOrigen(), QStringList({"CABLE-2.5|-30|000100000102X|5", "LAMP-LED-9W|-4|000100000102X|6",
                                                "12345|-3||0", "4711|-2||0"}));
}

// A line added in the basket for the next report is carried across F5: the
// next report's header, its own work order, "&Borrador", F2 and F5 store the
// carried line beside the order's lines.
TEST_F(BorradorSeleccionParte, ALineCarriedToTheNextReportSurvivesBorrador) {
    FrmMvFermiat& w = parteConOrden();
    FrmConsArticulos& c = borrador(w);
    agrega(c, QStringLiteral("4711"), QStringLiteral("2"));
    graba(w);
    sinAvisos();
    ASSERT_EQ(lineasDe(*c.MSFlexGrid2, {0, 7}), QStringList{"4711|2"});

    activa(w);
    ParteTeclado::Cabecera(w);
    ParteTeclado::MarcaOrden(w, QStringLiteral("OT  000100000101X 0"));
    dialogos->modal(
        [](QWidget& v) { QTest::mouseClick(dynamic_cast<FrmCargaLotesySeries&>(v).CmdAceptar, Qt::LeftButton); });
    ParteTeclado::TipeaCelda(w, 2, 7, QStringLiteral("5"));
    sinAvisos();
    const QStringList propias = {"4711|0|1", "ACEITE-15W40|5|2", "SELLADOR-300|0|3"};
    ASSERT_EQ(filas(w, {0, 7, 35}), propias);

    FrmConsArticulos& otra = borrador(w);
    EXPECT_EQ(&otra, &c);
    EXPECT_EQ(lineasDe(*c.MSFlexGrid2, {0, 7}), QStringList({"4711|2", "4711|0", "ACEITE-15W40|5", "SELLADOR-300|0"}));
    acepta(c, true);
    sinAvisos();
    EXPECT_EQ(filas(w, {0, 7, 35}), propias + QStringList{"4711|2|"});
    graba(w);
    sinAvisos();
    EXPECT_EQ(filasConsulta(base().conexion(),
                            QStringLiteral("SELECT TRIM(IdArticulo), Cantidad, IFNULL(Id_Origen, 0) FROM V_MV_STOCK "
                                           "WHERE TC = 'PE' AND IdComprobante = '000100000002X' ORDER BY ID")),
              QStringList({"ACEITE-15W40|-5|2", "4711|-2|0"}));
}

// "Vaciar" tells the storekeeper that the report's lines go too, while the
// basket holds any; answered Yes, F2 takes them out of the report.
TEST_F(BorradorSeleccionParte, VaciarSaysTheReportsLinesGoToo) {
    FrmMvFermiat& w = parteConOrden();
    FrmConsArticulos& c = borrador(w);
    dialogos->answer(Ui::vbNo);
    QTest::mouseClick(c.CmdVaciar, Qt::LeftButton);
    ASSERT_EQ(dialogos->texts(),
              QStringList{"Esta seguro de vaciar los datos de la pantalla actual?\n\nLos renglones que vinieron del "
                          "parte también se quitarán del parte al aceptar el borrador."});
    dialogos->clear();
    EXPECT_EQ(lineasDe(*c.MSFlexGrid2, {0}).size(), 3);
    dialogos->answer(Ui::vbYes);
    QTest::mouseClick(c.CmdVaciar, Qt::LeftButton);
    dialogos->clear();
    EXPECT_TRUE(lineasDe(*c.MSFlexGrid2, {0}).isEmpty());

    // Only the basket's own lines: the question as always.
    agrega(c, QStringLiteral("4711"), QStringLiteral("2"));
    dialogos->answer(Ui::vbNo);
    QTest::mouseClick(c.CmdVaciar, Qt::LeftButton);
    unAviso("Esta seguro de vaciar los datos de la pantalla actual?");
    dialogos->answer(Ui::vbYes);
    QTest::mouseClick(c.CmdVaciar, Qt::LeftButton);
    dialogos->clear();

    acepta(c, true);
    sinAvisos();
    EXPECT_TRUE(filas(w, {0}).isEmpty());
}

}  // namespace
