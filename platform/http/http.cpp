/*
 * Downloads one address into a file with libcurl, on the calling thread. DescargaArchivo checks
 * the scheme, opens the target and runs the transfer, during which curl hands each block to
 * escribe. The two share a Destino, where escribe notes why it stopped, so that the cause can be
 * told apart from curl's general write error. Each failure goes through one lambda that removes
 * the target file.
 */
#include "platform/http/http.h"

#include <curl/curl.h>

#include <QFile>
#include <QUrl>
#include <mutex>

namespace Http {

namespace {

struct Destino {
    QFile* archivo = nullptr;
    qint64 escritos = 0;
    qint64 maximo = 0;
    bool excedido = false;
    bool fallo = false;
};

// Curl calls this for each block received and takes any count other than the block's size as an
// error. The limit is tested before writing: with 90 bytes written and a maximum of 100, a block
// of 20 is refused whole, while one of 10 still fits.
size_t escribe(char* datos, size_t tamano, size_t cantidad, void* usuario) {
    auto* d = static_cast<Destino*>(usuario);
    const qint64 n = qint64(tamano * cantidad);
    if (d->escritos + n > d->maximo) {
        d->excedido = true;
        return 0;  // a short count makes the transfer stop with an error
    }
    if (d->archivo->write(datos, n) != n) {
        d->fallo = true;
        return 0;
    }
    d->escritos += n;
    return size_t(n);
}

// The global setup of curl must be done once and before any handle is made; call_once keeps that
// true when several threads start downloading together.
void iniciaCurl() {
    static std::once_flag una;
    std::call_once(una, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// An address with no scheme yields an empty one and is refused.
bool esquemaPermitido(const QString& direccion) {
    const QString esquema = QUrl(direccion).scheme().toLower();
    return esquema == QLatin1String("http") || esquema == QLatin1String("https");
}

}  // namespace

// The reference is to one shared object, so a change made through it holds for each later download
// that is given no limits of its own.
Limites& LimitesPorDefecto() {
    static Limites limites;
    return limites;
}

bool DescargaArchivo(const QString& direccion, const QString& destino) {
    return DescargaArchivo(direccion, destino, LimitesPorDefecto());
}

bool DescargaArchivo(const QString& direccion, const QString& destino, const Limites& limites, QString* error) {
    // Runs on each failure, even when the address is refused before the target is opened, so a
    // file left from an earlier download goes too. An open target is closed beforehand, as some
    // systems do not remove open files.
    auto falla = [&](const QString& motivo) {
        QFile::remove(destino);
        if (error) *error = motivo;
        return false;
    };
    if (!esquemaPermitido(direccion)) return falla(QStringLiteral("Solo se descargan direcciones http o https"));

    iniciaCurl();
    QFile archivo(destino);
    if (!archivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return falla(QStringLiteral("No se puede escribir ") + destino);

    CURL* curl = curl_easy_init();
    if (!curl) {
        archivo.close();
        return falla(QStringLiteral("No se pudo iniciar la transferencia"));
    }
    Destino d{&archivo, 0, limites.bytesMaximos, false, false};
    char mensaje[CURL_ERROR_SIZE] = {0};
    const QByteArray url = direccion.toUtf8();
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    // Without this curl may use signals for its timeouts, which does not suit a program with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(limites.segundosConexion));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, long(limites.segundosTotal));
    // This stops a transfer whose announced size is too large; escribe counts the bytes of answers
    // that do not announce one.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(limites.bytesMaximos));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &escribe);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &d);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, mensaje);
    const CURLcode resultado = curl_easy_perform(curl);
    long estado = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &estado);
    curl_easy_cleanup(curl);
    archivo.close();

    // The flags are looked at before the curl result, because a stop ordered by escribe also comes
    // back as a curl error, whose text would hide the real reason.
    if (d.excedido || resultado == CURLE_FILESIZE_EXCEEDED)
        return falla(QStringLiteral("La respuesta supera el tamaño máximo"));
    if (d.fallo) return falla(QStringLiteral("No se puede escribir ") + destino);
    if (resultado != CURLE_OK) {
        const QString texto = mensaje[0] ? QString::fromUtf8(mensaje) : QString::fromUtf8(curl_easy_strerror(resultado));
        return falla(texto);
    }
    // FAILONERROR covers statuses from 400 up; this also refuses the rest outside 2xx, such as a
    // 304.
    if (estado < 200 || estado > 299) return falla(QStringLiteral("Respuesta HTTP ") + QString::number(estado));
    return true;
}

}  // namespace Http
