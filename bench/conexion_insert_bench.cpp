// 10,000 stock-movement INSERTs in one transaction: written as SQL Server
// text with literals and run through ConexionBD::Ejecuta, against the same
// rows through one raw prepared SQLite statement. The ratio of the two times
// is the cost of the database class (goal: within 2x).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/db/conexion_bd.h"
#include "platform/db/sqlite_extension.h"

namespace {

constexpr int kRows = 10000;

const char* kTable =
    "CREATE TABLE MV_STOCK (Id integer PRIMARY KEY, TC varchar(4) COLLATE CI, Sucursal varchar(4) COLLATE CI, "
    "Numero varchar(8) COLLATE CI, Letra varchar(1) COLLATE CI, Renglon int, IdArticulo varchar(25) COLLATE CI, "
    "IdDeposito varchar(4) COLLATE CI, Cantidad float, Precio money, Fecha datetime, Lote varchar(25) COLLATE CI, "
    "Anulado bit, Observaciones varchar(50) COLLATE CI)";

// A data folder with an empty admin.db and a company database holding the table.
class BenchData {
public:
    BenchData() {
        qputenv("FERMIAT_DATA", QFile::encodeName(dir_.path()));
        make(QStringLiteral("admin.db"), nullptr);
        make(QStringLiteral("bench.db"), kTable);
    }
    QString file(const QString& name) const { return dir_.filePath(name); }

private:
    void make(const QString& name, const char* sql) {
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(file(name)).constData(), &db);
        Db::registerSqliteExtension(db);
        if (sql) sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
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

void BM_RawPreparedInserts(benchmark::State& state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(data().file(QStringLiteral("bench.db"))).constData(), &db,
                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    Db::registerSqliteExtension(db);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO MV_STOCK (TC,Sucursal,Numero,Letra,Renglon,IdArticulo,IdDeposito,Cantidad,Precio,"
                       "Fecha,Lote,Anulado,Observaciones) VALUES (?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,?13)",
                       -1, &st, nullptr);
    auto text = [st](int index, const QString& v) {
        const QByteArray b = v.toUtf8();
        sqlite3_bind_text(st, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    };
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3_exec(db, "DELETE FROM MV_STOCK", nullptr, nullptr, nullptr);
        state.ResumeTiming();
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (int i = 0; i < kRows; ++i) {
            text(1, QStringLiteral("PE"));
            text(2, QStringLiteral("0001"));
            text(3, QStringLiteral("%1").arg(i / 20 + 1, 8, 10, QLatin1Char('0')));
            text(4, QStringLiteral("X"));
            sqlite3_bind_int(st, 5, i % 20 + 1);
            text(6, articulo(i));
            text(7, QStringLiteral("   1"));
            sqlite3_bind_double(st, 8, -(i % 7 + 1) * 1.5);
            sqlite3_bind_double(st, 9, 10.25 + i % 13);
            text(10, QStringLiteral("2024-03-05 14:30:00"));
            text(11, QStringLiteral("L%1").arg(i % 31));
            sqlite3_bind_int(st, 12, 0);
            text(13, QStringLiteral("Parte O'Brien"));
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kRows);
}

}  // namespace

BENCHMARK(BM_RawPreparedInserts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildTexts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EjecutaInserts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EjecutaPrebuiltInserts)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
