#pragma once

#include <QIcon>
#include <QString>

class QWidget;

namespace ModGlobal {

// The common look of a window, called by every load handler: the program's
// icon and the toolbar style on the window's toolbars (Barnix1, TBarRep1),
// found by name; a window without them gets the icon alone, and a window of
// type FrmMdi gets only the icon. Nothing here is ever reported.
void ConfiguraFormulario(QWidget& ventana);

// The program's icon.
QIcon IconoPrograma();

}  // namespace ModGlobal
