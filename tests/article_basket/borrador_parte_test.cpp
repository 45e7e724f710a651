// The hand-over between the consumption report and the lookup's basket, end
// to end on the demo company: "Borrador" carries the report's lines into the
// basket, F2 types the basket's new lines into the report's grid.
#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <array>

#include "article_lookup/frm_cons_articulos.h"
#include "borrador_fixture.h"
#include "common/numeros.h"
#include "consumption_report/parte_por_teclado.h"
#include "parte_consulta_fixture.h"
#include "platform/ui/check_box.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/frame.h"
#include "platform/ui/list_view.h"
#include "platform/ui/tab_control.h"
#include "platform/ui/text_box.h"
#include "platform/ui/tree_view.h"
#include "support/teclado.h"

namespace {

// What a lookup shows when "&Borrador" opens it: its title, tabs, boxes,
// options, trees, list, basket and panels, and where the keyboard is.
QStringList vistaDeConsulta(FrmConsArticulos& c) {
    QStringList vista{c.windowTitle(),
                      QStringLiteral("pestañas %1 %2").arg(c.SSTab1->currentIndex()).arg(c.SSTab2->currentIndex())};
    for (int i = 0; i <= 11; ++i)
        if (Ui::TextBox* caja = c.txtFields.item(i)) vista << QStringLiteral("caja %1: %2").arg(i).arg(caja->text());
    for (int i : {0, 1}) vista << QStringLiteral("opción %1: %2").arg(i).arg(c.OptSearch(i).isChecked());
    vista << QStringLiteral("imágenes %1").arg(c.chkImagenes->isChecked())
          << QStringLiteral("árboles %1 %2").arg(c.TreeView1->topLevelItemCount()).arg(c.TreeView2->topLevelItemCount())
          << QStringLiteral("lista %1 filas, %2 columnas")
                 .arg(c.ListView1->topLevelItemCount())
                 .arg(c.ListView1->columnCount())
          << QStringLiteral("paneles %1 %2").arg(c.FrmCantidad->isVisible()).arg(c.FrmBuscar->isVisible());
    const Ui::FlexGrid& g = *c.MSFlexGrid2;
    for (int r = 0; r < g.Rows(); ++r) {
        QStringList celdas;
        for (int col = 0; col < g.Cols(); ++col) celdas << g.TextMatrix(r, col);
        vista << celdas.join(u'|');
    }
    vista << QStringLiteral("celda %1,%2").arg(g.Row()).arg(g.Col());
    vista << QStringLiteral("foco %1").arg(QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                                       : QString());
    return vista;
}

class BorradorParteTest : public ParteConsultaTest {
protected:
    // The report with its header typed, in line mode.
    FrmMvFermiat& enLineas() {
        FrmMvFermiat& w = abre();
        ParteTeclado::Cabecera(w);
        return w;
    }
    // Report lines typed from the given row on: code, Enter, quantity, Enter.
    static void tipeaLineas(FrmMvFermiat& w, int desde, std::initializer_list<std::array<const char*, 2>> lineas) {
        activa(w);
        int r = desde;
        for (const auto& l : lineas) {
            ParteTeclado::TipeaCelda(w, r, 0, QString::fromUtf8(l[0]));
            ParteTeclado::TipeaCelda(w, r, 7, QString::fromUtf8(l[1]));
            ++r;
        }
    }
    // A click on a cell of the report's grid, the report active.
    static void clicCelda(FrmMvFermiat& w, int fila, int columna) {
        activa(w);
        Ui::FlexGrid& g = *w.MSFlexGrid2;
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.cellRect(fila, columna).center());
        ASSERT_EQ(g.Row(), fila);
        ASSERT_EQ(g.Col(), columna);
    }
    static QStringList cesta(std::initializer_list<int> columnas) {
        return lineasDe(*FrmConsArticulos::instancia().MSFlexGrid2, columnas);
    }
    QString contiene() {
        return base()
            .valor(QStringLiteral("SELECT VALOR || '|' || Grupo FROM TA_CONFIGURACION WHERE CLAVE = 'DEMO_CONTIENE'"))
            .toString();
    }
    // The stored report's articles and quantities.
    QStringList grabadas() {
        QStringList out;
        for (const QString& f : guardadas()) out << f.section(u'|', 0, 0) + u'|' + f.section(u'|', 3, 3);
        return out;
    }
};

TEST_F(BorradorParteTest, TheReportsLinesGoToTheBasketAndTheBasketsComeBack) {
    FrmMvFermiat& parte = enLineas();
    // Two lines and an empty row inserted between them.
    tipeaLineas(parte, 1, {{"4711", "2.5"}, {"CABLE-2.5", "3"}});
    clicCelda(parte, 2, 0);
    tecla(Qt::Key_Insert);
    ASSERT_EQ(parte.MSFlexGrid2->TextMatrix(2, 0), "");
    ASSERT_EQ(parte.MSFlexGrid2->TextMatrix(3, 0), "CABLE-2.5");
    const int filasParte = parte.MSFlexGrid2->Rows();
    sinAvisos();

    FrmConsArticulos& consulta = borrador(parte);
    EXPECT_TRUE(consulta.isVisible());
    EXPECT_TRUE(consulta.DesdeForm);
    EXPECT_TRUE(consulta.EsStock);
    EXPECT_EQ(consulta.windowTitle(), "Consulta de Articulos (Se muestran hasta 1000 registros)");
    // Lines without a code stay behind; the others keep their order.
    EXPECT_EQ(cesta({0, 1, 5, 7}),
              QStringList({"4711|Filtro de aceite|UN|2.5", "CABLE-2.5|Cable unipolar 2,5 mm|MT|3"}));

    // "Borrador" again brings the same window forward, without a new load:
    // the line typed into the basket meanwhile stays.
    agrega(consulta, QStringLiteral("LAMP-LED-9W"), QStringLiteral("1"));
    EXPECT_EQ(cesta({0}), QStringList({"4711", "CABLE-2.5", "LAMP-LED-9W"}));
    EXPECT_EQ(&borrador(parte), &consulta);
    EXPECT_EQ(consulta.windowTitle(), "Consulta de Articulos (Se muestran hasta 1000 registros)");
    EXPECT_EQ(cesta({0}), QStringList({"4711", "CABLE-2.5", "LAMP-LED-9W"}));

    // The user adds the same article again, with a quantity of 0, and accepts.
    agrega(consulta, QStringLiteral("4711"), QStringLiteral("0"));
    EXPECT_EQ(cesta({0, 7}), QStringList({"4711|2.5", "CABLE-2.5|3", "LAMP-LED-9W|1", "4711|0"}));
    acepta(consulta, false);
    sinAvisos();

    // The report's own lines stay as they were, the row without a code
    // among them; the added lines are typed after them, completed by the
    // report's checks, a zero quantity typed as 1, and the last one's
    // editor left open.
    EXPECT_EQ(filas(parte, {0, 1, 7}), QStringList({"4711|Filtro de aceite|2.5", "CABLE-2.5|Cable unipolar 2,5 mm|3",
                                                    "LAMP-LED-9W|Lámpara LED 9 W|1", "4711|Filtro de aceite|1"}));
    EXPECT_EQ(parte.MSFlexGrid2->Rows(), filasParte + 2);
    EXPECT_EQ(parte.MSFlexGrid2->TextMatrix(2, 0), "");
    EXPECT_FALSE(parte.txtEdit2->isHidden());
    EXPECT_EQ(parte.txtEdit2->text(), "1");
    EXPECT_EQ(parte.MSFlexGrid2->Row(), 5);
    EXPECT_EQ(parte.MSFlexGrid2->Col(), 7);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // The lookup is gone; the search option is remembered for the login user.
    EXPECT_FALSE(FrmConsArticulos::existe());
    EXPECT_EQ(contiene(), "SI|DATOS");
    EXPECT_EQ(finesConsulta, 0);

    // The open editor's 1 is taken with the save.
    graba(parte);
    sinAvisos();
    EXPECT_EQ(grabadas(), QStringList({"4711|-2.5", "CABLE-2.5|-3", "LAMP-LED-9W|-1", "4711|-1"}));
}

// The report's lines reach the basket as each would be inserted on its own,
// however many come: every cell an insertion writes, from its article's row
// of the master (the flags and taxes too), its quantity as the basket
// writes quantities, and a code the basket reads apart (not plain ASCII) in
// its place among the others. On the way each of the report's rows is
// entered, and shows its stock as it stands now.
TEST_F(BorradorParteTest, EachLineArrivesAsItsOwnInsertionWritesIt) {
    base().exec(
        QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD, Exento, Perecedero, UsaTalle, "
                       "InsumosPorPorcentaje, Impuestos) VALUES ('BOMBA-Ñ', 'Bomba de agua', 'UN', 1, 1, 0, 1, 10.5)"));
    base().exec(
        QStringLiteral("UPDATE V_MA_ARTICULOS SET UsaTalle = 1, Impuestos = 21 WHERE IDARTICULO = 'CABLE-2.5'"));
    FrmMvFermiat& parte = enLineas();
    tipeaLineas(parte, 1, {{"4711", "2.5"}, {"BOMBA-Ñ", "1"}, {"CABLE-2.5", "3"}, {"4711", "1"}});
    sinAvisos();
    const QString antes = parte.MSFlexGrid2->TextMatrix(1, 31);
    // Another workstation takes 10 filters meanwhile.
    base().exec(QStringLiteral(
        "INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, fecha, IdDeposito, IdArticulo, Descripcion, "
        "IdUnidad, Cantidad, IdMotivoStock, Anulado) VALUES ('PE  ', '000900000001X', 0, '2026-12-01 00:00:00', "
        "'   1', '                     4711', 'Filtro de aceite', 'UN', -10, '   1', 0)"));
    const QString stock4711 = Numeros::TextoPorDefecto(
        base()
            .valor(QStringLiteral("SELECT STOCK FROM STK_SALDOS_UNIDADES WHERE IDARTICULO = "
                                  "'                     4711' AND IDDEPOSITO = '   1' AND EQUIVALENCIA = 'UN'"))
            .toDouble());

    borrador(parte);
    EXPECT_EQ(cesta({0, 1, 5, 7, 40, 16, 19, 20, 46, 61, 68}),
              QStringList(
                  {"4711|Filtro de aceite|UN|2.5|0|0|0|0|0|0|0", "BOMBA-Ñ|Bomba de agua|UN|1|10.5|-1|0|0|-1|0|-1",
                   "CABLE-2.5|Cable unipolar 2,5 mm|MT|3|21|0|0|0|0|-1|0", "4711|Filtro de aceite|UN|1|0|0|0|0|0|0|0"}))
        << cesta({0, 1, 5, 7, 40, 16, 19, 20, 46, 61, 68}).join(u'\n').toStdString();
    ASSERT_NE(stock4711, antes);
    for (int fila : {1, 4}) EXPECT_EQ(parte.MSFlexGrid2->TextMatrix(fila, 31), stock4711) << fila;
    sinAvisos();
}

TEST_F(BorradorParteTest, AnEmptyReportAnEmptyBasketAndARefusedCode) {
    FrmMvFermiat& parte = enLineas();
    FrmConsArticulos& consulta = borrador(parte);
    EXPECT_EQ(consulta.MSFlexGrid2->Rows(), 2);
    EXPECT_TRUE(cesta({0}).isEmpty());

    // F2 with an empty basket leaves the lines the report took meanwhile as
    // they are.
    tipeaLineas(parte, 1, {{"4711", "2"}, {"CABLE-2.5", "3"}});
    activa(consulta);
    QTest::mouseClick(&consulta.OptSearch(0), Qt::LeftButton);
    ASSERT_TRUE(consulta.OptSearch(0).isChecked());
    acepta(consulta, true);
    sinAvisos();
    EXPECT_EQ(filas(parte, {0, 7}), QStringList({"4711|2", "CABLE-2.5|3"}));
    EXPECT_EQ(parte.MSFlexGrid2->Rows(), 4);
    EXPECT_EQ(contiene(), "NO|DATOS");

    // The next opening starts with "Contiene" again; a code refused by the
    // report (the lamp, removed from the articles by another workstation
    // while it waits in the basket) shows the report's message once (the
    // report's check clears the rest of that line) and the lines after it
    // still come, after the report's own.
    FrmConsArticulos& otra = borrador(parte);
    EXPECT_TRUE(otra.OptSearch(1).isChecked());
    EXPECT_EQ(cesta({0}), QStringList({"4711", "CABLE-2.5"}));
    agrega(otra, QStringLiteral("4712"), QStringLiteral("1"));
    agrega(otra, QStringLiteral("LAMP-LED-9W"), QStringLiteral("4"));
    agrega(otra, QStringLiteral("CABLE-2.5"), QStringLiteral("1"));
    sinAvisos();
    base().exec(QStringLiteral("DELETE FROM V_MA_ARTICULOS WHERE IDARTICULO = 'LAMP-LED-9W'"));
    dialogos->answer(Ui::vbOK);
    acepta(otra, false);
    EXPECT_EQ(dialogos->texts(), QStringList{"El Código Informado no es Correcto"});
    dialogos->clear();
    EXPECT_EQ(filas(parte, {0, 1, 7}),
              QStringList({"4711|Filtro de aceite|2", "CABLE-2.5|Cable unipolar 2,5 mm|3", "4712|Filtro de aire|1",
                           "LAMP-LED-9W||", "CABLE-2.5|Cable unipolar 2,5 mm|1"}))
        << filas(parte, {0, 1, 7}).join(" / ").toStdString();

    // The refused line is emptied by the user; the save stores the others.
    clicCelda(parte, 4, 0);
    tecla(Qt::Key_Backspace);
    ASSERT_FALSE(parte.txtEdit2->isHidden());
    tecla(Qt::Key_A, Qt::ControlModifier);
    tecla(Qt::Key_Backspace);
    tecla(Qt::Key_Return);
    sinAvisos();
    graba(parte);
    sinAvisos();
    EXPECT_EQ(grabadas(), QStringList({"4711|-2", "CABLE-2.5|-3", "4712|-1", "CABLE-2.5|-1"}));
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
    QStringList antes;  // the report's lines the last hand-back left
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.codigos.join(u',').toStdString());
        // Two lines typed after the report's.
        tipeaLineas(parte, int(antes.size()) + 1, {{"4711", "2"}, {"CABLE-2.5", "3"}});
        ASSERT_EQ(filas(parte, {0, 7}), antes + QStringList({"4711|2", "CABLE-2.5|3"}));
        FrmConsArticulos& consulta = borrador(parte);
        QStringList codigosAntes;
        for (const QString& l : antes) codigosAntes << l.section(u'|', 0, 0);
        EXPECT_EQ(cesta({0}), codigosAntes + QStringList({"4711", "CABLE-2.5"}));
        // The user empties the basket and types the case's codes into it.
        dialogos->answer(Ui::vbYes);
        QTest::mouseClick(consulta.CmdVaciar, Qt::LeftButton);
        dialogos->clear();
        if (!caso.codigos.isEmpty()) celda(consulta, 1, 0);
        for (const QString& codigo : caso.codigos) {
            // The code and Enter; Enter opens the quantity, Enter keeps it
            // and goes on to the next line.
            teclea(codigo);
            for (int i = 0; i < 3; ++i) tecla(Qt::Key_Return);
        }
        EXPECT_EQ(cesta({0}), caso.codigos);
        acepta(consulta, true);
        EXPECT_TRUE(dialogos->texts().isEmpty()) << dialogos->texts().join(" / ").toStdString();
        dialogos->clear();
        EXPECT_EQ(filas(parte, {0, 7}), caso.esperado);
        antes = caso.esperado;
    }
    graba(parte);
    sinAvisos();
    EXPECT_EQ(grabadas(), QStringList({"4711|-1", "CABLE-2.5|-1", "4712|-1"}));
}

// A line the quantity panel adds while the basket's cursor stands above a
// last line that holds an article (typed into the basket, its quantity left
// as it came) goes back to the report and is stored in the unit the panel
// showed, with the quantity typed there; the other lines as they were.
TEST_F(BorradorParteTest, APanelLineAddedAboveTheLastIsStoredInItsOwnUnit) {
    FrmMvFermiat& parte = enLineas();
    tipeaLineas(parte, 1, {{"4711", "2"}});
    sinAvisos();
    FrmConsArticulos& consulta = borrador(parte);
    // The cable typed into the basket's empty row, its quantity left at 1.
    celda(consulta, consulta.MSFlexGrid2->Rows() - 1, 0);
    teclea(QStringLiteral("CABLE-2.5"));
    tecla(Qt::Key_Return);
    ASSERT_EQ(consulta.MSFlexGrid2->Col(), 7);
    celda(consulta, 1, 0);
    ASSERT_EQ(cesta({0, 5, 7}), QStringList({"4711|UN|2", "CABLE-2.5|MT|1"}));
    // "aire" typed into the list's quick search, Enter on the air filter found,
    // 5 in the panel.
    QTabBar* pestanas = consulta.SSTab1->tabBar();
    QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(0).center());
    QTest::mouseClick(consulta.ListView1->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    teclea(QStringLiteral("aire"));
    ASSERT_EQ(QApplication::focusWidget(), consulta.TxtBusqueda);
    tecla(Qt::Key_Return);
    activa(consulta);
    ASSERT_EQ(QApplication::focusWidget(), consulta.ListView1);
    tecla(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), consulta.TxtCantidad);
    ASSERT_EQ(consulta.LblDescripcion->text().trimmed(), "Filtro de aire");
    ASSERT_EQ(consulta.TxtUnidad->text(), "UN");
    teclea(QStringLiteral("5"));
    tecla(Qt::Key_Return);
    EXPECT_EQ(cesta({0, 5, 7}), QStringList({"4711|UN|2", "CABLE-2.5|MT|1", "4712|UN|5"}));
    acepta(consulta, true);
    sinAvisos();
    EXPECT_EQ(filas(parte, {0, 5, 7}), QStringList({"4711|UN|2", "CABLE-2.5|MT|1", "4712|UN|5"}));
    graba(parte);
    sinAvisos();
    // Every stored field of the three rows, the second unit's too.
    EXPECT_EQ(guardadas(), QStringList({"4711|Filtro de aceite|UN|-2||||2100|1|1|||0|1|1250.5",
                                        "CABLE-2.5|Cable unipolar 2,5 mm|MT|-1||||520|1|1|||0|1|310.25",
                                        "4712|Filtro de aire|UN|-5||||1650|1|1|||0|1|980"}));
    EXPECT_EQ(filasConsulta(base().conexion(),
                            QStringLiteral("SELECT IdUnidadBase, CantidadUD, EQUIV_UDBASE FROM V_MV_STOCK WHERE TC = "
                                           "'PE' AND IdComprobante = '000100000001X' ORDER BY ID")),
              QStringList({"UN|-2|1", "MT|-1|1", "UN|-5|1"}));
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

// The report opens a new lookup on every "&Borrador", its controls made while
// the program waited after the last one closed: what the storekeeper did in
// the last one (a filter typed, the families' tab, the other search option,
// the basket's name) is not in the next, which shows what the first showed.
TEST_F(BorradorParteTest, EveryOpeningShowsWhatAFreshLookupShows) {
    FrmMvFermiat& w = enLineas();
    ParteTeclado::MarcaOrden(w, QStringLiteral("OT  000100000102X 0"));
    FrmConsArticulos& primera = borrador(w);
    const QStringList vista = vistaDeConsulta(primera);
    ASSERT_GT(primera.MSFlexGrid2->Rows(), 2);
    QTest::mouseClick(primera.Campo(QStringLiteral("Codigo")), Qt::LeftButton);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("CABLE"));
    QTabBar* familias = primera.SSTab1->tabBar();
    QTest::mouseClick(familias, Qt::LeftButton, {}, familias->tabRect(1).center());
    QTest::mouseClick(&primera.OptSearch(0), Qt::LeftButton);
    QTest::mouseClick(primera.Campo(QStringLiteral("DETALLE")), Qt::LeftButton);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("para la tarde"));
    ASSERT_NE(vistaDeConsulta(primera), vista);
    QTest::mouseClick(primera.CmdCancelar, Qt::LeftButton);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(FrmConsArticulos::existe());
    // The program waits: the next lookup's controls are made, hidden.
    QApplication::processEvents();
    int hechas = 0;
    for (QWidget* v : QApplication::topLevelWidgets())
        if (qobject_cast<FrmConsArticulos*>(v)) {
            ++hechas;
            EXPECT_FALSE(v->isVisible());
        }
    EXPECT_EQ(hechas, 1);
    FrmConsArticulos& segunda = borrador(w);
    EXPECT_EQ(vistaDeConsulta(segunda).join(u'\n').toStdString(), vista.join(u'\n').toStdString());
    EXPECT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
}
