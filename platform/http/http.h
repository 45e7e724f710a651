#pragma once

#include <QString>
#include <QtGlobal>

// Fetching one address into a local file, blocking the caller. Only "http"
// and "https" addresses are fetched (redirects too), within the limits below,
// so a server that stalls or sends without end cannot hold the program.
namespace Http {

struct Limites {
    // Seconds to wait for the connection, and for the whole transfer.
    int segundosConexion = 10;
    int segundosTotal = 60;
    // The largest answer taken; a longer one is dropped.
    qint64 bytesMaximos = 20 * 1024 * 1024;
};

// The limits used when a caller gives none. Tests shorten them.
Limites& LimitesPorDefecto();

// Fetches `direccion` into the file `destino`, replacing it. True when the
// server answered 2xx with a body within the limits; on any failure (another
// scheme, no answer, an error status, a timeout, a body over the limit, a
// file that cannot be written) `destino` does not exist afterwards, so an
// old file is never mistaken for the new answer. `error` receives the reason.
bool DescargaArchivo(const QString& direccion, const QString& destino, const Limites& limites,
                     QString* error = nullptr);
bool DescargaArchivo(const QString& direccion, const QString& destino);

}  // namespace Http
