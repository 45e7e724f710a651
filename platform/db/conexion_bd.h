#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <atomic>
#include <functional>
#include <memory>

#include "platform/db/valor_sql.h"
#include "platform/error.h"

// The database class: one object per database connection, with an ADO-like
// connection and recordset. Statements are written in the SQL Server dialect;
// the class adapts them to the engine it is connected to.
namespace Db {

class Backend;
class Recordset;
using RecordsetPtr = std::shared_ptr<Recordset>;

// What the work of a pick-list search found: the condition to put in place
// of the table in the list's query, or "" where none narrows the rows. With
// `delMomento` it names the rows as the file stood when the search was asked
// for: once anything was written to the file since (ConexionBD::
// MarcaCambios), the caller asks for the condition again on its own
// connection (ConexionBD::CondicionBusqueda).
struct BusquedaResuelta {
    QString condicion;
    bool delMomento = false;
};

// The narrowing of a pick-list search, worked out apart from the connection
// that asked for it: it may run on another thread while the connection goes
// on with other work, and stops early once `cancelada` is set (its result is
// then of no use).
using BusquedaPreparada = std::function<BusquedaResuelta(const std::atomic<bool>& cancelada)>;

// A statement with its values apart from its text: `forma` is the text with
// "?" where each value stands, in order (and no other "?"), and `valores`
// the values, each made by ConexionBD::Valor (or SQL written by hand). The
// statement is the text they make together (texto), each value written as
// its literal; an engine that binds its values takes them as they are,
// without reading them back out of that text.
struct SentenciaConValores {
    QString forma;
    QVector<ValorSql> valores;
    QString texto() const;
};

// Cursor and lock types of AbreRecordset.
constexpr int adOpenForwardOnly = 0;
constexpr int adOpenDynamic = 2;
constexpr int adLockReadOnly = 1;
constexpr int adLockOptimistic = 3;

// Isolation levels of a connection.
constexpr int adXactReadUncommitted = 256;
constexpr int adXactReadCommitted = 4096;

// One error the engine reported.
struct ErrorItem {
    long NativeError = 0;
    QString Description;
    QString SQLState;
};

// The errors of the last statement or batch run on a connection.
class Errors {
public:
    int Count() const { return int(items_.size()); }
    const ErrorItem& Item(int index) const { return items_.at(index); }
    void Clear() { items_.clear(); }
    void Add(ErrorItem item) { items_.push_back(std::move(item)); }

private:
    QVector<ErrorItem> items_;
};

// A result set. Fields are found by index or by name without regard to case
// (of two result columns with one name, the first). A field value is a
// QVariant typed from the declared column type; Null stays Null.
class Recordset {
public:
    virtual ~Recordset() = default;

    virtual bool BOF() const = 0;
    virtual bool Eof() const = 0;
    virtual void MoveFirst() = 0;
    virtual void MoveNext() = 0;
    virtual void MovePrevious() = 0;
    virtual void MoveLast() = 0;
    virtual long RecordCount() const = 0;

    virtual int FieldCount() const = 0;
    virtual QString FieldName(int index) const = 0;
    virtual bool HasField(const QString& name) const = 0;
    // The value of a field of the current row; raises AppError 3265 for a
    // missing field and 3021 when there is no current row.
    virtual QVariant Fields(int index) const = 0;
    virtual QVariant Fields(const QString& name) const = 0;
    // The text of a field of the current row when Fields would give a text,
    // read without a QVariant around it; false, `texto` untouched, for any
    // other value. Raises as Fields does.
    virtual bool TextoCampo(int index, QString& texto) const {
        const QVariant valor = Fields(index);
        if (valor.typeId() != QMetaType::QString) return false;
        texto = valor.toString();
        return true;
    }

    // Updatable recordsets (cursor 2, lock 3) over one base table.
    virtual void AddNew() = 0;
    virtual void SetField(const QString& name, const QVariant& value) = 0;
    virtual void Update() = 0;
    virtual void CancelUpdate() = 0;
    virtual void Delete() = 0;

    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
};

// The open connection of a ConexionBD.
class Connection {
public:
    virtual ~Connection() = default;
    // Runs a statement; raises AppError when it fails (the errors stay in Errors()).
    virtual RecordsetPtr Execute(const QString& sql, long* recordsAffected = nullptr) = 0;
    virtual void BeginTrans() = 0;
    virtual void CommitTrans() = 0;
    virtual void RollbackTrans() = 0;  // quiet when no transaction is open
    virtual Errors& errors() = 0;
    virtual int CommandTimeout() const = 0;
    virtual void setCommandTimeout(int seconds) = 0;
    virtual int IsolationLevel() const = 0;
    virtual void setIsolationLevel(int level) = 0;
    virtual QString DefaultDatabase() const = 0;
    virtual void setDefaultDatabase(const QString& name) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
};

// Errors the class reports of its own (the numbers the server's provider gives them).
constexpr long ErrorTiempoAgotado = -2147217871;     // the command time-out ran out
constexpr long ErrorCancelado = -2147217842;         // the user stopped a wait for another workstation
constexpr long ErrorFilaNoEncontrada = -2147217864;  // the row was changed or deleted by another user

// Told while a statement waits for a lock that another workstation holds:
// `esperando` every tenth of a second or so once the wait passes half a
// second (with the milliseconds waited; false stops the wait), `terminada`
// once it is over. The desktop build shows a window with a cancel button.
class AvisoEspera {
public:
    virtual ~AvisoEspera() = default;
    virtual bool esperando(int milisegundos) = 0;
    virtual void terminada() = 0;
};
// The notice every connection uses; null for none. Not owned.
void setAvisoEspera(AvisoEspera* aviso);
AvisoEspera* avisoEspera();

class ConexionBD {
public:
    ConexionBD();
    ~ConexionBD();
    ConexionBD(const ConexionBD&) = delete;
    ConexionBD& operator=(const ConexionBD&) = delete;

    // The login, set before connecting.
    QString Servidor() const;
    void setServidor(const QString& v);
    QString BaseDatos() const;
    void setBaseDatos(const QString& v);
    QString Usuario() const;
    void setUsuario(const QString& v);
    QString Clave() const;
    void setClave(const QString& v);
    QString CadenaConexion() const;
    void setCadenaConexion(const QString& v);
    QString ConfiguracionConexion() const;
    void setConfiguracionConexion(const QString& v);

    // Opens the connection; with pideLogin a login dialog asks for the login
    // first (cancelled means not connected). Success is read with EstaConectada.
    void Conecta(bool pideLogin, int tipoBase = 3, const QString& cadena = QString());
    bool EstaConectada() const;
    void Desconecta();
    // Why the last Conecta failed (empty after a success).
    QString ErrorConexion() const;

    // The open connection; raises AppError when not connected.
    Connection& Conexion();

    // Opens a recordset: cursor 0 + lock 1 read-only forward, cursor 2 + lock 3
    // updatable. Raises AppError when the statement fails.
    void AbreRecordset(const QString& sql, RecordsetPtr& rs, int cursor = adOpenForwardOnly,
                       int lock = adLockReadOnly);
    // The same for one statement with its values apart: what it reads is
    // what AbreRecordset(sentencia.texto()) would read.
    void AbreRecordset(const SentenciaConValores& sentencia, RecordsetPtr& rs, int cursor = adOpenForwardOnly,
                       int lock = adLockReadOnly);
    // Reads the rows of one SELECT with its values apart, giving each to
    // `fila` in turn as a recordset that stands on that row (`fila` reads
    // it and does not move it; it is good until `fila` returns). What is read, and what a
    // failure raises, are as for AbreRecordset and its moves; where the
    // engine can, the rows are read where it holds them, nothing copied
    // aside. `fila` runs no statement on this connection.
    void LeeFilas(const SentenciaConValores& sentencia, const std::function<void(Recordset& fila)>& fila);
    // Runs a statement or batch; never raises: what the engine reports lands in
    // Conexion().errors() (cleared first). Returns true when no error was reported.
    bool Ejecuta(const QString& sql, long* filasAfectadas = nullptr, RecordsetPtr* rs = nullptr);
    // The same for one statement with its values apart: what runs, what is
    // stored and what is reported are as for Ejecuta(sentencia.texto()).
    bool Ejecuta(const SentenciaConValores& sentencia, long* filasAfectadas = nullptr);
    void CierraRecordset(RecordsetPtr& rs);

    // The result column of the first row whose key column equals the key
    // (type 8: compared as text); Null/empty when none. The key is bound, never spliced.
    QVariant BuscaValor(const QString& tabla, const QVariant& clave, const QString& campoResultado,
                        const QString& campoClave, int tipo = 8, const QString& condicion = QString());
    // The rows whose key column equals the key, or (empty key) the rows the
    // condition selects; the recordset replaces the caller's even when nothing is found.
    // With soloLectura false the recordset is updatable (the caller may delete its rows).
    bool BuscaRegistro(const QString& tabla, const QVariant& clave, const QString& campoClave, RecordsetPtr& rs,
                       int tipo = 8, const QString& condicion = QString(), bool soloLectura = true);
    // The greatest value of the column; 0 for an empty table (tipo "@": a number).
    QVariant MaximoValor(const QString& tabla, const QString& campo, const QString& tipo = QStringLiteral("@"));

    // The value as an SQL literal: "'" a quoted text (apostrophes doubled),
    // "@" a number with "." (raises AppError 13 for a text that is not a number),
    // "" the value unchanged; Null gives NULL. It is the literal of Valor.
    static QString FormateaLiteral(const QVariant& valor, const QString& delimitador);
    // The same for a text, without wrapping it in a variant first: a save
    // writes thousands of them.
    static QString FormateaLiteral(const QString& valor, const QString& delimitador);
    // The value for a statement whose values go apart from its text
    // (SentenciaConValores), by the same rules: "'" a text (the text NULL,
    // blanks around it allowed, is the Null), "@" a number (an empty text
    // is 0), "" the value as SQL text unchanged, any other delimiter the
    // value quoted with it as SQL text; Null gives the Null. The engine is
    // given what the literal would read as.
    static ValorSql Valor(const QVariant& valor, const QString& delimitador);
    static ValorSql Valor(const QString& valor, const QString& delimitador);
    // Valor(valor, "@") of a double, without wrapping it in a variant first:
    // a posting gives a dozen numbers a row.
    static ValorSql ValorNumero(double valor);
    // The statement adapted to the connected engine.
    QString AdaptaSQL(const QString& sql) const;

    // Shows the error and returns the answer: 4 retry, 5 ignore, any other leave.
    int RegistraError(const AppError& error, const QString& rutina = QString());

    // The id of the row just inserted on this connection.
    qint64 UltimoId() const;

    // ---- Pick list (platform/db/selecciona_registro.cpp) ----
    // The class's own pick list over `tabla`: when `clave` names a column of
    // the table, lists the description columns (a comma-separated list; all
    // columns when empty), the key and the extra column of the rows `filtro`
    // selects, and leaves in `clave` the key of the picked row, or "" when
    // the user cancels. A `clave` that is blank or no column of the table (a
    // key already chosen in another list) is left as it is, and nothing is
    // shown. Names that are not plain identifiers raise AppError 5; `numero`
    // is not used.
    void SeleccionaRegistro(const QString& tabla, int& numero, QString& clave, const QString& campoExtra,
                            const QString& campoDescripcion, QString& filtro);
    // The pick list's narrowing of a search over the table a query reads,
    // where the engine can find the rows ahead of the query (see
    // Backend::searchCondition); empty otherwise.
    QString CondicionBusqueda(const QString& tabla, const QStringList& columnas, const QString& plegado,
                              const QString& separador, const QString& consulta);
    // The same, prepared here and worked out where the caller runs it (see
    // Backend::prepareSearch); empty where nothing narrows the rows.
    BusquedaPreparada PreparaBusqueda(const QString& tabla, const QStringList& columnas, const QString& plegado,
                                      const QString& separador, const QString& consulta);
    // A mark that changes whenever anything is written to the database, by
    // this connection or another; empty where the engine cannot tell.
    QString MarcaCambios();
    // ---- end of pick list ----

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace Db
