#pragma once

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include "platform/ui/flex_grid.h"

// Clicks a user gives the shown controls, each on the place where the control
// draws what is clicked: a header's caption, a tree's node, a list's item, a
// grid's cell. The control must be shown; a place out of view fails the test.
namespace Clics {

// A double click as the window system delivers it: press and release, then
// the second press as a double click, and its release.
// A double click that closes its window leaves no widget for the release.
inline void DobleEn(QWidget* w, QPoint p) {
    QPointer<QWidget> destino(w);
    QTest::mouseClick(w, Qt::LeftButton, {}, p);
    if (destino) QTest::mouseDClick(w, Qt::LeftButton, {}, p);
    if (destino && destino->isVisible()) QTest::mouseRelease(w, Qt::LeftButton, {}, p);
}

// The tabs a control lies on clicked, outermost first, as a user brings a
// control on a hidden page into view.
inline void PestanasDe(QWidget* control) {
    QList<QPair<QTabWidget*, int>> pestanas;
    for (QWidget* hijo = control; hijo; hijo = hijo->parentWidget()) {
        QWidget* pila = hijo->parentWidget();
        auto* t = qobject_cast<QTabWidget*>(pila ? pila->parentWidget() : nullptr);
        if (t && t->indexOf(hijo) >= 0) pestanas.prepend({t, t->indexOf(hijo)});
    }
    for (const auto& [t, i] : pestanas) {
        if (t->currentIndex() == i) continue;
        QTabBar* barra = t->tabBar();
        QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(i).center());
    }
}

// A click on the caption of a list's column (0 is the first column).
inline void EnEncabezado(QTreeWidget& lista, int columna) {
    PestanasDe(&lista);
    QHeaderView* h = lista.header();
    ASSERT_TRUE(h->isVisible()) << lista.objectName().toStdString();
    const int x = h->sectionViewportPosition(columna) + h->sectionSize(columna) / 2;
    ASSERT_TRUE(x >= 0 && x < h->viewport()->width()) << "column " << columna << " out of view";
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(x, h->height() / 2));
}

// Where an item of a list or a tree shows its text, brought into view first.
inline QPoint EnVista(QTreeWidget& vista, QTreeWidgetItem* item) {
    vista.scrollToItem(item);
    const QRect r = vista.visualItemRect(item);
    return r.isEmpty() ? QPoint(-1, -1) : r.center();
}

// A click on an item of a list or a node of a tree, with the left button
// unless another is given.
inline void EnItem(QTreeWidget& vista, QTreeWidgetItem* item, Qt::MouseButton boton = Qt::LeftButton) {
    ASSERT_NE(item, nullptr);
    PestanasDe(&vista);
    ASSERT_TRUE(vista.isVisible()) << vista.objectName().toStdString();
    const QPoint p = EnVista(vista, item);
    ASSERT_GE(p.x(), 0) << "item " << item->text(0).toStdString() << " out of view";
    QTest::mouseClick(vista.viewport(), boton, {}, p);
}

// A double click on an item of a list or a node of a tree.
inline void DobleEnItem(QTreeWidget& vista, QTreeWidgetItem* item) {
    ASSERT_NE(item, nullptr);
    PestanasDe(&vista);
    ASSERT_TRUE(vista.isVisible()) << vista.objectName().toStdString();
    const QPoint p = EnVista(vista, item);
    ASSERT_GE(p.x(), 0) << "item " << item->text(0).toStdString() << " out of view";
    DobleEn(vista.viewport(), p);
}

// A grid's cell brought into view: the row scrolled to when it lies below or
// above the rows shown.
inline QRect CeldaEnVista(Ui::FlexGrid& g, int fila, int columna) {
    if (g.cellRect(fila, columna).isEmpty() && fila >= g.FixedRows()) g.setTopRow(fila);
    return g.cellRect(fila, columna);
}

// A click on a grid's cell.
inline void EnCelda(Ui::FlexGrid& g, int fila, int columna) {
    PestanasDe(&g);
    ASSERT_TRUE(g.isVisible()) << g.objectName().toStdString();
    const QRect r = CeldaEnVista(g, fila, columna);
    ASSERT_FALSE(r.isEmpty()) << "cell " << fila << "," << columna << " out of view";
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, r.center());
}

// A double click on a grid's cell: the first click makes it the current
// cell, the second opens what the grid opens there.
inline void DobleEnCelda(Ui::FlexGrid& g, int fila, int columna) {
    PestanasDe(&g);
    ASSERT_TRUE(g.isVisible()) << g.objectName().toStdString();
    const QRect r = CeldaEnVista(g, fila, columna);
    ASSERT_FALSE(r.isEmpty()) << "cell " << fila << "," << columna << " out of view";
    DobleEn(g.viewport(), r.center());
}

}  // namespace Clics
