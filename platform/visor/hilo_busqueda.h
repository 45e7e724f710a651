#pragma once

#include <QString>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/db/conexion_bd.h"

// The thread beside the window's on which a pick list works out its
// searches, so that the window repaints and takes keys while a search reads
// a large table. One search at a time: a newer one stops the one under way,
// whose result is then never given.
namespace Visor {

class HiloBusqueda {
public:
    // `aviso` is called on the search's thread each time a search ends; the
    // caller takes the result on its own thread with Toma.
    explicit HiloBusqueda(std::function<void()> aviso);
    // Stops the search under way and waits for the thread.
    ~HiloBusqueda();
    HiloBusqueda(const HiloBusqueda&) = delete;
    HiloBusqueda& operator=(const HiloBusqueda&) = delete;

    // Starts `busqueda` as search number `numero` (larger than any before),
    // stopping the one under way or waiting.
    void Pide(quint64 numero, Db::BusquedaPreparada busqueda);
    // The result of search `numero` once it ended; false while it runs (or
    // when a newer one took its place).
    bool Toma(quint64 numero, Db::BusquedaResuelta* resultado);
    // Waits until search `numero` ends and gives its result.
    Db::BusquedaResuelta Espera(quint64 numero);

private:
    void trabaja();

    std::function<void()> aviso_;
    std::mutex mutex_;
    std::condition_variable cambio_;
    Db::BusquedaPreparada pedida_;  // waiting to start
    quint64 numeroPedido_ = 0;      // the last search asked for
    quint64 numeroHecho_ = 0;       // the last search that ended, and what it gave
    Db::BusquedaResuelta resultado_;
    std::shared_ptr<std::atomic<bool>> enCurso_;  // the running search's stop
    bool parar_ = false;
    std::thread hilo_;
};

}  // namespace Visor
