/*
 * Translates keys, modifiers and mouse buttons between Qt's values and the numbers the handlers
 * use, in both directions for keys and modifiers. Letters, digits and function keys are shifted by
 * range, and the other keys go through one table read either way. The overloads taking a key event
 * unpack it and hand over to the plain ones. The rest decides which presses type a character,
 * keeps Alt+letter from a box through an event filter, and runs waiting events while user input
 * stays queued.
 */
#include "platform/ui/keys.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace Ui {

namespace {

// Answering true from the filter ends the delivery, so the watched box does not get the press;
// other events pass.
class FiltroLetraConAlt : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        return event->type() == QEvent::KeyPress && LetraConAlt(*static_cast<QKeyEvent*>(event));
    }
};

struct Pair {
    int qt;
    int code;
};

// Keys whose codes do not follow from their character.
constexpr Pair kSpecial[] = {
    {Qt::Key_Backspace, vbKeyBack},
    {Qt::Key_Tab, vbKeyTab},
    {Qt::Key_Backtab, vbKeyTab},
    {Qt::Key_Return, vbKeyReturn},
    {Qt::Key_Enter, vbKeyReturn},
    {Qt::Key_Escape, vbKeyEscape},
    {Qt::Key_Space, vbKeySpace},
    {Qt::Key_PageUp, vbKeyPageUp},
    {Qt::Key_PageDown, vbKeyPageDown},
    {Qt::Key_End, vbKeyEnd},
    {Qt::Key_Home, vbKeyHome},
    {Qt::Key_Left, vbKeyLeft},
    {Qt::Key_Up, vbKeyUp},
    {Qt::Key_Right, vbKeyRight},
    {Qt::Key_Down, vbKeyDown},
    {Qt::Key_Insert, vbKeyInsert},
    {Qt::Key_Delete, vbKeyDelete},
    {Qt::Key_Shift, 16},
    {Qt::Key_Control, 17},
    {Qt::Key_Alt, 18},
    {Qt::Key_Pause, 19},
    {Qt::Key_CapsLock, 20},
    {Qt::Key_Print, 44},
    {Qt::Key_Plus, 107},
    {Qt::Key_Minus, 109},
    {Qt::Key_Period, 190},
    {Qt::Key_Comma, 188},
};

}  // namespace

int CodigoTecla(int qtKey) {
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return vbKeyA + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return vbKey0 + (qtKey - Qt::Key_0);
    // F12 gives 112 + 11 = 123, and F24 gives 135.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return vbKeyF1 + (qtKey - Qt::Key_F1);
    for (const Pair& p : kSpecial)
        if (p.qt == qtKey) return p.code;
    return 0;
}

int TeclaQt(int keyCode) {
    if (keyCode >= vbKeyA && keyCode <= vbKeyA + 25) return Qt::Key_A + (keyCode - vbKeyA);
    if (keyCode >= vbKey0 && keyCode <= vbKey0 + 9) return Qt::Key_0 + (keyCode - vbKey0);
    if (keyCode >= vbKeyF1 && keyCode <= vbKeyF1 + 23) return Qt::Key_F1 + (keyCode - vbKeyF1);
    // Where several Qt keys share a code the first in the table wins, so its order matters: 9
    // comes back as Key_Tab, not Key_Backtab, and 13 as Key_Return, not Key_Enter.
    for (const Pair& p : kSpecial)
        if (p.code == keyCode) return p.qt;
    return 0;
}

// The masks add up: Shift with Alt gives 1 + 4 = 5, which ModificadoresQt splits again, ignoring
// other bits.
int EstadoShift(Qt::KeyboardModifiers modifiers) {
    int shift = 0;
    if (modifiers & Qt::ShiftModifier) shift |= vbShiftMask;
    if (modifiers & Qt::ControlModifier) shift |= vbCtrlMask;
    if (modifiers & Qt::AltModifier) shift |= vbAltMask;
    return shift;
}

Qt::KeyboardModifiers ModificadoresQt(int shift) {
    Qt::KeyboardModifiers m;
    if (shift & vbShiftMask) m |= Qt::ShiftModifier;
    if (shift & vbCtrlMask) m |= Qt::ControlModifier;
    if (shift & vbAltMask) m |= Qt::AltModifier;
    return m;
}

int CodigoTecla(const QKeyEvent& event) { return CodigoTecla(event.key()); }

int EstadoShift(const QKeyEvent& event) { return EstadoShift(event.modifiers()); }

int BotonRaton(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

int CaracterTecla(const QKeyEvent& event) {
    // This comes before the switch, so even Enter or Esc answers 0 with Ctrl or Alt held.
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return 0;
    switch (event.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return vbKeyReturn;
        case Qt::Key_Escape:
            return vbKeyEscape;
        case Qt::Key_Backspace:
            return vbKeyBack;
        case Qt::Key_Tab:
            return vbKeyTab;
        case Qt::Key_Delete:
            // The desktop reports Delete as a key, never as a typed
            // character, so no editor opens on it holding a DEL.
            return 0;
        default:
            break;
    }
    const QString text = event.text();
    // A key with no text, or with text of more than one UTF-16 unit such as a surrogate pair, does
    // not fit one character code and answers 0.
    if (text.size() != 1) return 0;
    return text.at(0).unicode();
}

bool LetraConAlt(const QKeyEvent& event) {
    const Qt::KeyboardModifiers m = event.modifiers();
    // Ctrl together with Alt is let through here, so text typed with AltGr still reaches the box.
    if (!(m & Qt::AltModifier) || (m & Qt::ControlModifier)) return false;
    const QString text = event.text();
    return !text.isEmpty() && text.at(0).isPrint();
}

// The box is the filter's parent, so the filter is freed with it; each call installs another one.
void SinLetraConAlt(QWidget& caja) { caja.installEventFilter(new FiltroLetraConAlt(&caja)); }

void AtiendePendientes() {
    // User input is left in the queue here, which is why the wake-up has to follow.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    DespiertaEntrada();
}

void DespiertaEntrada() {
    // The event loop does not look again at input it was told to pass over
    // until something wakes it: without this, keys typed ahead would wait
    // for the next key or click to be handled.
    if (QAbstractEventDispatcher* despachador = QAbstractEventDispatcher::instance()) despachador->wakeUp();
}

}  // namespace Ui
