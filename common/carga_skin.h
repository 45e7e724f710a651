#pragma once

#include <QString>

class QWidget;

namespace ModGlobal {

// The skin files the suite knows, by skin number (below the program folder),
// and the settings file each one takes (empty for none). Any number not in
// the table gives the Office 2007 skin.
struct ArchivoSkin {
    QString skin;
    QString ajustes;
};
ArchivoSkin ArchivoDeSkin(int numero);

// Loads on the window's skin control (SkinFramework1) the skin chosen for the
// Windows user and database (key "Styles" of the section user "_" database
// "Styles" of ZM714QK.INI, default 4) and applies it to the window. Sets
// gEstiloSkin. Nothing is caught here: a failure reaches the caller.
void CargaSkin(QWidget& ventana);

}  // namespace ModGlobal
