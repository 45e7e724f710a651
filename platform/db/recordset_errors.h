#pragma once

#include <QString>

#include "platform/error.h"

// The errors every kind of recordset raises, with the platform's numbers.
namespace Db {

AppError errorRecordsetCerrado();      // 3704: the recordset is closed
AppError errorSinRegistroActual();     // 3021: at BOF or EOF, or on a deleted row
AppError errorNoActualizable();        // 3251: a read-only recordset asked to write
AppError errorCampoNoEncontrado(const QString& campo);  // 3265: no such field

}  // namespace Db
