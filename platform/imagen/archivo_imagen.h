#pragma once

#include <QImage>
#include <QString>

// Picture files on disk (downloaded pictures, stored pictures, thumbnails).
// The format is told by the file's first bytes, never by its name: a bitmap
// saved under ".jpg" reads as a bitmap, and a text answer saved as ".png" is
// no picture.
namespace ArchivoImagen {

// The picture a PNG, JPEG, BMP or GIF file holds; a null image for a file
// that is missing, unreadable or of any other content.
QImage Lee(const QString& ruta);

// Writes the picture as a BMP file, replacing an existing one; false when it
// cannot be written.
bool GuardaBmp(const QImage& imagen, const QString& ruta);

}  // namespace ArchivoImagen
