/*
 * Resolves each of this installation's own settings through one helper that tries an environment
 * variable, then a key of the INI-form file in the program folder, then a default. The public
 * functions only name the variable, section, key and default. Nothing is cached here, so each call
 * looks the value up again.
 */
#include "common/configuracion_programa.h"

#include <QDir>

#include "common/carpeta_programa.h"
#include "platform/db/schema_setup.h"
#include "platform/ini/archivo_ini.h"

namespace ModGlobal {

namespace {

QString ajuste(const QByteArray& variable, const QString& seccion, const QString& clave, const QString& porDefecto) {
    // A variable that is set but empty still wins, which blanks the setting instead of falling
    // back to the file.
    if (qEnvironmentVariableIsSet(variable.constData())) return qEnvironmentVariable(variable.constData());
    return ArchivoIni::LeeClave(ArchivoConfiguracionPrograma(), seccion, clave, porDefecto);
}

const QString kSeccionEstadisticas = QStringLiteral("Estadisticas");
const QString kSeccionLoginIni = QStringLiteral("LoginIni");
const QString kSeccionPuertosSerie = QStringLiteral("PuertosSerie");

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

// Port 3 looks up FERMIAT_COM3, then key COM3; a value of spaces trims to empty and so counts as
// not mapped.
QString DispositivoPuertoSerie(int numero) {
    const QString clave = QStringLiteral("COM%1").arg(numero);
    return ajuste("FERMIAT_" + clave.toLatin1(), kSeccionPuertosSerie, clave, QString()).trimmed();
}

}  // namespace ModGlobal
