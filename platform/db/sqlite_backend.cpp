#include "platform/db/sqlite_backend.h"

#include <malloc.h>
#include <sqlite3.h>
#include <sys/vfs.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>
#include <QVarLengthArray>
#include <algorithm>
#include <bit>
#include <chrono>
#include <climits>
#include <cmath>
#include <thread>
#include <utility>
#include <vector>

#include "platform/db/batch_runner.h"
#include "platform/db/busqueda_texto.h"
#include "platform/db/date_text.h"
#include "platform/db/indice_en_fondo.h"
#include "platform/db/lectura_paralela.h"
#include "platform/db/schema_setup.h"
#include "platform/db/sqlite_dialect.h"
#include "platform/db/sqlite_extension.h"
#include "platform/db/stored_rows.h"
#include "platform/db/value_text.h"
#include "platform/error.h"

namespace Db {

namespace {
// Every SQLite connection of the process is used by one thread at a time
// (the embedded engine's and the SQLite ODBC driver's alike), so SQLite's
// per-connection locks only cost time. Set before SQLite initialises.
[[maybe_unused]] const int kModoHilos = sqlite3_config(SQLITE_CONFIG_MULTITHREAD);

// A save runs hundreds of statements, and the engine frees each statement's
// working memory as it ends. With the C library's default settings the heap
// is then shrunk back to the system after almost every statement and grown
// again by the next, and every shrink makes each processor drop its address
// translations. The heap keeps instead up to kLibreAlFinal of free memory at
// its end for the next statements, and blocks smaller than kBloqueAparte
// come from it rather than from a map of their own, whose release costs the
// same. What the process holds still levels off: the free end is reused,
// never added to.
constexpr int kLibreAlFinal = 16 * 1024 * 1024;
constexpr int kBloqueAparte = 8 * 1024 * 1024;
[[maybe_unused]] const bool kMemoria = [] {
    mallopt(M_TRIM_THRESHOLD, kLibreAlFinal);
    mallopt(M_MMAP_THRESHOLD, kBloqueAparte);
    return true;
}();
}  // namespace

using WriteBack::kKeyColumn;
using WriteBack::quoted;

namespace {

// Prepared statements kept, at most: by number, and by the memory they hold
// (the engine's count of it, and their texts).
constexpr int kCacheLimit = 400;
constexpr qint64 kCacheBytesLimit = 32 * 1024 * 1024;
// The table that marks a file as a company or statistics database: their
// settings, which every start reads first. The administration file, which
// holds many of the suite's shared tables, needs only hold tables.
constexpr const char* kDatabaseTable = "TA_CONFIGURACION";
// The tables that mark a file as the suite's administration database: the
// users (the technicians' among them) and the accounting tables the report
// number is checked against. A file without them is another program's,
// however many tables it holds. The access log is left out on purpose: a
// real administration file that lacks it still opens, and the start records
// the failed access row and tells the operator, as when the row is refused.
constexpr const char* kAdminTables[] = {"TA_Usuarios", "MA_CUENTAS", "MV_ASIENTOS"};
// A lock wait shorter than this is not worth a notice.
constexpr qint64 kWaitNoticeMs = 500;

// The schema files built into the program.
const QString kRaizBases = QStringLiteral(":/fermiat/db");

qint64 nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

AvisoEspera* gAvisoEspera = nullptr;

// The user's words for the engine's common failures; empty for the others,
// which keep the engine's text.
QString spanishText(int primary) {
    switch (primary) {
        case SQLITE_FULL:
            return QStringLiteral("La base de datos o el disco están llenos.");
        case SQLITE_READONLY:
            return QStringLiteral("No se puede escribir en la base de datos: está abierta solo para lectura.");
        case SQLITE_CORRUPT:
            return QStringLiteral("El archivo de la base de datos está dañado.");
        case SQLITE_NOTADB:
            return QStringLiteral("El archivo no es una base de datos.");
        case SQLITE_IOERR:
            return QStringLiteral("Error de lectura o escritura en el disco de la base de datos.");
        case SQLITE_CANTOPEN:
            return QStringLiteral("No se puede abrir el archivo de la base de datos.");
        case SQLITE_PERM:
            return QStringLiteral("No hay permiso para acceder a la base de datos.");
        case SQLITE_NOMEM:
            return QStringLiteral("No hay memoria suficiente.");
        case SQLITE_TOOBIG:
            return QStringLiteral("El texto o el dato es demasiado grande.");
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return QStringLiteral("Otro puesto de trabajo está usando la base de datos; vuelva a intentarlo.");
        default:
            return QString();
    }
}

// A name the engine could not find, in the user's words; empty for any other
// text. The engine names it as the statement did ("admin.X" included).
QString spanishNotFound(const QString& engineText) {
    static const struct {
        QLatin1String engine;
        const char* spanish;
    } kinds[] = {
        {QLatin1String("no such table: "), "No existe la tabla %1 en la base de datos."},
        {QLatin1String("no such column: "), "No existe la columna %1 en la base de datos."},
    };
    for (const auto& k : kinds)
        if (engineText.startsWith(k.engine))
            return QString::fromUtf8(k.spanish).arg(engineText.mid(k.engine.size()).trimmed());
    // A row written with a column its table lacks: "table T has no column named C".
    static const QLatin1String tabla("table "), sinColumna(" has no column named ");
    const qsizetype donde = engineText.indexOf(sinColumna);
    if (engineText.startsWith(tabla) && donde > tabla.size())
        return QStringLiteral("La tabla %1 no tiene la columna %2.")
            .arg(engineText.mid(tabla.size(), donde - tabla.size()).trimmed(),
                 engineText.mid(donde + sinColumna.size()).trimmed());
    return QString();
}

// The user's words for a failure of the engine, from its extended result
// code and its own text; empty for the failures that keep the engine's text.
QString spanishFor(int extendedCode, const QString& engineText) {
    return (extendedCode & 0xff) == SQLITE_ERROR ? spanishNotFound(engineText) : spanishText(extendedCode & 0xff);
}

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

QString columnText(sqlite3_stmt* st, int i) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    return QString::fromUtf8(p, sqlite3_column_bytes(st, i));
}

// A value of a stepped statement's column.
struct StatementCell {
    sqlite3_stmt* st;
    int i;
    int type() const { return sqlite3_column_type(st, i); }
    qlonglong whole() const { return sqlite3_column_int64(st, i); }
    double real() const { return sqlite3_column_double(st, i); }
    QString text() const { return columnText(st, i); }
    QByteArray blob() const {
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i));
    }
};

QVariant readValue(sqlite3_stmt* st, int i, Kind kind) { return typedValue(StatementCell{st, i}, kind); }

bool bindValue(sqlite3_stmt* st, int index, const QVariant& v) {
    switch (paramForm(v)) {
        case ParamForm::Null:
            return sqlite3_bind_null(st, index) == SQLITE_OK;
        case ParamForm::Whole:
            return sqlite3_bind_int64(st, index, paramWhole(v)) == SQLITE_OK;
        case ParamForm::Real:
            return sqlite3_bind_double(st, index, v.toDouble()) == SQLITE_OK;
        case ParamForm::Bytes: {
            const QByteArray b = v.toByteArray();
            return sqlite3_bind_blob(st, index, b.constData(), int(b.size()), SQLITE_TRANSIENT) == SQLITE_OK;
        }
        case ParamForm::Text:
            break;
    }
    if (v.typeId() == QMetaType::QString) {
        // The parameters outlive the statement's run, so the text is not copied here.
        // The length is given, so the text needs no terminating zero.
        const QString* t = static_cast<const QString*>(v.constData());
        return sqlite3_bind_text16(st, index, t->isNull() ? u"" : reinterpret_cast<const char16_t*>(t->constData()),
                                   int(t->size() * 2), SQLITE_STATIC) == SQLITE_OK;
    }
    const QByteArray t = paramUtf8(v);
    return sqlite3_bind_text(st, index, t.constData(), int(t.size()), SQLITE_TRANSIENT) == SQLITE_OK;
}

// The result columns of a prepared statement from `first` on, and how each is read.
void describeColumns(sqlite3_stmt* st, int first, QVector<ColumnInfo>* columns, QVector<Kind>* kinds) {
    for (int i = first; i < sqlite3_column_count(st); ++i) {
        ColumnInfo c;
        c.name = QString::fromUtf8(sqlite3_column_name(st, i));
        c.declaredType = QString::fromUtf8(sqlite3_column_decltype(st, i)).toLower();
        c.baseColumn = QString::fromUtf8(sqlite3_column_origin_name(st, i));
        kinds->append(kindOf(c.declaredType));
        columns->append(c);
    }
}

// The current row of a stepped statement, from column `first` on.
QVector<QVariant> readRow(sqlite3_stmt* st, int first, const QVector<Kind>& kinds) {
    QVector<QVariant> row;
    row.reserve(kinds.size());
    for (int i = 0; i < kinds.size(); ++i) row.append(readValue(st, first + i, kinds[i]));
    return row;
}

// Binds the parameters of a run. Texts go in as UTF-8, the database's own
// encoding, so the engine need not convert and copy each one: plain ASCII
// texts (nearly all of them) are written into one buffer that stays alive,
// unchanged, until the run ends and its bindings are cleared. Other texts
// are bound as UTF-16, converted by the engine.
class Binder {
public:
    void bind(sqlite3_stmt* st, const QVector<QVariant>& params) {
        // Room for every text at once: a read of hundreds of codes would
        // otherwise move the buffer at every one past its first size.
        qsizetype largo = 0;
        for (const QVariant& p : params)
            if (p.typeId() == QMetaType::QString) largo += static_cast<const QString*>(p.constData())->size();
        buffer_.reserve(buffer_.size() + largo);
        QVarLengthArray<qsizetype, 32> offsets(params.size());
        for (qsizetype i = 0; i < params.size(); ++i) offsets[i] = asciiText(params[i]);
        // The buffer is full now: pointers into it stay valid.
        for (qsizetype i = 0; i < params.size(); ++i) {
            if (offsets[i] < 0) {
                if (!bindNumber(st, int(i + 1), params[i])) bindValue(st, int(i + 1), params[i]);
                continue;
            }
            const qsizetype size = static_cast<const QString*>(params[i].constData())->size();
            sqlite3_bind_text(st, int(i + 1), buffer_.constData() + offsets[i], int(size), SQLITE_STATIC);
        }
    }

    // The same for values given as they are (SqliteDialect::adaptValuesPlain):
    // each bound as bind binds the variant the dialect would make of it.
    void bind(sqlite3_stmt* st, const ParametrosMotor& params) {
        using Tipo = ParametrosMotor::Valor::Tipo;
        const auto& valores = params.valores;
        QVarLengthArray<qsizetype, 64> offsets(valores.size());
        for (qsizetype i = 0; i < valores.size(); ++i) {
            const ParametrosMotor::Valor& v = valores[i];
            offsets[i] = v.tipo == Tipo::Texto      ? asciiText(params.texto(v))
                         : v.tipo == Tipo::Variante ? asciiText(params.variantes[v.entero])
                                                    : -1;
        }
        for (qsizetype i = 0; i < valores.size(); ++i) {
            const ParametrosMotor::Valor& v = valores[i];
            const int index = int(i + 1);
            switch (v.tipo) {
                case Tipo::Texto: {
                    const QString& t = params.texto(v);
                    if (offsets[i] >= 0)
                        sqlite3_bind_text(st, index, buffer_.constData() + offsets[i], int(t.size()), SQLITE_STATIC);
                    else
                        sqlite3_bind_text16(st, index,
                                            t.isNull() ? u"" : reinterpret_cast<const char16_t*>(t.constData()),
                                            int(t.size() * 2), SQLITE_STATIC);
                    break;
                }
                case Tipo::Entero:
                    sqlite3_bind_int64(st, index, v.entero);
                    break;
                case Tipo::Real:
                    sqlite3_bind_double(st, index, v.real);
                    break;
                case Tipo::Variante: {
                    const QVariant& x = params.variantes[v.entero];
                    if (offsets[i] >= 0)
                        sqlite3_bind_text(st, index, buffer_.constData() + offsets[i],
                                          int(static_cast<const QString*>(x.constData())->size()), SQLITE_STATIC);
                    else if (!bindNumber(st, index, x))
                        bindValue(st, index, x);
                    break;
                }
            }
        }
    }

private:
    // A whole number or a double, the values a movement row binds most, bound
    // straight from the variant as bindValue binds them; false for any other
    // value (and a typed Null), which bindValue takes.
    static bool bindNumber(sqlite3_stmt* st, int index, const QVariant& v) {
        const int tipo = v.typeId();
        if ((tipo != QMetaType::LongLong && tipo != QMetaType::Double) || v.isNull()) return false;
        if (tipo == QMetaType::LongLong)
            sqlite3_bind_int64(st, index, *static_cast<const qlonglong*>(v.constData()));
        else
            sqlite3_bind_double(st, index, *static_cast<const double*>(v.constData()));
        return true;
    }

    // Appends an ASCII text parameter to the buffer: its offset, or -1 for
    // any other value.
    qsizetype asciiText(const QVariant& v) {
        if (v.typeId() != QMetaType::QString || v.isNull()) return -1;
        return asciiText(*static_cast<const QString*>(v.constData()));
    }
    qsizetype asciiText(const QString& texto) {
        const QString* t = &texto;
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

}  // namespace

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

// The plain statement run last, with its values as they are still bound. A
// posting runs one movement row's INSERT after another, and most of a row's
// values are those of the row before (the voucher, its date, the depot, the
// amounts that are zero): each value is bound again only when it differs
// from the one bound before. The prepared statement is held out of the
// cache meanwhile, so nothing else binds or clears it; every text bound is
// kept here, unchanged, for as long as the engine may read it.
struct SqliteBackend::LigaPlana {
    QString sql;
    sqlite3_stmt* st = nullptr;
    struct Ligado {
        enum class Tipo : quint8 { Ninguno, Texto, Entero, Real };
        Tipo tipo = Tipo::Ninguno;
        // A whole number, or the bits of a double (-0.0 is not 0.0).
        quint64 bits = 0;
        QString texto;
        // An ASCII text as the UTF-8 the engine reads without converting.
        QByteArray bytes;
    };
    std::vector<Ligado> ligados;

    void bind(const ParametrosMotor& params) {
        using Tipo = ParametrosMotor::Valor::Tipo;
        const auto& valores = params.valores;
        if (ligados.size() != size_t(valores.size())) {
            ligados.clear();
            ligados.resize(size_t(valores.size()));
        }
        for (qsizetype i = 0; i < valores.size(); ++i) {
            const ParametrosMotor::Valor& v = valores[i];
            Ligado& l = ligados[size_t(i)];
            const int index = int(i + 1);
            switch (v.tipo) {
                case Tipo::Texto:
                    ligaTexto(l, index, params.texto(v));
                    break;
                case Tipo::Entero:
                    ligaNumero(l, Ligado::Tipo::Entero, quint64(v.entero),
                               [&] { sqlite3_bind_int64(st, index, v.entero); });
                    break;
                case Tipo::Real:
                    ligaNumero(l, Ligado::Tipo::Real, std::bit_cast<quint64>(v.real),
                               [&] { sqlite3_bind_double(st, index, v.real); });
                    break;
                case Tipo::Variante: {
                    const QVariant& x = params.variantes[v.entero];
                    if (x.typeId() == QMetaType::QString && !x.isNull()) {
                        ligaTexto(l, index, *static_cast<const QString*>(x.constData()));
                        break;
                    }
                    // Any other value is bound afresh every time.
                    l.tipo = Ligado::Tipo::Ninguno;
                    l.texto.clear();
                    bindValue(st, index, x);
                    break;
                }
            }
        }
    }

private:
    template <typename Liga>
    void ligaNumero(Ligado& l, Ligado::Tipo tipo, quint64 bits, const Liga& liga) {
        if (l.tipo == tipo && l.bits == bits) return;
        liga();
        l.tipo = tipo;
        l.bits = bits;
        l.texto.clear();
    }

    // Always inlined: a movement row has some twenty texts, nearly all of
    // them the ones bound before, and the call cost more than finding so.
    [[gnu::always_inline]] void ligaTexto(Ligado& l, int index, const QString& t) {
        if (l.tipo == Ligado::Tipo::Texto && l.texto.size() == t.size() &&
            (l.texto.constData() == t.constData() || l.texto == t))
            return;
        l.tipo = Ligado::Tipo::Texto;
        // A text over characters it does not own (fromRawData) is copied:
        // its owner may change or free them while they are bound.
        l.texto = t.data_ptr().isMutable() ? t : QString(t.constData(), t.size());
        const char16_t* in = reinterpret_cast<const char16_t*>(l.texto.constData());
        const qsizetype size = l.texto.size();
        char16_t any = 0;
        for (qsizetype k = 0; k < size; ++k) any |= in[k];
        if (any < 0x80) {
            l.bytes.resize(size);
            char* out = l.bytes.data();
            for (qsizetype k = 0; k < size; ++k) out[k] = char(in[k]);
            sqlite3_bind_text(st, index, l.bytes.constData(), int(size), SQLITE_STATIC);
            return;
        }
        // Beyond ASCII (a description with accents, on nearly every row): the
        // engine's own conversion from UTF-16 costs several times this. A
        // text with surrogates is left to the engine, as it reads them.
        l.bytes.resize(size * 3);
        char* out = l.bytes.data();
        qsizetype n = 0;
        for (qsizetype k = 0; k < size; ++k) {
            const char16_t ch = in[k];
            if (ch < 0x80) {
                out[n++] = char(ch);
            } else if (ch < 0x800) {
                out[n++] = char(0xC0 | (ch >> 6));
                out[n++] = char(0x80 | (ch & 0x3F));
            } else if (ch >= 0xD800 && ch <= 0xDFFF) {
                sqlite3_bind_text16(st, index, in, int(size * 2), SQLITE_STATIC);
                return;
            } else {
                out[n++] = char(0xE0 | (ch >> 12));
                out[n++] = char(0x80 | ((ch >> 6) & 0x3F));
                out[n++] = char(0x80 | (ch & 0x3F));
            }
        }
        sqlite3_bind_text(st, index, out, int(n), SQLITE_STATIC);
    }
};

SqliteBackend::SqliteBackend() : dialect_(std::make_unique<SqliteDialect>()), cache_(kCacheLimit, kCacheBytesLimit) {}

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
    if (anticipada_) bloqueada_ = true;
    if (anticipada_ || noWait_ || cancelled_ || pastDeadline()) return false;
    // The search index's builder gives the lock up at once.
    BusquedaTexto::IndiceEnFondo::conexionEsperando();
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
    if (sqlite3_open_v2(path.constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
        return fail(openFailure(file));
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
    if (!readable("main")) return fail(openFailure(file));
    // A readable file without the tables of its database (an empty file,
    // another program's database) is refused as a damaged one is, before
    // anything is written to it: opened, it would become a database of its
    // own and fail at every statement.
    // Whether the schema holds the table (any table when none is named).
    auto hasTable = [&](const char* schema, const char* table) {
        const QByteArray sql = QByteArray("SELECT 1 FROM ") + schema + ".sqlite_master WHERE type = 'table'" +
                               (table ? " AND name = ?1 COLLATE NOCASE" : "");
        sqlite3_stmt* st = nullptr;
        bool found = false;
        if (sqlite3_prepare_v2(db_, sql.constData(), -1, &st, nullptr) == SQLITE_OK) {
            if (table) sqlite3_bind_text(st, 1, table, -1, SQLITE_STATIC);
            found = sqlite3_step(st) == SQLITE_ROW;
        }
        sqlite3_finalize(st);
        return found;
    };
    auto withoutTables = [](const QString& path) {
        return QStringLiteral("No se pudo abrir %1: el archivo no contiene las tablas de la base de datos.").arg(path);
    };
    const bool mainIsAdmin = QFileInfo(file).canonicalFilePath() == QFileInfo(admin).canonicalFilePath();
    // The administration file must hold every table a start reads from it.
    auto hasAdminTables = [&](const char* schema) {
        for (const char* table : kAdminTables)
            if (!hasTable(schema, table)) return false;
        return true;
    };
    if (mainIsAdmin ? !hasAdminTables("main") : !hasTable("main", kDatabaseTable)) return fail(withoutTables(file));

    Errors errors;
    if (!mainIsAdmin) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db_, "ATTACH DATABASE ?1 AS admin", -1, &st, nullptr);
        const QByteArray adminPath = QFile::encodeName(admin);
        sqlite3_bind_text(st, 1, adminPath.constData(), int(adminPath.size()), SQLITE_TRANSIENT);
        const int rc = sqlite3_step(st);
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE || !readable("admin")) return fail(openFailure(admin));
        if (!hasAdminTables("admin")) return fail(withoutTables(admin));
    }
    // Foreign keys hold as on the server.
    exec("PRAGMA foreign_keys = ON", errors);
    for (const char* pragma : kReadTuning) {
        Errors ignored;  // admin is the main file itself when the two are one
        exec(pragma, ignored);
    }
    // Readers never block the writer, nor the writer the readers. The log's
    // shared memory needs the files on a local disk: on a network one the
    // files keep their rollback journal.
    if (!onNetworkDisk(file)) {
        Errors ignored;
        exec("PRAGMA main.journal_mode = WAL", ignored);
        if (sqlite3_get_autocommit(db_) && !mainIsAdmin) exec("PRAGMA admin.journal_mode = WAL", ignored);
    }

    // A company database whose balances an older program kept under another
    // form of their key is mended once, before anything reads them. Rebuilding
    // a large company's balances outlasts any command time-out; a wait for
    // another workstation's lock shows the wait notice, which can stop it.
    if (saldosPorReconstruir(db_, kRaizBases)) {
        QString motivo;
        const qint64 limite = timeoutMs_;
        timeoutMs_ = 0;
        const bool reparado = reconstruyeSaldos(db_, kRaizBases, true, &motivo);
        timeoutMs_ = limite;
        if (!reparado)
            return fail(QStringLiteral("No se pudieron reconstruir los saldos de stock de %1: %2").arg(file, motivo));
    }

    dateColumns_.clear();
    textColumns_.clear();
    otherColumns_.clear();
    learnColumns(columnNames(), true);
    searchIndexReady_ = false;
    file_ = file;
    description_ = QStringLiteral("Provider=SQLite;Data Source=%1").arg(file);
    return true;
}

void SqliteBackend::close() {
    // Open streams keep what is left of their rows.
    detachStreams();
    indice_.reset();
    lectura_.reset();
    file_.clear();
    clearCache();
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    depth_ = 0;
}

void SqliteBackend::clearCache() {
    sueltaLigaPlana();
    lastStatement_ = nullptr;
    lastText_.clear();
    cache_.clear([](sqlite3_stmt* st) { sqlite3_finalize(st); });
    described_.clear();
    planes_.clear();
}

void SqliteBackend::finalize(sqlite3_stmt* st) {
    described_.remove(st);
    sqlite3_finalize(st);
}

void SqliteBackend::cacheStatement(const QString& sql, sqlite3_stmt* st) {
    const qint64 bytes = sqlite3_stmt_status(st, SQLITE_STMTSTATUS_MEMUSED, 0) + sql.size() * 2;
    cache_.insert(sql, st, bytes, [this](sqlite3_stmt* old) {
        if (old == lastStatement_) {
            lastStatement_ = nullptr;
            lastText_.clear();
        }
        finalize(old);
    });
}

namespace {
// Whether the engine stores a column declared so as text: a number written
// to it becomes text, so it never holds one.
bool textAffinity(const QString& declared) {
    const QString t = declared.toUpper();
    return !t.contains(u"INT") && (t.contains(u"CHAR") || t.contains(u"CLOB") || t.contains(u"TEXT"));
}
}  // namespace

void SqliteBackend::ColumnNames::add(const QString& name, const QString& declared) {
    const QString up = name.toUpper();
    if (kindOf(declared) == Kind::Date) dates.insert(up);
    (textAffinity(declared) ? texts : others).insert(up);
}

// The upper-case names of every column, in every schema, by kind.
SqliteBackend::ColumnNames SqliteBackend::columnNames() {
    ColumnNames names;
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
        while (sqlite3_step(st) == SQLITE_ROW) names.add(columnText(st, 0), columnText(st, 1));
        sqlite3_finalize(st);
    }
    return names;
}

// The columns of one table or view (in `schema`, or wherever the engine
// finds it first).
SqliteBackend::ColumnNames SqliteBackend::columnNamesOf(const QString& schema, const QString& table) {
    ColumnNames names;
    const QByteArray sql = schema.isEmpty() ? QByteArray("SELECT name, type FROM pragma_table_info(?1)")
                                            : QByteArray("SELECT name, type FROM pragma_table_info(?1, ?2)");
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return columnNames();
    }
    const QByteArray t = table.toUtf8(), s = schema.toUtf8();
    sqlite3_bind_text(st, 1, t.constData(), int(t.size()), SQLITE_STATIC);
    if (!schema.isEmpty()) sqlite3_bind_text(st, 2, s.constData(), int(s.size()), SQLITE_STATIC);
    while (sqlite3_step(st) == SQLITE_ROW) names.add(columnText(st, 0), columnText(st, 1));
    sqlite3_finalize(st);
    return names;
}

// What the dialect must know of the columns: the names of dates, and the
// names that are text wherever they stand. A name only ever joins the
// dates and the non-text names (one dropped table does not make a name safe
// again); the dialect, with the shapes it keeps, starts over only when what
// it knows changes.
void SqliteBackend::learnColumns(const ColumnNames& names, bool fresh) {
    if (!fresh && names.dates.isEmpty() && names.texts.isEmpty() && names.others.isEmpty()) return;
    const QSet<QString> dates = dateColumns_ + names.dates;
    const QSet<QString> texts = textColumns_ + names.texts;
    const QSet<QString> others = otherColumns_ + names.others;
    const bool changed = fresh || dates != dateColumns_ || (texts - others) != (textColumns_ - otherColumns_);
    dateColumns_ = dates;
    textColumns_ = texts;
    otherColumns_ = others;
    if (changed) dialect_ = std::make_unique<SqliteDialect>(dateColumns_, textColumns_ - otherColumns_);
}

void SqliteBackend::setCommandTimeout(int seconds) {
    // 0 waits without limit, as on the server.
    timeoutMs_ = seconds > 0 ? qint64(seconds) * 1000 : 0;
}

qint64 SqliteBackend::lastInsertId() const { return db_ ? sqlite3_last_insert_rowid(db_) : 0; }

QString SqliteBackend::adapt(const QString& sql) const { return dialect_->adaptText(sql); }

BusquedaPreparada SqliteBackend::prepareSearch(const QString& table, const QStringList& columns,
                                               const QString& folded, const QString& separator, const QString& query,
                                               bool live) {
    if (!db_ || table.compare(BusquedaTexto::kTabla, Qt::CaseInsensitive) != 0) return {};
    // The search only reads: the index is made and brought up to date by
    // the builder's thread, which a search wakes when something is left for
    // it, and articles still noted count as the index's candidates.
    Call call(this);
    const bool enOrdenDeFilas = readsInRowOrder(query, table);
    bool conIndice = false;
    bool notados = false;
    if (!searchIndexReady_ && !(searchIndexReady_ = BusquedaTexto::alDia(db_, kRaizBases))) {
        indexaEnFondo();
    } else {
        notados = BusquedaTexto::hayNotados(db_);
        if (notados) indexaEnFondo();
        conIndice = true;
    }
    // Inside a transaction the other connections do not see this one's
    // writes: only the index, read here, may narrow the rows.
    if (!sqlite3_get_autocommit(db_) || file_.isEmpty()) {
        const QString condicion =
            conIndice ? BusquedaTexto::condicion(db_, columns, folded, enOrdenDeFilas) : QString();
        if (condicion.isEmpty()) return {};
        return [condicion](const std::atomic<bool>&) { return BusquedaResuelta{condicion}; };
    }
    if (!lectura_) lectura_ = std::make_shared<BusquedaTexto::LecturaParalela>(file_);
    // The index, or where it cannot answer the master's rows compared on
    // the threads of the parallel read, on the read's own connections. The
    // index's candidates are read there too, unless the condition must hold
    // whenever the query runs, or articles are noted: the builder, woken,
    // will soon write, and the list would have to ask the index again. Then
    // the query reads them.
    const bool filas = !live && !notados;
    return [lectura = lectura_, table, columns, folded, separator, enOrdenDeFilas, conIndice,
            filas](const std::atomic<bool>& cancelada) {
        BusquedaResuelta resuelta;
        if (conIndice) {
            resuelta.condicion = lectura->condicionIndice(columns, folded, enOrdenDeFilas, filas, &cancelada);
            resuelta.delMomento = filas && !resuelta.condicion.isEmpty();
        }
        if (!resuelta.condicion.isEmpty() || folded.isEmpty() || cancelada) return resuelta;
        // The rows the read found stand for the master as the read saw it,
        // and every row written after it began is left to the list's own
        // comparison; the index's builder, which writes all the time, does
        // not write the master.
        BusquedaTexto::LecturaParalela::Halladas halladas;
        if (lectura->lee(table, columns, folded, separator, BusquedaTexto::LecturaParalela::kPorTramo, &halladas,
                         &cancelada))
            resuelta.condicion = BusquedaTexto::LecturaParalela::condicion(table, halladas, enOrdenDeFilas);
        return resuelta;
    };
}

QString SqliteBackend::changeMark() {
    if (!db_) return QString();
    // The engine's count of the file's versions changes with every commit
    // of another connection; this connection's own writes are counted apart.
    // The list asks on every key: the statement is kept with the others,
    // and reset at once, so that it holds no read of the file.
    qint64 version = -1;
    Errors ignored;
    if (sqlite3_stmt* st = prepared(QStringLiteral("PRAGMA main.data_version"), ignored)) {
        if (sqlite3_step(st) == SQLITE_ROW) version = sqlite3_column_int64(st, 0);
        sqlite3_reset(st);
    }
    if (version < 0) return QString();
    return QString::number(version) + u':' + QString::number(sqlite3_total_changes64(db_));
}

void SqliteBackend::indexaEnFondo() {
    if (!db_ || file_.isEmpty()) return;
    if (indice_) return indice_->despierta();
    if (BusquedaTexto::tieneMaestro(db_)) indice_ = BusquedaTexto::IndiceEnFondo::para(file_, kRaizBases);
}

void SqliteBackend::esperaIndice(int ms) {
    if (indice_) indice_->espera(ms);
}

// Whether the engine reads the query straight through the table, in the
// order its rows are stored (no index chosen, no other table).
bool SqliteBackend::readsInRowOrder(const QString& query, const QString& table) {
    const QVector<SqliteStatement> statements = dialect_->adapt(query);
    if (statements.size() != 1 || statements[0].kind != SqliteStatement::Kind::Sql) return false;
    // The plan is the shape's (its literals are parameters): asked once,
    // and again once the schema changed, here or on another connection (a
    // new index may change it).
    sqlite3_stmt* st = nullptr;
    qint64 esquema = -1;
    if (sqlite3_prepare_v2(db_, "PRAGMA main.schema_version", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        esquema = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    st = nullptr;
    if (esquema < 0 || esquema != planesEsquema_ || planes_.size() >= 64) {
        planes_.clear();
        planesEsquema_ = esquema;
    }
    const QString clave = table + u'\n' + statements[0].sql;
    if (esquema >= 0)
        if (const auto hallado = planes_.constFind(clave); hallado != planes_.cend()) return *hallado;
    const QByteArray sql = "EXPLAIN QUERY PLAN " + statements[0].sql.toUtf8();
    if (sqlite3_prepare_v2(db_, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return false;
    }
    Binder binder;
    binder.bind(st, statements[0].params);
    QStringList pasos;
    while (sqlite3_step(st) == SQLITE_ROW) pasos << columnText(st, 3);
    sqlite3_finalize(st);
    const bool enOrden =
        pasos.size() == 1 && pasos[0].compare(QStringLiteral("SCAN ") + table, Qt::CaseInsensitive) == 0;
    if (esquema >= 0) planes_.insert(clave, enOrden);
    return enOrden;
}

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
        item.Description = inUserWords(ext, item.Description);
    }
    errors.Add(item);
}

// The common failures are told in Spanish; the engine's own words are kept
// in the error log beside them. An opening ahead logs nothing: when it
// fails, the opening done again where the program reports it logs it.
QString SqliteBackend::inUserWords(int extendedCode, const QString& engineText, const QString& context) const {
    const QString spanish = spanishFor(extendedCode, engineText);
    if (spanish.isEmpty()) return engineText;
    if (!anticipada_)
        RegistroErrores::anota(
            QStringLiteral("ConexionBD"),
            QStringLiteral("%1%2 (SQLite %3: %4)").arg(context, spanish, QString::number(extendedCode), engineText));
    return spanish;
}

QString SqliteBackend::openFailure(const QString& file) const {
    if (!db_) return QStringLiteral("No se pudo abrir %1: sin memoria").arg(file);
    const QString context = QStringLiteral("No se pudo abrir %1: ").arg(file);
    return context + inUserWords(sqlite3_extended_errcode(db_), QString::fromUtf8(sqlite3_errmsg(db_)), context);
}

sqlite3_stmt* SqliteBackend::prepared(const QString& sql, Errors& errors) {
    // A statement run again comes with the very text of its last run (shared
    // from the dialect's cache): found without hashing it. Holding that text
    // keeps its characters alive, so the same address means the same text.
    if (lastStatement_ && sql.constData() == lastText_.constData() && sql.size() == lastText_.size())
        return lastStatement_;
    if (sqlite3_stmt** found = cache_.find(sql)) {
        lastText_ = sql;
        lastStatement_ = *found;
        return lastStatement_;
    }
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    const int rc = sqlite3_prepare_v2(db_, text.constData(), int(text.size()), &st, nullptr);
    if (rc != SQLITE_OK) {
        addError(errors, rc);
        sqlite3_finalize(st);
        return nullptr;
    }
    if (!st) return nullptr;  // only blanks or a comment
    cacheStatement(sql, st);
    return st;
}

// A rollback is never stopped by the time-out or the user: it is what they ask for.
bool SqliteBackend::rollback(Errors& errors) {
    rollingBack_ = true;
    const bool ok = exec("ROLLBACK", errors);
    rollingBack_ = false;
    return ok;
}

// Emptying a log waits for every reader of it: another connection reading
// (or writing) makes it fail at once, so that nobody's save waits behind it
// and nobody waits on another program's read.
bool SqliteBackend::emptyLogs() {
    rollingBack_ = true;
    noWait_ = true;
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    noWait_ = false;
    rollingBack_ = false;
    return rc == SQLITE_OK;
}

// The records of a commit whose last sync failed lie in the log past the
// last one the engine counts as written: every connection reads the
// database without them, but an opening after every program ended
// abnormally would find them and store the transaction. Emptying the log
// drops them. When it cannot be emptied (another program is reading), a
// transaction of its own, which rewrites the databases' headers as they
// are, is written where those records begin and cuts them off the log. It
// waits for another workstation's write lock as any statement does. False
// when neither could be done (the disk failed again): what a read finds
// now may then not be what the database will hold.
bool SqliteBackend::settleFailedCommit() {
    if (emptyLogs()) return true;
    QList<QByteArray> schemas{"main"};
    if (sqlite3_db_filename(db_, "admin")) schemas << "admin";
    QList<int> versions;
    for (const QByteArray& schema : schemas) {
        sqlite3_stmt* st = nullptr;
        const QByteArray sql = "PRAGMA " + schema + ".user_version";
        int version = -1;
        if (sqlite3_prepare_v2(db_, sql.constData(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            version = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        if (version < 0) return false;
        versions << version;
    }
    Errors errors;
    if (!exec("BEGIN IMMEDIATE", errors)) return false;
    for (qsizetype i = 0; i < schemas.size(); ++i) {
        const QByteArray sql = "PRAGMA " + schemas[i] + ".user_version = " + QByteArray::number(versions[i]);
        if (!exec(sql.constData(), errors)) {
            rollback(errors);
            return false;
        }
    }
    if (exec("COMMIT", errors)) return true;
    rollback(errors);
    return false;
}

bool SqliteBackend::exec(const char* sql, Errors& errors) {
    detachStreams();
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
    Binder binder;  // holds the bound texts until the bindings are cleared
    return runBound(
        sql, [&](sqlite3_stmt* st) { binder.bind(st, params); }, errors, rows, changes, withKeys);
}

template <typename Liga>
bool SqliteBackend::runBound(const QString& sql, const Liga& liga, Errors& errors, ResultData* rows, long* changes,
                             bool withKeys) {
    sqlite3_stmt* st = prepared(sql, errors);
    if (!st) return errors.Count() == 0;
    return runPrepared(st, liga, errors, rows, changes, withKeys, false);
}

template <typename Liga>
bool SqliteBackend::runPrepared(sqlite3_stmt* st, const Liga& liga, Errors& errors, ResultData* rows, long* changes,
                                bool withKeys, bool keepBindings) {
    // Reads may run beside an open stream; a write must not run under one.
    if (!streams_.isEmpty() && !sqlite3_stmt_readonly(st)) detachStreams();
    liga(st);

    const int first = withKeys ? 1 : 0;
    const int count = sqlite3_column_count(st);
    QVector<Kind> kinds;
    if (rows && count > 0) describe(st, first, &rows->columns, &kinds);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (!rows || count == 0) continue;
        rows->rows.append(readRow(st, first, kinds));
        if (withKeys)
            rows->keys.append(sqlite3_column_type(st, 0) == SQLITE_NULL
                                  ? QVariant()
                                  : QVariant(qlonglong(sqlite3_column_int64(st, 0))));
    }
    const bool ok = rc == SQLITE_DONE;
    if (!ok) addError(errors, rc);
    if (ok && changes && count == 0 && !sqlite3_stmt_readonly(st)) *changes += sqlite3_changes(db_);
    sqlite3_reset(st);
    if (!keepBindings) sqlite3_clear_bindings(st);
    syncDepth();
    return ok;
}

ResultPtr SqliteBackend::execute(const QString& sql, Errors& errors, long* affected) {
    if (!db_) {
        errors.Add({-1, QStringLiteral("La conexión no está abierta"), QStringLiteral("08003")});
        return ResultPtr();
    }
    // The statements are run and dropped here, while `sql` lives: their text
    // parameters need not copy it.
    const int errorsBefore = errors.Count();
    const QVector<SqliteStatement> statements = adaptBatch(*dialect_, sql, true, errors);
    if (errors.Count() > errorsBefore) return ResultPtr();
    return runAdapted(statements, errors, affected);
}

ResultPtr SqliteBackend::executeValues(const SentenciaConValores& sentencia, Errors& errors, long* affected) {
    if (!db_) {
        errors.Add({-1, QStringLiteral("La conexión no está abierta"), QStringLiteral("08003")});
        return ResultPtr();
    }
    // As execute: the statements live no longer than the caller's values,
    // which their text parameters may refer to.
    QVector<SqliteStatement> statements;
    try {
        // One plain statement (a movement row's INSERT) is bound straight
        // from its values, as runAdapted would run it.
        QString sql, schema, table;
        ParametrosMotor parametros;
        if (dialect_->adaptValuesPlain(sentencia.forma, sentencia.valores, sql, parametros)) {
            // A posting gives the very same text row after row (shared from
            // the dialect's cache): whether it changes the schema is read of
            // it once. Holding the text keeps its characters, so the same
            // address is the same text.
            if (!sql.data_ptr().isMutable() || sql.constData() != planaLeida_.constData() ||
                sql.size() != planaLeida_.size()) {
                planaSinEsquema_ = schemaStatement(sql, &schema, &table) == SchemaChange::None;
                planaLeida_ = sql;
            }
            if (planaSinEsquema_) return runPlain(sql, parametros, errors, affected);
        }
        statements = dialect_->adaptValues(sentencia.forma, sentencia.valores);
    } catch (const std::exception& e) {
        const AppError err = AppError::from(e);
        errors.Add({err.number(), err.description(), QStringLiteral("42000")});
        return ResultPtr();
    }
    return runAdapted(statements, errors, affected);
}

SqliteBackend::LigaPlana* SqliteBackend::ligaPlana(const QString& sql, Errors& errors) {
    if (ligaPlana_ && ligaPlana_->st && ligaPlana_->sql.size() == sql.size() &&
        (ligaPlana_->sql.constData() == sql.constData() || ligaPlana_->sql == sql))
        return ligaPlana_.get();
    sueltaLigaPlana();
    sqlite3_stmt* st = takePrepared(sql, errors);
    if (!st) return nullptr;
    if (!ligaPlana_) ligaPlana_ = std::make_unique<LigaPlana>();
    ligaPlana_->sql = sql;
    ligaPlana_->st = st;
    return ligaPlana_.get();
}

void SqliteBackend::sueltaLigaPlana() {
    if (!ligaPlana_ || !ligaPlana_->st) return;
    sqlite3_stmt* st = std::exchange(ligaPlana_->st, nullptr);
    // Back in the cache it binds nothing of what is kept here.
    sqlite3_clear_bindings(st);
    ligaPlana_->ligados.clear();
    giveBack(ligaPlana_->sql, st);
    ligaPlana_->sql.clear();
}

ResultPtr SqliteBackend::runPlain(const QString& sql, const ParametrosMotor& parametros, Errors& errors,
                                  long* affected) {
    Call call(this);
    long changes = 0;
    ResultPtr result;
    if (!stopBatch(errors)) {
        ResultData rows;
        if (LigaPlana* liga = ligaPlana(sql, errors))
            runPrepared(
                liga->st, [&](sqlite3_stmt*) { liga->bind(parametros); }, errors, &rows, &changes, false, true);
        if (!rows.columns.isEmpty()) result = std::make_shared<ResultData>(std::move(rows));
    }
    if (affected) *affected = changes;
    if (cancelled_) {
        Errors ignored;
        rollbackTransaction(ignored);
    }
    return result;
}

ResultPtr SqliteBackend::runAdapted(const QVector<SqliteStatement>& statements, Errors& errors, long* affected) {
    Call call(this);
    ResultPtr result = runBatch(*this, statements, errors, affected);
    // A wait the user stopped leaves nothing of the batch.
    if (cancelled_) {
        Errors ignored;
        rollbackTransaction(ignored);
    }
    // A new table or view may bring columns the dialect must know of: only
    // the object a schema statement names is read.
    ColumnNames nombres;
    bool leerTodas = false;
    bool cambioEsquema = false;
    for (const SqliteStatement& s : statements) {
        if (s.kind != SqliteStatement::Kind::Sql) continue;
        QString schema, table;
        const SchemaChange cambio = schemaStatement(s.sql, &schema, &table);
        if (cambio != SchemaChange::None) cambioEsquema = true;
        switch (cambio) {
            case SchemaChange::None:
                break;
            case SchemaChange::Object: {
                const ColumnNames de = columnNamesOf(schema, table);
                nombres.dates += de.dates;
                nombres.texts += de.texts;
                nombres.others += de.others;
                break;
            }
            case SchemaChange::Unknown:
                leerTodas = true;
                break;
        }
    }
    if (leerTodas) nombres = columnNames();
    learnColumns(nombres, false);
    // A statement prepared before tells its old columns until the engine
    // prepares it again, which it does only once it runs: a read opened
    // after a table was made anew would take its columns and their types
    // from the table before.
    if (cambioEsquema) clearCache();
    return result;
}

bool SqliteBackend::runStatement(const SqliteStatement& s, Errors& errors, ResultData* rows, long* changes) {
    return run(s.sql, s.params, errors, rows, changes);
}

bool SqliteBackend::transactionOpen() { return !sqlite3_get_autocommit(db_); }

// Past the time-out, or stopped by the user, nothing more of a batch runs.
bool SqliteBackend::stopBatch(Errors& errors) {
    if (cancelled_) return true;
    if (timedOut_ || pastDeadline()) {
        if (errors.Count() == 0) errors.Add(timeoutError());
        timedOut_ = true;
        return true;
    }
    return false;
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

namespace {
// A column of the current row of a stepped statement, as the engine holds
// it: read in its own storage class, never converted.
CellView columnCell(sqlite3_stmt* st, int i) {
    CellView c;
    c.storage = sqlite3_column_type(st, i);
    switch (c.storage) {
        case SQLITE_INTEGER:
            c.number = sqlite3_column_int64(st, i);
            break;
        case SQLITE_FLOAT:
            c.floating = sqlite3_column_double(st, i);
            break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            const void* p =
                c.storage == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(st, i)) : sqlite3_column_blob(st, i);
            c.bytes = sqlite3_column_bytes(st, i);
            if (p) c.data = static_cast<const char*>(p);
            break;
        }
        default:
            c.storage = SQLITE_NULL;
            break;
    }
    return c;
}

// Copies the current row of a stepped statement.
void appendRow(StoredRows* rows, sqlite3_stmt* st) {
    for (int i = 0; i < rows->columnCount(); ++i) {
        const CellView c = columnCell(st, i);
        switch (c.storage) {
            case SQLITE_INTEGER:
                rows->addInteger(c.number);
                break;
            case SQLITE_FLOAT:
                rows->addReal(c.floating);
                break;
            case SQLITE_TEXT:
            case SQLITE_BLOB:
                rows->addBytes(c.storage, c.data, c.bytes);
                break;
            default:
                rows->addNull();
                break;
        }
    }
    rows->endRow();
}

// The current row of a stepped statement, read where it stands: each field
// is typed as a copied row's would be (StoredRows), while the row is current.
class CurrentRow final : public RowBatch {
public:
    CurrentRow(sqlite3_stmt* st, const QVector<Kind>& kinds) : st_(st), kinds_(kinds) {}
    int size() const override { return 1; }
    QVariant value(int, int column) const override { return typedValue(columnCell(st_, column), kinds_[column]); }
    bool text(int, int column, QString& out) const override {
        return typedText(columnCell(st_, column), kinds_[column], out);
    }

private:
    sqlite3_stmt* st_;
    const QVector<Kind>& kinds_;
};
}  // namespace

// A query's rows stepped a batch at a time on a statement of its own. Its
// parameters and their bound texts live as long as it does.
class SqliteBackend::Stream final : public StoredRowStream {
public:
    Stream(SqliteBackend* owner, sqlite3_stmt* st, SqliteStatement statement)
        : owner_(owner), st_(st), statement_(std::move(statement)) {
        binder_.bind(st_, statement_.params);
        owner_->describe(st_, 0, &columns_, &kinds_);
        owner_->streams_.append(this);
    }
    ~Stream() override { finish(); }

private:
    bool reading() const override { return st_ != nullptr; }

    // Each read is a call of its own: its time-out runs from here, not from
    // the call that opened the stream nor from the last other one. Read
    // ahead under another call (detach), it counts within that call.
    void read(StoredRows* batch, int max, Errors& errors) override {
        Call call(owner_);
        while (batch->size() < max) {
            const int rc = sqlite3_step(st_);
            if (rc == SQLITE_ROW) {
                appendRow(batch, st_);
                continue;
            }
            if (rc != SQLITE_DONE) owner_->addError(errors, rc);
            finish();
            return;
        }
    }

    void finish() {
        if (!st_) return;
        sqlite3_reset(st_);
        sqlite3_clear_bindings(st_);
        owner_->giveBack(statement_.sql, st_);
        owner_->streams_.removeOne(this);
        st_ = nullptr;
    }

    SqliteBackend* owner_;
    sqlite3_stmt* st_;
    SqliteStatement statement_;
    Binder binder_;
};

void SqliteBackend::detachStreams() {
    while (!streams_.isEmpty()) streams_.first()->detach();
}

sqlite3_stmt* SqliteBackend::takePrepared(const QString& sql, Errors& errors) {
    sqlite3_stmt* st = nullptr;
    if (cache_.take(sql, &st)) {
        if (st == lastStatement_) {
            lastStatement_ = nullptr;
            lastText_.clear();
        }
        return st;
    }
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db_, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK) {
        addError(errors, sqlite3_errcode(db_));
        sqlite3_finalize(st);
        return nullptr;
    }
    return st;
}

void SqliteBackend::giveBack(const QString& sql, sqlite3_stmt* st) {
    if (!db_ || cache_.contains(sql))
        finalize(st);
    else
        cacheStatement(sql, st);
}

void SqliteBackend::describe(sqlite3_stmt* st, int first, QVector<ColumnInfo>* columns, QVector<Kind>* kinds) {
    const int prepared = sqlite3_stmt_status(st, SQLITE_STMTSTATUS_REPREPARE, 0);
    auto it = described_.find(st);
    if (it == described_.end() || it->prepared != prepared || it->first != first) {
        Described d;
        d.prepared = prepared;
        d.first = first;
        describeColumns(st, first, &d.columns, &d.kinds);
        it = described_.insert(st, d);
    }
    *columns = it->columns;
    *kinds = it->kinds;
}

std::shared_ptr<RowStream> SqliteBackend::stream(const QString& sql, Errors& errors) {
    if (!db_) return nullptr;
    SqliteStatement statement;
    if (!singleStatement(*dialect_, sql, &statement)) return nullptr;
    return streamOf(std::move(statement), errors);
}

bool SqliteBackend::oneStatement(const SentenciaConValores& sentencia, SqliteStatement* statement) const {
    if (!db_) return false;
    QVector<SqliteStatement> statements;
    try {
        statements = dialect_->adaptValues(sentencia.forma, sentencia.valores);
    } catch (const std::exception&) {
        return false;  // the caller's query reports it
    }
    if (statements.size() != 1 || statements[0].kind != SqliteStatement::Kind::Sql) return false;
    *statement = std::move(statements[0]);
    return true;
}

sqlite3_stmt* SqliteBackend::takeReading(const QString& sql) {
    Call call(this);
    Errors probe;
    sqlite3_stmt* st = takePrepared(sql, probe);
    if (!st) return nullptr;
    if (sqlite3_column_count(st) == 0 || !sqlite3_stmt_readonly(st)) {
        giveBack(sql, st);
        return nullptr;
    }
    return st;
}

std::shared_ptr<RowStream> SqliteBackend::stream(const SentenciaConValores& sentencia, Errors& errors) {
    SqliteStatement statement;
    if (!oneStatement(sentencia, &statement)) return nullptr;
    return streamOf(std::move(statement), errors);
}

bool SqliteBackend::readRows(const SentenciaConValores& sentencia, const FilaPorFila& fila, Errors& errors) {
    SqliteStatement statement;
    if (!oneStatement(sentencia, &statement)) return false;
    sqlite3_stmt* st = takeReading(statement.sql);
    if (!st) return false;
    // The statement goes back to the cache however the rows end, `fila`
    // raising included.
    const auto devuelve = qScopeGuard([&] {
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        giveBack(statement.sql, st);
    });
    Binder binder;
    binder.bind(st, statement.params);
    QVector<ColumnInfo> columns;
    QVector<Kind> kinds;
    describe(st, 0, &columns, &kinds);
    const CurrentRow row(st, kinds);
    for (;;) {
        int rc;
        {
            // Each step is a call of its own: its time-out runs from there,
            // and the work of `fila` between steps counts in none.
            Call call(this);
            rc = sqlite3_step(st);
            if (rc != SQLITE_ROW && rc != SQLITE_DONE) addError(errors, rc);
        }
        if (rc != SQLITE_ROW) return true;
        fila(columns, row);
    }
}

std::shared_ptr<RowStream> SqliteBackend::streamOf(SqliteStatement statement, Errors& errors) {
    Call call(this);
    sqlite3_stmt* st = takeReading(statement.sql);
    if (!st) return nullptr;
    Q_UNUSED(errors);
    return std::make_shared<Stream>(this, st, std::move(statement));
}

ResultPtr SqliteBackend::query(const QString& sql, bool updatable, Errors& errors) {
    if (!updatable) return execute(sql, errors, nullptr);
    if (!db_) return execute(sql, errors, nullptr);
    Call call(this);

    SqliteStatement s;
    if (!singleStatement(*dialect_, sql, &s)) return execute(sql, errors, nullptr);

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
        if (sqlite3_stmt* leido = prepared(keyed, probe)) {
            run(keyed, s.params, errors, result.get(), nullptr, true);
            // Rows without a key (read through a subquery or a view) cannot be found again.
            const bool everyRowKeyed =
                std::none_of(result->keys.cbegin(), result->keys.cend(), [](const QVariant& k) { return k.isNull(); });
            if (!everyRowKeyed) result->keys.clear();
            result->baseTable = quoted(schema) + u'.' + quoted(table);
            result->updatable = everyRowKeyed;
            result->triggers = hasTriggers(keyed, leido, schema, table);
            return result;
        }
    }
    run(s.sql, s.params, errors, result.get(), nullptr);
    return result;
}

bool SqliteBackend::hasTriggers(const QString& sql, sqlite3_stmt* st, const QString& schema, const QString& table) {
    const int prepared = sqlite3_stmt_status(st, SQLITE_STMTSTATUS_REPREPARE, 0);
    const auto it = described_.constFind(st);
    const bool vigente = it != described_.cend() && it->prepared == prepared;
    if (vigente && it->triggers >= 0) return it->triggers != 0;
    const bool triggers = hasTriggers(schema, table);
    // Kept only for the preparation that was described and has run (one
    // prepared again meanwhile is described anew at its next run), and only
    // while the statement is still the cache's: asking may have put it out.
    if (vigente)
        if (sqlite3_stmt** sigue = cache_.find(sql); sigue && *sigue == st)
            if (const auto d = described_.find(st); d != described_.end() && d->prepared == prepared)
                d->triggers = triggers ? 1 : 0;
    return triggers;
}

bool SqliteBackend::hasTriggers(const QString& schema, const QString& table) {
    ResultData data;
    Errors errors;
    const QString sql =
        QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE type = 'trigger' AND tbl_name = ?1").arg(quoted(schema));
    // When it cannot be told, the row is read back on its own.
    if (!run(sql, {table}, errors, &data, nullptr)) return true;
    return !data.rows.isEmpty();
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
        errors.Add(noBeginTransactionError());
        return;
    }
    if (depth_ == 1) {
        Call call(this);
        // A COMMIT that fails (a full disk, a deferred constraint) leaves the
        // transaction open: it is rolled back, so that nothing of it is kept
        // later by accident, and the failure is reported. A failure of the
        // disk while the commit was written (its last sync among them) may
        // leave its records in the log past what the engine counts as
        // written, where the next opening after an abnormal end would find
        // them: they are dropped (settleFailedCommit), so that what the
        // database holds now is what it will hold. Of a commit over more
        // than one file, those written before the failure are stored: its
        // outcome is reported as unknown, for the caller to read.
        if (!exec("COMMIT", errors)) {
            const bool inDoubt = (sqlite3_extended_errcode(db_) & 0xff) == SQLITE_IOERR;
            Errors ignored;
            rollback(ignored);
            depth_ = 0;
            if (inDoubt) markCommitInDoubt(errors, settleFailedCommit());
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

namespace {
// What a write gives back of the row it wrote: its key, then the result's
// columns as stored.
QString returningClause(const ResultData& result) {
    QString out = QStringLiteral(" RETURNING rowid");
    for (const ColumnInfo& c : result.columns)
        out += c.baseColumn.isEmpty() ? QStringLiteral(",NULL") : u',' + quoted(c.baseColumn);
    return out;
}
}  // namespace

// Runs a write and counts the rows it wrote; with `stored` (and no trigger
// that could change the row after it) the written row comes back from the
// same statement.
bool SqliteBackend::write(const ResultData& result, QString sql, const QVector<QVariant>& values, Errors& errors,
                          QVector<QVariant>* stored, QVariant* key, long* written) {
    if (!stored || result.triggers) {
        long changes = 0;
        if (!run(sql, values, errors, nullptr, &changes)) return false;
        if (key) *key = QVariant(qlonglong(sqlite3_last_insert_rowid(db_)));
        if (written) *written = changes;
        return true;
    }
    ResultData data;
    if (!run(sql + returningClause(result), values, errors, &data, nullptr, true)) return false;
    if (written) *written = long(data.rows.size());
    if (!data.rows.isEmpty()) {
        *stored = data.rows.first();
        if (key) *key = data.keys.first();
    } else if (key) {
        *key = QVariant(qlonglong(sqlite3_last_insert_rowid(db_)));
    }
    return true;
}

QVariant SqliteBackend::insertRow(const ResultData& result, const QStringList& columns, const QVector<QVariant>& values,
                                  Errors& errors, QVector<QVariant>* stored) {
    Call call(this);
    const WriteBack::Assignment a = WriteBack::of(result, columns, values);
    QVariant key;
    if (!write(result, WriteBack::insertText(result, a), a.values, errors, stored, &key)) return QVariant();
    return key;
}

bool SqliteBackend::updateRow(const ResultData& result, const QVariant& key, const QStringList& columns,
                              const QVector<QVariant>& values, Errors& errors, QVector<QVariant>* stored) {
    WriteBack::Assignment a = WriteBack::of(result, columns, values);
    if (a.columns.isEmpty()) return true;
    const QString sql = WriteBack::updateText(result, a);
    a.values.append(key);
    Call call(this);
    long written = 0;
    if (!write(result, sql, a.values, errors, stored, nullptr, &written)) return false;
    if (written == 0) WriteBack::rowNotFound(errors);
    return written > 0;
}

bool SqliteBackend::deleteRow(const ResultData& result, const QVariant& key, Errors& errors) {
    Call call(this);
    long changes = 0;
    if (!run(WriteBack::deleteText(result), {key}, errors, nullptr, &changes)) return false;
    if (changes == 0) WriteBack::rowNotFound(errors);
    return changes > 0;
}

bool SqliteBackend::fetchRow(const ResultData& result, const QVariant& key, QVector<QVariant>* row, Errors& errors) {
    Call call(this);
    ResultData data;
    if (!run(WriteBack::fetchText(result), {key}, errors, &data, nullptr) || data.rows.isEmpty()) return false;
    *row = data.rows.first();
    return true;
}

namespace WriteBack {

QString quoted(const QString& name) {
    return u'"' + QString(name).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

Assignment baseOf(const ResultData& result, const QStringList& columns, const QVector<QVariant>& values) {
    Assignment a;
    for (int i = 0; i < columns.size(); ++i) {
        int c = -1;
        for (int k = 0; k < result.columns.size() && c < 0; ++k)
            if (result.columns[k].name.compare(columns[i], Qt::CaseInsensitive) == 0) c = k;
        if (c < 0 || result.columns[c].baseColumn.isEmpty())
            throw AppError(AppError::ItemNotFound, QStringLiteral("No se puede actualizar el campo %1").arg(columns[i]),
                           QStringLiteral("ConexionBD"));
        a.columns.append(result.columns[c].baseColumn);
        a.values.append(storedForm(result.columns[c].declaredType, columns[i], values.value(i)));
        a.fields.append(c);
    }
    return a;
}

Assignment of(const ResultData& result, const QStringList& columns, const QVector<QVariant>& values) {
    Assignment a = baseOf(result, columns, values);
    for (QString& column : a.columns) column = quoted(column);
    return a;
}

QString insertText(const ResultData& result, const Assignment& a) {
    if (a.columns.isEmpty()) return QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(result.baseTable);
    QStringList marks;
    for (int i = 0; i < a.columns.size(); ++i) marks.append(QStringLiteral("?%1").arg(i + 1));
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(result.baseTable, a.columns.join(u','), marks.join(u','));
}

QString updateText(const ResultData& result, const Assignment& a) {
    QStringList sets;
    for (int i = 0; i < a.columns.size(); ++i) sets.append(QStringLiteral("%1=?%2").arg(a.columns[i]).arg(i + 1));
    return QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?%3")
        .arg(result.baseTable, sets.join(u','))
        .arg(a.columns.size() + 1);
}

QString deleteText(const ResultData& result) {
    return QStringLiteral("DELETE FROM %1 WHERE rowid=?1").arg(result.baseTable);
}

QString fetchText(const ResultData& result) {
    QStringList select;
    for (const ColumnInfo& c : result.columns)
        select.append(c.baseColumn.isEmpty() ? QStringLiteral("NULL") : quoted(c.baseColumn));
    return QStringLiteral("SELECT %1 FROM %2 WHERE rowid=?1").arg(select.join(u','), result.baseTable);
}

void rowNotFound(Errors& errors) {
    errors.Add({ErrorFilaNoEncontrada,
                QStringLiteral("No se encuentra la fila para actualizarla: otro usuario la cambió o la eliminó."),
                QStringLiteral("HY000")});
}

}  // namespace WriteBack

}  // namespace Db
