#include "common/configuracion_programa.h"

#include <QDir>

#include "common/carpeta_programa.h"
#include "platform/db/schema_setup.h"
#include "platform/ini/archivo_ini.h"

namespace ModGlobal {

namespace {

QString ajuste(const char* variable, const QString& seccion, const QString& clave, const QString& porDefecto) {
    if (qEnvironmentVariableIsSet(variable)) return qEnvironmentVariable(variable);
    return ArchivoIni::LeeClave(ArchivoConfiguracionPrograma(), seccion, clave, porDefecto);
}

const QString kSeccionEstadisticas = QStringLiteral("Estadisticas");
const QString kSeccionLoginIni = QStringLiteral("LoginIni");

}  // namespace

QString ArchivoConfiguracionPrograma() { return QDir(CarpetaPrograma()).filePath(QStringLiteral("fermiat.conf")); }

QString BaseEstadisticas() {
    return ajuste("FERMIAT_STATS_DB", kSeccionEstadisticas, QStringLiteral("BaseDatos"), Db::kBaseEstadisticas);
}

QString UsuarioEstadisticas() {
    return ajuste("FERMIAT_STATS_USER", kSeccionEstadisticas, QStringLiteral("Usuario"), Db::kBaseEstadisticas);
}

QString ClaveEstadisticas() {
    return ajuste("FERMIAT_STATS_PASSWORD", kSeccionEstadisticas, QStringLiteral("Clave"), Db::kBaseEstadisticas);
}

QString UsuarioIniPorDefecto() {
    return ajuste("FERMIAT_INI_USER", kSeccionLoginIni, QStringLiteral("Usuario"), QStringLiteral("Quorvel"));
}

QString ClaveIniPorDefecto() {
    return ajuste("FERMIAT_INI_PASSWORD", kSeccionLoginIni, QStringLiteral("Clave"), QStringLiteral("quorvel"));
}

}  // namespace ModGlobal
