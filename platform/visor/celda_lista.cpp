/*
 * Has the base delegate fill in the cell's style option, then hands it to pintor_.
 */
#include "platform/visor/celda_lista.h"

namespace Visor {

void CeldaLista::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    pintor_.pinta(painter, opt);
}

}  // namespace Visor
