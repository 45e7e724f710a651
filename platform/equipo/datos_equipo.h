#pragma once

#include <QString>

// What the system needs to know of the workstation: its name, the name of the
// user logged in to it, and a temporary folder where this user may create files.
namespace DatosEquipo {

// The computer's host name.
QString NombreEquipo();

// The login name of the user running the program, as the system reports it
// for the process's user id (not taken from the environment).
QString UsuarioWindows();

// The system's temporary folder, without a trailing "/": TMPDIR when it
// names a folder this user may create files in, else /tmp. A TMPDIR that is
// missing, relative or not writable is passed over, never taken as the
// working folder (as Qt's temporary path would be).
QString TemporalDelSistema();

// A temporary folder of this user alone, with a trailing "/": the folder
// "fermiat-<uid>" under the system's temporary folder (TemporalDelSistema),
// created with mode 0700 when missing. When that name is taken by something that is not a
// private folder of this user (another user's folder, a link), a private
// folder under the user's cache folder is used instead. Always an absolute
// path; empty only when no such folder can be had.
QString CarpetaTemporal();

}  // namespace DatosEquipo
