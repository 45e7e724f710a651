/*
 * Recognises picture bytes by their signature and turns a database field into a pixmap, decoding
 * only with the format found.
 */
#include "platform/imagen/imagen_campo.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include "platform/error.h"

namespace ImagenCampo {

namespace {

constexpr long kImagenNoValida = 481;

}  // namespace

QByteArray FormatoImagen(const QByteArray& datos) {
    if (datos.startsWith("\x89PNG\r\n\x1a\n")) return QByteArrayLiteral("png");
    if (datos.startsWith("\xff\xd8\xff")) return QByteArrayLiteral("jpeg");
    // "BM" alone could begin ordinary text, so more than the 14 bytes of a BMP file header are
    // also required.
    if (datos.startsWith("BM") && datos.size() > 14) return QByteArrayLiteral("bmp");
    return {};
}

QPixmap PictureDeCampo(const QVariant& campo) {
    if (campo.isNull() || !campo.isValid()) return {};
    const QByteArray datos = campo.toByteArray();
    if (datos.isEmpty()) return {};
    const QByteArray formato = FormatoImagen(datos);
    if (formato.isEmpty())
        throw AppError(kImagenNoValida, QStringLiteral("La imagen no es PNG, JPEG ni BMP"),
                       QStringLiteral("ImagenCampo"));
    // Only the format the bytes announce is tried: no other decoder is ever
    // handed data from the database.
    QBuffer buffer;
    // The data must be set while the buffer is closed; the reader opens it by itself.
    buffer.setData(datos);
    QImageReader lector(&buffer, formato);
    lector.setDecideFormatFromContent(false);
    const QImage imagen = lector.read();
    // A right signature does not mean a whole picture: a file cut short can get this far and fail
    // in the decoder.
    if (imagen.isNull())
        throw AppError(kImagenNoValida, QStringLiteral("La imagen está dañada y no se puede leer"),
                       QStringLiteral("ImagenCampo"));
    return QPixmap::fromImage(imagen);
}

}  // namespace ImagenCampo
