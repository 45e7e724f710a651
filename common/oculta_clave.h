#pragma once

#include <QString>

#include "platform/error.h"

namespace ModGlobal {

// The text with the password of every connection text in it masked
// ("PWD=secret;" becomes "PWD=****;", the same for "Password="), so that an
// error row or log line never carries a password.
QString OcultaClaves(const QString& texto);

// The error with its description masked the same way.
AppError OcultaClaves(const AppError& error);

}  // namespace ModGlobal
