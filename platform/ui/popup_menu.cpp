#include "platform/ui/popup_menu.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

namespace Ui {

namespace {

PopupChooser& chooser() {
    static PopupChooser instance;
    return instance;
}

bool reachable(const QMenu& menu, const QAction& item) {
    for (QAction* action : menu.actions()) {
        if (!action->isVisible() || !action->isEnabled() || action->isSeparator()) continue;
        if (action == &item) return action->menu() == nullptr;
        if (QMenu* sub = action->menu(); sub && reachable(*sub, item)) return true;
    }
    return false;
}

}  // namespace

void PopupMenu(QMenu& menu) {
    if (!chooser()) {
        menu.exec(QCursor::pos());
        return;
    }
    // A scripted choice behaves as a click would: only an item the popup shows
    // can be chosen; anything else dismisses the menu.
    QAction* choice = chooser()(menu);
    if (choice && isChoosable(menu, *choice)) choice->trigger();
}

void setPopupChooser(PopupChooser newChooser) { chooser() = std::move(newChooser); }

bool isChoosable(QMenu& menu, const QAction& item) { return reachable(menu, item); }

}  // namespace Ui
