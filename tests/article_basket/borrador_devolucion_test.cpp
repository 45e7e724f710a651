// The report's lines through the lookup's basket and back, driven on the
// shown windows by clicks and keys, down to the rows a save stores: a line
// that went into the basket comes back whole (work-order origin, applicable
// balance, lots), a refused quantity stays on its own line, letters are no
// quantities, and the lookup opens whole after any hand-back.
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <memory>
#include <vector>

#include "article_lookup/frm_cons_articulos.h"
#include "borrador_fixture.h"
#include "common/regiones.h"
#include "consumption_report/filas_consulta.h"
#include "consumption_report/parte_por_teclado.h"
#include "lots/frm_carga_lotes_y_series.h"
#include "parte_consulta_fixture.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/frame.h"
#include "platform/ui/list_view.h"
#include "platform/ui/tree_view.h"
#include "support/teclado.h"

namespace {

class BorradorDevolucion : public ParteConsultaTest {};

// The work order's three lines through the basket and back, with nothing
// changed, with a line added, with a quantity changed and with a line
// removed, by the key and by the button: the save stores what the same
// report stores without the round trip (plus the added line, less the
// removed one).
TEST_F(BorradorDevolucion, WorkOrderLinesComeBackWholeAndAreStoredAsWithoutTheBasket) {
    FrmMvFermiat& sin = parteConOrden();
    const QStringList pantalla = celdas(sin);
    graba(sin);
    sinAvisos();
    const QStringList referencia = guardadas();
    ASSERT_EQ(referencia.size(), 2);
    ASSERT_TRUE(referencia[0].startsWith(QStringLiteral("CABLE-2.5|Cable unipolar 2,5 mm|MT|-34|")));
    ASSERT_TRUE(referencia[1].contains(QStringLiteral("|OT|000100000102X|6|")));

    const struct {
        const char* caso;
        bool porTecla;
        std::function<void(FrmConsArticulos&)> enCesta;
        int cambiada;  // the line whose quantity became 30, 0 for none
        bool agregada;
        bool quitada;  // the cable's code emptied in the basket
    } casos[] = {
        {"nothing changed, F2", true, [](FrmConsArticulos&) {}, 0, false, false},
        {"nothing changed, button", false, [](FrmConsArticulos&) {}, 0, false, false},
        {"a line added, F2", true, [](FrmConsArticulos& c) { agrega(c, QStringLiteral("4711"), "2"); }, 0, true, false},
        {"a line added, button", false, [](FrmConsArticulos& c) { agrega(c, QStringLiteral("4711"), "2"); }, 0, true,
         false},
        {"a quantity changed, F2", true,
         [](FrmConsArticulos& c) {
             celda(c, 2, 7);
             teclea(QStringLiteral("30"));
             tecla(Qt::Key_Return);
         },
         2, false, false},
        {"a line removed, button", false,
         [](FrmConsArticulos& c) {
             celda(c, 2, 0);
             tecla(Qt::Key_Space);
             ASSERT_FALSE(c.txtEdit2->isHidden());
             tecla(Qt::Key_A, Qt::ControlModifier);
             tecla(Qt::Key_Backspace);
             tecla(Qt::Key_Return);
             EXPECT_EQ(lineasDe(*c.MSFlexGrid2, {0}), QStringList({"4712", "LAMP-LED-9W"}));
         },
         0, false, true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        reinicia();
        FrmMvFermiat& w = parteConOrden();
        FrmConsArticulos& c = borrador(w);
        EXPECT_EQ(lineasDe(*c.MSFlexGrid2, {0, 7}), QStringList({"4712|0", "CABLE-2.5|34", "LAMP-LED-9W|4"}));
        caso.enCesta(c);
        acepta(c, caso.porTecla);
        sinAvisos();

        // The lines are back, every cell as it was but a changed quantity
        // (and its line total); the air filter's 0 stays 0.
        QStringList esperadas = pantalla;
        QStringList vistas = celdas(w);
        if (caso.cambiada) {
            EXPECT_EQ(w.MSFlexGrid2->TextMatrix(caso.cambiada, 7), "30");
            EXPECT_EQ(w.MSFlexGrid2->TextMatrix(caso.cambiada, 15), "15600");
            esperadas.removeAt(caso.cambiada - 1);
            vistas.removeAt(caso.cambiada - 1);
        }
        if (caso.quitada) esperadas.removeAt(1);
        if (caso.agregada) {
            ASSERT_EQ(vistas.size(), esperadas.size() + 1);
            EXPECT_EQ(filas(w, {0, 1, 7, 34, 35}).value(3), "4711|Filtro de aceite|2||");
            vistas.removeAt(3);
        }
        EXPECT_EQ(vistas, esperadas);

        graba(w);
        sinAvisos();
        QStringList esperado = referencia;
        if (caso.cambiada) esperado[0].replace(QStringLiteral("|-34|"), QStringLiteral("|-30|"));
        if (caso.quitada) esperado.removeFirst();
        QStringList guardado = guardadas();
        if (caso.agregada) {
            ASSERT_EQ(guardado.size(), 3);
            EXPECT_TRUE(guardado[2].startsWith(QStringLiteral("4711|Filtro de aceite|UN|-2|")))
                << guardado[2].toStdString();
            guardado.removeLast();
        }
        EXPECT_EQ(guardado, esperado);
    }
}

// A quantity the basket changed is checked on its line as a typed one: a
// work-order line above its balance is refused once, keeps its own code and
// origin with the quantity as given, the next basket line comes on its own
// row, and the save refuses the line until it is corrected.
TEST_F(BorradorDevolucion, AQuantityAboveTheBalanceStaysOnItsOwnLine) {
    FrmMvFermiat& w = parteConOrden();
    FrmConsArticulos& c = borrador(w);
    celda(c, 2, 7);
    teclea(QStringLiteral("40"));
    tecla(Qt::Key_Return);
    dialogos->answer(Ui::vbOK);
    acepta(c, true);
    unAviso("La Cantidad Informada supera lo Aplicable");
    QDir().mkpath(QStringLiteral(FERMIAT_BINARY_DIR "/screenshots"));
    w.grab().save(QStringLiteral(FERMIAT_BINARY_DIR "/screenshots/FrmMvFermiat_borrador_devuelto.png"));
    EXPECT_EQ(filas(w, {0, 1, 7, 23, 34, 35}), QStringList({"4712|Filtro de aire|0|2|" + kOrden102 + "|4",
                                                            "CABLE-2.5|Cable unipolar 2,5 mm|40|34|" + kOrden102 + "|5",
                                                            "LAMP-LED-9W|Lámpara LED 9 W|4|4|" + kOrden102 + "|6"}));

    dialogos->answer(Ui::vbOK);
    graba(w);
    unAviso("La Cantidad Informada supera lo Aplicable");
    EXPECT_TRUE(guardadas().isEmpty());

    // Corrected where the save stopped, then saved.
    ParteTeclado::TipeaCelda(w, 2, 7, QStringLiteral("30"));
    graba(w);
    sinAvisos();
    const QStringList guardado =
        filasConsulta(base().conexion(),
                      QStringLiteral("SELECT IdArticulo, Cantidad, IdComprobante_Origen, Id_Origen FROM V_MV_STOCK "
                                     "WHERE TC = 'PE' AND IdComprobante = '000100000001X' ORDER BY ID"));
    EXPECT_EQ(guardado, QStringList({"CABLE-2.5|-30|000100000102X|5", "LAMP-LED-9W|-4|000100000102X|6"}));
}

// A lot article with a fraction, then another line, on a desktop with a
// decimal point and on one with a comma: the refusal is shown once, the
// sealant keeps its own line with 2.5 as typed, the filter comes on the next
// row, and the save refuses the sealant until its quantity is whole; the
// stored articles are the basket's.
class BorradorDevolucionRegion : public BorradorDevolucion, public ::testing::WithParamInterface<const Region*> {
protected:
    void SetUp() override {
        BorradorDevolucion::SetUp();
        proceso_ = std::make_unique<ProcesoEnRegion>(*GetParam());
    }
    void TearDown() override {
        BorradorDevolucion::TearDown();
        proceso_.reset();
    }
    std::unique_ptr<ProcesoEnRegion> proceso_;
};

TEST_P(BorradorDevolucionRegion, AFractionOfALotArticleStaysOnItsOwnLine) {
    const QString dosYMedio = enRegion(*GetParam(), "2.5");
    FrmMvFermiat& w = abre();
    ParteTeclado::Cabecera(w);
    FrmConsArticulos& c = borrador(w);
    agrega(c, QStringLiteral("SELLADOR-300"), QStringLiteral("2,5"));
    agrega(c, QStringLiteral("4711"), QStringLiteral("1"));
    EXPECT_EQ(lineasDe(*c.MSFlexGrid2, {0, 7}), QStringList({"SELLADOR-300|" + dosYMedio, "4711|1"}));
    sinAvisos();
    dialogos->answer(Ui::vbOK);
    acepta(c, false);
    unAviso("No puede fraccionar un Articulo que Use Lote o Serie");
    EXPECT_EQ(filas(w, {0, 1, 7, 21}),
              QStringList({"SELLADOR-300|Sellador siliconado 300 ml|" + dosYMedio + "|", "4711|Filtro de aceite|1|"}));

    dialogos->answer(Ui::vbOK);
    graba(w);
    unAviso("No puede fraccionar un Articulo que Use Lote o Serie");
    EXPECT_TRUE(guardadas().isEmpty());

    // A whole quantity asks for the lots, taken as proposed.
    dialogos->modal([](QWidget& v) { dynamic_cast<FrmCargaLotesySeries&>(v).CmdAceptar->click(); });
    ParteTeclado::TipeaCelda(w, 1, 7, QStringLiteral("2"));
    EXPECT_FALSE(w.MSFlexGrid2->TextMatrix(1, 21).isEmpty());
    graba(w);
    sinAvisos();
    const QStringList guardado =
        filasConsulta(base().conexion(),
                      QStringLiteral("SELECT IdArticulo, SUM(Cantidad), COUNT(NroLote) FROM V_MV_STOCK WHERE TC = "
                                     "'PE' AND IdComprobante = '000100000001X' GROUP BY IdArticulo ORDER BY MIN(ID)"));
    ASSERT_EQ(guardado.size(), 2);
    // The sealant's rows issue from its lots.
    EXPECT_TRUE(guardado[0].startsWith(QStringLiteral("SELLADOR-300|-2|"))) << guardado[0].toStdString();
    EXPECT_GT(guardado[0].section(u'|', 2).toInt(), 0);
    EXPECT_EQ(guardado[1], "4711|-1|0");
}

INSTANTIATE_TEST_SUITE_P(Regiones, BorradorDevolucionRegion, ::testing::Values(&kRegionPunto, &kRegionComa),
                         [](const ::testing::TestParamInfo<const Region*>& i) { return std::string(i.param->nombre); });

// A basket left open across the end of its report: the report stored (F5),
// abandoned (F9), or abandoned and a new one asked for ("Nuevo", F2). The
// basket lets go of the report's lines and keeps the line the user added
// there; F2 while the next report's header is being filled waits with a
// message, leaving the report untouched. The next report takes lines of its
// own, a work order ticked and a line typed; F2 then adds the user's line
// after them and takes none of them away, and the save stores them all,
// issuing no order line twice and no order article without its order.
TEST_F(BorradorDevolucion, ABasketLeftOpenLetsGoOfTheLinesOfAReportThatIsGone) {
    const struct {
        const char* caso;
        bool graba;
        bool nuevo;
        QStringList guardadas;
    } casos[] = {
        {"stored",
         true,
         false,
         {"000100000001X|CABLE-2.5|-34|5", "000100000001X|LAMP-LED-9W|-4|6", "000100000002X|ACEITE-15W40|-5|2",
          "000100000002X|12345|-3|0", "000100000002X|4711|-2|0"}},
        {"abandoned",
         false,
         false,
         {"000100000001X|ACEITE-15W40|-5|2", "000100000001X|12345|-3|0", "000100000001X|4711|-2|0"}},
        {"abandoned, then Nuevo",
         false,
         true,
         {"000100000001X|ACEITE-15W40|-5|2", "000100000001X|12345|-3|0", "000100000001X|4711|-2|0"}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        reinicia();
        FrmMvFermiat& w = parteConOrden();
        FrmConsArticulos& c = cestaTrabajada(w);
        sinAvisos();

        activa(w);
        if (caso.graba) {
            ParteTeclado::Graba(w);
            sinAvisos();
        } else {
            dialogos->answer(Ui::vbYes);
            tecla(Qt::Key_F9);
            unAviso("¿Realmente desea abandonar la carga de datos?");
        }
        if (caso.nuevo) tecla(Qt::Key_F2);
        ASSERT_FALSE(w.MSFlexGrid2->isEnabled());
        ASSERT_TRUE(FrmConsArticulos::existe());
        EXPECT_EQ(lineasDe(*c.MSFlexGrid2, {0, 7}), QStringList{"4711|2"});
        EXPECT_TRUE(c.MSFlexGrid2->TextMatrix(c.MSFlexGrid2->Rows() - 1, 0).isEmpty());

        // F2 in the lookup while the next report's header is being filled.
        activa(c);
        dialogos->answer(Ui::vbOK);
        tecla(Qt::Key_F2);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        unAviso(
            "El parte todavía no recibe renglones: complete su cabecera y pulse \"Buscar\"; luego acepte el "
            "borrador.");
        ASSERT_TRUE(FrmConsArticulos::existe());
        EXPECT_TRUE(c.isVisible());
        EXPECT_EQ(lineasDe(*c.MSFlexGrid2, {0, 7}), QStringList{"4711|2"});
        EXPECT_TRUE(filas(w, {0}).isEmpty());
        EXPECT_TRUE(w.txtEdit2->isHidden());
        EXPECT_FALSE(w.MSFlexGrid2->isEnabled());

        // The header accepted, work order 0001-00000101-X ticked (its oil
        // typed to 5, from the lots proposed) and a line typed after its
        // lines.
        activa(w);
        ParteTeclado::Cabecera(w);
        ParteTeclado::MarcaOrden(w, QStringLiteral("OT  000100000101X 0"));
        dialogos->modal([](QWidget& v) { dynamic_cast<FrmCargaLotesySeries&>(v).CmdAceptar->click(); });
        ParteTeclado::TipeaCelda(w, 2, 7, QStringLiteral("5"));
        const int libre = w.MSFlexGrid2->Rows() - 1;
        ASSERT_TRUE(w.MSFlexGrid2->TextMatrix(libre, 0).isEmpty());
        ParteTeclado::TipeaCelda(w, libre, 0, QStringLiteral("12345"));
        ParteTeclado::TipeaCelda(w, libre, 7, QStringLiteral("3"));
        sinAvisos();
        const QStringList propias = {"4711|0|1", "ACEITE-15W40|5|2", "SELLADOR-300|0|3", "12345|3|"};
        ASSERT_EQ(filas(w, {0, 7, 35}), propias);
        const QStringList antes = celdas(w);

        // F2 adds the user's line as a plain one; the report's own lines
        // stay, every cell as it was.
        activa(c);
        acepta(c, true);
        sinAvisos();
        EXPECT_EQ(filas(w, {0, 7, 35}), propias + QStringList{"4711|2|"});
        EXPECT_EQ(celdas(w).mid(0, antes.size()), antes);
        EXPECT_TRUE(w.lvwDB->ListItems().Item(QStringLiteral("OT  000100000101X 0")).Checked());
        graba(w);
        sinAvisos();

        EXPECT_EQ(filasConsulta(base().conexion(),
                                QStringLiteral("SELECT IdComprobante, TRIM(IdArticulo), Cantidad, IFNULL(Id_Origen, 0) "
                                               "FROM V_MV_STOCK WHERE TC = 'PE' AND IdComprobante LIKE '0001%' "
                                               "ORDER BY ID")),
                  caso.guardadas);
        // No order line issued beyond the balance it showed before the
        // first report (the lines of ids 1 to 6), no order article stored
        // without its order.
        const QHash<int, double> aplicable = {{1, 2}, {2, 8}, {3, 1}, {4, 2}, {5, 34}, {6, 4}};
        for (const QString& emitido :
             filasConsulta(base().conexion(),
                           QStringLiteral("SELECT Id_Origen, SUM(-Cantidad) FROM V_MV_STOCK WHERE TC = 'PE' "
                                          "AND IdComprobante LIKE '0001%' AND Id_Origen > 0 GROUP BY Id_Origen")))
            EXPECT_LE(emitido.section(u'|', 1).toDouble(), aplicable.value(emitido.section(u'|', 0, 0).toInt(), 0))
                << emitido.toStdString();
        EXPECT_EQ(
            base().valor(QStringLiteral(
                "SELECT COUNT(*) FROM V_MV_STOCK WHERE TC = 'PE' AND IFNULL(Id_Origen, 0) = 0 AND TRIM(IdArticulo) "
                "IN (SELECT TRIM(IdArticulo) FROM V_MV_CpteInsumos WHERE IDCOMPROBANTE = '000100000102X')")),
            0);
    }
}

// The lookup open beside its report, the storekeeper working in both: the
// basket follows each line it received as the report changes it, so of a
// line changed in both windows the later change stands (also a line emptied
// out of the basket and then changed in the report, and an article changed
// in the basket after the report changed its quantity); a line removed in
// the report leaves the basket, and a line typed into the report after
// "&Borrador" stays in the report. F2 then leaves the report as the
// storekeeper last left each line, and the save stores that.
TEST_F(BorradorDevolucion, OfALineChangedInBothWindowsTheLaterChangeStands) {
    // The cable's quantity typed in one window or the other.
    const auto enParte = [](const char* cantidad) {
        return [cantidad](FrmMvFermiat& w, FrmConsArticulos&) {
            activa(w);
            ParteTeclado::TipeaCelda(w, 2, 7, QString::fromLatin1(cantidad));
        };
    };
    const auto enCesta = [](const char* cantidad) {
        return [cantidad](FrmMvFermiat&, FrmConsArticulos& c) {
            activa(c);
            celda(c, 2, 7);
            teclea(QString::fromLatin1(cantidad));
            tecla(Qt::Key_Return);
        };
    };
    using Paso = std::function<void(FrmMvFermiat&, FrmConsArticulos&)>;
    const struct {
        const char* caso;
        std::vector<Paso> pasos;
        QStringList cesta;     // the basket once the lookup is active again
        QStringList guardado;  // article|quantity|order line
    } casos[] = {
        {"changed in the report",
         {enParte("30")},
         {"4712|0", "CABLE-2.5|30", "LAMP-LED-9W|4"},
         {"CABLE-2.5|-30|5", "LAMP-LED-9W|-4|6"}},
        {"changed in the basket, then in the report",
         {enCesta("20"), enParte("30")},
         {"4712|0", "CABLE-2.5|30", "LAMP-LED-9W|4"},
         {"CABLE-2.5|-30|5", "LAMP-LED-9W|-4|6"}},
        {"changed in the report, then in the basket",
         {enParte("30"), enCesta("20")},
         {"4712|0", "CABLE-2.5|20", "LAMP-LED-9W|4"},
         {"CABLE-2.5|-20|5", "LAMP-LED-9W|-4|6"}},
        {"removed in the report",
         {[](FrmMvFermiat& w, FrmConsArticulos&) {
             activa(w);
             Ui::FlexGrid& g = *w.MSFlexGrid2;
             QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.cellRect(2, 1).center());
             tecla(Qt::Key_Delete);
             ASSERT_EQ(filas(w, {0}), QStringList({"4712", "LAMP-LED-9W"}));
         }},
         {"4712|0", "LAMP-LED-9W|4"},
         {"LAMP-LED-9W|-4|6"}},
        {"a quantity left open in the basket, then the line above it removed in the report",
         {[](FrmMvFermiat&, FrmConsArticulos& c) {
              activa(c);
              celda(c, 3, 7);
              teclea(QStringLiteral("2"));
              ASSERT_FALSE(c.txtEdit2->isHidden());
          },
          [](FrmMvFermiat& w, FrmConsArticulos&) {
              activa(w);
              Ui::FlexGrid& g = *w.MSFlexGrid2;
              QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.cellRect(2, 1).center());
              tecla(Qt::Key_Delete);
              ASSERT_EQ(filas(w, {0}), QStringList({"4712", "LAMP-LED-9W"}));
          }},
         {"4712|0", "LAMP-LED-9W|2"},
         {"LAMP-LED-9W|-2|6"}},
        {"changed in the report, then its article in the basket",
         {enParte("30"),
          [](FrmMvFermiat&, FrmConsArticulos& c) {
              activa(c);
              celda(c, 2, 0);
              teclea(QStringLiteral("4711"));
              tecla(Qt::Key_Return);
          }},
         {"4712|0", "4711|30", "LAMP-LED-9W|4"},
         {"4711|-30|0", "LAMP-LED-9W|-4|6"}},
        {"the basket emptied, then a line changed in the report",
         {[this](FrmMvFermiat&, FrmConsArticulos& c) {
              activa(c);
              dialogos->answer(Ui::vbYes);
              QTest::mouseClick(c.CmdVaciar, Qt::LeftButton);
              dialogos->clear();
              ASSERT_TRUE(lineasDe(*c.MSFlexGrid2, {0}).isEmpty());
          },
          enParte("30")},
         {"CABLE-2.5|30"},
         {"CABLE-2.5|-30|5"}},
        {"a line typed into the report",
         {[](FrmMvFermiat& w, FrmConsArticulos&) {
             activa(w);
             ParteTeclado::TipeaCelda(w, 4, 0, QStringLiteral("12345"));
             ParteTeclado::TipeaCelda(w, 4, 7, QStringLiteral("3"));
         }},
         {"4712|0", "CABLE-2.5|34", "LAMP-LED-9W|4"},
         {"CABLE-2.5|-34|5", "LAMP-LED-9W|-4|6", "12345|-3|0"}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        reinicia();
        FrmMvFermiat& w = parteConOrden();
        FrmConsArticulos& c = borrador(w);
        for (const Paso& paso : caso.pasos) paso(w, c);
        sinAvisos();
        activa(c);
        EXPECT_EQ(lineasDe(*c.MSFlexGrid2, {0, 7}), caso.cesta);
        // The report's lines after F2: the basket's lines are its own.
        QStringList esperadas = caso.cesta;
        if (QString::fromLatin1(caso.caso).startsWith(QLatin1String("a line typed"))) esperadas << "12345|3";
        acepta(c, true);
        sinAvisos();
        EXPECT_EQ(filas(w, {0, 7}), esperadas);
        graba(w);
        sinAvisos();
        EXPECT_EQ(
            filasConsulta(base().conexion(),
                          QStringLiteral("SELECT TRIM(IdArticulo), Cantidad, IFNULL(Id_Origen, 0) FROM V_MV_STOCK "
                                         "WHERE TC = 'PE' AND IdComprobante = '000100000001X' ORDER BY ID")),
            caso.guardado);
    }
}

// A quantity left open in the report's cell editor when F2 is pressed in
// the lookup is checked first, as leaving the cell checks it: refused, its
// message shows and the lookup stays open with its basket; taken, it goes
// into its line before the basket's line is added, and the save stores both.
TEST_F(BorradorDevolucion, AnEditLeftOpenInTheReportIsCheckedBeforeTheBasketComesBack) {
    FrmMvFermiat& w = parteConOrden();
    FrmConsArticulos& c = borrador(w);
    agrega(c, QStringLiteral("4711"), QStringLiteral("2"));
    // The cable's quantity opened and retyped, left without Enter.
    activa(w);
    Ui::FlexGrid& g = *w.MSFlexGrid2;
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.cellRect(2, 7).center());
    QTest::keyClick(&g, Qt::Key_Space);
    ASSERT_FALSE(w.txtEdit2->isHidden());
    QTest::keyClick(w.txtEdit2, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w.txtEdit2, QStringLiteral("99"));
    activa(c);
    dialogos->answer(Ui::vbOK);
    tecla(Qt::Key_F2);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    unAviso("La Cantidad Informada supera lo Aplicable");
    ASSERT_TRUE(FrmConsArticulos::existe());
    EXPECT_EQ(lineasDe(*c.MSFlexGrid2, {0, 7}), QStringList({"4712|0", "CABLE-2.5|34", "LAMP-LED-9W|4", "4711|2"}));
    EXPECT_EQ(filas(w, {0, 7}), QStringList({"4712|0", "CABLE-2.5|34", "LAMP-LED-9W|4"}));
    // The refused quantity is open again in the report, as typed; the
    // storekeeper mends it there and presses F2 again in the lookup.
    activa(w);
    QApplication::processEvents();
    ASSERT_FALSE(w.txtEdit2->isHidden());
    EXPECT_EQ(w.txtEdit2->text(), "99");
    QTest::keyClick(w.txtEdit2, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w.txtEdit2, QStringLiteral("30"));
    activa(c);
    acepta(c, true);
    sinAvisos();
    EXPECT_EQ(filas(w, {0, 7}), QStringList({"4712|0", "CABLE-2.5|30", "LAMP-LED-9W|4", "4711|2"}));
    graba(w);
    sinAvisos();
    EXPECT_EQ(filasConsulta(base().conexion(),
                            QStringLiteral("SELECT TRIM(IdArticulo), Cantidad, IFNULL(Id_Origen, 0) FROM V_MV_STOCK "
                                           "WHERE TC = 'PE' AND IdComprobante = '000100000001X' ORDER BY ID")),
              QStringList({"CABLE-2.5|-30|5", "LAMP-LED-9W|-4|6", "4711|-2|0"}));
}

// A saved selection picked from its list in the basket sets the basket's
// lines aside while it loads and brings them back after its own: the lines
// the report handed over are still the report's, so F2 keeps the work
// order's lines as they were (origin, balance) and adds the selection's,
// and the save stores both.
TEST_F(BorradorDevolucion, ASelectionLoadedInTheBasketLeavesTheReportsLinesTheirOwn) {
    // As the basket saves a selection: the code fitted to its width, the
    // unit padded.
    base().script(QStringLiteral(
        "INSERT INTO V_CPTES_MODELO_CAB (IdCpteModelo, nombre, DETALLE, TCDefault) VALUES (9, 'Service', NULL, "
        "'@@@@');"
        "INSERT INTO V_CPTES_MODELO_DET (IdCpteModelo, IdArticulo, Cantidad, IdUnidad) VALUES"
        " (9, '                     4711', 2, 'UN  ');"));
    FrmMvFermiat& w = parteConOrden();
    const QStringList pantalla = celdas(w);
    FrmConsArticulos& c = borrador(w);
    ASSERT_NO_FATAL_FAILURE(eligeSeleccionDeLista(c, QStringLiteral("service")));
    sinAvisos();
    EXPECT_EQ(lineasDe(*c.MSFlexGrid2, {0, 7}), QStringList({"4711|2", "4712|0", "CABLE-2.5|34", "LAMP-LED-9W|4"}));

    acepta(c, true);
    sinAvisos();
    QStringList vistas = celdas(w);
    ASSERT_EQ(vistas.size(), pantalla.size() + 1);
    EXPECT_EQ(filas(w, {0, 7, 34, 35}).value(3), "4711|2||");
    vistas.removeAt(3);
    EXPECT_EQ(vistas, pantalla);

    graba(w);
    sinAvisos();
    const QStringList guardado = guardadas();
    ASSERT_EQ(guardado.size(), 3);
    EXPECT_TRUE(guardado[0].startsWith(QStringLiteral("CABLE-2.5|Cable unipolar 2,5 mm|MT|-34|")));
    EXPECT_TRUE(guardado[0].contains(QStringLiteral("|OT|000100000102X|5|"))) << guardado[0].toStdString();
    EXPECT_TRUE(guardado[1].contains(QStringLiteral("|OT|000100000102X|6|"))) << guardado[1].toStdString();
    EXPECT_TRUE(guardado[2].startsWith(QStringLiteral("4711|Filtro de aceite|UN|-2|"))) << guardado[2].toStdString();
}

// F2 with nothing in the basket while the report's header is being filled:
// a new report whose "&Borrador" opened an empty basket, and a stored report
// whose lines the basket let go. No message: the lookup closes and the
// report is left as it was.
TEST_F(BorradorDevolucion, AnEmptyBasketClosesTheLookupWithoutAMessage) {
    for (bool conParte : {false, true}) {
        SCOPED_TRACE(conParte ? "its report stored" : "a new report");
        reinicia();
        FrmMvFermiat& w = conParte ? parteConOrden() : abre();
        FrmConsArticulos& c = borrador(w);
        if (conParte) {
            graba(w);
            sinAvisos();
            ASSERT_EQ(guardadas().size(), 2);
        }
        ASSERT_FALSE(w.MSFlexGrid2->isEnabled());
        EXPECT_TRUE(lineasDe(*c.MSFlexGrid2, {0}).isEmpty());
        activa(c);
        acepta(c, true);
        sinAvisos();
        EXPECT_FALSE(w.MSFlexGrid2->isEnabled());
        EXPECT_TRUE(filas(w, {0}).isEmpty());
        EXPECT_TRUE(w.txtEdit2->isHidden());
    }
}

// Letters are no quantity in the basket's cell: refused with a message, the
// cell keeps its quantity, and F2 with such an edit open hands nothing back.
TEST_F(BorradorDevolucion, LettersAreNoQuantityInTheBasket) {
    FrmMvFermiat& w = abre();
    ParteTeclado::Cabecera(w);
    FrmConsArticulos& c = borrador(w);
    celda(c, 1, 0);
    teclea(QStringLiteral("4711"));
    tecla(Qt::Key_Return);
    ASSERT_EQ(c.MSFlexGrid2->TextMatrix(1, 7), "1");

    const struct {
        const char* tecleado;
        const char* aviso;
    } malos[] = {
        {"3abc,5.7", "La cantidad debe ser mayor o igual a cero"},
        {"1lamp-led-9w", "La cantidad debe ser mayor o igual a cero"},
        {"-2", "La cantidad debe ser mayor o igual a cero"},
        {"123456789012345678901234567890", "La cantidad informada es demasiado grande: no puede superar 999999999."},
    };
    for (const auto& m : malos) {
        const char* tecleado = m.tecleado;
        SCOPED_TRACE(tecleado);
        celda(c, 1, 7);
        teclea(QString::fromLatin1(tecleado));
        dialogos->answer(Ui::vbOK);
        tecla(Qt::Key_Return);
        unAviso(m.aviso);
        EXPECT_FALSE(c.txtEdit2->isHidden());
        // Selected: the next key replaces it.
        EXPECT_EQ(c.txtEdit2->selectedText(), c.txtEdit2->text());
        EXPECT_FALSE(c.txtEdit2->text().isEmpty());
        EXPECT_EQ(c.MSFlexGrid2->TextMatrix(1, 7), "1");
        // F2 with the refused edit open: the same refusal, and the lookup stays.
        dialogos->answer(Ui::vbOK);
        tecla(Qt::Key_F2);
        unAviso(m.aviso);
        EXPECT_TRUE(FrmConsArticulos::existe());
        EXPECT_TRUE(filas(w, {0}).isEmpty());
        tecla(Qt::Key_Escape);
    }
    // A number, with either separator, is taken.
    celda(c, 1, 7);
    teclea(QStringLiteral("2,5"));
    tecla(Qt::Key_Return);
    sinAvisos();
    EXPECT_EQ(c.MSFlexGrid2->TextMatrix(1, 7), "2.5");
    acepta(c, true);
    EXPECT_EQ(filas(w, {0, 7}), QStringList{"4711|2.5"});
}

// "&Borrador" after a hand-back by the key (and by the button) opens a
// lookup as whole as the first: its caption, trees, headings and search
// option.
TEST_F(BorradorDevolucion, TheLookupOpensWholeAfterEveryHandBack) {
    FrmMvFermiat& w = abre();
    ParteTeclado::Cabecera(w);
    auto entera = [&](FrmConsArticulos& c) {
        EXPECT_EQ(c.windowTitle(), "Consulta de Articulos (Se muestran hasta 1000 registros)");
        EXPECT_GT(c.TreeView1->topLevelItemCount(), 0);
        EXPECT_GT(c.TreeView2->topLevelItemCount(), 0);
        EXPECT_GT(c.ListView1->ColumnHeaders().Count(), 0);
        EXPECT_TRUE(c.OptSearch(0).isChecked() || c.OptSearch(1).isChecked());
    };
    bool primera = true;
    for (bool porTecla : {true, false, true}) {
        FrmConsArticulos& c = borrador(w);
        entera(c);
        if (primera) agrega(c, QStringLiteral("4712"), QStringLiteral("1"));
        primera = false;
        acepta(c, porTecla);
    }
    entera(borrador(w));
    EXPECT_EQ(filas(w, {0, 7}), QStringList{"4712|1"});
}

// Letters are no quantity in the quantity panel either: refused with a
// message, the panel stays open and no line is added; a number adds it.
class PanelCantidad : public BorradorTest {};

TEST_F(PanelCantidad, LettersAreNoQuantityInThePanel) {
    FrmConsArticulos& w = abre();
    muestra(w);
    escribe(w, "LISTA", QString());
    cargaCategoria(w, QString());
    muestra(w);
    Ui::ListItem it = item(w, QStringLiteral("B2"));
    QTest::mouseClick(w.ListView1->viewport(), Qt::LeftButton, {}, w.ListView1->visualItemRect(it.item()).center());
    for (const char* tecleado : {"abc", "2AM"}) {
        SCOPED_TRACE(tecleado);
        tecla(Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), w.TxtCantidad);
        teclea(QString::fromLatin1(tecleado));
        dialogos->answer(Ui::vbOK);
        tecla(Qt::Key_Return);
        EXPECT_EQ(dialogos->texts(), QStringList{"La cantidad debe ser mayor o igual a cero"});
        dialogos->clear();
        EXPECT_FALSE(w.FrmCantidad->isHidden());
        EXPECT_EQ(QApplication::focusWidget(), w.TxtCantidad);
        EXPECT_TRUE(lineas(w, {0}).isEmpty());
        EXPECT_EQ(it.SubItems(8), "");
        QTest::mouseClick(w.CmdCerrarCantidad, Qt::LeftButton);
    }
    tecla(Qt::Key_Return);
    teclea(QStringLiteral("3"));
    tecla(Qt::Key_Return);
    EXPECT_TRUE(dialogos->boxes().empty());
    EXPECT_EQ(lineas(w, {0, 7}), QStringList{"B2|3"});
    EXPECT_EQ(it.SubItems(8), "3");
}

}  // namespace

// A code, Enter, and Enter again on its quantity: the quantity shown is
// taken and the next line's code cell is current, so a code of digits typed
// next is a code and never digits after the quantity. A digit on a quantity
// still replaces it; space opens it to be edited; Enter on a code, a unit or
// an empty line's quantity does what it did. F2 hands the basket's lines
// back as they were chosen, and the save stores them.
TEST_F(BorradorDevolucion, EnterOnAQuantityGoesOnToTheNextCode) {
    FrmMvFermiat& w = abre();
    ParteTeclado::Cabecera(w);
    FrmConsArticulos& c = borrador(w);
    Ui::FlexGrid& g = *c.MSFlexGrid2;
    celda(c, 1, 0);
    teclea(QStringLiteral("4711"));
    tecla(Qt::Key_Return);
    ASSERT_EQ(g.Col(), 7);
    ASSERT_TRUE(c.txtEdit2->isHidden());
    tecla(Qt::Key_Return);
    EXPECT_TRUE(c.txtEdit2->isHidden());
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(g.Col(), 0);
    teclea(QStringLiteral("12345"));
    tecla(Qt::Key_Return);
    sinAvisos();
    const QString grasa = g.TextMatrix(2, 0);
    EXPECT_EQ(grasa.trimmed(), "12345");
    EXPECT_EQ(lineasDe(g, {1, 7}), QStringList({"Filtro de aceite|1", "Grasa de litio a granel|1"}));

    // A digit replaces the quantity; Enter from its editor goes on as well.
    ASSERT_EQ(g.Col(), 7);
    teclea(QStringLiteral("3"));
    EXPECT_EQ(c.txtEdit2->text(), "3");
    tecla(Qt::Key_Return);
    EXPECT_EQ(g.TextMatrix(2, 7), "3");
    EXPECT_EQ(g.Row(), 3);
    EXPECT_EQ(g.Col(), 0);

    // A code of digits that names no article is refused as a code.
    teclea(QStringLiteral("99999"));
    dialogos->answer(Ui::vbOK);
    tecla(Qt::Key_Return);
    unAviso("El Código Informado no es Correcto");
    EXPECT_FALSE(c.txtEdit2->isHidden());
    tecla(Qt::Key_Escape);

    // Enter on a code or a unit opens the editor with the cell's text, and
    // space on a quantity too; on an empty line's quantity nothing opens.
    for (int columna : {0, 5, 7}) {
        SCOPED_TRACE(columna);
        celda(c, 1, columna);
        tecla(columna == 7 ? Qt::Key_Space : Qt::Key_Return);
        EXPECT_FALSE(c.txtEdit2->isHidden());
        EXPECT_EQ(c.txtEdit2->text(), g.TextMatrix(1, columna));
        EXPECT_EQ(c.txtEdit2->cursorPosition(), g.TextMatrix(1, columna).size());
        tecla(Qt::Key_Escape);
    }
    celda(c, 3, 7);
    tecla(Qt::Key_Return);
    EXPECT_TRUE(c.txtEdit2->isHidden());
    EXPECT_EQ(g.Row(), 3);
    EXPECT_EQ(g.Col(), 7);
    sinAvisos();

    const QStringList cesta = lineasDe(g, {0, 1, 7});
    EXPECT_EQ(cesta, QStringList({"4711|Filtro de aceite|1", grasa + "|Grasa de litio a granel|3"}));
    acepta(c, true);
    sinAvisos();
    EXPECT_EQ(filas(w, {0, 1, 7}), cesta);

    graba(w);
    sinAvisos();
    const QStringList guardado =
        filasConsulta(base().conexion(), QStringLiteral("SELECT TRIM(IdArticulo), Cantidad FROM V_MV_STOCK WHERE TC = "
                                                        "'PE' AND IdComprobante = '000100000001X' ORDER BY ID"));
    EXPECT_EQ(guardado, QStringList({"4711|-1", "12345|-3"}));
}
