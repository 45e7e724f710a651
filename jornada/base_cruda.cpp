/*
 * Gives a SQLite file a connection of its own, opened by abre and closed by cierra or the
 * destructor. filas turns each row into one text and valor takes the first field of the first. A
 * failed query does not throw: its error text comes back as the last row.
 */
#include "jornada/base_cruda.h"

#include <QFile>

#include "platform/db/sqlite_extension.h"

bool BaseCruda::abre(const QString& archivo) {
    cierra();
    // No create flag: a missing file fails here instead of becoming a new empty one.
    if (sqlite3_open_v2(QFile::encodeName(archivo).constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        // SQLite can leave a handle even when opening fails, and it must be closed too.
        cierra();
        return false;
    }
    Db::registerSqliteExtension(db_);
    // A check never waits for the program: it reads what is committed.
    sqlite3_busy_timeout(db_, 0);
    return true;
}

void BaseCruda::cierra() {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

QStringList BaseCruda::filas(const QString& sql) {
    QStringList out;
    if (!db_) return out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
        out << QStringLiteral("<error SQL: ") + QString::fromUtf8(sqlite3_errmsg(db_)) + u'>';
        return out;
    }
    int rc;
    // A write of the program may hold the file a moment: read again.
    for (int intentos = 0; (rc = sqlite3_step(st)) == SQLITE_ROW || (rc == SQLITE_BUSY && intentos < 200);) {
        if (rc == SQLITE_BUSY) {
            // The count runs over the whole query, not per row: 200 waits of 10 ms, about two
            // seconds in all.
            ++intentos;
            sqlite3_sleep(10);
            continue;
        }
        QStringList campos;
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            const unsigned char* t = sqlite3_column_text(st, i);
            campos << (t ? QString::fromUtf8(reinterpret_cast<const char*>(t)) : QString());
        }
        out << campos.join(u'|');
    }
    if (rc != SQLITE_DONE) out << QStringLiteral("<error SQL: ") + QString::fromUtf8(sqlite3_errmsg(db_)) + u'>';
    sqlite3_finalize(st);
    return out;
}

QString BaseCruda::valor(const QString& sql) {
    const QStringList f = filas(sql);
    return f.isEmpty() ? QString() : f.first().section(u'|', 0, 0);
}

bool BaseCruda::escrituraAbierta() {
    if (!db_) return false;
    // Getting the write lock proves that no other connection holds it; the ROLLBACK gives it back
    // at once.
    const int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    return rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
}
