#include "platform/ui/pintor_celdas.h"

#include <QApplication>
#include <QPainter>
#include <QTextOption>
#include <algorithm>

namespace Ui {

bool PintorCeldas::comun(const QStyle* estilo) const {
    if (estilo != estilo_.data()) {
        estilo_ = const_cast<QStyle*>(estilo);
        // Fusion, the program's style on this desktop, draws a plain text
        // cell with the common drawing of item views; a style sheet's does
        // not, and others may not.
        comun_ = estilo && !estilo->inherits("QStyleSheetStyle") &&
                 estilo->name().compare(QStringLiteral("fusion"), Qt::CaseInsensitive) == 0;
    }
    return comun_;
}

void PintorCeldas::pinta(QPainter* painter, const QStyleOptionViewItem& opt) const {
    const QWidget* widget = opt.widget;
    const QStyle* estilo = widget ? widget->style() : QApplication::style();
    constexpr auto kOtrasPartes =
        QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::WrapText;
    if (!comun(estilo) || (opt.features & kOtrasPartes) || (opt.state & QStyle::State_Editing) ||
        opt.direction != Qt::LeftToRight || opt.decorationPosition != QStyleOptionViewItem::Left ||
        std::any_of(opt.text.cbegin(), opt.text.cend(), [](QChar c) {
            // Lines of their own, or the variants of a text to elide.
            return c == QChar::LineSeparator || c == QChar::ParagraphSeparator || c == QChar(0x9c);
        })) {
        estilo->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        return;
    }
    // Without a check box or a picture the text takes the whole cell,
    // whatever the text: the style's rectangles are asked for without it,
    // so that it does not lay the text out to measure it.
    const QString texto = opt.text;
    QStyleOptionViewItem sinTexto = opt;
    sinTexto.text.clear();

    painter->save();
    painter->setClipRect(opt.rect);
    estilo->drawPrimitive(QStyle::PE_PanelItemViewItem, &sinTexto, painter, widget);

    if (!texto.isEmpty()) {
        QPalette::ColorGroup grupo = (opt.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
        if (grupo == QPalette::Normal && !(opt.state & QStyle::State_Active)) grupo = QPalette::Inactive;
        painter->setPen(opt.palette.color(
            grupo, (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text));

        const int margen = estilo->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QRect zona =
            estilo->subElementRect(QStyle::SE_ItemViewItemText, &sinTexto, widget).adjusted(margen, 0, -margen, 0);
        const Clave clave{texto, opt.font, zona.width(), int(opt.displayAlignment), int(opt.textElideMode)};
        Dispuesta* dispuesta = dispuestas_.object(clave);
        if (!dispuesta) {
            QTextOption forma;
            forma.setWrapMode(QTextOption::ManualWrap);
            forma.setTextDirection(opt.direction);
            forma.setAlignment(QStyle::visualAlignment(opt.direction, opt.displayAlignment));
            const auto dispone = [&](QTextLayout& disposicion) {
                // The shaped glyphs are kept with the layout: without them
                // every paint of the cell would shape its text again.
                disposicion.setCacheEnabled(true);
                disposicion.setTextOption(forma);
                disposicion.beginLayout();
                QTextLine linea = disposicion.createLine();
                if (linea.isValid()) {
                    linea.setLineWidth(zona.width());
                    linea.setPosition(QPointF(0, 0));
                }
                disposicion.endLayout();
                return linea;
            };
            auto nueva = std::make_unique<Dispuesta>();
            nueva->disposicion = std::make_unique<QTextLayout>(texto, opt.font);
            const QTextLine linea = dispone(*nueva->disposicion);
            nueva->tamano = nueva->disposicion->boundingRect().size().toSize();
            if (linea.isValid() && linea.naturalTextWidth() > zona.width()) {
                // Too wide: elided to the cell's width, and laid out again.
                nueva->disposicion = std::make_unique<QTextLayout>(
                    QFontMetrics(opt.font).elidedText(texto, opt.textElideMode, zona.width()), opt.font);
                dispone(*nueva->disposicion);
            }
            dispuesta = nueva.get();
            dispuestas_.insert(clave, nueva.release());
        }
        // The line's height places it, before any elision, as the style does.
        const QRect ocupa = QStyle::alignedRect(Qt::LayoutDirectionAuto, opt.displayAlignment, dispuesta->tamano, zona);
        dispuesta->disposicion->draw(painter, QPointF(zona.x(), ocupa.top()));
    }

    if (opt.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect marco;
        marco.QStyleOption::operator=(sinTexto);
        marco.rect = estilo->subElementRect(QStyle::SE_ItemViewItemFocusRect, &sinTexto, widget);
        marco.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        const QPalette::ColorGroup grupo = (opt.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
        marco.backgroundColor =
            opt.palette.color(grupo, (opt.state & QStyle::State_Selected) ? QPalette::Highlight : QPalette::Window);
        estilo->drawPrimitive(QStyle::PE_FrameFocusRect, &marco, painter, widget);
    }
    painter->restore();
}

}  // namespace Ui
