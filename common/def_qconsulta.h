#pragma once

#include <QString>

#include "common/def_qconsulta_columnas.h"

namespace Def_QConsulta {

// The table look-up: chooses the description, key and extra columns of the
// table (EligeColumnas), shows the pick list of its rows and hands back in
// `CampoClave` the key of the picked row ("" when the user cancelled).
//
// The list uses the look-up definitions file (consultas.qvt in the program
// folder) when the file exists and this program is not one of those that do
// without it; then "VT_CLIENTES" and "VT_PROVEEDORES" take the key "CODIGO".
// Without the file the list is shown only when `MostrarSiempre` is set (a
// blank description becoming " * "); otherwise nothing is shown and the
// column parameters hold the names EligeColumnas chose.
//
// `Where` is empty or a clause beginning " WHERE ", written by the program.
// Failures of the list (the statement, the file test) are raised to the caller.
void ConsultaTabla(QString& Tabla, QString& CampoDescripcion, QString& CampoClave, QString& CampoExtra,
                   bool MostrarSiempre, const QString& Where);

// The path of the look-up definitions file: the program folder and "consultas.qvt".
QString RutaArchivoConsultas();

}  // namespace Def_QConsulta
