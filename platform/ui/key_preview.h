#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace Ui {

// A window's key preview: every key pressed in the window reaches the
// handler before the control that has the focus. A handler that sets the key
// code to 0 uses the key up; the control does not see it.
class KeyPreview : public QObject {
public:
    using Handler = std::function<void(int& keyCode, int shift)>;

    // Lives as long as the window.
    KeyPreview(QWidget* window, Handler handler);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> window_;
    Handler handler_;
    // The key press last handed to the handler, its key and the control it
    // was on (a modifier's press and the key's own may share an address).
    const QEvent* visto_ = nullptr;
    int teclaVista_ = 0;
    QPointer<QWidget> receptor_;
    // The handler is running: a release that arrives meanwhile (the handler
    // let pending events run) does not end the press, which has yet to
    // finish travelling.
    bool manejando_ = false;
};

}  // namespace Ui
