#pragma once

#include <QIcon>
#include <QStyle>

class QWidget;

namespace Ui {

// A standard icon of the widget's style (the application's without one), as
// the style gives it. Making one of the style's own icons decodes its 16, 32
// and 128-pixel images at once, a good part of building a toolbar; the
// windows show them at 16 or 32 pixels, so where nothing needs more (no
// desktop icon theme, no screen that doubles pixels) the icon is made of
// those two images alone, the same pictures the style would draw.
QIcon IconoEstandar(QStyle::StandardPixmap cual, const QWidget* widget = nullptr);

}  // namespace Ui
