#pragma once

#include <sqlite3.h>

#include <QFile>
#include <QString>
#include <functional>
#include <map>
#include <tuple>

#include "platform/db/schema_setup.h"
#include "platform/db/sqlite_backend.h"
#include "platform/db/sqlite_extension.h"

// The databases of a benchmark run, made in `carpeta` from the project's
// schema (and its demo files when `opciones` asks); the run ends when they
// cannot be made.
inline void creaBasesBench(const QString& carpeta, const Db::OpcionesBases& opciones) {
    qputenv("FERMIAT_DATA", QFile::encodeName(carpeta));
    QString mensaje;
    if (!Db::creaBasesDeDatos(carpeta, QStringLiteral(FERMIAT_SOURCE_DIR "/db"), opciones, &mensaje))
        qFatal("%s", qPrintable(mensaje));
}

// The same, empty, under the company name `empresa`.
inline void creaBasesBench(const QString& carpeta, const QString& empresa) {
    Db::OpcionesBases opciones;
    opciones.empresa = empresa;
    creaBasesBench(carpeta, opciones);
}

// The demo company "demo" with its demo rows.
inline void creaBasesDemoBench(const QString& carpeta) {
    Db::OpcionesBases opciones;
    opciones.demo = true;
    creaBasesBench(carpeta, opciones);
}

// The raw side of a comparison: a database file opened straight through
// SQLite, with the program's collation and functions registered, foreign keys
// checked, and the same page cache and memory-mapped reads as the database class, so that a ratio
// measures the class and not the engine's settings.
inline sqlite3* abreCruda(const QString& archivo, int modo = SQLITE_OPEN_READWRITE) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(archivo).constData(), &db, modo | SQLITE_OPEN_NOMUTEX, nullptr);
    Db::registerSqliteExtension(db);
    sqlite3_exec(db, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
    for (const char* pragma : Db::kReadTuning) sqlite3_exec(db, pragma, nullptr, nullptr, nullptr);
    return db;
}

// The raw side's connection to a database file, opened once for the run and
// kept, as the database class keeps the program's: every repetition of a raw
// side finds the engine's caches as the program's side finds its own (a raw
// side also steps its work once before the timing, as its program side
// does). `cual` tells apart the connections a raw side keeps at once (one a
// thread). Its statements are finalized by the benchmark that prepares
// them; the connection closes as the run ends.
inline sqlite3* conexionCruda(const QString& archivo, int modo = SQLITE_OPEN_READWRITE, int cual = 0) {
    struct Abiertas {
        std::map<std::tuple<QString, int, int>, sqlite3*> porArchivo;
        ~Abiertas() {
            for (auto& [clave, db] : porArchivo) sqlite3_close_v2(db);
        }
    };
    static Abiertas abiertas;
    sqlite3*& db = abiertas.porArchivo[{archivo, modo, cual}];
    if (!db) db = abreCruda(archivo, modo);
    return db;
}

inline void bindText(sqlite3_stmt* st, int i, const QString& v) {
    const QByteArray b = v.toUtf8();
    sqlite3_bind_text(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

// `cantidad` articles of the master, each coded by `codigo` (padded to the
// master's 25 characters) and described as a measured article, in units, with
// an opening stock of 1,000 in depot 1: as the save's and the basket's
// benchmarks want them. Inside the caller's transaction.
inline void escribeArticulosConStock(sqlite3* db, int cantidad, const std::function<QString(int)>& codigo) {
    sqlite3_stmt *art = nullptr, *mov = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD, Costo, PRECIO1, "
                       "CUENTAPROVEEDOR, USALOTE, USASERIE) VALUES (?1, ?2, 'UN', 100, 150, '2000001', 0, 0)",
                       -1, &art, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, Secuencia, fecha, IdDeposito, "
                       "IdArticulo, Descripcion, IdUnidad, Cantidad, CantidadUD, IdUnidadBase, IdMotivoStock, "
                       "Anulado) VALUES ('AJP ', '000100000001X', 0, ?1, '2026-01-02 00:00:00', '   1', ?2, "
                       "'Inicial', 'UN  ', 1000, 1000, 'UN  ', '   1', 0)",
                       -1, &mov, nullptr);
    for (int i = 0; i < cantidad; ++i) {
        bindText(art, 1, codigo(i).leftJustified(25));
        bindText(art, 2, QStringLiteral("Artículo de la medición %1").arg(i));
        sqlite3_step(art);
        sqlite3_reset(art);
        sqlite3_bind_int(mov, 1, i + 1);
        bindText(mov, 2, codigo(i).leftJustified(25));
        sqlite3_step(mov);
        sqlite3_reset(mov);
    }
    sqlite3_finalize(art);
    sqlite3_finalize(mov);
}
