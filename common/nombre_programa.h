#pragma once

#include <QString>

namespace ModGlobal {

// The running program's executable name, without folder or extension.
QString NombreEjecutable();

}  // namespace ModGlobal
