#include "platform/ui/twips.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QScreen>
#include <QThread>
#include <QWidget>

namespace Ui {

namespace {

// The widths already measured in one font at one resolution. Laying a grid
// out anew measures the same captions and runs of X in the window's font
// every time, and each measure shapes its text again.
struct AnchosMedidos {
    QFont fuente;
    qreal dpi = -1;
    QHash<QString, int> anchos;
};

// Measured in the application's own thread only: the cache lives there and
// goes with the application (a font must not outlive it).
AnchosMedidos* anchosMedidos() {
    static AnchosMedidos* medidos = nullptr;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) return nullptr;
    if (!medidos) {
        medidos = new AnchosMedidos;
        qAddPostRoutine([] {
            delete medidos;
            medidos = nullptr;
        });
    }
    return medidos;
}

int mide(const QFont& font, const QString& text) { return PixelsToTwips(QFontMetrics(font).horizontalAdvance(text)); }

}  // namespace

int TextWidth(const QFont& font, const QString& text) {
    AnchosMedidos* medidos = anchosMedidos();
    if (!medidos) return mide(font, text);
    const QScreen* pantalla = QGuiApplication::primaryScreen();
    const qreal dpi = pantalla ? pantalla->logicalDotsPerInchY() : 0;
    if (dpi != medidos->dpi || !(font == medidos->fuente)) {
        medidos->fuente = font;
        medidos->dpi = dpi;
        medidos->anchos.clear();
    }
    if (const auto it = medidos->anchos.constFind(text); it != medidos->anchos.cend()) return *it;
    // Texts measured are captions and the like: a few dozen. A caller that
    // measures many different texts only starts the cache again.
    if (medidos->anchos.size() >= 1024) medidos->anchos.clear();
    const int ancho = mide(font, text);
    medidos->anchos.insert(text, ancho);
    return ancho;
}

int TextWidth(const QWidget& window, const QString& text) { return TextWidth(window.font(), text); }

}  // namespace Ui
