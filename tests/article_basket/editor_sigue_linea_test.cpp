// An edit left open in a report cell while the storekeeper works elsewhere
// (the editor left with Tab, the work-order list clicked) belongs to the line
// it was typed into: work-order lines that leave or arrive before it move
// that line, and the text still lands on it at the basket's hand-back and
// at the save, never on the line that took its row's place. When its line
// itself leaves, what it held is dropped, and the storekeeper is told.
#include <QApplication>
#include <QTest>

#include "article_lookup/frm_cons_articulos.h"
#include "borrador_fixture.h"
#include "consumption_report/parte_por_teclado.h"
#include "parte_consulta_fixture.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/list_view.h"
#include "support/teclado.h"

namespace {

class EditorSigueLinea : public ParteConsultaTest {
protected:
    // A cell clicked and typed into, then left with Tab: the code is checked
    // and the editor stays open over its cell while the focus goes on.
    static void dejaAbierta(FrmMvFermiat& w, int fila, int columna, const QString& texto) {
        Ui::FlexGrid& g = *w.MSFlexGrid2;
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.cellRect(fila, columna).center());
        ASSERT_EQ(g.Row(), fila);
        teclea(texto);
        ASSERT_FALSE(w.txtEdit2->isHidden());
        tecla(Qt::Key_Tab);
        ASSERT_FALSE(w.txtEdit2->isHidden());
        ASSERT_EQ(w.txtEdit2->text(), texto);
    }

    // The report's lines as code|quantity|origin, codes trimmed.
    static QStringList lineasYCantidades(FrmMvFermiat& w) {
        QStringList out;
        for (const QString& fila : filas(w, {0, 7, 34})) out << fila.trimmed();
        return out;
    }

    QStringList guardadasCortas() {
        QStringList out;
        for (const QString& fila : guardadas()) {
            const QStringList c = fila.split(u'|');
            out << c.value(0).trimmed() + u'|' + c.value(3) + u'|' + c.value(11);
        }
        return out;
    }
};

// The order's lines leave from above an edit left open on an empty row that
// Insert made above a typed line: the typed line is not overwritten at the
// basket's hand-back, the open code lands on its own row, and the save
// stores both lines as the storekeeper typed them.
TEST_F(EditorSigueLinea, OrderLinesLeavingAboveAnOpenEditKeepItOnItsLine) {
    FrmMvFermiat& w = abre();
    ParteTeclado::Cabecera(w);
    ParteTeclado::MarcaOrden(w, kOrden102);
    ParteTeclado::TipeaCelda(w, 4, 0, QStringLiteral("12345"));
    ParteTeclado::TipeaCelda(w, 4, 7, QStringLiteral("2"));
    Ui::FlexGrid& g = *w.MSFlexGrid2;
    // The empty row Enter added goes, and Insert opens one above the grease.
    ASSERT_EQ(g.Row(), 5);
    tecla(Qt::Key_Delete);
    ASSERT_EQ(g.Rows(), 5);
    tecla(Qt::Key_Insert);
    ASSERT_EQ(g.TextMatrix(5, 0).trimmed(), "12345");
    FrmConsArticulos& c = borrador(w);
    activa(w);
    dejaAbierta(w, 4, 0, QStringLiteral("4711"));
    sinAvisos();

    marca(w, kOrden102, false);
    sinAvisos();
    EXPECT_EQ(lineasYCantidades(w), QStringList{"12345|2|"});
    EXPECT_FALSE(w.txtEdit2->isHidden());
    EXPECT_EQ(g.Row(), 1);

    // In the basket, which followed the report, the grease's quantity
    // becomes 3; F2 hands it back.
    activa(c);
    Ui::FlexGrid& cesta = *c.MSFlexGrid2;
    ASSERT_EQ(lineasDe(cesta, {0, 7}), QStringList{"12345|2"});
    int filaGrasa = -1;
    for (int r = 1; r < cesta.Rows(); ++r)
        if (cesta.TextMatrix(r, 0).trimmed() == u"12345") filaGrasa = r;
    celda(c, filaGrasa, 7);
    teclea(QStringLiteral("3"));
    tecla(Qt::Key_Return);
    acepta(c, true);
    sinAvisos();
    EXPECT_EQ(lineasYCantidades(w), QStringList({"4711|1|", "12345|3|"}));
    EXPECT_EQ(g.TextMatrix(1, 1), "Filtro de aceite");
    EXPECT_EQ(g.TextMatrix(2, 1), "Grasa de litio a granel");

    graba(w);
    sinAvisos();
    EXPECT_EQ(guardadasCortas(), QStringList({"4711|-1|", "12345|-3|"}));
}

TEST_F(EditorSigueLinea, AnEditWhoseLineLeavesIsDroppedAndSaid) {
    FrmMvFermiat& w = abre();
    ParteTeclado::Cabecera(w);
    ParteTeclado::MarcaOrden(w, kOrden102);
    marca(w, kOrden102, false);
    sinAvisos();

    marca(w, kOrden102, true);
    ParteTeclado::TipeaCelda(w, 4, 0, QStringLiteral("4711"));
    ParteTeclado::TipeaCelda(w, 4, 7, QStringLiteral("3"));
    dejaAbierta(w, 2, 7, QStringLiteral("30"));
    dialogos->answer(Ui::vbOK);
    marca(w, kOrden102, false);
    unAviso("La línea en la que escribía \"30\" ya no está en el parte: lo escrito no se agregó a ninguna línea.");
    EXPECT_TRUE(w.txtEdit2->isHidden());
    EXPECT_EQ(lineasYCantidades(w), QStringList{"4711|3|"});

    graba(w);
    sinAvisos();
    EXPECT_EQ(guardadasCortas(), QStringList{"4711|-3|"});
}

// Order lines arriving while a code is left open on the empty last row
// start below it: the code keeps its row and is stored with its quantity.
TEST_F(EditorSigueLinea, OrderLinesArrivingBelowAnOpenEditLeaveItsRow) {
    FrmMvFermiat& w = abre();
    ParteTeclado::Cabecera(w);
    dejaAbierta(w, 1, 0, QStringLiteral("4711"));
    marca(w, kOrden102, true);
    sinAvisos();
    EXPECT_EQ(lineasYCantidades(w), QStringList({"4711|1|", "4712|0|" + kOrden102, "CABLE-2.5|0|" + kOrden102,
                                                 "LAMP-LED-9W|0|" + kOrden102}));
    ParteTeclado::TipeaCelda(w, 3, 7, QStringLiteral("5"));
    graba(w);
    sinAvisos();
    EXPECT_EQ(guardadasCortas(), QStringList({"4711|-1|", "CABLE-2.5|-5|000100000102X"}));
}

}  // namespace
