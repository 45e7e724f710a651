// The "Planilla" listing (F7) shows the stored movements' flags as a Spanish
// desktop writes them.
#include <QAbstractItemModel>
#include <QApplication>
#include <QTableView>
#include <QTest>

#include "platform/ui/reporte_formulario.h"
#include "ventana_fixture.h"

namespace {

class Planilla : public VentanaTest {
protected:
    void TearDown() override {
        // Listings still open are deleted before the base teardown runs, so none is left for the
        // next test.
        for (QWidget* v : ReporteFormulario::VentanasAbiertas()) delete v;
        VentanaTest::TearDown();
    }
};

TEST_F(Planilla, FlagsReadSiAndNo) {
    // One stored movement on offer, on loan and checked; the others not.
    base().exec(
        "UPDATE V_MV_STOCK SET Oferta = 1, EnComodato = 1, Revisado = 1 "
        "WHERE rowid = (SELECT min(rowid) FROM V_MV_STOCK)");
    abre();
    tecla(Qt::Key_F7);
    QAbstractItemModel* m = nullptr;
    ASSERT_NO_FATAL_FAILURE(planillaAbierta(&m));
    // Only one row has its flags set, so a second row is needed for both words to appear.
    ASSERT_GT(m->rowCount(), 1);
    for (const char* nombre : {"Oferta", "EnComodato", "Revisado"}) {
        SCOPED_TRACE(nombre);
        // Stays -1 when no header matches, which stops the test before the column is used to read
        // cells.
        int columna = -1;
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString().compare(QLatin1String(nombre), Qt::CaseInsensitive) == 0)
                columna = c;
        ASSERT_GE(columna, 0);
        // Distinct texts only: cells Sí, No, No reduce to Sí, No and sort to No, Sí, so a single
        // cell showing 1 or True fails the comparison.
        QStringList valores;
        for (int r = 0; r < m->rowCount(); ++r) {
            const QString valor = m->index(r, columna).data().toString();
            if (!valores.contains(valor)) valores << valor;
        }
        valores.sort();
        EXPECT_EQ(valores, QStringList({QStringLiteral("No"), QStringLiteral("Sí")}));
    }
}

}  // namespace
