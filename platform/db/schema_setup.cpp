#include "platform/db/schema_setup.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "platform/db/sqlite_extension.h"

namespace Db {

namespace {

bool runFile(sqlite3* db, const QString& path, QString* mensaje) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *mensaje = QStringLiteral("No se pudo leer %1").arg(path);
        return false;
    }
    const QByteArray sql = f.readAll();
    char* error = nullptr;
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        *mensaje = QStringLiteral("%1: %2").arg(path, QString::fromUtf8(error ? error : "error"));
        sqlite3_free(error);
        return false;
    }
    return true;
}

// Creates the empty file of a new database, readable by its owner only. It
// must not exist, not even as a link: a link left at the name would make
// the database elsewhere.
bool creaArchivo(const QString& archivo, QString* mensaje) {
    const QByteArray path = QFile::encodeName(archivo);
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        *mensaje = QStringLiteral("No se pudo crear %1: %2").arg(archivo, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    ::close(fd);
    return true;
}

// Runs the SQL files of the folders, each in name order, on a new (empty) database file.
bool aplicaScripts(const QString& archivo, const QStringList& carpetas, QString* mensaje) {
    QString local;
    if (!mensaje) mensaje = &local;
    sqlite3* db = nullptr;
    const QByteArray path = QFile::encodeName(archivo);
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        *mensaje = QStringLiteral("No se pudo crear %1").arg(archivo);
        sqlite3_close(db);
        return false;
    }
    // The engine's reason when a step fails (a full disk says so).
    auto falla = [&](const char* paso) {
        if (mensaje->isEmpty())
            *mensaje =
                QStringLiteral("%1 (%2): %3").arg(archivo, QLatin1String(paso), QString::fromUtf8(sqlite3_errmsg(db)));
        return false;
    };
    bool ok = registerSqliteExtension(db) == SQLITE_OK;
    if (!ok) *mensaje = QStringLiteral("No se pudo preparar %1").arg(archivo);
    // All files of a database in one transaction: a failing file leaves nothing half-built.
    ok = ok && (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK || falla("BEGIN"));
    for (const QString& carpeta : carpetas) {
        if (!ok) break;
        const QDir dir(carpeta);
        const QStringList files = dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
        for (const QString& file : files) {
            ok = runFile(db, dir.filePath(file), mensaje);
            if (!ok) break;
        }
    }
    if (ok)
        ok = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK || falla("COMMIT");
    else
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return ok;
}

}  // namespace

bool creaBasesDeDatos(const QString& dir, const QString& root, const OpcionesBases& opciones, QString* mensaje) {
    QString local;
    if (!mensaje) mensaje = &local;
    const QString empresa = opciones.empresa.trimmed();
    if (empresa.isEmpty() || empresa.contains(u'/') || empresa.contains(u'\\') ||
        empresa.contains(QStringLiteral(".."))) {
        *mensaje = QStringLiteral("Nombre de empresa no válido: %1").arg(opciones.empresa);
        return false;
    }
    if (!QDir().mkpath(dir)) {
        *mensaje = QStringLiteral("No se pudo crear la carpeta %1").arg(dir);
        return false;
    }
    struct Base {
        QString nombre;
        QString carpeta;
    };
    const QList<Base> bases = {{empresa, QStringLiteral("company")},
                               {kBaseAdministracion, QStringLiteral("admin")},
                               {kBaseEstadisticas, QStringLiteral("stats")}};
    const QDir target(dir);
    for (const Base& b : bases) {
        const QString file = target.filePath(b.nombre + QStringLiteral(".db"));
        if (QFileInfo::exists(file) || QFileInfo(file).isSymLink()) {
            *mensaje = QStringLiteral("Ya existe %1: no se sobrescribe").arg(file);
            return false;
        }
    }
    QStringList created;
    for (const Base& b : bases) {
        const QString file = target.filePath(b.nombre + QStringLiteral(".db"));
        QStringList carpetas = {QDir(root).filePath(QStringLiteral("schema/") + b.carpeta)};
        if (opciones.demo) carpetas << QDir(root).filePath(QStringLiteral("demo/") + b.carpeta);
        bool ok = creaArchivo(file, mensaje);
        if (ok) {
            created << file;
            ok = aplicaScripts(file, carpetas, mensaje);
        }
        if (!ok) {
            // Only files this run made are removed.
            for (const QString& f : created) QFile::remove(f);
            return false;
        }
    }
    return true;
}

}  // namespace Db
