#pragma once

#include <QString>
#include <QTabWidget>

namespace Ui {

// The tabbed box: tabs by index from 0, with the members the voucher routines
// reach by name (TabVisible, TabCaption, Tab).
class TabControl : public QTabWidget {
    Q_OBJECT
    Q_PROPERTY(int Tab READ Tab WRITE setTab)
    Q_PROPERTY(int Tabs READ Tabs)

public:
    explicit TabControl(QWidget* parent = nullptr) : QTabWidget(parent) {}

    int Tab() const { return currentIndex(); }
    void setTab(int index) { setCurrentIndex(index); }
    int Tabs() const { return count(); }
    Q_INVOKABLE bool TabVisible(int index) const { return isTabVisible(index); }
    Q_INVOKABLE void setTabVisible(int index, bool visible) { QTabWidget::setTabVisible(index, visible); }
    Q_INVOKABLE QString TabCaption(int index) const { return tabText(index); }
    Q_INVOKABLE void setTabCaption(int index, const QString& caption) { setTabText(index, caption); }
};

}  // namespace Ui
