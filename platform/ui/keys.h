#pragma once

#include <QKeyEvent>
#include <Qt>

class QKeyEvent;
class QWidget;

// Key codes as the windows' handlers see them: the desktop's virtual-key
// numbers (Enter 13, Esc 27, arrows 37 to 40, F1 112, ...) and a shift state
// made of 1 Shift, 2 Ctrl and 4 Alt. Handlers receive a code by reference and
// set it to 0 to swallow the key.
namespace Ui {

enum KeyCode : int {
    vbKeyBack = 8,
    vbKeyTab = 9,
    vbKeyReturn = 13,
    vbKeyEscape = 27,
    vbKeySpace = 32,
    vbKeyPageUp = 33,
    vbKeyPageDown = 34,
    vbKeyEnd = 35,
    vbKeyHome = 36,
    vbKeyLeft = 37,
    vbKeyUp = 38,
    vbKeyRight = 39,
    vbKeyDown = 40,
    vbKeyInsert = 45,
    vbKeyDelete = 46,
    vbKey0 = 48,
    vbKeyA = 65,
    vbKeyF1 = 112,
    vbKeyF12 = 123,
};

enum ShiftState : int {
    vbShiftMask = 1,
    vbCtrlMask = 2,
    vbAltMask = 4,
};

// The key code of a Qt key (0 when it has none).
int CodigoTecla(int qtKey);
// The Qt key of a key code (0 when it has none).
int TeclaQt(int keyCode);
// The shift state of Qt modifiers.
int EstadoShift(Qt::KeyboardModifiers modifiers);
Qt::KeyboardModifiers ModificadoresQt(int shift);
// The button number of a mouse button: 1 left, 2 right, 4 middle, 0 any other.
int BotonRaton(Qt::MouseButton button);

// The key code, shift state and typed character of a key event; the
// character is 0 when the key types none. Enter, Esc, Backspace and Tab type
// their control characters, as the desktop reports them; Delete types none.
int CodigoTecla(const QKeyEvent& event);
int EstadoShift(const QKeyEvent& event);
// With Ctrl or Alt held a key types no character.
int CaracterTecla(const QKeyEvent& event);

// Whether a key press is a letter (or any printable character) with Alt
// held: a window's accelerator, never text for a box, whether or not a
// button answers it. Alt with Ctrl is how some desktops report AltGr, which
// does type, and is left alone.
bool LetraConAlt(const QKeyEvent& event);
// Keeps Alt+letter out of a text box that is no TextBox (a TextBox keeps it
// out itself): the box never sees such a key press.
void SinLetraConAlt(QWidget& caja);

// Lets the events that wait run (the focus a move gave, repaints, timers),
// but not the user's: a key or click given ahead, while a key's walk is
// still under way, waits until the walk is over and then goes where the
// walk put the cursor, as it would have if given after it. A walk that lets
// waiting events run asks here rather than the event loop.
void AtiendePendientes();
// After events were let run without the user's, the user's that waited are
// handled as soon as the event loop is back (it is woken for them).
void DespiertaEntrada();

// The key events every control raises the same way. Each raises its event
// through `raise` (which emits the control's signal with the code or
// character by reference) and answers true when the handler swallowed the key
// by setting it to 0; the key event is then accepted.
template <typename Raise>
bool KeyDownSwallowed(QKeyEvent& event, Raise&& raise) {
    int code = CodigoTecla(event);
    if (code == 0) return false;
    raise(code, EstadoShift(event));
    if (code != 0) return false;
    event.accept();
    return true;
}

template <typename Raise>
bool KeyPressSwallowed(QKeyEvent& event, int& ch, Raise&& raise) {
    if (ch == 0) return false;
    raise(ch);
    if (ch != 0) return false;
    event.accept();
    return true;
}

}  // namespace Ui
