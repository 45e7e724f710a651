/*
 * Hands the error to the main connection, returning its answer unchanged.
 */
#include "voucher_class/errores_cptes.h"

#include "common/globals.h"

int ReportaErrorCptes(const AppError& error, const QString& rutina) { return gConexion().RegistraError(error, rutina); }
