/*
 * Plays the user for code that opens message boxes, input boxes or modal windows. Each request
 * takes the front of its own queue; when that is empty it goes to the responder set for its kind,
 * and with neither it fails the running test and returns a cancelling or zero result. One shared
 * slot holds the installed service, and a scope swaps in its own and later puts the former one
 * back.
 */
#include "support/scripted_dialogs.h"

#include <QDialog>
#include <QWidget>
#include <gtest/gtest.h>

void ScriptedDialogs::answer(int a) { answers_.push_back(a); }

void ScriptedDialogs::answers(std::initializer_list<int> list) {
    for (int a : list) answers_.push_back(a);
}

void ScriptedDialogs::input(const QString& text) { inputs_.push_back(text); }

void ScriptedDialogs::modal(ModalAction action) { modals_.push_back(std::move(action)); }

QStringList ScriptedDialogs::texts() const {
    QStringList out;
    for (const auto& b : boxes_) out << b.text;
    return out;
}

// Responders set with answerWith, inputWith and modalWith survive this; only queues, records and
// the retry count are reset.
void ScriptedDialogs::clear() {
    answers_.clear();
    inputs_.clear();
    modals_.clear();
    boxActions_.clear();
    boxes_.clear();
    inputPrompts_.clear();
    retriesInARow_ = 0;
}

void ScriptedDialogs::onBox(std::function<void()> action) { boxActions_.push_back(std::move(action)); }

int ScriptedDialogs::msgBox(const QString& prompt, int style, const QString& title) {
    boxes_.push_back({prompt, Ui::buttonsOf(style), Ui::iconOf(style), style, title});
    if (!boxActions_.empty()) {
        // Taken off the queue before it runs, so an action that opens another box does not run
        // itself again. It also runs before the answer is looked up, so it can still queue one for
        // this box.
        const std::function<void()> action = std::move(boxActions_.front());
        boxActions_.pop_front();
        action();
    }
    if (answers_.empty() && responder_) return responder_(boxes_.back());
    if (answers_.empty()) {
        ADD_FAILURE() << "Unexpected message box: \"" << prompt.toStdString() << "\" titled \""
                      << title.toStdString() << "\"";
        return Ui::vbCancel;
    }
    int a = answers_.front();
    answers_.pop_front();
    if (a == Ui::vbRetry) {
        // Twenty queued Retry answers in a row pass; the 21st fails the test, drops the remaining
        // answers and returns Abort. Answers from the responder return earlier and are not
        // counted.
        if (++retriesInARow_ > MaxRetriesInARow) {
            ADD_FAILURE() << "Retry answered more than " << MaxRetriesInARow << " times in a row: \""
                          << prompt.toStdString() << "\"";
            answers_.clear();
            return Ui::vbAbort;
        }
    } else {
        retriesInARow_ = 0;
    }
    return a;
}

QString ScriptedDialogs::inputBox(const QString& prompt, const QString&, const QString&) {
    inputPrompts_ << prompt;
    if (inputs_.empty() && inputResponder_) return inputResponder_(prompt);
    if (inputs_.empty()) {
        ADD_FAILURE() << "Unexpected input box: \"" << prompt.toStdString() << "\"";
        return QString();
    }
    QString text = inputs_.front();
    inputs_.pop_front();
    return text;
}

int ScriptedDialogs::showModal(QWidget& window) {
    if (modals_.empty() && modalResponder_) {
        window.show();
        modalResponder_(window);
        window.hide();
        if (auto* d = qobject_cast<QDialog*>(&window)) return d->result();
        return 0;
    }
    if (modals_.empty()) {
        ADD_FAILURE() << "Unexpected modal window: " << window.objectName().toStdString();
        if (qobject_cast<QDialog*>(&window)) return QDialog::Rejected;
        return 0;
    }
    ModalAction action = std::move(modals_.front());
    modals_.pop_front();
    // The window is shown without an event loop of its own, and the action runs synchronously. If
    // it calls accept() or done(), the code stays in the dialog's result() after hiding.
    window.show();
    action(window);
    window.hide();
    if (auto* d = qobject_cast<QDialog*>(&window)) return d->result();
    return 0;
}

namespace {
std::shared_ptr<ScriptedDialogs>& installed() {
    static std::shared_ptr<ScriptedDialogs> s;
    return s;
}
}  // namespace

ScriptedDialogs& scriptedDialogs() {
    // A reference to the slot itself, so the assignment below installs the service for later calls
    // too.
    auto& s = installed();
    if (!s) {
        s = std::make_shared<ScriptedDialogs>();
        Ui::setDialogService(s);
    }
    return *s;
}

ScriptedDialogsScope::ScriptedDialogsScope() : dialogs_(std::make_shared<ScriptedDialogs>()) {
    previous_ = installed();
    installed() = dialogs_;
    Ui::setDialogService(dialogs_);
}

ScriptedDialogsScope::~ScriptedDialogsScope() {
    if (dialogs_->pendingAnswers() > 0)
        ADD_FAILURE() << dialogs_->pendingAnswers() << " scripted answer(s) were never asked for";
    // Scopes must end in reverse order of creation, since each one restores what it found.
    installed() = previous_;
    Ui::setDialogService(previous_);
}
