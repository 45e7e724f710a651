// The whole save of a consumption report as the user waits for it: the
// toolbar's "GRABAR" on the shown window, with a report of 200 and of 1,000
// typed lines (print off), over the demo company grown by 5,000 articles
// with stock. Beside it, raw prepared INSERTs of exactly the rows that save
// writes (every table it adds rows to, the balance triggers firing as they
// do for the program), in one transaction, committed, on a connection kept
// for the run; each side saves once before it is timed. Goals: 200 lines
// within 1.5x of their raw inserts; 1,000 lines within 3x. Beside those, the
// same inserts after the reads the save makes before it writes its first
// movement (its checks of the header, the master rows and the balances of
// its articles, the posting's own look-ups), each exactly as that save sent
// it to the engine, prepared once and stepped to its last row, inside or
// outside the transaction as the save ran it (but its look for the report's
// own movements, which a new report does not have yet): the work any save of
// those lines must have the engine do. Beside them,
// 1,500 saves of 200 lines one after the other, with what the process holds
// after 100, 500, 1,000 and 1,500 of them, in KB: its anonymous memory as the
// system counts it (RssAnon), the heap in use, the heap outside SQLite, the
// pages of SQLite's caches, and what SQLite holds besides them (its
// statements and schemas, the caches' own tables). SQLite's page caches
// grow with the database up to their configured size (the company's 64 MB)
// and carry the first two with them; the heap outside SQLite stays flat from
// the first hundred saves on.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <cstring>
#include <map>
#include <mutex>
#include <regex>
#include <string>
#include <vector>

#include "base_cruda.h"
#include "common/globals.h"
#include "common/inicia_sistema.h"
#include "consumption_report/frm_mv_fermiat.h"
#include "min_max.h"
#include "platform/ui/barnix.h"
#include "platform/ui/check_box.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/text_box.h"
#include "sin_cuadros.h"
#include "tests/support/heap_en_uso.h"

namespace {

constexpr int kArticulos = 5000;

QString articulo(int i) { return QStringLiteral("SAVE%1").arg(i, 5, 10, QLatin1Char('0')); }

// The demo databases with the articles and an opening stock of each.
class Datos {
public:
    Datos() {
        creaBasesDemoBench(dir_.path());
        sqlite3* db = abreCruda(archivo());
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        escribeArticulosConStock(db, kArticulos, articulo);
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

// The window started as the program starts it, and shown.
FrmMvFermiat& ventana() {
    datos();
    if (!FrmMvFermiat::existe()) {
        ModGlobal::setLineaComandoProceso(
            QStringLiteral("@Server=local;@DbName=demo;@Usuario=demo;@Password=demo;@UsuarioLogeado=DEMO;@Caja=1;"));
        FrmMvFermiat& w = FrmMvFermiat::instancia();
        if (!w.Form_Load()) qFatal("la ventana no arrancó");
        w.show();
        if (!QTest::qWaitForWindowExposed(&w)) qFatal("la ventana no se mostró");
    }
    return FrmMvFermiat::instancia();
}

// A report of `lineas` typed lines, one unit of a different article each, as
// the user leaves it before the save: the header filled, the lines entered.
void llenaParte(FrmMvFermiat& w, int lineas) {
    for (const auto& [campo, valor] : {std::pair{"IdDeposito", "1"}, {"IdMotivoStock", "1"}, {"IdTecnico", "1"}})
        w.Campo(QString::fromLatin1(campo))->setText(QString::fromLatin1(valor));
    w.ChkImprimir->setValue(Ui::CheckBox::vbUnchecked);
    w.CmdBuscar->setEnabled(true);
    QTest::mouseClick(w.CmdBuscar, Qt::LeftButton);
    Ui::FlexGrid& g = *w.MSFlexGrid2;
    g.setRows(lineas + 1);
    for (int r = 1; r <= lineas; ++r) {
        g.setTextMatrix(r, 0, articulo((r * 7) % kArticulos));
        g.setTextMatrix(r, 7, QStringLiteral("1"));
    }
}

// The next free row id of every table of the company database.
std::map<QString, qint64> marcas(sqlite3* db) {
    std::map<QString, qint64> m;
    sqlite3_stmt* tablas = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'", -1,
                       &tablas, nullptr);
    while (sqlite3_step(tablas) == SQLITE_ROW) {
        const QString t = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(tablas, 0)));
        sqlite3_stmt* st = nullptr;
        const QByteArray sql = "SELECT IFNULL(MAX(rowid), 0) FROM \"" + t.toUtf8() + '"';
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            m[t] = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_finalize(tablas);
    return m;
}

// The rows one save added to one table, as the engine stores them, without
// the table's own row id: the raw side inserts them as new rows.
struct Tabla {
    QByteArray insert;
    std::vector<std::vector<sqlite3_value*>> filas;
};

// The connections SQLite opens while the window loads, as it opens them: the
// program's own is found among them by its file.
struct Conexiones {
    std::mutex m;
    std::vector<sqlite3*> abiertas;
    static Conexiones& todas() {
        static Conexiones c;
        return c;
    }
    static int anota(sqlite3* db, const char**, const sqlite3_api_routines*) {
        std::lock_guard l(todas().m);
        todas().abiertas.push_back(db);
        return SQLITE_OK;
    }
};

// One read the save sent to the engine: its text with the values it was
// bound to, and whether it ran inside the save's transaction.
struct Lectura {
    QByteArray sql;
    bool enTransaccion = false;
};

// What the save sent to the engine on the window's thread, in order, up to
// its first movement row.
struct Captura {
    std::vector<Lectura> lecturas;
    bool escribio = false;
    static int sentencia(unsigned, void* ctx, void* p, void* x) {
        auto& c = *static_cast<Captura*>(ctx);
        const char* texto = static_cast<const char*>(x);
        // A trigger's own statements run inside the statement that fired it.
        if (c.escribio || QThread::currentThread() != qApp->thread() || !texto || std::strncmp(texto, "--", 2) == 0)
            return 0;
        auto* st = static_cast<sqlite3_stmt*>(p);
        const QByteArray sql = QByteArray(sqlite3_sql(st)).trimmed();
        const QByteArray inicio = sql.left(12).toUpper();
        if (inicio.startsWith("INSERT") && sql.toUpper().contains("V_MV_STOCK")) {
            c.escribio = true;
            return 0;
        }
        // Reads only; the database class's look at the schema is its own.
        // The movements of the report itself are not read again: a new
        // report has none yet, while the raw side writes the same voucher's
        // rows again on every pass and would find them all.
        if (!(inicio.startsWith("SELECT") || inicio.startsWith("WITH")) || sql.contains("sqlite_master") ||
            sql.toUpper().contains("FROM V_MV_STOCK"))
            return 0;
        char* expandida = sqlite3_expanded_sql(st);
        if (!expandida) return 0;
        c.lecturas.push_back({QByteArray(expandida), sqlite3_get_autocommit(sqlite3_db_handle(st)) == 0});
        sqlite3_free(expandida);
        return 0;
    }
};

// The program's connections to the company file.
std::vector<sqlite3*> conexionesDelPrograma() {
    const QString archivo = QFileInfo(datos().archivo()).canonicalFilePath();
    std::vector<sqlite3*> suyas;
    std::lock_guard l(Conexiones::todas().m);
    for (sqlite3* db : Conexiones::todas().abiertas) {
        const char* f = sqlite3_db_filename(db, "main");
        if (f && QFileInfo(QString::fromUtf8(f)).canonicalFilePath() == archivo) suyas.push_back(db);
    }
    return suyas;
}

// The reads of the save of each size, as `filasDeLaGrabacion` saw them.
std::map<int, std::vector<Lectura>>& lecturasHechas() {
    static std::map<int, std::vector<Lectura>> hechas;
    return hechas;
}

// What a save of `lineas` lines writes: every table that gained rows, but
// the balances, which the movement triggers keep.
std::vector<Tabla>& filasDeLaGrabacion(int lineas) {
    static std::map<int, std::vector<Tabla>> hechas;
    auto it = hechas.find(lineas);
    if (it != hechas.end()) return it->second;
    std::vector<Tabla>& tablas = hechas[lineas];
    FrmMvFermiat& w = ventana();
    sqlite3* db = abreCruda(datos().archivo(), SQLITE_OPEN_READONLY);
    const auto antes = marcas(db);
    llenaParte(w, lineas);
    Captura captura;
    const std::vector<sqlite3*> delPrograma = conexionesDelPrograma();
    for (sqlite3* c : delPrograma) sqlite3_trace_v2(c, SQLITE_TRACE_STMT, &Captura::sentencia, &captura);
    w.Barnix1->Boton(QStringLiteral("GRABAR"))->trigger();
    for (sqlite3* c : delPrograma) sqlite3_trace_v2(c, 0, nullptr, nullptr);
    lecturasHechas()[lineas] = std::move(captura.lecturas);
    // With MUESTRA_LECTURAS set, the reads the raw side repeats are listed
    // (1 ahead of those inside the transaction).
    if (qEnvironmentVariableIsSet("MUESTRA_LECTURAS"))
        for (const Lectura& l : lecturasHechas()[lineas])
            fprintf(stderr, "%d %.400s\n", l.enTransaccion, l.sql.constData());
    for (const auto& [tabla, marca] : marcas(db)) {
        if (tabla.startsWith(QLatin1String("STK_"), Qt::CaseInsensitive)) continue;
        const auto a = antes.find(tabla);
        if (a == antes.end() || a->second == marca) continue;
        const QByteArray nombre = '"' + tabla.toUtf8() + '"';
        sqlite3_stmt* st = nullptr;
        const QByteArray select = "SELECT * FROM " + nombre + " WHERE rowid > " + QByteArray::number(a->second);
        sqlite3_prepare_v2(db, select.constData(), -1, &st, nullptr);
        // The row id's own column (an INTEGER PRIMARY KEY) is left to the engine.
        std::vector<int> columnas;
        QByteArray lista, marcasSql;
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            const char* tipo = nullptr;
            int noNulo = 0, clave = 0, autoinc = 0;
            sqlite3_table_column_metadata(db, nullptr, tabla.toUtf8().constData(), sqlite3_column_name(st, c), &tipo,
                                          nullptr, &noNulo, &clave, &autoinc);
            if (clave && tipo && qstricmp(tipo, "INTEGER") == 0) continue;
            columnas.push_back(c);
            lista += (lista.isEmpty() ? "" : ",") + QByteArray('"' + QByteArray(sqlite3_column_name(st, c)) + '"');
            marcasSql += marcasSql.isEmpty() ? "?" : ",?";
        }
        Tabla t;
        t.insert = "INSERT INTO " + nombre + " (" + lista + ") VALUES (" + marcasSql + ")";
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::vector<sqlite3_value*> fila;
            for (int c : columnas) fila.push_back(sqlite3_value_dup(sqlite3_column_value(st, c)));
            t.filas.push_back(std::move(fila));
        }
        sqlite3_finalize(st);
        tablas.push_back(std::move(t));
    }
    sqlite3_close(db);
    return tablas;
}

// What a save of `lineas` lines read before it wrote.
std::vector<Lectura>& lecturasDeLaGrabacion(int lineas) {
    filasDeLaGrabacion(lineas);
    return lecturasHechas()[lineas];
}

void BM_Grabacion_Ventana(benchmark::State& state) {
    FrmMvFermiat& w = ventana();
    const int lineas = int(state.range(0));
    QAction* grabar = w.Barnix1->Boton(QStringLiteral("GRABAR"));
    // One save before the timing, as the raw side's one pass.
    llenaParte(w, lineas);
    grabar->trigger();
    for (auto _ : state) {
        state.PauseTiming();
        llenaParte(w, lineas);
        state.ResumeTiming();
        grabar->trigger();
        state.PauseTiming();
        // A saved report leaves the window on a fresh one, without lines.
        if (w.MSFlexGrid2->TextMatrix(1, 0).trimmed() == articulo(7 % kArticulos)) {
            state.SkipWithError("el parte no se grabó");
            return;
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * lineas);
}

// Whether the run's filter takes the memory benchmark, read as the library
// reads it: a regular expression on the benchmark's name, "-" ahead to leave
// out what it matches, "all" or nothing for every benchmark.
bool correLaMemoria() {
    std::string filtro = benchmark::GetBenchmarkFilter();
    if (filtro.empty() || filtro == "all") return true;
    const bool fuera = filtro.front() == '-';
    if (fuera) filtro.erase(0, 1);
    return std::regex_search("BM_Grabacion_Memoria/iterations:1/real_time", std::regex(filtro, std::regex::extended)) !=
           fuera;
}

void BM_Grabacion_Memoria(benchmark::State& state) {
    if (!CuentaHeapDeSqlite::instalada) {
        state.SkipWithError("SQLite empezó antes de contar su memoria");
        return;
    }
    FrmMvFermiat& w = ventana();
    QAction* grabar = w.Barnix1->Boton(QStringLiteral("GRABAR"));
    constexpr int kLineas = 200;
    const int marcas[] = {100, 500, 1000, 1500};
    for (auto _ : state) {
        int hechas = 0;
        for (int marca : marcas) {
            for (; hechas < marca; ++hechas) {
                llenaParte(w, kLineas);
                grabar->trigger();
            }
            // The pages SQLite's caches hold, as it counts them.
            sqlite3_int64 paginas = 0, maximo = 0;
            sqlite3_status64(SQLITE_STATUS_PAGECACHE_OVERFLOW, &paginas, &maximo, 0);
            const std::string n = std::to_string(marca);
            state.counters["rss_kb_" + n] = MemoriaRetenida() / 1024;
            state.counters["heap_kb_" + n] = double(HeapEnUso()) / 1024;
            state.counters["sin_sqlite_kb_" + n] = double(HeapFueraDeSqlite()) / 1024;
            state.counters["paginas_kb_" + n] = double(paginas) / 1024;
            state.counters["sqlite_sin_paginas_kb_" + n] = double(sqlite3_memory_used() - paginas) / 1024;
        }
    }
}

// The raw side of a save: the reads first when `conLecturas` (those the
// save ran outside its transaction before BEGIN, the rest after it), each
// stepped to its last row with every column of every row taken as its type
// gives it, then the inserts, committed.
void grabacionCruda(benchmark::State& state, bool conLecturas) {
    const std::vector<Tabla>& tablas = filasDeLaGrabacion(int(state.range(0)));
    const std::vector<Lectura> ninguna;
    const std::vector<Lectura>& lecturas = conLecturas ? lecturasDeLaGrabacion(int(state.range(0))) : ninguna;
    if (conLecturas && lecturas.empty()) {
        state.SkipWithError("la grabación no leyó nada");
        return;
    }
    sqlite3* db = conexionCruda(datos().archivo());
    std::vector<sqlite3_stmt*> inserts, selects;
    const auto prepara = [&](const QByteArray& sql, std::vector<sqlite3_stmt*>& en) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
            state.SkipWithError(sqlite3_errmsg(db));
            return false;
        }
        en.push_back(st);
        return true;
    };
    const auto finaliza = [&] {
        for (sqlite3_stmt* st : inserts) sqlite3_finalize(st);
        for (sqlite3_stmt* st : selects) sqlite3_finalize(st);
    };
    for (const Tabla& t : tablas)
        if (!prepara(t.insert, inserts)) return finaliza();
    for (const Lectura& l : lecturas)
        if (!prepara(l.sql, selects)) return finaliza();
    size_t filas = 0, leidas = 0;
    const auto lee = [&](bool enTransaccion) {
        for (size_t i = 0; i < lecturas.size(); ++i) {
            if (lecturas[i].enTransaccion != enTransaccion) continue;
            sqlite3_stmt* st = selects[i];
            const int columnas = sqlite3_column_count(st);
            sqlite3_int64 enteros = 0;
            double reales = 0;
            size_t bytes = 0;
            while (sqlite3_step(st) == SQLITE_ROW) {
                ++leidas;
                for (int c = 0; c < columnas; ++c) switch (sqlite3_column_type(st, c)) {
                        case SQLITE_INTEGER:
                            enteros += sqlite3_column_int64(st, c);
                            break;
                        case SQLITE_FLOAT:
                            reales += sqlite3_column_double(st, c);
                            break;
                        case SQLITE_TEXT:
                        case SQLITE_BLOB:
                            bytes += size_t(sqlite3_column_bytes(st, c)) + (sqlite3_column_text(st, c) ? 1 : 0);
                            break;
                        default:
                            break;
                    }
            }
            sqlite3_reset(st);
            benchmark::DoNotOptimize(enteros);
            benchmark::DoNotOptimize(reales);
            benchmark::DoNotOptimize(bytes);
        }
    };
    const auto graba = [&](const char* fin) {
        leidas = 0;
        lee(false);
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        lee(true);
        filas = 0;
        for (size_t i = 0; i < tablas.size(); ++i)
            for (const auto& fila : tablas[i].filas) {
                for (size_t c = 0; c < fila.size(); ++c) sqlite3_bind_value(inserts[i], int(c + 1), fila[c]);
                if (sqlite3_step(inserts[i]) != SQLITE_DONE) {
                    state.SkipWithError(sqlite3_errmsg(db));
                    sqlite3_reset(inserts[i]);
                    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
                    return false;
                }
                sqlite3_reset(inserts[i]);
                ++filas;
            }
        sqlite3_exec(db, fin, nullptr, nullptr, nullptr);
        return true;
    };
    // One pass before the timing, as the program's side saves once; undone.
    if (graba("ROLLBACK"))
        for (auto _ : state)
            if (!graba("COMMIT")) break;
    state.counters["filas"] = double(filas);
    if (conLecturas) {
        state.counters["lecturas"] = double(lecturas.size());
        state.counters["filas_leidas"] = double(leidas);
    }
    finaliza();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Grabacion_InsertsCrudos(benchmark::State& state) { grabacionCruda(state, false); }

void BM_Grabacion_LecturasEInsertsCrudos(benchmark::State& state) { grabacionCruda(state, true); }

}  // namespace

BENCHMARK(BM_Grabacion_Ventana)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(conMinMax);
BENCHMARK(BM_Grabacion_Memoria)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_Grabacion_InsertsCrudos)
    ->Arg(200)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Apply(conMinMax);
BENCHMARK(BM_Grabacion_LecturasEInsertsCrudos)
    ->Arg(200)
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
    // Before anything opens a database, so that every block SQLite takes is
    // counted; only when the memory is measured, since the count costs the
    // engine a little on every block and the timed saves run as the program
    // does.
    if (correLaMemoria()) CuentaHeapDeSqlite::instala();
    // The connections the window opens as it loads are the program's: they
    // stay open for the run.
    datos();
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(&Conexiones::anota));
    ventana();
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&Conexiones::anota));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    FrmMvFermiat::libera();
    gConexion().Desconecta();
    return 0;
}
