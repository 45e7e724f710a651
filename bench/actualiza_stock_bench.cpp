// Posting a consumption report of 200 and of 1,000 lines (a quarter of them
// over two lots) into a company database of 50,000 articles and 500,000
// movement rows, against raw prepared INSERTs of exactly the rows the
// posting writes, on the same tables (their balance triggers included), in
// one transaction each. Also the balance of one article, through
// Stock::ControlStock and through a raw prepared SELECT. Each side works
// once before it is timed, the raw side on a connection kept for the run, as
// the program keeps its own. Goals: the posting within 2x of the raw
// inserts; the balance under 1 ms.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QVariant>
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "base_cruda.h"
#include "common/globals.h"
#include "min_max.h"
#include "platform/db/conexion_bd.h"
#include "platform/db/schema_setup.h"
#include "platform/db/sqlite_extension.h"
#include "platform/ui/flex_grid.h"
#include "sin_cuadros.h"
#include "stock_posting/stock.h"
#include "voucher_class/cls_cmn_cptes.h"

namespace {

// The seeding loop relies on the movements being a whole multiple of the articles: i % kArticulos
// picks the article and i / kArticulos the round, here 0 to 9.
constexpr int kArticulos = 50000;
constexpr int kMovimientos = 500000;
// The balances asked once before a balance's timing, on each side.
constexpr int kCalientes = 1000;
// Closes each lot name in the report's lot list, as in "|L1", this character, "|L2", this
// character, "|".
const QChar Y = QChar(255);

// Gives the code without padding, so 42 becomes ART000042. Code that writes or reads the tables
// directly must pad it to 25 characters itself.
QString articulo(int i) { return QStringLiteral("ART%1").arg(i, 6, 10, QLatin1Char('0')); }

// The company database "bench" built from the project's schema, with the
// articles, the voucher type and the movements.
class Datos {
public:
    // Works in two stages: a raw SQLite connection fills the tables and is closed, then the
    // program's global connection opens the same database. A failure to create the database
    // returns early with the message kept in error_, which each benchmark reports through ok().
    Datos() {
        qputenv("FERMIAT_DATA", QFile::encodeName(dir_.path()));
        Db::OpcionesBases opciones;
        opciones.empresa = QStringLiteral("bench");
        QString mensaje;
        ok_ = Db::creaBasesDeDatos(dir_.path(), QStringLiteral(FERMIAT_SOURCE_DIR "/db"), opciones, &mensaje);
        if (!ok_) {
            error_ = mensaje.toStdString();
            return;
        }
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(dir_.filePath(QStringLiteral("bench.db"))).constData(), &db);
        Db::registerSqliteExtension(db);
        // One transaction holds all the seeding; otherwise SQLite would commit each of the 550,000
        // inserts on its own.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_exec(db,
                     "INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, SISTEMA, ES) VALUES ('PE  ', 1, 'STOCK', 'S');"
                     "INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('PIVA', '21');",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt* art = nullptr;
        sqlite3_prepare_v2(
            db,
            "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD, Costo, CUENTAPROVEEDOR, USALOTE) "
            "VALUES (?1, ?2, 'UN', ?3, '2000001', ?4)",
            -1, &art, nullptr);
        // Costs run from 100 to 999 and every fourth article is kept by lot: article 904 costs 104
        // and uses lots, article 905 costs 105 and does not.
        for (int i = 0; i < kArticulos; ++i) {
            const QByteArray codigo = articulo(i).leftJustified(25).toUtf8();
            const QByteArray desc = QStringLiteral("Artículo de prueba %1").arg(i).toUtf8();
            sqlite3_bind_text(art, 1, codigo.constData(), int(codigo.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(art, 2, desc.constData(), int(desc.size()), SQLITE_TRANSIENT);
            sqlite3_bind_double(art, 3, 100 + i % 900);
            sqlite3_bind_int(art, 4, i % 4 == 0);
            sqlite3_step(art);
            sqlite3_reset(art);
        }
        sqlite3_finalize(art);
        // Ten movements per article: opening stock, and issues of earlier
        // reports; a quarter of the articles by lot.
        sqlite3_stmt* mov = nullptr;
        // Parameter 6 is bound once and fills both Cantidad and CantidadUD, so the two quantities
        // of a row are equal.
        sqlite3_prepare_v2(db,
                           "INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, Secuencia, fecha, IdDeposito, "
                           "IdArticulo, Descripcion, NroLote, IdUnidad, Cantidad, CantidadUD, IdUnidadBase, "
                           "IdMotivoStock, Costo, UNEGOCIO) VALUES (?1, ?2, 0, ?3, '2026-01-02 00:00:00', '   1', ?4, "
                           "'Movimiento', ?5, 'UN  ', ?6, ?6, 'UN  ', 'CONS', 100, '   1')",
                           -1, &mov, nullptr);
        // The first two rounds bring in 1000 each and the other eight take out 1 each, so an
        // article ends with 1992. In a lot article even rounds go to L1 and odd ones to L2, which
        // leaves 996 in each, ample for the 3 and 2 units a report line takes.
        for (int i = 0; i < kMovimientos; ++i) {
            const int a = i % kArticulos;
            const bool entrada = i < kArticulos * 2;
            const QByteArray tc = (entrada ? QStringLiteral("AJP ") : QStringLiteral("PE  ")).toUtf8();
            // Twenty movements share a voucher: i = 45 gives 000100000003X with sequence 6. The
            // change from AJP to PE falls at i = 100000, a multiple of 20, so no voucher mixes the
            // two types.
            const QByteArray cpte = QStringLiteral("0001%1X").arg(i / 20 + 1, 8, 10, QLatin1Char('0')).toUtf8();
            const QByteArray codigo = articulo(a).leftJustified(25).toUtf8();
            const QByteArray lote = QStringLiteral("L%1").arg(i / kArticulos % 2 + 1).leftJustified(25).toUtf8();
            sqlite3_bind_text(mov, 1, tc.constData(), int(tc.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(mov, 2, cpte.constData(), int(cpte.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(mov, 3, i % 20 + 1);
            sqlite3_bind_text(mov, 4, codigo.constData(), int(codigo.size()), SQLITE_TRANSIENT);
            // sqlite3_reset keeps the bound values, so an article without lots must bind null
            // explicitly or its row would carry the lot of an earlier one.
            if (a % 4 == 0)
                sqlite3_bind_text(mov, 5, lote.constData(), int(lote.size()), SQLITE_TRANSIENT);
            else
                sqlite3_bind_null(mov, 5);
            sqlite3_bind_double(mov, 6, entrada ? 1000 : -1);
            sqlite3_step(mov);
            sqlite3_reset(mov);
        }
        sqlite3_finalize(mov);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);

        Db::ConexionBD& c = gConexion();
        c.setServidor(QStringLiteral("local"));
        c.setBaseDatos(QStringLiteral("bench"));
        c.setUsuario(QStringLiteral("DEMO"));
        c.Conecta(false);
        // From here ok_ tells whether the program's connection opened, no longer whether the
        // database was created.
        ok_ = c.EstaConectada();
        if (!ok_) error_ = c.ErrorConexion().toStdString();
        // The same padded business unit that the seeded movements carry in UNEGOCIO.
        gUnidadNegocio = QStringLiteral("   1");
        gIdCaja = QStringLiteral("1");
    }
    // Marks the benchmark as skipped when the setup failed; the caller must then return before
    // touching the database.
    bool ok(benchmark::State& state) const {
        if (!ok_) state.SkipWithError(error_.c_str());
        return ok_;
    }
    QString archivo() const { return dir_.filePath(QStringLiteral("bench.db")); }

private:
    // Removes the folder and the database in it when the object is destroyed, which for the static
    // in datos() is at program exit.
    QTemporaryDir dir_;
    bool ok_ = false;
    std::string error_;
};

// The database is built on the first call and shared by all the benchmarks, so each one has to
// leave it as it found it.
Datos& datos() {
    static Datos d;
    return d;
}

// A report of n lines, one article each; every fourth line (a lot article)
// takes its quantity from two lots.
std::unique_ptr<Ui::FlexGrid> parte(int lineas) {
    // Row 0 is left for the headings; the report's lines are rows 1 to lineas.
    auto g = std::make_unique<Ui::FlexGrid>();
    g->setCols(101);
    g->setRows(lineas + 1);
    for (int r = 1; r <= lineas; ++r) {
        const int a = (r * 37) % kArticulos;
        const int lote = (a / 4) * 4;  // the lot article nearest below
        const bool porLote = r % 4 == 0;
        g->setTextMatrix(r, 0, articulo(porLote ? lote : (a % 4 == 0 ? a + 1 : a)));
        g->setTextMatrix(r, 1, QStringLiteral("Artículo de prueba"));
        g->setTextMatrix(r, 5, QStringLiteral("UN"));
        g->setTextMatrix(r, 7, QStringLiteral("5"));
        g->setTextMatrix(r, 14, QStringLiteral("120.5"));
        g->setTextMatrix(r, 34, QStringLiteral("OT  000100000042X 0"));
        g->setTextMatrix(r, 35, QString::number(r));
        g->setTextMatrix(r, 41, QStringLiteral("UN"));
        g->setTextMatrix(r, 19, QStringLiteral("0"));
        g->setTextMatrix(r, 20, porLote ? QStringLiteral("-1") : QStringLiteral("0"));
        g->setTextMatrix(r, 61, QStringLiteral("0"));
        if (porLote) {
            // Columns 21 and 22 are read side by side: L1 gives 3 and L2 gives 2, which add up to
            // the 5 of column 7. The two lists and that quantity have to change together.
            g->setTextMatrix(r, 21, QStringLiteral("|L1") + Y + QStringLiteral("|L2") + Y + u'|');
            g->setTextMatrix(r, 22, QStringLiteral("|3|2|"));
        }
    }
    return g;
}

// The voucher number begins with 0009 while the seeded ones begin with 0001, so filasDelParte can
// find the posted rows by type and number alone.
ClsCmnCptes::ArgumentosStock argumentos() {
    ClsCmnCptes::ArgumentosStock a;
    a.TC = QStringLiteral("PE");
    a.SucNroLetra = QStringLiteral("000900000001X");
    a.IdComplemento = QStringLiteral("0");
    a.fecha = QStringLiteral("14/12/2026");
    a.IdDeposito = QStringLiteral("1");
    a.IdMotivoStock = QStringLiteral("CONS");
    a.TcOrigen = QStringLiteral("ELDELGRID");
    a.ComprobanteOrigen = QStringLiteral("ELDELGRID");
    a.IdTecnico = QStringLiteral("7");
    return a;
}

void BM_ActualizaStock(benchmark::State& state) {
    if (!datos().ok(state)) return;
    const int lineas = int(state.range(0));
    ClsCmnCptes cls;
    Db::Connection& c = gConexion().Conexion();
    // The report and its arguments are made and dropped outside the timing:
    // only the posting is measured, as only the inserts are on the raw side.
    std::unique_ptr<Ui::FlexGrid> g;
    // Renewed together with the grid for every posting, so no pass starts from what the previous
    // one left in it, HayError included.
    ClsCmnCptes::ArgumentosStock a;
    // One posting before the timing, as the raw side's one pass.
    g = parte(lineas);
    a = argumentos();
    c.BeginTrans();
    cls.ActualizaStock(*g, a);
    c.RollbackTrans();
    for (auto _ : state) {
        state.PauseTiming();
        g = parte(lineas);
        a = argumentos();
        state.ResumeTiming();
        c.BeginTrans();
        cls.ActualizaStock(*g, a);
        // The rollback stays out of the timing, as on the raw side, and gives every pass the same
        // starting tables. It comes before the error check, so a failed posting is undone too.
        state.PauseTiming();
        c.RollbackTrans();
        if (a.HayError) {
            state.SkipWithError("la corrida dio error");
            return;
        }
        state.ResumeTiming();
    }
    // Counts report lines, not rows written, just as the raw side does, so the two rates can be
    // compared.
    state.SetItemsProcessed(state.iterations() * lineas);
}

// The rows one posting of the report writes, column by column, as the
// database returns them.
struct Filas {
    // Each row of valores follows the order of columnas: valores[r][i] belongs to columnas[i].
    std::vector<QString> columnas;
    std::vector<std::vector<QVariant>> valores;
};

// Gets the rows by really posting the report inside a transaction, reading them back and rolling
// back. The result is kept per line count because the benchmark library may call a benchmark
// function several times while it settles the number of iterations.
Filas filasDelParte(int lineas) {
    static std::map<int, Filas> hechas;
    auto it = hechas.find(lineas);
    if (it != hechas.end()) return it->second;
    Filas f;
    ClsCmnCptes cls;
    Db::Connection& c = gConexion().Conexion();
    auto g = parte(lineas);
    auto a = argumentos();
    c.BeginTrans();
    cls.ActualizaStock(*g, a);
    Db::RecordsetPtr rs;
    gConexion().AbreRecordset(
        QStringLiteral("SELECT * FROM V_MV_STOCK WHERE TC = 'PE' AND IdComprobante = '000900000001X' "
                       "ORDER BY Secuencia"),
        rs);
    // The ID column is left out, so the raw insert does not name it and repeats no identifier.
    for (int i = 0; i < rs->FieldCount(); ++i)
        if (rs->FieldName(i).compare(QStringLiteral("ID"), Qt::CaseInsensitive) != 0)
            f.columnas.push_back(rs->FieldName(i));
    for (; !rs->Eof(); rs->MoveNext()) {
        std::vector<QVariant> fila;
        for (const QString& col : f.columnas) fila.push_back(rs->Fields(col));
        f.valores.push_back(std::move(fila));
    }
    // The recordset is released first, so nothing is still reading the rows that the rollback
    // undoes.
    rs.reset();
    c.RollbackTrans();
    hechas[lineas] = f;
    return f;
}

void BM_InsertsCrudos(benchmark::State& state) {
    if (!datos().ok(state)) return;
    // This posting is rolled back before the raw connection begins to write; SQLite admits one
    // writer at a time.
    const Filas f = filasDelParte(int(state.range(0)));
    sqlite3* db = conexionCruda(datos().archivo());
    // Two columns TC and Fecha would give INSERT INTO V_MV_STOCK (TC,Fecha) VALUES (?,?), with the
    // parameters in the order of columnas.
    QString sql = QStringLiteral("INSERT INTO V_MV_STOCK (");
    QString marcas;
    for (size_t i = 0; i < f.columnas.size(); ++i) {
        sql += (i ? QStringLiteral(",") : QString()) + f.columnas[i];
        marcas += (i ? QStringLiteral(",?") : QStringLiteral("?"));
    }
    sql += QStringLiteral(") VALUES (") + marcas + u')';
    sqlite3_stmt* st = nullptr;
    const QByteArray sqlUtf8 = sql.toUtf8();
    sqlite3_prepare_v2(db, sqlUtf8.constData(), -1, &st, nullptr);
    // The values as the engine stores them (dates as their ISO text).
    std::vector<std::vector<QByteArray>> textos(f.valores.size());
    // Converting here keeps the cost out of the timing. These byte arrays must also outlive the
    // statement's use, since they are bound as SQLITE_STATIC and SQLite does not copy them.
    for (size_t r = 0; r < f.valores.size(); ++r)
        for (const QVariant& v : f.valores[r])
            textos[r].push_back(v.typeId() == QMetaType::QDateTime
                                    ? v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toUtf8()
                                    : v.toString().toUtf8());
    // Leaves its transaction open: the caller has to roll back before the next call, because
    // SQLite refuses a BEGIN inside a transaction.
    auto inserta = [&] {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (size_t r = 0; r < f.valores.size(); ++r) {
            for (size_t i = 0; i < f.columnas.size(); ++i) {
                const QVariant& v = f.valores[r][i];
                const int n = int(i + 1);
                // Null is tested before the type, since a null QVariant can still carry one and
                // would be written as 0 or as empty text.
                if (v.isNull())
                    sqlite3_bind_null(st, n);
                else if (v.typeId() == QMetaType::Double)
                    sqlite3_bind_double(st, n, v.toDouble());
                else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong ||
                         v.typeId() == QMetaType::Bool)
                    sqlite3_bind_int64(st, n, v.toLongLong());
                else
                    sqlite3_bind_text(st, n, textos[r][i].constData(), int(textos[r][i].size()), SQLITE_STATIC);
            }
            sqlite3_step(st);
            sqlite3_reset(st);
        }
    };
    // One pass before the timing, as the program's side posts once.
    inserta();
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    for (auto _ : state) {
        inserta();
        state.PauseTiming();
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        state.ResumeTiming();
    }
    sqlite3_finalize(st);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ControlStock(benchmark::State& state) {
    if (!datos().ok(state)) return;
    double stock = 0;
    // Both balance benchmarks ask the articles in this same order, starting with 0, 7919 and
    // 15838, so neighbouring rows are not read one after another.
    auto saldo = [&](int i) {
        Stock::ControlStock(QStringLiteral("1"), articulo((i * 7919) % kArticulos), QStringLiteral("UN"), stock);
        benchmark::DoNotOptimize(stock);
    };
    // The balances of the articles the timing asks first, once before it.
    for (int i = 0; i < kCalientes; ++i) saldo(i);
    // Counting starts again at 0, so the first timed calls repeat the articles already asked.
    int i = 0;
    for (auto _ : state) saldo(i++);
}

void BM_SaldoCrudo(benchmark::State& state) {
    if (!datos().ok(state)) return;
    sqlite3* db = conexionCruda(datos().archivo(), SQLITE_OPEN_READONLY);
    sqlite3_stmt* st = nullptr;
    // The unit, the depot and the code are compared in their padded form here, while ControlStock
    // receives plain "UN" and "1".
    sqlite3_prepare_v2(db,
                       "SELECT STOCK FROM STK_SALDOS_UNIDADES WHERE IDARTICULO = ?1 AND EQUIVALENCIA = 'UN  ' AND "
                       "IDDEPOSITO = '   1'",
                       -1, &st, nullptr);
    auto saldo = [&](int i) {
        const QByteArray codigo = articulo((i * 7919) % kArticulos).leftJustified(25).toUtf8();
        // SQLITE_TRANSIENT makes SQLite take its own copy, as codigo ends with the call while the
        // binding stays in the statement.
        sqlite3_bind_text(st, 1, codigo.constData(), int(codigo.size()), SQLITE_TRANSIENT);
        double stock = 0;
        // An article without a balance row counts as 0.
        if (sqlite3_step(st) == SQLITE_ROW) stock = sqlite3_column_double(st, 0);
        sqlite3_reset(st);
        benchmark::DoNotOptimize(stock);
    };
    for (int i = 0; i < kCalientes; ++i) saldo(i);
    int i = 0;
    for (auto _ : state) saldo(i++);
    sqlite3_finalize(st);
}

}  // namespace

// Each Arg is a number of report lines and reaches the function as state.range(0).
BENCHMARK(BM_InsertsCrudos)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond)->Apply(conMinMax);
BENCHMARK(BM_ActualizaStock)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond)->Apply(conMinMax);
BENCHMARK(BM_SaldoCrudo)->Unit(benchmark::kMicrosecond)->Apply(conMinMax);
BENCHMARK(BM_ControlStock)->Unit(benchmark::kMicrosecond)->Apply(conMinMax);

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    SinCuadros::instala();
    // Builds the database now, so that seeding it falls in no benchmark's run.
    datos();
    // Takes the library's own options out of argv; whatever is left is reported as unrecognized
    // and ends the program with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Closes the program's connection before the static Datos removes the folder that holds the
    // database.
    gConexion().Desconecta();
    return 0;
}
