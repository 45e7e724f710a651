// Pictures read from database fields: PNG, JPEG and BMP, told by their bytes.
#include "platform/imagen/imagen_campo.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include "platform/error.h"

namespace {

// The picture is encoded in memory through a buffer over the array. The check is an EXPECT because
// ASSERT cannot be used in a function that returns a value.
QByteArray imagen(const char* formato, QSize tam = QSize(30, 20)) {
    QImage im(tam, QImage::Format_RGB32);
    im.fill(QColor(10, 120, 200));
    QByteArray datos;
    QBuffer b(&datos);
    b.open(QIODevice::WriteOnly);
    EXPECT_TRUE(im.save(&b, formato));
    return datos;
}

TEST(ImagenCampo, ReadsEachStoredFormat) {
    for (const char* formato : {"PNG", "JPEG", "BMP"}) {
        SCOPED_TRACE(formato);
        const QPixmap p = ImagenCampo::PictureDeCampo(imagen(formato));
        EXPECT_EQ(p.size(), QSize(30, 20));
        // The format's name comes back in lower case: "JPEG" in, "jpeg" out.
        EXPECT_EQ(ImagenCampo::FormatoImagen(imagen(formato)), QByteArray(formato).toLower());
    }
}

TEST(ImagenCampo, NullOrEmptyFieldGivesNoPicture) {
    EXPECT_TRUE(ImagenCampo::PictureDeCampo(QVariant()).isNull());
    // A Null that still has its column's type: the variant says byte array but holds no value,
    // unlike the untyped one above.
    EXPECT_TRUE(ImagenCampo::PictureDeCampo(QVariant(QMetaType(QMetaType::QByteArray))).isNull());
    EXPECT_TRUE(ImagenCampo::PictureDeCampo(QByteArray()).isNull());
}

TEST(ImagenCampo, OtherOrDamagedDataIsAnError) {
    const QByteArray png = imagen("PNG");
    // The PPM is a whole picture that Qt itself can read; it is refused because it is none of the
    // three stored formats.
    const QByteArray casos[] = {
        QByteArray("no es una imagen"), imagen("PPM"),
        png.left(20),                             // a PNG cut short
        QByteArray("BM") + QByteArray(40, '\0'),  // a BMP header and nothing more
    };
    for (const QByteArray& datos : casos) {
        // The bytes may not be printable, so the trace names the case by its first eight in
        // hexadecimal.
        SCOPED_TRACE(datos.left(8).toHex().toStdString());
        try {
            ImagenCampo::PictureDeCampo(datos);
            ADD_FAILURE() << "read as a picture";
        } catch (const AppError& e) {
            EXPECT_EQ(e.number(), 481);
        }
    }
}

}  // namespace
