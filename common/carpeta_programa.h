#pragma once

#include <QString>

namespace ModGlobal {

// The folder of the running program (without a trailing separator): where
// the suite's other programs and the program's own files lie.
QString CarpetaPrograma();
// Puts another folder in its place (tests); an empty text restores the real one.
void setCarpetaPrograma(const QString& carpeta);

}  // namespace ModGlobal
