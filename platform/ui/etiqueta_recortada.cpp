#include "platform/ui/etiqueta_recortada.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

namespace Ui {

int EtiquetaRecortada::lugar() const {
    return contentsRect().width() - 2 * std::max(0, margin()) - std::max(0, indent());
}

QString EtiquetaRecortada::textoMostrado() const {
    const QString texto = text();
    const int ancho = lugar();
    if (fontMetrics().horizontalAdvance(texto) <= ancho) return texto;
    return fontMetrics().elidedText(texto, Qt::ElideRight, std::max(0, ancho));
}

void EtiquetaRecortada::paintEvent(QPaintEvent* event) {
    const QString mostrado = textoMostrado();
    // A text that fits is drawn as any label draws it.
    if (mostrado == text()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter pintor(this);
    drawFrame(&pintor);
    QRect zona = contentsRect();
    const int m = std::max(0, margin());
    zona.adjust(m + std::max(0, indent()), m, -m, -m);
    style()->drawItemText(&pintor, zona, int(QStyle::visualAlignment(layoutDirection(), alignment())), palette(),
                          isEnabled(), mostrado, foregroundRole());
}

bool EtiquetaRecortada::event(QEvent* event) {
    // A cut text shows whole in the tooltip, unless the label has one of its own.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        auto* ayuda = static_cast<QHelpEvent*>(event);
        if (textoMostrado() != text())
            QToolTip::showText(ayuda->globalPos(), text(), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QLabel::event(event);
}

}  // namespace Ui
