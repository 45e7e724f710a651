// The picture store of the articles and the proportional fitting of its
// thumbnails.
#include "article_lookup/imagenes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>

#include "common/carpeta_programa.h"
#include "common/conversiones.h"
#include "common/utilidades.h"
#include "platform/imagen/archivo_imagen.h"
#include "platform/ui/dialogs.h"

namespace {

// The program folder followed by its separator.
QString carpetaPrograma() { return Utilidades::AgregaBarra(ModGlobal::CarpetaPrograma()); }

// The number's text of a numbered picture: a blank before a positive number,
// the sign before a negative one.
QString textoNumero(qint16 numero) {
    return numero < 0 ? QString::number(numero) : QLatin1Char(' ') + QString::number(numero);
}

// The file name of an article's picture: the code, for a numbered picture
// "_" and the number's text, then "." and the extension.
QString nombreImagen(const QString& codigo, qint16 numero, const QString& extension) {
    QString nombre = codigo.trimmed();
    if (numero != 0) nombre += QLatin1Char('_') + textoNumero(numero);
    return nombre + QLatin1Char('.') + extension;
}

}  // namespace

namespace Rt_ImgThumbs {

QString RutaArchivo(const QString& ruta) {
    QString local = ruta;
    return local.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

bool CodigoValido(const QString& codigo) {
    if (codigo.trimmed().isEmpty()) return false;
    for (const QChar c : codigo)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7f) return false;
    return true;
}

QString ResuelveRuta(const QString& ruta) {
    if (ruta.length() <= 2) return QString();
    const bool esArchivo = ruta.indexOf(QLatin1Char('.')) >= 1;
    const bool esAbsoluta = ruta.startsWith(QLatin1String("\\\\")) || ruta.at(1) == QLatin1Char(':') ||
                            ruta.startsWith(QLatin1Char('/'));
    if (esArchivo) return esAbsoluta ? ruta : carpetaPrograma() + ruta;
    QString carpeta = esAbsoluta ? ruta : carpetaPrograma() + ruta;
    if (!carpeta.endsWith(QLatin1Char('\\')) && !carpeta.endsWith(QLatin1Char('/')))
        carpeta += ruta.startsWith(QLatin1Char('/')) ? QLatin1Char('/') : QLatin1Char('\\');
    return carpeta;
}

bool ExisteCarpeta(const QString& carpeta) { return QFileInfo(RutaArchivo(carpeta)).isDir(); }

void CreaCarpeta(const QString& carpeta) { QDir().mkdir(RutaArchivo(carpeta)); }

std::optional<QPixmap> BitmapAPicture(const QImage& bitmap) {
    if (bitmap.isNull()) return std::nullopt;
    return QPixmap::fromImage(bitmap);
}

Caja TamanoMiniatura(qint32 ancho, qint32 alto, const Caja& caja) {
    float w = 0, h = 0;
    Stuff10::AjustaProporcion(float(ancho), float(alto), float(caja.ancho), float(caja.alto), w, h);
    // Whole pixels with halves to the even neighbour (the default rounding mode).
    return {qint16(std::nearbyint(w)), qint16(std::nearbyint(h))};
}

bool GuardaImagenArticulo(const QString& carpeta, const QString& origen, const QString& codigo, qint16 numero,
                          QString& nombre) {
    const QString P = carpetaPrograma();
    nombre = carpeta + nombreImagen(codigo, numero, Utilidades::DescomponeRuta(origen).extension);

    // A code with a separator would put the picture or its thumbnails outside
    // the picture folder: nothing is written for it.
    if (!CodigoValido(codigo)) {
        Ui::MsgBox(QStringLiteral("No se pudo cargar la imagen ") + origen + QStringLiteral("\r\nen ") + nombre +
                       QStringLiteral("\r\nEl código del artículo no puede formar un nombre de archivo."),
                   Ui::vbOKOnly);
        return false;
    }

    const bool esElMismo =
        nombre == origen ||
        RutaArchivo(P + nombre).trimmed().compare(RutaArchivo(origen).trimmed(), Qt::CaseInsensitive) == 0;

    for (const QString& sub : {QString(), QStringLiteral("thumbs0"), QStringLiteral("thumbs1"),
                               QStringLiteral("thumbs2"), QStringLiteral("thumbs3"), QStringLiteral("thumbs4")}) {
        const QString c = P + carpeta + sub;
        if (!ExisteCarpeta(c)) CreaCarpeta(c);
    }

    if (!esElMismo && !ModGlobal::CopiaArchivo(RutaArchivo(origen), RutaArchivo(P + nombre))) {
        Ui::MsgBox(QStringLiteral("No se pudo cargar la imagen ") + origen + QStringLiteral("\r\nen ") + nombre,
                   Ui::vbOKOnly);
        return false;
    }

    // The stored picture is decoded once; each box gets it scaled down to its
    // fitted size with a smoothing filter. A picture that cannot be decoded
    // leaves the thumbnails as they were.
    // A picture kept with a colour palette (a one-bit one among them) is
    // turned into full colour first: smoothing a palette picture loses its
    // colours.
    const QImage leida = ArchivoImagen::Lee(RutaArchivo(P + nombre));
    if (leida.isNull()) return true;
    const QImage imagen = leida.colorCount() > 0 ? leida.convertToFormat(QImage::Format_ARGB32) : leida;
    for (int n = 0; n < 5; ++n) {
        Caja ajustada = TamanoMiniatura(imagen.width(), imagen.height(), kCajas[n]);
        // A bitmap asked with no width or no height is made one pixel by one.
        if (ajustada.ancho <= 0 || ajustada.alto <= 0) ajustada = {1, 1};
        const QImage miniatura =
            imagen.scaled(ajustada.ancho, ajustada.alto, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .convertToFormat(QImage::Format_RGB32);
        const std::optional<QPixmap> picture = BitmapAPicture(miniatura);
        if (!picture) continue;
        ArchivoImagen::GuardaBmp(picture->toImage(),
                                 RutaArchivo(P + carpeta + QStringLiteral("thumbs") + QString::number(n) +
                                             QLatin1Char('\\') + codigo + QStringLiteral(".bmp")));
    }
    return true;
}

void BorraImagenArticulo(const QString& carpeta, const QString& codigo, qint16 numero) {
    if (!CodigoValido(codigo)) return;
    const QString R = ResuelveRuta(carpeta);
    auto borra = [](const QString& ruta) {
        const QString local = RutaArchivo(ruta);
        if (ModGlobal::PuedeAbrirArchivo(local)) QFile::remove(local);
    };
    for (const char* ext : {"jpg", "jpeg", "bmp", "gif", "png"})
        borra(R + nombreImagen(codigo, numero, QString::fromLatin1(ext)));
    for (const char* caja : {"thumbs4\\", "thumbs3\\", "thumbs2\\", "thumbs1\\", "thumbs0\\"})
        borra(R + QString::fromLatin1(caja) + codigo.trimmed() + QStringLiteral(".bmp"));
}

}  // namespace Rt_ImgThumbs

namespace Stuff10 {

void ReducePorcentual(float& A, float& B, float& E) {
    const float p = A > 0 ? B * 100.0f / A : 0.0f;
    A = A - E;
    B = A * p / 100.0f;
}

void AjustaProporcion(float W, float H, float MW, float MH, float& AnchoAjustado, float& AltoAjustado) {
    // Each pass puts one dimension on its edge and only shrinks the other, so
    // the loop ends after two passes at most for a box narrower than tall.
    for (;;) {
        bool reduceAncho = false;
        if (W > MW)
            reduceAncho = !(H > MH) || W >= H;
        else if (!(H > MH))
            break;
        if (reduceAncho) {
            float exceso = W - MW;
            ReducePorcentual(W, H, exceso);
        } else {
            float exceso = H - MH;
            ReducePorcentual(H, W, exceso);
        }
    }
    AnchoAjustado = W;
    AltoAjustado = H;
}

}  // namespace Stuff10
