#pragma once

#include <QString>

// The access log: one Control_Acceso row per start of the program (computer,
// user, form, task, entry time), and the exit time stamped on it at the end
// of a run. gIdControlAcceso keeps the id of the row written.
namespace ModGlobal {

// Writes the entry row. An empty Formulario means the program's executable
// name. The task is the menu entry under which the user's tasks list the
// form. Nothing is reported here: a failing look-up leaves the task empty;
// a failing insert leaves no row (the script runner shows and logs its
// error) and gIdControlAcceso as it was.
void RegistraIngreso(const QString& Formulario = QString());

// Stamps the exit time on this run's row, once; any failure is shown in a
// box titled with the program's title.
void RegistraEgreso();

// The end of a run: stamps the exit time and releases the process-wide
// library objects and the main connection (a later use creates them anew).
// The statistics connection and the pick list are left to the end of the process.
void LiberaObjetosGlobales();

// The task name given to a user whose tasks do not list the form: "Menu
// Principal" for the suite's main menu program, the executable name for the
// database owner or the supervisor, else empty.
QString TareaSinMenu(const QString& ejecutable, const QString& usuarioConexion, const QString& baseDatos);

}  // namespace ModGlobal
