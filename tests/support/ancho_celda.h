#pragma once

#include <QAbstractItemDelegate>
#include <QStyleOptionViewItem>
#include <QTreeView>
#include <algorithm>

// The width a cell of a tree or list view needs to read whole, as the
// view's own delegate measures it with the options the view paints it with
// (the view's font, the cell's font and icon, the margins).
namespace AnchoCelda {

// The view's painting options are a protected part of it, reached through a
// class of its own kind.
struct Opciones : QTreeView {
    static QStyleOptionViewItem de(const QTreeView& vista) {
        QStyleOptionViewItem opcion;
        (vista.*&Opciones::initViewItemOption)(&opcion);
        return opcion;
    }
};

inline int De(const QTreeView& vista, const QModelIndex& indice) {
    return vista.itemDelegateForIndex(indice)->sizeHint(Opciones::de(vista), indice).width();
}

// The widest cell of a column over every row of a flat list.
inline int MasAncha(const QTreeView& vista, int columna) {
    int ancho = 0;
    for (int fila = 0; fila < vista.model()->rowCount(); ++fila)
        ancho = std::max(ancho, De(vista, vista.model()->index(fila, columna)));
    return ancho;
}

}  // namespace AnchoCelda
