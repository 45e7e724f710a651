// The database class through unixODBC and the SQLite3 ODBC driver against
// the embedded engine, side by side on the same files (goal: within 3x):
// 10,000 stock-movement INSERTs written as SQL Server text and run through
// ConexionBD::Ejecuta in one transaction, and a read of 200,000 articles of
// the schema's article table through a read-only recordset. The argument is
// the route: 0 the embedded engine, 1 the ODBC driver.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "base_cruda.h"
#include "en_transaccion.h"
#include "min_max.h"
#include "platform/db/conexion_bd.h"
#include "platform/db/odbc_backend.h"
#include "platform/db/schema_setup.h"
#include "platform/db/sqlite_extension.h"

namespace {

constexpr int kInserts = 10000;
// Must equal the bound 200000 written inside the recursive query of BenchData; BM_LeeArticulos
// compares its row count with it, so changing only one of the two ends the read with an error.
constexpr int kArticulos = 200000;

class BenchData {
public:
    BenchData() {
        // Both variables are set only when absent, so values from the caller's environment win.
        // They have to be in place before the first connection through the driver, which is why
        // conecta calls data() first.
        if (!qEnvironmentVariableIsSet("ODBCSYSINI")) qputenv("ODBCSYSINI", FERMIAT_BINARY_DIR "/odbc");
        if (!qEnvironmentVariableIsSet("FERMIAT_SQLITE_EXT"))
            qputenv("FERMIAT_SQLITE_EXT", FERMIAT_BINARY_DIR "/fermiat_sqlite_ext.so");
        creaBasesBench(dir_.path(), QStringLiteral("bench"));
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(dir_.filePath(QStringLiteral("bench.db"))).constData(), &db);
        Db::registerSqliteExtension(db);
        // The recursion stops after i = 200000, giving codes ART0000001 to ART0200000. Costo and
        // PRECIO1 follow from i: for i = 4 they are 1.0 and 6.0.
        sqlite3_exec(db,
                     "BEGIN;"
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200000) "
                     "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD, idrubro, Costo, PRECIO1) "
                     "SELECT printf('ART%07d', i), 'Artículo de prueba número ' || i, '   1', '  12', i * 0.25, "
                     "i * 1.5 FROM n;"
                     "COMMIT;",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }

private:
    QTemporaryDir dir_;
};

BenchData& data() {
    // Built on the first call and shared by both benchmarks; the temporary directory has to
    // outlive every connection to it, and goes when the static is destroyed at exit.
    static BenchData d;
    return d;
}

// Opens c by the route in the benchmark's argument. On failure the state is already marked as
// skipped, so the caller must return without entering its timing loop.
bool conecta(Db::ConexionBD& c, benchmark::State& state) {
    data();
    Db::setRutaLocal(state.range(0) == 1 ? Db::RutaLocal::ControladorSqlite : Db::RutaLocal::Embebida);
    c.setServidor(QStringLiteral("local"));
    c.setBaseDatos(QStringLiteral("bench"));
    c.Conecta(false);
    // The route is not a property of the connection, so it is put back before the result is looked
    // at: neither outcome leaves the ODBC route set for a later connection.
    Db::setRutaLocal(Db::RutaLocal::Embebida);
    if (c.EstaConectada()) return true;
    state.SkipWithError(c.ErrorConexion().toStdString().c_str());
    return false;
}

// Every value derives from i, so both routes run identical text. For i = 25: receipt 000100000002
// (20 lines share a receipt), article ART0000025, quantity -(4 + 1) * 1.5 = -7.5, lot L25 and
// price 10.25 + 12 = 22.25.
QString movimiento(int i) {
    return QStringLiteral(
               "INSERT INTO V_MV_STOCK (TC, IdComprobante, IdArticulo, IdDeposito, Cantidad, Fecha, NroLote, "
               "PrecioVenta) "
               "VALUES (") +
           Db::ConexionBD::FormateaLiteral(QStringLiteral("PE"), QStringLiteral("'")) + u',' +
           Db::ConexionBD::FormateaLiteral(QStringLiteral("0001%1").arg(i / 20 + 1, 8, 10, QLatin1Char('0')),
                                           QStringLiteral("'")) +
           u',' +
           Db::ConexionBD::FormateaLiteral(QStringLiteral("ART%1").arg(i % 500, 7, 10, QLatin1Char('0')),
                                           QStringLiteral("'")) +
           u',' + Db::ConexionBD::FormateaLiteral(QStringLiteral("   1"), QStringLiteral("'")) + u',' +
           Db::ConexionBD::FormateaLiteral(-(i % 7 + 1) * 1.5, QStringLiteral("@")) + u',' +
           QStringLiteral("'05/03/2024 14:30:00'") + u',' +
           Db::ConexionBD::FormateaLiteral(QStringLiteral("L%1").arg(i % 31), QStringLiteral("'")) + u',' +
           Db::ConexionBD::FormateaLiteral(10.25 + i % 13, QStringLiteral("@")) + u')';
}

void BM_Inserts(benchmark::State& state) {
    Db::ConexionBD c;
    if (!conecta(c, state)) return;
    QStringList statements;
    // Built before the loop, so that formatting the literals stays out of the measured time.
    for (int i = 0; i < kInserts; ++i) statements << movimiento(i);
    for (auto _ : state) {
        // The table is emptied off the clock; otherwise each iteration would insert into a larger
        // table than the one before.
        state.PauseTiming();
        c.Ejecuta(QStringLiteral("DELETE FROM V_MV_STOCK"));
        state.ResumeTiming();
        if (!ejecutaEnTransaccion(c, statements, state)) return;
    }
    state.SetItemsProcessed(state.iterations() * kInserts);
}
BENCHMARK(BM_Inserts)->ArgName("odbc")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Apply(conMinMax);

void BM_LeeArticulos(benchmark::State& state) {
    Db::ConexionBD c;
    if (!conecta(c, state)) return;
    for (auto _ : state) {
        Db::RecordsetPtr rs;
        c.AbreRecordset(QStringLiteral("SELECT IDARTICULO, DESCRIPCION, IDUNIDAD, Costo, PRECIO1 FROM V_MA_ARTICULOS"),
                        rs);
        long filas = 0;
        double suma = 0;
        while (!rs->Eof()) {
            benchmark::DoNotOptimize(rs->Fields(0));
            benchmark::DoNotOptimize(rs->Fields(1));
            // Fields go by their position in the SELECT: 4 is PRECIO1. Reordering the columns
            // changes what is read here.
            suma += rs->Fields(4).toDouble();
            ++filas;
            rs->MoveNext();
        }
        // A read that stops early would pass for a fast one.
        if (filas != kArticulos) state.SkipWithError("not every article was read");
        benchmark::DoNotOptimize(suma);
    }
    state.SetItemsProcessed(state.iterations() * kArticulos);
}
BENCHMARK(BM_LeeArticulos)->ArgName("odbc")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Apply(conMinMax);

}  // namespace

BENCHMARK_MAIN();
