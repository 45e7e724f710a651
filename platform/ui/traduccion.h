#pragma once

class QCoreApplication;

namespace Ui {

// Puts the toolkit's own texts (standard buttons, context menus, its
// dialogs) in Spanish, as the rest of the interface: loads the toolkit's
// Spanish translation when the system has it. Returns whether it was found.
bool InstalaTraduccionToolkit(QCoreApplication& app);

}  // namespace Ui
