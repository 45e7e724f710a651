#pragma once

#include <QPointer>
#include <QStyle>
#include <QStyledItemDelegate>

// How the pick list draws its cells: as the style's item delegate draws a
// cell of plain text (background, selection, the text in one line elided to
// its width, the current cell's focus frame), with the text laid out once.
// The style lays each cell's text out for its size, again to elide it and
// once more to draw it, on every paint: a list repainted on each key typed
// spends most of its paint there. A cell that is more than one line of text,
// shows a check box or a picture, or a style that draws its cells its own way
// (a style sheet, another style) is drawn by the style as before.
namespace Visor {

class CeldaLista : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    // The style last asked about, and whether it draws cells the common way
    // (asked of each style once: the question walks its class names).
    mutable QPointer<QStyle> estilo_;
    mutable bool comun_ = false;
};

}  // namespace Visor
