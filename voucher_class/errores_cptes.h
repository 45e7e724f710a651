#pragma once

#include <QString>

#include "platform/error.h"

// The voucher class reports its errors through the main connection's error
// reporter; returns the answer (4 repeat, 5 go on, any other leave).
int ReportaErrorCptes(const AppError& error, const QString& rutina);
