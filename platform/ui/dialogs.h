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

// The button set (low four bits) and the icon (bits 4 to 6) of a style.
inline int buttonsOf(int style) { return style & 0x0F; }
inline int iconOf(int style) { return style & 0x70; }

}  // namespace Ui
