// The article lookup over a company of 200,000 articles, its window on the
// screen: building the category tree, one load of the article list (its row
// limit of 1,000 rows, each with its total stock) without and with a price
// list, and a quick search by a word of the description that 140 articles
// hold. Each runs beside its raw SQLite counterpart: the list's statement on
// the same rows and each article's stock summed row by row (the program sums
// the stock of the articles it lists in one statement), prepared once and
// stepped directly, every column read as text, on a connection kept for the
// run; each side works once before it is timed. Goal: a load within 4x its
// raw statements.
//
// The databases are built from the project's schema into a temporary folder
// on each run; nothing is kept.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>

#include "article_lookup/frm_cons_articulos.h"
#include "base_cruda.h"
#include "common/globals.h"
#include "common/utilidades.h"
#include "min_max.h"
#include "platform/db/conexion_bd.h"
#include "platform/db/schema_setup.h"
#include "platform/db/sqlite_extension.h"
#include "platform/ui/list_view.h"
#include "platform/ui/text_box.h"
#include "platform/ui/tree_view.h"
#include "sin_cuadros.h"
#include "ventana_consulta.h"

namespace {

constexpr int kArticulos = 200000;
// One article in 1,430 is a screw: 140 of them.
constexpr int kCadaTornillo = 1430;
constexpr int kTornillos = 140;

QString codigoArticulo(int i) { return Utilidades::FormateaCodigo(QString::number(100000 + i), 25); }

// 200,000 articles in 40 rubros of 10 brands each and 60 families, with a
// price on list 1 and stock in two depots.
class Empresa {
public:
    Empresa() {
        creaBasesBench(dir_.path(), QStringLiteral("consulta"));
        sqlite3* db = abreCruda(archivo());
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        for (int r = 1; r <= 40; ++r) {
            const QString sql = QStringLiteral("INSERT INTO V_TA_RUBROS VALUES ('%1', 'Rubro %2')")
                                    .arg(Utilidades::FormateaCodigo(QString::number(r), 4))
                                    .arg(r);
            sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
        }
        for (int t = 1; t <= 10; ++t) {
            const QString sql =
                QStringLiteral("INSERT INTO V_TA_TIPOARTICULO (IDTIPO, DESCRIPCION) VALUES ('%1', 'Marca %2')")
                    .arg(Utilidades::FormateaCodigo(QString::number(t), 4))
                    .arg(t);
            sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
        }
        for (int f = 1; f <= 60; ++f) {
            const QString sql = QStringLiteral("INSERT INTO V_TA_FAMILIAS VALUES ('%1', 'Familia %1')")
                                    .arg(QStringLiteral("%1").arg(f, 4, 10, QLatin1Char('0')));
            sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
        }
        sqlite3_prepare_v2(
            db,
            "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, Presentacion, IDUNIDAD, idrubro, idTipo, "
            "IdFamilia, Costo, PRECIO1, Precio2, fhultimocosto) VALUES (?1, ?2, 'x 1', 'UN', ?3, ?4, ?5, "
            "?6, ?6 * 1.5, ?6 * 1.4, '2026-01-02 00:00:00')",
            -1, &st, nullptr);
        for (int i = 0; i < kArticulos; ++i) {
            bindText(st, 1, codigoArticulo(i));
            bindText(st, 2,
                     (i % kCadaTornillo == 7 ? QStringLiteral("Tornillo de prueba %1")
                                             : QStringLiteral("Artículo de prueba %1"))
                         .arg(i));
            bindText(st, 3, Utilidades::FormateaCodigo(QString::number(1 + i % 40), 4));
            bindText(st, 4, Utilidades::FormateaCodigo(QString::number(1 + (i / 40) % 10), 4));
            bindText(st, 5, QStringLiteral("%1").arg(1 + i % 60, 4, 10, QLatin1Char('0')));
            sqlite3_bind_double(st, 6, 10.5 + i % 100);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(db,
                     "INSERT INTO V_MA_PRECIOS (IDLISTA, IDARTICULO, ConIVA, Precio1) SELECT '   1', IDARTICULO, 1, "
                     "Costo * 1.3 FROM V_MA_ARTICULOS;"
                     "INSERT INTO STK_STOCK_UDKG (IDARTICULO, IDDEPOSITO, CantidadUd) SELECT IDARTICULO, '   1', 10 "
                     "FROM V_MA_ARTICULOS;"
                     "INSERT INTO STK_STOCK_UDKG (IDARTICULO, IDDEPOSITO, CantidadUd) SELECT IDARTICULO, '   2', 2.5 "
                     "FROM V_MA_ARTICULOS;",
                     nullptr, nullptr, nullptr);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "ANALYZE", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    QString archivo() const { return dir_.filePath(QStringLiteral("consulta.db")); }

private:
    QTemporaryDir dir_;
};

Empresa& empresa() {
    static Empresa e;
    return e;
}

FrmConsArticulos* ventana(benchmark::State& state) { return ventanaConsulta(state, QStringLiteral("consulta")); }

// Steps a statement to its end reading every column as text; returns the rows.
int recorre(sqlite3_stmt* st, size_t& bytes) {
    int filas = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++filas;
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            const unsigned char* t = sqlite3_column_text(st, i);
            if (t) bytes += size_t(sqlite3_column_bytes(st, i));
        }
    }
    sqlite3_reset(st);
    return filas;
}

// ---- The category tree ------------------------------------------------------

void BM_CargarRubros(benchmark::State& state) {
    FrmConsArticulos* w = ventana(state);
    if (!w) return;
    w->CargarRubros();
    for (auto _ : state) w->CargarRubros();
    if (w->TreeView1->Nodes().Count() != 1 + 40 + 400) state.SkipWithError("el árbol no tiene los nodos esperados");
}

void BM_CargarRubrosCrudo(benchmark::State& state) {
    sqlite3* db = conexionCruda(empresa().archivo());
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM VT_RubroTipoDescripciones ORDER BY IDRubro,IdTipo", -1, &st, nullptr);
    size_t bytes = 0;
    recorre(st, bytes);
    for (auto _ : state) benchmark::DoNotOptimize(recorre(st, bytes));
    sqlite3_finalize(st);
}

// ---- One load of the list ---------------------------------------------------

// Argument 0: without price list (the master's prices); 1: price list 1.
void BM_CargaArticulos(benchmark::State& state) {
    FrmConsArticulos* w = ventana(state);
    if (!w) return;
    w->Campo(QStringLiteral("LISTA"))->setText(state.range(0) ? QStringLiteral("1") : QString());
    auto carga = [w] {
        QString rubro, tipo, familia, proveedor, where;
        bool busqueda = false, repetir = false;
        w->cargarArticulos(rubro, tipo, familia, proveedor, where, busqueda, repetir);
    };
    // One load before the timing, as the raw side's one pass.
    carga();
    for (auto _ : state) carga();
    if (w->ListView1->ListItems().Count() != 1000) state.SkipWithError("la lista no tiene 1000 artículos");
}

// The raw side of a list load, as it has always been: the list's statement
// stepped directly, every column read, and each article's stock summed by a
// prepared statement, row by row. The connection is the run's own, kept warm
// as the program's, and one pass before the timing warms these statements'
// pages.
void pasadaCruda(benchmark::State& state, const char* sql, int esperadas, const char* error) {
    sqlite3* db = conexionCruda(empresa().archivo());
    sqlite3_stmt* st = nullptr;
    sqlite3_stmt* stock = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    sqlite3_prepare_v2(db, "SELECT sum(STOCK) as stock FROM STK_MA_ARTICULOS WHERE IDARTICULO = ?1 group by idarticulo",
                       -1, &stock, nullptr);
    size_t bytes = 0;
    auto pasada = [&] {
        int filas = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++filas;
            for (int i = 0; i < sqlite3_column_count(st); ++i)
                if (sqlite3_column_text(st, i)) bytes += size_t(sqlite3_column_bytes(st, i));
            sqlite3_bind_text(stock, 1, reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                              sqlite3_column_bytes(st, 0), SQLITE_TRANSIENT);
            while (sqlite3_step(stock) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_double(stock, 0));
            sqlite3_reset(stock);
        }
        sqlite3_reset(st);
        return filas;
    };
    pasada();
    for (auto _ : state) {
        if (pasada() != esperadas) {
            state.SkipWithError(error);
            break;
        }
    }
    benchmark::DoNotOptimize(bytes);
    sqlite3_finalize(stock);
    sqlite3_finalize(st);
}

void BM_CargaArticulosCrudo(benchmark::State& state) {
    const char* sql =
        state.range(0)
            ? "SELECT *, V_MA_Precios.IdLista AS IDLISTA, V_MA_Precios.ConIVA AS ConIVA, V_MA_Precios.Precio1 AS "
              "Precio1, V_MA_Precios.Precio2 AS Precio2, V_MA_Precios.Precio3 AS Precio3, V_MA_Precios.Precio4 AS "
              "Precio4, V_MA_Precios.Precio5 AS Precio5, V_MA_Precios.PRECIO6 AS Precio6, V_MA_Precios.PRECIO7 AS "
              "Precio7, V_MA_Precios.PRECIO8 AS Precio8 FROM VT_RubroTipoArtDesc INNER JOIN V_MA_Precios ON "
              "VT_RubroTipoArtDesc.IdArticulo = V_MA_Precios.IdArticulo where suspendido = 0 AND "
              "(V_MA_Precios.IdLista = '   1') LIMIT 1000"
            : "SELECT * FROM VT_RubroTipoArtDesc where suspendido = 0 LIMIT 1000";
    pasadaCruda(state, sql, 1000, "la consulta no dio 1000 filas");
}

// ---- The quick search ----------------------------------------------------------

// The description search "Contiene" for a word 140 articles hold, typed into
// the quick-search box and accepted.
void BM_BuscaTornillos(benchmark::State& state) {
    FrmConsArticulos* w = ventana(state);
    if (!w) return;
    w->Campo(QStringLiteral("LISTA"))->setText(QString());
    auto busca = [w] {
        w->TxtBusqueda->setText(QStringLiteral("tornillo"));
        w->CmdAceptarBusqueda_Click();
    };
    busca();
    for (auto _ : state) busca();
    if (w->ListView1->ListItems().Count() != kTornillos) state.SkipWithError("la búsqueda no dio 140 artículos");
}

void BM_BuscaTornillosCrudo(benchmark::State& state) {
    pasadaCruda(state,
                "SELECT * FROM VT_RubroTipoArtDesc WHERE Descripcion like '%tornillo%' and suspendido = 0 LIMIT 1000",
                kTornillos, "la consulta no dio 140 filas");
}

// ---- Filling the list alone -------------------------------------------------

// N rows of eleven columns through the list's item handles, as the article
// query fills them: the time per row stays flat as the list grows.
void BM_LlenaLista(benchmark::State& state) {
    Ui::ListView lista;
    for (int c = 0; c < 11; ++c) lista.ColumnHeaders().Add(QStringLiteral("C%1").arg(c));
    const int filas = int(state.range(0));
    for (auto _ : state) {
        lista.ListItems().Clear();
        for (int i = 0; i < filas; ++i) {
            Ui::ListItem item = lista.ListItems().Add(QString(), QString::number(100000 + i));
            for (int c = 1; c <= 10; ++c) item.setSubItems(c, QStringLiteral("texto %1").arg(c));
            item.setBold(1, true);
        }
    }
    state.SetItemsProcessed(state.iterations() * filas);
}

// The same rows straight into the tree widget's items.
void BM_LlenaListaCrudo(benchmark::State& state) {
    QTreeWidget lista;
    lista.setColumnCount(11);
    const int filas = int(state.range(0));
    for (auto _ : state) {
        lista.clear();
        for (int i = 0; i < filas; ++i) {
            auto* item = new QTreeWidgetItem;
            item->setText(0, QString::number(100000 + i));
            for (int c = 1; c <= 10; ++c) item->setText(c, QStringLiteral("texto %1").arg(c));
            QFont letra = item->font(1);
            letra.setBold(true);
            item->setFont(1, letra);
            lista.addTopLevelItem(item);
        }
    }
    state.SetItemsProcessed(state.iterations() * filas);
}

}  // namespace

BENCHMARK(BM_LlenaListaCrudo)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Apply(conMinMax);
BENCHMARK(BM_LlenaLista)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Apply(conMinMax);
BENCHMARK(BM_CargarRubrosCrudo)->Unit(benchmark::kMillisecond)->Apply(conMinMax);
BENCHMARK(BM_CargarRubros)->Unit(benchmark::kMillisecond)->Apply(conMinMax);
BENCHMARK(BM_CargaArticulosCrudo)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Apply(conMinMax);
BENCHMARK(BM_CargaArticulos)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Apply(conMinMax);
BENCHMARK(BM_BuscaTornillosCrudo)->Unit(benchmark::kMillisecond)->Apply(conMinMax);
BENCHMARK(BM_BuscaTornillos)->Unit(benchmark::kMillisecond)->Apply(conMinMax);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SinCuadros::instala();
    empresa();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    FrmConsArticulos::libera();
    gConexion().Desconecta();
    return 0;
}
