// Fetching an address into a file: only a whole 2xx answer within the limits
// leaves a file; every failure leaves none, not even an older one.
#include "platform/http/http.h"

#include <gtest/gtest.h>

#include <QFile>

#include "support/servidor_http.h"
#include "support/temp_folder.h"

namespace {

// A missing file and an empty one both give an empty array, so the failure test asks QFile::exists
// instead.
QByteArray contenido(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE needs a function returning void, and it leaves this helper only: the calling test
// goes on.
void escribe(const QString& ruta, const QByteArray& datos) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(datos);
}

// Two seconds keep the silent address from holding up the run, and one megabyte lies well under
// the eight that the oversized answers send.
Http::Limites cortos() {
    Http::Limites l;
    l.segundosConexion = 2;
    l.segundosTotal = 2;
    l.bytesMaximos = 1024 * 1024;
    return l;
}

TEST(Http, WritesTheBodyOfASuccessfulAnswer) {
    ServidorHttp servidor;
    servidor.responde(QStringLiteral("/UPC/1.png"), QByteArray("cuerpo de la imagen"));
    TempFolder carpeta;
    const QString destino = carpeta.file(QStringLiteral("a.jpg"));
    // The old content is longer than the new body, so a write that did not truncate the file would
    // leave a tail and fail the exact comparison.
    escribe(destino, "viejo contenido mas largo que el nuevo cuerpo de la imagen");
    QString error;
    EXPECT_TRUE(Http::DescargaArchivo(servidor.base() + QStringLiteral("/UPC/1.png"), destino, cortos(), &error))
        << error.toStdString();
    EXPECT_EQ(contenido(destino), QByteArray("cuerpo de la imagen"));
}

// Each failure: the old file at the destination is gone afterwards.
TEST(Http, AFailedFetchLeavesNoFile) {
    ServidorHttp servidor;
    ServidorHttp::Respuesta callado;
    callado.callado = true;
    servidor.responde(QStringLiteral("/callado"), callado);
    ServidorHttp::Respuesta enorme;
    enorme.bytesSinFin = 8 * 1024 * 1024;
    servidor.responde(QStringLiteral("/enorme"), enorme);
    ServidorHttp::Respuesta sinFin = enorme;
    // The same oversized body without its length announced: the limit can then be noticed only by
    // counting the bytes as they arrive.
    sinFin.sinLargo = true;
    servidor.responde(QStringLiteral("/sin-fin"), sinFin);
    ServidorHttp::Respuesta error;
    error.estado = 500;
    error.cuerpo = "fallo";
    servidor.responde(QStringLiteral("/error"), error);
    ServidorHttp::Respuesta aArchivo;
    aArchivo.estado = 302;
    // Following this would copy a file of the local machine to the destination, so the redirect
    // has to end as a failure.
    aArchivo.cabeceras = "Location: file:///etc/hostname\r\n";
    servidor.responde(QStringLiteral("/a-archivo"), aArchivo);

    TempFolder carpeta;
    const struct {
        const char* caso;
        QString direccion;
    } casos[] = {
        {"404", servidor.base() + QStringLiteral("/no-esta.png")},
        {"500", servidor.base() + QStringLiteral("/error")},
        {"no answer within the time-out", servidor.base() + QStringLiteral("/callado")},
        {"announced body over the limit", servidor.base() + QStringLiteral("/enorme")},
        {"endless body over the limit", servidor.base() + QStringLiteral("/sin-fin")},
        {"redirect to a local file", servidor.base() + QStringLiteral("/a-archivo")},
        {"file address", QStringLiteral("file:///etc/hostname")},
        {"no server", QStringLiteral("http://127.0.0.1:1/x.png")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString destino = carpeta.file(QStringLiteral("b.jpg"));
        // Written again for each case, as the case before has removed it; otherwise the check that
        // no file is left would prove nothing.
        escribe(destino, "imagen anterior");
        QString motivo;
        EXPECT_FALSE(Http::DescargaArchivo(c.direccion, destino, cortos(), &motivo));
        EXPECT_FALSE(QFile::exists(destino));
        EXPECT_FALSE(motivo.isEmpty());
    }
}

}  // namespace
