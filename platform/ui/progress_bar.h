#pragma once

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
};

}  // namespace Ui
