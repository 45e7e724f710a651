// The article lookup stays open beside the report while the report is saved:
// what the storekeeper gives the lookup meanwhile (a click on "Vaciar", F2)
// runs nothing inside the save's transaction. The save stores the grid of
// F5, whole; the lookup and its basket stay as they were, and take input
// again once the save has ended.
#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include "article_lookup/frm_cons_articulos.h"
#include "borrador_fixture.h"
#include "consumption_report/filas_consulta.h"
#include "consumption_report/parte_por_teclado.h"
#include "parte_consulta_fixture.h"
#include "platform/ui/dialogs.h"
#include "support/teclado.h"

namespace {

// Notes, when the event posted to it arrives, whether the main connection
// holds a transaction open: the events posted before it have been handed
// out by then.
class Testigo : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() != QEvent::User) return QObject::event(e);
        transaccion = filasConsulta(gConexion(), QStringLiteral("SELECT @@TRANCOUNT")).value(0).toInt();
        llegado = true;
        return true;
    }
    bool llegado = false;
    int transaccion = -1;
};

class ConsultaDuranteGrabacionTest : public ParteConsultaTest {
protected:
    QStringList grabadas() {
        QStringList out;
        for (const QString& f : guardadas()) out << f.section(u'|', 0, 0) + u'|' + f.section(u'|', 3, 3);
        return out;
    }
    static QStringList cesta() { return lineasDe(*FrmConsArticulos::instancia().MSFlexGrid2, {0, 7}); }

    // A click on a button, waiting in the queue as the window system leaves
    // it while the program is busy.
    static void clicEnCola(QWidget* boton) {
        const QPointF centro = QRectF(boton->rect()).center();
        const QPointF global = boton->mapToGlobal(centro);
        QCoreApplication::postEvent(boton, new QMouseEvent(QEvent::MouseButtonPress, centro, global, Qt::LeftButton,
                                                           Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(boton, new QMouseEvent(QEvent::MouseButtonRelease, centro, global, Qt::LeftButton,
                                                           Qt::NoButton, Qt::NoModifier));
    }
    static void teclaEnCola(QWidget* destino, Qt::Key k) {
        QCoreApplication::postEvent(destino, new QKeyEvent(QEvent::KeyPress, k, Qt::NoModifier));
        QCoreApplication::postEvent(destino, new QKeyEvent(QEvent::KeyRelease, k, Qt::NoModifier));
    }
};

TEST_F(ConsultaDuranteGrabacionTest, VaciarAndF2InTheLookupWhileASavePostsRunNothingInsideIt) {
    FrmMvFermiat& parte = abre();
    ParteTeclado::Cabecera(parte);
    ParteTeclado::TipeaCelda(parte, 1, 0, QStringLiteral("4711"));
    ParteTeclado::TipeaCelda(parte, 1, 7, QStringLiteral("2"));
    ParteTeclado::TipeaCelda(parte, 2, 0, QStringLiteral("CABLE-2.5"));
    ParteTeclado::TipeaCelda(parte, 2, 7, QStringLiteral("3"));

    // The lookup opened for the basket, a line added to it, and left open
    // beside the report.
    FrmConsArticulos& consulta = borrador(parte);
    agrega(consulta, QStringLiteral("4712"), QStringLiteral("1"));
    const QStringList cestaAntes = cesta();
    ASSERT_EQ(cestaAntes, QStringList({"4711|2", "CABLE-2.5|3", "4712|1"}));
    QWidget* focoConsulta = QApplication::focusWidget();
    ASSERT_NE(focoConsulta, nullptr);
    ASSERT_EQ(focoConsulta->window(), &consulta);
    activa(parte);
    sinAvisos();

    // The posting lets the windows repaint a few times a second: the first
    // time comes at once after such a pause.
    QTest::qWait(150);
    // While the save posts, the storekeeper clicks "Vaciar" in the lookup
    // and presses F2 there.
    clicEnCola(consulta.CmdVaciar);
    teclaEnCola(focoConsulta, Qt::Key_F2);
    Testigo testigo;
    QCoreApplication::postEvent(&testigo, new QEvent(QEvent::User));
    ParteTeclado::Graba(parte);

    // They were handed out while the transaction was open...
    ASSERT_TRUE(testigo.llegado);
    EXPECT_EQ(testigo.transaccion, 1);
    // ...and ran nothing: no question asked (neither inside nor after), the
    // save stored the grid of F5 whole, the lookup is still open. Its
    // basket was not emptied: it keeps its own line, and lets the report's
    // lines go with the report the save cleared, as it follows them.
    sinAvisos();
    EXPECT_EQ(grabadas(), QStringList({"4711|-2", "CABLE-2.5|-3"}));
    EXPECT_TRUE(filas(parte, {0}).isEmpty());
    ASSERT_TRUE(FrmConsArticulos::existe());
    EXPECT_EQ(&FrmConsArticulos::instancia(), &consulta);
    EXPECT_TRUE(consulta.isVisible());
    const QStringList cestaDespues = cesta();
    EXPECT_EQ(cestaDespues, QStringList({"4712|1"}));
    EXPECT_EQ(finesConsulta, 0);

    // Once the save has ended, the lookup takes the storekeeper's clicks again.
    activa(consulta);
    dialogos->answer(Ui::vbNo);
    QTest::mouseClick(consulta.CmdVaciar, Qt::LeftButton);
    EXPECT_EQ(dialogos->texts(), QStringList{"Esta seguro de vaciar los datos de la pantalla actual?"});
    dialogos->clear();
    EXPECT_EQ(cesta(), cestaDespues);
}

}  // namespace
