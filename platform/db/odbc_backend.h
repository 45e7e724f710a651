#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "platform/db/batch_runner.h"

namespace Db {

class SqliteDialect;
struct SelectDeUnaTabla;

// How the server "local" is reached: the embedded engine (the program's
// way), or the same files through unixODBC and the SQLite3 ODBC driver (the
// route on which the tests exercise the ODBC backend where no SQL Server runs).
enum class RutaLocal { Embebida, ControladorSqlite };
void setRutaLocal(RutaLocal ruta);
RutaLocal rutaLocal();

// One attribute of an ODBC connection text. A value that comes from the
// parameter line is written in braces; our own fixed values stand plain.
struct AtributoConexion {
    QString clave;
    QString valor;
    bool entreLlaves = true;
};

// The connection text: every attribute ended by ";", values from outside in
// braces. A null QString when a value cannot be written safely: a braced
// value holding "}" or a NUL (FreeTDS ends a braced value at "}" and has no
// escape for it), or a plain value holding ";", "{", "}" or a NUL. Nothing a
// value holds can add or change another attribute.
QString textoConexionOdbc(const QList<AtributoConexion>& atributos);

// The site's settings of server connections, read from the suite's INI file
// (section "ODBC") at each connection.
struct AjustesOdbc {
    QString baseAdmin = QStringLiteral("admin");          // BaseAdmin
    QString controladorServidor = QStringLiteral("FreeTDS");  // ControladorServidor
    QString controladorSqlite = QStringLiteral("SQLite3");    // ControladorSqlite
    bool cifrado = true;                                   // Cifrado=0 turns encryption off
    int tiempoLogin = 15;                                  // TiempoLogin, seconds
    static AjustesOdbc leer();
};

// The database class over ODBC (unixODBC, wide-character calls). Against SQL
// Server (FreeTDS) every statement passes through as written, but for the
// names of the administration database; against the SQLite3 driver the
// statements are adapted as on the embedded engine. Which of the two is
// decided by the DBMS name the driver reports; any other is refused.
//
// A connection carries one pending result at a time: before anything else
// runs, an open stream reads its remaining rows into memory.
class OdbcBackend final : public BatchBackend {
public:
    enum class Destino { SqlServer, ControladorSqlite };
    explicit OdbcBackend(Destino destino);
    ~OdbcBackend() override;

    bool open(const LoginInfo& login, QString* message) override;
    void close() override;
    bool isOpen() const override { return dbc_ != nullptr; }

    ResultPtr execute(const QString& sql, Errors& errors, long* affected) override;
    ResultPtr query(const QString& sql, bool updatable, Errors& errors) override;
    std::shared_ptr<RowStream> stream(const QString& sql, Errors& errors) override;

    void beginTransaction(Errors& errors) override;
    void commitTransaction(Errors& errors) override;
    void rollbackTransaction(Errors& errors) override;

    QVariant insertRow(const ResultData& result, const QStringList& columns, const QVector<QVariant>& values,
                       Errors& errors, QVector<QVariant>* stored = nullptr) override;
    bool updateRow(const ResultData& result, const QVariant& key, const QStringList& columns,
                   const QVector<QVariant>& values, Errors& errors, QVector<QVariant>* stored = nullptr) override;
    bool deleteRow(const ResultData& result, const QVariant& key, Errors& errors) override;
    bool fetchRow(const ResultData& result, const QVariant& key, QVector<QVariant>* row, Errors& errors) override;

    QString adapt(const QString& sql) const override;
    void setCommandTimeout(int seconds) override;
    void setIsolationLevel(int level) override;
    bool setDefaultDatabase(const QString& name) override;
    qint64 lastInsertId() const override;
    QString describe() const override { return description_; }

    // For tests only (the program never sets it): told every statement text
    // handed to the driver, connection set-up included.
    static void setObservadorTextos(std::function<void(const QString&)> observador);
    // For tests only (the program never sets it): the SQLite driver's route
    // finds the rows of an updatable recordset again by the table's key, as
    // on a server, instead of by SQLite's row id.
    static void setClavesPorCatalogo(bool activas);

    // The open streams: a stream registers itself while it holds a pending result.
    class Stream;

private:
    friend class Stream;
    // What the batch runner asks of the SQLite driver route.
    bool runStatement(const SqliteStatement& s, Errors& errors, ResultData* rows, long* changes) override;
    int transactionDepth() const override { return depth_; }
    bool transactionOpen() override { return depth_ > 0; }
    bool sqlite() const { return dialecto_ == Dialecto::Sqlite; }
    void detachStreams();
    // Runs one statement: adapted SQLite text with its parameters, or server
    // text. Results are walked to the end; the first with columns lands in
    // `rows` when given, row counts add to `changes`.
    bool run(const QString& sql, const QVector<QVariant>& params, Errors& errors, ResultData* rows, long* changes,
             bool withKeys = false);
    bool direct(const QString& sql, Errors& errors);
    void syncDepth();
    void refreshDateColumns();
    void addDiagnostics(short handleType, void* handle, Errors& errors) const;
    void* preparedFor(const QString& sql, Errors& errors);
    void clearCache();
    bool setUp(const LoginInfo& login, QString* message);
    QString tableSchema(const QString& table);

    // Updatable recordsets on a server: rows found again by the table's key.
    ResultPtr queryByKey(const QString& sql, Errors& errors);
    QStringList tableKey(const QStringList& table);
    QStringList catalogKey(const QStringList& table);
    QString writtenTable(const QStringList& table) const;
    QVariant insertByKey(const ResultData& result, const QStringList& columns, const QVector<QVariant>& values,
                         Errors& errors);
    bool updateByKey(const ResultData& result, const QVariant& key, const QStringList& columns,
                     const QVector<QVariant>& values, Errors& errors);
    bool deleteByKey(const ResultData& result, const QVariant& key, Errors& errors);
    bool fetchByKey(const ResultData& result, const QVariant& key, QVector<QVariant>* row, Errors& errors);

    enum class Dialecto { Ninguno, SqlServer, Sqlite };
    Destino destino_;
    Dialecto dialecto_ = Dialecto::Ninguno;
    // The administration database's name as the server dialect writes it
    // ("[name]"), read from the site settings when the connection opens.
    QString baseAdmin_;
    void* env_ = nullptr;
    void* dbc_ = nullptr;
    void* stmt_ = nullptr;  // the statement handle of texts run directly
    std::unique_ptr<SqliteDialect> dialect_;
    QSet<QString> dateColumns_;
    QHash<QString, void*> prepared_;  // prepared statements of adapted texts
    QStringList preparedOrder_;
    int depth_ = 0;
    int timeoutSeconds_ = 30;
    bool serverTransaction_ = false;  // the driver's own transaction is open (autocommit off)
    QString description_;
    QString password_;  // removed from every driver message before it is stored
    QList<Stream*> streams_;
    // The keys the catalog gave, by table as the statements name it: asked
    // once a connection, not at each recordset (a table without key is asked again).
    QHash<QString, QStringList> tableKeys_;
};

}  // namespace Db
