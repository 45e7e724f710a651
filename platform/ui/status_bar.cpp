/*
 * Keeps a status bar's panels as labels in one ordered list and hands out light handles on them. A
 * panel's key, size mode and requested width live as dynamic properties on its label, so every
 * handle on the same label sees the same state. Adding a panel inserts its label and then sets its
 * size mode, which ends by laying the whole bar out again in list order.
 */
#include "platform/ui/status_bar.h"

#include <QLabel>

#include "platform/error.h"
#include "platform/ui/twips.h"

namespace Ui {

namespace {
constexpr char kKey[] = "PanelKey";
constexpr char kAutoSize[] = "PanelAutoSize";
constexpr char kWidth[] = "PanelWidth";
}  // namespace

QString Panel::Key() const { return label_ ? label_->property(kKey).toString() : QString(); }
QString Panel::Text() const { return label_ ? label_->text() : QString(); }

void Panel::setText(const QString& text) {
    if (label_) label_->setText(text);
}

QString Panel::ToolTipText() const { return label_ ? label_->toolTip() : QString(); }

void Panel::setToolTipText(const QString& text) {
    if (label_) label_->setToolTip(text);
}

// The width the label has now, which for a spring panel can exceed the one requested.
int Panel::Width() const { return label_ ? PixelsToTwips(label_->width()) : 0; }

void Panel::setWidth(int twips) {
    if (!label_) return;
    // The request is kept in twips because setAutoSize rebuilds the pixel limits from it.
    label_->setProperty(kWidth, twips);
    const int pixels = TwipsToPixels(twips);
    if (AutoSize() == sbrSpring)
        label_->setMinimumWidth(pixels);
    else
        label_->setFixedWidth(pixels);
}

int Panel::AutoSize() const { return label_ ? label_->property(kAutoSize).toInt() : 0; }

void Panel::setAutoSize(int mode) {
    if (!label_) return;
    label_->setProperty(kAutoSize, mode);
    // A fixed width sets both limits, so they are opened first; otherwise a panel turned from
    // fixed to spring could not grow. sbrContents keeps them open.
    label_->setMinimumWidth(0);
    label_->setMaximumWidth(QWIDGETSIZE_MAX);
    if (mode == sbrSpring) {
        label_->setMinimumWidth(TwipsToPixels(label_->property(kWidth).toInt()));
    } else if (mode == sbrNoAutoSize) {
        label_->setFixedWidth(TwipsToPixels(label_->property(kWidth).toInt()));
    }
    if (auto* bar = qobject_cast<StatusBar*>(label_->parentWidget())) bar->relayout();
}

StatusBar::StatusBar(QWidget* parent) : QStatusBar(parent) { setSizeGripEnabled(false); }

Panel StatusBar::PanelList::Add(int index, const QString& key, const QString& text, int width, int autoSize) {
    // Both checks come before the label is made, so a refused call leaves the bar unchanged.
    // Panels without a key may repeat.
    if (!key.isEmpty() && !Find(key).isNull()) throw AppError(35602, QStringLiteral("Key is not unique in collection"));
    const int count = Count();
    // With 3 panels, 1 to 4 are accepted, and 4 appends just as -1 does.
    if (index != -1 && (index < 1 || index > count + 1)) throw AppError(35600, QStringLiteral("Index out of bounds"));
    auto* label = new QLabel(text, bar_);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setContentsMargins(3, 0, 3, 0);
    label->setTextFormat(Qt::PlainText);
    label->setProperty(kKey, key);
    label->setProperty(kWidth, width);
    bar_->panels_.insert(index == -1 ? count : index - 1, label);
    // Setting its size mode lays the bar out again, with the new panel in it.
    Panel panel(label);
    panel.setAutoSize(autoSize);
    return panel;
}

int StatusBar::PanelList::Count() const { return int(bar_->panels_.size()); }

Panel StatusBar::PanelList::Item(int index) const {
    if (index < 1 || index > Count()) throw AppError(35600, QStringLiteral("Index out of bounds"));
    return Panel(bar_->panels_.at(index - 1));
}

Panel StatusBar::PanelList::Item(const QString& key) const {
    Panel panel = Find(key);
    if (panel.isNull()) throw AppError(35601, QStringLiteral("Element not found"));
    return panel;
}

Panel StatusBar::PanelList::Find(const QString& key) const {
    // Without this, an empty key would match the first panel that has none.
    if (key.isEmpty()) return Panel();
    for (QLabel* label : bar_->panels_)
        if (label && label->property(kKey).toString().compare(key, Qt::CaseInsensitive) == 0) return Panel(label);
    return Panel();
}

void StatusBar::PanelList::Remove(int index) {
    if (index < 1 || index > Count()) throw AppError(35600, QStringLiteral("Index out of bounds"));
    QLabel* label = bar_->panels_.takeAt(index - 1);
    bar_->removeWidget(label);
    // Handles still held on this panel become null and then read as empty or 0.
    delete label;
}

void StatusBar::PanelList::Clear() {
    while (Count() > 0) Remove(Count());
}

// Panels sit left to right in their order; a spring panel takes the spare room.
void StatusBar::relayout() {
    for (QLabel* label : panels_)
        if (label) removeWidget(label);
    for (QLabel* label : panels_) {
        if (!label) continue;
        addWidget(label, label->property(kAutoSize).toInt() == sbrSpring ? 1 : 0);
        // removeWidget hid the label, and addWidget alone does not show it again.
        label->show();
    }
}

}  // namespace Ui
