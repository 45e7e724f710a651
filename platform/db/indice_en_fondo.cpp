#include "platform/db/indice_en_fondo.h"

#include <sqlite3.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <chrono>

#include "platform/db/busqueda_texto.h"
#include "platform/db/sqlite_backend.h"
#include "platform/db/sqlite_extension.h"

namespace Db::BusquedaTexto {

namespace {

// Never destroyed: a connection closed while the program ends may still look here.
struct Registro {
    std::mutex mutex;
    QHash<QString, std::weak_ptr<IndiceEnFondo>> porArchivo;
};
Registro& registro() {
    static auto* r = new Registro;
    return *r;
}

// How many articles a transaction starts with, and its bounds as it adapts.
constexpr int kPrimeraVez = 64;
constexpr int kMinimo = 8;
constexpr int kMaximo = 20000;
// The wait before trying again when another connection holds the write lock.
constexpr int kOcupadaMs = 50;

qint64 ahoraMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// When a connection of the process last napped waiting for the write lock.
std::atomic<qint64> gUltimaEspera{0};
// The searches of the process reading the master on threads right now,
// and when the last of them ended (steady clock, ms).
std::atomic<int> gLecturas{0};
std::atomic<qint64> gFinLectura{0};
// How often a builder looks whether those reads ended.
constexpr int kLecturaMs = 5;

bool ejecuta(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

}  // namespace

std::shared_ptr<IndiceEnFondo> IndiceEnFondo::para(const QString& archivo, const QString& raiz) {
    const QString clave = QFileInfo(archivo).canonicalFilePath();
    Registro& r = registro();
    std::shared_ptr<IndiceEnFondo> indice;
    {
        std::lock_guard<std::mutex> lock(r.mutex);
        indice = r.porArchivo.value(clave).lock();
        if (!indice) {
            indice.reset(new IndiceEnFondo(clave, raiz));
            r.porArchivo.insert(clave, indice);
        }
    }
    indice->despierta();
    return indice;
}

IndiceEnFondo::IndiceEnFondo(QString archivo, QString raiz) : archivo_(std::move(archivo)), raiz_(std::move(raiz)) {
    hilo_ = std::thread([this] { trabaja(); });
}

IndiceEnFondo::~IndiceEnFondo() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        parar_ = true;
    }
    cambio_.notify_all();
    if (hilo_.joinable()) hilo_.join();
}

void IndiceEnFondo::conexionEsperando() { gUltimaEspera = ahoraMs(); }

IndiceEnFondo::Lectura::Lectura() { ++gLecturas; }
IndiceEnFondo::Lectura::~Lectura() {
    gFinLectura = ahoraMs();
    --gLecturas;
}

void IndiceEnFondo::despierta() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        trabajo_ = true;
    }
    cambio_.notify_all();
}

bool IndiceEnFondo::espera(int ms) {
    std::unique_lock<std::mutex> lock(mutex_);
    return cambio_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return ocioso_ && !trabajo_; });
}

void IndiceEnFondo::trabaja() {
    sqlite3* db = nullptr;
    const QByteArray ruta = QFile::encodeName(archivo_);
    // A write that finds the lock taken gives up at once (no busy handler);
    // one under way stops when the builder is told to.
    bool abierta =
        sqlite3_open_v2(ruta.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK &&
        registerSqliteExtension(db) == SQLITE_OK;
    if (abierta) {
        sqlite3_extended_result_codes(db, 0);
        for (const char* pragma : kReadTuning) ejecuta(db, pragma);
        // A commit of the builder does not wait for the disk while it holds
        // the write lock: with the log, a transaction lost to a power cut is
        // lost whole (its articles stay noted), and the next save's commit
        // writes it to the disk with its own.
        ejecuta(db, "PRAGMA synchronous = NORMAL");
        sqlite3_progress_handler(
            db, 1000,
            [](void* self) {
                auto* indice = static_cast<IndiceEnFondo*>(self);
                const qint64 desde = indice->cedeDesde_;
                return indice->parar_ || (desde > 0 && gUltimaEspera >= desde) ? 1 : 0;
            },
            this);
    }
    int porVez = kPrimeraVez;
    std::unique_lock<std::mutex> lock(mutex_);
    while (!parar_) {
        if (!trabajo_) {
            ocioso_ = true;
            cambio_.notify_all();
            cambio_.wait(lock, [this] { return parar_ || trabajo_; });
            ocioso_ = false;
            continue;
        }
        // A search reading on threads goes first, and the next key's.
        if (gLecturas > 0 || ahoraMs() - gFinLectura < kTrasLecturaMs) {
            cambio_.wait_for(lock, std::chrono::milliseconds(kLecturaMs), [this] { return parar_.load(); });
            continue;
        }
        trabajo_ = false;
        lock.unlock();
        const Paso hecho = abierta ? paso(db, &porVez) : Paso::Fallo;
        lock.lock();
        if (hecho == Paso::Hecho || hecho == Paso::Ocupada) {
            // More is noted, or the lock was taken: the thread goes on after a
            // pause in which any connection waiting for the lock takes it.
            trabajo_ = true;
            cambio_.wait_for(lock, std::chrono::milliseconds(hecho == Paso::Hecho ? kPausaMs : kOcupadaMs),
                             [this] { return parar_.load(); });
        }
        // Nothing noted, or a failure (a read-only file, a full disk): the
        // thread waits until a search or a new connection wakes it again.
    }
    ocioso_ = true;
    lock.unlock();
    cambio_.notify_all();
    sqlite3_close_v2(db);
}

// One step: the index's tables made (or remade, for an older form), or one
// short transaction of noted articles indexed.
IndiceEnFondo::Paso IndiceEnFondo::paso(sqlite3* db, int* porVez) {
    if (!tieneMaestro(db)) return Paso::Nada;
    if (!listo_ && !(listo_ = alDia(db, raiz_))) {
        // Made in one transaction; another workstation may have made it meanwhile.
        if (!ejecuta(db, "BEGIN IMMEDIATE")) return sqlite3_errcode(db) == SQLITE_BUSY ? Paso::Ocupada : Paso::Fallo;
        const bool hecho = alDia(db, raiz_) || crea(db, raiz_);
        if (!hecho || !ejecuta(db, "COMMIT")) {
            ejecuta(db, "ROLLBACK");
            return Paso::Fallo;
        }
        listo_ = true;
        return Paso::Hecho;
    }
    if (!hayNotados(db)) return Paso::Nada;
    QElapsedTimer reloj;
    reloj.start();
    if (!ejecuta(db, "BEGIN IMMEDIATE")) return sqlite3_errcode(db) == SQLITE_BUSY ? Paso::Ocupada : Paso::Fallo;
    cedeDesde_ = ahoraMs();
    const int indexados = indexaNotados(db, *porVez);
    const bool cedio = cedeDesde_ > 0 && gUltimaEspera >= cedeDesde_;
    cedeDesde_ = 0;
    if (indexados < 0 || !ejecuta(db, "COMMIT")) {
        ejecuta(db, "ROLLBACK");
        // Stopped for a save that waits, or for the program's end: no
        // failure of the file, and the articles stay noted.
        if (parar_) return Paso::Nada;
        if (cedio) return Paso::Ocupada;
        return Paso::Fallo;
    }
    // The next transaction is sized to take about kTransaccionMs, at most
    // twice as many articles as this one.
    const qint64 ms = std::max<qint64>(1, reloj.elapsed());
    *porVez = int(std::clamp<qint64>(qint64(*porVez) * kTransaccionMs / ms, kMinimo,
                                     std::min<qint64>(qint64(*porVez) * 2, kMaximo)));
    return Paso::Hecho;
}

}  // namespace Db::BusquedaTexto
