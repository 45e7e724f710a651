#include "platform/equipo/datos_equipo.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <cerrno>

namespace DatosEquipo {

namespace {

// Makes sure `ruta` is a folder owned by this user that nobody else can
// enter, creating it with mode 0700 when missing. A link is never followed.
bool carpetaPrivada(const QString& ruta) {
    const QByteArray nativa = QFile::encodeName(ruta);
    if (::mkdir(nativa.constData(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st {};
    if (::lstat(nativa.constData(), &st) != 0) return false;
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return false;
    if ((st.st_mode & 077) != 0 && ::chmod(nativa.constData(), 0700) != 0) return false;
    return true;
}

QString conBarra(const QString& ruta) { return ruta.endsWith(QLatin1Char('/')) ? ruta : ruta + QLatin1Char('/'); }

}  // namespace

QString NombreEquipo() { return QSysInfo::machineHostName(); }

QString UsuarioWindows() {
    // Looking a user up reads the system's user database (files opened and
    // read at every call); a save asks for it each time. The name is kept
    // for the user the process runs as, and looked up again only if that
    // changes.
    struct Visto {
        uid_t uid = 0;
        QString nombre;
    };
    thread_local Visto visto;
    const uid_t uid = ::geteuid();
    if (visto.nombre.isEmpty() || visto.uid != uid) {
        const passwd* pw = ::getpwuid(uid);
        visto = {uid, pw && pw->pw_name ? QString::fromLocal8Bit(pw->pw_name) : QString::number(uid)};
    }
    return visto.nombre;
}

QString TemporalDelSistema() {
    const QString tmpdir = qEnvironmentVariable("TMPDIR");
    if (QDir::isAbsolutePath(tmpdir) && QFileInfo(tmpdir).isDir() &&
        ::access(QFile::encodeName(tmpdir).constData(), W_OK | X_OK) == 0)
        return QDir::cleanPath(tmpdir);
    return QStringLiteral("/tmp");
}

QString CarpetaTemporal() {
    const QString nombre = QStringLiteral("fermiat-%1").arg(::geteuid());
    const QString comun = QDir(TemporalDelSistema()).filePath(nombre);
    if (carpetaPrivada(comun)) return conBarra(comun);

    // The shared name is taken (or the folder cannot be made): the user's
    // own cache folder (an XDG_CACHE_HOME that is no absolute path is
    // ignored, as the standard says).
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (!QDir::isAbsolutePath(cache)) {
        const passwd* pw = ::getpwuid(::geteuid());
        const QString casa = pw && pw->pw_dir ? QFile::decodeName(pw->pw_dir) : QDir::homePath();
        if (!QDir::isAbsolutePath(casa)) return QString();
        cache = QDir(casa).filePath(QStringLiteral(".cache"));
    }
    QDir().mkpath(cache);
    const QString propia = QDir(cache).filePath(nombre);
    if (carpetaPrivada(propia)) return conBarra(propia);
    return QString();
}

}  // namespace DatosEquipo
