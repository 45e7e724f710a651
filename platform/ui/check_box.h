/*
 * Wraps the toolkit's check box so that its three states read and write as the integers 0, 1 and
 * 2, and its text as Caption, both also reachable as Qt properties.
 */
#pragma once

#include <QCheckBox>
#include <QString>

namespace Ui {

// A check box whose Value is 0 unticked, 1 ticked or 2 greyed (neither).
class CheckBox : public QCheckBox {
    Q_OBJECT
    Q_PROPERTY(int Value READ Value WRITE setValue)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)

public:
    enum : int { vbUnchecked = 0, vbChecked = 1, vbGrayed = 2 };

    explicit CheckBox(QWidget* parent = nullptr) : QCheckBox(parent) {}
    CheckBox(const QString& caption, QWidget* parent = nullptr) : QCheckBox(caption, parent) {}

    int Value() const {
        switch (checkState()) {
            case Qt::Checked:
                return vbChecked;
            case Qt::PartiallyChecked:
                return vbGrayed;
            default:
                return vbUnchecked;
        }
    }
    void setValue(int value) {
        // The third state stays on after a grey value, so later user clicks can reach grey again
        // even once setValue(0) has unticked the box.
        if (value == vbGrayed) setTristate(true);
        // Values other than 1 and 2 untick: after setValue(-1), Value() returns 0.
        setCheckState(value == vbChecked ? Qt::Checked : value == vbGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
    }
    QString Caption() const { return text(); }
    void setCaption(const QString& caption) { setText(caption); }
};

}  // namespace Ui
