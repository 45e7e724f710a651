#include "platform/db/conexion_bd.h"

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/db/apertura_anticipada.h"
#include "platform/db/backend.h"
#include "platform/db/fila_recordset.h"
#include "platform/db/login_dialog.h"
#include "platform/db/memory_recordset.h"
#include "platform/db/stream_recordset.h"
#include "platform/db/value_text.h"
#include "platform/ui/bloqueo_entrada.h"
#include "platform/ui/dialogs.h"

namespace Db {

namespace {

const QString kSource = QStringLiteral("ConexionBD");
constexpr long kNotConnected = 3709;

AppError notConnected() {
    return AppError(kNotConnected, QStringLiteral("No hay una conexión abierta con la base de datos."), kSource);
}

AppError firstError(const Errors& errors) {
    const ErrorItem& e = errors.Item(0);
    return AppError(e.NativeError, e.Description, kSource);
}

// The open connection handed to callers; its errors are shared with the
// recordsets it opens, so their write-backs report there too.
class ConnectionImpl final : public Connection {
public:
    ConnectionImpl(std::shared_ptr<Backend> backend, std::shared_ptr<Errors> errors, QString defaultDatabase)
        : backend_(std::move(backend)), errors_(std::move(errors)), defaultDatabase_(std::move(defaultDatabase)) {}

    RecordsetPtr Execute(const QString& sql, long* recordsAffected) override {
        errors_->Clear();
        if (!IsOpen()) throw notConnected();
        ResultPtr result = backend_->execute(sql, *errors_, recordsAffected);
        if (errors_->Count() > 0) throw firstError(*errors_);
        return std::make_shared<MemoryRecordset>(result, backend_, errors_, false);
    }
    // Nothing waits on the user while a write transaction is open, and no
    // other input runs inside it: every other workstation would wait behind
    // it. From the outermost begin to the end of the transaction (its
    // commit, failed or not, or its rollback) the keyboard and mouse of the
    // windows shown are set aside, and every box asked for is kept and
    // answered at once (an error reporter's question by "leave", so that no
    // failing step is repeated or passed over while the lock is held); what
    // was kept is shown once the transaction has ended. The engine's own
    // waits for another workstation's lock (the begin's among them) fall
    // inside.
    void BeginTrans() override {
        const bool abre = nivel_ == 0;
        if (abre) abreRetencion();
        try {
            transaction(&Backend::beginTransaction);
        } catch (...) {
            if (abre) retencion_.reset();
            throw;
        }
        ++nivel_;
    }
    void CommitTrans() override { termina(&Backend::commitTransaction, nivel_ <= 1); }
    void RollbackTrans() override { termina(&Backend::rollbackTransaction, true); }
    Errors& errors() override { return *errors_; }
    int CommandTimeout() const override { return commandTimeout_; }
    void setCommandTimeout(int seconds) override {
        if (seconds < 0)
            throw AppError(AppError::InvalidArgument,
                           QStringLiteral("El tiempo de espera no puede ser negativo: %1").arg(seconds), kSource);
        commandTimeout_ = seconds;
        backend_->setCommandTimeout(seconds);
    }
    int IsolationLevel() const override { return isolationLevel_; }
    void setIsolationLevel(int level) override {
        isolationLevel_ = level;
        backend_->setIsolationLevel(level);
    }
    QString DefaultDatabase() const override { return defaultDatabase_; }
    void setDefaultDatabase(const QString& name) override {
        errors_->Clear();
        if (!backend_->setDefaultDatabase(name)) {
            errors_->Add({3709, QStringLiteral("No se pudo cambiar a la base de datos %1.").arg(name), {}});
            throw firstError(*errors_);
        }
        defaultDatabase_ = name;
    }
    void Close() override { backend_->close(); }
    bool IsOpen() const override { return backend_->isOpen(); }

    int commandTimeout_ = 30;
    int isolationLevel_ = adXactReadCommitted;

private:
    void transaction(void (Backend::*op)(Errors&)) {
        errors_->Clear();
        if (!IsOpen()) throw notConnected();
        (backend_.get()->*op)(*errors_);
        if (errors_->Count() > 0) throw firstError(*errors_);
    }

    // A commit of the outermost level and a rollback end the transaction
    // whatever their outcome: a commit that fails is rolled back by the engine.
    void termina(void (Backend::*op)(Errors&), bool acaba) {
        struct Fin {
            ConnectionImpl& c;
            bool acaba;
            ~Fin() {
                if (!acaba) return;
                c.nivel_ = 0;
                c.retencion_.reset();
            }
        } fin{*this, acaba};
        if (!acaba && nivel_ > 0) --nivel_;
        transaction(op);
    }

    // The hold is the window thread's: a connection of another thread (a
    // background read) has no windows and shows no boxes.
    void abreRetencion() {
        auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
        if (!app || QThread::currentThread() != app->thread()) return;
        retencion_ = std::make_unique<Retencion>();
    }

    // Declared in this order, the input comes back before the kept boxes show.
    struct Retencion {
        Ui::AvisosRetenidos avisos;
        Ui::BloqueoEntrada entrada;
    };
    std::unique_ptr<Retencion> retencion_;
    int nivel_ = 0;

    std::shared_ptr<Backend> backend_;
    std::shared_ptr<Errors> errors_;
    QString defaultDatabase_;
};

bool isNullValue(const QVariant& v) { return !v.isValid() || v.isNull(); }

AppError typeMismatch(const QString& text) {
    return AppError(AppError::TypeMismatch, QStringLiteral("No coinciden los tipos: '%1' no es un número").arg(text),
                    kSource);
}

// A sign and 1 to 19 digits: a whole number that may fit in 64 bits. (Only
// ASCII digits: the conversion below reads no others.) Checked by hand, as
// every number literal of every statement passes here.
bool isWholeText(QStringView text) {
    qsizetype i = 0;
    if (!text.isEmpty() && (text[0] == u'+' || text[0] == u'-')) ++i;
    const qsizetype digits = text.size() - i;
    if (digits < 1 || digits > 19) return false;
    for (; i < text.size(); ++i)
        if (text[i] < u'0' || text[i] > u'9') return false;
    return true;
}

// The digits of a whole number, as QString::number writes them.
template <typename Int>
QString wholeText(Int value) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return QString::fromLatin1(buf, r.ptr - buf);
}

// A double as its number literal reads: a whole number at once when it is
// one that 15 significant digits write exactly, else the number its
// literal ("." as decimal point, no grouping, no exponent) reads as.
template <typename Original>
ValorSql realValor(double d, const Original& original) {
    if (!std::isfinite(d)) throw typeMismatch(original());
    if (d == std::trunc(d) && std::fabs(d) < 1e15) return ValorSql::entero(qint64(d));
    return ValorSql::numero(numberText(d));
}

// The number value of a text.
ValorSql numberValorDeTexto(const QString& valor) {
    const QString text = valor.trimmed();
    // An empty text stands for zero, so a VALUES list stays whole.
    if (text.isEmpty()) return ValorSql::entero(0);
    // A whole number keeps every digit while it fits in 64 bits.
    if (isWholeText(text)) {
        bool ok = false;
        const qlonglong n = text.toLongLong(&ok);
        if (ok) return ValorSql::entero(n);
    }
    // Numbers the program writes as text carry the region's decimal
    // separator (a lone comma under a "," region).
    double d = 0;
    if (!parseNumberText(text, &d)) throw typeMismatch(text);
    return realValor(d, [&text] { return text; });
}

// The number value of a value.
ValorSql numberValor(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::Bool:
            return ValorSql::entero(v.toBool() ? 1 : 0);
        case QMetaType::Int:
            return ValorSql::entero(*static_cast<const int*>(v.constData()));
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::Long:
            return ValorSql::entero(v.toLongLong());
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::UShort:
        case QMetaType::ULong: {
            const qulonglong n = v.toULongLong();
            if (n <= qulonglong(std::numeric_limits<qint64>::max())) return ValorSql::entero(qint64(n));
            return ValorSql::numero(wholeText(n));
        }
        case QMetaType::Double:
            return realValor(*static_cast<const double*>(v.constData()), [&v] { return v.toString(); });
        case QMetaType::Float:
            return realValor(singleValue(v.toFloat()), [&v] { return v.toString(); });
        case QMetaType::QString:
            return numberValorDeTexto(*static_cast<const QString*>(v.constData()));
        case QMetaType::QByteArray:
            return numberValorDeTexto(v.toString());
        default: {
            bool ok = false;
            const double d = v.toDouble(&ok);
            if (!ok) throw typeMismatch(v.toString());
            return realValor(d, [&v] { return v.toString(); });
        }
    }
}

QString textOf(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::QDateTime:
            return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
        case QMetaType::QDate:
            return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        case QMetaType::Bool:
            return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        default:
            return isNumberValue(v) ? numberValor(v).literal() : v.toString();
    }
}

// A connection text without its password: it is read back by callers and
// must not carry the secret.
QString sinClave(const QString& cadena) {
    static const QRegularExpression clave(QStringLiteral("(^|;)\\s*(password|pwd)\\s*=[^;]*;?"),
                                          QRegularExpression::CaseInsensitiveOption);
    QString out = cadena;
    out.replace(clave, QStringLiteral("\\1"));
    return out;
}

}  // namespace

struct ConexionBD::Impl {
    LoginInfo login;
    std::shared_ptr<Backend> backend;
    std::shared_ptr<Errors> errors = std::make_shared<Errors>();
    std::unique_ptr<ConnectionImpl> connection;
    QString connectError;
};

ConexionBD::ConexionBD() : d(std::make_unique<Impl>()) {}

ConexionBD::~ConexionBD() { Desconecta(); }

QString ConexionBD::Servidor() const { return d->login.servidor; }
void ConexionBD::setServidor(const QString& v) { d->login.servidor = v; }
QString ConexionBD::BaseDatos() const { return d->login.baseDatos; }
void ConexionBD::setBaseDatos(const QString& v) { d->login.baseDatos = v; }
QString ConexionBD::Usuario() const { return d->login.usuario; }
void ConexionBD::setUsuario(const QString& v) { d->login.usuario = v; }
QString ConexionBD::Clave() const { return d->login.clave; }
void ConexionBD::setClave(const QString& v) { d->login.clave = v; }
QString ConexionBD::CadenaConexion() const { return d->login.cadenaConexion; }
void ConexionBD::setCadenaConexion(const QString& v) { d->login.cadenaConexion = v; }
QString ConexionBD::ConfiguracionConexion() const { return d->login.configuracion; }
void ConexionBD::setConfiguracionConexion(const QString& v) { d->login.configuracion = v; }

void ConexionBD::Conecta(bool pideLogin, int /*tipoBase*/, const QString& cadena) {
    Desconecta();
    d->connectError.clear();
    if (!cadena.isEmpty()) d->login.cadenaConexion = sinClave(cadena);
    if (pideLogin) {
        LoginDialog dialog(d->login.servidor, d->login.baseDatos, d->login.usuario);
        if (Ui::ShowModal(dialog) != QDialog::Accepted) {
            d->connectError = QStringLiteral("Conexión cancelada");
            return;
        }
        d->login.servidor = dialog.servidor();
        d->login.baseDatos = dialog.baseDatos();
        d->login.usuario = dialog.usuario();
        d->login.clave = dialog.clave();
    }
    // An Oracle database is reached by neither engine; its text stays, for
    // the callers that test it.
    if (d->login.cadenaConexion.contains(QStringLiteral("oracle"), Qt::CaseInsensitive)) {
        d->connectError = QStringLiteral("No se admite la conexión con una base de datos Oracle.");
        return;
    }
    // A database opened ahead while the window was built is taken as it is.
    std::shared_ptr<Backend> backend = TomaAnticipada(d->login);
    if (!backend) {
        backend = makeBackend(d->login);
        if (!backend) {
            d->connectError = QStringLiteral("No hay acceso al servidor %1").arg(d->login.servidor);
            return;
        }
        QString message;
        if (!backend->open(d->login, &message)) {
            d->connectError = message;
            return;
        }
    }
    d->backend = backend;
    // The connection text names what was opened, unless the caller gave one.
    if (d->login.cadenaConexion.isEmpty()) d->login.cadenaConexion = backend->describe();
    d->errors->Clear();
    d->connection = std::make_unique<ConnectionImpl>(backend, d->errors, d->login.baseDatos);
    d->connection->commandTimeout_ = d->login.commandTimeout;
}

bool ConexionBD::EstaConectada() const { return d->backend && d->backend->isOpen(); }

void ConexionBD::Desconecta() {
    if (d->backend) d->backend->close();
    d->connection.reset();
    d->backend.reset();
}

QString ConexionBD::ErrorConexion() const { return d->connectError; }

Connection& ConexionBD::Conexion() {
    if (!d->connection) throw notConnected();
    return *d->connection;
}

void ConexionBD::AbreRecordset(const QString& sql, RecordsetPtr& rs, int /*cursor*/, int lock) {
    if (!EstaConectada()) throw notConnected();
    const bool updatable = lock != adLockReadOnly;
    d->errors->Clear();
    // A read-only recordset reads its rows as it moves.
    if (!updatable) {
        if (std::shared_ptr<RowStream> stream = d->backend->stream(sql, *d->errors)) {
            auto streamed = std::make_shared<StreamRecordset>(std::move(stream), sql, d->backend, d->errors);
            if (d->errors->Count() > 0) throw firstError(*d->errors);
            rs = std::move(streamed);
            return;
        }
        if (d->errors->Count() > 0) throw firstError(*d->errors);
    }
    ResultPtr result = d->backend->query(sql, updatable, *d->errors);
    if (d->errors->Count() > 0) throw firstError(*d->errors);
    rs = std::make_shared<MemoryRecordset>(result, d->backend, d->errors, updatable);
}

namespace {

// A statement run with its errors left in the connection's list instead of
// raised: the list starts empty, a closed connection is one error of its own.
template <typename Ejecutar>
bool anotandoErrores(Errors& errores, bool conectada, long* filasAfectadas, Ejecutar&& ejecutar) {
    errores.Clear();
    if (filasAfectadas) *filasAfectadas = 0;
    if (!conectada) {
        errores.Add({kNotConnected, QStringLiteral("No hay una conexión abierta con la base de datos."), {}});
        return false;
    }
    try {
        ejecutar();
    } catch (const std::exception& e) {
        const AppError err = AppError::from(e);
        errores.Add({err.number(), err.description(), {}});
    }
    return errores.Count() == 0;
}

}  // namespace

bool ConexionBD::Ejecuta(const QString& sql, long* filasAfectadas, RecordsetPtr* rs) {
    return anotandoErrores(*d->errors, EstaConectada(), filasAfectadas, [&] {
        ResultPtr result = d->backend->execute(sql, *d->errors, filasAfectadas);
        if (rs) *rs = std::make_shared<MemoryRecordset>(result, d->backend, d->errors, false);
    });
}

bool ConexionBD::Ejecuta(const SentenciaConValores& sentencia, long* filasAfectadas) {
    return anotandoErrores(*d->errors, EstaConectada(), filasAfectadas,
                           [&] { d->backend->executeValues(sentencia, *d->errors, filasAfectadas); });
}

void ConexionBD::AbreRecordset(const SentenciaConValores& sentencia, RecordsetPtr& rs, int cursor, int lock) {
    if (!EstaConectada()) throw notConnected();
    if (lock != adLockReadOnly || sentencia.valores.isEmpty())
        return AbreRecordset(sentencia.texto(), rs, cursor, lock);
    d->errors->Clear();
    if (std::shared_ptr<RowStream> stream = d->backend->stream(sentencia, *d->errors)) {
        auto streamed = std::make_shared<StreamRecordset>(std::move(stream), sentencia, d->backend, d->errors);
        if (d->errors->Count() > 0) throw firstError(*d->errors);
        rs = std::move(streamed);
        return;
    }
    if (d->errors->Count() > 0) throw firstError(*d->errors);
    AbreRecordset(sentencia.texto(), rs, cursor, lock);
}

void ConexionBD::LeeFilas(const SentenciaConValores& sentencia, const std::function<void(Recordset& fila)>& fila) {
    if (!EstaConectada()) throw notConnected();
    d->errors->Clear();
    std::optional<FilaRecordset> actual;
    const bool leida = !sentencia.valores.isEmpty() &&
                       d->backend->readRows(
                           sentencia,
                           [&](const QVector<ColumnInfo>& columnas, const RowBatch& row) {
                               if (!actual) actual.emplace(columnas);
                               actual->ponFila(&row);
                               fila(*actual);
                           },
                           *d->errors);
    if (d->errors->Count() > 0) throw firstError(*d->errors);
    if (leida) return;
    RecordsetPtr rs;
    AbreRecordset(sentencia, rs);
    for (; !rs->Eof(); rs->MoveNext()) fila(*rs);
    CierraRecordset(rs);
}

QString SentenciaConValores::texto() const {
    QStringList literales;
    literales.reserve(valores.size());
    qsizetype largo = forma.size();
    for (const ValorSql& v : valores) {
        literales.append(v.literal());
        largo += literales.last().size();
    }
    QString t;
    t.reserve(largo);
    qsizetype k = 0, desde = 0;
    for (qsizetype i = 0; i < forma.size(); ++i) {
        if (forma[i] != u'?' || k >= literales.size()) continue;
        t += QStringView(forma).mid(desde, i - desde);
        t += literales[k++];
        desde = i + 1;
    }
    t += QStringView(forma).mid(desde);
    return t;
}

void ConexionBD::CierraRecordset(RecordsetPtr& rs) {
    if (rs) rs->Close();
    rs.reset();
}

namespace {
QString conditionText(const QString& condicion) {
    QString c = condicion.trimmed();
    static const QRegularExpression where(QStringLiteral("^where\\b"), QRegularExpression::CaseInsensitiveOption);
    c.remove(where);
    return c.trimmed();
}

QString keyLiteral(const QVariant& clave, int tipo) {
    return ConexionBD::FormateaLiteral(clave, tipo == 8 ? QStringLiteral("'") : QStringLiteral("@"));
}
}  // namespace

QVariant ConexionBD::BuscaValor(const QString& tabla, const QVariant& clave, const QString& campoResultado,
                                const QString& campoClave, int tipo, const QString& condicion) {
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = %4")
                      .arg(campoResultado, tabla, campoClave, keyLiteral(clave, tipo));
    const QString extra = conditionText(condicion);
    if (!extra.isEmpty()) sql += QStringLiteral(" AND (%1)").arg(extra);
    RecordsetPtr rs;
    AbreRecordset(sql, rs);
    if (rs->Eof()) return QString();
    return rs->Fields(0);
}

bool ConexionBD::BuscaRegistro(const QString& tabla, const QVariant& clave, const QString& campoClave, RecordsetPtr& rs,
                               int tipo, const QString& condicion, bool soloLectura) {
    const QString extra = conditionText(condicion);
    QStringList parts;
    const bool emptyKey = isNullValue(clave) || clave.toString().trimmed().isEmpty();
    if (!emptyKey || extra.isEmpty()) parts << QStringLiteral("%1 = %2").arg(campoClave, keyLiteral(clave, tipo));
    if (!extra.isEmpty()) parts << QStringLiteral("(%1)").arg(extra);
    const QString sql = QStringLiteral("SELECT * FROM %1 WHERE %2").arg(tabla, parts.join(QStringLiteral(" AND ")));
    rs.reset();
    if (soloLectura)
        AbreRecordset(sql, rs, adOpenForwardOnly, adLockReadOnly);
    else
        AbreRecordset(sql, rs, adOpenDynamic, adLockOptimistic);
    return !rs->Eof();
}

QVariant ConexionBD::MaximoValor(const QString& tabla, const QString& campo, const QString& tipo) {
    RecordsetPtr rs;
    AbreRecordset(QStringLiteral("SELECT MAX(%1) FROM %2").arg(campo, tabla), rs);
    const QVariant v = rs->Eof() ? QVariant() : rs->Fields(0);
    if (isNullValue(v)) return tipo == u"@" ? QVariant(0) : QVariant(QString());
    return v;
}

namespace {
// The text NULL (blanks around it allowed, any case) without building a copy.
bool isNullText(const QString& s) {
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == u' ') ++b;
    while (e > b && s[e - 1] == u' ') --e;
    return e - b == 4 && QStringView(s).mid(b, 4).compare(u"NULL", Qt::CaseInsensitive) == 0;
}

}  // namespace

ValorSql ConexionBD::Valor(const QVariant& valor, const QString& delimitador) {
    if (isNullValue(valor)) return ValorSql::nulo();
    const bool isText = valor.typeId() == QMetaType::QString;
    // The text NULL is how callers write an empty value.
    if (isText && !delimitador.isEmpty() && isNullText(*static_cast<const QString*>(valor.constData())))
        return ValorSql::nulo();
    if (delimitador.size() == 1 && delimitador[0] == u'@') {
        if (valor.typeId() == QMetaType::QDateTime || valor.typeId() == QMetaType::QDate)
            throw typeMismatch(textOf(valor));
        return numberValor(valor);
    }
    if (delimitador.isEmpty()) return ValorSql(textOf(valor));
    // Any other delimiter quotes a text, doubling the delimiter inside it;
    // quoted otherwise than by apostrophes it is no text of SQL.
    const QChar quote = delimitador.size() == 1 ? delimitador[0] : QChar(u'\'');
    const QString texto = isText ? *static_cast<const QString*>(valor.constData()) : textOf(valor);
    if (quote == u'\'') return ValorSql::texto(texto);
    return ValorSql(quotedText(texto, quote));
}

ValorSql ConexionBD::Valor(const QString& valor, const QString& delimitador) {
    // A text is never the Null variant; the number and the unquoted forms
    // read it as the variant route does (a number without the variant).
    if (delimitador.size() == 1 && delimitador[0] == u'@')
        return isNullText(valor) ? ValorSql::nulo() : numberValorDeTexto(valor);
    if (delimitador.isEmpty()) return Valor(QVariant(valor), delimitador);
    if (isNullText(valor)) return ValorSql::nulo();
    if (delimitador.size() == 1 && delimitador[0] != u'\'') return ValorSql(quotedText(valor, delimitador[0]));
    return ValorSql::texto(valor);
}

ValorSql ConexionBD::ValorNumero(double valor) {
    return realValor(valor, [valor] { return QVariant(valor).toString(); });
}

QString ConexionBD::FormateaLiteral(const QVariant& valor, const QString& delimitador) {
    return Valor(valor, delimitador).literal();
}

QString ConexionBD::FormateaLiteral(const QString& valor, const QString& delimitador) {
    return Valor(valor, delimitador).literal();
}

QString ConexionBD::CondicionBusqueda(const QString& tabla, const QStringList& columnas, const QString& plegado,
                                      const QString& separador, const QString& consulta) {
    return d->backend ? d->backend->searchCondition(tabla, columnas, plegado, separador, consulta) : QString();
}

BusquedaPreparada ConexionBD::PreparaBusqueda(const QString& tabla, const QStringList& columnas, const QString& plegado,
                                              const QString& separador, const QString& consulta) {
    return d->backend ? d->backend->prepareSearch(tabla, columnas, plegado, separador, consulta) : BusquedaPreparada();
}

QString ConexionBD::MarcaCambios() { return d->backend ? d->backend->changeMark() : QString(); }

QString ConexionBD::AdaptaSQL(const QString& sql) const {
    if (d->backend) return d->backend->adapt(sql);
    auto backend = makeBackend(d->login);
    return backend ? backend->adapt(sql) : sql;
}

int ConexionBD::RegistraError(const AppError& error, const QString& rutina) {
    const QString titulo = rutina.isEmpty() ? kSource : QStringLiteral("Error en %1").arg(rutina);
    const QString texto = QStringLiteral("Error %1: %2").arg(error.number()).arg(error.description());
    return Ui::MsgBox(texto, Ui::vbAbortRetryIgnore | Ui::vbCritical, titulo);
}

qint64 ConexionBD::UltimoId() const { return d->backend ? d->backend->lastInsertId() : 0; }

}  // namespace Db
