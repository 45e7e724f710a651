// The pick list's search over 200,000 and 1,000,000 articles: from the text
// set in the search box of the shown list to its first page of rows on
// screen. Four searches: the beginning of a code found only near the end of
// the table, a word many descriptions hold, a text held only inside codes
// near the end, and words inside descriptions that about a hundred articles
// hold, spread over the whole table. The list asks the master's text index
// which articles may hold the text; the index is built when the company is,
// by searches as the first ones would build it, and its build time is given
// as "indice_s". Beside each, the raw side: the first page of rows holding
// the text, stepped straight through SQLite with its own (case-sensitive)
// instr, the fastest search for a contained text the engine has.
//
// The databases are built from the project's schema into a temporary folder
// on each run; nothing is kept.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <map>
#include <memory>

#include "base_cruda.h"
#include "common/utilidades.h"
#include "min_max.h"
#include "platform/db/conexion_bd.h"
#include "platform/visor/dialogo_seleccion.h"
#include "platform/visor/modelo_consulta.h"
#include "sin_cuadros.h"

namespace {

const char* const kSentencia = "select DESCRIPCION,IDARTICULO,codigobarra from V_MA_ARTICULOS";

const char* const kPalabras[] = {"Tornillo", "Tuerca",  "Cable", "Caño",   "Válvula", "Arandela", "Martillo",
                                 "Pinza",    "Cinta",   "Codo",  "Unión",  "Llave",   "Bisagra",  "Candado",
                                 "Lámpara",  "Enchufe", "Tubo",  "Grampa", "Pistón",  "Junta"};
const char* const kAdjetivos[] = {"acero",     "galvanizado", "plástico", "bronce",  "térmico",
                                  "eléctrico", "reforzado",   "común",    "cromado", "aluminio"};

QString codigoArticulo(int i) { return Utilidades::FormateaCodigo(QString::number(1000000 + i), 25); }
QString descripcion(int i) {
    return QString::fromUtf8(kPalabras[i % 20]) + u' ' + QString::fromUtf8(kAdjetivos[(i / 20) % 10]) + u' ' +
           QString::number(i % 997);
}
QString ean(int i) { return QStringLiteral("779%1").arg(i, 10, 10, QLatin1Char('0')); }

// What each search types, for a table of n articles.
QString texto(int busqueda, int n) {
    switch (busqueda) {
        case 0:  // the beginning of the code of an article near the end
            return QString::number(1000000 + n - 3).left(6);
        case 1:
            return QStringLiteral("reforzado");
        case 2:  // inside the codes of the last articles only
            return QString::number(1000000 + n - 3).mid(1, 6);
        default:  // inside the descriptions of one article in a thousand
            return QStringLiteral("cromado 996");
    }
}

// A company of n articles, built once per run and kept open.
class Empresa {
public:
    explicit Empresa(int n) {
        const QString nombre = QStringLiteral("lista%1").arg(n);
        creaBasesBench(dir_.path(), nombre);
        archivo_ = dir_.filePath(nombre + QStringLiteral(".db"));
        sqlite3* db = abreCruda(archivo_);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, codigobarra) VALUES (?1, ?2, ?3)",
                           -1, &st, nullptr);
        for (int i = 0; i < n; ++i) {
            bindText(st, 1, codigoArticulo(i));
            bindText(st, 2, descripcion(i));
            bindText(st, 3, ean(i));
            if (sqlite3_step(st) != SQLITE_DONE) qFatal("%s", sqlite3_errmsg(db));
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "ANALYZE", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        conexion.setServidor(QStringLiteral("local"));
        conexion.setBaseDatos(nombre);
        conexion.Conecta(false);
        if (!conexion.EstaConectada()) qFatal("%s", qPrintable(conexion.ErrorConexion()));
        QElapsedTimer reloj;
        reloj.start();
        // Each search indexes for about a second; the index answers once it holds every article.
        int busquedas = 0;
        while (conexion
                   .CondicionBusqueda(QStringLiteral("V_MA_ARTICULOS"), {QStringLiteral("DESCRIPCION")},
                                      QStringLiteral("zzz"), QString::fromUtf8(kSentencia))
                   .isEmpty())
            if (++busquedas > n / 1000) qFatal("el índice de búsqueda de artículos no se construyó");
        segundosIndice = reloj.elapsed() / 1000.0;
    }
    const QString& archivo() const { return archivo_; }
    Db::ConexionBD conexion;
    double segundosIndice = 0;

private:
    QTemporaryDir dir_;
    QString archivo_;
};

std::map<int, std::unique_ptr<Empresa>> gEmpresas;

Empresa& empresa(int n) {
    auto& e = gEmpresas[n];
    if (!e) e = std::make_unique<Empresa>(n);
    return *e;
}

// The list over every article is shown; the text set in its search box; the
// step ends when the list has painted the rows it found.
void BM_BuscaEnLista(benchmark::State& state) {
    const int n = int(state.range(0));
    const QString buscado = texto(int(state.range(1)), n);
    Empresa& e = empresa(n);
    int filas = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto* modelo = new Visor::ModeloConsulta(e.conexion, QString::fromUtf8(kSentencia));
        Visor::DialogoSeleccion dialogo(QStringLiteral("Artículos"), modelo, 1);
        dialogo.show();
        if (!QTest::qWaitForWindowExposed(&dialogo)) state.SkipWithError("la lista no se mostró");
        auto* caja = dialogo.findChild<QLineEdit*>(QStringLiteral("txtBuscar"));
        state.ResumeTiming();
        caja->setText(buscado);
        QCoreApplication::processEvents();
        filas = dialogo.FilasVisibles();
        state.PauseTiming();
        dialogo.close();
        state.ResumeTiming();
    }
    if (filas == 0) state.SkipWithError("la búsqueda no dio filas");
    state.counters["filas"] = filas;
    state.counters["indice_s"] = e.segundosIndice;
}

// The raw side: the first page of rows holding the text, with the engine's instr.
void BM_BuscaEnListaCrudo(benchmark::State& state) {
    const int n = int(state.range(0));
    const QByteArray buscado = texto(int(state.range(1)), n).toUtf8();
    sqlite3* db = abreCruda(empresa(n).archivo(), SQLITE_OPEN_READONLY);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT DESCRIPCION, IDARTICULO, codigobarra FROM V_MA_ARTICULOS WHERE instr(DESCRIPCION, ?1) "
                       "OR instr(IDARTICULO, ?1) OR instr(codigobarra, ?1)",
                       -1, &st, nullptr);
    int filas = 0;
    for (auto _ : state) {
        sqlite3_bind_text(st, 1, buscado.constData(), int(buscado.size()), SQLITE_STATIC);
        filas = 0;
        while (filas < Visor::ModeloConsulta::kPagina && sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < 3; ++c) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
            ++filas;
        }
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    if (filas == 0) state.SkipWithError("la búsqueda no dio filas");
    state.counters["filas"] = filas;
}

void casos(benchmark::internal::Benchmark* b) {
    b->ArgNames({"articulos", "busqueda"});
    for (int n : {200000, 1000000})
        for (int busqueda = 0; busqueda < 4; ++busqueda) b->Args({n, busqueda});
    b->Unit(benchmark::kMillisecond)->Apply(conMinMax);
}

BENCHMARK(BM_BuscaEnListaCrudo)->Apply(casos);
BENCHMARK(BM_BuscaEnLista)->Apply(casos);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SinCuadros::instala();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gEmpresas.clear();
    return 0;
}
