// 10,000 stock-movement INSERTs in one transaction: written as SQL Server
// text with literals and run through ConexionBD::Ejecuta, against the same
// rows through one raw prepared SQLite statement that binds values encoded
// before the clock starts. On the benchmark's own table (goal: within 2.5x)
// and on the schema's movement table V_MV_STOCK (goal: within 2x). Then a
// save script of the same 10,000 rows as one batch, run on a fresh
// connection and run again (goal: the first run within 2x of the repeated).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <vector>

#include "base_cruda.h"
#include "en_transaccion.h"
#include "min_max.h"
#include "platform/db/conexion_bd.h"
#include "platform/db/schema_setup.h"
#include "platform/db/sqlite_extension.h"
#include "sin_cuadros.h"

namespace {

constexpr int kRows = 10000;

const char* kTable =
    "CREATE TABLE MV_STOCK (Id integer PRIMARY KEY, TC varchar(4) COLLATE CI, Sucursal varchar(4) COLLATE CI, "
    "Numero varchar(8) COLLATE CI, Letra varchar(1) COLLATE CI, Renglon int, IdArticulo varchar(25) COLLATE CI, "
    "IdDeposito varchar(4) COLLATE CI, Cantidad float, Precio money, Fecha datetime, Lote varchar(25) COLLATE CI, "
    "Anulado bit, Observaciones varchar(50) COLLATE CI)";

// A data folder with the suite's databases built from the project's schema
// (company "bench") and the benchmark's own table added to the company one.
class BenchData {
public:
    BenchData() {
        creaBasesBench(dir_.path(), QStringLiteral("bench"));
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(file(QStringLiteral("bench.db"))).constData(), &db);
        Db::registerSqliteExtension(db);
        sqlite3_exec(db, kTable, nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    QString file(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

BenchData& data() {
    static BenchData d;
    return d;
}

QString articulo(int i) { return QStringLiteral("ART%1").arg(i % 500, 5, 10, QLatin1Char('0')).leftJustified(25); }

QString movimiento(int i) {
    return QStringLiteral(
               "INSERT INTO MV_STOCK (TC,Sucursal,Numero,Letra,Renglon,IdArticulo,IdDeposito,Cantidad,Precio,"
               "Fecha,Lote,Anulado,Observaciones) VALUES (") +
           Db::ConexionBD::FormateaLiteral(QStringLiteral("PE"), QStringLiteral("'")) + u',' +
           Db::ConexionBD::FormateaLiteral(QStringLiteral("0001"), QStringLiteral("'")) + u',' +
           Db::ConexionBD::FormateaLiteral(QStringLiteral("%1").arg(i / 20 + 1, 8, 10, QLatin1Char('0')),
                                           QStringLiteral("'")) +
           u',' + Db::ConexionBD::FormateaLiteral(QStringLiteral("X"), QStringLiteral("'")) + u',' +
           Db::ConexionBD::FormateaLiteral(i % 20 + 1, QStringLiteral("@")) + u',' +
           Db::ConexionBD::FormateaLiteral(articulo(i), QStringLiteral("'")) + u',' +
           Db::ConexionBD::FormateaLiteral(QStringLiteral("   1"), QStringLiteral("'")) + u',' +
           Db::ConexionBD::FormateaLiteral(-(i % 7 + 1) * 1.5, QStringLiteral("@")) + u',' +
           Db::ConexionBD::FormateaLiteral(10.25 + i % 13, QStringLiteral("@")) + u',' +
           QStringLiteral("'05/03/2024 14:30:00'") + u',' +
           Db::ConexionBD::FormateaLiteral(QStringLiteral("L%1").arg(i % 31), QStringLiteral("'")) + u',' +
           QStringLiteral("0,") +
           Db::ConexionBD::FormateaLiteral(QStringLiteral("Parte O'Brien"), QStringLiteral("'")) + u')';
}

// Connects to the benchmark's company database; false (and the benchmark
// skipped) when it cannot.
bool conecta(Db::ConexionBD& c, benchmark::State& state) {
    c.setServidor(QStringLiteral("local"));
    c.setBaseDatos(QStringLiteral("bench"));
    c.Conecta(false);
    if (c.EstaConectada()) return true;
    state.SkipWithError(c.ErrorConexion().toStdString().c_str());
    return false;
}

void BM_EjecutaInserts(benchmark::State& state) {
    Db::ConexionBD c;
    if (!conecta(c, state)) return;
    for (auto _ : state) {
        state.PauseTiming();
        c.Ejecuta(QStringLiteral("DELETE FROM MV_STOCK"));
        state.ResumeTiming();
        c.Conexion().BeginTrans();
        for (int i = 0; i < kRows; ++i) {
            const QString sql = movimiento(i);
            if (!c.Ejecuta(sql)) {
                state.SkipWithError(c.Conexion().errors().Item(0).Description.toStdString().c_str());
                c.Conexion().RollbackTrans();
                return;
            }
        }
        c.Conexion().CommitTrans();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// The same, with the statement texts built before the clock starts: the cost
// of the database class alone (dialect included).
void BM_EjecutaPrebuiltInserts(benchmark::State& state) {
    Db::ConexionBD c;
    if (!conecta(c, state)) return;
    QStringList statements;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        c.Ejecuta(QStringLiteral("DELETE FROM MV_STOCK"));
        // New texts every round, so no rewrite is found already made for its text.
        statements.clear();
        ++round;
        for (int i = 0; i < kRows; ++i) statements << movimiento(i + round * kRows);
        state.ResumeTiming();
        c.Conexion().BeginTrans();
        for (const QString& sql : statements) c.Ejecuta(sql);
        c.Conexion().CommitTrans();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// The texts of BM_EjecutaInserts built and not run: the share of that
// benchmark spent writing statements.
void BM_BuildTexts(benchmark::State& state) {
    for (auto _ : state)
        for (int i = 0; i < kRows; ++i) benchmark::DoNotOptimize(movimiento(i));
    state.SetItemsProcessed(state.iterations() * kRows);
}

// The values of one row, encoded as the engine stores them, before any clock
// starts: the raw side binds them and does nothing else.
struct FilaCruda {
    std::vector<QByteArray> textos;  // by parameter number - 1; empty entry: a number
    std::vector<double> numeros;
};

// One prepared statement run for every row in one transaction, on a raw
// connection with the same page cache, mapped reads and log as the class's.
void insertaCrudo(benchmark::State& state, const char* sql, const char* tabla, const std::vector<FilaCruda>& filas) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(data().file(QStringLiteral("bench.db"))).constData(), &db,
                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    Db::registerSqliteExtension(db);
    sqlite3_exec(db,
                 "PRAGMA foreign_keys = ON; PRAGMA mmap_size = 268435456; PRAGMA cache_size = -65536; "
                 "PRAGMA journal_mode = WAL",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    const QByteArray borra = QByteArray("DELETE FROM ") + tabla;
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3_exec(db, borra.constData(), nullptr, nullptr, nullptr);
        state.ResumeTiming();
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (const FilaCruda& f : filas) {
            for (size_t k = 0; k < f.textos.size(); ++k) {
                if (f.textos[k].isNull())
                    sqlite3_bind_double(st, int(k + 1), f.numeros[k]);
                else
                    sqlite3_bind_text(st, int(k + 1), f.textos[k].constData(), int(f.textos[k].size()), SQLITE_STATIC);
            }
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * qint64(filas.size()));
}

FilaCruda texto(FilaCruda f, const QString& v) {
    f.textos.push_back(v.toUtf8());
    f.numeros.push_back(0);
    return f;
}
FilaCruda numero(FilaCruda f, double v) {
    f.textos.emplace_back();
    f.numeros.push_back(v);
    return f;
}

void BM_RawPreparedInserts(benchmark::State& state) {
    std::vector<FilaCruda> filas;
    for (int i = 0; i < kRows; ++i) {
        FilaCruda f;
        f = texto(f, QStringLiteral("PE"));
        f = texto(f, QStringLiteral("0001"));
        f = texto(f, QStringLiteral("%1").arg(i / 20 + 1, 8, 10, QLatin1Char('0')));
        f = texto(f, QStringLiteral("X"));
        f = numero(f, i % 20 + 1);
        f = texto(f, articulo(i));
        f = texto(f, QStringLiteral("   1"));
        f = numero(f, -(i % 7 + 1) * 1.5);
        f = numero(f, 10.25 + i % 13);
        f = texto(f, QStringLiteral("2024-03-05 14:30:00"));
        f = texto(f, QStringLiteral("L%1").arg(i % 31));
        f = numero(f, 0);
        f = texto(f, QStringLiteral("Parte O'Brien"));
        filas.push_back(std::move(f));
    }
    insertaCrudo(state,
                 "INSERT INTO MV_STOCK (TC,Sucursal,Numero,Letra,Renglon,IdArticulo,IdDeposito,Cantidad,Precio,"
                 "Fecha,Lote,Anulado,Observaciones) VALUES (?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,?13)",
                 "MV_STOCK", filas);
}

// ---- The movement table of the schema ----------------------------------------------

QString movimientoStock(int i) {
    return QStringLiteral(
               "INSERT INTO V_MV_STOCK (TC,IdComprobante,IdComplemento,fecha,IdArticulo,Descripcion,IdUnidad,"
               "Cantidad,NroLote,Costo,IdMotivoStock,TC_Origen,IdComprobante_Origen,Id_Origen) VALUES (") +
           Db::ConexionBD::FormateaLiteral(QStringLiteral("PE  "), QStringLiteral("'")) + u',' +
           Db::ConexionBD::FormateaLiteral(QStringLiteral("0001%1X").arg(i / 20 + 1, 8, 10, QLatin1Char('0')),
                                           QStringLiteral("'")) +
           QStringLiteral(",0,'05/03/2024 14:30:00',") +
           Db::ConexionBD::FormateaLiteral(articulo(i), QStringLiteral("'")) + u',' +
           Db::ConexionBD::FormateaLiteral(QStringLiteral("Artículo de consumo %1").arg(i % 500), QStringLiteral("'")) +
           QStringLiteral(",'UN',") + Db::ConexionBD::FormateaLiteral(-(i % 7 + 1) * 1.5, QStringLiteral("@")) + u',' +
           Db::ConexionBD::FormateaLiteral(QStringLiteral("L%1").arg(i % 31), QStringLiteral("'")) + u',' +
           Db::ConexionBD::FormateaLiteral(10.25 + i % 13, QStringLiteral("@")) + QStringLiteral(",'CONS','OT  ',") +
           Db::ConexionBD::FormateaLiteral(QStringLiteral("0001%1X").arg(i / 50 + 1, 8, 10, QLatin1Char('0')),
                                           QStringLiteral("'")) +
           u',' + Db::ConexionBD::FormateaLiteral(i % 50 + 1, QStringLiteral("@")) + u')';
}

// The statement texts built before the clock starts, run one by one.
void BM_EjecutaInsertsStock(benchmark::State& state) {
    Db::ConexionBD c;
    if (!conecta(c, state)) return;
    QStringList statements;
    for (int i = 0; i < kRows; ++i) statements << movimientoStock(i);
    for (auto _ : state) {
        state.PauseTiming();
        c.Ejecuta(QStringLiteral("DELETE FROM V_MV_STOCK"));
        state.ResumeTiming();
        if (!ejecutaEnTransaccion(c, statements, state)) return;
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_RawPreparedInsertsStock(benchmark::State& state) {
    std::vector<FilaCruda> filas;
    for (int i = 0; i < kRows; ++i) {
        FilaCruda f;
        f = texto(f, QStringLiteral("PE  "));
        f = texto(f, QStringLiteral("0001%1X").arg(i / 20 + 1, 8, 10, QLatin1Char('0')));
        f = numero(f, 0);
        f = texto(f, QStringLiteral("2024-03-05 14:30:00"));
        f = texto(f, articulo(i));
        f = texto(f, QStringLiteral("Artículo de consumo %1").arg(i % 500));
        f = texto(f, QStringLiteral("UN"));
        f = numero(f, -(i % 7 + 1) * 1.5);
        f = texto(f, QStringLiteral("L%1").arg(i % 31));
        f = numero(f, 10.25 + i % 13);
        f = texto(f, QStringLiteral("CONS"));
        f = texto(f, QStringLiteral("OT  "));
        f = texto(f, QStringLiteral("0001%1X").arg(i / 50 + 1, 8, 10, QLatin1Char('0')));
        f = numero(f, i % 50 + 1);
        filas.push_back(std::move(f));
    }
    insertaCrudo(state,
                 "INSERT INTO V_MV_STOCK (TC,IdComprobante,IdComplemento,fecha,IdArticulo,Descripcion,IdUnidad,"
                 "Cantidad,NroLote,Costo,IdMotivoStock,TC_Origen,IdComprobante_Origen,Id_Origen) VALUES "
                 "(?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,?13,?14)",
                 "V_MV_STOCK", filas);
}

// ---- A save script of 10,000 rows --------------------------------------------------

QString guion() {
    QString texto = QStringLiteral("BEGIN TRANSACTION\n");
    for (int i = 0; i < kRows; ++i) texto += movimientoStock(i) + u'\n';
    return texto + QStringLiteral("COMMIT TRANSACTION\n");
}

// The script run on a connection that has run nothing yet.
void BM_GuionPrimeraVez(benchmark::State& state) {
    const QString texto = guion();
    for (auto _ : state) {
        state.PauseTiming();
        auto c = std::make_unique<Db::ConexionBD>();
        if (!conecta(*c, state)) return;
        c->Ejecuta(QStringLiteral("DELETE FROM V_MV_STOCK"));
        state.ResumeTiming();
        if (!c->Ejecuta(texto)) state.SkipWithError(c->Conexion().errors().Item(0).Description.toStdString().c_str());
        state.PauseTiming();
        c.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// The same script run again on the same connection.
void BM_GuionRepetido(benchmark::State& state) {
    const QString texto = guion();
    Db::ConexionBD c;
    if (!conecta(c, state)) return;
    c.Ejecuta(texto);
    for (auto _ : state) {
        state.PauseTiming();
        c.Ejecuta(QStringLiteral("DELETE FROM V_MV_STOCK"));
        state.ResumeTiming();
        if (!c.Ejecuta(texto)) state.SkipWithError(c.Conexion().errors().Item(0).Description.toStdString().c_str());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

}  // namespace

BENCHMARK(BM_RawPreparedInserts)->Unit(benchmark::kMillisecond)->Apply(conMinMax);
BENCHMARK(BM_BuildTexts)->Unit(benchmark::kMillisecond)->Apply(conMinMax);
BENCHMARK(BM_EjecutaInserts)->Unit(benchmark::kMillisecond)->Apply(conMinMax);
BENCHMARK(BM_EjecutaPrebuiltInserts)->Unit(benchmark::kMillisecond)->Apply(conMinMax);
BENCHMARK(BM_RawPreparedInsertsStock)->Unit(benchmark::kMillisecond)->Apply(conMinMax);
BENCHMARK(BM_EjecutaInsertsStock)->Unit(benchmark::kMillisecond)->Apply(conMinMax);
BENCHMARK(BM_GuionPrimeraVez)->Unit(benchmark::kMillisecond)->Apply(conMinMax);
BENCHMARK(BM_GuionRepetido)->Unit(benchmark::kMillisecond)->Apply(conMinMax);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    SinCuadros::instala();
    data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
