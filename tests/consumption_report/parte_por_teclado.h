#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QTest>

#include "consumption_report/frm_mv_fermiat.h"
#include "lots/frm_carga_lotes_y_series.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/list_view.h"
#include "platform/ui/text_box.h"

// The consumption report driven as the storekeeper drives it: clicks on the
// shown window's controls and keys typed into them.
namespace ParteTeclado {

inline void Clic(QWidget* control) {
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(control->isVisible() && control->isEnabled()) << control->objectName().toStdString();
    QTest::mouseClick(control, Qt::LeftButton);
}

// The header's depot, reason and technician typed, each box ended with Enter,
// then the search clicked: the report is in line mode.
inline void Cabecera(FrmMvFermiat& w) {
    for (const char* dataField : {"IdDeposito", "IdMotivoStock", "IdTecnico"}) {
        Ui::TextBox* box = w.Campo(QString::fromLatin1(dataField));
        ASSERT_NE(box, nullptr) << dataField;
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, QStringLiteral("1"));
        QTest::keyClick(box, Qt::Key_Return);
    }
    Clic(w.CmdBuscar);
    ASSERT_TRUE(w.MSFlexGrid2->isEnabled());
}

// A click on a work order's item in the list, then Space ticks it.
inline void MarcaOrden(FrmMvFermiat& w, const QString& clave) {
    Ui::ListView& lista = *w.lvwDB;
    QTreeWidgetItem* item = lista.ListItems().Item(clave).item();
    ASSERT_NE(item, nullptr) << clave.toStdString();
    // On the item's own text, right of its tick box.
    const QRect fila = lista.visualItemRect(item);
    const int x = lista.header()->sectionViewportPosition(0) + lista.columnWidth(0) * 3 / 4;
    QTest::mouseClick(lista.viewport(), Qt::LeftButton, {}, QPoint(x, fila.center().y()));
    QTest::keyClick(&lista, Qt::Key_Space);
    ASSERT_TRUE(lista.ListItems().Item(clave).Checked());
}

// The lot dialog made active, and the rows it offers, each as lot|stock|quantity.
inline void LotesOfrecidos(FrmCargaLotesySeries& d, QStringList* ofrecido) {
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    Ui::FlexGrid& g = *d.MSFlexGrid1;
    for (int r = 1; r < g.Rows(); ++r)
        *ofrecido << g.TextMatrix(r, 0) + u'|' + g.TextMatrix(r, 2) + u'|' + g.TextMatrix(r, 3);
}

// A click on a grid cell, the text typed into its editor and Enter.
inline void TipeaCelda(FrmMvFermiat& w, int fila, int columna, const QString& texto) {
    Ui::FlexGrid& g = *w.MSFlexGrid2;
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.cellRect(fila, columna).center());
    ASSERT_EQ(g.Row(), fila);
    ASSERT_EQ(g.Col(), columna);
    QTest::keyClicks(&g, texto.left(1));
    ASSERT_FALSE(w.txtEdit2->isHidden()) << "no editor on " << fila << "," << columna;
    QTest::keyClicks(w.txtEdit2, texto.mid(1));
    QTest::keyClick(w.txtEdit2, Qt::Key_Return);
}

// The report's number typed into its box and each box left with Enter: the
// number is checked, and a stored report's header comes back.
inline void Numero(FrmMvFermiat& w, const QString& numero) {
    // The window back in front, as after the print's preview.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    Ui::TextBox* b = w.Campo(QStringLiteral("NUMERO"));
    QTest::mouseClick(b, Qt::LeftButton);
    b->selectAll();
    QTest::keyClicks(b, numero);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(w.focusWidget(), w.Campo(QStringLiteral("LETRA")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

// One line typed into the first row: its article, then its quantity (which
// opens the lot dialog of a lot article).
inline void Linea(FrmMvFermiat& w, const QString& articulo, const QString& cantidad) {
    TipeaCelda(w, 1, 0, articulo);
    TipeaCelda(w, 1, 7, cantidad);
}

// F5 ("Grabar") pressed where the focus is.
inline void Graba(FrmMvFermiat& w) {
    QWidget* foco = QApplication::focusWidget();
    QTest::keyClick(foco && foco->window() == &w ? foco : static_cast<QWidget*>(&w), Qt::Key_F5);
}

}  // namespace ParteTeclado
