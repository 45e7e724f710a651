#include "platform/db/sqlite_backend.h"

#include <sqlite3.h>
#include <sys/vfs.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QVarLengthArray>
#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <thread>

#include "platform/db/date_text.h"
#include "platform/db/sqlite_dialect.h"
#include "platform/db/sqlite_extension.h"
#include "platform/db/value_text.h"

namespace Db {

namespace {

constexpr long kDuplicateKey = 2627;
constexpr long kConstraint = 547;
constexpr long kNoBeginTransaction = 3902;
// Name of the key column selected ahead of the columns of an updatable result.
constexpr const char* kKeyColumn = "fermiat_rowid__";
// More distinct statement shapes than this, or more memory held by the
// prepared statements, and the cache starts over.
constexpr int kCacheLimit = 400;
constexpr qint64 kCacheBytesLimit = 32 * 1024 * 1024;
// A lock wait shorter than this is not worth a notice.
constexpr qint64 kWaitNoticeMs = 500;

qint64 nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

AvisoEspera* gAvisoEspera = nullptr;

ErrorItem timeoutError() {
    return {ErrorTiempoAgotado, QStringLiteral("Se agotó el tiempo de espera de la consulta."),
            QStringLiteral("HYT00")};
}

// Whether the folder lies on a network file system, where the shared memory
// of write-ahead logging does not work across workstations.
bool onNetworkDisk(const QString& file) {
    struct statfs info {};
    if (statfs(QFile::encodeName(QFileInfo(file).absolutePath()).constData(), &info) != 0) return false;
    switch (static_cast<unsigned long>(info.f_type)) {
        case 0x6969UL:      // NFS
        case 0x517BUL:      // SMB
        case 0xFF534D42UL:  // CIFS
        case 0xFE534D42UL:  // SMB2
            return true;
        default:
            return false;
    }
}

// How a declared column type is read and written.
enum class Kind { None, Text, Bool, Date, Int, BigInt, Real, Blob };

Kind kindOf(const QString& declared) {
    if (declared.isEmpty()) return Kind::None;
    QString t = declared.toLower();
    const int paren = t.indexOf(u'(');
    if (paren >= 0) t.truncate(paren);
    t = t.trimmed();
    if (t == u"bit") return Kind::Bool;
    if (t.contains(u"date")) return Kind::Date;
    if (t == u"bigint") return Kind::BigInt;
    if (t.contains(u"int")) return Kind::Int;
    if (t.contains(u"money") || t == u"decimal" || t == u"numeric" || t == u"float" || t == u"real" ||
        t.startsWith(u"double"))
        return Kind::Real;
    if (t.contains(u"char") || t.contains(u"text") || t == u"uniqueidentifier") return Kind::Text;
    if (t.contains(u"binary") || t == u"image" || t == u"blob") return Kind::Blob;
    return Kind::None;
}

QString columnText(sqlite3_stmt* st, int i) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    return QString::fromUtf8(p, sqlite3_column_bytes(st, i));
}

QVariant storageValue(sqlite3_stmt* st, int i) {
    switch (sqlite3_column_type(st, i)) {
        case SQLITE_INTEGER:
            return QVariant(qlonglong(sqlite3_column_int64(st, i)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(st, i));
        case SQLITE_TEXT:
            return QVariant(columnText(st, i));
        case SQLITE_BLOB: {
            const auto* p = static_cast<const char*>(sqlite3_column_blob(st, i));
            return QVariant(QByteArray(p, sqlite3_column_bytes(st, i)));
        }
        default:
            return QVariant();
    }
}

QVariant intValue(qlonglong v) {
    if (v >= INT_MIN && v <= INT_MAX) return QVariant(int(v));
    return QVariant(v);
}

// The value of a result column, typed from its declared type; a Null stays Null.
QVariant readValue(sqlite3_stmt* st, int i, Kind kind) {
    const int storage = sqlite3_column_type(st, i);
    if (storage == SQLITE_NULL) return QVariant();
    switch (kind) {
        case Kind::Bool:
            if (storage == SQLITE_TEXT) {
                bool ok = false;
                const QString t = columnText(st, i).trimmed();
                const double d = t.toDouble(&ok);
                if (ok) return QVariant(d != 0);
                return QVariant(t.compare(u"true", Qt::CaseInsensitive) == 0);
            }
            return QVariant(sqlite3_column_double(st, i) != 0);
        case Kind::Date: {
            if (storage == SQLITE_TEXT) {
                const QString t = columnText(st, i);
                QDateTime dt;
                if (parseStoredDate(t, &dt)) return QVariant(dt);
                return QVariant(t);
            }
            return storageValue(st, i);
        }
        case Kind::Int:
            if (storage == SQLITE_INTEGER) return intValue(sqlite3_column_int64(st, i));
            return storageValue(st, i);
        case Kind::BigInt:
            if (storage == SQLITE_INTEGER) return QVariant(qlonglong(sqlite3_column_int64(st, i)));
            return storageValue(st, i);
        case Kind::Real:
            if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT) return QVariant(sqlite3_column_double(st, i));
            return storageValue(st, i);
        case Kind::Text:
            if (storage == SQLITE_BLOB) return storageValue(st, i);
            return QVariant(columnText(st, i));
        case Kind::Blob:
        case Kind::None:
            break;
    }
    return storageValue(st, i);
}

bool bindValue(sqlite3_stmt* st, int index, const QVariant& v) {
    if (!v.isValid() || v.isNull()) return sqlite3_bind_null(st, index) == SQLITE_OK;
    switch (v.typeId()) {
        case QMetaType::Bool:
            return sqlite3_bind_int(st, index, v.toBool() ? 1 : 0) == SQLITE_OK;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
            return sqlite3_bind_int64(st, index, v.toLongLong()) == SQLITE_OK;
        case QMetaType::ULongLong:
        case QMetaType::ULong:
        case QMetaType::Double:
        case QMetaType::Float:
            return sqlite3_bind_double(st, index, v.toDouble()) == SQLITE_OK;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            return sqlite3_bind_blob(st, index, b.constData(), int(b.size()), SQLITE_TRANSIENT) == SQLITE_OK;
        }
        case QMetaType::QDateTime: {
            const QByteArray t = storedDateText(v.toDateTime()).toUtf8();
            return sqlite3_bind_text(st, index, t.constData(), int(t.size()), SQLITE_TRANSIENT) == SQLITE_OK;
        }
        case QMetaType::QDate: {
            const QByteArray t = storedDateText(QDateTime(v.toDate(), QTime(0, 0))).toUtf8();
            return sqlite3_bind_text(st, index, t.constData(), int(t.size()), SQLITE_TRANSIENT) == SQLITE_OK;
        }
        case QMetaType::QString: {
            // The parameters outlive the statement's run, so the text is not copied here.
            // The length is given, so the text needs no terminating zero.
            const QString* t = static_cast<const QString*>(v.constData());
            return sqlite3_bind_text16(st, index, t->isNull() ? u"" : reinterpret_cast<const char16_t*>(t->constData()),
                                       int(t->size() * 2), SQLITE_STATIC) == SQLITE_OK;
        }
        default: {
            const QByteArray t = v.toString().toUtf8();
            return sqlite3_bind_text(st, index, t.constData(), int(t.size()), SQLITE_TRANSIENT) == SQLITE_OK;
        }
    }
}

// Binds the parameters of a run. Texts go in as UTF-8, the database's own
// encoding, so the engine need not convert and copy each one: plain ASCII
// texts (nearly all of them) are written into one buffer that stays alive,
// unchanged, until the run ends and its bindings are cleared. Other texts
// are bound as UTF-16, converted by the engine.
class Binder {
public:
    void bind(sqlite3_stmt* st, const QVector<QVariant>& params) {
        QVarLengthArray<qsizetype, 32> offsets(params.size());
        for (qsizetype i = 0; i < params.size(); ++i) offsets[i] = asciiText(params[i]);
        // The buffer is full now: pointers into it stay valid.
        for (qsizetype i = 0; i < params.size(); ++i) {
            if (offsets[i] < 0) {
                bindValue(st, int(i + 1), params[i]);
                continue;
            }
            const qsizetype size = static_cast<const QString*>(params[i].constData())->size();
            sqlite3_bind_text(st, int(i + 1), buffer_.constData() + offsets[i], int(size), SQLITE_STATIC);
        }
    }

private:
    // Appends an ASCII text parameter to the buffer: its offset, or -1 for
    // any other value.
    qsizetype asciiText(const QVariant& v) {
        if (v.typeId() != QMetaType::QString || v.isNull()) return -1;
        const QString* t = static_cast<const QString*>(v.constData());
        const qsizetype at = buffer_.size();
        buffer_.resize(at + t->size());
        char* out = buffer_.data() + at;
        const char16_t* in = reinterpret_cast<const char16_t*>(t->constData());
        const qsizetype size = t->size();
        // Two branch-free passes, which the compiler vectorises.
        char16_t any = 0;
        for (qsizetype k = 0; k < size; ++k) any |= in[k];
        if (any >= 0x80) {
            buffer_.resize(at);
            return -1;
        }
        for (qsizetype k = 0; k < size; ++k) out[k] = char(in[k]);
        return at;
    }

    QVarLengthArray<char, 2048> buffer_;
};

QString quoted(const QString& name) {
    return u'"' + QString(name).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

AppError typeMismatch(const QString& column) {
    return AppError(AppError::TypeMismatch, QStringLiteral("No coinciden los tipos (%1)").arg(column),
                    QStringLiteral("ConexionBD"));
}

// A number from a value written to a numeric column; a text reads as
// parseNumberText reads it.
bool numberOf(const QVariant& v, double* out) {
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        if (t.isEmpty()) {
            *out = 0;
            return true;
        }
        return parseNumberText(t, out);
    }
    if (v.typeId() == QMetaType::Bool) {
        *out = v.toBool() ? 1 : 0;
        return true;
    }
    if (v.typeId() == QMetaType::Float) {
        *out = singleValue(v.toFloat());
        return true;
    }
    bool ok = false;
    *out = v.toDouble(&ok);
    return ok;
}

// The value as the engine stores it in a column of the declared type.
QVariant storedForm(const QString& declared, const QString& column, const QVariant& v) {
    if (!v.isValid() || v.isNull()) return QVariant();
    switch (kindOf(declared)) {
        case Kind::Date: {
            if (v.typeId() == QMetaType::QDateTime) return storedDateText(v.toDateTime());
            if (v.typeId() == QMetaType::QDate) return storedDateText(QDateTime(v.toDate(), QTime(0, 0)));
            if (v.typeId() == QMetaType::QString) {
                const QString t = v.toString().trimmed();
                if (t.isEmpty()) return QVariant();
                const QString iso = isoDateText(t);
                if (iso.isNull()) throw typeMismatch(column);
                return iso;
            }
            double days = 0;
            if (numberOf(v, &days)) {
                // A date held as a number of days since 30/12/1899.
                const QDateTime base(QDate(1899, 12, 30), QTime(0, 0));
                return storedDateText(base.addMSecs(qint64(std::llround(days * 86400000.0))));
            }
            throw typeMismatch(column);
        }
        case Kind::Bool: {
            if (v.typeId() == QMetaType::QString) {
                const QString t = v.toString().trimmed();
                if (t.compare(u"true", Qt::CaseInsensitive) == 0) return 1;
                if (t.compare(u"false", Qt::CaseInsensitive) == 0) return 0;
            }
            double d = 0;
            if (!numberOf(v, &d)) throw typeMismatch(column);
            return d != 0 ? 1 : 0;
        }
        case Kind::Int:
        case Kind::BigInt: {
            double d = 0;
            if (!numberOf(v, &d)) throw typeMismatch(column);
            if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) return v.toLongLong();
            return qlonglong(std::llround(d));
        }
        case Kind::Real: {
            double d = 0;
            if (!numberOf(v, &d)) throw typeMismatch(column);
            return d;
        }
        case Kind::Text:
            if (v.typeId() == QMetaType::QDateTime) return storedDateText(v.toDateTime());
            if (v.typeId() == QMetaType::Double) return numberText(v.toDouble());
            if (v.typeId() == QMetaType::Float) return numberText(singleValue(v.toFloat()));
            if (v.typeId() == QMetaType::Bool) return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
            return v.toString();
        case Kind::Blob:
        case Kind::None:
            break;
    }
    return v;
}

}  // namespace

QString carpetaDatos() {
    const QString env = qEnvironmentVariable("FERMIAT_DATA");
    if (!env.isEmpty()) return env;
    const QString base = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return QDir(base).filePath(QStringLiteral("data"));
}

QString archivoBaseDatos(const QString& baseDatos) {
    const QString name = baseDatos.trimmed();
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') || name.contains(QStringLiteral("..")) ||
        name.contains(QChar(0)))
        return QString();
    const QDir folder(carpetaDatos());
    const QString file = name + QStringLiteral(".db");
    if (!folder.exists(file)) {
        // Database names do not depend on case on the server; file names here do.
        const QStringList found = folder.entryList({file}, QDir::Files, QDir::Name);
        for (const QString& f : found)
            if (f.compare(file, Qt::CaseInsensitive) == 0) return folder.filePath(f);
    }
    return folder.filePath(file);
}

SqliteBackend::SqliteBackend() : dialect_(std::make_unique<SqliteDialect>()) {}

SqliteBackend::~SqliteBackend() { close(); }

void setAvisoEspera(AvisoEspera* aviso) { gAvisoEspera = aviso; }
AvisoEspera* avisoEspera() { return gAvisoEspera; }

class SqliteBackend::Call {
public:
    explicit Call(SqliteBackend* b) : b_(b) {
        if (b_->calls_++ > 0) return;
        b_->callStart_ = nowMs();
        b_->cancelled_ = false;
        b_->timedOut_ = false;
        b_->waitNotified_ = false;
    }
    ~Call() {
        if (--b_->calls_ > 0) return;
        if (b_->waitNotified_ && gAvisoEspera) gAvisoEspera->terminada();
        b_->waitNotified_ = false;
    }
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

private:
    SqliteBackend* b_;
};

bool SqliteBackend::pastDeadline() const { return timeoutMs_ > 0 && nowMs() - callStart_ >= timeoutMs_; }

// The engine asks whether to wait on for a lock: until the call's time-out
// runs out or the user stops the wait.
bool SqliteBackend::onBusy() {
    if (cancelled_ || pastDeadline()) return false;
    const qint64 waited = nowMs() - callStart_;
    if (waited >= kWaitNoticeMs && gAvisoEspera) {
        waitNotified_ = true;
        if (!gAvisoEspera->esperando(int(std::min<qint64>(waited, INT_MAX)))) {
            cancelled_ = true;
            return false;
        }
    }
    qint64 nap = 20;
    if (timeoutMs_ > 0) nap = std::clamp<qint64>(timeoutMs_ - (nowMs() - callStart_), 1, nap);
    std::this_thread::sleep_for(std::chrono::milliseconds(nap));
    return true;
}

// Any statement, waiting or working, stops when the time-out runs out.
bool SqliteBackend::onProgress() {
    if (rollingBack_) return false;
    if (cancelled_) return true;
    if (pastDeadline()) timedOut_ = true;
    return timedOut_;
}

bool SqliteBackend::open(const LoginInfo& login, QString* message) {
    close();
    auto fail = [&](const QString& text) {
        if (message) *message = text;
        close();
        return false;
    };
    const QString file = archivoBaseDatos(login.baseDatos);
    if (file.isEmpty()) return fail(QStringLiteral("Nombre de base de datos no válido: %1").arg(login.baseDatos));
    const QString admin = archivoBaseDatos(QStringLiteral("admin"));
    // A missing database is a failed connection: the engine must not create it.
    // One connection serves one thread, so the engine needs no locking of its own.
    if (!QFileInfo(file).isFile()) return fail(QStringLiteral("No existe la base de datos %1").arg(file));
    if (!QFileInfo(admin).isFile()) return fail(QStringLiteral("No existe la base de datos %1").arg(admin));

    const QByteArray path = QFile::encodeName(file);
    if (sqlite3_open_v2(path.constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        const QString text = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("sin memoria");
        return fail(QStringLiteral("No se pudo abrir %1: %2").arg(file, text));
    }
    sqlite3_extended_result_codes(db_, 1);
    if (registerSqliteExtension(db_) != SQLITE_OK)
        return fail(QStringLiteral("No se pudo preparar la base de datos %1").arg(file));
    setCommandTimeout(login.commandTimeout);
    sqlite3_busy_handler(
        db_, [](void* self, int) { return static_cast<SqliteBackend*>(self)->onBusy() ? 1 : 0; }, this);
    sqlite3_progress_handler(
        db_, 1000, [](void* self) { return static_cast<SqliteBackend*>(self)->onProgress() ? 1 : 0; }, this);
    Call call(this);
    // A damaged company file is told apart from a damaged administration file.
    auto readable = [&](const char* schema) {
        const QByteArray sql = QByteArray("SELECT count(*) FROM ") + schema + ".sqlite_master";
        return sqlite3_exec(db_, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    };
    if (!readable("main"))
        return fail(QStringLiteral("No se pudo abrir %1: %2").arg(file, QString::fromUtf8(sqlite3_errmsg(db_))));

    Errors errors;
    if (QFileInfo(file).canonicalFilePath() != QFileInfo(admin).canonicalFilePath()) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db_, "ATTACH DATABASE ?1 AS admin", -1, &st, nullptr);
        const QByteArray adminPath = QFile::encodeName(admin);
        sqlite3_bind_text(st, 1, adminPath.constData(), int(adminPath.size()), SQLITE_TRANSIENT);
        const int rc = sqlite3_step(st);
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE || !readable("admin"))
            return fail(QStringLiteral("No se pudo abrir %1: %2").arg(admin, QString::fromUtf8(sqlite3_errmsg(db_))));
    }
    // Foreign keys hold as on the server.
    exec("PRAGMA foreign_keys = ON", errors);
    // Readers never block the writer, nor the writer the readers. The log's
    // shared memory needs the files on a local disk: on a network one the
    // files keep their rollback journal.
    if (!onNetworkDisk(file)) {
        Errors ignored;
        exec("PRAGMA main.journal_mode = WAL", ignored);
        if (sqlite3_get_autocommit(db_) && QFileInfo(file).canonicalFilePath() != QFileInfo(admin).canonicalFilePath())
            exec("PRAGMA admin.journal_mode = WAL", ignored);
    }

    dialect_ = std::make_unique<SqliteDialect>(dateColumns());
    description_ = QStringLiteral("Provider=SQLite;Data Source=%1").arg(file);
    return true;
}

void SqliteBackend::close() {
    clearCache();
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    depth_ = 0;
}

void SqliteBackend::clearCache() {
    lastStatement_ = nullptr;
    lastText_.clear();
    for (sqlite3_stmt* st : std::as_const(cache_)) sqlite3_finalize(st);
    cache_.clear();
    cachedBytes_ = 0;
}

// The upper-case names of every column declared as a date, in every schema.
QSet<QString> SqliteBackend::dateColumns() {
    QSet<QString> names;
    for (const char* schema : {"main", "admin"}) {
        const QString sql = QStringLiteral(
                                "SELECT p.name, p.type FROM %1.sqlite_master m, pragma_table_info(m.name, '%1') p "
                                "WHERE m.type IN ('table','view')")
                                .arg(QLatin1String(schema));
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
            sqlite3_finalize(st);
            continue;
        }
        while (sqlite3_step(st) == SQLITE_ROW)
            if (kindOf(columnText(st, 1)) == Kind::Date) names.insert(columnText(st, 0).toUpper());
        sqlite3_finalize(st);
    }
    return names;
}

void SqliteBackend::setCommandTimeout(int seconds) {
    // 0 waits without limit, as on the server.
    timeoutMs_ = seconds > 0 ? qint64(seconds) * 1000 : 0;
}

qint64 SqliteBackend::lastInsertId() const { return db_ ? sqlite3_last_insert_rowid(db_) : 0; }

QString SqliteBackend::adapt(const QString& sql) const { return dialect_->adaptText(sql); }

void SqliteBackend::addError(Errors& errors, int rc) const {
    const int ext = db_ ? sqlite3_extended_errcode(db_) : rc;
    if (cancelled_ && ((ext & 0xff) == SQLITE_BUSY || (ext & 0xff) == SQLITE_INTERRUPT)) {
        errors.Add({ErrorCancelado,
                    QStringLiteral("Se canceló la espera: otro puesto de trabajo está usando la base de datos."),
                    QStringLiteral("HY008")});
        return;
    }
    if (timedOut_ && (ext & 0xff) == SQLITE_INTERRUPT) {
        errors.Add(timeoutError());
        return;
    }
    ErrorItem item;
    item.Description = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString::fromUtf8(sqlite3_errstr(rc));
    if ((ext & 0xff) == SQLITE_CONSTRAINT) {
        item.NativeError =
            (ext == SQLITE_CONSTRAINT_UNIQUE || ext == SQLITE_CONSTRAINT_PRIMARYKEY) ? kDuplicateKey : kConstraint;
        item.SQLState = QStringLiteral("23000");
    } else {
        item.NativeError = ext;
        item.SQLState = QStringLiteral("HY000");
    }
    errors.Add(item);
}

sqlite3_stmt* SqliteBackend::prepared(const QString& sql, Errors& errors) {
    // A statement run again comes with the very text of its last run (shared
    // from the dialect's cache): found without hashing it. Holding that text
    // keeps its characters alive, so the same address means the same text.
    if (lastStatement_ && sql.constData() == lastText_.constData() && sql.size() == lastText_.size())
        return lastStatement_;
    if (auto it = cache_.constFind(sql); it != cache_.constEnd()) {
        lastText_ = sql;
        lastStatement_ = it.value();
        return lastStatement_;
    }
    if (cache_.size() >= kCacheLimit || cachedBytes_ > kCacheBytesLimit) clearCache();
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    const int rc = sqlite3_prepare_v2(db_, text.constData(), int(text.size()), &st, nullptr);
    if (rc != SQLITE_OK) {
        addError(errors, rc);
        sqlite3_finalize(st);
        return nullptr;
    }
    if (!st) return nullptr;  // only blanks or a comment
    cache_.insert(sql, st);
    cachedBytes_ += sqlite3_stmt_status(st, SQLITE_STMTSTATUS_MEMUSED, 0) + sql.size() * 2;
    return st;
}

// A rollback is never stopped by the time-out or the user: it is what they ask for.
bool SqliteBackend::rollback(Errors& errors) {
    rollingBack_ = true;
    const bool ok = exec("ROLLBACK", errors);
    rollingBack_ = false;
    return ok;
}

bool SqliteBackend::exec(const char* sql, Errors& errors) {
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) addError(errors, rc);
    return rc == SQLITE_OK;
}

// The engine ends a transaction by itself on some failures; the count follows it.
void SqliteBackend::syncDepth() {
    if (!db_) return;
    if (sqlite3_get_autocommit(db_))
        depth_ = 0;
    else if (depth_ == 0)
        depth_ = 1;
}

// Runs one adapted statement. With `rows` the result is read into it (with
// `withKeys` its first column is the row key).
bool SqliteBackend::run(const QString& sql, const QVector<QVariant>& params, Errors& errors, ResultData* rows,
                        long* changes, bool withKeys) {
    sqlite3_stmt* st = prepared(sql, errors);
    if (!st) return errors.Count() == 0;
    Binder binder;  // holds the bound texts until the bindings are cleared below
    binder.bind(st, params);

    const int first = withKeys ? 1 : 0;
    const int count = sqlite3_column_count(st);
    QVector<Kind> kinds;
    if (rows && count > 0) {
        rows->columns.clear();
        for (int i = first; i < count; ++i) {
            ColumnInfo c;
            c.name = QString::fromUtf8(sqlite3_column_name(st, i));
            c.declaredType = QString::fromUtf8(sqlite3_column_decltype(st, i)).toLower();
            c.baseColumn = QString::fromUtf8(sqlite3_column_origin_name(st, i));
            kinds.append(kindOf(c.declaredType));
            rows->columns.append(c);
        }
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (!rows || count == 0) continue;
        QVector<QVariant> row;
        row.reserve(count - first);
        for (int i = first; i < count; ++i) row.append(readValue(st, i, kinds[i - first]));
        rows->rows.append(row);
        if (withKeys)
            rows->keys.append(sqlite3_column_type(st, 0) == SQLITE_NULL
                                  ? QVariant()
                                  : QVariant(qlonglong(sqlite3_column_int64(st, 0))));
    }
    const bool ok = rc == SQLITE_DONE;
    if (!ok) addError(errors, rc);
    if (ok && changes && count == 0 && !sqlite3_stmt_readonly(st)) *changes += sqlite3_changes(db_);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    syncDepth();
    return ok;
}

ResultPtr SqliteBackend::execute(const QString& sql, Errors& errors, long* affected) {
    long changes = 0;
    ResultPtr result;
    if (!db_) {
        errors.Add({-1, QStringLiteral("La conexión no está abierta"), QStringLiteral("08003")});
        return result;
    }
    // The statements are run and dropped here, while `sql` lives: their text
    // parameters need not copy it.
    QVector<SqliteStatement> statements;
    try {
        statements = dialect_->adaptForRun(sql);
    } catch (const std::exception& e) {
        const AppError err = AppError::from(e);
        errors.Add({err.number(), err.description(), QStringLiteral("42000")});
        return result;
    }
    Call call(this);
    bool schemaChanged = false;
    // What the last IF found: 1 true, 0 false, -1 it failed (neither branch runs).
    int condition = -1;
    for (const SqliteStatement& s : statements) {
        if ((s.branch == SqliteStatement::Branch::WhenTrue && condition != 1) ||
            (s.branch == SqliteStatement::Branch::WhenFalse && condition != 0))
            continue;
        // Past the time-out, or stopped by the user, nothing more runs.
        if (cancelled_) break;
        if (timedOut_ || pastDeadline()) {
            if (errors.Count() == 0) errors.Add(timeoutError());
            timedOut_ = true;
            break;
        }
        const bool inTransaction = !sqlite3_get_autocommit(db_);
        const int errorsBefore = errors.Count();
        if (s.kind == SqliteStatement::Kind::Sql && !schemaChanged) {
            const QStringView head = QStringView(s.sql).trimmed();
            schemaChanged = head.startsWith(u"CREATE", Qt::CaseInsensitive) ||
                            head.startsWith(u"ALTER", Qt::CaseInsensitive) ||
                            head.startsWith(u"DROP", Qt::CaseInsensitive);
        }
        switch (s.kind) {
            case SqliteStatement::Kind::Begin:
                beginTransaction(errors);
                break;
            case SqliteStatement::Kind::Commit:
                commitTransaction(errors);
                break;
            case SqliteStatement::Kind::Rollback:
                rollbackTransaction(errors);
                break;
            case SqliteStatement::Kind::TranCount:
                if (!result) {
                    result = std::make_shared<ResultData>();
                    result->columns.append(ColumnInfo{QString(), QStringLiteral("int"), QString()});
                    result->rows.append({QVariant(depth_)});
                }
                break;
            case SqliteStatement::Kind::Condition: {
                ResultData rows;
                condition = -1;
                if (run(s.sql, s.params, errors, &rows, nullptr))
                    condition = !rows.rows.isEmpty() && rows.rows[0].value(0).toLongLong() != 0 ? 1 : 0;
                break;
            }
            case SqliteStatement::Kind::Sql: {
                if (result) {
                    run(s.sql, s.params, errors, nullptr, &changes);
                    break;
                }
                ResultData rows;
                run(s.sql, s.params, errors, &rows, &changes);
                if (!rows.columns.isEmpty()) result = std::make_shared<ResultData>(std::move(rows));
                break;
            }
        }
        if (errors.Count() == errorsBefore) continue;
        // A transaction that could not begin, or that the failure ended, would
        // leave the rest of the batch to commit statement by statement.
        if (s.kind == SqliteStatement::Kind::Begin) break;
        if (inTransaction && sqlite3_get_autocommit(db_)) break;
    }
    // A wait the user stopped leaves nothing of the batch.
    if (cancelled_) {
        Errors ignored;
        rollbackTransaction(ignored);
    }
    if (affected) *affected = changes;
    // A new table may bring date columns the dialect must know.
    if (schemaChanged) dialect_ = std::make_unique<SqliteDialect>(dateColumns());
    return result;
}

namespace {
// The adapted text with the key column put ahead of the selected columns;
// empty when the statement is not a plain SELECT.
QString withKeyColumn(const QString& sql) {
    int i = 0;
    while (i < sql.size() && sql[i].isSpace()) ++i;
    if (sql.mid(i, 6).compare(u"select", Qt::CaseInsensitive) != 0) return QString();
    const int after = i + 6;
    if (after < sql.size() && !sql[after].isSpace()) return QString();
    const QString rest = sql.mid(after).trimmed();
    if (rest.startsWith(u"distinct", Qt::CaseInsensitive)) return QString();
    return sql.left(after) + QStringLiteral(" rowid AS %1,").arg(QLatin1String(kKeyColumn)) + sql.mid(after);
}
}  // namespace

ResultPtr SqliteBackend::query(const QString& sql, bool updatable, Errors& errors) {
    if (!updatable) return execute(sql, errors, nullptr);
    if (!db_) return execute(sql, errors, nullptr);
    Call call(this);

    QVector<SqliteStatement> statements;
    try {
        statements = dialect_->adapt(sql);
    } catch (const std::exception&) {
        return execute(sql, errors, nullptr);
    }
    if (statements.size() != 1 || statements[0].kind != SqliteStatement::Kind::Sql)
        return execute(sql, errors, nullptr);
    const SqliteStatement& s = statements[0];

    // The rows can be written back when every column reads one table.
    sqlite3_stmt* st = prepared(s.sql, errors);
    if (!st) return ResultPtr();
    QString schema, table;
    bool oneTable = sqlite3_column_count(st) > 0;
    for (int i = 0; i < sqlite3_column_count(st) && oneTable; ++i) {
        const char* t = sqlite3_column_table_name(st, i);
        const char* d = sqlite3_column_database_name(st, i);
        if (!t || !d) {
            oneTable = false;
            break;
        }
        if (table.isEmpty()) {
            table = QString::fromUtf8(t);
            schema = QString::fromUtf8(d);
        } else if (table != QString::fromUtf8(t) || schema != QString::fromUtf8(d)) {
            oneTable = false;
        }
    }
    const QString keyed = oneTable ? withKeyColumn(s.sql) : QString();
    auto result = std::make_shared<ResultData>();
    if (!keyed.isEmpty()) {
        Errors probe;
        if (prepared(keyed, probe)) {
            run(keyed, s.params, errors, result.get(), nullptr, true);
            // Rows without a key (read through a subquery or a view) cannot be found again.
            const bool everyRowKeyed =
                std::none_of(result->keys.cbegin(), result->keys.cend(), [](const QVariant& k) { return k.isNull(); });
            if (!everyRowKeyed) result->keys.clear();
            result->baseTable = quoted(schema) + u'.' + quoted(table);
            result->updatable = everyRowKeyed;
            return result;
        }
    }
    run(s.sql, s.params, errors, result.get(), nullptr);
    return result;
}

void SqliteBackend::beginTransaction(Errors& errors) {
    if (!db_) return;
    Call call(this);
    syncDepth();
    if (depth_ == 0) {
        if (!exec("BEGIN IMMEDIATE", errors)) return;
    }
    ++depth_;
}

void SqliteBackend::commitTransaction(Errors& errors) {
    if (!db_) return;
    syncDepth();
    if (depth_ == 0) {
        errors.Add({kNoBeginTransaction,
                    QStringLiteral("The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION."),
                    QStringLiteral("25000")});
        return;
    }
    if (depth_ == 1) {
        Call call(this);
        // A COMMIT that fails (a full disk, a deferred constraint) leaves the
        // transaction open: it is rolled back, so that nothing of it is kept
        // later by accident, and the failure is reported.
        if (!exec("COMMIT", errors)) {
            Errors ignored;
            rollback(ignored);
            depth_ = 0;
        }
        syncDepth();
        return;
    }
    --depth_;
}

void SqliteBackend::rollbackTransaction(Errors& errors) {
    if (!db_) return;
    syncDepth();
    if (depth_ == 0) return;
    Call call(this);
    rollback(errors);
    depth_ = 0;
    syncDepth();
}

int SqliteBackend::columnIndex(const ResultData& result, const QString& name) const {
    for (int i = 0; i < result.columns.size(); ++i)
        if (result.columns[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

namespace {
struct Assignment {
    QStringList columns;  // quoted base column names
    QVector<QVariant> values;
};
}  // namespace

static Assignment assignmentOf(const ResultData& result, const QStringList& columns, const QVector<QVariant>& values,
                               const std::function<int(const QString&)>& indexOf) {
    Assignment a;
    for (int i = 0; i < columns.size(); ++i) {
        const int c = indexOf(columns[i]);
        if (c < 0 || result.columns[c].baseColumn.isEmpty())
            throw AppError(AppError::ItemNotFound, QStringLiteral("No se puede actualizar el campo %1").arg(columns[i]),
                           QStringLiteral("ConexionBD"));
        a.columns.append(quoted(result.columns[c].baseColumn));
        a.values.append(storedForm(result.columns[c].declaredType, columns[i], values.value(i)));
    }
    return a;
}

namespace {
// The write-back of a row that is no longer there as it was read.
void rowNotFound(Errors& errors) {
    errors.Add({ErrorFilaNoEncontrada,
                QStringLiteral("No se encuentra la fila para actualizarla: otro usuario la cambió o la eliminó."),
                QStringLiteral("HY000")});
}
}  // namespace

QVariant SqliteBackend::insertRow(const ResultData& result, const QStringList& columns, const QVector<QVariant>& values,
                                  Errors& errors) {
    Call call(this);
    const Assignment a =
        assignmentOf(result, columns, values, [this, &result](const QString& n) { return columnIndex(result, n); });
    QString sql;
    if (a.columns.isEmpty()) {
        sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(result.baseTable);
    } else {
        QStringList marks;
        for (int i = 0; i < a.columns.size(); ++i) marks.append(QStringLiteral("?%1").arg(i + 1));
        sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(result.baseTable, a.columns.join(u','), marks.join(u','));
    }
    if (!run(sql, a.values, errors, nullptr, nullptr)) return QVariant();
    return QVariant(qlonglong(sqlite3_last_insert_rowid(db_)));
}

bool SqliteBackend::updateRow(const ResultData& result, const QVariant& key, const QStringList& columns,
                              const QVector<QVariant>& values, Errors& errors) {
    Assignment a =
        assignmentOf(result, columns, values, [this, &result](const QString& n) { return columnIndex(result, n); });
    if (a.columns.isEmpty()) return true;
    QStringList sets;
    for (int i = 0; i < a.columns.size(); ++i) sets.append(QStringLiteral("%1=?%2").arg(a.columns[i]).arg(i + 1));
    a.values.append(key);
    const QString sql =
        QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?%3").arg(result.baseTable, sets.join(u',')).arg(a.values.size());
    Call call(this);
    long changes = 0;
    if (!run(sql, a.values, errors, nullptr, &changes)) return false;
    if (changes == 0) rowNotFound(errors);
    return changes > 0;
}

bool SqliteBackend::deleteRow(const ResultData& result, const QVariant& key, Errors& errors) {
    Call call(this);
    long changes = 0;
    if (!run(QStringLiteral("DELETE FROM %1 WHERE rowid=?1").arg(result.baseTable), {key}, errors, nullptr, &changes))
        return false;
    if (changes == 0) rowNotFound(errors);
    return changes > 0;
}

bool SqliteBackend::fetchRow(const ResultData& result, const QVariant& key, QVector<QVariant>* row, Errors& errors) {
    Call call(this);
    QStringList select;
    for (const ColumnInfo& c : result.columns)
        select.append(c.baseColumn.isEmpty() ? QStringLiteral("NULL") : quoted(c.baseColumn));
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE rowid=?1").arg(select.join(u','), result.baseTable);
    ResultData data;
    if (!run(sql, {key}, errors, &data, nullptr) || data.rows.isEmpty()) return false;
    *row = data.rows.first();
    return true;
}

}  // namespace Db
