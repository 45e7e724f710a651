#pragma once

#include "platform/ui/list_view.h"

// The highlighted row of a list, or a null item when none is: a row that only
// holds the keyboard focus, or is only ticked, is not chosen.
inline Ui::ListItem FilaElegida(Ui::ListView& lista) {
    const QList<QTreeWidgetItem*> seleccion = lista.selectedItems();
    return seleccion.isEmpty() ? Ui::ListItem() : Ui::ListItem(&lista, seleccion.first());
}
