#pragma once

#include <QString>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

struct sqlite3;

// The article search index of a company file is built and kept up to date on
// a thread of its own, with a connection of its own, so that no key typed in
// the pick list waits for it: the list meanwhile counts the articles still
// noted as candidates (or, when they are many, compares every row), so it
// never misses one. The thread writes in short transactions with a pause
// between them, and never waits for a lock: a save, of this workstation or
// another, gets the write lock at its next try.
namespace Db::BusquedaTexto {

class IndiceEnFondo {
public:
    // The builder of the company file `archivo`, shared by every connection of
    // the process to that file, woken up by this call. `raiz` is where the
    // schema's scripts are read from. The thread stops when the last
    // connection lets go of it.
    static std::shared_ptr<IndiceEnFondo> para(const QString& archivo, const QString& raiz);
    ~IndiceEnFondo();
    IndiceEnFondo(const IndiceEnFondo&) = delete;
    IndiceEnFondo& operator=(const IndiceEnFondo&) = delete;

    // Something may be noted: the thread looks again.
    void despierta();
    // Waits until the thread has nothing left to do, at most `ms`; true when
    // it has not (the index holds every article, or it cannot be written).
    bool espera(int ms);

    // A connection of this process waits for the write lock: a transaction of
    // the builders under way gives way to it at once (called on every nap of
    // the wait).
    static void conexionEsperando();

    // A search reads the master on every processor from now until the
    // object goes: no builder starts a transaction meanwhile, so the read
    // has the processors, and finds the file as it was when it began; nor
    // for kTrasLecturaMs after, while the next key of the same typing may
    // come. Every commit of another connection makes each connection that
    // reads the file drop its map of it at its next read, and find every
    // page again through the system: a commit between two keys would cost
    // the next key's read that.
    class Lectura {
    public:
        Lectura();
        ~Lectura();
        Lectura(const Lectura&) = delete;
        Lectura& operator=(const Lectura&) = delete;
    };

    // The longest a transaction of the thread should hold the write lock,
    // and the pause after each, longer than a waiting connection's nap.
    static constexpr int kTransaccionMs = 20;
    static constexpr int kPausaMs = 30;
    // Longer than a storekeeper's pause between two keys of one text.
    static constexpr int kTrasLecturaMs = 400;

private:
    IndiceEnFondo(QString archivo, QString raiz);
    void trabaja();

    enum class Paso { Hecho, Nada, Ocupada, Fallo };
    Paso paso(sqlite3* db, int* porVez);

    const QString archivo_;
    const QString raiz_;
    std::mutex mutex_;
    std::condition_variable cambio_;
    bool trabajo_ = true;  // something may be noted (guarded by mutex_)
    bool ocioso_ = false;  // the thread waits for work (guarded by mutex_)
    std::atomic<bool> parar_{false};
    bool listo_ = false;  // the index's tables stand as the script builds them (thread only)
    // While the thread's transaction indexes, when it began (steady clock, ms;
    // 0 outside): a wait that began since then stops it.
    std::atomic<qint64> cedeDesde_{0};
    std::thread hilo_;
};

}  // namespace Db::BusquedaTexto
