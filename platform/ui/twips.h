#pragma once

#include <QString>

class QWidget;
class QFont;

// Window geometry is given in twips; at normal resolution 15 twips make a pixel.
namespace Ui {

constexpr int TwipsPerPixel = 15;

constexpr int TwipsToPixels(int twips) { return twips / TwipsPerPixel; }
constexpr int PixelsToTwips(int pixels) { return pixels * TwipsPerPixel; }

// The width in twips of a text written in the window's font.
int TextWidth(const QWidget& window, const QString& text);
int TextWidth(const QFont& font, const QString& text);

}  // namespace Ui
