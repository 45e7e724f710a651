#pragma once

#include <QRect>
#include <QString>

class QWidget;
class QFont;

// Window geometry is given in twips; at normal resolution 15 twips make a pixel.
namespace Ui {

constexpr int TwipsPerPixel = 15;

constexpr int TwipsToPixels(int twips) { return twips / TwipsPerPixel; }
constexpr int PixelsToTwips(int pixels) { return pixels * TwipsPerPixel; }

// A control's place given in twips, in pixels.
constexpr QRect TwipsRect(int left, int top, int width, int height) {
    return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

// The width in twips of a text written in the window's font.
int TextWidth(const QWidget& window, const QString& text);
int TextWidth(const QFont& font, const QString& text);

}  // namespace Ui
