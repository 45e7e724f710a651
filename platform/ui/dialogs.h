#pragma once

#include <QString>

#include <memory>

class QWidget;

// Message boxes, input boxes and modal windows all go through one service, so
// the desktop build shows real dialogs and tests answer them from a script.
namespace Ui {

// Button sets, icons and default buttons of a message-box style.
enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};

// Answers of a message box.
enum MsgBoxAnswer : int {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7,
};

class DialogService {
public:
    virtual ~DialogService() = default;
    // Shows a message box; returns the answer number.
    virtual int msgBox(const QString& prompt, int style, const QString& title) = 0;
    // Asks for one text; returns "" when cancelled.
    virtual QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) = 0;
    // Shows a window modally and returns when it closes; returns its result code
    // (QDialog::Accepted or Rejected for dialogs, 0 for other windows).
    virtual int showModal(QWidget& window) = 0;
};

// The service in force; the desktop one unless another was installed.
DialogService& dialogService();
// Installs a service (tests install a scripted one); nullptr restores the desktop one.
void setDialogService(std::shared_ptr<DialogService> service);

int MsgBox(const QString& prompt, int style = vbOKOnly, const QString& title = QString());
QString InputBox(const QString& prompt, const QString& title = QString(), const QString& defaultText = QString());
int ShowModal(QWidget& window);

// Nothing may wait on the user while a write transaction is open: every
// other workstation would wait behind it. While an object of this class
// lives, no message box, input box or modal window is shown:
// - a message box is kept, to be shown once the hold ends, and answered at
//   once: a box with one button by it, a question by the answer that closing
//   it gives (No, Cancel, Abort). An error reporter's question is thus
//   answered "leave": no step is repeated or passed over inside the
//   transaction, and the procedure ends with its default result;
// - an input box answers as cancelled, a modal window is not shown and
//   answers as cancelled (nothing of either can be shown later).
// When the outermost hold ends (or Muestra is called on it), the boxes kept
// are shown in order, each with its text, icon and title and an OK button;
// a box kept more than once (same text, title and icon) is shown once.
// Holds nest: an inner one shows nothing and leaves the outer one in force.
// An error reporter that writes the answer to a log asks Activos() first:
// a box kept is no answer of the user's.
class AvisosRetenidos {
public:
    AvisosRetenidos();
    ~AvisosRetenidos();
    AvisosRetenidos(const AvisosRetenidos&) = delete;
    AvisosRetenidos& operator=(const AvisosRetenidos&) = delete;

    // Ends this hold now; when it was the outermost, shows what was kept.
    void Muestra();
    // The questions answered without the user since this hold began: each
    // is a procedure that asked what to do and was told to leave.
    int Respondidas() const;
    // Whether a hold is in force.
    static bool Activos();
    // The questions answered without the user since the outermost hold in
    // force began (0 when none is).
    static int RespondidasEnCurso();

private:
    bool activo_ = true;
    int respondidasAlEmpezar_ = 0;
};

// The button set (low four bits) and the icon (bits 4 to 6) of a style.
inline int buttonsOf(int style) { return style & 0x0F; }
inline int iconOf(int style) { return style & 0x70; }

}  // namespace Ui
