#pragma once

#include <QStyledItemDelegate>

#include "platform/ui/pintor_celdas.h"

// How the pick list draws its cells: as the style's item delegate draws a
// cell of plain text, with the text laid out once (Ui::PintorCeldas). A list
// repainted on each key typed mostly shows the same rows again.
namespace Visor {

class CeldaLista : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    Ui::PintorCeldas pintor_;
};

}  // namespace Visor
