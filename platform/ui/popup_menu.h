#pragma once

#include <functional>

class QAction;
class QMenu;

// A window's popup-menu operation: shows a menu at the mouse position and
// returns only after the user has chosen an item or dismissed the menu; the
// chosen item has been triggered (its handler has run) by then.
namespace Ui {

// Stands in for the user in tests: given the menu, returns the item to choose,
// or nullptr to dismiss it.
using PopupChooser = std::function<QAction*(QMenu&)>;

void PopupMenu(QMenu& menu);

// Installs a chooser in place of the real popup; an empty one restores it.
void setPopupChooser(PopupChooser chooser);

// True when a user could choose the item in the popup of the menu: the item
// and every submenu on the way to it are visible and enabled, and it is
// neither a separator nor a submenu of its own.
bool isChoosable(QMenu& menu, const QAction& item);

}  // namespace Ui
