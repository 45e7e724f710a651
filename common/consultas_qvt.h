#pragma once

#include <QList>
#include <QString>

#include "platform/visor/consultas_qvt.h"

// The program's default look-up definitions and the writer of a new
// definitions file; the file's format is the pick list's (Visor).
namespace ModGlobal {

// The eleven definitions a new file holds, in their order.
QList<Visor::RegistroConsulta> DefinicionesConsultas();

// Writes the default definitions to the file at `ruta`, each at the record
// after the file's last whole record (a missing file is created, an existing
// one is not emptied). A failure to open or write raises an error; the records
// written before it stay in the file.
void CreaArchivoConsultas(const QString& ruta);
// The same at the path the pick list holds (VisorConsultas::ArchivoConsultas).
void CreaArchivoConsultas();

}  // namespace ModGlobal
