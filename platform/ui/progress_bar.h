#pragma once

#include <QElapsedTimer>
#include <QProgressBar>

namespace Ui {

// A progress bar with Min, Max and Value (0 to 100 and 0 when created); it
// shows the bar alone, without a percentage text.
class ProgressBar : public QProgressBar {
    Q_OBJECT
    Q_PROPERTY(int Min READ Min WRITE setMin)
    Q_PROPERTY(int Max READ Max WRITE setMax)
    Q_PROPERTY(int Value READ Value WRITE setValue)

public:
    explicit ProgressBar(QWidget* parent = nullptr) : QProgressBar(parent) {
        setRange(0, 100);
        setValue(0);
        setTextVisible(false);
    }

    int Min() const { return minimum(); }
    void setMin(int min) { setMinimum(min); }
    int Max() const { return maximum(); }
    void setMax(int max) { setMaximum(max); }
    int Value() const { return value(); }
    // A bar moved on every row of a long read would be drawn at every step
    // and cost more than the read: it is drawn at once at most every 40 ms,
    // and otherwise when the event loop next runs.
    void setValue(int valor) {
        if (!isVisible() || (dibujada_.isValid() && dibujada_.elapsed() < kIntervaloMs)) {
            const bool dibujaba = updatesEnabled();
            setUpdatesEnabled(false);
            QProgressBar::setValue(valor);
            setUpdatesEnabled(dibujaba);
            return;
        }
        QProgressBar::setValue(valor);
        dibujada_.start();
    }

private:
    static constexpr int kIntervaloMs = 40;
    QElapsedTimer dibujada_;
};

}  // namespace Ui
