#pragma once

#include <QLocale>

class QCoreApplication;

namespace Ui {

// Puts the toolkit's own texts (standard buttons, context menus, its
// dialogs) in Spanish, as the rest of the interface: loads the toolkit's
// Spanish translation when the system has it. Returns whether it was found.
bool InstalaTraduccionToolkit(QCoreApplication& app);

// The locale whose names (months, days) a control shows: the desktop's when
// it is a Spanish one, else Spanish. Numbers and dates keep the regional
// settings; this only names things.
QLocale LocaleDeNombres();

}  // namespace Ui
