#pragma once

#include <QByteArray>
#include <QPixmap>
#include <QVariant>

// Pictures stored in database fields (a technician's photo, an article's
// picture). A field holds the bytes of a PNG, JPEG or BMP file; the format is
// told by the bytes themselves, never by a name beside them.
namespace ImagenCampo {

// The picture a field holds; a null picture for a Null or empty field. Data
// that is not a readable PNG, JPEG or BMP picture raises AppError 481.
QPixmap PictureDeCampo(const QVariant& campo);

// The format of picture bytes ("png", "jpeg" or "bmp"); empty for any other.
QByteArray FormatoImagen(const QByteArray& datos);

}  // namespace ImagenCampo
