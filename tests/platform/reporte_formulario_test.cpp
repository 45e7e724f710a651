// The table listing: a read-only window over one table of the connection,
// reading its rows as they are shown.
#include "platform/ui/reporte_formulario.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QLabel>
#include <QTableView>

#include "platform/error.h"
#include "support/test_database.h"

namespace {

// The listing takes its connection from a static setting, so each test lends its own database and
// takes it back at the end.
class ReporteFormularioTest : public ::testing::Test {
protected:
    void SetUp() override { ReporteFormulario::setConexion(&db.conexion()); }
    // The order matters: the windows are closed, then their pending deletion is carried out by
    // hand because no event loop is running, and only then is the connection withdrawn. The
    // database, a member, goes after all of this.
    void TearDown() override {
        for (QWidget* v : ReporteFormulario::VentanasAbiertas()) v->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ReporteFormulario::setConexion(nullptr);
    }

    // Fills the movement table with `filas` rows.
    void movimientos(int filas) {
        // Row i gets article ART-i, quantity i and a padded number: 7 gives 000100000007X.
        // QString::arg fills the lowest marker only, so %1 takes the count and printf's %08d is
        // left alone. The count must be at least 1, since the recursion starts with one row in any
        // case.
        db.script(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                 "INSERT INTO V_MV_STOCK (TC, IdComprobante, IdArticulo, Cantidad) "
                                 "SELECT 'PE', printf('0001%08dX', i), 'ART-' || i, i FROM n")
                      .arg(filas));
    }

    // Null when the window holds no table view of that name; the first test checks for it before
    // use.
    static QTableView* grilla(QWidget* ventana) { return ventana->findChild<QTableView*>(QStringLiteral("grdFilas")); }

    TestDatabase db;
};

TEST_F(ReporteFormularioTest, ShowsTheFirstRowsOfALargeTableAndReadsMoreOnDemand) {
    const int total = 50000;
    movimientos(total);
    // The name is given in another case than the table was filled under, and the connection text
    // carries a password so that the labels can be searched for it below.
    ReporteFormulario::MuestraReporte(QStringLiteral("V_MV_Stock"), QStringLiteral("Server=local;PWD=secreta"),
                                      QStringLiteral("Planilla de movimientos"), QString());
    const QList<QWidget*> ventanas = ReporteFormulario::VentanasAbiertas();
    ASSERT_EQ(ventanas.size(), 1);
    QWidget* v = ventanas[0];
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Planilla de movimientos"));
    EXPECT_TRUE(v->isVisible());

    QTableView* g = grilla(v);
    ASSERT_NE(g, nullptr);
    QAbstractItemModel* m = g->model();
    EXPECT_EQ(g->editTriggers(), QAbstractItemView::NoEditTriggers);
    // One batch read, the rest left in the database.
    const int primeras = m->rowCount();
    EXPECT_GT(primeras, 0);
    EXPECT_LT(primeras, 1000);
    EXPECT_TRUE(m->canFetchMore(QModelIndex()));
    // Finds the column by its heading without regard to case; -1 means it is not there, which the
    // next check stops on.
    const int columnaArticulo = [&] {
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString().compare(u"IdArticulo", Qt::CaseInsensitive) == 0) return c;
        return -1;
    }();
    ASSERT_GE(columnaArticulo, 0);
    EXPECT_EQ(m->index(0, columnaArticulo).data().toString(), QStringLiteral("ART-1"));
    // The connection text is never shown.
    for (QLabel* l : v->findChildren<QLabel*>()) EXPECT_FALSE(l->text().contains(QStringLiteral("secreta")));

    // Scrolling on reads the next batch, and only that.
    m->fetchMore(QModelIndex());
    EXPECT_EQ(m->rowCount(), 2 * primeras);
    // Rows count from 0 and articles from 1: were a batch 100 rows, row 100 would be the first of
    // the second batch and hold ART-101.
    EXPECT_EQ(m->index(primeras, columnaArticulo).data().toString(), QStringLiteral("ART-%1").arg(primeras + 1));

    // A save on the same connection goes on while the listing is open.
    Db::Connection& c = db.conexion().Conexion();
    // The listing has rows still to read at this point, so the transaction has to begin and commit
    // beside an unfinished reading.
    c.BeginTrans();
    EXPECT_TRUE(
        db.conexion().Ejecuta(QStringLiteral("INSERT INTO V_MV_STOCK (TC, IdArticulo) VALUES ('PE', 'NUEVO')")));
    c.CommitTrans();
    EXPECT_EQ(db.valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_STOCK")).toInt(), total + 1);
    // The reading goes on after the commit: a third batch arrives and the rows already shown are
    // kept.
    m->fetchMore(QModelIndex());
    EXPECT_EQ(m->rowCount(), 3 * primeras);

    v->close();
    // Closing only schedules the deletion; the window is destroyed when this event is delivered.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ReporteFormulario::VentanasAbiertas().isEmpty());
}

TEST_F(ReporteFormularioTest, AnEmptyTableOpensAnEmptyListing) {
    ReporteFormulario::MuestraReporte(QStringLiteral("V_MV_STOCK"), QString(), QStringLiteral("Planilla"), QString());
    ASSERT_EQ(ReporteFormulario::VentanasAbiertas().size(), 1);
    QAbstractItemModel* m = grilla(ReporteFormulario::VentanasAbiertas()[0])->model();
    EXPECT_EQ(m->rowCount(), 0);
    // The columns come from the table itself, so they are there even with no row to show.
    EXPECT_GT(m->columnCount(), 10);
}

// A name that is not a plain table name never reaches a statement; a table
// that does not exist is the database's error. No window opens either way.
TEST_F(ReporteFormularioTest, RefusesWhatItCannotList) {
    // Three rows to lose: had the DELETE in the first name been run, the count after the loop
    // would not be 3.
    movimientos(3);
    const struct {
        const char* tabla;
        long error;
    } casos[] = {
        {"V_MV_Stock; DELETE FROM V_MV_Stock", AppError::InvalidArgument},
        {"V_MV_Stock WHERE 1=1", AppError::InvalidArgument},
        {"(SELECT * FROM V_MV_Stock)", AppError::InvalidArgument},
        {"V_MV_Stock--", AppError::InvalidArgument},
        {"", AppError::InvalidArgument},
        {"No_Existe", -1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tabla);
        try {
            ReporteFormulario::MuestraReporte(QString::fromUtf8(c.tabla), QString(), QStringLiteral("Planilla"),
                                              QString());
            ADD_FAILURE() << "listed";
        } catch (const AppError& e) {
            // The missing table carries -1, which stands for any AppError: its number and text are
            // the database's own and are not compared.
            if (c.error > 0) {
                EXPECT_EQ(e.number(), c.error);
                EXPECT_TRUE(e.description().contains(QStringLiteral("no es un nombre de tabla válido")));
            }
        }
        EXPECT_TRUE(ReporteFormulario::VentanasAbiertas().isEmpty());
    }
    EXPECT_EQ(db.valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_STOCK")).toInt(), 3);

    // With no connection even a good table name raises, and again no window is left.
    ReporteFormulario::setConexion(nullptr);
    EXPECT_THROW(ReporteFormulario::MuestraReporte(QStringLiteral("V_MV_Stock"), QString(), QString(), QString()),
                 AppError);
    EXPECT_TRUE(ReporteFormulario::VentanasAbiertas().isEmpty());
}

}  // namespace
