// Whole reports saved through the toolbar on a real database: what a save
// stores (movement rows, audit row, remarks, book), replacing a stored
// report, failures that must leave the database as it was, and the other
// toolbar commands.
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTest>
#include <QThread>

#include "ajuste_otro_programa.h"
#include "clic_buscar.h"
#include "common/carpeta_programa.h"
#include "common/globals.h"
#include "filas_consulta.h"
#include "platform/equipo/datos_equipo.h"
#include "platform/ui/barnix.h"
#include "platform/ui/bloqueo_entrada.h"
#include "platform/ui/check_box.h"
#include "platform/ui/frame.h"
#include "support/rutas.h"
#include "ventana_fixture.h"

namespace {

const QString kOrden102 = QStringLiteral("OT  000100000102X 0");
const QString kRemarks = QStringLiteral("Retiró O'Brien; revisar");

class GrabacionTest : public VentanaTest {
protected:
    // The save's main roads, run on each route they are instantiated for.
    void parteNuevo();
    void parteReemplazado();
    void imputacionFallida();

    // The header filled and the search run: line mode.
    static void cabecera(FrmMvFermiat& w) {
        escribe(w, "IdDeposito", QStringLiteral("1"));
        escribe(w, "IdMotivoStock", QStringLiteral("1"));
        escribe(w, "IdTecnico", QStringLiteral("1"));
        w.CmdBuscar->setEnabled(true);
        ClicBuscar(w);
        EXPECT_TRUE(w.MSFlexGrid2->isEnabled());
    }
    FrmMvFermiat& enLineas() {
        FrmMvFermiat& w = arranca();
        cabecera(w);
        return w;
    }

    // Two lines of work order 0001-00000102-X to issue: one air filter and
    // two metres of cable (its lamps stay at 0 and issue nothing).
    static void dosLineas(FrmMvFermiat& w) {
        cabecera(w);
        marca(w, kOrden102);
        w.MSFlexGrid2->setTextMatrix(1, 7, QStringLiteral("1"));
        w.MSFlexGrid2->setTextMatrix(2, 7, QStringLiteral("2"));
        escribe(w, "ControladoPor", kRemarks);
    }
    FrmMvFermiat& conDosLineas() {
        FrmMvFermiat& w = arranca();
        dosLineas(w);
        return w;
    }

    // Points the header at a stored report, as typing its number does.
    static void numero(FrmMvFermiat& w, const char* sucursal, const char* numero) {
        escribe(w, "SUCURSAL", QString::fromLatin1(sucursal));
        escribe(w, "NUMERO", QString::fromLatin1(numero));
        escribe(w, "LETRA", QStringLiteral("X"));
    }

    // Rows of a query on the test's own connection, fields joined by "|".
    QStringList consulta(const QString& sql) { return filasConsulta(base().conexion(), sql); }
    QStringList movimientos(const char* id) {
        return consulta(QStringLiteral("SELECT IdArticulo, Cantidad, NroLote, ControladoPor, TC_Origen, "
                                       "IdComprobante_Origen FROM V_MV_STOCK WHERE TC = 'PE' AND IdComprobante = '") +
                        QString::fromLatin1(id) + QStringLiteral("' ORDER BY ID"));
    }
    QStringList auditoria(const char* id) {
        return consulta(QStringLiteral("SELECT TC, IdComplemento, Tipo_accion, Usuario, PC, SYSTEMUSER FROM "
                                       "V_MV_CPTEAcciones WHERE IdComprobante = '") +
                        QString::fromLatin1(id) + QStringLiteral("' ORDER BY ID"));
    }
    int libro() {
        return base().valor(QStringLiteral("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = 'PE'")).toInt();
    }
    // Everything a save may write, to compare before and after.
    QStringList todo() {
        return consulta(QStringLiteral("SELECT ID, TC, IdComprobante, IdArticulo, Cantidad, ControladoPor FROM "
                                       "V_MV_STOCK ORDER BY ID")) +
               consulta(QStringLiteral("SELECT ID, IdComprobante, Tipo_accion FROM V_MV_CPTEAcciones ORDER BY ID")) +
               consulta(QStringLiteral("SELECT CODIGO, X_ULTIMO_NRO FROM V_TA_CPTE ORDER BY CODIGO"));
    }

    QString auditoriaEsperada(const char* accion) const {
        return QStringLiteral("PE|0|") + QString::fromLatin1(accion) + u'|' + DatosEquipo::UsuarioWindows() + u'|' +
               DatosEquipo::NombreEquipo() + u'|' + gClaveEquipo;
    }

    // The window as a fresh report leaves it: header mode, no lines, the
    // book's next number.
    void ventanaNueva(FrmMvFermiat& w, const char* siguiente) {
        EXPECT_FALSE(w.Grabando);
        EXPECT_FALSE(w.Nuevo || w.Modifica || w.Baja);
        EXPECT_TRUE(filas(w, {0}).isEmpty());
        EXPECT_FALSE(w.MSFlexGrid2->isEnabled());
        EXPECT_TRUE(w.FrmDatos->isEnabled());
        EXPECT_EQ(campo(w, "SUCURSAL") + campo(w, "NUMERO") + campo(w, "LETRA"), QString::fromLatin1(siguiente));
        // The last report's depot, reason and technician names go with its boxes.
        for (QLabel* l : {w.LblDescDeposito, w.lblMotivoStock, w.LblTecnico}) EXPECT_EQ(l->text(), "...");
    }
};

// ---------------------------------------------------------------- saving

// The save's main roads once more through the ODBC backend (the SQLite3
// driver on the same files), where one connection keeps one pending result.
class GrabacionPorOdbc : public EnCadaRutaDe<GrabacionTest> {
protected:
    void SetUp() override {
        GrabacionTest::SetUp();
        Db::OdbcBackend::setObservadorTextos([this](const QString& texto) {
            ++porOdbc_;
            if (texto.contains(QStringLiteral("fermiat_clave"))) ++porClave_;
            if (texto.contains(QStringLiteral("fermiat_rowid"))) ++porRowid_;
        });
    }
    void TearDown() override {
        Db::OdbcBackend::setObservadorTextos(nullptr);
        // The save did go through the driver.
        EXPECT_GT(porOdbc_, 50);
        // Its updatable recordsets found their rows as asked: by key or by row id.
        if (GetParam().clavesPorCatalogo) {
            EXPECT_GT(porClave_, 0);
            EXPECT_EQ(porRowid_, 0);
        }
        GrabacionTest::TearDown();
    }

private:
    int porOdbc_ = 0;
    int porClave_ = 0;
    int porRowid_ = 0;
};
INSTANTIATE_TEST_SUITE_P(Odbc, GrabacionPorOdbc,
                         ::testing::Values(RutaPrueba(Db::RutaLocal::ControladorSqlite),
                                           RutaPrueba(Db::RutaLocal::ControladorSqlite, true)),
                         nombreRuta);

void GrabacionTest::parteNuevo() {
    FrmMvFermiat& w = conDosLineas();
    boton(w, "GRABAR");
    EXPECT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
    // Remarks holding an apostrophe are stored as typed, on every row.
    EXPECT_EQ(movimientos("000100000001X"), QStringList({"4712|-1||" + kRemarks + "|OT|000100000102X",
                                                         "CABLE-2.5|-2||" + kRemarks + "|OT|000100000102X"}));
    EXPECT_EQ(auditoria("000100000001X"), QStringList({auditoriaEsperada("A")}));
    EXPECT_EQ(libro(), 2);
    ventanaNueva(w, "000100000002X");

    // The next report takes the proposed number and moves the book on.
    dosLineas(w);
    boton(w, "GRABAR");
    EXPECT_EQ(movimientos("000100000002X").size(), 2);
    EXPECT_EQ(libro(), 3);
    ventanaNueva(w, "000100000003X");
}
TEST_F(GrabacionTest, ANewReportIsStoredWholeAndTheWindowProposesTheNextNumber) { parteNuevo(); }

// After a save of many lines the grid is what a freshly opened window shows:
// rows, cells, captions, column widths and alignments, the current cell,
// the view and both scroll bars. A line typed next holds only what is
// typed in it.
TEST_F(GrabacionTest, AfterASaveOfManyLinesTheGridIsAsAFreshWindowShowsIt) {
    FrmMvFermiat& w = abre();
    Ui::FlexGrid& g = *w.MSFlexGrid2;
    // (A hidden bar's page step is set again when it shows.)
    const auto barra = [](const QScrollBar* b) {
        if (!b->isVisible())
            return QStringLiteral("oculta %1-%2 @%3").arg(b->minimum()).arg(b->maximum()).arg(b->value());
        return QStringLiteral("visible %1-%2 @%3 paso %4")
            .arg(b->minimum())
            .arg(b->maximum())
            .arg(b->value())
            .arg(b->pageStep());
    };
    const auto estado = [&] {
        QStringList s;
        s << QStringLiteral("filas %1/%2 columnas %3").arg(g.Rows()).arg(g.FixedRows()).arg(g.Cols())
          << QStringLiteral("celda %1,%2 vista %3,%4").arg(g.Row()).arg(g.Col()).arg(g.TopRow()).arg(g.LeftCol())
          << QStringLiteral("vertical ") + barra(g.verticalScrollBar())
          << QStringLiteral("horizontal ") + barra(g.horizontalScrollBar())
          << QStringLiteral("área %1x%2").arg(g.viewport()->width()).arg(g.viewport()->height());
        for (int c = 0; c < g.Cols(); ++c)
            s << QStringLiteral("columna %1: %2 %3").arg(c).arg(g.ColWidth(c)).arg(g.ColAlignment(c));
        for (int f = 0; f < g.Rows(); ++f)
            for (int c = 0; c < g.Cols(); ++c)
                if (!g.TextMatrix(f, c).isEmpty())
                    s << QStringLiteral("%1,%2: %3").arg(f).arg(c).arg(g.TextMatrix(f, c));
        return s.join(u'\n').toStdString();
    };
    const std::string fresca = estado();
    const auto fila = [&](int f) {
        QStringList celdas;
        for (int c = 0; c < g.Cols(); ++c) celdas << QString::number(c) + u':' + g.TextMatrix(f, c);
        return celdas.join(u'|').toStdString();
    };

    // A line typed on the fresh window, to compare with the same line
    // typed after the save.
    cabecera(w);
    tipea(w, 1, 0, QStringLiteral("CABLE-2.5"));
    const std::string tipeada = fila(1);
    const int filasTipeada = g.Rows();
    ASSERT_EQ(g.TextMatrix(1, 0), QStringLiteral("CABLE-2.5"));

    constexpr int kLineas = 60;
    g.setRows(kLineas + 1);
    // Then the report of many lines of another article, the first typed
    // over that line.
    tipea(w, 1, 0, QStringLiteral("4711"));
    g.setTextMatrix(1, 7, QStringLiteral("1"));
    for (int f = 2; f <= kLineas; ++f) {
        g.setTextMatrix(f, 0, QStringLiteral("4711"));
        g.setTextMatrix(f, 7, QStringLiteral("1"));
    }
    // The user left the view at the bottom right of the long report.
    g.setRow(kLineas);
    g.horizontalScrollBar()->setValue(g.horizontalScrollBar()->maximum());
    ASSERT_TRUE(g.verticalScrollBar()->isVisible());
    ASSERT_GT(g.TopRow(), 1);
    boton(w, "GRABAR");
    EXPECT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
    EXPECT_EQ(movimientos("000100000001X").size(), kLineas);
    EXPECT_EQ(estado(), fresca);

    // The first row, which held a saved line, takes a new one as the fresh
    // window took it; any row after it, whose place held saved lines too,
    // is empty.
    cabecera(w);
    tipea(w, 1, 0, QStringLiteral("CABLE-2.5"));
    EXPECT_EQ(fila(1), tipeada);
    ASSERT_EQ(g.Rows(), filasTipeada);
    for (int f = 2; f < g.Rows(); ++f)
        for (int c = 0; c < g.Cols(); ++c) EXPECT_EQ(g.TextMatrix(f, c), QString()) << f << "," << c;
}
TEST_P(GrabacionPorOdbc, ANewReportIsStoredWholeAndTheWindowProposesTheNextNumber) { parteNuevo(); }

// The remarks box goes onto every row of the report as it stands, read back
// byte for byte: left empty, the rows hold empty remarks; with text, its case
// and blanks as typed; the word null is a remark like any other.
struct CasoObservaciones {
    const char* nombre;
    const char* caja;
    const char* guardadas;  // each row's remarks, "<nulo>" for a Null
};
const CasoObservaciones kObservaciones[] = {
    {"Vacia", "", ""},
    {"ConTexto", "Obs. de Juan", "Obs. de Juan"},
    {"ConBlancosYMayusculas", "  ENTREGÓ Juan  ", "  ENTREGÓ Juan  "},
    {"LaPalabraNull", "null", "null"},
};
class ObservacionesTest : public GrabacionTest, public ::testing::WithParamInterface<CasoObservaciones> {};

TEST_P(ObservacionesTest, EveryRowTakesTheRemarksExactlyAsTheBoxHoldsThem) {
    const CasoObservaciones& c = GetParam();
    FrmMvFermiat& w = conDosLineas();
    escribe(w, "ControladoPor", QString::fromUtf8(c.caja));
    boton(w, "GRABAR");
    ASSERT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
    Db::RecordsetPtr rs;
    base().conexion().AbreRecordset(
        QStringLiteral("SELECT ControladoPor FROM V_MV_STOCK WHERE TC = 'PE' AND IdComprobante = '000100000001X' "
                       "ORDER BY ID"),
        rs);
    QStringList filas;
    for (; !rs->Eof(); rs->MoveNext()) {
        const QVariant v = rs->Fields(0);
        filas << (v.isNull() ? QStringLiteral("<nulo>") : v.toString());
    }
    EXPECT_EQ(filas, QStringList({QString::fromUtf8(c.guardadas), QString::fromUtf8(c.guardadas)}));
}
INSTANTIATE_TEST_SUITE_P(Observaciones, ObservacionesTest, ::testing::ValuesIn(kObservaciones),
                         [](const ::testing::TestParamInfo<CasoObservaciones>& i) {
                             return std::string(i.param.nombre);
                         });

// The load-witness voucher is sent to the screen after the save when its
// box is ticked; unticked, nothing is printed and the window moves on alike.
TEST_F(GrabacionTest, TheLoadWitnessVoucherIsPrintedOnlyWhenItsBoxIsTicked) {
    FrmMvFermiat& w = arranca();
    const struct {
        int casilla;
        int destino;
        const char* siguiente;
    } casos[] = {{Ui::CheckBox::vbChecked, MotorReportes::DestinoPantalla, "000100000002X"},
                 {Ui::CheckBox::vbUnchecked, MotorReportes::DestinoImpresora, "000100000003X"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.casilla);
        dosLineas(w);
        w.ChkImprimir->setValue(c.casilla);
        gMotorReportes().setDestino(MotorReportes::DestinoImpresora);
        boton(w, "GRABAR");
        EXPECT_EQ(gMotorReportes().Destino(), c.destino);
        ventanaNueva(w, c.siguiente);
    }
    EXPECT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
}

TEST_F(GrabacionTest, ALineOverTwoLotsPostsTwoMovementRows) {
    FrmMvFermiat& w = enLineas();
    Ui::FlexGrid& g = *w.MSFlexGrid2;
    g.setTextMatrix(1, 0, QStringLiteral("ACEITE-15W40"));
    g.setTextMatrix(1, 7, QStringLiteral("3"));
    g.setTextMatrix(1, 21, QStringLiteral("|L2026-01|L2026-02|"));
    g.setTextMatrix(1, 22, QStringLiteral("|1|2|"));
    escribe(w, "ControladoPor", QStringLiteral("dos lotes"));
    boton(w, "GRABAR");
    EXPECT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
    EXPECT_EQ(movimientos("000100000001X"),
              QStringList({"ACEITE-15W40|-1|L2026-01|dos lotes||", "ACEITE-15W40|-2|L2026-02|dos lotes||"}));
    EXPECT_EQ(auditoria("000100000001X").size(), 1);
}

// A lot another program of the suite has already taken below zero does not
// block the correction of a stored report that takes no more of it; one
// that takes more is refused and leaves the stored report as it was. The
// line holds its lot as the lot dialog leaves it.
TEST_F(GrabacionTest, ACorrectionOnALotAlreadyBelowZeroIsJudgedOnWhatItChanges) {
    auto lineaDeAceite = [](FrmMvFermiat& w, const char* cantidad) {
        Ui::FlexGrid& g = *w.MSFlexGrid2;
        g.setTextMatrix(1, 0, QStringLiteral("ACEITE-15W40"));
        g.setTextMatrix(1, 7, QString::fromLatin1(cantidad));
        g.setTextMatrix(1, 21, QStringLiteral("|L2026-01|"));
        g.setTextMatrix(1, 22, QStringLiteral("|") + QString::fromLatin1(cantidad) + u'|');
    };
    auto saldo = [&] {
        return base()
            .valor(QStringLiteral("SELECT ROUND(SUM(CANTIDAD), 6) FROM STK_SERIES_Y_LOTES WHERE IDARTICULO = "
                                  "'ACEITE-15W40' AND IDDEPOSITO = '   1' AND NROLOTE = 'L2026-01'"))
            .toDouble();
    };
    {
        FrmMvFermiat& w = enLineas();
        lineaDeAceite(w, "4");
        boton(w, "GRABAR");
        ASSERT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
        FrmMvFermiat::libera();
    }
    ASSERT_EQ(saldo(), 20);
    // A stock adjustment of another program takes 25 litres of the lot.
    AjusteOtroPrograma aceite(QStringLiteral("Aceite 15W40"), QStringLiteral("LT"), 5100);
    aceite.comprobante = QStringLiteral("000100000001X");
    ajusteDeOtroPrograma(base().conexion(), QStringLiteral("ACEITE-15W40"), QStringLiteral("L2026-01"), -25, aceite);
    ASSERT_EQ(saldo(), -5);

    const struct {
        const char* nombre;
        const char* cantidad;
        bool grabado;
        double saldo;  // the lot's total after the save
    } casos[] = {
        {"raised", "5", false, -5},
        {"kept", "4", true, -5},
        {"lowered", "2", true, -3},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        FrmMvFermiat& w = enLineas();
        numero(w, "0001", "00000001");
        lineaDeAceite(w, c.cantidad);
        dialogos->answer(Ui::vbYes);
        if (!c.grabado) dialogos->answer(Ui::vbOK);
        boton(w, "GRABAR");
        const QStringList avisos = dialogos->texts();
        ASSERT_FALSE(avisos.isEmpty());
        if (c.grabado) {
            EXPECT_EQ(avisos.size(), 1) << avisos.join(u'\n').toStdString();
            EXPECT_EQ(movimientos("000100000001X"),
                      QStringList({QStringLiteral("ACEITE-15W40|-%1|L2026-01|||").arg(c.cantidad)}));
        } else {
            EXPECT_EQ(avisos.last(), QStringLiteral("El lote L2026-01 del artículo ACEITE-15W40 ya no tiene stock "
                                                    "suficiente en el depósito 1."));
            EXPECT_EQ(movimientos("000100000001X"), QStringList({"ACEITE-15W40|-4|L2026-01|||"}));
        }
        EXPECT_EQ(saldo(), c.saldo);
        FrmMvFermiat::libera();
        dialogos->clear();
    }
}

void GrabacionTest::parteReemplazado() {
    const struct {
        const char* nombre;
        int respuesta;
    } casos[] = {{"declined", Ui::vbNo}, {"confirmed", Ui::vbYes}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        FrmMvFermiat& w = conDosLineas();
        // The demo's report 0002-00000001-X holds three rows.
        numero(w, "0002", "00000001");
        const QStringList antes = todo();
        dialogos->answer(c.respuesta);
        boton(w, "GRABAR");
        ASSERT_EQ(dialogos->boxes().size(), 1u);
        const auto& pregunta = dialogos->boxes()[0];
        // The number was never checked before the save: the screen's header
        // stands, and the question names the date it changes, the annulled
        // issue of lamps, and the stored lamps of work order 102 that the
        // screen issues none of.
        EXPECT_EQ(pregunta.text, QStringLiteral("El parte 0002-00000001-X ya está grabado.\nRenglones grabados: 3. "
                                                "Renglones en pantalla: 2.\nFecha grabada: 18/11/2026. Fecha nueva: ") +
                                     Regional::TextoFechaCorta(QDate::currentDate()) +
                                     QStringLiteral(".\nEl parte grabado tiene renglones anulados: al reemplazarlo, "
                                                    "todos los renglones en pantalla quedan vigentes.\nRenglones "
                                                    "grabados contra la orden de trabajo 0001-00000102-X "
                                                    "no están en pantalla con esa orden: al reemplazarlo, la orden los "
                                                    "volverá a mostrar pendientes.\n¿Desea reemplazar el parte grabado "
                                                    "por el de la pantalla?"))
            << pregunta.text.toStdString();
        EXPECT_EQ(pregunta.style, Ui::vbYesNo | Ui::vbQuestion | Ui::vbDefaultButton2);
        EXPECT_FALSE(w.Grabando);
        if (c.respuesta == Ui::vbNo) {
            EXPECT_EQ(todo(), antes);
            // The report stays on screen to be given another number.
            EXPECT_EQ(filas(w, {0, 7}).size(), 3);
            EXPECT_TRUE(w.MSFlexGrid2->isEnabled());
        } else {
            EXPECT_EQ(movimientos("000200000001X"), QStringList({"4712|-1||" + kRemarks + "|OT|000100000102X",
                                                                 "CABLE-2.5|-2||" + kRemarks + "|OT|000100000102X"}));
            EXPECT_EQ(auditoria("000200000001X"), QStringList({auditoriaEsperada("M")}));
            // The book does not move for a replaced report.
            EXPECT_EQ(libro(), 1);
            ventanaNueva(w, "000100000001X");
        }
        FrmMvFermiat::libera();
        dialogos->clear();
    }
}
TEST_F(GrabacionTest, AStoredReportIsReplacedOnlyWhenTheUserConfirmsIt) { parteReemplazado(); }
TEST_P(GrabacionPorOdbc, AStoredReportIsReplacedOnlyWhenTheUserConfirmsIt) { parteReemplazado(); }

// A posting that fails (here a user without a business unit) undoes the
// whole save, the deletion of a replaced report's rows included, and keeps
// the report on screen.
void GrabacionTest::imputacionFallida() {
    const struct {
        const char* nombre;
        bool reemplaza;
    } casos[] = {{"new report", false}, {"replacing a stored report", true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        FrmMvFermiat& w = conDosLineas();
        if (c.reemplaza) {
            numero(w, "0002", "00000001");
            dialogos->answer(Ui::vbYes);
        }
        gUnidadNegocio.clear();
        const QStringList antes = todo();
        dialogos->answer(Ui::vbOK);
        boton(w, "GRABAR");
        EXPECT_TRUE(dialogos->texts().last().startsWith(QStringLiteral("ERROR EN ASIGNACION DE UNIDAD DE NEGOCIO")));
        EXPECT_EQ(todo(), antes);
        EXPECT_TRUE(w.HayError);
        EXPECT_FALSE(w.Grabando);
        EXPECT_EQ(filas(w, {0, 7}), QStringList({"4712|1", "CABLE-2.5|2", "LAMP-LED-9W|0"}));
        EXPECT_TRUE(w.MSFlexGrid2->isEnabled());
        FrmMvFermiat::libera();
        dialogos->clear();
    }
}
TEST_F(GrabacionTest, AFailedPostingLeavesTheDatabaseAsItWasAndTheLinesOnScreen) { imputacionFallida(); }
TEST_P(GrabacionPorOdbc, AFailedPostingLeavesTheDatabaseAsItWasAndTheLinesOnScreen) { imputacionFallida(); }

// An error inside the save never commits a part of it. It asks nothing while
// the write lock is held: the save is rolled back, and only then is the
// error told, with nothing to choose but Aceptar.
TEST_F(GrabacionTest, AnErrorInsideTheSaveRollsEverythingBackBeforeItIsTold) {
    FrmMvFermiat& w = conDosLineas();
    const QStringList antes = todo();
    // The audit table goes missing after the lines are posted.
    base().exec(QStringLiteral("ALTER TABLE V_MV_CPTEAcciones RENAME TO Acciones_Aparte"));
    std::vector<int> transacciones;
    const auto anota = [&] {
        transacciones.push_back(filasConsulta(gConexion(), QStringLiteral("SELECT @@TRANCOUNT")).value(0).toInt());
    };
    dialogos->onBox(anota);
    dialogos->onBox(anota);
    dialogos->answers({Ui::vbOK, Ui::vbOK});
    boton(w, "GRABAR");
    ASSERT_EQ(dialogos->boxes().size(), 2u);
    EXPECT_TRUE(dialogos->boxes()[0].title.endsWith(QStringLiteral("ACTUALIZAR DATOS")));
    EXPECT_EQ(dialogos->boxes()[0].buttons, Ui::vbOKOnly);
    EXPECT_EQ(dialogos->boxes()[1].text, QStringLiteral("El parte no se grabó: no se guardó ninguno de sus cambios."));
    EXPECT_EQ(transacciones, (std::vector<int>{0, 0}));
    base().exec(QStringLiteral("ALTER TABLE Acciones_Aparte RENAME TO V_MV_CPTEAcciones"));
    EXPECT_EQ(todo(), antes);
    EXPECT_TRUE(movimientos("000100000001X").isEmpty());
    EXPECT_FALSE(w.Grabando);
    EXPECT_EQ(filas(w, {0}).size(), 3);
}

// Another workstation stored the proposed number after this report was
// checked: the save takes the next free number, says so and shows it.
TEST_F(GrabacionTest, ANumberTakenMeanwhileMovesTheNewReportToTheNextFreeOne) {
    FrmMvFermiat& w = conDosLineas();
    ASSERT_TRUE(w.Datosvalidos());
    ASSERT_TRUE(w.Nuevo);
    base().exec(
        QStringLiteral("INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, fecha, IdArticulo, Cantidad) VALUES "
                       "('PE  ', '000100000001X', 0, '2026-12-01 00:00:00', '4711', -1),"
                       "('PE  ', '000100000002X', 0, '2026-12-01 00:00:00', '4711', -1)"));
    dialogos->answer(Ui::vbOK);
    w.ActualizarDatos();
    EXPECT_FALSE(w.HayError);
    EXPECT_EQ(dialogos->texts(), QStringList({"Otra terminal grabó un parte con el número 0001-00000001-X.\nEste parte "
                                              "se grabó con el número 0001-00000003-X."}));
    // The other workstation's rows are untouched.
    EXPECT_EQ(movimientos("000100000001X"), QStringList({"4711|-1||||"}));
    EXPECT_EQ(movimientos("000100000003X").size(), 2);
    EXPECT_EQ(auditoria("000100000003X").size(), 1);
    EXPECT_EQ(libro(), 4);
    // The header shows the number saved under, for the print that follows.
    EXPECT_EQ(campo(w, "SUCURSAL") + campo(w, "NUMERO") + campo(w, "LETRA"), QStringLiteral("000100000003X"));
}

TEST_F(GrabacionTest, AKitsComponentVoucherNumberIsNoReport) {
    base().exec(QStringLiteral(
        "INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, fecha, IdArticulo, Cantidad, TC_Origen, "
        "IdComprobante_Origen, ControladoPor) VALUES "
        "('PE  ', '000100000005X', 0, '2026-12-01 00:00:00', '4711', -2, 'PE', '000100000004X', 'KIT-SERVICE')"));
    FrmMvFermiat& w = conDosLineas();
    numero(w, "0001", "00000005");
    const QStringList antes = todo();
    dialogos->answer(Ui::vbOK);
    boton(w, "GRABAR");
    EXPECT_EQ(dialogos->texts(), QStringList({"El número 0001-00000005-X guarda los insumos de los kits del parte "
                                              "0001-00000004-X: no es un parte. Informe otro número."}));
    EXPECT_EQ(todo(), antes);
    EXPECT_FALSE(w.Modifica);
    EXPECT_FALSE(w.Grabando);
}

// ---------------------------------------------------------------- the other commands

TEST_F(GrabacionTest, BorrarIsRefusedAndChangesNothing) {
    const struct {
        const char* nombre;
        int respuesta;
        bool reinicia;
    } casos[] = {{"answered No", Ui::vbNo, false}, {"answered Yes", Ui::vbYes, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // "Borrar" is offered in header mode, on the number of a stored report.
        FrmMvFermiat& w = arranca();
        numero(w, "0002", "00000001");
        w.HayError = false;
        const QStringList antes = todo();
        dialogos->answer(c.respuesta);
        if (c.respuesta == Ui::vbYes) dialogos->answer(Ui::vbOK);
        boton(w, "BORRAR");
        ASSERT_GE(dialogos->boxes().size(), 1u);
        EXPECT_EQ(dialogos->boxes()[0].text, QStringLiteral("Confirma la baja de este registro?"));
        EXPECT_EQ(dialogos->boxes()[0].style, Ui::vbYesNo | Ui::vbExclamation | Ui::vbDefaultButton2);
        EXPECT_EQ(dialogos->boxes()[0].title, QStringLiteral("Atención!"));
        if (c.reinicia) {
            ASSERT_EQ(dialogos->boxes().size(), 2u);
            EXPECT_EQ(dialogos->boxes()[1].text, QStringLiteral("Opcion no habilitada!"));
            EXPECT_EQ(dialogos->boxes()[1].style, Ui::vbInformation);
            EXPECT_EQ(dialogos->boxes()[1].title, QStringLiteral("Atención!!!"));
            ventanaNueva(w, "000100000001X");
        } else {
            EXPECT_EQ(dialogos->boxes().size(), 1u);
            EXPECT_EQ(campo(w, "SUCURSAL") + campo(w, "NUMERO") + campo(w, "LETRA"), QStringLiteral("000200000001X"));
        }
        EXPECT_EQ(todo(), antes);
        FrmMvFermiat::libera();
        dialogos->clear();
    }
}

TEST_F(GrabacionTest, CancelarAsksAndThenDropsTheReport) {
    FrmMvFermiat& w = conDosLineas();
    const QStringList antes = todo();
    dialogos->answer(Ui::vbNo);
    boton(w, "CANCELAR");
    ASSERT_EQ(dialogos->boxes().size(), 1u);
    EXPECT_EQ(dialogos->boxes()[0].text, QStringLiteral("¿Realmente desea abandonar la carga de datos?"));
    EXPECT_EQ(dialogos->boxes()[0].style, Ui::vbYesNo | Ui::vbQuestion | Ui::vbDefaultButton2);
    EXPECT_EQ(dialogos->boxes()[0].title, QStringLiteral("Aviso al Operador"));
    EXPECT_EQ(filas(w, {0}).size(), 3);

    dialogos->answer(Ui::vbYes);
    // Called, not clicked: no button sends its key in another case, and the
    // toolbar's event takes the key text in any case.
    w.Barnix1_click(QStringLiteral("Cancelar"));
    ventanaNueva(w, "000100000001X");
    EXPECT_TRUE(w.RsFormulario && w.RsFormulario->IsOpen());
    EXPECT_EQ(todo(), antes);
}

// "Nuevo" is offered in header mode: after a report abandoned, a fresh one.
TEST_F(GrabacionTest, NuevoStartsAFreshNewReportAtTheDate) {
    FrmMvFermiat& w = conDosLineas();
    dialogos->answer(Ui::vbYes);
    boton(w, "CANCELAR");
    dialogos->clear();
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    boton(w, "NUEVO");
    EXPECT_TRUE(w.Nuevo);
    EXPECT_FALSE(w.Modifica || w.Baja);
    EXPECT_TRUE(filas(w, {0}).isEmpty());
    EXPECT_EQ(w.focusWidget(), w.Campo(QStringLiteral("FECHA")));
    // Unknown keys do nothing and show nothing (called: no button has one).
    w.Barnix1_click(QStringLiteral("IMPRIMIR"));
    EXPECT_TRUE(w.Nuevo);
    EXPECT_TRUE(dialogos->boxes().empty());
}

TEST_F(GrabacionTest, ReporteStartsTheStockReportsProgramTheSettingNames) {
    const QString salida = ModGlobal::CarpetaPrograma() + QStringLiteral("/salida.txt");
    auto creaPrograma = [&](const QString& nombre) {
        QFile f(ModGlobal::CarpetaPrograma() + u'/' + nombre);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\necho %1 > '%2.tmp' && mv '%2.tmp' '%2'\n").arg(nombre, salida).toUtf8());
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    };
    auto inicia = [&](FrmMvFermiat& w) {
        QFile::remove(salida);
        boton(w, "REPORTE");
        QDeadlineTimer limite(10000);
        while (!QFile::exists(salida) && !limite.hasExpired()) QThread::msleep(20);
        QFile f(salida);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
    };
    FrmMvFermiat& w = arranca();
    creaPrograma(QStringLiteral("ReportesStock"));
    creaPrograma(QStringLiteral("QVReportes"));
    EXPECT_EQ(inicia(w), QStringLiteral("ReportesStock"));
    base().exec(
        QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('PROGRAMA_REPORTES_STOCK', "
                       "'QVReportes')"));
    EXPECT_EQ(inicia(w), QStringLiteral("QVReportes"));
    EXPECT_TRUE(dialogos->boxes().empty());
}

// While a save runs nothing else starts: no command, no close, no key or
// click in the window.
TEST_F(GrabacionTest, NoInputIsTakenWhileASaveRuns) {
    FrmMvFermiat& w = conDosLineas();
    w.show();
    w.Grabando = true;
    for (const char* clave : {"CERRAR", "GRABAR", "CANCELAR"}) boton(w, clave);
    EXPECT_FALSE(w.close());
    EXPECT_EQ(finesDeProceso, 0);
    EXPECT_EQ(filas(w, {0}).size(), 3);
    w.Grabando = false;

    int teclas = 0;
    struct Contador : QObject {
        int& n;
        explicit Contador(int& c) : n(c) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::KeyPress) ++n;
            return false;
        }
    } contador(teclas);
    w.MSFlexGrid2->installEventFilter(&contador);
    {
        Ui::BloqueoEntrada bloqueo;
        QTest::keyClick(w.MSFlexGrid2, Qt::Key_Delete);
        EXPECT_EQ(teclas, 0);
    }
    QTest::keyClick(w.MSFlexGrid2, Qt::Key_Down);
    EXPECT_EQ(teclas, 1);
    w.MSFlexGrid2->removeEventFilter(&contador);
    EXPECT_TRUE(dialogos->boxes().empty());
}

}  // namespace

namespace {

// The main road by keyboard as a user takes it: lines ticked and typed, F5
// saves, and the window is ready for the next report.
TEST_F(GrabacionTest, ScreenshotsBeforeAndAfterSavingByKeyboard) {
    FrmMvFermiat& w = arranca();
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    dosLineas(w);
    Ui::FlexGrid& g = *w.MSFlexGrid2;
    g.setFocus();
    g.setRow(3);
    g.setCol(7);
    QTest::keyClicks(&g, QStringLiteral("3"));
    QTest::keyClick(w.txtEdit2, Qt::Key_Return);
    ASSERT_EQ(g.TextMatrix(3, 7), QStringLiteral("3"));

    const QString carpeta = QStringLiteral(FERMIAT_BINARY_DIR "/screenshots");
    QDir().mkpath(carpeta);
    ASSERT_TRUE(w.grab().save(carpeta + QStringLiteral("/FrmMvFermiat-antes-de-grabar.png")));
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    EXPECT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
    EXPECT_EQ(movimientos("000100000001X").size(), 3);
    ventanaNueva(w, "000100000002X");
    ASSERT_TRUE(w.grab().save(carpeta + QStringLiteral("/FrmMvFermiat-grabado.png")));
}

}  // namespace
