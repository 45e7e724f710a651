#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>

#include "article_lookup/frm_cons_articulos.h"
#include "borrador_fixture.h"
#include "consumption_report/filas_consulta.h"
#include "consumption_report/parte_por_teclado.h"
#include "consumption_report/ventana_fixture.h"
#include "platform/ui/tab_control.h"
#include "support/teclado.h"

// The consumption report together with the article lookup it opens for its
// basket: the lookup lists every article of the demo company, its end of
// process is counted instead of run, and it is closed after each test. The
// storekeeper's moves between the two windows: "&Borrador" clicked, lines
// typed into the basket, the basket accepted, the report saved by F5.
class ParteConsultaTest : public VentanaTest {
protected:
    void SetUp() override {
        VentanaTest::SetUp();
        gTopDefault = QStringLiteral("1000");
        FrmConsArticulos::FinProceso = [this] { ++finesConsulta; };
    }
    void TearDown() override {
        FrmConsArticulos::libera();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FrmConsArticulos::FinProceso = [] {};
        gTopDefault.clear();
        VentanaTest::TearDown();
    }

    // A fresh database and report window, as for a test of its own.
    void reinicia() {
        ParteConsultaTest::TearDown();
        ParteConsultaTest::SetUp();
    }

    // "&Borrador" clicked: the lookup, shown and active, on its basket tab.
    static FrmConsArticulos& borrador(FrmMvFermiat& w) {
        activa(w);
        QTest::mouseClick(w.CmdBorrador, Qt::LeftButton);
        EXPECT_TRUE(FrmConsArticulos::existe());
        FrmConsArticulos& c = FrmConsArticulos::instancia();
        activa(c);
        QTabBar* pestanas = c.SSTab2->tabBar();
        QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(1).center());
        EXPECT_EQ(c.SSTab2->currentIndex(), 1);
        return c;
    }
    static void activa(QWidget& w) {
        w.show();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    // The rows report 1 stored, as article|quantity|work order|order line.
    QStringList guardadoConOrigen() {
        return filasConsulta(base().conexion(),
                             QStringLiteral("SELECT TRIM(IdArticulo), Cantidad, IFNULL(IdComprobante_Origen, ''), "
                                            "IFNULL(Id_Origen, 0) FROM V_MV_STOCK WHERE TC = 'PE' AND "
                                            "IdComprobante = '000100000001X' ORDER BY ID"));
    }
    // F5 in the selection's name box, the text typed into the list's search
    // box and Enter: a saved selection picked from its list.
    void eligeSeleccionDeLista(FrmConsArticulos& c, const QString& busqueda) {
        Ui::TextBox* nombre = c.Campo(QStringLiteral("NOMBRE"));
        ASSERT_NE(nombre, nullptr);
        QTest::mouseClick(nombre, Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), nombre);
        dialogos->modal([busqueda](QWidget& lista) {
            auto* buscar = lista.findChild<QLineEdit*>(QStringLiteral("txtBuscar"));
            ASSERT_NE(buscar, nullptr);
            QTest::keyClicks(buscar, busqueda);
            QTest::keyClick(buscar, Qt::Key_Return);
        });
        tecla(Qt::Key_F5);
        EXPECT_EQ(dialogos->pendingAnswers(), 0);
    }
    // A click on a basket cell.
    static void celda(FrmConsArticulos& c, int fila, int columna) {
        Ui::FlexGrid& g = *c.MSFlexGrid2;
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.cellRect(fila, columna).center());
        ASSERT_EQ(g.Row(), fila);
        ASSERT_EQ(g.Col(), columna);
    }
    // A line typed into the basket's empty last row: its code, Enter, its
    // quantity, Enter.
    static void agrega(FrmConsArticulos& c, const QString& codigo, const QString& cantidad) {
        celda(c, c.MSFlexGrid2->Rows() - 1, 0);
        teclea(codigo);
        tecla(Qt::Key_Return);
        ASSERT_EQ(c.MSFlexGrid2->Col(), 7);
        teclea(cantidad);
        tecla(Qt::Key_Return);
    }
    // The basket accepted by the key F2 or by its button; the lookup goes.
    static void acepta(FrmConsArticulos& c, bool porTecla) {
        if (porTecla) {
            // As the window system delivers it: the release already waits
            // while the press hands the basket back.
            QWidget* foco = QApplication::focusWidget();
            ASSERT_NE(foco, nullptr);
            QCoreApplication::postEvent(foco, new QKeyEvent(QEvent::KeyRelease, Qt::Key_F2, Qt::NoModifier));
            QTest::keyPress(foco, Qt::Key_F2);
        } else
            QTest::mouseClick(c.CmdAceptaCierra, Qt::LeftButton);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(FrmConsArticulos::existe());
    }
    // F5 in the report, active again.
    static void graba(FrmMvFermiat& w) {
        activa(w);
        ParteTeclado::Graba(w);
    }

    // The work order the report's lines come from.
    static inline const QString kOrden102 = QStringLiteral("OT  000100000102X 0");

    // The header typed, work order 0001-00000102-X ticked (air filter 0,
    // cable and lamps typed to their whole balance of 34 and 4).
    FrmMvFermiat& parteConOrden() {
        FrmMvFermiat& w = abre();
        ParteTeclado::Cabecera(w);
        ParteTeclado::MarcaOrden(w, kOrden102);
        ParteTeclado::TipeaCelda(w, 2, 7, QStringLiteral("34"));
        ParteTeclado::TipeaCelda(w, 3, 7, QStringLiteral("4"));
        EXPECT_EQ(filas(w, {0, 7, 23, 34, 35}),
                  QStringList({"4712|0|2|" + kOrden102 + "|4", "CABLE-2.5|34|34|" + kOrden102 + "|5",
                               "LAMP-LED-9W|4|4|" + kOrden102 + "|6"}));
        return w;
    }

    // "&Borrador" on the report, and the storekeeper's work in the basket: a
    // line added (4711, 2) and the cable's quantity changed to 30, which
    // keeps the line the report's.
    static FrmConsArticulos& cestaTrabajada(FrmMvFermiat& w) {
        FrmConsArticulos& c = borrador(w);
        agrega(c, QStringLiteral("4711"), QStringLiteral("2"));
        celda(c, 2, 7);
        teclea(QStringLiteral("30"));
        tecla(Qt::Key_Return);
        EXPECT_EQ(lineasDe(*c.MSFlexGrid2, {0, 7}), QStringList({"4712|0", "CABLE-2.5|30", "LAMP-LED-9W|4", "4711|2"}));
        return c;
    }

    // Every cell of the grid's lines (rows with a code).
    static QStringList celdas(FrmMvFermiat& w) {
        QStringList out;
        Ui::FlexGrid& g = *w.MSFlexGrid2;
        for (int r = 1; r < g.Rows(); ++r) {
            if (g.TextMatrix(r, 0).isEmpty()) continue;
            QStringList fila;
            for (int c = 0; c < g.Cols(); ++c) fila << g.TextMatrix(r, c);
            out << fila.join(u'|');
        }
        return out;
    }
    // The one message shown since the last check.
    void unAviso(const char* texto) {
        EXPECT_EQ(dialogos->texts(), QStringList{QString::fromUtf8(texto)});
        dialogos->clear();
    }

    // No message was shown since the last check.
    void sinAvisos() {
        EXPECT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
        dialogos->clear();
    }
    // The report's stored rows, the columns a movement takes from its line.
    QStringList guardadas() {
        return filasConsulta(
            base().conexion(),
            QStringLiteral("SELECT IdArticulo, Descripcion, IdUnidad, Cantidad, NroLote, NroSerie, IdOrigen, "
                           "PrecioVenta, IdDeposito, IdMotivoStock, TC_Origen, IdComprobante_Origen, Id_Origen, "
                           "IdTecnico, Costo FROM V_MV_STOCK WHERE TC = 'PE' AND IdComprobante = '000100000001X' "
                           "ORDER BY ID"));
    }

    int finesConsulta = 0;
};
