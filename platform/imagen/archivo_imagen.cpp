/*
 * Reads pictures by the signature of their first bytes and writes them as BMP.
 */
#include "platform/imagen/archivo_imagen.h"

#include <QFile>
#include <QImageReader>
#include <QImageWriter>

#include "platform/imagen/imagen_campo.h"

namespace ArchivoImagen {

QImage Lee(const QString& ruta) {
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly)) return {};
    // Peeking leaves the file position at the start, so the decoder still gets the whole file.
    // FormatoImagen does not know GIF, hence the separate test below, which accepts both GIF87a
    // and GIF89a.
    QByteArray formato = ImagenCampo::FormatoImagen(archivo.peek(16));
    if (formato.isEmpty() && archivo.peek(6).startsWith("GIF8")) formato = QByteArrayLiteral("gif");
    if (formato.isEmpty()) return {};
    // Only the decoder of the format the bytes announce is handed the file.
    QImageReader lector(&archivo, formato);
    lector.setDecideFormatFromContent(false);
    return lector.read();
}

bool GuardaBmp(const QImage& imagen, const QString& ruta) {
    if (imagen.isNull()) return false;
    QImageWriter escritor(ruta, QByteArrayLiteral("bmp"));
    return escritor.write(imagen);
}

}  // namespace ArchivoImagen
