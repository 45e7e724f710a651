#include "platform/db/apertura_anticipada.h"

#include <thread>
#include <vector>

#include "platform/db/backend.h"
#include "platform/db/odbc_backend.h"
#include "platform/db/sqlite_backend.h"

namespace Db {

namespace {

bool esLocal(const QString& servidor) {
    return servidor.trimmed().compare(u"local", Qt::CaseInsensitive) == 0 && rutaLocal() == RutaLocal::Embebida;
}

struct Apertura {
    QString baseDatos;
    std::shared_ptr<SqliteBackend> backend;
};

// The openings started ahead and the thread that makes them: only that
// thread touches them until they are waited for. The program may end before
// a connection takes them: the thread is then waited for here and what it
// opened is closed, never left running.
struct Anticipadas {
    std::vector<Apertura> aperturas;
    std::thread hilo;

    void espera() {
        if (hilo.joinable()) hilo.join();
    }
    ~Anticipadas() { espera(); }
};

Anticipadas& anticipadas() {
    static Anticipadas a;
    return a;
}

}  // namespace

void AbreAnticipada(const QString& servidor, const QStringList& bases) {
    Anticipadas& a = anticipadas();
    a.espera();
    a.aperturas.clear();
    if (!esLocal(servidor)) return;
    for (const QString& base : bases) {
        if (base.trimmed().isEmpty()) break;
        auto backend = std::make_shared<SqliteBackend>();
        backend->setAnticipada(true);
        a.aperturas.push_back({base, std::move(backend)});
    }
    if (a.aperturas.empty()) return;
    a.hilo = std::thread([&aperturas = a.aperturas] {
        for (Apertura& apertura : aperturas) {
            LoginInfo login;
            login.servidor = QStringLiteral("local");
            login.baseDatos = apertura.baseDatos;
            QString ignorado;
            // One that fails ends the thread: the program connects to those
            // after it only once it has connected to that one.
            if (!apertura.backend->open(login, &ignorado)) break;
            // The article search index is brought up to date from here on,
            // away from the window's thread.
            if (!apertura.backend->bloqueada()) apertura.backend->indexaEnFondo();
        }
    });
}

std::shared_ptr<Backend> TomaAnticipada(const LoginInfo& login) {
    Anticipadas& a = anticipadas();
    if (a.aperturas.empty() || !esLocal(login.servidor)) return nullptr;
    a.espera();
    for (auto it = a.aperturas.begin(); it != a.aperturas.end(); ++it) {
        if (it->baseDatos != login.baseDatos) continue;
        std::shared_ptr<SqliteBackend> backend = std::move(it->backend);
        a.aperturas.erase(it);
        if (!backend->isOpen() || backend->bloqueada()) return nullptr;
        backend->setAnticipada(false);
        backend->setCommandTimeout(login.commandTimeout);
        return backend;
    }
    return nullptr;
}

}  // namespace Db
