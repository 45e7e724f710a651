// A company of 200,000 articles: the article search for every kind of code,
// articles by the beginning of their code, ordering by a text column, reading
// a whole table through a recordset, and the voucher grids over 4,000 lines.
// Each database figure runs beside its raw SQLite counterpart: the same
// statements on the same rows, prepared once and stepped directly on a
// connection kept for the run; each side works once before it is timed.
//
// The databases are built from the project's schema into a temporary folder
// on each run; nothing is kept.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>

#include "base_cruda.h"
#include "common/busca_articulo.h"
#include "common/globals.h"
#include "common/utilidades.h"
#include "min_max.h"
#include "platform/db/conexion_bd.h"
#include "platform/db/schema_setup.h"
#include "platform/db/sqlite_extension.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/tab_control.h"
#include "platform/visor/dialogo_seleccion.h"
#include "platform/visor/modelo_consulta.h"
#include "sin_cuadros.h"
#include "voucher_class/cls_cmn_cptes.h"

namespace {

constexpr int kArticulos = 200000;
// The searches made once before a search's timing, on each side.
constexpr int kCalientes = 1000;

// Heap bytes in use now: what a step adds is the difference.
double heapMB() { return double(mallinfo2().uordblks) / (1024.0 * 1024.0); }
constexpr int kLineas = 4000;

// The codes of article i, as the programs store them.
QString codigoArticulo(int i) {
    return i % 2 ? Utilidades::FormateaCodigo(QString::number(100000 + i), 25)
                 : QStringLiteral("ART%1").arg(i, 6, 10, QLatin1Char('0'));
}
QString ean(int prefijo, int i) {
    return Utilidades::FormateaCodigo(QStringLiteral("%1%2").arg(prefijo).arg(i, 10, 10, QLatin1Char('0')), 25);
}

const char* const kPalabras[] = {"Tornillo", "Tuerca",  "Cable", "Caño",   "Válvula", "Arandela", "Martillo",
                                 "Pinza",    "Cinta",   "Codo",  "Unión",  "Llave",   "Bisagra",  "Candado",
                                 "Lámpara",  "Enchufe", "Tubo",  "Grampa", "Pistón",  "Junta"};
const char* const kAdjetivos[] = {"acero",     "galvanizado", "plástico", "bronce",  "térmico",
                                  "eléctrico", "reforzado",   "común",    "cromado", "aluminio"};

// Half the descriptions carry an accented word.
QString descripcion(int i) {
    const QString a = QString::fromUtf8(kPalabras[i % 20]);
    const QString b = QString::fromUtf8(kAdjetivos[(i / 20) % 10]);
    QString d = a + u' ' + b + u' ' + QString::number(i % 997);
    if (i % 2 == 0)
        d = QString(d)
                .replace(QStringLiteral("á"), QStringLiteral("a"))
                .replace(QStringLiteral("é"), QStringLiteral("e"))
                .replace(QStringLiteral("í"), QStringLiteral("i"))
                .replace(QStringLiteral("ó"), QStringLiteral("o"))
                .replace(QStringLiteral("ú"), QStringLiteral("u"))
                .replace(QStringLiteral("ñ"), QStringLiteral("n"));
    return d;
}

// The company database of 200,000 articles, built once per run.
class Empresa {
public:
    Empresa() {
        creaBasesBench(dir_.path(), QStringLiteral("escala"));
        sqlite3* db = abreCruda(archivo());
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "INSERT INTO V_TA_UNIDAD VALUES ('UN','Unidad'),('CJ','Caja')", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD, idTipo, codigobarra, "
                           "CODIGOBARRADUN, UD_TTE, CODIGOBARRA1, CODIGOBARRA2, CODIGOBARRA3, CODIGOBARRA4, UMCB4, "
                           "Costo) VALUES (?1, ?2, 'UN', '   1', ?3, ?4, 'CJ', ?5, ?6, ?7, ?8, 'CJ', ?9)",
                           -1, &st, nullptr);
        for (int i = 0; i < kArticulos; ++i) {
            bindText(st, 1, codigoArticulo(i));
            bindText(st, 2, descripcion(i));
            bindText(st, 3, ean(779, i));
            bindText(st, 4, ean(179, i));
            for (int k = 0; k < 4; ++k) bindText(st, 5 + k, ean(780 + k, i));
            sqlite3_bind_double(st, 9, 10.5 + i % 100);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "ANALYZE", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    QString archivo() const { return dir_.filePath(QStringLiteral("escala.db")); }

private:
    QTemporaryDir dir_;
};

Empresa& empresa() {
    static Empresa e;
    return e;
}

bool conecta(Db::ConexionBD& c, benchmark::State& state) {
    if (c.EstaConectada()) return true;
    c.setServidor(QStringLiteral("local"));
    c.setBaseDatos(QStringLiteral("escala"));
    c.Conecta(false);
    if (c.EstaConectada()) return true;
    state.SkipWithError(c.ErrorConexion().toStdString().c_str());
    return false;
}

// ---- The article search ----------------------------------------------------

// The code typed for each kind: 0 the main bar code, 1 the carton code,
// 2 the fourth bar code, 3 the article's own code, 4 an unknown code.
QString codigoDeClase(int clase, int i) {
    switch (clase) {
        case 0:
            return ean(779, i).trimmed();
        case 1:
            return ean(179, i).trimmed();
        case 2:
            return ean(783, i).trimmed();
        case 3:
            return codigoArticulo(i).trimmed();
        default:
            return QStringLiteral("9990000000000");
    }
}

void BM_BuscaArticulo(benchmark::State& state) {
    if (!conecta(gConexion(), state)) return;
    const int clase = int(state.range(0));
    auto busca = [&](int i) {
        QString codigo = codigoDeClase(clase, (i * 7919) % kArticulos);
        Db::RecordsetPtr rs;
        bool barras = true;
        QString desc, unidad, lote;
        double cantidad = 0;
        Moneda importe;
        int aviso = 0;
        const bool hallado = ModGlobal::BuscaArticulo(codigo, rs, true, barras, desc, QString(), unidad, QString(),
                                                      cantidad, importe, lote, QStringLiteral("PE"), aviso);
        return hallado == (clase != 4);
    };
    // The searches the timing starts with, once before it, on each side.
    for (int i = 0; i < kCalientes; ++i) busca(i);
    int i = 0;
    for (auto _ : state) {
        if (!busca(i++)) {
            state.SkipWithError("la búsqueda no dio lo esperado");
            return;
        }
    }
}

// The same chain of look-ups, raw: one prepared statement per column tried,
// stepped through its rows, stopping at the first that finds.
void BM_BuscaArticuloCrudo(benchmark::State& state) {
    sqlite3* db = conexionCruda(empresa().archivo());
    const char* columnas[] = {"codigobarra",  "CODIGOBARRADUN", "CODIGOBARRA1", "CODIGOBARRA2",
                              "CODIGOBARRA3", "CODIGOBARRA4",   "IDARTICULO"};
    std::vector<sqlite3_stmt*> pasos;
    for (const char* c : columnas) {
        sqlite3_stmt* st = nullptr;
        const QByteArray sql = QByteArray("SELECT *, IDUNIDAD AS UDBASE FROM V_MA_ARTICULOS WHERE ") + c + " = ?1";
        sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
        pasos.push_back(st);
    }
    const int clase = int(state.range(0));
    auto busca = [&](int i) {
        const QString codigo = codigoDeClase(clase, (i * 7919) % kArticulos);
        const QByteArray ajustado = Utilidades::FormateaCodigo(codigo, 25).toUtf8();
        for (sqlite3_stmt* st : pasos) {
            sqlite3_bind_text(st, 1, ajustado.constData(), int(ajustado.size()), SQLITE_STATIC);
            bool fila = false;
            while (sqlite3_step(st) == SQLITE_ROW) {
                fila = true;
                for (int c = 0; c < sqlite3_column_count(st); ++c) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
            }
            sqlite3_reset(st);
            if (fila) break;
        }
    };
    for (int i = 0; i < kCalientes; ++i) busca(i);
    int i = 0;
    for (auto _ : state) busca(i++);
    for (sqlite3_stmt* st : pasos) sqlite3_finalize(st);
}

// ---- Articles by the beginning of their code ------------------------------------

// Codes that begin with a typed prefix: 100 prefixes of 50 articles each.
QString prefijo(int i) { return QStringLiteral("ART%1").arg((i * 37) % 2000, 4, 10, QLatin1Char('0')); }
constexpr int kPorPrefijo = 50;
// The prefixes read once before the timing, on each side.
constexpr int kPrefijos = 100;

// Through a forward-only recordset, reading every row's code and description.
void BM_ArticulosPorPrefijo(benchmark::State& state) {
    if (!conecta(gConexion(), state)) return;
    auto lee = [&](int i) {
        Db::RecordsetPtr rs;
        gConexion().AbreRecordset(
            QStringLiteral("SELECT IDARTICULO, DESCRIPCION FROM V_MA_ARTICULOS WHERE "
                           "IDARTICULO LIKE ") +
                Db::ConexionBD::FormateaLiteral(QString(prefijo(i) + u'%'), QStringLiteral("'")),
            rs);
        int filas = 0;
        for (; !rs->Eof(); rs->MoveNext()) {
            benchmark::DoNotOptimize(rs->Fields(1));
            ++filas;
        }
        gConexion().CierraRecordset(rs);
        return filas;
    };
    // Every prefix once before the timing, on each side.
    for (int i = 0; i < kPrefijos; ++i) lee(i);
    int i = 0;
    for (auto _ : state) {
        if (lee(i++) != kPorPrefijo) {
            state.SkipWithError("no dio las filas del prefijo");
            return;
        }
    }
}

// Raw: `sql` prepared once with the prefix bound as ?1 and the pattern as ?2,
// stepped through its rows.
void articulosPorPrefijoCrudo(benchmark::State& state, const char* sql) {
    sqlite3* db = conexionCruda(empresa().archivo());
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    auto lee = [&](int i) {
        const QString p = prefijo(i);
        const QByteArray desde = p.toUtf8();
        QByteArray hasta = desde;
        hasta.back() = char(hasta.back() + 1);
        const QByteArray patron = desde + '%';
        sqlite3_bind_text(st, 1, desde.constData(), int(desde.size()), SQLITE_STATIC);
        sqlite3_bind_text(st, 2, hasta.constData(), int(hasta.size()), SQLITE_STATIC);
        sqlite3_bind_text(st, 3, patron.constData(), int(patron.size()), SQLITE_STATIC);
        int filas = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_text(st, 0));
            benchmark::DoNotOptimize(sqlite3_column_text(st, 1));
            ++filas;
        }
        sqlite3_reset(st);
        return filas;
    };
    for (int i = 0; i < kPrefijos; ++i) lee(i);
    int i = 0;
    for (auto _ : state) {
        if (lee(i++) != kPorPrefijo) {
            state.SkipWithError("no dio las filas del prefijo");
            break;
        }
    }
    sqlite3_finalize(st);
}

// The fastest the engine gives the same rows: the range on the code's index.
void BM_ArticulosPorPrefijoCrudo(benchmark::State& state) {
    articulosPorPrefijoCrudo(state,
                             "SELECT IDARTICULO, DESCRIPCION FROM V_MA_ARTICULOS WHERE IDARTICULO >= ?1 AND "
                             "IDARTICULO < ?2 AND ?3 IS NOT NULL");
}

// The LIKE alone, raw: every row read (what a LIKE costs without its range).
void BM_ArticulosPorPrefijoSoloLike(benchmark::State& state) {
    articulosPorPrefijoCrudo(state,
                             "SELECT IDARTICULO, DESCRIPCION FROM V_MA_ARTICULOS WHERE IDARTICULO LIKE ?3 AND "
                             "?1 IS NOT NULL AND ?2 IS NOT NULL");
}

// ---- Ordering by a text column -------------------------------------------------

void ordena(benchmark::State& state, const char* sql) {
    sqlite3* db = conexionCruda(empresa().archivo());
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    auto recorre = [&] {
        int filas = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_text(st, 0));
            ++filas;
        }
        sqlite3_reset(st);
        return filas;
    };
    recorre();
    for (auto _ : state)
        if (recorre() != kArticulos) state.SkipWithError("faltan filas");
    sqlite3_finalize(st);
}

// Through the column's own collation (case and trailing blanks ignored).
void BM_OrdenaDescripcion(benchmark::State& state) {
    ordena(state, "SELECT IDARTICULO, DESCRIPCION FROM V_MA_ARTICULOS ORDER BY DESCRIPCION");
}

void BM_OrdenaDescripcionBinario(benchmark::State& state) {
    ordena(state, "SELECT IDARTICULO, DESCRIPCION FROM V_MA_ARTICULOS ORDER BY DESCRIPCION COLLATE BINARY");
}

// ---- A whole table through a recordset ------------------------------------

// Every row through a forward-only recordset, reading the description of
// each. The heap the reading adds at its peak is reported in MB.
void BM_RecordsetTodosLosArticulos(benchmark::State& state) {
    if (!conecta(gConexion(), state)) return;
    double pico = 0;
    // Once before the timing, as the raw side's one pass.
    {
        Db::RecordsetPtr rs;
        gConexion().AbreRecordset(QStringLiteral("SELECT * FROM V_MA_ARTICULOS"), rs);
        for (; !rs->Eof(); rs->MoveNext()) benchmark::DoNotOptimize(rs->Fields(1));
        gConexion().CierraRecordset(rs);
    }
    for (auto _ : state) {
        const double antes = heapMB();
        Db::RecordsetPtr rs;
        gConexion().AbreRecordset(QStringLiteral("SELECT * FROM V_MA_ARTICULOS"), rs);
        int filas = 0;
        for (; !rs->Eof(); rs->MoveNext()) {
            benchmark::DoNotOptimize(rs->Fields(1));
            if (++filas % 20000 == 0) pico = std::max(pico, heapMB() - antes);
        }
        gConexion().CierraRecordset(rs);
        if (filas != kArticulos) state.SkipWithError("faltan filas");
    }
    state.counters["pico_MB"] = pico;
}

// Raw stepping on a connection of its own with the same page cache, taking
// every column's value in its own storage class (as the recordset copies
// every column), the fastest way the engine gives them.
void BM_RecorridoCrudoTodosLosArticulos(benchmark::State& state) {
    sqlite3* db = conexionCruda(empresa().archivo());
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM V_MA_ARTICULOS", -1, &st, nullptr);
    double pico = 0;
    // Once before the timing, as the recordset's side reads the table once.
    while (sqlite3_step(st) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_text(st, 1));
    sqlite3_reset(st);
    for (auto _ : state) {
        const double antes = heapMB();
        int filas = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                switch (sqlite3_column_type(st, c)) {
                    case SQLITE_INTEGER:
                        benchmark::DoNotOptimize(sqlite3_column_int64(st, c));
                        break;
                    case SQLITE_FLOAT:
                        benchmark::DoNotOptimize(sqlite3_column_double(st, c));
                        break;
                    case SQLITE_TEXT:
                        benchmark::DoNotOptimize(sqlite3_column_text(st, c));
                        benchmark::DoNotOptimize(sqlite3_column_bytes(st, c));
                        break;
                    default:
                        break;
                }
            }
            if (++filas % 20000 == 0) pico = std::max(pico, heapMB() - antes);
        }
        sqlite3_reset(st);
    }
    state.counters["pico_MB"] = pico;
    sqlite3_finalize(st);
}

// ---- The pick list over every article ------------------------------------------

// From the statement to the list shown with its first rows; the heap the
// open list holds is reported in MB.
void BM_ListaDeSeleccion(benchmark::State& state) {
    if (!conecta(gConexion(), state)) return;
    double agrega = 0;
    for (auto _ : state) {
        const double antes = heapMB();
        auto* modelo = new Visor::ModeloConsulta(
            gConexion(), QStringLiteral("select DESCRIPCION,IDARTICULO,codigobarra from V_MA_ARTICULOS"));
        Visor::DialogoSeleccion dialogo(QStringLiteral("Artículos"), modelo, 1);
        dialogo.show();
        QCoreApplication::processEvents();
        agrega = std::max(agrega, heapMB() - antes);
        if (dialogo.FilasVisibles() == 0) state.SkipWithError("la lista está vacía");
    }
    state.counters["agrega_MB"] = agrega;
}

// The same list searched for a text found near the end of the table.
void BM_ListaDeSeleccionBusca(benchmark::State& state) {
    if (!conecta(gConexion(), state)) return;
    for (auto _ : state) {
        Visor::ModeloConsulta modelo(gConexion(),
                                     QStringLiteral("select DESCRIPCION,IDARTICULO,codigobarra from V_MA_ARTICULOS"));
        modelo.Busca(codigoArticulo(kArticulos - 3).trimmed());
        if (modelo.rowCount() != 1) state.SkipWithError("la búsqueda no dio la fila");
    }
}

// ---- The voucher grids over 4,000 lines -------------------------------------

// The grids of a voucher window, shown in a window of their own as the user
// sees them.
struct Grillas {
    QWidget ventana;
    Ui::TabControl tabs{&ventana};
    Ui::FlexGrid tareas{&ventana}, articulos{&ventana}, otros{&ventana}, totales{&ventana};
    Grillas() {
        for (const char* caption : {"Tareas", "Artículos", "Otros Conceptos"})
            tabs.addTab(new QWidget, QString::fromUtf8(caption));
        totales.setCols(3);
        tareas.setCols(24);
        articulos.setCols(101);
        otros.setCols(7);
        auto* capas = new QVBoxLayout(&ventana);
        for (QWidget* w : std::initializer_list<QWidget*>{&tabs, &tareas, &articulos, &otros, &totales})
            capas->addWidget(w);
        ventana.resize(800, 600);
        ventana.show();
        if (!QTest::qWaitForWindowExposed(&ventana)) qFatal("las grillas no se mostraron");
    }
    // `lineas` lines of as many different articles.
    void llena(int lineas = kLineas) {
        articulos.setRows(lineas + 1);
        for (int f = 1; f <= lineas; ++f) {
            articulos.setTextMatrix(f, 0, codigoArticulo(f).trimmed());
            articulos.setTextMatrix(f, 1, descripcion(f));
            articulos.setTextMatrix(f, 7, QString::number(f % 9 + 1));
        }
    }
};

// Totals by article over state.range(0) lines: the cost of a line should not
// grow with the length of the report. With `dibuja`, the figure also takes
// the drawing of the totals grid, as the user then sees it.
void totalesPorArticulo(benchmark::State& state, bool dibuja) {
    const int lineas = int(state.range(0));
    Grillas g;
    g.llena(lineas);
    ClsCmnCptes cptes;
    for (auto _ : state) {
        cptes.TotalizadorControl(&g.tareas, &g.articulos, &g.otros, g.totales, g.tabs, false, false);
        if (dibuja) g.totales.viewport()->repaint();
    }
    if (g.totales.Rows() < lineas) state.SkipWithError("faltan filas de totales");
    state.SetItemsProcessed(state.iterations() * lineas);
}
void BM_TotalesPorArticulo(benchmark::State& state) { totalesPorArticulo(state, false); }
void BM_TotalesPorArticuloDibujados(benchmark::State& state) { totalesPorArticulo(state, true); }

void BM_AgregaFilas(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto g = std::make_unique<Grillas>();
        g->articulos.setRows(2);
        state.ResumeTiming();
        for (int f = 0; f < kLineas; ++f) g->articulos.AddItem(codigoArticulo(f).trimmed());
        state.PauseTiming();
        g.reset();
        state.ResumeTiming();
    }
}

void BM_QuitaFilas(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto g = std::make_unique<Grillas>();
        g->llena();
        state.ResumeTiming();
        for (int f = 0; f < kLineas - 1; ++f) g->articulos.RemoveItem(1);
        state.PauseTiming();
        g.reset();
        state.ResumeTiming();
    }
}

// The first line of a grid of state.range(0) lines removed, and a line added
// at the end so the grid keeps its length: at 10 lines and at 10,000 the pair
// should cost the same.
void BM_QuitaPrimeraFila(benchmark::State& state) {
    const int lineas = int(state.range(0));
    Grillas g;
    g.articulos.setRows(lineas + 1);
    for (int f = 1; f <= lineas; ++f) {
        g.articulos.setTextMatrix(f, 0, codigoArticulo(f).trimmed());
        g.articulos.setTextMatrix(f, 1, descripcion(f));
    }
    int f = lineas;
    for (auto _ : state) {
        g.articulos.RemoveItem(1);
        g.articulos.AddItem(codigoArticulo(++f).trimmed());
    }
    if (g.articulos.Rows() != lineas + 1) state.SkipWithError("la grilla cambió de largo");
}

// A new line's check against every line of the grid (the code is in none).
void BM_ArticuloRepetido(benchmark::State& state) {
    Grillas g;
    g.llena();
    ClsCmnCptes cptes;
    for (auto _ : state) {
        qint32 fila = 0;
        benchmark::DoNotOptimize(cptes.ArticuloRepetido(g.articulos, QStringLiteral("NO-ESTA"), 0, fila));
    }
}

void BM_PintaFilas(benchmark::State& state) {
    Grillas g;
    g.llena();
    ClsCmnCptes cptes;
    for (auto _ : state)
        for (int f = 1; f <= kLineas; ++f) cptes.PintarFila(f, g.articulos, ClsCmnCptes::ColorGrupo);
}

}  // namespace

BENCHMARK(BM_BuscaArticuloCrudo)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond)->Apply(conMinMax);
BENCHMARK(BM_BuscaArticulo)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond)->Apply(conMinMax);
BENCHMARK(BM_ArticulosPorPrefijoCrudo)->Unit(benchmark::kMicrosecond)->Apply(conMinMax);
BENCHMARK(BM_ArticulosPorPrefijo)->Unit(benchmark::kMicrosecond)->Apply(conMinMax);
BENCHMARK(BM_ArticulosPorPrefijoSoloLike)->Unit(benchmark::kMicrosecond)->Apply(conMinMax);
BENCHMARK(BM_OrdenaDescripcionBinario)->Unit(benchmark::kMillisecond)->Apply(conMinMax);
BENCHMARK(BM_OrdenaDescripcion)->Unit(benchmark::kMillisecond)->Apply(conMinMax);
BENCHMARK(BM_RecorridoCrudoTodosLosArticulos)->Unit(benchmark::kMillisecond)->Apply(conMinMax);
BENCHMARK(BM_RecordsetTodosLosArticulos)->Unit(benchmark::kMillisecond)->Apply(conMinMax);
BENCHMARK(BM_ListaDeSeleccion)->Unit(benchmark::kMillisecond)->Apply(conMinMax);
BENCHMARK(BM_ListaDeSeleccionBusca)->Unit(benchmark::kMillisecond)->Apply(conMinMax);
BENCHMARK(BM_TotalesPorArticulo)->Arg(400)->Arg(4000)->Arg(40000)->Unit(benchmark::kMillisecond)->Apply(conMinMax);
BENCHMARK(BM_TotalesPorArticuloDibujados)
    ->Arg(400)
    ->Arg(4000)
    ->Arg(40000)
    ->Unit(benchmark::kMillisecond)
    ->Apply(conMinMax);
BENCHMARK(BM_AgregaFilas)->Unit(benchmark::kMillisecond)->Apply(conMinMax);
BENCHMARK(BM_QuitaFilas)->Unit(benchmark::kMillisecond)->Apply(conMinMax);
BENCHMARK(BM_QuitaPrimeraFila)->Arg(10)->Arg(10000)->Unit(benchmark::kMicrosecond)->Apply(conMinMax);
BENCHMARK(BM_ArticuloRepetido)->Unit(benchmark::kMillisecond)->Apply(conMinMax);
BENCHMARK(BM_PintaFilas)->Unit(benchmark::kMillisecond)->Apply(conMinMax);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SinCuadros::instala();
    empresa();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gConexion().Desconecta();
    return 0;
}
