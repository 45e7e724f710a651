#pragma once

#include <QCache>
#include <QFont>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTextLayout>
#include <memory>

class QPainter;

namespace Ui {

// Draws a cell of plain text as the style's item view draws it (background,
// selection, the text in one line elided to its width, the current cell's
// focus frame), with the text laid out once. The style lays each cell's text
// out for its size, again to elide it and once more to draw it, on every
// paint: a list or grid repainted spends most of its paint there. A cell that
// is more than one line of text, shows a check box or a picture, or a style
// that draws its cells its own way (a style sheet, another style) is drawn by
// the style as before. A text once laid out for its cell is kept and drawn
// again as it was while nothing it depends on changed: a view scrolled or
// repainted mostly shows the same cells again.
class PintorCeldas {
public:
    // Draws the cell the option describes (its text, font, palette, state,
    // alignment and rectangle already set), as CE_ItemViewItem draws it.
    void pinta(QPainter* painter, const QStyleOptionViewItem& opt) const;
    // Whether the style draws plain text cells the common way, the one
    // pinta draws itself.
    bool comun(const QStyle* estilo) const;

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
    // Several screens of cells: a view scrolled back and forth, or typed
    // into, draws them again from here.
    static constexpr int kDispuestas = 1024;
    mutable QCache<Clave, Dispuesta> dispuestas_{kDispuestas};

    // The style last asked about, and whether it draws cells the common way
    // (asked of each style once: the question walks its class names).
    mutable QPointer<QStyle> estilo_;
    mutable bool comun_ = false;
};

}  // namespace Ui
