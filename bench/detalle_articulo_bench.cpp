// Picking an article in the lookup, over a company of 200,000 articles: the
// detail (the article row, its three look-ups and its stock in each of four
// depots) and the similar articles (three equivalent articles, each with
// stock in two depots, and the VAT mark of each row's price). Each runs
// beside its raw SQLite counterpart: the same statements on the same rows,
// prepared once and stepped directly, every column read as text, on a
// connection kept for the run; each side works once before it is timed.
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
#include "platform/ui/flex_grid.h"
#include "platform/ui/text_box.h"
#include "sin_cuadros.h"
#include "ventana_consulta.h"

namespace {

// Article i gets the code 100000 + i, so the codes run from 100000 to 299999 and all have six
// digits.
constexpr int kArticulos = 200000;
// The article picked, in the middle of the master: the first of its three.
constexpr int kElegido = 99999;

// The seed and the raw queries both take their codes from here, because the raw side compares for
// equality with what was stored. The window's methods are given the bare number instead.
QString codigoArticulo(int i) { return Utilidades::FormateaCodigo(QString::number(100000 + i), 25); }

// The company database with the administration database beside it, as the
// program's connection sees both.
sqlite3* abreCrudaConAdmin(const QString& carpeta) {
    sqlite3* db = abreCruda(carpeta + QStringLiteral("/detalle.db"));
    // The schema name admin is fixed by the seed's inserts into admin.MA_CUENTAS and
    // admin.ma_cuentasAdic. The raw look-ups name those tables without it, and SQLite then
    // searches main first and the attached databases after it.
    const QString attach = QStringLiteral("ATTACH '%1/admin.db' AS admin").arg(carpeta);
    sqlite3_exec(db, attach.toUtf8().constData(), nullptr, nullptr, nullptr);
    return db;
}

// The raw sides' connection, kept for the run as the program keeps its own.
sqlite3* conexionCrudaConAdmin(const QString& carpeta) {
    // The static is set on the first call only, so the folder passed by a later call is ignored.
    // Both raw benchmarks pass the same one. Callers finalize their own statements and leave the
    // connection open.
    static sqlite3* db = abreCrudaConAdmin(carpeta);
    return db;
}

// 200,000 articles of 10 brands and 50 suppliers, each with stock in two of
// four depots and a price on list 1; articles paired as equivalent in
// threes (i with i+1 and i+2, for i a multiple of 3).
class Empresa {
public:
    // The database files are created first and then filled through a raw connection. The articles
    // must be in before the price list, which is copied from them, and ANALYZE comes last.
    Empresa() {
        creaBasesBench(dir_.path(), QStringLiteral("detalle"));
        sqlite3* db = abreCrudaConAdmin(dir_.path());
        // One transaction holds the whole load. Otherwise each of the more than a million inserts
        // would be a transaction of its own, with its own commit.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (int d = 1; d <= 4; ++d) {
            const QString sql = QStringLiteral("INSERT INTO V_TA_DEPOSITO (IDDeposito, DESCRIPCION) VALUES ('%1', "
                                               "'Depósito %2')")
                                    .arg(Utilidades::FormateaCodigo(QString::number(d), 4))
                                    .arg(d);
            sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
        }
        for (int t = 1; t <= 10; ++t) {
            const QString sql =
                QStringLiteral("INSERT INTO V_TA_TIPOARTICULO (IDTIPO, DESCRIPCION) VALUES ('%1', 'Marca %2')")
                    .arg(Utilidades::FormateaCodigo(QString::number(t), 4))
                    .arg(t);
            sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
        }
        // The first arg fills every %1 and the second fills %2, so p = 7 gives account P7 with
        // ProveedorCompartido 1. The codes are plain "P" and number, and the articles'
        // CUENTAPROVEEDOR below must be written the same way for the look-ups to match.
        for (int p = 1; p <= 50; ++p) {
            const QString sql =
                QStringLiteral("INSERT INTO admin.MA_CUENTAS (Codigo, Descripcion) VALUES ('P%1', 'Proveedor %1');"
                               "INSERT INTO admin.ma_cuentasAdic (codigo, ProveedorCompartido) VALUES ('P%1', %2);")
                    .arg(p)
                    .arg(p % 2);
            sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
        }
        sqlite3_stmt* st = nullptr;
        // Only code, description, brand, supplier and price vary. The unit is the constant 'UN' in
        // every article.
        sqlite3_prepare_v2(db,
                           "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, DescripAbrev, Presentacion, IDUNIDAD, "
                           "idTipo, CUENTAPROVEEDOR, CodigoArtProveedor, codigobarra, notas, Observaciones, "
                           "ubicacion_habitual, PRECIO1) VALUES (?1, ?2, 'Abrev', 'x 1', 'UN', ?3, ?4, 'AP-1', "
                           "'7790001', 'Notas del artículo', 'Observaciones', 'Estante A', ?5)",
                           -1, &st, nullptr);
        sqlite3_stmt* stock = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO STK_SALDOS_UNIDADES (IDARTICULO, IDDEPOSITO, EQUIVALENCIA, STOCK) VALUES "
                           "(?1, ?2, 'UN', ?3)",
                           -1, &stock, nullptr);
        sqlite3_stmt* stockUd = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO STK_STOCK_UDKG (IDARTICULO, IDDEPOSITO, CantidadUd) VALUES (?1, ?2, ?3)",
                           -1, &stockUd, nullptr);
        sqlite3_stmt* par = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO b_articulos_equivalencias (IdArticulo1, IdArticulo2) VALUES (?1, ?2)", -1,
                           &par, nullptr);
        for (int i = 0; i < kArticulos; ++i) {
            const QString codigo = codigoArticulo(i);
            bindText(st, 1, codigo);
            bindText(st, 2, QStringLiteral("Artículo de prueba %1").arg(i));
            // Brand and supplier follow from the index: the picked article, 99999, gets brand 1 +
            // 9 = 10 and supplier 1 + 49 = P50, both of which the loops above have created.
            bindText(st, 3, Utilidades::FormateaCodigo(QString::number(1 + i % 10), 4));
            bindText(st, 4, QStringLiteral("P%1").arg(1 + i % 50));
            // Prices cycle from 10.5 to 109.5; the picked article has 109.5, and so 142.35 on list
            // 1.
            sqlite3_bind_double(st, 5, 10.5 + i % 100);
            sqlite3_step(st);
            // A statement must be reset after its step, or SQLite refuses the next round's binds.
            sqlite3_reset(st);
            // The balance in units, and the stock per depot the similar articles read.
            for (int d : {1 + i % 4, 1 + (i + 1) % 4}) {
                // The two depots are neighbours and never the same one, wrapping from 4 to 1: i =
                // 99999 leaves 3 when divided by 4 and gets depots 4 and 1. Both statements take
                // article, depot and quantity in the same parameter order, which is what lets one
                // loop feed them.
                for (sqlite3_stmt* s : {stock, stockUd}) {
                    bindText(s, 1, codigo);
                    bindText(s, 2, Utilidades::FormateaCodigo(QString::number(d), 4));
                    // The quantity depends on the depot alone: 6 in depot 1 up to 9 in depot 4.
                    sqlite3_bind_double(s, 3, 5 + d);
                    sqlite3_step(s);
                    sqlite3_reset(s);
                }
            }
            // The second condition drops the incomplete last group: 199998 is a multiple of 3, but
            // its third article would be 200000, which does not exist.
            if (i % 3 == 0 && i + 2 < kArticulos) {
                // The second and third articles are paired with the first and not with each other.
                // Only the first of a group therefore finds two equivalents, which is why the
                // picked index has to be a multiple of 3.
                for (int j : {i + 1, i + 2}) {
                    bindText(par, 1, codigo);
                    bindText(par, 2, codigoArticulo(j));
                    sqlite3_step(par);
                    sqlite3_reset(par);
                }
            }
        }
        // The statements go before the connection, since sqlite3_close refuses to close while a
        // prepared statement is still open.
        sqlite3_finalize(st);
        sqlite3_finalize(stock);
        sqlite3_finalize(stockUd);
        sqlite3_finalize(par);
        // The prices are selected from V_MA_ARTICULOS, so this has to follow the article loop. It
        // leaves exactly one price row per article.
        sqlite3_exec(db,
                     "INSERT INTO V_MA_PRECIOSCAB (IDLISTA, NOMBRE, TIPOLISTA) VALUES ('   1', 'Venta', 'V');"
                     "INSERT INTO V_MA_PRECIOS (IDLISTA, IDARTICULO, ConIVA, Precio1) SELECT '   1', IDARTICULO, 1, "
                     "PRECIO1 * 1.3 FROM V_MA_ARTICULOS;",
                     nullptr, nullptr, nullptr);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        // Statistics are gathered once the tables are full, so that the query planner works from
        // the real row counts.
        sqlite3_exec(db, "ANALYZE", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    // The folder is handed out instead of a file because the raw connection opens two databases in
    // it.
    QString carpeta() const { return dir_.path(); }

private:
    // Deletes the folder with the databases when the object is destroyed, so they last as long as
    // the static Empresa.
    QTemporaryDir dir_;
};

// Built on the first call. The window's benchmarks do not call this themselves, so main must do it
// before they run.
Empresa& empresa() {
    static Empresa e;
    return e;
}

// The window on the company, its price column the first class.
FrmConsArticulos* ventana(benchmark::State& state) {
    FrmConsArticulos* w = ventanaConsulta(state, QStringLiteral("detalle"));
    // The same price column that the raw query for similar articles selects. A null window is
    // passed on, and the callers return on it.
    if (w) w->jPrecio = QStringLiteral("Precio1");
    return w;
}

size_t leeFila(sqlite3_stmt* st) {
    size_t bytes = 0;
    // The text is asked for before the length, so that the length is that of the UTF-8 text even
    // for a numeric column. A NULL column gives a null pointer and adds nothing. The statement
    // must be standing on a row.
    for (int i = 0; i < sqlite3_column_count(st); ++i)
        if (sqlite3_column_text(st, i)) bytes += size_t(sqlite3_column_bytes(st, i));
    return bytes;
}

// Steps a statement with one text bound to its end; returns the bytes read.
size_t recorre(sqlite3_stmt* st, const QString& valor) {
    // Binds parameter 1 only, so it suits statements with a single parameter. A value without a
    // match gives 0 bytes and is not an error.
    bindText(st, 1, valor);
    size_t bytes = 0;
    while (sqlite3_step(st) == SQLITE_ROW) bytes += leeFila(st);
    sqlite3_reset(st);
    return bytes;
}

// ---- The detail -------------------------------------------------------------

void BM_MuestraDatosArticulo(benchmark::State& state) {
    FrmConsArticulos* w = ventana(state);
    if (!w) return;
    // The bare number, without the 25-character formatting. The check after the loop expects to
    // find this same text in TxtOculto.
    const QString codigo = QString::number(100000 + kElegido);
    // Once before the timing, as the raw side's one pass.
    w->MuestraDatosArticulo(codigo);
    for (auto _ : state) w->MuestraDatosArticulo(codigo);
    // Checked once, after the clock has stopped, so only the state left by the last call is
    // verified. The four depots account for four of the six rows.
    if (w->MSFlexGrid3->Rows() != 6 || w->TxtOculto->Text() != codigo)
        state.SkipWithError("el detalle no muestra el artículo con sus cuatro depósitos");
}

void BM_MuestraDatosArticuloCrudo(benchmark::State& state) {
    // The connection outlives this function but the statements do not: they are prepared here,
    // outside the timed loop, and finalized at the end.
    sqlite3* db = conexionCrudaConAdmin(empresa().carpeta());
    sqlite3_stmt *articulo = nullptr, *marca = nullptr, *nombre = nullptr, *compartido = nullptr,
                 *depositos = nullptr, *unidad = nullptr, *stock = nullptr;
    sqlite3_prepare_v2(db, "select * from v_ma_articulos where idarticulo = ?1", -1, &articulo, nullptr);
    sqlite3_prepare_v2(db, "SELECT Descripcion FROM v_ta_tipoarticulo WHERE idTipo = ?1", -1, &marca, nullptr);
    sqlite3_prepare_v2(db, "SELECT Descripcion FROM ma_cuentas WHERE codigo = ?1", -1, &nombre, nullptr);
    sqlite3_prepare_v2(db, "SELECT ProveedorCompartido FROM ma_cuentasAdic WHERE codigo = ?1", -1, &compartido,
                       nullptr);
    sqlite3_prepare_v2(db, "SELECT IdDeposito,Descripcion FROM V_TA_DEPOSITO order by iddeposito", -1, &depositos,
                       nullptr);
    sqlite3_prepare_v2(db, "SELECT IdUnidad FROM v_ma_articulos WHERE IdArticulo = ?1", -1, &unidad, nullptr);
    sqlite3_prepare_v2(db,
                       "SELECT STOCK AS STOCK FROM STK_SALDOS_UNIDADES WHERE IDARTICULO = ?1 AND EQUIVALENCIA = ?2 "
                       "AND IDDEPOSITO = ?3",
                       -1, &stock, nullptr);
    const QString codigo = codigoArticulo(kElegido);
    size_t bytes = 0;
    // One pass: the article row supplies the brand and supplier codes for the three look-ups, then
    // each depot row drives a query for the unit and one for the stock. Returns the number of
    // depots, which the timed loop checks.
    auto muestra = [&] {
        QString tipo, proveedor;
        bindText(articulo, 1, codigo);
        if (sqlite3_step(articulo) == SQLITE_ROW) {
            bytes += leeFila(articulo);
            const int n = sqlite3_column_count(articulo);
            // The row comes from a SELECT *, so the two codes are found by column name, ignoring
            // case, and not by position.
            for (int i = 0; i < n; ++i) {
                const QString columna = QString::fromUtf8(sqlite3_column_name(articulo, i));
                // fromUtf8 copies the text. SQLite's own pointer would no longer be valid after
                // the reset below, while the codes are still needed for the look-ups.
                const QString valor = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(articulo, i)));
                if (columna.compare(QLatin1String("idTipo"), Qt::CaseInsensitive) == 0) tipo = valor;
                if (columna.compare(QLatin1String("CUENTAPROVEEDOR"), Qt::CaseInsensitive) == 0) proveedor = valor;
            }
        }
        sqlite3_reset(articulo);
        bytes += recorre(marca, tipo);
        bytes += recorre(nombre, proveedor);
        bytes += recorre(compartido, proveedor);
        int filas = 0;
        while (sqlite3_step(depositos) == SQLITE_ROW) {
            ++filas;
            bytes += leeFila(depositos);
            const QString deposito = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(depositos, 0)));
            // The unit is asked for again at every depot although it belongs to the article, so a
            // pass runs this statement four times.
            bindText(unidad, 1, codigo);
            QString ud;
            if (sqlite3_step(unidad) == SQLITE_ROW)
                ud = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(unidad, 0)));
            sqlite3_reset(unidad);
            // The picked article has balances in depots 4 and 1 only, so for depots 2 and 3 this
            // query finds no row and just its search is timed.
            bindText(stock, 1, codigo);
            bindText(stock, 2, Utilidades::FormateaCodigo(ud, 4));
            bindText(stock, 3, deposito);
            while (sqlite3_step(stock) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_double(stock, 0));
            sqlite3_reset(stock);
        }
        sqlite3_reset(depositos);
        return filas;
    };
    // One pass before the timing, as the program's side shows the article once.
    muestra();
    for (auto _ : state) {
        // Leaves with break and not return, so that the statements are still finalized on the
        // shared connection.
        if (muestra() != 4) {
            state.SkipWithError("no hay cuatro depósitos");
            break;
        }
    }
    benchmark::DoNotOptimize(bytes);
    for (sqlite3_stmt* s : {articulo, marca, nombre, compartido, depositos, unidad, stock}) sqlite3_finalize(s);
}

// ---- The similar articles ---------------------------------------------------

void BM_CargaArticulosSimilares(benchmark::State& state) {
    FrmConsArticulos* w = ventana(state);
    if (!w) return;
    // List 1 is the only price list the seed creates.
    w->Campo(QStringLiteral("LISTA"))->setText(QStringLiteral("1"));
    const QString codigo = QString::number(100000 + kElegido);
    w->CargaArticulosSimilares(codigo);
    for (auto _ : state) w->CargaArticulosSimilares(codigo);
    // Two equivalent articles with two depots each, and the trailing empty row.
    if (!w->TieneSimilares || w->MSFlexGrid1->Rows() != 6)
        state.SkipWithError("la grilla no tiene los artículos similares esperados");
}

void BM_CargaArticulosSimilaresCrudo(benchmark::State& state) {
    sqlite3* db = conexionCrudaConAdmin(empresa().carpeta());
    sqlite3_stmt *st = nullptr, *iva = nullptr;
    // Each pair joins to both of its articles and each article to its two depots, so the two pairs
    // of the picked article give 2 x 2 x 2 = 8 inner rows. The outer filter drops the 4 of the
    // picked article itself and leaves 4. The LIMIT 50 counts rows before that filter. The
    // connection must know the Latin1_General_CI_AI collation, or the statement cannot be
    // prepared.
    sqlite3_prepare_v2(
        db,
        "SELECT IDARTICULO,DESCRIPCION,DescripAbrev,CANTIDADUD,Precio1 AS PRECIO FROM( SELECT m.IDARTICULO, "
        "m.DESCRIPCION, m.DescripAbrev, s.CantidadUD, (SELECT v.Precio1 FROM VT_RubroTipoArtDesc AS v WHERE "
        "v.IDARTICULO COLLATE Latin1_General_CI_AI = m.IDARTICULO COLLATE Latin1_General_CI_AI) AS Precio1 FROM "
        "b_articulos_equivalencias AS e LEFT OUTER JOIN V_MA_ARTICULOS AS m ON e.IdArticulo1 COLLATE "
        "Latin1_General_CI_AI = m.IDARTICULO COLLATE Latin1_General_CI_AI OR e.IdArticulo2 COLLATE "
        "Latin1_General_CI_AI = m.IDARTICULO COLLATE Latin1_General_CI_AI LEFT OUTER JOIN Stk_Stock_UDKG AS s ON "
        "m.IDARTICULO COLLATE Latin1_General_CI_AI = s.IDArticulo COLLATE Latin1_General_CI_AI WHERE "
        "(e.IdArticulo1 = ?1) OR (e.IdArticulo2 = ?1) LIMIT 50 ) AS A WHERE IDARTICULO <> ?1",
        -1, &st, nullptr);
    sqlite3_prepare_v2(db, "SELECT ConIva FROM V_MA_PRECIOS WHERE IDArticulo = ?1 LIMIT 1", -1, &iva, nullptr);
    const QString codigo = codigoArticulo(kElegido);
    size_t bytes = 0;
    // One pass: a single bind serves every ?1 in the query, and the VAT mark is looked up while
    // the outer statement is still on its row.
    auto similares = [&] {
        bindText(st, 1, codigo);
        int filas = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++filas;
            bytes += leeFila(st);
            // Runs per row and not per article, so an equivalent article listed for two depots is
            // looked up twice.
            bytes += recorre(iva, QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))).trimmed());
        }
        sqlite3_reset(st);
        return filas;
    };
    similares();
    for (auto _ : state) {
        // Two equivalent articles with two depots each.
        if (similares() != 4) {
            state.SkipWithError("la consulta no dio cuatro filas");
            break;
        }
    }
    benchmark::DoNotOptimize(bytes);
    sqlite3_finalize(iva);
    sqlite3_finalize(st);
}

}  // namespace

// Benchmarks run in the order they are registered, so each raw side is reported just before its
// counterpart.
BENCHMARK(BM_MuestraDatosArticuloCrudo)->Unit(benchmark::kMicrosecond)->Apply(conMinMax);
BENCHMARK(BM_MuestraDatosArticulo)->Unit(benchmark::kMicrosecond)->Apply(conMinMax);
BENCHMARK(BM_CargaArticulosSimilaresCrudo)->Unit(benchmark::kMicrosecond)->Apply(conMinMax);
BENCHMARK(BM_CargaArticulosSimilares)->Unit(benchmark::kMicrosecond)->Apply(conMinMax);

int main(int argc, char** argv) {
    // Must be set before QApplication is constructed, which is when Qt picks its platform plugin.
    // With it the windows need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SinCuadros::instala();
    // Builds the data here, so that the long load falls outside every benchmark.
    empresa();
    // Initialize takes the flags it knows out of argv; whatever is left counts as unrecognized and
    // ends the program with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The window is released and the connection closed while the application object still exists,
    // and before the static Empresa deletes the folder at exit.
    FrmConsArticulos::libera();
    gConexion().Desconecta();
    return 0;
}
