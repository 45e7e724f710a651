// "&Borrador" on a long report: the report started, as the launch with a
// work order starts it, on a work order of 10, 100 or 1,000 supply lines
// (each a different article with stock, over the demo company grown by
// 5,000 articles), all of them ticked into the report's grid; one click on
// "&Borrador" until the lookup is shown, active and painted with the
// report's lines in its basket. The lookup is closed by its "&Cerrar"
// between repetitions, out of the timing. Beside it, the raw reads of
// those lines: each line's article row read from the master by a prepared
// statement stepped directly, every column taken, on a connection kept for
// the run. Goals: the basket's cost grows linearly with the lines; with
// 1,000 lines within 4x the raw reads, and within 1 s on an idle machine.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QTabBar>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <vector>

#include "article_lookup/frm_cons_articulos.h"
#include "base_cruda.h"
#include "common/globals.h"
#include "common/inicia_sistema.h"
#include "consumption_report/frm_mv_fermiat.h"
#include "min_max.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/tab_control.h"
#include "sin_cuadros.h"

namespace {

constexpr int kArticulos = 5000;
constexpr int kTamanos[] = {10, 100, 1000};

QString articulo(int i) { return QStringLiteral("BORR%1").arg(i, 5, 10, QLatin1Char('0')); }

// The work order of `lineas` supply lines: 0001-0000(2000 + lineas)-X.
QString orden(int lineas) { return QStringLiteral("0001%1X").arg(2000 + lineas, 8, 10, QLatin1Char('0')); }

// The article of a work order's line: spread over the master.
int articuloDeLinea(int linea) { return (linea * 7) % kArticulos; }

// The demo databases with the articles, an opening stock of each, and one
// open work order of each size.
class Datos {
public:
    Datos() {
        creaBasesDemoBench(dir_.path());
        sqlite3* db = abreCruda(archivo());
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        escribeArticulosConStock(db, kArticulos, articulo);
        sqlite3_stmt *cab = nullptr, *ins = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA, CUENTA, Nombre, ANULADA, "
                           "FINALIZADA) VALUES ('OT  ', ?1, 0, '2026-12-10 00:00:00', '1000027', ?2, 0, 0)",
                           -1, &cab, nullptr);
        sqlite3_prepare_v2(db,
                           "INSERT INTO V_MV_CpteInsumos (TC, IDCOMPROBANTE, IdComplemento, IdArticulo, Descripcion, "
                           "IdUnidad, Cantidad, Importe) VALUES ('OT  ', ?1, 0, ?2, ?3, 'UN', 2, 150)",
                           -1, &ins, nullptr);
        for (int lineas : kTamanos) {
            bindText(cab, 1, orden(lineas));
            bindText(cab, 2, QStringLiteral("Orden de %1 renglones").arg(lineas));
            sqlite3_step(cab);
            sqlite3_reset(cab);
            for (int l = 1; l <= lineas; ++l) {
                bindText(ins, 1, orden(lineas));
                bindText(ins, 2, articulo(articuloDeLinea(l)));
                bindText(ins, 3, QStringLiteral("Artículo de la medición %1").arg(articuloDeLinea(l)));
                sqlite3_step(ins);
                sqlite3_reset(ins);
            }
        }
        for (sqlite3_stmt* st : {cab, ins}) sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT; ANALYZE;", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    QString archivo() const { return QDir(dir_.path()).filePath(QStringLiteral("demo.db")); }

private:
    QTemporaryDir dir_;
};

Datos& datos() {
    static Datos d;
    return d;
}

// The report started with the work order of `lineas` lines ticked, and
// shown. A report of another size is closed and started again.
FrmMvFermiat& parte(int lineas) {
    static int abierta = 0;
    datos();
    if (abierta != lineas && FrmMvFermiat::existe()) {
        FrmConsArticulos::libera();
        FrmMvFermiat::libera();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    if (!FrmMvFermiat::existe()) {
        ModGlobal::setLineaComandoProceso(
            QStringLiteral("@Server=local;@DbName=demo;@Usuario=demo;@Password=demo;@UsuarioLogeado=DEMO;@Caja=1;"
                           "@ParametroAdicional=%1;")
                .arg(orden(lineas) + u'0'));
        // The start-up reads the launch line once a process: a report
        // started again takes its work order from here.
        gParametroAdicional = orden(lineas) + u'0';
        FrmMvFermiat& w = FrmMvFermiat::instancia();
        if (!w.Form_Load()) qFatal("la ventana no arrancó");
        w.show();
        w.activateWindow();
        if (!QTest::qWaitForWindowActive(&w)) qFatal("la ventana no se mostró");
        abierta = lineas;
    }
    return FrmMvFermiat::instancia();
}

// The lines a grid holds (the report's or the basket's), by their article
// codes in its first column.
int lineasConCodigo(const Ui::FlexGrid& g) {
    int n = 0;
    for (int r = 1; r < g.Rows(); ++r)
        if (!g.TextMatrix(r, 0).trimmed().isEmpty()) ++n;
    return n;
}

void BM_Borrador_Ventana(benchmark::State& state) {
    const int lineas = int(state.range(0));
    FrmMvFermiat& w = parte(lineas);
    if (lineasConCodigo(*w.MSFlexGrid2) != lineas) {
        state.SkipWithError("el parte no tiene los renglones de la orden");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        w.activateWindow();
        if (!QTest::qWaitForWindowActive(&w)) {
            state.SkipWithError("el parte no volvió a estar activo");
            return;
        }
        // Coming back active repaints the whole report in its active colours:
        // that belongs to the return, not to the click (a storekeeper's
        // report is painted long before he clicks).
        QApplication::sendPostedEvents();
        QApplication::processEvents();
        state.ResumeTiming();
        QTest::mouseClick(w.CmdBorrador, Qt::LeftButton);
        FrmConsArticulos& c = FrmConsArticulos::instancia();
        if (!QTest::qWaitForWindowActive(&c)) {
            state.SkipWithError("la consulta no se mostró");
            return;
        }
        // The lookup opens on its articles: the storekeeper brings the
        // basket forward to see it, and that counts too.
        QTabBar* pestanas = c.SSTab2->tabBar();
        QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(1).center());
        // Painted as it stands.
        QApplication::sendPostedEvents();
        QApplication::processEvents();
        state.PauseTiming();
        if (c.SSTab2->currentIndex() != 1 || !c.MSFlexGrid2->isVisible()) {
            state.SkipWithError("la cesta no quedó a la vista");
            return;
        }
        if (lineasConCodigo(*c.MSFlexGrid2) != lineas) {
            state.SkipWithError("la cesta no tiene los renglones del parte");
            return;
        }
        QTest::mouseClick(c.CmdCancelar, Qt::LeftButton);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (FrmConsArticulos::existe()) {
            state.SkipWithError("la consulta no se cerró");
            return;
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * lineas);
}

// Each line's article row from the master, every column read, as the
// basket needs them.
void BM_Borrador_LecturasCrudas(benchmark::State& state) {
    const int lineas = int(state.range(0));
    sqlite3* db = conexionCruda(datos().archivo(), SQLITE_OPEN_READONLY);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT * FROM V_MA_ARTICULOS WHERE IDARTICULO = ?1", -1, &st, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(db));
        return;
    }
    std::vector<QByteArray> codigos;
    for (int l = 1; l <= lineas; ++l) codigos.push_back(articulo(articuloDeLinea(l)).leftJustified(25).toUtf8());
    int leidas = 0;
    auto lee = [&] {
        leidas = 0;
        for (const QByteArray& codigo : codigos) {
            sqlite3_bind_text(st, 1, codigo.constData(), int(codigo.size()), SQLITE_STATIC);
            while (sqlite3_step(st) == SQLITE_ROW) {
                for (int c = 0; c < sqlite3_column_count(st); ++c) {
                    switch (sqlite3_column_type(st, c)) {
                        case SQLITE_INTEGER:
                            benchmark::DoNotOptimize(sqlite3_column_int64(st, c));
                            break;
                        case SQLITE_FLOAT:
                            benchmark::DoNotOptimize(sqlite3_column_double(st, c));
                            break;
                        case SQLITE_NULL:
                            break;
                        default:
                            benchmark::DoNotOptimize(sqlite3_column_text(st, c));
                            break;
                    }
                }
                ++leidas;
            }
            sqlite3_reset(st);
        }
    };
    // One pass before the timing, as the window's side opens the lookup once.
    lee();
    for (auto _ : state) lee();
    sqlite3_finalize(st);
    if (leidas != lineas) state.SkipWithError("no se leyeron todos los artículos");
    state.SetItemsProcessed(state.iterations() * lineas);
}

}  // namespace

BENCHMARK(BM_Borrador_Ventana)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Apply(conMinMax);
BENCHMARK(BM_Borrador_LecturasCrudas)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Apply(conMinMax);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SinCuadros::instala();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    datos();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    FrmConsArticulos::libera();
    FrmMvFermiat::libera();
    gConexion().Desconecta();
    return 0;
}
