#pragma once

#include <QString>
#include <QStringList>
#include <sqlite3.h>

// The walker's own look at the company file: plain SQLite with the
// program's collations, apart from the database class the program uses, so
// the checks read what is stored, not what the program thinks it stored.
class BaseCruda {
public:
    BaseCruda() = default;
    ~BaseCruda() { cierra(); }
    BaseCruda(const BaseCruda&) = delete;
    BaseCruda& operator=(const BaseCruda&) = delete;

    bool abre(const QString& archivo);
    void cierra();

    // Each row of a query, its fields as text (Null as empty) joined by "|".
    QStringList filas(const QString& sql);
    // The first field of the first row, empty when there is none.
    QString valor(const QString& sql);
    // Whether another connection holds the file's write lock now.
    bool escrituraAbierta();

private:
    sqlite3* db_ = nullptr;
};
