#pragma once

#include <QHash>
#include <QString>
#include <memory>

#include "platform/db/backend.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Db {

class SqliteDialect;

// The folder of the embedded databases: FERMIAT_DATA when set, else the
// "data" folder beside the program.
QString carpetaDatos();

// The file of a database of the embedded engine; empty when the name cannot
// be a plain file name (it holds a folder separator or "..").
QString archivoBaseDatos(const QString& baseDatos);

// The embedded engine: one SQLite file per database in the data folder, with
// admin.db attached as schema "admin". Statements are adapted by the SQLite
// dialect; their literals come back as parameters, so prepared statements are
// cached by the adapted text.
class SqliteBackend final : public Backend {
public:
    SqliteBackend();
    ~SqliteBackend() override;

    bool open(const LoginInfo& login, QString* message) override;
    void close() override;
    bool isOpen() const override { return db_ != nullptr; }

    ResultPtr execute(const QString& sql, Errors& errors, long* affected) override;
    ResultPtr query(const QString& sql, bool updatable, Errors& errors) override;

    void beginTransaction(Errors& errors) override;
    void commitTransaction(Errors& errors) override;
    void rollbackTransaction(Errors& errors) override;

    QVariant insertRow(const ResultData& result, const QStringList& columns, const QVector<QVariant>& values,
                       Errors& errors) override;
    bool updateRow(const ResultData& result, const QVariant& key, const QStringList& columns,
                   const QVector<QVariant>& values, Errors& errors) override;
    bool deleteRow(const ResultData& result, const QVariant& key, Errors& errors) override;
    bool fetchRow(const ResultData& result, const QVariant& key, QVector<QVariant>* row, Errors& errors) override;

    QString adapt(const QString& sql) const override;
    void setCommandTimeout(int seconds) override;
    qint64 lastInsertId() const override;
    QString describe() const override { return description_; }

    sqlite3* handle() const { return db_; }

private:
    // One call of the class: its time-out runs from here, once for a whole
    // batch, and a notice of a lock wait is closed when it ends.
    class Call;
    friend class Call;
    bool onBusy();
    bool onProgress();
    bool pastDeadline() const;

    struct Statement;
    sqlite3_stmt* prepared(const QString& sql, Errors& errors);
    bool run(const QString& sql, const QVector<QVariant>& params, Errors& errors, ResultData* rows, long* changes,
             bool withKeys = false);
    bool exec(const char* sql, Errors& errors);
    bool rollback(Errors& errors);
    void addError(Errors& errors, int rc) const;
    void syncDepth();
    void clearCache();
    QSet<QString> dateColumns();
    int columnIndex(const ResultData& result, const QString& name) const;

    sqlite3* db_ = nullptr;
    qint64 timeoutMs_ = 30000;  // 0: no limit
    int calls_ = 0;             // calls under way (a query may run execute)
    qint64 callStart_ = 0;      // when the outermost call began (steady clock, ms)
    bool waitNotified_ = false;
    bool cancelled_ = false;
    bool timedOut_ = false;
    bool rollingBack_ = false;
    qint64 cachedBytes_ = 0;  // memory the cached statements hold
    std::unique_ptr<SqliteDialect> dialect_;
    QHash<QString, sqlite3_stmt*> cache_;
    QString lastText_;  // the text of the statement found last, and that statement
    sqlite3_stmt* lastStatement_ = nullptr;
    int depth_ = 0;
    QString description_;
};

}  // namespace Db
