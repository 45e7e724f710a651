#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// The start-up of the program: the parameter line with which the suite starts
// it, the main and the statistics connections, and what every window relies
// on being set before it loads.
namespace ModGlobal {

// The items of a parameter line. A line holds items key "=" value ";" in any
// order, separated by anything; keys are matched without regard to case.
struct ParametrosLinea {
    QString ParametroAdicional;
    QString Menu;
    QString Server;
    QString DbName;
    QString Usuario;
    QString Password;
    QString UsuarioLogeado;
    QString Caja = QStringLiteral("1");

    bool operator==(const ParametrosLinea&) const = default;
};

// The value of one item: nullopt when the key is not in the line. The line
// is read as items that start at a key ("@Server", "@UsuarioLogeado", ...,
// without regard to case; the longest key that fits), each running to the
// next ";", so a key written inside a value (a password holding "@Caja") is
// part of that value and never an item. The value loses every "=" and is
// trimmed; the first item of a key counts. Without a following ";" the item
// is empty, except "@ParametroAdicional", which then takes the 19
// characters after the key.
std::optional<QString> ItemParametro(const QString& linea, const QString& clave);

// Every item of the line; an item that is not there is empty, except "@Caja",
// which is then "1".
ParametrosLinea LeeParametros(const QString& linea);

// The host inside a server text: what follows the first "/", then what
// precedes the first ":" ("tcp/host:1433" gives "host"); a text with neither
// comes back unchanged.
QString ObtieneNombreServidor(const QString& Servidor);

// The workstation key: the upper-case computer name, "|", the upper-case
// login name, cut to its first 50 characters when it is longer (trimmed).
QString ClaveEquipo(const QString& nombreEquipo, const QString& usuario);

// The process's own parameter line: the program's arguments joined by blanks.
QString LineaComandoProceso();
// Puts a fixed line in its place (tests); nullopt restores the real one.
void setLineaComandoProceso(const std::optional<QString>& linea);

// Has the database the process's parameter line names opened on a thread of
// its own, for the start-up's connection to take; nothing when the line
// leaves the login to ask for or names no local database.
void AnticipaConexion();

// Starts the program: reads the parameter line (LineaComando, or the
// process's line when empty; with UsaIni and no line at all the login comes
// from the workstation INI), opens the main connection (CadenaConexion, when
// not empty, is the connection text handed to the database class; for an
// Oracle server it receives one), the statistics connection, sets the
// time-out and the isolation of the main connection, the report folder, the
// pick list and the look-up definitions file, loads the start-up settings
// and writes the access-log row. When the main connection is already open
// the line is not read again and the rest is redone.
//
// Returns false when the main connection could not be opened: nothing after
// it has run, and the caller must end the process (its reason is
// gConexion().ErrorConexion()). Any other failure but an invalid argument
// ends the start-up silently, and it returns true.
bool IniciaSistema(bool UsaIni, const QString& LineaComando, QString& CadenaConexion, qint16 TipoBase);

// Opens (or re-opens) the statistics connection on the main connection's
// server and sets gTimeOut: the statistics setting "TimeOut", or 360 when it
// is missing, blank or 0 (a blank or 0 one is written as 0), or when the
// statistics database cannot be opened. Failures are silent.
void ConectaEstadisticas();

}  // namespace ModGlobal
