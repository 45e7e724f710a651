#include "platform/ui/twips.h"

#include <QFontMetrics>
#include <QWidget>

namespace Ui {

int TextWidth(const QFont& font, const QString& text) {
    return PixelsToTwips(QFontMetrics(font).horizontalAdvance(text));
}

int TextWidth(const QWidget& window, const QString& text) { return TextWidth(window.font(), text); }

}  // namespace Ui
