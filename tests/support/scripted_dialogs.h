#pragma once

#include "platform/ui/dialogs.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

// The dialog service of the tests: every message box is recorded and answered
// from a queue; a box that no test expected fails the running test. Modal
// windows are handed to queued callbacks that act on them before they close.
class ScriptedDialogs final : public Ui::DialogService {
public:
    struct Box {
        QString text;
        int buttons = 0;  // the button set of the style
        int icon = 0;     // the icon of the style
        int style = 0;    // the whole style as given
        QString title;
    };
    using ModalAction = std::function<void(QWidget&)>;

    // Answer for the next message box.
    void answer(int answer);
    void answers(std::initializer_list<int> list);
    // Text for the next input box (an empty text stands for Cancel).
    void input(const QString& text);
    // Action for the next modal window; it runs while the window is "shown".
    void modal(ModalAction action);
    // Action for the next message box; it runs while the box is "shown",
    // before it is answered.
    void onBox(std::function<void()> action);
    // Who answers what nothing was queued for: a box, an input box, a modal
    // window. A test that decides as it goes (the random storekeeper) sets
    // them; without them such a box fails the running test, as before.
    void answerWith(std::function<int(const Box&)> responder) { responder_ = std::move(responder); }
    void inputWith(std::function<QString(const QString&)> responder) { inputResponder_ = std::move(responder); }
    void modalWith(ModalAction action) { modalResponder_ = std::move(action); }

    const std::vector<Box>& boxes() const { return boxes_; }
    QStringList texts() const;
    const QStringList& inputPrompts() const { return inputPrompts_; }
    int pendingAnswers() const { return int(answers_.size()); }
    void clear();

    int msgBox(const QString& prompt, int style, const QString& title) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
    int showModal(QWidget& window) override;

    // More Retry answers in a row than this stop the script: the box answers
    // Abort and the test fails, so a handler that retries for ever ends.
    static constexpr int MaxRetriesInARow = 20;

private:
    std::deque<int> answers_;
    std::deque<QString> inputs_;
    std::deque<ModalAction> modals_;
    std::deque<std::function<void()>> boxActions_;
    std::vector<Box> boxes_;
    QStringList inputPrompts_;
    int retriesInARow_ = 0;
    std::function<int(const Box&)> responder_;
    std::function<QString(const QString&)> inputResponder_;
    ModalAction modalResponder_;
};

// Installs a fresh scripted service for the lifetime of the object (one per test).
class ScriptedDialogsScope {
public:
    ScriptedDialogsScope();
    ~ScriptedDialogsScope();
    ScriptedDialogs& operator*() { return *dialogs_; }
    ScriptedDialogs* operator->() { return dialogs_.get(); }

private:
    std::shared_ptr<ScriptedDialogs> dialogs_;
    std::shared_ptr<ScriptedDialogs> previous_;
};

// The scripted service installed by the test main for every test.
ScriptedDialogs& scriptedDialogs();
