// The pick list's search over 200,000 and 1,000,000 articles, typed key by
// key into the search box of the shown list: each key's time runs from the
// key to the list's rows painted, and the slowest key of each case is the
// counter "tecla_max_ms". Four texts: the beginning of a code found only near
// the end of the table, a word many descriptions hold, a text held only
// inside codes near the end, and words inside descriptions that about a
// hundred articles hold, spread over the whole table.
//
// The company is written as a bulk import by another program leaves it (see
// Empresa), its statistics gathered before the index is built. Each text is
// typed with the master's text index built after the import ("Construido",
// in the time "indice_s") and with it pending ("Pendiente"): every imported
// article noted and none indexed, opened as the program opens it at
// start-up, ahead of its window, which starts the index's build on a thread
// of its own while the keys are typed. Beside them, the raw side: for each
// key, the first page of rows holding the text typed so far, stepped
// straight through SQLite with its own (case-sensitive) instr, the fastest
// search for a contained text the engine has, on one thread ("Crudo") and
// split among as many threads as the program's own read of the master where
// the index cannot answer ("CrudoHilos").
//
// Each key's rows are searched for beside the window's thread: a heartbeat
// on that thread, every 5 ms, gives the longest it went without a beat while
// the keys were typed as "latido_max_ms". "BM_TeclasAlPaso" types the same
// texts at a storekeeper's pace, a key every 100 ms whether its rows came or
// not (a newer key stops the search under way), and gives as "ultima_ms" the
// time from the last key to its rows painted, to set beside the raw side's
// last key ("ultima_ms" of "CrudoHilos"). "fallos_tecla" and
// "lecturas_tecla" are the page faults and the read calls of the whole
// process per key, the index's build included.
//
// A save (a transaction writing an article, as the program's saves do) runs
// thirty times beside the pending index's build; "espera_grabar_ms" is the
// longest it waited for the write lock, "indexados" how many articles the
// build indexed meanwhile.
//
// "BM_VentanaReal" types the same texts over the million articles, index
// built, into the pick list as the program opens it: the article lookup
// shown, Shift+D and F5 on its description field, and the list, modal over
// it, of the articles' descriptions and codes; each key waiting for its rows
// ("TeclasEnLista") or at a storekeeper's pace ("TeclasAlPaso"). Beside it
// the raw side on threads over those two columns ("BM_VentanaRealCrudoHilos").
//
// "BM_PintaLista" times the paint of the shown list's rows alone, its cells
// drawn as the list draws them beside the style's own item delegate.
//
// The databases are built from the project's schema into a temporary folder
// on each run; nothing is kept, unless FERMIAT_BENCH_CACHE names a folder:
// each company is then built there once and used again by the runs after,
// as long as its articles and the schema stay the same (a change of how the
// program builds the index asks for the folder to be emptied by hand).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <thread>
#include <vector>

#include "article_lookup/frm_cons_articulos.h"
#include "base_cruda.h"
#include "common/consultas_qvt.h"
#include "common/globals_visor.h"
#include "common/utilidades.h"
#include "min_max.h"
#include "platform/db/apertura_anticipada.h"
#include "platform/db/busqueda_texto.h"
#include "platform/db/conexion_bd.h"
#include "platform/visor/dialogo_seleccion.h"
#include "platform/visor/modelo_consulta.h"
#include "platform/ui/list_view.h"
#include "platform/visor/visor_consultas.h"
#include "sin_cuadros.h"
#include "ventana_consulta.h"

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

QString archivoDe(const QString& carpeta, const QString& base) { return carpeta + u'/' + base + QStringLiteral(".db"); }

void borraBase(const QString& archivo) {
    for (const char* fin : {"", "-wal", "-shm"}) QFile::remove(archivo + QLatin1String(fin));
}

// A company of n articles, built once per run, as a bulk import by another
// program leaves it: the company's first articles written and indexed by the
// program, then the rest written straight through SQLite, which the master's
// triggers note for the index, and the import ends with ANALYZE. Its
// statistics then count the index's folded texts as those first few rows, as
// an imported company's do until someone runs ANALYZE again. That file,
// closed, is the pattern of the pending company; the company itself then gets
// its index built whole, and is kept open.
class Empresa {
public:
    // The articles the company had, indexed, before the import.
    static constexpr int kPrevios = 10;

    explicit Empresa(int n) : nombre_(QStringLiteral("lista%1").arg(n)), pendiente_(QStringLiteral("pend%1").arg(n)) {
        const QString cache = qEnvironmentVariable("FERMIAT_BENCH_CACHE");
        carpeta_ = cache.isEmpty() ? temporal_.path() : cache + QStringLiteral("/lista%1").arg(n);
        const QByteArray sello = selloDe(n);
        QFile hecho(carpeta_ + QStringLiteral("/hecho"));
        if (!cache.isEmpty() && hecho.open(QIODevice::ReadOnly) && hecho.readLine().trimmed() == sello)
            segundosIndice = hecho.readLine().trimmed().toDouble();
        else
            construye(n, sello, !cache.isEmpty());
        usa();
        conexion.setServidor(QStringLiteral("local"));
        conexion.setBaseDatos(nombre_);
        conexion.Conecta(false);
        if (!conexion.EstaConectada()) qFatal("%s", qPrintable(conexion.ErrorConexion()));
    }

    void construye(int n, const QByteArray& sello, bool guarda) {
        QDir(carpeta_).removeRecursively();
        QDir().mkpath(carpeta_);
        creaBasesBench(carpeta_, nombre_);
        sqlite3* db = abreCruda(archivoDe(carpeta_, nombre_));
        escribe(db, 0, kPrevios);
        if (indexa(db) < 0) qFatal("los artículos previos no se indexaron");
        escribe(db, kPrevios, n);
        sqlite3_exec(db, "ANALYZE", nullptr, nullptr, nullptr);
        if (estadistica(db, "V_MA_ARTICULOS_TEXTO") != kPrevios || estadistica(db, "V_MA_ARTICULOS") != n)
            qFatal("las estadísticas no quedaron como las deja una importación");
        sqlite3_close(db);
        if (!QFile::copy(archivoDe(carpeta_, nombre_), carpeta_ + QStringLiteral("/pendiente.modelo")))
            qFatal("no se pudo copiar la empresa");

        QElapsedTimer reloj;
        reloj.start();
        db = abreCruda(archivoDe(carpeta_, nombre_));
        const int indexados = indexa(db);
        sqlite3_close(db);
        if (indexados < 0) qFatal("el índice de búsqueda de artículos no se construyó");
        segundosIndice = reloj.elapsed() / 1000.0;
        QFile hecho(carpeta_ + QStringLiteral("/hecho"));
        if (guarda && hecho.open(QIODevice::WriteOnly))
            hecho.write(sello + '\n' + QByteArray::number(segundosIndice) + '\n');
    }

    // What a kept company was built from: its articles (their count and a
    // sample of them) and the schema's scripts.
    static QByteArray selloDe(int n) {
        QCryptographicHash hash(QCryptographicHash::Sha1);
        hash.addData(QByteArray(QByteArray::number(n) + ' ' + QByteArray::number(kPrevios)));
        for (int i : {0, 1, 19, 20, 199, 200, 996, 997, n - 1})
            hash.addData((codigoArticulo(i) + descripcion(i) + ean(i)).toUtf8());
        const QDir esquema(QStringLiteral(FERMIAT_SOURCE_DIR "/db/schema/company"));
        for (const QString& f : esquema.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
            QFile archivo(esquema.filePath(f));
            if (archivo.open(QIODevice::ReadOnly)) hash.addData(archivo.readAll());
        }
        return hash.result().toHex();
    }

    QString archivo() const { return archivoDe(carpeta_, nombre_); }
    QString nombre() const { return nombre_; }
    QString carpeta() const { return carpeta_; }
    // The program's databases are looked for in the company's folder.
    void usa() const { qputenv("FERMIAT_DATA", QFile::encodeName(carpeta_)); }

    // Articles from..to-1 written straight through SQLite, in one transaction.
    static void escribe(sqlite3* db, int desde, int hasta) {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, codigobarra) VALUES (?1, ?2, ?3)",
                           -1, &st, nullptr);
        for (int i = desde; i < hasta; ++i) {
            bindText(st, 1, codigoArticulo(i));
            bindText(st, 2, descripcion(i));
            bindText(st, 3, ean(i));
            if (sqlite3_step(st) != SQLITE_DONE) qFatal("%s", sqlite3_errmsg(db));
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }

    // The rows of a table as the file's statistics count them; -1 for none.
    static qint64 estadistica(sqlite3* db, const char* tabla) {
        sqlite3_stmt* st = nullptr;
        qint64 filas = -1;
        sqlite3_prepare_v2(db, "SELECT stat FROM sqlite_stat1 WHERE tbl = ?1 AND idx LIKE 'sqlite_autoindex%'", -1, &st,
                           nullptr);
        sqlite3_bind_text(st, 1, tabla, -1, SQLITE_STATIC);
        if (sqlite3_step(st) == SQLITE_ROW)
            filas =
                QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))).split(' ').value(0).toLongLong();
        sqlite3_finalize(st);
        return filas;
    }

    // Every noted article indexed at once, in large transactions, as
    // nothing else writes: the last pass's count (0), or -1 when it failed.
    static int indexa(sqlite3* db) {
        int indexados;
        do {
            sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            indexados = Db::BusquedaTexto::indexaNotados(db, 50000);
            sqlite3_exec(db, indexados < 0 ? "ROLLBACK" : "COMMIT", nullptr, nullptr, nullptr);
        } while (indexados > 0);
        return indexados;
    }

    // A fresh copy of the pending company, connected as the program connects
    // at start-up: opened ahead on a thread of its own, which starts the
    // index's build there.
    std::unique_ptr<Db::ConexionBD> abrePendiente() {
        usa();
        const QString archivo = archivoDe(carpeta_, pendiente_);
        borraBase(archivo);
        if (!QFile::copy(carpeta_ + QStringLiteral("/pendiente.modelo"), archivo))
            qFatal("no se pudo copiar la empresa pendiente");
        // On the disk before the program opens it, as an import of minutes
        // ago is: the system does not write the copy back while keys are typed.
        const int fd = ::open(QFile::encodeName(archivo).constData(), O_RDONLY);
        if (fd < 0 || ::fsync(fd) != 0) qFatal("no se pudo llevar al disco la empresa pendiente");
        ::close(fd);
        Db::AbreAnticipada(QStringLiteral("local"), {pendiente_});
        auto c = std::make_unique<Db::ConexionBD>();
        c->setServidor(QStringLiteral("local"));
        c->setBaseDatos(pendiente_);
        c->Conecta(false);
        if (!c->EstaConectada()) qFatal("%s", qPrintable(c->ErrorConexion()));
        return c;
    }

    // The articles of the pending copy that are still noted.
    long notados(Db::ConexionBD& c) {
        Db::RecordsetPtr rs;
        c.AbreRecordset(QStringLiteral("SELECT COUNT(*) FROM V_MA_ARTICULOS_TEXTO_PEND"), rs);
        const long cuantos = rs->Fields(0).toLongLong();
        c.CierraRecordset(rs);
        return cuantos;
    }

    Db::ConexionBD conexion;
    double segundosIndice = 0;

private:
    QTemporaryDir temporal_;
    QString carpeta_;  // the temporary folder, or the kept company's
    QString nombre_;
    QString pendiente_;
};

std::map<int, std::unique_ptr<Empresa>> gEmpresas;

Empresa& empresa(int n) {
    auto& e = gEmpresas[n];
    if (!e) e = std::make_unique<Empresa>(n);
    return *e;
}

// A beat on the window's thread every 5 ms: the longest gap between two
// beats is the longest the thread was kept from its events.
class Latido {
public:
    Latido() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const qint64 ahora = reloj_.nsecsElapsed();
            maximo_ = std::max(maximo_, (ahora - ultimo_) / 1e6);
            ultimo_ = ahora;
        });
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.start(5);
        reloj_.start();
        ultimo_ = 0;
    }
    // The longest gap so far, the one under way included.
    double maximo() const { return std::max(maximo_, (reloj_.nsecsElapsed() - ultimo_) / 1e6); }

private:
    QTimer timer_;
    QElapsedTimer reloj_;
    qint64 ultimo_ = 0;
    double maximo_ = 0;
};

// What the whole process did so far: page faults and read calls.
struct Consumo {
    double fallos = 0, lecturas = 0;
    static Consumo ahora() {
        Consumo c;
        rusage uso{};
        getrusage(RUSAGE_SELF, &uso);
        c.fallos = double(uso.ru_minflt + uso.ru_majflt);
        QFile io(QStringLiteral("/proc/self/io"));
        if (io.open(QIODevice::ReadOnly))
            for (const QByteArray& linea : io.readAll().split('\n'))
                if (linea.startsWith("syscr:")) c.lecturas = linea.mid(6).trimmed().toDouble();
        return c;
    }
};

// What typing a text into the shown list gave.
struct Tecleo {
    std::vector<double> tiempos;  // each key's, to its rows painted (at a pace: the last key's alone)
    double latidoMax = 0;
    int filas = 0;
    Consumo consumo;  // per key
};

// The events of the window's thread are handled until the list has the rows
// of the text typed, and those are painted.
void esperaFilas(Visor::DialogoSeleccion& dialogo) {
    while (dialogo.Buscando()) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
}

// The text typed into the search box of the shown list one key at a time.
// Without a pace each key waits for its rows, and each key's milliseconds run
// to them painted; at a pace (ms) the keys come that far apart whatever the
// list does, and the last key's time runs to its rows painted.
Tecleo tecleaEn(Visor::DialogoSeleccion& dialogo, const QString& buscado, int pasoMs) {
    Tecleo tecleo;
    if (!QTest::qWaitForWindowExposed(&dialogo)) return tecleo;
    auto* caja = dialogo.findChild<QLineEdit*>(QStringLiteral("txtBuscar"));
    QElapsedTimer reloj;
    const Consumo antes = Consumo::ahora();
    Latido latido;
    for (qsizetype i = 0; i < buscado.size(); ++i) {
        reloj.start();
        QTest::keyClick(caja, buscado[i].toLatin1());
        if (pasoMs == 0) {
            esperaFilas(dialogo);
            tecleo.tiempos.push_back(reloj.nsecsElapsed() / 1e6);
        } else if (i + 1 < buscado.size()) {
            // Every key but the last waits its turn (a key that is the same
            // character as the last, such as the nines of "199999", too).
            while (reloj.elapsed() < pasoMs)
                QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        }
    }
    if (pasoMs > 0) {
        esperaFilas(dialogo);
        tecleo.tiempos.push_back(reloj.nsecsElapsed() / 1e6);
    }
    tecleo.latidoMax = latido.maximo();
    const Consumo despues = Consumo::ahora();
    tecleo.consumo.fallos = (despues.fallos - antes.fallos) / buscado.size();
    tecleo.consumo.lecturas = (despues.lecturas - antes.lecturas) / buscado.size();
    tecleo.filas = dialogo.FilasVisibles();
    return tecleo;
}

// The list over every article, shown, and the text typed into it.
Tecleo teclea(Db::ConexionBD& conexion, const QString& buscado, int pasoMs = 0) {
    auto* modelo = new Visor::ModeloConsulta(conexion, QString::fromUtf8(kSentencia));
    Visor::DialogoSeleccion dialogo(QStringLiteral("Artículos"), modelo, 1);
    dialogo.show();
    Tecleo tecleo = tecleaEn(dialogo, buscado, pasoMs);
    dialogo.close();
    return tecleo;
}

// Each repetition's typing (`tecleaUna`), with the counters of its keys;
// `pendiente` the connection to count the articles still noted after it
// (null when the index is built).
void mideTecleos(benchmark::State& state, const QString& buscado, int pasoMs, double segundosIndice,
                 const std::function<Tecleo(std::unique_ptr<Db::ConexionBD>& pendiente)>& tecleaUna,
                 const std::function<long(Db::ConexionBD&)>& notadosEn) {
    int filas = 0;
    double teclaMax = 0, latidoMax = 0, ultima = 0;
    Consumo consumo;
    long notados = 0;
    bool construido = true;
    for (auto _ : state) {
        std::unique_ptr<Db::ConexionBD> pendiente;
        const Tecleo tecleo = tecleaUna(pendiente);
        if (tecleo.tiempos.size() != size_t(pasoMs > 0 ? 1 : buscado.size())) {
            state.SkipWithError("la lista no se mostró");
            break;
        }
        double total = 0;
        for (double t : tecleo.tiempos) total += t;
        teclaMax = std::max(teclaMax, *std::max_element(tecleo.tiempos.begin(), tecleo.tiempos.end()));
        latidoMax = std::max(latidoMax, tecleo.latidoMax);
        ultima = tecleo.tiempos.back();
        filas = tecleo.filas;
        consumo = tecleo.consumo;
        state.SetIterationTime(total / 1000.0);
        construido = !pendiente;
        if (pendiente) notados = notadosEn(*pendiente);
    }
    if (filas == 0) state.SkipWithError("la búsqueda no dio filas");
    if (!construido && notados == 0) state.SkipWithError("el índice se terminó antes que la última tecla");
    state.counters["filas"] = filas;
    state.counters["tecla_max_ms"] = teclaMax;
    state.counters["latido_max_ms"] = latidoMax;
    state.counters["ultima_ms"] = ultima;
    state.counters["fallos_tecla"] = consumo.fallos;
    state.counters["lecturas_tecla"] = consumo.lecturas;
    if (construido) state.counters["indice_s"] = segundosIndice;
    if (!construido) state.counters["notados"] = double(notados);
}

// Keys typed one after the other's rows (`pasoMs` 0), or at a pace.
void teclasEnLista(benchmark::State& state, bool construido, int pasoMs) {
    const int n = int(state.range(0));
    const QString buscado = texto(int(state.range(1)), n);
    Empresa& e = empresa(n);
    // With the index built, the list is shown once before the timing on the
    // kept connection, as the raw side steps every key once; a pending
    // company is opened anew for each measure, as the program opens it.
    if (construido) teclea(e.conexion, buscado);
    mideTecleos(
        state, buscado, pasoMs, e.segundosIndice,
        [&](std::unique_ptr<Db::ConexionBD>& pendiente) {
            if (!construido) pendiente = e.abrePendiente();
            return teclea(construido ? e.conexion : *pendiente, buscado, pasoMs);
        },
        [&](Db::ConexionBD& c) { return e.notados(c); });
}

void BM_TeclasEnLista(benchmark::State& state, bool construido) { teclasEnLista(state, construido, 0); }
void BM_TeclasAlPaso(benchmark::State& state, bool construido) { teclasEnLista(state, construido, 100); }

// The pick list as the program shows it, modal, over its own window: the
// article lookup shown, its description field taken by Shift+D and F5
// pressed there, as a storekeeper opens it. `guion` types into the list
// while it is shown; every other box or modal window ends the run.
class ListaModal final : public Ui::DialogService {
public:
    explicit ListaModal(std::function<void(Visor::DialogoSeleccion&)> guion) : guion_(std::move(guion)) {}
    int msgBox(const QString& texto, int estilo, const QString& titulo) override {
        return sinCuadros_.msgBox(texto, estilo, titulo);
    }
    QString inputBox(const QString& texto, const QString& titulo, const QString& valor) override {
        return sinCuadros_.inputBox(texto, titulo, valor);
    }
    int showModal(QWidget& ventana) override {
        auto* dialogo = qobject_cast<Visor::DialogoSeleccion*>(&ventana);
        if (!dialogo) return sinCuadros_.showModal(ventana);
        QTimer::singleShot(0, dialogo, [this, dialogo] { guion_(*dialogo); });
        return dialogo->exec();
    }

private:
    SinCuadros sinCuadros_;
    std::function<void(Visor::DialogoSeleccion&)> guion_;
};

// The text typed into the pick list the article lookup opens on its
// description field, which lists the articles' descriptions and codes; the
// list is closed by Escape.
Tecleo tecleaEnLaVentana(FrmConsArticulos& w, const QString& buscado, int pasoMs) {
    Tecleo tecleo;
    Ui::setDialogService(std::make_shared<ListaModal>([&](Visor::DialogoSeleccion& lista) {
        tecleo = tecleaEn(lista, buscado, pasoMs);
        QTest::keyClick(&lista, Qt::Key_Escape);
    }));
    // Active, so that the focus moves as a user sees it.
    w.activateWindow();
    if (!QTest::qWaitForWindowActive(&w)) return tecleo;
    w.ListView1->setFocus();
    QTest::keyClick(w.ListView1, Qt::Key_D, Qt::ShiftModifier);
    if (QApplication::focusWidget() == w.Campo(QStringLiteral("DescripcionArticulo")))
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    SinCuadros::instala();
    return tecleo;
}

// The real window's keys, over the company with its index built: the
// program's main connection, its pick list's settings and look-up
// definitions as its start-up leaves them.
void teclasEnLaVentana(benchmark::State& state, int pasoMs) {
    const int n = int(state.range(0));
    const QString buscado = texto(int(state.range(1)), n);
    Empresa& e = empresa(n);
    e.usa();
    FrmConsArticulos* w = ventanaConsulta(state, e.nombre());
    if (!w) return;
    Visor::VisorConsultas& visor = gVisorConsultas();
    visor.setActivo(true);
    if (visor.ArchivoConsultas().isEmpty()) {
        visor.setArchivoConsultas(e.carpeta() + QStringLiteral("/consultas.qvt"));
        ModGlobal::CreaArchivoConsultas(visor.ArchivoConsultas());
    }
    tecleaEnLaVentana(*w, buscado, 0);
    mideTecleos(
        state, buscado, pasoMs, e.segundosIndice,
        [&](std::unique_ptr<Db::ConexionBD>&) { return tecleaEnLaVentana(*w, buscado, pasoMs); },
        [](Db::ConexionBD&) { return 0L; });
}

void BM_VentanaReal(benchmark::State& state, int pasoMs) { teclasEnLaVentana(state, pasoMs); }

// The raw side's keys: for each text typed so far, `primeraPagina` gives
// the rows of its first page; each key is timed, the slowest is the counter
// "tecla_max_ms".
template <typename Pagina>
void teclasCrudas(benchmark::State& state, const QString& buscado, Pagina primeraPagina) {
    int filas = 0;
    double teclaMax = 0, ultima = 0;
    QElapsedTimer reloj;
    // Every key once before the timing, as the program's side has its list
    // shown on its kept connection before.
    for (int largo = 1; largo <= buscado.size(); ++largo) primeraPagina(buscado.left(largo).toUtf8());
    for (auto _ : state) {
        double total = 0;
        for (int largo = 1; largo <= buscado.size(); ++largo) {
            reloj.start();
            filas = primeraPagina(buscado.left(largo).toUtf8());
            const double ms = reloj.nsecsElapsed() / 1e6;
            total += ms;
            teclaMax = std::max(teclaMax, ms);
            ultima = ms;
        }
        state.SetIterationTime(total / 1000.0);
    }
    if (filas == 0) state.SkipWithError("la búsqueda no dio filas");
    state.counters["filas"] = filas;
    state.counters["tecla_max_ms"] = teclaMax;
    state.counters["ultima_ms"] = ultima;
}

// Steps the statement, with the text as its first parameter, until it has
// `pagina` rows or ends: the rows it gave.
int paginaCruda(sqlite3_stmt* st, const QByteArray& parte, int pagina) {
    sqlite3_bind_text(st, 1, parte.constData(), int(parte.size()), SQLITE_STATIC);
    int filas = 0;
    while (filas < pagina && sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(st); ++c) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
        ++filas;
    }
    sqlite3_reset(st);
    return filas;
}

// The list's columns: the benchmark's list, and the one the article lookup opens.
const QStringList kColumnasLista{QStringLiteral("DESCRIPCION"), QStringLiteral("IDARTICULO"),
                                 QStringLiteral("codigobarra")};
const QStringList kColumnasVentana{QStringLiteral("DESCRIPCION"), QStringLiteral("IDARTICULO")};

// The raw statement of a page of rows whose `columnas` hold the text ?1, with
// `donde` beside.
QByteArray sentenciaCruda(const QStringList& columnas, const QString& donde) {
    QStringList busca;
    for (const QString& c : columnas) busca << QStringLiteral("instr(%1, ?1)").arg(c);
    return (QStringLiteral("SELECT ") + columnas.join(QStringLiteral(", ")) +
            QStringLiteral(" FROM V_MA_ARTICULOS WHERE ") + donde + u'(' + busca.join(QStringLiteral(" OR ")) + u')')
        .toUtf8();
}

// The raw side: for each key, the first page of rows holding the text typed
// so far, with the engine's instr.
void BM_TeclasEnListaCrudo(benchmark::State& state) {
    const int n = int(state.range(0));
    sqlite3* db = conexionCruda(empresa(n).archivo(), SQLITE_OPEN_READONLY);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sentenciaCruda(kColumnasLista, QString()).constData(), -1, &st, nullptr);
    teclasCrudas(state, texto(int(state.range(1)), n),
                 [&](const QByteArray& parte) { return paginaCruda(st, parte, Visor::ModeloConsulta::kPagina); });
    sqlite3_finalize(st);
}

// The raw side on as many threads as the program's read where the index
// cannot answer: for each key, the table split into one stretch of row
// numbers per thread, each stepped on a read-only connection of its own
// until it has a page, and the first page taken from them in order.
void crudoEnHilos(benchmark::State& state, const QStringList& columnas) {
    const int n = int(state.range(0));
    const int hilos = std::max(2, int(std::thread::hardware_concurrency()));
    std::vector<sqlite3*> dbs(hilos);
    std::vector<sqlite3_stmt*> sts(hilos);
    const QByteArray sql = sentenciaCruda(columnas, QStringLiteral("rowid BETWEEN ?2 AND ?3 AND "));
    for (int h = 0; h < hilos; ++h) {
        dbs[h] = conexionCruda(empresa(n).archivo(), SQLITE_OPEN_READONLY, h);
        sqlite3_prepare_v2(dbs[h], sql.constData(), -1, &sts[h], nullptr);
    }
    sqlite3_stmt* extremos = nullptr;
    sqlite3_prepare_v2(dbs[0],
                       "SELECT (SELECT min(rowid) FROM V_MA_ARTICULOS), (SELECT max(rowid) FROM V_MA_ARTICULOS)", -1,
                       &extremos, nullptr);
    teclasCrudas(state, texto(int(state.range(1)), n), [&](const QByteArray& parte) {
        sqlite3_step(extremos);
        const qint64 primera = sqlite3_column_int64(extremos, 0);
        const qint64 cuantas = sqlite3_column_int64(extremos, 1) - primera + 1;
        sqlite3_reset(extremos);
        std::vector<int> halladas(hilos, 0);
        const auto lee = [&](int h) {
            sqlite3_bind_int64(sts[h], 2, primera + cuantas * h / hilos);
            sqlite3_bind_int64(sts[h], 3, primera + cuantas * (h + 1) / hilos - 1);
            halladas[h] = paginaCruda(sts[h], parte, Visor::ModeloConsulta::kPagina);
        };
        std::vector<std::thread> otros;
        for (int h = 1; h < hilos; ++h) otros.emplace_back(lee, h);
        lee(0);
        for (std::thread& t : otros) t.join();
        int filas = 0;
        for (int h = 0; h < hilos; ++h) filas = std::min(filas + halladas[h], int(Visor::ModeloConsulta::kPagina));
        return filas;
    });
    sqlite3_finalize(extremos);
    for (int h = 0; h < hilos; ++h) sqlite3_finalize(sts[h]);
    state.counters["hilos"] = hilos;
}

void BM_TeclasEnListaCrudoHilos(benchmark::State& state) { crudoEnHilos(state, kColumnasLista); }
// The same with the columns of the real window's list.
void BM_VentanaRealCrudoHilos(benchmark::State& state) { crudoEnHilos(state, kColumnasVentana); }

// Saves beside the pending index's build: each a transaction of the
// program's connection that writes an article, at uneven intervals; the wait
// is the time its transaction took to get the write lock.
void BM_GrabaDuranteIndice(benchmark::State& state) {
    const int n = int(state.range(0));
    Empresa& e = empresa(n);
    constexpr int kGrabaciones = 30;
    double esperaMax = 0;
    long indexados = 0;
    long notados = 0;
    QElapsedTimer reloj;
    for (auto _ : state) {
        std::unique_ptr<Db::ConexionBD> c = e.abrePendiente();
        // The build is under way when the first save comes.
        QThread::msleep(200);
        double total = 0;
        for (int i = 0; i < kGrabaciones; ++i) {
            QThread::msleep(5 + (i * 37) % 61);
            reloj.start();
            c->Conexion().BeginTrans();
            const double espera = reloj.nsecsElapsed() / 1e6;
            c->Conexion().Execute(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION) VALUES "
                                                 "('GRABADO%1', 'Artículo grabado %1')")
                                      .arg(i));
            c->Conexion().CommitTrans();
            total += reloj.nsecsElapsed() / 1e9;
            esperaMax = std::max(esperaMax, espera);
        }
        state.SetIterationTime(total);
        notados = e.notados(*c);
        indexados = n + kGrabaciones - notados;
    }
    if (notados == 0) state.SkipWithError("el índice se terminó antes que la última grabación");
    state.counters["espera_grabar_ms"] = esperaMax;
    state.counters["indexados"] = double(indexados);
}

// The paint of the shown list alone: its rows for "reforzado" (a page,
// more than the list shows), the first current and selected, painted again
// and again as on each key typed; "delegado" 0 draws the cells with the
// style's own item delegate, 1 as the list draws them.
void BM_PintaLista(benchmark::State& state) {
    Empresa& e = empresa(2000);
    auto* modelo = new Visor::ModeloConsulta(e.conexion, QString::fromUtf8(kSentencia));
    Visor::DialogoSeleccion dialogo(QStringLiteral("Artículos"), modelo, 1);
    dialogo.show();
    if (!QTest::qWaitForWindowExposed(&dialogo)) return state.SkipWithError("la lista no se mostró");
    QTest::keyClicks(dialogo.findChild<QLineEdit*>(QStringLiteral("txtBuscar")), QStringLiteral("reforzado"));
    esperaFilas(dialogo);
    auto* lista = dialogo.findChild<QTableView*>(QStringLiteral("lstRegistros"));
    if (state.range(0) == 0) lista->setItemDelegate(new QStyledItemDelegate(lista));
    QCoreApplication::processEvents();
    for (auto _ : state) {
        QElapsedTimer reloj;
        reloj.start();
        lista->viewport()->repaint();
        state.SetIterationTime(reloj.nsecsElapsed() / 1e9);
    }
    state.counters["filas"] = dialogo.FilasVisibles();
    dialogo.close();
}

void casos(benchmark::internal::Benchmark* b) {
    b->ArgNames({"articulos", "busqueda"});
    for (int n : {200000, 1000000})
        for (int busqueda = 0; busqueda < 4; ++busqueda) b->Args({n, busqueda});
    b->Unit(benchmark::kMillisecond)->UseManualTime()->Apply(conMinMax);
}

BENCHMARK(BM_TeclasEnListaCrudo)->Apply(casos);
BENCHMARK(BM_TeclasEnListaCrudoHilos)->Apply(casos);
BENCHMARK_CAPTURE(BM_TeclasEnLista, Construido, true)->Apply(casos);
BENCHMARK_CAPTURE(BM_TeclasEnLista, Pendiente, false)->Apply(casos);
BENCHMARK_CAPTURE(BM_TeclasAlPaso, Construido, true)->Apply(casos);
BENCHMARK_CAPTURE(BM_TeclasAlPaso, Pendiente, false)->Apply(casos);
// The real window's cases: over the million articles, with the index built.
void casosVentana(benchmark::internal::Benchmark* b) {
    b->ArgNames({"articulos", "busqueda"});
    for (int busqueda = 0; busqueda < 4; ++busqueda) b->Args({1000000, busqueda});
    b->Unit(benchmark::kMillisecond)->UseManualTime()->Apply(conMinMax);
}

BENCHMARK(BM_VentanaRealCrudoHilos)->Apply(casosVentana);
BENCHMARK_CAPTURE(BM_VentanaReal, TeclasEnLista, 0)->Apply(casosVentana);
BENCHMARK_CAPTURE(BM_VentanaReal, TeclasAlPaso, 100)->Apply(casosVentana);
BENCHMARK(BM_PintaLista)
    ->ArgName("delegado")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Apply(conMinMax);
BENCHMARK(BM_GrabaDuranteIndice)
    ->ArgName("articulos")
    ->Arg(200000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Apply(conMinMax);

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
