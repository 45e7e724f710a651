#pragma once

#include <QString>
#include <QStringList>

// The workstation's INI files, read one key at a time (never written here).
namespace ArchivoIni {

// The suite's workstation INI file: toolbar style, login fallback and skins.
inline constexpr char ArchivoSuite[] = "ZM714QK.INI";

// The value of a key of a section of an INI file; the default when the file,
// the section or the key is missing. Sections and keys are matched without
// regard to case; the value is trimmed, and one pair of surrounding quotes is
// removed. A file name without a folder is looked for in the search folders
// (see Carpetas), the first folder holding it wins; its name is matched
// without regard to case as well, as files copied from other systems may come
// in either case.
QString LeeClave(const QString& archivo, const QString& seccion, const QString& clave,
                 const QString& porDefecto = QString());

// The folders searched for a file given without a folder: the program's
// folder, then the user's configuration folder of the program.
QStringList Carpetas();
// Replaces the search folders (tests); an empty list restores the default ones.
void setCarpetas(const QStringList& carpetas);

}  // namespace ArchivoIni
