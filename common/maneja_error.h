#pragma once

#include <QString>

#include "platform/error.h"
#include "platform/steps.h"

namespace ModGlobal {

// The message-box style of the error reporter unless the caller gives one:
// Abort, Retry and Ignore with the stop icon.
constexpr int BotonesManejaError = 18;

// The error reporter of the module procedures: shows the error in a message
// box titled with its source and the routine, appends one line with the
// error and the answer to the error log QVERR.LOG in the temporary folder,
// and returns the answer (4 Retry, 5 Ignore, 3 Abort, ...), or 0 without a
// box or a line when the error number is 0. It reports nothing of its own:
// a log that cannot be written does not stop the box.
int ManejaError(const AppError& error, int Botones = BotonesManejaError, const QString& Rutina = QString());

// Appends one line with the routine and the message to the error log and
// shows nothing: what a routine refused or could not do without asking the
// operator, kept where the operator looks for errors. Never fails.
void AnotaEnLog(const QString& Rutina, const QString& Mensaje);

// A reporter for Steps::run that hands each failure to ManejaError with the
// routine's name, so a procedure's handler follows the error-answer convention.
Steps::Reporter ReportaConManejaError(const QString& Rutina, int Botones = BotonesManejaError);

// The folder of the error log, ending in a separator: the value of the
// environment variable "tmp" when "temp" is not empty, otherwise (or when
// that is blank) this user's private temporary folder. Empty when none can be had.
QString CarpetaLogErrores();
// The full path of the error log.
QString RutaLogErrores();

}  // namespace ModGlobal
