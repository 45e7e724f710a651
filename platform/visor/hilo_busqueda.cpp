/*
 * Runs searches one at a time on a separate thread and keeps the result of the last one that
 * finished. Pide stores the work and its number and raises the running search's stop flag; trabaja
 * takes the work, runs it unlocked and stores the result, which Toma or Espera copy out by number.
 * The pending work, the numbers and the result are touched only under mutex_, and cambio_ signals
 * both new work and finished results.
 */
#include "platform/visor/hilo_busqueda.h"

#include "platform/db/lectura_paralela.h"

namespace Visor {

HiloBusqueda::HiloBusqueda(std::function<void()> aviso) : aviso_(std::move(aviso)) {}

HiloBusqueda::~HiloBusqueda() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        parar_ = true;
        pedida_ = nullptr;
        if (enCurso_) *enCurso_ = true;
    }
    cambio_.notify_all();
    // Joined with the lock released, since trabaja must take mutex_ to see parar_ and return.
    if (hilo_.joinable()) hilo_.join();
}

void HiloBusqueda::Pide(quint64 numero, Db::BusquedaPreparada busqueda) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        pedida_ = std::move(busqueda);
        numeroPedido_ = numero;
        if (enCurso_) *enCurso_ = true;
        // Started with the first search: most lists never need it.
        if (!hilo_.joinable()) hilo_ = std::thread([this] { trabaja(); });
    }
    cambio_.notify_all();
}

bool HiloBusqueda::Toma(quint64 numero, Db::BusquedaResuelta* resultado) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (numeroHecho_ != numero) return false;
    *resultado = resultado_;
    return true;
}

Db::BusquedaResuelta HiloBusqueda::Espera(quint64 numero) {
    std::unique_lock<std::mutex> lock(mutex_);
    // A newer request or the shutdown also ends the wait, because a replaced search never sets
    // numeroHecho_; the caller then gets an empty result.
    cambio_.wait(lock, [&] { return numeroHecho_ == numero || numeroPedido_ != numero || parar_; });
    return numeroHecho_ == numero ? resultado_ : Db::BusquedaResuelta();
}

void HiloBusqueda::trabaja() {
    Db::BusquedaTexto::LecturaParalela::cedeAlaVentana();
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        cambio_.wait(lock, [this] { return parar_ || pedida_; });
        if (parar_) return;
        Db::BusquedaPreparada busqueda = std::move(pedida_);
        pedida_ = nullptr;
        const quint64 numero = numeroPedido_;
        auto parada = std::make_shared<std::atomic<bool>>(false);
        enCurso_ = parada;
        lock.unlock();
        Db::BusquedaResuelta resultado = busqueda(*parada);
        // What the search held is let go of off the lock.
        busqueda = nullptr;
        lock.lock();
        enCurso_.reset();
        // If Pide(5) comes while 4 runs, numeroPedido_ is 5 here, so 4's result is dropped and the
        // loop goes on to 5.
        if (*parada || numero != numeroPedido_) continue;
        numeroHecho_ = numero;
        resultado_ = std::move(resultado);
        cambio_.notify_all();
        // Unlocked so that the callback may call Toma, which takes the same mutex.
        lock.unlock();
        if (aviso_) aviso_();
        lock.lock();
    }
}

}  // namespace Visor
