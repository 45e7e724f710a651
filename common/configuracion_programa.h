#pragma once

#include <QString>

// The program's own settings, which belong to this installation rather than
// to the suite: each is read from its environment variable, else from its
// key in the file "fermiat.conf" beside the program (INI form), else it takes
// its default. Logins live here so that no password is built into the code.
namespace ModGlobal {

// The file of the program's own settings.
QString ArchivoConfiguracionPrograma();

// The statistics database and its login.
//   FERMIAT_STATS_DB        [Estadisticas] BaseDatos   default "PX_VORLUMBIQENT"
//   FERMIAT_STATS_USER      [Estadisticas] Usuario     default "PX_VORLUMBIQENT"
//   FERMIAT_STATS_PASSWORD  [Estadisticas] Clave       default "PX_VORLUMBIQENT"
QString BaseEstadisticas();
QString UsuarioEstadisticas();
QString ClaveEstadisticas();

// The login that the workstation INI's database section falls back on when
// it lacks one (in clear; the INI itself stores it encoded).
//   FERMIAT_INI_USER      [LoginIni] Usuario  default "Quorvel"
//   FERMIAT_INI_PASSWORD  [LoginIni] Clave    default "quorvel"
QString UsuarioIniPorDefecto();
QString ClaveIniPorDefecto();

// The device of serial port number n (COMn of the order-printer file), such
// as /dev/ttyUSB0; empty when the port is not mapped (there is no default).
//   FERMIAT_COM<n>   [PuertosSerie] COM<n>
QString DispositivoPuertoSerie(int numero);

}  // namespace ModGlobal
