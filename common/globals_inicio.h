#pragma once

#include "platform/db/conexion_bd.h"

#include <QString>

// Connections, login, workstation and launch parameter.

// The main database connection and the statistics one, created on first use.
Db::ConexionBD& gConexion();
Db::ConexionBD& gConexionEstadisticas();

extern QString gUsuarioLogeado;      // the logged-in user of the suite
extern QString gIdCaja;              // the cash box ("1" unless the parameter line gives one)
extern QString gParametroAdicional;  // the launch parameter
extern QString gClaveEquipo;         // COMPUTER|USER, upper case, at most 50 characters
