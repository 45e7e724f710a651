#include "platform/db/lectura_paralela.h"

#include <sqlite3.h>

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <utility>

#include "platform/db/busqueda_texto.h"
#include "platform/db/indice_en_fondo.h"
#include "platform/db/sqlite_backend.h"
#include "platform/db/sqlite_extension.h"

namespace Db::BusquedaTexto {

namespace {

// At most this many threads, whatever the processors.
constexpr int kMaximoHilos = 16;
// The stretches of each thread.
constexpr int kTramosPorHilo = 4;
// The index's candidates a thread looks up at least: fewer take less time
// than waking the threads.
constexpr size_t kCandidatasPorHilo = 500;
// How much a search's thread gives way to the window's (a niceness: the
// window's thread, at 0, gets some three times its share of a processor).
constexpr int kCortesia = 5;

// What one stretch's thread reads and finds.
struct Tramo {
    qint64 desde = 0;
    qint64 hasta = 0;
    int numero = 0;
    const std::atomic<int>* corte = nullptr;  // the first stretch that found all it was asked for
    const std::atomic<bool>* cancelada = nullptr;  // the whole read is no longer wanted
    QVector<qint64> filas;
    bool fallo = false;
};

// The count of the file's versions that the connection has seen (each
// commit of another connection makes a new one), as of its read
// transaction; -1 when it cannot be read.
qint64 versionDeDatos(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    qint64 version = -1;
    if (sqlite3_prepare_v2(db, "PRAGMA main.data_version", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        version = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return version;
}

// The first and last row numbers of `tabla` (its name as SQL), of a table
// large enough to be read on threads; false for a smaller one.
bool extremos(sqlite3* db, const QByteArray& tabla, qint64* primera, qint64* ultima) {
    sqlite3_stmt* st = nullptr;
    // Each alone, so that each is read from an end of the table.
    const QByteArray sql = "SELECT (SELECT min(rowid) FROM " + tabla + "), (SELECT max(rowid) FROM " + tabla + ')';
    bool hay = sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr) == SQLITE_OK &&
               sqlite3_step(st) == SQLITE_ROW && sqlite3_column_type(st, 0) != SQLITE_NULL;
    if (hay) {
        *primera = sqlite3_column_int64(st, 0);
        *ultima = sqlite3_column_int64(st, 1);
    }
    sqlite3_finalize(st);
    return hay && static_cast<__int128>(*ultima) - *primera + 1 >= LecturaParalela::kFilasMinimas;
}

// A progress handler that stops a statement once the read it serves is no
// longer wanted.
int paraSiCancelada(void* cancelada) { return static_cast<const std::atomic<bool>*>(cancelada)->load() ? 1 : 0; }

// The first stretch that found all it was asked for becomes the cut unless
// one before it already is.
void corta(std::atomic<int>& corte, int tramo) {
    int actual = corte.load();
    while (tramo < actual && !corte.compare_exchange_weak(actual, tramo)) {
    }
}

}  // namespace

// Besides the niceness, the thread is one of a batch: once woken it does not
// take the processor from the thread running there (the window's, or the
// search's own that just woke it, which would otherwise wait a time slice
// before reading its share); it runs on a free processor, or when the one
// running there gives way.
void LecturaParalela::cedeAlaVentana() {
    const sched_param parametros{};
    sched_setscheduler(0, SCHED_BATCH, &parametros);
    setpriority(PRIO_PROCESS, gettid(), kCortesia);
}

LecturaParalela::LecturaParalela(QString archivo) : archivo_(std::move(archivo)) {}

LecturaParalela::~LecturaParalela() {
    {
        std::lock_guard<std::mutex> lock(mutexHilos_);
        parar_ = true;
    }
    cambio_.notify_all();
    for (std::thread& hilo : hilos_) hilo.join();
    for (sqlite3_stmt* st : tramos_) sqlite3_finalize(st);
    for (sqlite3* db : conexiones_) sqlite3_close_v2(db);
}

void LecturaParalela::espera(int numero) {
    cedeAlaVentana();
    quint64 vista = 0;
    std::unique_lock<std::mutex> lock(mutexHilos_);
    for (;;) {
        cambio_.wait(lock, [&] { return parar_ || (vuelta_ != vista && trabajo_); });
        if (parar_) return;
        vista = vuelta_;
        const std::function<void(int)>* trabajo = trabajo_;
        const bool pedido = numero < hilosVuelta_;
        ++empezados_;
        lock.unlock();
        if (pedido) (*trabajo)(numero);
        lock.lock();
        if (--enCurso_ == 0) cambio_.notify_all();
    }
}

void LecturaParalela::enHilos(int hilos, const std::function<void(int)>& trabajo) {
    while (int(hilos_.size()) < hilos - 1) {
        const int numero = int(hilos_.size()) + 1;
        hilos_.emplace_back([this, numero] { espera(numero); });
    }
    {
        std::lock_guard<std::mutex> lock(mutexHilos_);
        trabajo_ = &trabajo;
        hilosVuelta_ = hilos;
        enCurso_ = int(hilos_.size());
        empezados_ = 0;
        ++vuelta_;
    }
    cambio_.notify_all();
    trabajo(0);
    std::unique_lock<std::mutex> lock(mutexHilos_);
    // A thread that has not woken yet finds nothing left: the caller's own
    // share ends by taking every stretch no thread began. It is not waited
    // for, and sits this read out.
    trabajo_ = nullptr;
    enCurso_ -= int(hilos_.size()) - empezados_;
    cambio_.wait(lock, [&] { return enCurso_ == 0; });
}

bool LecturaParalela::abre(int cuantas) {
    const QByteArray ruta = QFile::encodeName(archivo_);
    while (int(conexiones_.size()) < cuantas) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(ruta.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK ||
            registerSqliteExtension(db) != SQLITE_OK) {
            sqlite3_close_v2(db);
            return false;
        }
        // Reads never wait long: a read that cannot start leaves the
        // comparison to the list. The file's pages are read through the
        // memory map, of the whole file; each connection's own cache stays
        // small.
        sqlite3_busy_timeout(db, 200);
        sqlite3_exec(db, kMapaEntero, nullptr, nullptr, nullptr);
        sqlite3_exec(db, "PRAGMA cache_size = -2048", nullptr, nullptr, nullptr);
        conexiones_.push_back(db);
    }
    return true;
}

QString LecturaParalela::condicionIndice(const QStringList& columnas, const QString& plegado, bool enOrdenDeFilas,
                                         bool filas, const std::atomic<bool>* cancelada) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!abre(1)) return QString();
    sqlite3* db = conexiones_[0];
    if (cancelada) sqlite3_progress_handler(db, 1000, paraSiCancelada, const_cast<std::atomic<bool>*>(cancelada));
    // The count of the candidates and their rows, of one state of the file.
    const bool enTransaccion = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    QString condicion;
    if (filas) {
        condicion = condicionDeCandidatas(columnas, plegado, enOrdenDeFilas, cancelada);
    } else {
        // While an import's articles are noted, every key of the text typed
        // would count the same notes again: counted once for each version
        // of the file (that is, until another connection commits).
        const qint64 version = enTransaccion ? versionDeDatos(db) : -1;
        if (version < 0 || version != muchosNotadosEn_) {
            if (version >= 0 && BusquedaTexto::demasiadosNotados(db))
                muchosNotadosEn_ = version;
            else
                condicion = BusquedaTexto::condicion(db, columnas, plegado, enOrdenDeFilas);
        }
    }
    if (enTransaccion) sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_progress_handler(db, 0, nullptr, nullptr);
    return cancelada && *cancelada ? QString() : condicion;
}

QString LecturaParalela::condicionDeCandidatas(const QStringList& columnas, const QString& plegado, bool enOrdenDeFilas,
                                               const std::atomic<bool>* cancelada) {
    sqlite3* db = conexiones_[0];
    // The read of the master that follows where the index does not answer.
    const int procesadores = std::min<int>(int(std::thread::hardware_concurrency()), kMaximoHilos);
    qint64 primera = 0, ultima = 0;
    BusquedaTexto::Lectura lectura;
    if (procesadores >= 2 && extremos(db, "main." + identificador(kTabla), &primera, &ultima))
        lectura = {procesadores * kTramosPorHilo, procesadores, kPorTramo};
    BusquedaTexto::Candidatas c;
    if (!BusquedaTexto::candidatas(db, columnas, plegado, lectura, &c)) return QString();
    std::vector<qint64> halladas;
    if (!BusquedaTexto::filasNotadas(db, &halladas)) return QString();
    // Each candidate's article is looked up by its code, some microseconds
    // each: thousands of them are shared out among the threads, each reading
    // the file on its own connection, so that the list gets its rows in the
    // time a few hundred take. The index's builder starts no transaction
    // meanwhile, so the threads find the folded texts the index matched.
    const int hilos = std::min<int>(procesadores, int(c.textos.size() / kCandidatasPorHilo));
    if (hilos < 2 || !abre(hilos)) {
        if (!BusquedaTexto::filasDeTextos(db, c.textos.data(), c.textos.size(), &halladas)) return QString();
        return BusquedaTexto::condicionDeFilas(std::move(halladas), c.otras, c.delIndice, enOrdenDeFilas);
    }
    const IndiceEnFondo::Lectura primero;
    const int partes = hilos * kTramosPorHilo;
    std::vector<std::vector<qint64>> deCadaParte(partes);
    std::unique_ptr<std::atomic<bool>[]> tomada(new std::atomic<bool>[partes]);
    for (int t = 0; t < partes; ++t) tomada[t] = false;
    std::atomic<bool> fallo{false};
    const auto hilo = [&](int h) {
        sqlite3* conexion = conexiones_[h];
        // The first connection reads in the transaction it asked the index in.
        const bool propia = h > 0 && sqlite3_exec(conexion, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (h > 0 && cancelada)
            sqlite3_progress_handler(conexion, 1000, paraSiCancelada, const_cast<std::atomic<bool>*>(cancelada));
        const auto resuelve = [&](int t) {
            if (tomada[t].exchange(true) || fallo || (cancelada && *cancelada)) return;
            const size_t desde = c.textos.size() * size_t(t) / size_t(partes);
            const size_t hasta = c.textos.size() * size_t(t + 1) / size_t(partes);
            if (!BusquedaTexto::filasDeTextos(conexion, c.textos.data() + desde, hasta - desde, &deCadaParte[t]))
                fallo = true;
        };
        for (int t = h; t < partes; t += hilos) resuelve(t);
        for (int t = 0; t < partes; ++t) resuelve(t);
        if (h > 0) sqlite3_progress_handler(conexion, 0, nullptr, nullptr);
        if (propia) sqlite3_exec(conexion, "COMMIT", nullptr, nullptr, nullptr);
    };
    enHilos(hilos, hilo);
    if (fallo || (cancelada && *cancelada)) return QString();
    for (const std::vector<qint64>& parte : deCadaParte) halladas.insert(halladas.end(), parte.begin(), parte.end());
    return BusquedaTexto::condicionDeFilas(std::move(halladas), c.otras, c.delIndice, enOrdenDeFilas);
}

bool LecturaParalela::lee(const QString& tabla, const QStringList& columnas, const QString& plegado,
                          const QString& separador, int porTramo, Halladas* halladas,
                          const std::atomic<bool>* cancelada) {
    const int hilos = std::min<int>(int(std::thread::hardware_concurrency()), kMaximoHilos);
    if (hilos < 2 || columnas.isEmpty() || porTramo < 1) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    if (!abre(hilos)) return false;
    const IndiceEnFondo::Lectura primero;

    // The table's row numbers, first and last, as the file stands now.
    const QByteArray nombre = "main." + identificador(tabla);
    qint64 primera = 0, ultima = 0;
    if (!extremos(conexiones_[0], nombre, &primera, &ultima)) return false;

    QByteArray sql = "SELECT rowid FROM " + nombre + " WHERE rowid BETWEEN ?1 AND ?2 AND fm_contiene(?3, ?4";
    for (const QString& columna : columnas) sql += ", " + identificador(columna);
    sql += ')';
    // Each connection keeps its stretches' statement from one read to the
    // next: preparing it costs more than a short stretch's read, and the
    // engine prepares it again by itself when the schema changes. Another
    // table or other columns make them anew; no thread reads meanwhile.
    if (sql != sqlTramos_) {
        for (sqlite3_stmt*& st : tramos_) sqlite3_finalize(std::exchange(st, nullptr));
        sqlTramos_ = sql;
    }
    tramos_.resize(conexiones_.size(), nullptr);
    const QByteArray texto = plegado.toUtf8();
    const QByteArray decimal = separador.toUtf8();

    // More stretches than threads. Each thread reads its own stretches
    // first, the same on every search, so that its connection finds their
    // pages already in its map of the file (each connection maps the file
    // for itself, and a page it never read costs a fault of the system the
    // first time); then it takes, in order, the stretches no thread has
    // begun, so that a thread slowed by other work delays the read by a
    // short one.
    const int tramos = hilos * kTramosPorHilo;
    std::atomic<int> corte{tramos};
    std::unique_ptr<std::atomic<bool>[]> tomado(new std::atomic<bool>[tramos]);
    for (int t = 0; t < tramos; ++t) tomado[t] = false;
    std::vector<Tramo> partes(tramos);
    const auto cuantas = static_cast<__int128>(ultima) - primera + 1;
    for (int t = 0; t < tramos; ++t) {
        partes[t].numero = t;
        partes[t].corte = &corte;
        partes[t].cancelada = cancelada;
        partes[t].desde = qint64(primera + cuantas * t / tramos);
        partes[t].hasta = qint64(primera + cuantas * (t + 1) / tramos - 1);
    }

    const auto lectura = [&](Tramo& tramo, int conexion) {
        sqlite3* db = conexiones_[conexion];
        // A stretch past the cut, or of a read no longer wanted, stops at once.
        sqlite3_progress_handler(
            db, 1000,
            [](void* p) {
                const auto* t = static_cast<const Tramo*>(p);
                return t->numero > t->corte->load() || (t->cancelada && t->cancelada->load()) ? 1 : 0;
            },
            &tramo);
        sqlite3_stmt*& st = tramos_[conexion];
        int rc = st ? SQLITE_OK : sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_bind_int64(st, 1, tramo.desde);
            sqlite3_bind_int64(st, 2, tramo.hasta);
            sqlite3_bind_text(st, 3, texto.constData(), int(texto.size()), SQLITE_STATIC);
            sqlite3_bind_text(st, 4, decimal.constData(), int(decimal.size()), SQLITE_STATIC);
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                tramo.filas.push_back(sqlite3_column_int64(st, 0));
                if (tramo.filas.size() >= porTramo) {
                    corta(corte, tramo.numero);
                    rc = SQLITE_DONE;
                    break;
                }
            }
        }
        if (st) {
            // Kept for the next stretch, holding nothing of this read (its
            // texts are bound without a copy). A stretch stopped by the cut
            // leaves it as good as one read to its end; one the engine
            // failed is made anew.
            const bool sano = rc == SQLITE_DONE || rc == SQLITE_INTERRUPT;
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
            if (!sano) sqlite3_finalize(std::exchange(st, nullptr));
        }
        sqlite3_progress_handler(db, 0, nullptr, nullptr);
        tramo.fallo = rc != SQLITE_DONE;
    };
    // Each thread reads all its stretches in one read transaction. Each
    // statement in a transaction of its own would find the file changed
    // whenever the index's builder (or any writer) committed since the last
    // one, and the engine then drops the connection's whole page cache and
    // its map of the file, so the stretch would read its pages again from
    // the system.
    const auto hilo = [&](int h) {
        sqlite3* db = conexiones_[h];
        const bool enTransaccion = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
        const auto lee = [&](int t) {
            if (!tomado[t].exchange(true) && t <= corte.load() && !(cancelada && *cancelada)) lectura(partes[t], h);
        };
        for (int t = h; t < tramos; t += hilos) lee(t);
        for (int t = 0; t < tramos; ++t) lee(t);
        if (enTransaccion) sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    };
    enHilos(hilos, hilo);

    if (cancelada && *cancelada) return false;
    // Every stretch up to the cut was read whole (or to its rows asked for).
    const int hastaTramo = std::min(corte.load(), tramos - 1);
    Halladas resultado;
    for (int t = 0; t <= hastaTramo; ++t) {
        if (partes[t].fallo) return false;
        resultado.filas += partes[t].filas;
    }
    resultado.comparadasHasta = corte.load() < tramos ? resultado.filas.last() : ultima;
    *halladas = std::move(resultado);
    return true;
}

QString LecturaParalela::condicion(const QString& tabla, const Halladas& halladas, bool enOrdenDeFilas) {
    const QString fila = QString::fromUtf8(identificador(tabla)) + QStringLiteral(".rowid") +
                         (enOrdenDeFilas ? QString() : QStringLiteral(" + 0"));
    QStringList partes;
    if (!halladas.filas.isEmpty()) {
        QStringList numeros;
        numeros.reserve(halladas.filas.size());
        for (qint64 f : halladas.filas) numeros << QString::number(f);
        partes << fila + QStringLiteral(" IN (") + numeros.join(u',') + u')';
    }
    partes << fila + QStringLiteral(" > ") + QString::number(halladas.comparadasHasta);
    return u'(' + partes.join(QStringLiteral(" OR ")) + u')';
}

}  // namespace Db::BusquedaTexto
