#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QtGlobal>
#include <optional>

// The picture store of the articles. Each article's picture is a file in the
// picture folder (the setting RutaImagenes, relative to the program folder,
// written with backslashes), and beside it five reduced copies, one per box
// size, in the sub-folders "thumbs0" to "thumbs4":
//
//   picture            P F code.ext         numbered picture  P F code_ n.ext
//   thumbnail of box n P F thumbsn\code.bmp
//
// (P the program folder with its trailing separator, F the setting.) Path
// texts are kept as the settings and the article rows write them, with "\";
// RutaArchivo turns one into the path this machine opens.
namespace Rt_ImgThumbs {

// Stores the picture file `origen` as the article's picture `numero` (0 the
// main one) and writes its five thumbnails. `nombre` receives the stored
// name relative to the program folder (F, the trimmed code, ".", the source's
// extension). False, after a message, when the picture could not be put into
// the folder; true once the thumbnails were attempted. A code that cannot
// name a file of the folder (a separator in it, or empty) stores nothing.
bool GuardaImagenArticulo(const QString& carpeta, const QString& origen, const QString& codigo, qint16 numero,
                          QString& nombre);

// Deletes the article's picture files of that number (every known extension)
// and the article's five thumbnails.
void BorraImagenArticulo(const QString& carpeta, const QString& codigo, qint16 numero);

// The path made absolute: a relative one put after the program folder; a
// folder path (no "." past the first character) ends in a separator. A text
// of two characters or fewer gives "". Absolute: beginning "\\" or "/", or a
// drive letter's ":" as second character.
QString ResuelveRuta(const QString& ruta);

bool ExisteCarpeta(const QString& carpeta);
// Creates that one folder (its parent must exist); a failure raises nothing.
void CreaCarpeta(const QString& carpeta);

// The finished bitmap as a picture for the picture writer; none for a null bitmap.
std::optional<QPixmap> BitmapAPicture(const QImage& bitmap);

// A path text of the store as this machine opens it.
QString RutaArchivo(const QString& ruta);
// Whether the article code can name a file of the picture folder: not blank,
// and no folder separator or control character that would put the file
// anywhere else.
bool CodigoValido(const QString& codigo);

// The five thumbnail boxes in pixels, "thumbs0" to "thumbs4".
struct Caja {
    qint16 ancho;
    qint16 alto;
};
constexpr Caja kCajas[5] = {{20, 24}, {60, 80}, {100, 120}, {200, 240}, {300, 360}};

// The size of a picture's thumbnail in a box, in whole pixels (halves to
// the even neighbour).
Caja TamanoMiniatura(qint32 ancho, qint32 alto, const Caja& caja);

}  // namespace Rt_ImgThumbs

// Proportional fitting of a size into a box, in single precision.
namespace Stuff10 {

// The size W x H fitted into MW x MH: a dimension past its edge is brought
// to it and the other keeps the proportion (when both exceed, the larger
// dimension of the picture first); repeated until both fit; never enlarged.
void AjustaProporcion(float W, float H, float MW, float MH, float& AnchoAjustado, float& AltoAjustado);

// Reduces A by E and recomputes B from A with the proportion B had to A.
void ReducePorcentual(float& A, float& B, float& E);

}  // namespace Stuff10
