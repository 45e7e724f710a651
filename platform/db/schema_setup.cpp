#include "platform/db/schema_setup.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>
#include <cerrno>
#include <cstring>

#include "platform/db/busqueda_texto.h"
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
    // The articles a demo brings are indexed for the pick list's search with
    // it, so a new database has nothing left for the builder's thread.
    if (ok && BusquedaTexto::hayNotados(db)) {
        int indexados;
        do indexados = BusquedaTexto::indexaNotados(db, 10000);
        while (indexados > 0);
        ok = indexados == 0 || falla("V_MA_ARTICULOS_TEXTO");
    }
    if (ok)
        ok = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK || falla("COMMIT");
    else
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return ok;
}

}  // namespace

QStringList SentenciasDeScript(const QByteArray& script) {
    QStringList lista;
    qsizetype desde = 0;
    for (qsizetype i = script.indexOf(';'); i >= 0; i = script.indexOf(';', i + 1)) {
        const QByteArray parte = script.mid(desde, i + 1 - desde);
        if (!sqlite3_complete(parte.constData())) continue;
        QString texto = QString::fromUtf8(parte.left(parte.size() - 1));
        for (;;) {
            texto = texto.trimmed();
            if (!texto.startsWith(QStringLiteral("--"))) break;
            const qsizetype fin = texto.indexOf(u'\n');
            texto = fin < 0 ? QString() : texto.mid(fin + 1);
        }
        if (!texto.isEmpty()) lista << texto;
        desde = i + 1;
    }
    return lista;
}

bool LeeScript(const QString& root, const QString& ruta, QByteArray* script, QString* mensaje) {
    QFile f(QDir(root).filePath(ruta));
    if (!f.open(QIODevice::ReadOnly)) {
        if (mensaje) *mensaje = QStringLiteral("No se pudo leer %1").arg(f.fileName());
        return false;
    }
    *script = f.readAll();
    return true;
}

namespace {

// The triggers the database keeps, by name, with the text it keeps of each.
QHash<QString, QString> disparadoresGuardados(sqlite3* db) {
    QHash<QString, QString> guardados;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name, sql FROM main.sqlite_master WHERE type = 'trigger'", -1, &st, nullptr) ==
        SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            const auto texto = [st](int columna) {
                return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, columna)));
            };
            guardados.insert(texto(0), texto(1));
        }
    }
    sqlite3_finalize(st);
    return guardados;
}

// Whether a balance trigger of the database is an older form of the
// script's. A database without them (a fixture of a few tables, or one that
// another tool keeps) is none of the program's to mend.
bool porReconstruir(const QHash<QString, QString>& guardados, const QByteArray& script) {
    const QString inicio = QStringLiteral("CREATE TRIGGER");
    for (const QString& sentencia : SentenciasDeScript(script)) {
        if (!sentencia.startsWith(inicio)) continue;
        // The name: the word after the blanks that follow the keywords.
        qsizetype desde = inicio.size();
        if (desde >= sentencia.size() || !sentencia.at(desde).isSpace()) continue;
        while (desde < sentencia.size() && sentencia.at(desde).isSpace()) ++desde;
        qsizetype hasta = desde;
        while (hasta < sentencia.size() && (sentencia.at(hasta).isLetterOrNumber() || sentencia.at(hasta) == u'_'))
            ++hasta;
        if (hasta == desde) continue;
        const QString guardado = guardados.value(sentencia.mid(desde, hasta - desde));
        if (!guardado.isEmpty() && guardado != sentencia) return true;
    }
    return false;
}

}  // namespace

bool saldosPorReconstruir(sqlite3* db, const QString& root) {
    // Every opening asks: a database that keeps no trigger at all (the
    // statistics one, a fixture) is answered without reading the script.
    const QHash<QString, QString> guardados = disparadoresGuardados(db);
    if (guardados.isEmpty()) return false;
    QByteArray script;
    return LeeScript(root, kScriptSaldos, &script) && porReconstruir(guardados, script);
}

bool reconstruyeSaldos(sqlite3* db, const QString& root, bool soloSiHaceFalta, QString* mensaje) {
    QString local;
    if (!mensaje) mensaje = &local;
    QByteArray script;
    if (!LeeScript(root, kScriptSaldos, &script, mensaje)) return false;
    auto falla = [&](const char* paso) {
        *mensaje = QStringLiteral("%1: %2").arg(QLatin1String(paso), QString::fromUtf8(sqlite3_errmsg(db)));
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    };
    // The write lock first, so the check and the mend see the same database.
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return falla("BEGIN");
    if (soloSiHaceFalta && !porReconstruir(disparadoresGuardados(db), script)) {
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        return true;
    }
    char* error = nullptr;
    if (sqlite3_exec(db, script.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        *mensaje = QStringLiteral("%1: %2").arg(kScriptSaldos, QString::fromUtf8(error ? error : "error"));
        sqlite3_free(error);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return falla("COMMIT");
    return true;
}

bool reconstruyeSaldos(const QString& dir, const QString& empresa, const QString& root, QString* mensaje) {
    QString local;
    if (!mensaje) mensaje = &local;
    const QString archivo = QDir(dir).filePath(empresa.trimmed() + QStringLiteral(".db"));
    if (!QFileInfo(archivo).isFile()) {
        *mensaje = QStringLiteral("No existe la base de datos %1").arg(archivo);
        return false;
    }
    sqlite3* db = nullptr;
    const QByteArray path = QFile::encodeName(archivo);
    bool ok = sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
              registerSqliteExtension(db) == SQLITE_OK;
    if (!ok) {
        *mensaje = QStringLiteral("No se pudo abrir %1").arg(archivo);
    } else {
        // Another workstation may be saving: wait for its lock a while.
        sqlite3_busy_timeout(db, 30000);
        ok = reconstruyeSaldos(db, root, false, mensaje);
        if (!ok) *mensaje = archivo + QStringLiteral(": ") + *mensaje;
    }
    sqlite3_close(db);
    return ok;
}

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
