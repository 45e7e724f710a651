#pragma once

#include <QLabel>
#include <QList>
#include <QPointer>
#include <QStatusBar>
#include <QString>

namespace Ui {

class StatusBar;

// How a panel takes its width.
enum PanelAutoSize : int { sbrNoAutoSize = 0, sbrSpring = 1, sbrContents = 2 };

// One panel of a status bar: a handle on its label.
class Panel {
public:
    Panel() = default;
    explicit Panel(QLabel* label) : label_(label) {}

    bool isNull() const { return !label_; }
    QString Key() const;
    QString Text() const;
    void setText(const QString& text);
    QString ToolTipText() const;
    void setToolTipText(const QString& text);
    // Width in twips.
    int Width() const;
    void setWidth(int twips);
    int AutoSize() const;
    void setAutoSize(int mode);

private:
    QPointer<QLabel> label_;
};

// The status bar with panels addressed by index (from 1) or by key (compared
// without regard to case).
class StatusBar : public QStatusBar {
    Q_OBJECT
public:
    class PanelList {
    public:
        explicit PanelList(StatusBar* bar) : bar_(bar) {}
        // Adds a panel at `index` (from 1; -1 at the end). A key already there
        // raises error 35602.
        Panel Add(int index = -1, const QString& key = QString(), const QString& text = QString(), int width = 1440,
                  int autoSize = sbrNoAutoSize);
        int Count() const;
        // By index (error 35600 outside) or by key (error 35601 when absent).
        Panel Item(int index) const;
        Panel Item(const QString& key) const;
        Panel Find(const QString& key) const;
        void Remove(int index);
        void Clear();

    private:
        StatusBar* bar_;
    };

    explicit StatusBar(QWidget* parent = nullptr);

    PanelList Panels() { return PanelList(this); }
    const PanelList Panels() const { return PanelList(const_cast<StatusBar*>(this)); }

    // The same by name, for routines that reach a status bar at run time.
    Q_INVOKABLE int panelCount() const { return Panels().Count(); }
    Q_INVOKABLE QString panelKey(int index) const { return Panels().Item(index).Key(); }
    Q_INVOKABLE QString panelText(int index) const { return Panels().Item(index).Text(); }
    Q_INVOKABLE void setPanelText(int index, const QString& text) { Panels().Item(index).setText(text); }

private:
    friend class Panel;
    void relayout();
    QList<QPointer<QLabel>> panels_;
};

}  // namespace Ui
