#include "platform/db/odbc_backend.h"

#include <sql.h>
#include <sqlext.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <charconv>
#include <climits>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/db/batch_runner.h"
#include "platform/db/date_text.h"
#include "platform/db/recordset_errors.h"
#include "platform/db/sqlite_backend.h"
#include "platform/db/sqlite_dialect.h"
#include "platform/db/stored_rows.h"
#include "platform/db/value_text.h"
#include "platform/ini/archivo_ini.h"

namespace Db {

using WriteBack::kKeyColumn;
using WriteBack::quoted;

namespace {

// Prepared statements kept per connection on the SQLite driver.
constexpr int kPreparedLimit = 200;
// Text and binary values are read in pieces of this many bytes, the first
// one smaller: nearly every text fits in it, and a driver may fill the whole
// buffer it is given, past the end of the text.
constexpr SQLLEN kFirstPiece = 256;
constexpr SQLLEN kPiece = 8192;

RutaLocal gRuta = RutaLocal::Embebida;
std::function<void(const QString&)> gObservador;
bool gClavesPorCatalogo = false;

void observe(const QString& text) {
    if (gObservador) gObservador(text);
}

const SQLWCHAR* wide(const QString& s) { return reinterpret_cast<const SQLWCHAR*>(s.utf16()); }

QString fromWide(const SQLWCHAR* p, qsizetype chars) { return QString(reinterpret_cast<const QChar*>(p), chars); }

// How a result column becomes a value: what the embedded engine gives for
// the same declared type.
Kind tipoPorOdbc(SQLSMALLINT sqlType) {
    switch (sqlType) {
        case SQL_BIT:
            return Kind::Bool;
        case SQL_TINYINT:
        case SQL_SMALLINT:
        case SQL_INTEGER:
            return Kind::Int;
        case SQL_BIGINT:
            return Kind::BigInt;
        case SQL_REAL:
        case SQL_FLOAT:
        case SQL_DOUBLE:
        case SQL_NUMERIC:
        case SQL_DECIMAL:
            return Kind::Real;
        case SQL_TYPE_DATE:
        case SQL_TYPE_TIMESTAMP:
        case SQL_DATETIME:
            return Kind::Date;
        case SQL_BINARY:
        case SQL_VARBINARY:
        case SQL_LONGVARBINARY:
            return Kind::Blob;
        default:
            return Kind::Text;
    }
}

// The reported type name decides first (both drivers give the declared
// name: "money", "varchar(25)", "bit"); the ODBC type where the name says nothing.
Kind tipoDe(const QString& nombre, SQLSMALLINT sqlType) {
    const Kind k = kindOf(nombre);
    return k == Kind::None ? tipoPorOdbc(sqlType) : k;
}

struct Columna {
    ColumnInfo info;
    Kind tipo = Kind::Text;
};

QString columnAttribute(SQLHSTMT st, SQLUSMALLINT column, SQLUSMALLINT field) {
    SQLWCHAR buffer[256];
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLColAttributeW(st, column, field, buffer, sizeof buffer, &length, nullptr))) return QString();
    return fromWide(buffer, std::min<qsizetype>(length / qsizetype(sizeof(SQLWCHAR)), 255));
}

QVector<Columna> describeColumns(SQLHSTMT st, int first) {
    QVector<Columna> out;
    SQLSMALLINT count = 0;
    SQLNumResultCols(st, &count);
    for (SQLUSMALLINT i = SQLUSMALLINT(first + 1); i <= count; ++i) {
        SQLWCHAR name[256];
        SQLSMALLINT nameLength = 0, sqlType = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        SQLDescribeColW(st, i, name, 256, &nameLength, &sqlType, &size, &digits, &nullable);
        Columna c;
        c.info.name = fromWide(name, std::min<qsizetype>(nameLength, 255));
        c.info.declaredType = columnAttribute(st, i, SQL_DESC_TYPE_NAME).toLower();
        c.info.baseColumn = columnAttribute(st, i, SQL_DESC_BASE_COLUMN_NAME);
        // An expression has no table column behind it.
        if (columnAttribute(st, i, SQL_DESC_BASE_TABLE_NAME).isEmpty()) c.info.baseColumn.clear();
        c.tipo = tipoDe(c.info.declaredType, sqlType);
        out.append(c);
    }
    return out;
}

// A number field as the driver gives it; Null stays Null.
template <typename T>
bool readNumber(SQLHSTMT st, SQLUSMALLINT column, SQLSMALLINT cType, T* value, bool* null) {
    SQLLEN ind = 0;
    if (!SQL_SUCCEEDED(SQLGetData(st, column, cType, value, sizeof(T), &ind))) return false;
    *null = ind == SQL_NULL_DATA;
    return true;
}

// A field that came as text, kept as the embedded engine would hold it:
// numbers and Booleans as numbers where the text reads as one (amounts from
// the text the server wrote, never from a floating value the driver made),
// anything else as its UTF-8 text.
void addText(StoredRows* rows, Kind kind, const char* utf8, qsizetype size) {
    switch (kind) {
        case Kind::Int:
        case Kind::BigInt:
        case Kind::Real: {
            // The plain form a driver writes is read at once; any other
            // (blanks, a sign "+") as Qt reads numbers, with the same result.
            const char* end = utf8 + size;
            if (kind == Kind::Real) {
                double v = 0;
                const auto [at, ec] = std::from_chars(utf8, end, v);
                if (ec == std::errc() && at == end) return rows->addReal(v);
            } else {
                qlonglong v = 0;
                const auto [at, ec] = std::from_chars(utf8, end, v);
                if (ec == std::errc() && at == end) return rows->addInteger(v);
            }
            const QByteArray text = QByteArray::fromRawData(utf8, size);
            bool ok = false;
            if (kind == Kind::Real) {
                const double v = text.toDouble(&ok);
                if (ok) return rows->addReal(v);
            } else {
                const qlonglong v = text.toLongLong(&ok);
                if (ok) return rows->addInteger(v);
            }
            break;
        }
        case Kind::Bool:
            return rows->addInteger(booleanText(QString::fromUtf8(utf8, size)).toBool() ? 1 : 0);
        default:
            break;
    }
    rows->addBytes(SQLITE_TEXT, utf8, size);
}

// Reads one field of the current row into `rows`; false when the driver
// failed. A binary field comes whole, read in pieces. Text comes through
// the wide calls from a server; the SQLite driver, which speaks UTF-8 only,
// gives its own text and numbers without a conversion in the driver manager.
bool readField(SQLHSTMT st, SQLUSMALLINT column, Kind tipo, bool ancho, StoredRows* rows, QByteArray* scratch) {
    if (!ancho) {
        bool null = false;
        switch (tipo) {
            case Kind::Int:
            case Kind::BigInt:
            case Kind::Bool: {
                qint64 v = 0;
                if (!readNumber(st, column, SQL_C_SBIGINT, &v, &null)) break;
                if (null)
                    rows->addNull();
                else
                    rows->addInteger(tipo == Kind::Bool ? (v != 0 ? 1 : 0) : v);
                return true;
            }
            case Kind::Real: {
                double v = 0;
                if (!readNumber(st, column, SQL_C_DOUBLE, &v, &null)) break;
                if (null)
                    rows->addNull();
                else
                    rows->addReal(v);
                return true;
            }
            default:
                break;
        }
    }
    const bool binario = tipo == Kind::Blob;
    const SQLSMALLINT cType = binario ? SQL_C_BINARY : (ancho ? SQL_C_WCHAR : SQL_C_CHAR);
    // What a piece holds besides the data: the terminating zero of a text.
    const qsizetype cero = binario ? 0 : (ancho ? qsizetype(sizeof(SQLWCHAR)) : 1);
    QByteArray& bytes = *scratch;
    bytes.clear();
    char piece[kPiece];
    for (SQLLEN size = kFirstPiece;; size = kPiece) {
        SQLLEN ind = 0;
        const SQLRETURN rc = SQLGetData(st, column, cType, piece, size, &ind);
        if (rc == SQL_NO_DATA) break;
        if (!SQL_SUCCEEDED(rc)) return false;
        if (ind == SQL_NULL_DATA) {
            rows->addNull();
            return true;
        }
        const qsizetype room = size - cero;
        const qsizetype got = (ind == SQL_NO_TOTAL || ind > room) ? room : qsizetype(ind);
        // A short UTF-8 text (nearly every one) is kept straight from its one piece.
        if (rc == SQL_SUCCESS && bytes.isEmpty() && !binario && !ancho) {
            addText(rows, tipo, piece, got);
            return true;
        }
        bytes.append(piece, got);
        if (rc == SQL_SUCCESS) break;
    }
    if (binario) {
        rows->addBytes(SQLITE_BLOB, bytes.constData(), bytes.size());
    } else if (ancho) {
        const QByteArray utf8 = QString(reinterpret_cast<const QChar*>(bytes.constData()), bytes.size() / 2).toUtf8();
        addText(rows, tipo, utf8.constData(), utf8.size());
    } else {
        addText(rows, tipo, bytes.constData(), bytes.size());
    }
    return true;
}

QVector<Kind> kindsOf(const QVector<Columna>& columns) {
    QVector<Kind> kinds;
    kinds.reserve(columns.size());
    for (const Columna& c : columns) kinds.append(c.tipo);
    return kinds;
}

// Every column of a result but binary ones bound to a buffer of its own, as
// text, so that a fetch hands over the whole row in one call. Only for the
// SQLite driver, which makes text of every value anyway: its numbers are
// read back from that text as it would read them. A text longer than its
// buffer is read again whole through SQLGetData, which the driver allows on
// a bound column.
class BoundRow {
public:
    BoundRow(SQLHSTMT st, const StoredRows& rows) : st_(st), ind_(size_t(rows.columnCount())) {
        buffer_.resize(size_t(rows.columnCount()) * size_t(kFirstPiece));
        for (int i = 0; i < rows.columnCount(); ++i) {
            if (rows.kind(i) == Kind::Blob) continue;
            if (!SQL_SUCCEEDED(
                    SQLBindCol(st_, SQLUSMALLINT(i + 1), SQL_C_CHAR, cell(i), kFirstPiece, &ind_[size_t(i)])))
                return;
        }
        bound_ = true;
    }
    ~BoundRow() { SQLFreeStmt(st_, SQL_UNBIND); }
    BoundRow(const BoundRow&) = delete;
    BoundRow& operator=(const BoundRow&) = delete;

    bool bound() const { return bound_; }

    // Keeps field `i` of the row just fetched; false when the driver failed.
    bool keep(int i, StoredRows* rows, QByteArray* scratch) {
        const Kind kind = rows->kind(i);
        const SQLLEN ind = ind_[size_t(i)];
        if (kind == Kind::Blob || ind == SQL_NO_TOTAL || ind >= kFirstPiece)
            return readField(st_, SQLUSMALLINT(i + 1), kind, false, rows, scratch);
        if (ind == SQL_NULL_DATA)
            rows->addNull();
        else
            addText(rows, kind, cell(i), ind);
        return true;
    }

private:
    char* cell(int i) { return buffer_.data() + size_t(i) * size_t(kFirstPiece); }

    SQLHSTMT st_;
    std::vector<char> buffer_;
    std::vector<SQLLEN> ind_;
    bool bound_ = false;
};

// Reads up to `max` rows of the current result into `rows`; false at its
// end (or on a failure).
bool fetchRows(SQLHSTMT st, int max, bool ancho, StoredRows* rows, const std::function<void(SQLHSTMT)>& onError) {
    QByteArray scratch;
    const int count = rows->columnCount();
    std::optional<BoundRow> bound;
    if (!ancho && max > 0) bound.emplace(st, *rows);
    const bool whole = bound && bound->bound();
    for (int n = 0; n < max; ++n) {
        const SQLRETURN rc = SQLFetch(st);
        if (rc == SQL_NO_DATA) return false;
        if (!SQL_SUCCEEDED(rc)) {
            onError(st);
            return false;
        }
        for (int i = 0; i < count; ++i) {
            const bool ok = whole ? bound->keep(i, rows, &scratch)
                                  : readField(st, SQLUSMALLINT(i + 1), rows->kind(i), ancho, rows, &scratch);
            if (!ok) {
                onError(st);
                rows->dropRow();
                return false;
            }
        }
        rows->endRow();
    }
    return true;
}

// Parameters of one run, alive until the statement has run.
struct ParamBuffers {
    struct One {
        QByteArray bytes;
        QString text;
        qint64 whole = 0;
        double real = 0;
        SQL_TIMESTAMP_STRUCT when{};
        SQLLEN ind = 0;
    };
    std::vector<One> values;

    // `servidor`: text goes as UTF-16 and a date as a date, which the
    // server reads whatever its DATEFORMAT; the SQLite driver takes both as UTF-8 text.
    bool bind(SQLHSTMT st, const QVector<QVariant>& params, bool servidor = false) {
        values.assign(size_t(params.size()), One{});
        for (qsizetype i = 0; i < params.size(); ++i) {
            One& o = values[size_t(i)];
            const QVariant& v = params[i];
            const SQLUSMALLINT n = SQLUSMALLINT(i + 1);
            SQLRETURN rc;
            switch (paramForm(v)) {
                case ParamForm::Null:
                    o.ind = SQL_NULL_DATA;
                    rc = SQLBindParameter(st, n, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 1, 0, nullptr, 0, &o.ind);
                    break;
                case ParamForm::Whole:
                    o.whole = paramWhole(v);
                    rc =
                        SQLBindParameter(st, n, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0, &o.whole, 0, nullptr);
                    break;
                case ParamForm::Real:
                    o.real = v.typeId() == QMetaType::Float ? singleValue(v.toFloat()) : v.toDouble();
                    rc = SQLBindParameter(st, n, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0, &o.real, 0, nullptr);
                    break;
                case ParamForm::Bytes:
                    o.bytes = v.toByteArray();
                    o.ind = SQLLEN(o.bytes.size());
                    rc = SQLBindParameter(st, n, SQL_PARAM_INPUT, SQL_C_BINARY, SQL_LONGVARBINARY,
                                          SQLULEN(std::max<qsizetype>(o.bytes.size(), 1)), 0, o.bytes.data(), o.ind,
                                          &o.ind);
                    break;
                case ParamForm::Text:
                    if (servidor) {
                        const bool fecha = v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate;
                        if (fecha) {
                            // Under SET DATEFORMAT dmy the server would read our
                            // ISO text as year-day-month: a date goes as a timestamp.
                            const QDateTime at =
                                v.typeId() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime();
                            o.when.year = SQLSMALLINT(at.date().year());
                            o.when.month = SQLUSMALLINT(at.date().month());
                            o.when.day = SQLUSMALLINT(at.date().day());
                            o.when.hour = SQLUSMALLINT(at.time().hour());
                            o.when.minute = SQLUSMALLINT(at.time().minute());
                            o.when.second = SQLUSMALLINT(at.time().second());
                            o.when.fraction = SQLUINTEGER(at.time().msec()) * 1000000u;
                            rc = SQLBindParameter(st, n, SQL_PARAM_INPUT, SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP,
                                                  23, 3, &o.when, 0, nullptr);
                            break;
                        }
                        o.text = v.toString();
                        o.ind = SQLLEN(o.text.size() * qsizetype(sizeof(SQLWCHAR)));
                        // Past 4000 characters the server takes a long text, never a cut one.
                        rc = SQLBindParameter(st, n, SQL_PARAM_INPUT, SQL_C_WCHAR,
                                              o.text.size() > 4000 ? SQL_WLONGVARCHAR : SQL_WVARCHAR,
                                              SQLULEN(std::max<qsizetype>(o.text.size(), 1)), 0,
                                              const_cast<QChar*>(o.text.constData()), o.ind, &o.ind);
                        break;
                    }
                    // The SQLite driver takes character data as UTF-8, its own encoding.
                    o.bytes = paramUtf8(v);
                    o.ind = SQLLEN(o.bytes.size());
                    rc = SQLBindParameter(st, n, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR,
                                          SQLULEN(std::max<qsizetype>(o.bytes.size(), 1)), 0, o.bytes.data(), o.ind,
                                          &o.ind);
                    break;
            }
            if (!SQL_SUCCEEDED(rc)) return false;
        }
        return true;
    }
};

// The adapted text with the row key selected ahead of its columns; empty
// when the statement is not a plain SELECT.
QString withKeyColumn(const QString& sql) {
    const QString t = sql.trimmed();
    if (!t.startsWith(QStringLiteral("select "), Qt::CaseInsensitive)) return QString();
    if (t.mid(7).trimmed().startsWith(QStringLiteral("distinct"), Qt::CaseInsensitive)) return QString();
    return t.left(6) + QStringLiteral(" rowid AS %1,").arg(QLatin1String(kKeyColumn)) + t.mid(6);
}

bool startsWithWord(const QString& sql, const char16_t* word) {
    const QStringView t = QStringView(sql).trimmed();
    const QStringView w(word);
    return t.startsWith(w, Qt::CaseInsensitive) && (t.size() == w.size() || !t[w.size()].isLetterOrNumber());
}

// The folder's SQLite module of our collations and functions, which the
// driver loads into each connection it opens.
QString moduloExtension() {
    const QString env = qEnvironmentVariable("FERMIAT_SQLITE_EXT");
    if (!env.isEmpty()) return env;
    const QString base = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    for (const QString& candidate : {QDir(base).filePath(QStringLiteral("fermiat_sqlite_ext.so")),
                                     QDir(base).filePath(QStringLiteral("../fermiat_sqlite_ext.so"))})
        if (QFileInfo::exists(candidate)) return QFileInfo(candidate).absoluteFilePath();
    return QDir(base).filePath(QStringLiteral("fermiat_sqlite_ext.so"));
}

}  // namespace

void setRutaLocal(RutaLocal ruta) { gRuta = ruta; }
RutaLocal rutaLocal() { return gRuta; }

void OdbcBackend::setObservadorTextos(std::function<void(const QString&)> observador) {
    gObservador = std::move(observador);
}

void OdbcBackend::setClavesPorCatalogo(bool activas) { gClavesPorCatalogo = activas; }

QString textoConexionOdbc(const QList<AtributoConexion>& atributos) {
    QString out;
    for (const AtributoConexion& a : atributos) {
        if (a.valor.contains(QChar(0)) || a.valor.contains(u'}')) return QString();
        if (!a.entreLlaves && (a.valor.contains(u';') || a.valor.contains(u'{'))) return QString();
        out += a.clave + u'=';
        out += a.entreLlaves ? u'{' + a.valor + u'}' : a.valor;
        out += u';';
    }
    return out;
}

namespace {
// A name as the server dialect quotes it: in brackets, "]" doubled.
QString entreCorchetes(QString nombre) { return u'[' + nombre.replace(u']', QStringLiteral("]]")) + u']'; }
}  // namespace

AjustesOdbc AjustesOdbc::leer() {
    AjustesOdbc a;
    const QString archivo = QLatin1String(ArchivoIni::ArchivoSuite);
    const QString seccion = QStringLiteral("ODBC");
    auto lee = [&](const char* clave, const QString& porDefecto) {
        const QString v = ArchivoIni::LeeClave(archivo, seccion, QLatin1String(clave), porDefecto).trimmed();
        return v.isEmpty() ? porDefecto : v;
    };
    a.baseAdmin = lee("BaseAdmin", a.baseAdmin);
    a.controladorServidor = lee("ControladorServidor", a.controladorServidor);
    a.controladorSqlite = lee("ControladorSqlite", a.controladorSqlite);
    a.cifrado = lee("Cifrado", QStringLiteral("1")) != u"0";
    bool ok = false;
    const int segundos = lee("TiempoLogin", QString::number(a.tiempoLogin)).toInt(&ok);
    if (ok && segundos > 0) a.tiempoLogin = segundos;
    return a;
}

// ---------------------------------------------------------------------------

// The rows of one query fetched a batch at a time on a statement handle of
// its own. While it holds a pending result nothing else may run on the
// connection: before anything does, it reads its remaining rows into memory.
class OdbcBackend::Stream final : public StoredRowStream {
public:
    Stream(OdbcBackend* owner, SQLHSTMT st, const QVector<Columna>& columns, ParamBuffers params)
        : owner_(owner), st_(st), params_(std::move(params)) {
        for (const Columna& c : columns) columns_.append(c.info);
        kinds_ = kindsOf(columns);
        if (st_) owner_->streams_.append(this);
    }
    ~Stream() override { finish(); }

private:
    bool reading() const override { return st_ != nullptr; }

    void read(StoredRows* batch, int max, Errors& errors) override {
        const bool more = fetchRows(st_, max - batch->size(), !owner_->sqlite(), batch,
                                    [&](SQLHSTMT h) { owner_->addDiagnostics(SQL_HANDLE_STMT, h, errors); });
        if (!more) finish(&errors);
    }

    // Lets the statement go, after walking what is left of its batch.
    void finish(Errors* errors = nullptr) {
        if (!st_) return;
        Errors ignored;
        Errors& into = errors ? *errors : ignored;
        while (SQLMoreResults(st_) != SQL_NO_DATA) {
            const int before = into.Count();
            owner_->addDiagnostics(SQL_HANDLE_STMT, st_, into);
            if (into.Count() == before) {
                SQLSMALLINT n = 0;
                SQLNumResultCols(st_, &n);
                if (n > 0)
                    while (SQL_SUCCEEDED(SQLFetch(st_))) {
                    }
            }
        }
        SQLFreeHandle(SQL_HANDLE_STMT, st_);
        st_ = nullptr;
        owner_->streams_.removeOne(this);
    }

    OdbcBackend* owner_;
    SQLHSTMT st_;
    ParamBuffers params_;
};

OdbcBackend::OdbcBackend(Destino destino) : destino_(destino) {}

OdbcBackend::~OdbcBackend() { close(); }

void OdbcBackend::close() {
    detachStreams();
    clearCache();
    if (stmt_) SQLFreeHandle(SQL_HANDLE_STMT, stmt_);
    stmt_ = nullptr;
    if (dbc_) {
        if (serverTransaction_) SQLEndTran(SQL_HANDLE_DBC, dbc_, SQL_ROLLBACK);
        SQLDisconnect(dbc_);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
    }
    dbc_ = nullptr;
    if (env_) SQLFreeHandle(SQL_HANDLE_ENV, env_);
    env_ = nullptr;
    depth_ = 0;
    serverTransaction_ = false;
    tableKeys_.clear();
}

void OdbcBackend::clearCache() {
    for (void* st : std::as_const(prepared_)) SQLFreeHandle(SQL_HANDLE_STMT, st);
    prepared_.clear();
    preparedOrder_.clear();
}

void OdbcBackend::addDiagnostics(short handleType, void* handle, Errors& errors) const {
    for (SQLSMALLINT i = 1;; ++i) {
        SQLWCHAR state[6] = {};
        SQLWCHAR message[1024];
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        const SQLRETURN rc = SQLGetDiagRecW(handleType, handle, i, state, &native, message, 1024, &length);
        if (!SQL_SUCCEEDED(rc)) break;
        ErrorItem item;
        item.SQLState = fromWide(state, 5);
        item.Description = fromWide(message, std::min<qsizetype>(length, 1023));
        item.NativeError = native;
        // A driver may echo what it was given: the password never goes on.
        if (!password_.isEmpty()) item.Description.replace(password_, QStringLiteral("****"));
        if (sqlite()) {
            if (item.Description.contains(QStringLiteral("constraint failed"), Qt::CaseInsensitive)) {
                const bool duplicate = item.Description.contains(QStringLiteral("UNIQUE"), Qt::CaseInsensitive) ||
                                       item.Description.contains(QStringLiteral("PRIMARY KEY"), Qt::CaseInsensitive);
                item.NativeError = duplicate ? kDuplicateKey : kConstraint;
                item.SQLState = QStringLiteral("23000");
            }
        }
        if (item.SQLState == u"HYT00") item.NativeError = ErrorTiempoAgotado;
        errors.Add(item);
    }
}

bool OdbcBackend::open(const LoginInfo& login, QString* message) {
    close();
    const AjustesOdbc ajustes = AjustesOdbc::leer();
    baseAdmin_ = entreCorchetes(ajustes.baseAdmin);
    auto fail = [&](const QString& text) {
        if (message) *message = text;
        close();
        return false;
    };
    QList<AtributoConexion> atributos;
    if (destino_ == Destino::ControladorSqlite) {
        const QString file = archivoBaseDatos(login.baseDatos);
        if (file.isEmpty()) return fail(QStringLiteral("Nombre de base de datos no válido: %1").arg(login.baseDatos));
        // A missing database is a failed connection: the driver must not create it.
        if (!QFileInfo(file).isFile()) return fail(QStringLiteral("No existe la base de datos %1").arg(file));
        const QString admin = archivoBaseDatos(QStringLiteral("admin"));
        if (!QFileInfo(admin).isFile()) return fail(QStringLiteral("No existe la base de datos %1").arg(admin));
        // The SQLite driver reads no braces: its values stand plain, and a
        // value that could end one is refused by textoConexionOdbc.
        atributos = {{QStringLiteral("DRIVER"), ajustes.controladorSqlite, true},
                     {QStringLiteral("Database"), file, false},
                     {QStringLiteral("LoadExt"), moduloExtension(), false},
                     {QStringLiteral("NoCreat"), QStringLiteral("1"), false},
                     {QStringLiteral("StepAPI"), QStringLiteral("1"), false},
                     {QStringLiteral("Timeout"), QString::number(std::max(login.commandTimeout, 1) * 1000), false}};
        description_ = QStringLiteral("Provider=ODBC;Driver=%1;Data Source=%2").arg(ajustes.controladorSqlite, file);
    } else {
        atributos = {
            {QStringLiteral("DRIVER"), ajustes.controladorServidor, true},
            {QStringLiteral("SERVER"), login.servidor.trimmed(), true},
            {QStringLiteral("DATABASE"), login.baseDatos.trimmed(), true},
            {QStringLiteral("UID"), login.usuario, true},
            {QStringLiteral("PWD"), login.clave, true},
            {QStringLiteral("ClientCharset"), QStringLiteral("UTF-8"), false},
            {QStringLiteral("Encryption"), ajustes.cifrado ? QStringLiteral("require") : QStringLiteral("off"), false}};
        if (!ajustes.cifrado)
            qWarning("Conexión sin cifrar con el servidor %s: el inicio de sesión viaja en claro.",
                     qPrintable(login.servidor));
        description_ =
            QStringLiteral("Provider=ODBC;Driver=%1;Server=%2;Database=%3;UID=%4")
                .arg(ajustes.controladorServidor, login.servidor.trimmed(), login.baseDatos.trimmed(), login.usuario);
    }
    const QString texto = textoConexionOdbc(atributos);
    if (texto.isNull()) return fail(QStringLiteral("Los datos de conexión contienen caracteres no admitidos."));
    password_ = login.clave;

    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_)))
        return fail(QStringLiteral("No se pudo iniciar ODBC."));
    SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_))) {
        dbc_ = nullptr;
        return fail(QStringLiteral("No se pudo iniciar ODBC."));
    }
    SQLSetConnectAttr(dbc_, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN(ajustes.tiempoLogin)), 0);
    // The driver's completed connection text (which would hold the password) is not asked for.
    const SQLRETURN rc = SQLDriverConnectW(dbc_, nullptr, const_cast<SQLWCHAR*>(wide(texto)), SQL_NTS, nullptr, 0,
                                           nullptr, SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(rc)) {
        Errors errors;
        addDiagnostics(SQL_HANDLE_DBC, dbc_, errors);
        QStringList texts;
        for (int i = 0; i < errors.Count(); ++i) texts << errors.Item(i).Description;
        SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
        dbc_ = nullptr;
        return fail(QStringLiteral("No hay acceso al servidor %1: %2")
                        .arg(login.servidor, texts.join(QStringLiteral(" "))));
    }
    return setUp(login, message) || fail(message ? *message : QString());
}

bool OdbcBackend::setUp(const LoginInfo& login, QString* message) {
    SQLWCHAR name[128] = {};
    SQLSMALLINT length = 0;
    SQLGetInfoW(dbc_, SQL_DBMS_NAME, name, sizeof name, &length);
    const QString dbms = fromWide(name, std::min<qsizetype>(length / qsizetype(sizeof(SQLWCHAR)), 127));
    if (dbms == u"Microsoft SQL Server")
        dialecto_ = Dialecto::SqlServer;
    else if (dbms == u"SQLite")
        dialecto_ = Dialecto::Sqlite;
    else {
        if (message) *message = QStringLiteral("El gestor de base de datos %1 no está admitido.").arg(dbms);
        return false;
    }
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &stmt_))) {
        stmt_ = nullptr;
        if (message) *message = QStringLiteral("No se pudo preparar la conexión.");
        return false;
    }
    setCommandTimeout(login.commandTimeout);
    Errors errors;
    if (dialecto_ == Dialecto::SqlServer) {
        // The statements write dates day first, and pictures in fields must
        // not be cut at the driver's default size.
        direct(QStringLiteral("SET DATEFORMAT dmy"), errors);
        direct(QStringLiteral("SET TEXTSIZE 2147483647"), errors);
    } else {
        const QString admin = archivoBaseDatos(QStringLiteral("admin"));
        const QString file = archivoBaseDatos(login.baseDatos);
        if (QFileInfo(file).canonicalFilePath() != QFileInfo(admin).canonicalFilePath())
            run(QStringLiteral("ATTACH DATABASE ?1 AS admin"), {admin}, errors, nullptr, nullptr);
        run(QStringLiteral("PRAGMA foreign_keys = ON"), {}, errors, nullptr, nullptr);
        for (const char* pragma : kReadTuning) {
            Errors ignored;
            run(QLatin1String(pragma), {}, ignored, nullptr, nullptr);
        }
        if (errors.Count() == 0) {
            // The collations the schema declares must be there: without our
            // module no text column could even be read.
            ResultData probe;
            run(QStringLiteral("SELECT fm_autocommit()"), {}, errors, &probe, nullptr);
        }
        refreshDateColumns();
    }
    if (errors.Count() > 0) {
        if (message)
            *message = QStringLiteral("No se pudo preparar la conexión: %1").arg(errors.Item(0).Description);
        return false;
    }
    return true;
}

void OdbcBackend::refreshDateColumns() {
    QSet<QString> names;
    for (const char* schema : {"main", "admin", "temp"}) {
        const QString sql = QStringLiteral(
                                "SELECT p.name, p.type FROM %1.sqlite_master m, pragma_table_info(m.name, '%1') p "
                                "WHERE m.type IN ('table','view')")
                                .arg(QLatin1String(schema));
        ResultData data;
        Errors ignored;
        if (!run(sql, {}, ignored, &data, nullptr)) continue;
        for (const auto& row : std::as_const(data.rows))
            if (tipoDe(row.value(1).toString(), SQL_VARCHAR) == Kind::Date)
                names.insert(row.value(0).toString().toUpper());
    }
    if (!dialect_ || !(names - dateColumns_).isEmpty()) {
        dateColumns_ += names;
        dialect_ = std::make_unique<SqliteDialect>(dateColumns_);
    }
}

void OdbcBackend::setCommandTimeout(int seconds) {
    timeoutSeconds_ = std::max(seconds, 0);
    if (stmt_) SQLSetStmtAttr(stmt_, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN(timeoutSeconds_)), 0);
    for (void* st : std::as_const(prepared_))
        SQLSetStmtAttr(st, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN(timeoutSeconds_)), 0);
}

void OdbcBackend::setIsolationLevel(int level) {
    if (!dbc_ || dialecto_ != Dialecto::SqlServer) return;
    const SQLULEN txn = level == adXactReadUncommitted ? SQL_TXN_READ_UNCOMMITTED : SQL_TXN_READ_COMMITTED;
    SQLSetConnectAttr(dbc_, SQL_ATTR_TXN_ISOLATION, reinterpret_cast<SQLPOINTER>(txn), 0);
}

bool OdbcBackend::setDefaultDatabase(const QString& name) {
    if (!dbc_ || dialecto_ != Dialecto::SqlServer) return true;
    // The driver's attribute, never a USE statement built from the name.
    detachStreams();
    return SQL_SUCCEEDED(SQLSetConnectAttrW(dbc_, SQL_ATTR_CURRENT_CATALOG, const_cast<SQLWCHAR*>(wide(name)),
                                            SQLINTEGER(name.size() * qsizetype(sizeof(SQLWCHAR)))));
}

QString OdbcBackend::adapt(const QString& sql) const {
    if (sqlite() && dialect_) return dialect_->adaptText(sql);
    if (destino_ == Destino::ControladorSqlite) return SqliteDialect().adaptText(sql);
    // Before any connection the settings are read here, as open() reads them.
    return nombresAdminServidor(sql, baseAdmin_.isEmpty() ? entreCorchetes(AjustesOdbc::leer().baseAdmin) : baseAdmin_);
}

void OdbcBackend::detachStreams() {
    while (!streams_.isEmpty()) streams_.first()->detach();
}

void* OdbcBackend::preparedFor(const QString& sql, Errors& errors) {
    if (void* found = prepared_.value(sql)) return found;
    SQLHSTMT st = nullptr;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &st))) {
        addDiagnostics(SQL_HANDLE_DBC, dbc_, errors);
        return nullptr;
    }
    SQLSetStmtAttr(st, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN(timeoutSeconds_)), 0);
    observe(sql);
    if (!SQL_SUCCEEDED(SQLPrepareW(st, const_cast<SQLWCHAR*>(wide(sql)), SQL_NTS))) {
        addDiagnostics(SQL_HANDLE_STMT, st, errors);
        SQLFreeHandle(SQL_HANDLE_STMT, st);
        return nullptr;
    }
    if (prepared_.size() >= kPreparedLimit) {
        SQLFreeHandle(SQL_HANDLE_STMT, prepared_.take(preparedOrder_.takeFirst()));
    }
    prepared_.insert(sql, st);
    preparedOrder_.append(sql);
    return st;
}

// The engine may end a transaction by itself on a failure; the count follows it.
void OdbcBackend::syncDepth() {
    if (!sqlite() || depth_ == 0) return;
    ResultData data;
    Errors ignored;
    const int keep = depth_;
    depth_ = 0;  // no recursion while asking
    if (run(QStringLiteral("SELECT fm_autocommit()"), {}, ignored, &data, nullptr) && !data.rows.isEmpty() &&
        data.rows[0].value(0).toInt() == 1)
        return;
    depth_ = keep;
}

bool OdbcBackend::direct(const QString& sql, Errors& errors) {
    return run(sql, {}, errors, nullptr, nullptr);
}

bool OdbcBackend::run(const QString& sql, const QVector<QVariant>& params, Errors& errors, ResultData* rows,
                      long* changes, bool withKeys) {
    detachStreams();
    SQLHSTMT st = nullptr;
    ParamBuffers buffers;
    SQLRETURN rc;
    if (!params.isEmpty()) {
        st = preparedFor(sql, errors);
        if (!st) return false;
        if (!buffers.bind(st, params, !sqlite())) {
            addDiagnostics(SQL_HANDLE_STMT, st, errors);
            SQLFreeStmt(st, SQL_RESET_PARAMS);
            return false;
        }
        rc = SQLExecute(st);
    } else if (sqlite()) {
        st = preparedFor(sql, errors);
        if (!st) return false;
        rc = SQLExecute(st);
    } else {
        st = stmt_;
        observe(sql);
        rc = SQLExecDirectW(st, const_cast<SQLWCHAR*>(wide(sql)), SQL_NTS);
    }
    // Every result of the batch is walked to the end: a later statement's
    // failure must reach the caller. Messages that come with success are
    // kept only when something failed, in the order the server sent them.
    Errors found;
    bool failed = false;
    bool haveRows = false;
    auto onError = [&](SQLHSTMT h) {
        failed = true;
        addDiagnostics(SQL_HANDLE_STMT, h, found);
    };
    for (int guard = 0; guard < 100000; ++guard) {
        if (rc == SQL_ERROR) {
            const int before = found.Count();
            onError(st);
            if (found.Count() == before)
                found.Add({-1, QStringLiteral("El controlador ODBC informó un error sin descripción."),
                           QStringLiteral("HY000")});
        } else if (rc == SQL_SUCCESS_WITH_INFO) {
            addDiagnostics(SQL_HANDLE_STMT, st, found);
        } else if (rc == SQL_INVALID_HANDLE) {
            failed = true;
            break;
        }
        if (SQL_SUCCEEDED(rc)) {
            SQLSMALLINT count = 0;
            SQLNumResultCols(st, &count);
            if (count > 0) {
                if (rows && !haveRows) {
                    haveRows = true;
                    // The key, when asked for, is read as the first column.
                    const QVector<Columna> columns = describeColumns(st, withKeys ? 1 : 0);
                    rows->columns.clear();
                    for (const Columna& c : columns) rows->columns.append(c.info);
                    QVector<Kind> kinds = kindsOf(columns);
                    if (withKeys) kinds.prepend(Kind::BigInt);
                    StoredRows read(kinds);
                    fetchRows(st, INT_MAX, !sqlite(), &read, onError);
                    const int first = withKeys ? 1 : 0;
                    rows->rows.reserve(rows->rows.size() + read.size());
                    for (int r = 0; r < read.size(); ++r) {
                        if (withKeys) rows->keys.append(read.value(r, 0));
                        QVector<QVariant> row;
                        row.reserve(columns.size());
                        for (int c = first; c < read.columnCount(); ++c) row.append(read.value(r, c));
                        rows->rows.append(std::move(row));
                    }
                } else {
                    SQLRETURN f;
                    while ((f = SQLFetch(st)) != SQL_NO_DATA) {
                        if (!SQL_SUCCEEDED(f)) {
                            onError(st);
                            break;
                        }
                    }
                }
            } else if (changes) {
                SQLLEN n = -1;
                if (SQL_SUCCEEDED(SQLRowCount(st, &n)) && n > 0) *changes += long(n);
            }
        }
        if (sqlite()) break;  // one statement at a time: the dialect split the batch
        rc = SQLMoreResults(st);
        if (rc == SQL_NO_DATA) break;
    }
    SQLFreeStmt(st, SQL_CLOSE);
    if (!params.isEmpty()) SQLFreeStmt(st, SQL_RESET_PARAMS);
    if (failed) {
        for (int i = 0; i < found.Count(); ++i) errors.Add(found.Item(i));
        if (sqlite() && depth_ > 0) syncDepth();
    }
    return !failed;
}

ResultPtr OdbcBackend::execute(const QString& sql, Errors& errors, long* affected) {
    long changes = 0;
    ResultPtr result;
    if (!dbc_) {
        errors.Add({-1, QStringLiteral("La conexión no está abierta"), QStringLiteral("08003")});
        return result;
    }
    if (!sqlite()) {
        auto rows = std::make_shared<ResultData>();
        run(adapt(sql), {}, errors, rows.get(), &changes);
        if (affected) *affected = changes;
        if (!rows->columns.isEmpty()) result = rows;
        return result;
    }
    const int errorsBefore = errors.Count();
    const QVector<SqliteStatement> statements = adaptBatch(*dialect_, sql, true, errors);
    if (errors.Count() > errorsBefore) return result;
    result = runBatch(*this, statements, errors, affected);
    // A new table or view may bring date columns the dialect must know.
    for (const SqliteStatement& s : statements) {
        QString schema, table;
        if (s.kind == SqliteStatement::Kind::Sql && schemaStatement(s.sql, &schema, &table) != SchemaChange::None) {
            refreshDateColumns();
            break;
        }
    }
    return result;
}

bool OdbcBackend::runStatement(const SqliteStatement& s, Errors& errors, ResultData* rows, long* changes) {
    return run(s.sql, s.params, errors, rows, changes);
}

ResultPtr OdbcBackend::query(const QString& sql, bool updatable, Errors& errors) {
    if (!updatable || !dbc_) return execute(sql, errors, nullptr);
    if (!sqlite() || gClavesPorCatalogo) return queryByKey(sql, errors);
    QVector<SqliteStatement> statements;
    try {
        statements = dialect_->adapt(sql);
    } catch (const std::exception&) {
        return execute(sql, errors, nullptr);
    }
    if (statements.size() != 1 || statements[0].kind != SqliteStatement::Kind::Sql) return execute(sql, errors, nullptr);
    const SqliteStatement& s = statements[0];
    auto result = std::make_shared<ResultData>();
    const QString keyed = withKeyColumn(s.sql);
    Errors probe;
    if (!keyed.isEmpty() && run(keyed, s.params, probe, result.get(), nullptr, true)) {
        // The rows can be written back when every column reads one table.
        QString table;
        bool oneTable = !result->columns.isEmpty();
        {
            SQLHSTMT st = preparedFor(keyed, probe);
            SQLSMALLINT count = 0;
            if (st) SQLNumResultCols(st, &count);
            for (SQLUSMALLINT i = 2; i <= count && oneTable; ++i) {
                const QString t = columnAttribute(st, i, SQL_DESC_BASE_TABLE_NAME);
                if (t.isEmpty() || (!table.isEmpty() && t.compare(table, Qt::CaseInsensitive) != 0)) oneTable = false;
                table = t;
            }
        }
        const bool everyRowKeyed =
            std::none_of(result->keys.cbegin(), result->keys.cend(), [](const QVariant& k) { return k.isNull(); });
        if (oneTable && everyRowKeyed) {
            const QString schema = tableSchema(table);
            result->baseTable = quoted(schema) + u'.' + quoted(table);
            result->updatable = true;
            ResultData triggers;
            Errors ignored;
            run(QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE type = 'trigger' AND tbl_name = ?1")
                    .arg(quoted(schema)),
                {table}, ignored, &triggers, nullptr);
            result->triggers = !triggers.rows.isEmpty();
            return result;
        }
        result->keys.clear();
        return result;
    }
    result = std::make_shared<ResultData>();
    run(s.sql, s.params, errors, result.get(), nullptr);
    return result;
}

// Where a table lives: the company database first, then the administration one.
QString OdbcBackend::tableSchema(const QString& table) {
    ResultData data;
    Errors ignored;
    run(QStringLiteral("SELECT 1 FROM main.sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE"), {table},
        ignored, &data, nullptr);
    return data.rows.isEmpty() ? QStringLiteral("admin") : QStringLiteral("main");
}

std::shared_ptr<RowStream> OdbcBackend::stream(const QString& sql, Errors& errors) {
    if (!dbc_) return nullptr;
    QString text;
    QVector<QVariant> params;
    if (sqlite()) {
        SqliteStatement statement;
        if (!singleStatement(*dialect_, sql, &statement)) return nullptr;
        text = statement.sql;
        params = statement.params;
    } else {
        text = adapt(sql);
    }
    if (!startsWithWord(text, u"SELECT")) return nullptr;
    // One pending result at a time: whatever was still reading goes to memory first.
    detachStreams();
    SQLHSTMT st = nullptr;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &st))) return nullptr;
    SQLSetStmtAttr(st, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN(timeoutSeconds_)), 0);
    ParamBuffers buffers;
    SQLRETURN rc;
    observe(text);
    if (sqlite()) {
        rc = SQLPrepareW(st, const_cast<SQLWCHAR*>(wide(text)), SQL_NTS);
        if (SQL_SUCCEEDED(rc) && !buffers.bind(st, params)) rc = SQL_ERROR;
        if (SQL_SUCCEEDED(rc)) rc = SQLExecute(st);
    } else {
        rc = SQLExecDirectW(st, const_cast<SQLWCHAR*>(wide(text)), SQL_NTS);
    }
    // The batch's first result that has columns.
    for (;;) {
        if (rc == SQL_ERROR || rc == SQL_INVALID_HANDLE) {
            addDiagnostics(SQL_HANDLE_STMT, st, errors);
            SQLFreeHandle(SQL_HANDLE_STMT, st);
            return std::make_shared<Stream>(this, nullptr, QVector<Columna>(), ParamBuffers());
        }
        SQLSMALLINT count = 0;
        if (SQL_SUCCEEDED(rc)) SQLNumResultCols(st, &count);
        if (count > 0 || sqlite()) break;
        rc = SQLMoreResults(st);
        if (rc == SQL_NO_DATA) break;
    }
    QVector<Columna> columns = describeColumns(st, 0);
    return std::make_shared<Stream>(this, st, std::move(columns), std::move(buffers));
}

void OdbcBackend::beginTransaction(Errors& errors) {
    if (!dbc_) return;
    if (depth_ == 0) {
        if (sqlite()) {
            // The write lock is taken at the start, as on the embedded engine.
            if (!direct(QStringLiteral("BEGIN IMMEDIATE"), errors)) return;
        } else {
            detachStreams();
            if (!SQL_SUCCEEDED(SQLSetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT,
                                                 reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0))) {
                addDiagnostics(SQL_HANDLE_DBC, dbc_, errors);
                return;
            }
            serverTransaction_ = true;
        }
    }
    ++depth_;
}

void OdbcBackend::commitTransaction(Errors& errors) {
    if (!dbc_) return;
    syncDepth();
    if (depth_ == 0) {
        errors.Add(noBeginTransactionError());
        return;
    }
    if (depth_ > 1) {
        --depth_;
        return;
    }
    if (sqlite()) {
        // A COMMIT that fails is rolled back, so that nothing of it is kept
        // later by accident, and the failure is reported.
        if (!direct(QStringLiteral("COMMIT"), errors)) {
            // The driver gives the engine's code: a disk failure while the
            // commit was written leaves its outcome unknown.
            bool inDoubt = false;
            for (int i = 0; i < errors.Count(); ++i)
                if ((errors.Item(i).NativeError & 0xff) == 10 /* SQLITE_IOERR */) inDoubt = true;
            Errors ignored;
            direct(QStringLiteral("ROLLBACK"), ignored);
            // Its records may lie in the file's log, where a later opening
            // could still find them: a read now cannot tell.
            if (inDoubt) markCommitInDoubt(errors, false);
        }
    } else {
        detachStreams();
        if (!SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, dbc_, SQL_COMMIT))) {
            addDiagnostics(SQL_HANDLE_DBC, dbc_, errors);
            // The link broke while the server committed: it may have.
            bool inDoubt = false;
            for (int i = 0; i < errors.Count(); ++i) {
                const QString& state = errors.Item(i).SQLState;
                if (state == u"08S01" || state == u"08007" || state == u"40003") inDoubt = true;
            }
            SQLEndTran(SQL_HANDLE_DBC, dbc_, SQL_ROLLBACK);
            // The server holds the outcome, whichever it was.
            if (inDoubt) markCommitInDoubt(errors, true);
        }
        SQLSetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
        serverTransaction_ = false;
    }
    depth_ = 0;
}

void OdbcBackend::rollbackTransaction(Errors& errors) {
    if (!dbc_) return;
    syncDepth();
    if (depth_ == 0) return;
    if (sqlite()) {
        direct(QStringLiteral("ROLLBACK"), errors);
    } else {
        detachStreams();
        if (!SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, dbc_, SQL_ROLLBACK)))
            addDiagnostics(SQL_HANDLE_DBC, dbc_, errors);
        SQLSetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
        serverTransaction_ = false;
    }
    depth_ = 0;
}

QVariant OdbcBackend::insertRow(const ResultData& result, const QStringList& columns, const QVector<QVariant>& values,
                                Errors& errors, QVector<QVariant>* stored) {
    Q_UNUSED(stored);  // read back by the caller through fetchRow
    if (!result.keyColumns.isEmpty() || !result.writeRefusal.isEmpty())
        return insertByKey(result, columns, values, errors);
    const WriteBack::Assignment a = WriteBack::of(result, columns, values);
    if (!run(WriteBack::insertText(result, a), a.values, errors, nullptr, nullptr)) return QVariant();
    return QVariant(lastInsertId());
}

bool OdbcBackend::updateRow(const ResultData& result, const QVariant& key, const QStringList& columns,
                            const QVector<QVariant>& values, Errors& errors, QVector<QVariant>* stored) {
    Q_UNUSED(stored);
    if (!result.keyColumns.isEmpty() || !result.writeRefusal.isEmpty())
        return updateByKey(result, key, columns, values, errors);
    WriteBack::Assignment a = WriteBack::of(result, columns, values);
    if (a.columns.isEmpty()) return true;
    const QString sql = WriteBack::updateText(result, a);
    a.values.append(key);
    long written = 0;
    if (!run(sql, a.values, errors, nullptr, &written)) return false;
    if (written == 0) WriteBack::rowNotFound(errors);
    return written > 0;
}

bool OdbcBackend::deleteRow(const ResultData& result, const QVariant& key, Errors& errors) {
    if (!result.keyColumns.isEmpty() || !result.writeRefusal.isEmpty()) return deleteByKey(result, key, errors);
    long changes = 0;
    if (!run(WriteBack::deleteText(result), {key}, errors, nullptr, &changes)) return false;
    if (changes == 0) WriteBack::rowNotFound(errors);
    return changes > 0;
}

bool OdbcBackend::fetchRow(const ResultData& result, const QVariant& key, QVector<QVariant>* row, Errors& errors) {
    if (!result.keyColumns.isEmpty() || !result.writeRefusal.isEmpty()) return fetchByKey(result, key, row, errors);
    ResultData data;
    if (!run(WriteBack::fetchText(result), {key}, errors, &data, nullptr) || data.rows.isEmpty()) return false;
    // Types follow the result's own columns, as read at first.
    *row = data.rows.first();
    return true;
}

// ---------------------------------------------------------------------------
// Rows found again by the table's key. A server has no row id: an updatable
// recordset reads the key of its one table after the caller's columns, and
// each write is a statement that names its row by that key. Names stand in
// brackets, "]" doubled; values travel only as parameters.

namespace {

// The table's own name in a message: the last part of the written name.
QString shownTable(const QString& written) {
    const qsizetype open = written.lastIndexOf(QStringLiteral(".["));
    const QString last = written.mid(open < 0 ? 0 : open + 1);
    if (!last.startsWith(u'[')) return last;
    return last.mid(1, last.size() - 2).replace(QStringLiteral("]]"), QStringLiteral("]"));
}

bool isAdminName(const QString& name) {
    return name.size() > 7 && name.startsWith(QStringLiteral("@Admin_"), Qt::CaseInsensitive);
}

// Rows of one catalog call, each as the texts of the given columns.
QVector<QStringList> catalogRows(SQLHDBC dbc, bool ancho, const std::function<SQLRETURN(SQLHSTMT)>& call,
                                 std::initializer_list<int> columns) {
    QVector<QStringList> out;
    SQLHSTMT st = nullptr;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &st))) return out;
    if (SQL_SUCCEEDED(call(st))) {
        StoredRows rows(QVector<Kind>(qsizetype(columns.size()), Kind::Text));
        QByteArray scratch;
        while (SQL_SUCCEEDED(SQLFetch(st))) {
            bool failed = false;
            for (int c : columns) failed = failed || !readField(st, SQLUSMALLINT(c), Kind::Text, ancho, &rows, &scratch);
            if (failed) break;
            rows.endRow();
            QStringList row;
            for (int i = 0; i < rows.columnCount(); ++i) row.append(rows.value(rows.size() - 1, i).toString());
            out.append(row);
        }
    }
    SQLFreeHandle(SQL_HANDLE_STMT, st);
    return out;
}

// Which table column each result column reads, from the statement's select
// list: "*" stands for as many columns as the result has beyond the other
// items, each named as in the table. Where that does not add up, no column
// can be written.
void baseColumns(QVector<ColumnInfo>& columns, const QStringList& items) {
    const qsizetype stars = items.count(QStringLiteral("*"));
    const qsizetype beyond = columns.size() - (items.size() - stars);
    const bool fits = stars == 0 ? beyond == 0 : beyond >= 0 && beyond % stars == 0;
    qsizetype c = 0;
    for (const QString& item : items) {
        if (!fits) break;
        if (item == u"*") {
            for (qsizetype k = 0; k < beyond / stars; ++k, ++c) columns[c].baseColumn = columns[c].name;
        } else {
            columns[c++].baseColumn = item;
        }
    }
    if (!fits)
        for (ColumnInfo& column : columns) column.baseColumn.clear();
}

// A value as a parameter carries it: a date as a date, since its stored form
// is a text that a server would read by its DATEFORMAT.
QVariant parameterValue(const QString& declared, const QVariant& stored) {
    QDateTime at;
    if (stored.typeId() == QMetaType::QString && tipoDe(declared, SQL_VARCHAR) == Kind::Date &&
        parseStoredDate(stored.toString(), &at))
        return QVariant(at);
    return stored;
}

// "[k1]=? AND [k2]=?", the key's values added to `params`.
QString keyCondition(const ResultData& result, const QVariant& key, QVector<QVariant>* params) {
    const QVariantList values = result.keyColumns.size() > 1 ? key.toList() : QVariantList{key};
    QStringList parts;
    for (qsizetype i = 0; i < result.keyColumns.size(); ++i) {
        parts.append(entreCorchetes(result.keyColumns[i]) + QStringLiteral("=?"));
        params->append(values.value(i));
    }
    return parts.join(QStringLiteral(" AND "));
}

bool refused(const ResultData& result, Errors& errors) {
    if (result.writeRefusal.isEmpty()) return false;
    errors.Add({errorNoActualizable().number(), result.writeRefusal, QStringLiteral("HY000")});
    return true;
}

// The columns (as the table names them) and parameter values a write assigns.
void keyedAssignment(const ResultData& result, const QStringList& columns, const QVector<QVariant>& values,
                     QStringList* names, QVector<QVariant>* params) {
    WriteBack::Assignment a = WriteBack::baseOf(result, columns, values);
    for (qsizetype i = 0; i < a.columns.size(); ++i)
        a.values[i] = parameterValue(result.columns[a.fields[i]].declaredType, a.values[i]);
    *names = std::move(a.columns);
    *params = std::move(a.values);
}
}  // namespace

ResultPtr OdbcBackend::queryByKey(const QString& sql, Errors& errors) {
    SelectDeUnaTabla select;
    if (!selectDeUnaTabla(sql, &select)) return execute(sql, errors, nullptr);
    const QStringList key = tableKey(select.tabla);
    ResultPtr result;
    if (!key.isEmpty()) {
        // The key's columns go last, so that the caller's columns keep their
        // places (an ORDER BY 1 still orders by the first of them).
        QString added;
        for (qsizetype i = 0; i < key.size(); ++i)
            added += QStringLiteral(", %1 AS [fermiat_clave%2__]").arg(entreCorchetes(key[i])).arg(i + 1);
        QString keyed = sql;
        keyed.insert(select.finLista, added + u' ');
        Errors probe;
        result = execute(keyed, probe, nullptr);
        if (probe.Count() > 0 || !result || result->columns.size() <= key.size()) result.reset();
    }
    if (!result) {
        // Without a key the rows can be read but not found again to be written.
        result = execute(sql, errors, nullptr);
        if (result && key.isEmpty() && errors.Count() == 0) {
            baseColumns(result->columns, select.columnas);
            result->baseTable = writtenTable(select.tabla);
            result->updatable = true;
            result->keys = QVector<QVariant>(result->rows.size());
            result->writeRefusal = QStringLiteral(
                                       "La tabla %1 no tiene clave primaria ni índice único: no se pueden cambiar ni "
                                       "eliminar sus filas.")
                                       .arg(select.tabla.last());
        }
        return result;
    }
    const qsizetype own = result->columns.size() - key.size();
    result->columns.resize(own);
    result->keys.reserve(result->rows.size());
    bool everyRowKeyed = true;
    for (QVector<QVariant>& row : result->rows) {
        QVariantList parts;
        for (qsizetype i = own; i < row.size(); ++i) {
            if (row[i].isNull()) everyRowKeyed = false;
            parts.append(row[i]);
        }
        result->keys.append(key.size() == 1 ? parts.value(0) : QVariant(parts));
        row.resize(own);
    }
    // A row whose key holds a Null (a unique index allows it) cannot be found again.
    if (!everyRowKeyed) {
        result->keys.clear();
        return result;
    }
    baseColumns(result->columns, select.columnas);
    result->keyColumns = key;
    result->baseTable = writtenTable(select.tabla);
    result->updatable = true;
    return result;
}

// The table's primary key, or else its first unique index, as the catalog gives them.
QStringList OdbcBackend::tableKey(const QStringList& table) {
    if (!dbc_ || table.isEmpty()) return {};
    const QString cached = table.join(u'.').toUpper();
    if (auto found = tableKeys_.constFind(cached); found != tableKeys_.cend()) return *found;
    QStringList key = catalogKey(table);
    // No key is not kept: the table may not exist yet, or get its key from a script.
    if (!key.isEmpty()) tableKeys_.insert(cached, key);
    return key;
}

QStringList OdbcBackend::catalogKey(const QStringList& table) {
    detachStreams();
    QString catalog, schema, name = table.last();
    if (table.size() == 1 && isAdminName(name)) {
        name = name.mid(7);
        if (!sqlite()) {
            catalog = baseAdmin_.mid(1, baseAdmin_.size() - 2).replace(QStringLiteral("]]"), QStringLiteral("]"));
            schema = QStringLiteral("dbo");
        }
    } else if (!sqlite()) {
        if (table.size() == 3) catalog = table[0];
        if (table.size() >= 2) schema = table[table.size() - 2];
    }
    auto arg = [](const QString& text) { return text.isEmpty() ? nullptr : const_cast<SQLWCHAR*>(wide(text)); };
    QVector<QStringList> found =
        catalogRows(dbc_, !sqlite(),
                    [&](SQLHSTMT st) {
                        return SQLPrimaryKeysW(st, arg(catalog), SQL_NTS, arg(schema), SQL_NTS, arg(name), SQL_NTS);
                    },
                    {4, 5});
    std::sort(found.begin(), found.end(),
              [](const QStringList& a, const QStringList& b) { return a[1].toInt() < b[1].toInt(); });
    QStringList key;
    for (const QStringList& row : std::as_const(found)) key.append(row[0]);
    if (!key.isEmpty()) return key;

    // NON_UNIQUE, INDEX_NAME, TYPE, ORDINAL_POSITION, COLUMN_NAME
    found = catalogRows(dbc_, !sqlite(),
                        [&](SQLHSTMT st) {
                            return SQLStatisticsW(st, arg(catalog), SQL_NTS, arg(schema), SQL_NTS, arg(name), SQL_NTS,
                                                  SQL_INDEX_UNIQUE, SQL_QUICK);
                        },
                        {4, 6, 7, 8, 9});
    QString index;
    QMap<int, QString> columns;
    for (const QStringList& row : std::as_const(found)) {
        if (row[2].toInt() == SQL_TABLE_STAT || row[0].toInt() != 0 || row[4].isEmpty()) continue;
        if (index.isNull()) index = row[1];
        if (row[1] == index) columns.insert(row[3].toInt(), row[4]);
    }
    return columns.values();
}

// The table as the write statements name it.
QString OdbcBackend::writtenTable(const QStringList& table) const {
    const QString& name = table.last();
    if (table.size() == 1 && isAdminName(name))
        return (sqlite() ? QStringLiteral("[admin]") : baseAdmin_ + QStringLiteral(".dbo")) + u'.' +
               entreCorchetes(name.mid(7));
    if (sqlite()) return entreCorchetes(name);
    QStringList parts;
    for (const QString& part : table) parts.append(part.isEmpty() ? QString() : entreCorchetes(part));
    return parts.join(u'.');
}

QVariant OdbcBackend::insertByKey(const ResultData& result, const QStringList& columns, const QVector<QVariant>& values,
                                  Errors& errors) {
    QStringList names;
    QVector<QVariant> params;
    keyedAssignment(result, columns, values, &names, &params);
    // The key as given; a key column left out is one the table fills itself.
    QVariantList key;
    qsizetype missing = -1;
    for (qsizetype k = 0; k < result.keyColumns.size(); ++k) {
        qsizetype at = names.size() - 1;
        while (at >= 0 && names[at].compare(result.keyColumns[k], Qt::CaseInsensitive) != 0) --at;
        // A key given as Null is one the table fills too (an INTEGER PRIMARY KEY on SQLite).
        if (at >= 0 && params[at].isNull()) at = -1;
        if (at < 0 && missing >= 0) {
            errors.Add({errorNoActualizable().number(),
                        QStringLiteral("Falta el valor de %1, de la clave de la tabla %2: no se grabó la fila.")
                            .arg(result.keyColumns[k], shownTable(result.baseTable)),
                        QStringLiteral("HY000")});
            return QVariant();
        }
        if (at < 0) missing = k;
        key.append(at < 0 ? QVariant() : params[at]);
    }
    QString sql;
    if (names.isEmpty()) {
        sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(result.baseTable);
    } else {
        QStringList quotedNames;
        for (const QString& n : std::as_const(names)) quotedNames.append(entreCorchetes(n));
        sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(result.baseTable, quotedNames.join(u','),
                       QStringList(names.size(), QStringLiteral("?")).join(u','));
    }
    if (!result.writeRefusal.isEmpty()) {
        // A table without key takes the row all the same; nothing can find it again.
        if (!run(sql, params, errors, nullptr, nullptr)) return QVariant();
        return QVariant(QVariantList());
    }
    if (missing < 0) {
        if (!run(sql, params, errors, nullptr, nullptr)) return QVariant();
    } else {
        ResultData data;
        if (!sqlite()) {
            // The value the table gave, in this statement's own scope: an
            // insert by a trigger cannot change it (it would change @@IDENTITY).
            if (!run(sql + QStringLiteral("; SELECT SCOPE_IDENTITY()"), params, errors, &data, nullptr))
                return QVariant();
        } else {
            if (!run(sql, params, errors, nullptr, nullptr)) return QVariant();
            run(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = last_insert_rowid()")
                    .arg(entreCorchetes(result.keyColumns[missing]), result.baseTable),
                {}, errors, &data, nullptr);
        }
        QVariant given = data.rows.isEmpty() ? QVariant() : data.rows[0].value(0);
        // The server gives an identity as a decimal: a whole number it is.
        if (given.typeId() == QMetaType::Double) given = QVariant(qlonglong(std::llround(given.toDouble())));
        if (given.isNull()) {
            errors.Add({ErrorFilaNoEncontrada,
                        QStringLiteral("Se agregó la fila a la tabla %1, pero no se puede volver a leer: falta el "
                                       "valor de %2, de su clave.")
                            .arg(shownTable(result.baseTable), result.keyColumns[missing]),
                        QStringLiteral("HY000")});
            return QVariant();
        }
        key[missing] = given;
    }
    return key.size() == 1 ? key.first() : QVariant(key);
}

bool OdbcBackend::updateByKey(const ResultData& result, const QVariant& key, const QStringList& columns,
                              const QVector<QVariant>& values, Errors& errors) {
    if (refused(result, errors)) return false;
    QStringList names;
    QVector<QVariant> params;
    keyedAssignment(result, columns, values, &names, &params);
    if (names.isEmpty()) return true;
    QStringList sets;
    for (const QString& n : std::as_const(names)) sets.append(entreCorchetes(n) + QStringLiteral("=?"));
    const QString where = keyCondition(result, key, &params);
    long written = 0;
    if (!run(QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(result.baseTable, sets.join(u','), where), params, errors,
             nullptr, &written))
        return false;
    if (written == 0) WriteBack::rowNotFound(errors);
    return written > 0;
}

bool OdbcBackend::deleteByKey(const ResultData& result, const QVariant& key, Errors& errors) {
    if (refused(result, errors)) return false;
    QVector<QVariant> params;
    const QString where = keyCondition(result, key, &params);
    long changes = 0;
    if (!run(QStringLiteral("DELETE FROM %1 WHERE %2").arg(result.baseTable, where), params, errors, nullptr, &changes))
        return false;
    if (changes == 0) WriteBack::rowNotFound(errors);
    return changes > 0;
}

bool OdbcBackend::fetchByKey(const ResultData& result, const QVariant& key, QVector<QVariant>* row, Errors& errors) {
    if (!result.writeRefusal.isEmpty()) return false;
    QStringList select;
    for (const ColumnInfo& c : result.columns)
        select.append(c.baseColumn.isEmpty() ? QStringLiteral("NULL") : entreCorchetes(c.baseColumn));
    QVector<QVariant> params;
    const QString where = keyCondition(result, key, &params);
    ResultData data;
    if (!run(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(select.join(u','), result.baseTable, where), params,
             errors, &data, nullptr) ||
        data.rows.isEmpty())
        return false;
    *row = data.rows.first();
    return true;
}

qint64 OdbcBackend::lastInsertId() const {
    if (!dbc_) return 0;
    auto* self = const_cast<OdbcBackend*>(this);
    ResultData data;
    Errors ignored;
    const QString sql = sqlite() ? QStringLiteral("SELECT last_insert_rowid()") : QStringLiteral("SELECT @@IDENTITY");
    if (!self->run(sql, {}, ignored, &data, nullptr) || data.rows.isEmpty()) return 0;
    return data.rows[0].value(0).toLongLong();
}

}  // namespace Db
