#pragma once

#include <QString>

#include "platform/db/conexion_bd.h"

// Connections, login, workstation and launch parameter.

// The main database connection and the statistics one, created on first use.
Db::ConexionBD& gConexion();
Db::ConexionBD& gConexionEstadisticas();

extern QString gUsuarioLogeado;      // the logged-in user of the suite
extern QString gIdCaja;              // the cash box ("1" unless the parameter line gives one)
extern QString gParametroAdicional;  // the launch parameter
extern QString gClaveEquipo;         // COMPUTER|USER, upper case, at most 50 characters
extern QString gMenu;                // the "@Menu" item of the parameter line (kept, not used here)
extern qint16 gTimeOut;              // command time-out of the main connection, in seconds
extern QString gCadenaODBC;          // "DSN=db; UID=user; PWD=password": the printing's connection text
extern qint32 gIdControlAcceso;      // id of the access-log row this run wrote (0 until then)
extern QString gArchivoAyuda;        // the program's help file, in the program folder
