#pragma once

#include <QColor>
#include <QGroupBox>
#include <QPainter>
#include <QString>

namespace Ui {

// A frame: a captioned box holding other controls. Disabling it makes every
// control inside unreachable, although each keeps its own Enabled. A frame
// given a back colour paints it under its border and caption whatever the
// window's skin (a skin's style sheet draws only a frame's border and resets
// its palette), so a frame that lies over a list hides the list's rows;
// without one it is see-through.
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
    QColor BackColor() const { return backColor_; }
    void setBackColor(const QColor& color) {
        backColor_ = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        if (backColor_.isValid()) QPainter(this).fillRect(rect(), backColor_);
        QGroupBox::paintEvent(event);
    }

private:
    QColor backColor_;
};

}  // namespace Ui
