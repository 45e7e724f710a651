/*
 * Owns the process-wide connections and start-up values.
 */
#include "common/globals_inicio.h"

Db::ConexionBD& gConexion() {
    // Built on the first call, so initialisers in other files never meet it unconstructed.
    static Db::ConexionBD conexion;
    return conexion;
}

Db::ConexionBD& gConexionEstadisticas() {
    static Db::ConexionBD conexion;
    return conexion;
}

QString gUsuarioLogeado;
QString gIdCaja = QStringLiteral("1");
QString gParametroAdicional;
QString gClaveEquipo;
QString gMenu;
qint16 gTimeOut = 0;
QString gCadenaODBC;
qint32 gIdControlAcceso = 0;
QString gArchivoAyuda;
