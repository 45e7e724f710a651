#pragma once

#include <QCache>
#include <QFont>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <memory>

// How the pick list draws its cells: as the style's item delegate draws a
// cell of plain text (background, selection, the text in one line elided to
// its width, the current cell's focus frame), with the text laid out once.
// The style lays each cell's text out for its size, again to elide it and
// once more to draw it, on every paint: a list repainted on each key typed
// spends most of its paint there. A cell that is more than one line of text,
// shows a check box or a picture, or a style that draws its cells its own way
// (a style sheet, another style) is drawn by the style as before.
// A text once laid out for its cell is kept and drawn again as it was while
// nothing it depends on changed: the next key of a search mostly shows the
// same rows again.
namespace Visor {

class CeldaLista : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    // What a cell's laid-out text depends on besides the text itself.
    struct Clave {
        QString texto;
        QFont fuente;
        int ancho = 0;
        int alineacion = 0;
        int elision = 0;
        bool operator==(const Clave& otra) const {
            return ancho == otra.ancho && alineacion == otra.alineacion && elision == otra.elision &&
                   texto == otra.texto && fuente == otra.fuente;
        }
        friend size_t qHash(const Clave& clave, size_t semilla = 0) {
            return qHashMulti(semilla, clave.texto, clave.ancho, clave.alineacion, clave.elision);
        }
    };
    // The text as it is drawn (elided where it was wider than the cell),
    // and the size of its line before any elision, which places it.
    struct Dispuesta {
        std::unique_ptr<QTextLayout> disposicion;
        QSize tamano;
    };
    // Several screens of cells: a list scrolled back and forth, or typed
    // into, draws them again from here.
    static constexpr int kDispuestas = 1024;
    mutable QCache<Clave, Dispuesta> dispuestas_{kDispuestas};

    // The style last asked about, and whether it draws cells the common way
    // (asked of each style once: the question walks its class names).
    mutable QPointer<QStyle> estilo_;
    mutable bool comun_ = false;
};

}  // namespace Visor
