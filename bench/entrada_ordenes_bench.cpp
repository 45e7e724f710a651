// The consumption report window over 2,000 open work orders with 20,090
// supply lines: loading the open work-order list, and ticking one work order
// of 100 lines, each against the raw SQLite queries that fetch the same rows
// (one prepared statement each, stepped to the end), in one run. The raw tick
// reads the lines, what was issued against them, and each line's article and
// stock once. The raw side's connection is kept for the run, and each side
// works once before it is timed.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

#include "base_cruda.h"
#include "common/globals.h"
#include "consumption_report/frm_mv_fermiat.h"
#include "min_max.h"
#include "platform/db/schema_setup.h"
#include "platform/db/sqlite_extension.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/list_view.h"
#include "sin_cuadros.h"

namespace {

// With these sizes the work orders carry 1,999 × 10 + 100 = 20,090 supply lines, and the movements
// are 20,090 issues plus 4,018 returns.
constexpr int kOrdenes = 2000;
constexpr int kLineas = 10;         // per work order
constexpr int kLineasGrande = 100;  // of the work order that is ticked
// The key is the TC padded to four characters, the voucher number and the complement in two
// places. It has to name work order 1, the one the constructor gives kLineasGrande lines, and the
// raw tick spells out the same three values in its SQL.
const QString kOrdenGrande = QStringLiteral("OT  000100000001X 0");

// The demo databases in a temporary folder, with the work orders, their
// supply lines, an issue against every line and a return of every fifth.
class Datos {
public:
    // Fills the work-order tables through a raw connection that is closed again before either
    // timed side opens its own. The articles are not inserted here, only referred to by code.
    Datos() {
        creaBasesDemoBench(dir_.path());
        sqlite3* db = abreCruda(QDir(dir_.path()).filePath(QStringLiteral("demo.db")));
        // The transaction opened here stays open until the COMMIT after the loops, so the tens of
        // thousands of inserts are not committed one at a time. The deletes leave only generated
        // rows in the three tables, which keeps the counts predictable.
        sqlite3_exec(db, "BEGIN; DELETE FROM V_MV_CpteInsumos; DELETE FROM V_MV_STOCK; DELETE FROM V_MV_CPTE;",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt *cpte = nullptr, *linea = nullptr, *mov = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA, CUENTA, Nombre, FINALIZADA) "
                           "VALUES ('OT  ', ?1, 0, '2026-11-02 00:00:00', ?2, ?3, 0)",
                           -1, &cpte, nullptr);
        sqlite3_prepare_v2(db,
                           "INSERT INTO V_MV_CpteInsumos (id, TC, IDCOMPROBANTE, IdComplemento, IdArticulo, "
                           "Descripcion, IdUnidad, Cantidad, Importe) VALUES (?1, 'OT  ', ?2, 0, ?3, 'Insumo', 'UN', "
                           "?4, 1500)",
                           -1, &linea, nullptr);
        sqlite3_prepare_v2(db,
                           "INSERT INTO V_MV_STOCK (ID, TC, IdComprobante, IdArticulo, Cantidad, TC_Origen, "
                           "IdComprobante_Origen, Id_Origen, Anulado) VALUES (?1, ?2, '000100000001X', ?3, ?4, ?5, ?6, "
                           "?7, 0)",
                           -1, &mov, nullptr);
        // The numeric codes are right-aligned with leading blanks and the others start at the
        // left; a code written without its blanks would be a different text.
        const char* articulos[] = {"                     4711", "                     4712", "CABLE-2.5",
                                   "LAMP-LED-9W", "ACEITE-15W40"};
        int idLinea = 0, idMov = 0;
        for (int o = 1; o <= kOrdenes; ++o) {
            // Work order 1 becomes 000100000001X and work order 2000 becomes 000100002000X.
            const QByteArray id = QStringLiteral("0001%1X").arg(o, 8, 10, QLatin1Char('0')).toLatin1();
            const QByteArray cuenta = QByteArray::number(1000000 + o);
            const QByteArray nombre = "Cliente " + QByteArray::number(o);
            sqlite3_bind_text(cpte, 1, id.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(cpte, 2, cuenta.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(cpte, 3, nombre.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(cpte);
            // A statement must be reset before its parameters can be bound again. The reset keeps
            // the old bindings, so each one that changes is bound anew on every pass.
            sqlite3_reset(cpte);
            const int lineas = o == 1 ? kLineasGrande : kLineas;
            for (int l = 0; l < lineas; ++l) {
                ++idLinea;
                const char* articulo = articulos[idLinea % 5];
                sqlite3_bind_int(linea, 1, idLinea);
                sqlite3_bind_text(linea, 2, id.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(linea, 3, articulo, -1, SQLITE_STATIC);
                sqlite3_bind_double(linea, 4, 10);
                sqlite3_step(linea);
                sqlite3_reset(linea);
                // An issue against the line, and every fifth one partly returned.
                const int emision = ++idMov;
                sqlite3_bind_int(mov, 1, emision);
                sqlite3_bind_text(mov, 2, "PE  ", -1, SQLITE_STATIC);
                sqlite3_bind_text(mov, 3, articulo, -1, SQLITE_STATIC);
                sqlite3_bind_double(mov, 4, -4);
                sqlite3_bind_text(mov, 5, "OT", -1, SQLITE_STATIC);
                sqlite3_bind_text(mov, 6, id.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int(mov, 7, idLinea);
                sqlite3_step(mov);
                sqlite3_reset(mov);
                if (idLinea % 5 == 0) {
                    sqlite3_bind_int(mov, 1, ++idMov);
                    sqlite3_bind_text(mov, 2, "AJP ", -1, SQLITE_STATIC);
                    sqlite3_bind_text(mov, 3, articulo, -1, SQLITE_STATIC);
                    sqlite3_bind_double(mov, 4, 1);
                    sqlite3_bind_text(mov, 5, "PE", -1, SQLITE_STATIC);
                    sqlite3_bind_text(mov, 6, "000100000001X", -1, SQLITE_STATIC);
                    // A return points at the movement it reverses, whereas an issue points at its
                    // supply line. Both use Id_Origen, so the same number can stand for either.
                    sqlite3_bind_int(mov, 7, emision);
                    sqlite3_step(mov);
                    sqlite3_reset(mov);
                }
            }
        }
        // The statements go before the connection, since sqlite3_close refuses to close while any
        // is still prepared.
        sqlite3_finalize(cpte);
        sqlite3_finalize(linea);
        sqlite3_finalize(mov);
        // ANALYZE comes after all rows are in, so the planner's statistics describe the full
        // tables for the connections opened later.
        sqlite3_exec(db, "COMMIT; ANALYZE;", nullptr, nullptr, nullptr);
        lineas_ = idLinea;
        sqlite3_close(db);
    }

    // The raw side's connection, kept for the run as the program keeps its own.
    sqlite3* abre() const { return conexionCruda(QDir(dir_.path()).filePath(QStringLiteral("demo.db"))); }
    int lineas() const { return lineas_; }

private:
    // Deletes the folder with its databases when the Datos object is destroyed.
    QTemporaryDir dir_;
    int lineas_ = 0;
};

// Built on the first call and shared from then on; main makes that call before any benchmark runs.
Datos& datos() {
    static Datos d;
    return d;
}

// The window on the main connection, without the rest of the start-up,
// shown as the user sees it while it works.
FrmMvFermiat& ventana() {
    // The databases must exist before the connection is opened. The set-up below runs only while
    // there is no connection, so later calls just return the same window.
    datos();
    if (!gConexion().EstaConectada()) {
        gConexion().setServidor(QStringLiteral("local"));
        gConexion().setBaseDatos(QStringLiteral("demo"));
        gConexion().setUsuario(QStringLiteral("DEMO"));
        gConexion().Conecta(false);
        FrmMvFermiat::instancia().TablaActiva = QStringLiteral("V_MV_Stock");
        FrmMvFermiat::instancia().Inicializa();
        FrmMvFermiat::instancia().show();
        if (!QTest::qWaitForWindowExposed(&FrmMvFermiat::instancia())) qFatal("la ventana no se mostró");
    }
    return FrmMvFermiat::instancia();
}

// Steps a prepared statement to its end, reading every column as the list does.
int recorre(sqlite3_stmt* st) {
    int filas = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(st); ++c) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
        ++filas;
    }
    sqlite3_reset(st);
    return filas;
}

void BM_ListaOrdenes_Ventana(benchmark::State& state) {
    FrmMvFermiat& w = ventana();
    // Once before the timing, as the raw side's one pass.
    w.CargarListV();
    for (auto _ : state) w.CargarListV();
    // Reported on both sides, so a difference in the number of orders shows up beside the times.
    state.counters["ordenes"] = w.lvwDB->ListItems().Count();
}

void BM_ListaOrdenes_Crudo(benchmark::State& state) {
    sqlite3* db = datos().abre();
    sqlite3_stmt* st = nullptr;
    // The join yields one row per supply line and the GROUP BY folds them back to one per work
    // order, 20,090 to 2,000. TC is stored as 'OT  ' and compared with 'OT', which matches only
    // under a collation that ignores trailing blanks.
    sqlite3_prepare_v2(db,
                       "SELECT V_MV_Cpte.TC, V_MV_Cpte.IDCOMPROBANTE, V_MV_Cpte.IDCOMPLEMENTO, V_MV_Cpte.CUENTA, "
                       "V_MV_Cpte.FECHA, V_MV_Cpte.Nombre FROM V_MV_Cpte INNER JOIN V_MV_CpteInsumos ON "
                       "V_MV_Cpte.TC = V_MV_CpteInsumos.TC AND V_MV_Cpte.IDCOMPROBANTE = V_MV_CpteInsumos.IDCOMPROBANTE "
                       "AND V_MV_Cpte.IdComplemento = V_MV_CpteInsumos.IdComplemento WHERE V_MV_Cpte.FINALIZADA = 0 "
                       "AND V_MV_Cpte.TC = 'OT' GROUP BY V_MV_Cpte.TC, V_MV_Cpte.IDCOMPROBANTE, "
                       "V_MV_Cpte.IDCOMPLEMENTO, V_MV_Cpte.CUENTA, V_MV_Cpte.FECHA, V_MV_Cpte.Nombre",
                       -1, &st, nullptr);
    int filas = recorre(st);
    for (auto _ : state) filas = recorre(st);
    state.counters["ordenes"] = filas;
    sqlite3_finalize(st);
}

void BM_MarcaOrden_Ventana(benchmark::State& state) {
    FrmMvFermiat& w = ventana();
    // One tick before the timing, then the grids are cleared so the first timed tick starts like
    // the rest.
    w.AgregarItem(true, kOrdenGrande);
    w.InicializaGrids();
    for (auto _ : state) {
        w.AgregarItem(true, kOrdenGrande);
        // Clearing the grids is left out of the figure; the raw side has nothing to clear.
        state.PauseTiming();
        w.InicializaGrids();
        state.ResumeTiming();
    }
}

void BM_MarcaOrden_Crudo(benchmark::State& state) {
    sqlite3* db = datos().abre();
    sqlite3_stmt *lineas = nullptr, *saldo = nullptr, *articulo = nullptr, *stock = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT * FROM V_MV_CpteInsumos WHERE TC = 'OT  ' AND IDCOMPROBANTE = '000100000001X' AND "
                       "IdComplemento = 0",
                       -1, &lineas, nullptr);
    // Gives issued and returned totals per supply line, 4 and 1 on every fifth line and 4 and 0
    // elsewhere. The test D.Cantidad > 0 matters: issue 5 carries line number 5 in Id_Origen, just
    // as the return of issue 5 does, and only the sign tells them apart.
    sqlite3_prepare_v2(db,
                       "SELECT E.Id_Origen, SUM(E.Entregado), SUM(E.Devuelto) FROM (SELECT S.Id_Origen, "
                       "ABS(S.Cantidad) AS Entregado, (SELECT IFNULL(SUM(ABS(D.Cantidad)), 0) FROM V_MV_STOCK D "
                       "WHERE D.Id_Origen = S.ID AND D.Anulado = 0 AND D.Cantidad > 0) AS Devuelto FROM V_MV_STOCK S "
                       "WHERE S.TC_Origen = 'OT' AND S.IdComprobante_Origen = '000100000001X' AND S.TC = 'PE' AND "
                       "S.Anulado = 0 AND S.Cantidad < 0) E GROUP BY E.Id_Origen",
                       -1, &saldo, nullptr);
    sqlite3_prepare_v2(db, "SELECT * FROM V_MA_ARTICULOS WHERE IDARTICULO = ?1", -1, &articulo, nullptr);
    sqlite3_prepare_v2(db,
                       "SELECT STOCK FROM STK_SALDOS_UNIDADES WHERE IDARTICULO = ?1 AND EQUIVALENCIA = ?2 AND "
                       "IDDEPOSITO = '   1'",
                       -1, &stock, nullptr);
    // One full tick: the totals first, then 100 lines with two look-ups each, although only five
    // different codes occur.
    auto marca = [&] {
        recorre(saldo);
        // The lines, and the article and the stock of each line.
        while (sqlite3_step(lineas) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(lineas); ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(lineas, c));
            // Columns 4 and 6 are picked by position from a SELECT *, so they depend on the column
            // order of V_MV_CpteInsumos. The pointer holds only until lineas is stepped or reset,
            // which does not happen before both look-ups are done.
            const char* codigo = reinterpret_cast<const char*>(sqlite3_column_text(lineas, 4));
            sqlite3_bind_text(articulo, 1, codigo, -1, SQLITE_TRANSIENT);
            recorre(articulo);
            sqlite3_bind_text(stock, 1, codigo, -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(stock, 2, reinterpret_cast<const char*>(sqlite3_column_text(lineas, 6)), -1,
                              SQLITE_TRANSIENT);
            recorre(stock);
        }
        // This loop does not go through recorre, so it resets its own statement for the next pass.
        sqlite3_reset(lineas);
    };
    marca();
    for (auto _ : state) marca();
    // Only the statements are released; the connection stays open for the run.
    sqlite3_finalize(lineas);
    sqlite3_finalize(saldo);
    sqlite3_finalize(articulo);
    sqlite3_finalize(stock);
}

}  // namespace

// Each of the ten repetitions calls the whole function again, so the statements are prepared and
// the untimed first pass is made each time.
#define REPETIDO(f) BENCHMARK(f)->Unit(benchmark::kMillisecond)->Repetitions(10)->Apply(conMinMax)
REPETIDO(BM_ListaOrdenes_Ventana);
REPETIDO(BM_ListaOrdenes_Crudo);
REPETIDO(BM_MarcaOrden_Ventana);
REPETIDO(BM_MarcaOrden_Crudo);

int main(int argc, char** argv) {
    // Qt reads the platform when QApplication is constructed, so this has to come first. With
    // offscreen no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SinCuadros::instala();
    benchmark::Initialize(&argc, argv);
    // Builds the databases up front, so that cost falls in no benchmark.
    datos();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Done while app still exists, because Qt widgets must not outlive the QApplication.
    FrmMvFermiat::libera();
    return 0;
}
