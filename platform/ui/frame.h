#pragma once

#include <QGroupBox>
#include <QString>

namespace Ui {

// A frame: a captioned box holding other controls. Disabling it makes every
// control inside unreachable, although each keeps its own Enabled.
class Frame : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)

public:
    explicit Frame(QWidget* parent = nullptr) : QGroupBox(parent) {}
    Frame(const QString& caption, QWidget* parent = nullptr) : QGroupBox(caption, parent) {}

    QString Caption() const { return title(); }
    void setCaption(const QString& caption) { setTitle(caption); }
    bool Enabled() const { return isEnabled(); }
};

}  // namespace Ui
