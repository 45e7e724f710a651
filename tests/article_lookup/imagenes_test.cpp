// The picture store (thumbnail sizes, names, folders, deletion), the picture
// download from a local image server of the test's own, and the preview's
// fitting.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTimer>

#include "article_lookup/imagenes.h"
#include "common/carpeta_programa.h"
#include "consulta_fixture.h"
#include "platform/http/http.h"
#include "platform/ui/check_box.h"
#include "platform/ui/image_list.h"
#include "support/servidor_http.h"

namespace {

// Encodes a plain one-colour picture in memory, used both as file content and as a server answer.
// The bytes are PNG whatever name they are later saved under, and several tests save them as
// ".jpg".
QByteArray png(int ancho, int alto, QColor color = QColor(200, 30, 30)) {
    QImage im(ancho, alto, QImage::Format_RGB32);
    im.fill(color);
    QByteArray datos;
    QBuffer b(&datos);
    b.open(QIODevice::WriteOnly);
    im.save(&b, "PNG");
    return datos;
}

// Makes the parent folders first, so a test can write into a picture folder that does not exist
// yet. A failed ASSERT leaves this helper alone; the calling test goes on.
void escribe(const QString& ruta, const QByteArray& datos) {
    QDir().mkpath(QFileInfo(ruta).path());
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << ruta.toStdString();
    f.write(datos);
}

// A file that cannot be opened reads as empty, so a check such as startsWith("BM") also fails when
// the file is missing.
QByteArray lee(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Qt falls back on the content when the extension does not fit, so a bitmap or PNG named ".jpg"
// still gives its size. A missing or undecodable file gives 0 x 0.
QSize tamano(const QString& ruta) { return QImage(ruta).size(); }

// Every file under a folder, relative to it.
QStringList archivos(const QString& carpeta) {
    QStringList out;
    // Folders are not listed, so an "empty" result still allows empty folders. Hidden files do
    // count.
    QDirIterator it(carpeta, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) out << QDir(carpeta).relativeFilePath(it.next());
    out.sort();
    return out;
}

// ---------------------------------------------------------------- fitting

TEST(Miniaturas, SizesOfTheFiveBoxes) {
    // Column n of esperado is the size in box thumbs n; the boxes work out at 20x24, 60x80,
    // 100x120, 200x240 and 300x360. A picture is shrunk but not enlarged. For 480x640 in box 0 the
    // height becomes 24 and the width 480 * 24 / 640 = 18. For 95x100 the height 24 gives a width
    // of 22.8, still over 20, so a second pass sets 20 and 24 * 20 / 22.8 = 21.05, rounded to 21.
    const struct {
        int w, h;
        int esperado[5][2];
    } casos[] = {
        {640, 480, {{20, 15}, {60, 45}, {100, 75}, {200, 150}, {300, 225}}},
        {480, 640, {{18, 24}, {60, 80}, {90, 120}, {180, 240}, {270, 360}}},
        {500, 500, {{20, 20}, {60, 60}, {100, 100}, {200, 200}, {300, 300}}},
        // Two passes: the height first, then the width still past its edge.
        {95, 100, {{20, 21}, {60, 63}, {95, 100}, {95, 100}, {95, 100}}},
        {2000, 3000, {{16, 24}, {53, 80}, {80, 120}, {160, 240}, {240, 360}}},
        // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
        {40, 5, {{20, 2}, {40, 5}, {40, 5}, {40, 5}, {40, 5}}},
        {40, 7, {{20, 4}, {40, 7}, {40, 7}, {40, 7}, {40, 7}}},
        // A dimension equal to its edge fits.
        {20, 24, {{20, 24}, {20, 24}, {20, 24}, {20, 24}, {20, 24}}},
        {21, 25, {{20, 24}, {21, 25}, {21, 25}, {21, 25}, {21, 25}}},
        // Very flat: the fitted height is 0.2, which becomes 0.
        {1000, 10, {{20, 0}, {60, 1}, {100, 1}, {200, 2}, {300, 3}}},
    };
    for (const auto& c : casos) {
        for (int n = 0; n < 5; ++n) {
            SCOPED_TRACE(QStringLiteral("%1 x %2 in thumbs%3").arg(c.w).arg(c.h).arg(n).toStdString());
            const Rt_ImgThumbs::Caja r = Rt_ImgThumbs::TamanoMiniatura(c.w, c.h, Rt_ImgThumbs::kCajas[n]);
            EXPECT_EQ(r.ancho, c.esperado[n][0]);
            EXPECT_EQ(r.alto, c.esperado[n][1]);
        }
    }
}

TEST(Miniaturas, FittingKeepsSinglePrecisionAndTheCallersValues) {
    float w = 0, h = 0;
    const float W = 95, H = 100;
    // The result is left unrounded, 21.05 here; TamanoMiniatura is what turns it into 21. The
    // source size is passed apart from the results, so the caller's 95 and 100 stay as they were.
    Stuff10::AjustaProporcion(W, H, 20, 24, w, h);
    EXPECT_FLOAT_EQ(w, 20.0f);
    EXPECT_NEAR(h, 21.05f, 0.01f);
    float w2 = 0, h2 = 0;
    FrmConsArticulos::AjustaProporcion(W, H, 20, 24, w2, h2);
    // Compared exactly, without a tolerance: the window's own fitting must give the same float as
    // the one in Stuff10, so a change to one needs the same change in the other.
    EXPECT_EQ(w2, w);
    EXPECT_EQ(h2, h);

    // A zero dimension has no proportion: the other becomes 0.
    float a = 0, b = 7, e = -5;
    Stuff10::ReducePorcentual(a, b, e);
    // With e = -5 the first value grows from 0 to 5. The second would need a division by that 0,
    // so it is set to 0 and not to infinity or NaN.
    EXPECT_EQ(a, 5.0f);
    EXPECT_EQ(b, 0.0f);
}

// ---------------------------------------------------------------- the store

class AlmacenImagenes : public ::testing::Test {
protected:
    // The store makes one folder level: the picture folder's parent is there.
    void SetUp() override {
        // The program folder is global state. It points at this test's temporary folder until
        // TearDown clears it, so later tests do not inherit a folder that is gone.
        ModGlobal::setCarpetaPrograma(programa.path());
        QDir(programa.path()).mkdir(QStringLiteral("Imagenes"));
    }
    void TearDown() override { ModGlobal::setCarpetaPrograma(QString()); }
    QString P() const { return programa.path() + u'/'; }

    TempFolder programa;
    // Source pictures live outside the program folder, so a listing of programa shows just what
    // the store wrote there.
    TempFolder fuera;
    // Answers are queued before the call that raises a box, and the boxes shown are kept for
    // checking afterwards.
    ScriptedDialogsScope dialogos;
};

TEST_F(AlmacenImagenes, ResolvesPathsAgainstTheProgramFolder) {
    // Relative paths go below the program folder; a drive, a network share or a leading slash
    // leaves the path where it is. A closing separator is added unless the last name looks like a
    // file: "v1.2" counts as one because of its dot, while ".ocultas" does not because the dot
    // comes first. A path starting with "/" is closed with "/", not with a backslash. The
    // two-character "ab" gives an empty result.
    const struct {
        QString ruta;
        QString esperado;
    } casos[] = {
        {QStringLiteral("Imagenes\\ImagenesWeb"), P() + QStringLiteral("Imagenes\\ImagenesWeb\\")},
        {QStringLiteral("Imagenes\\ImagenesWeb\\"), P() + QStringLiteral("Imagenes\\ImagenesWeb\\")},
        {QStringLiteral("C:\\Fotos"), QStringLiteral("C:\\Fotos\\")},
        {QStringLiteral("\\\\srv\\fotos\\a.jpg"), QStringLiteral("\\\\srv\\fotos\\a.jpg")},
        {QStringLiteral("ab"), QString()},
        {QStringLiteral("Fotos\\v1.2"), P() + QStringLiteral("Fotos\\v1.2")},
        {QStringLiteral(".ocultas"), P() + QStringLiteral(".ocultas\\")},
        {QStringLiteral("/srv/fotos"), QStringLiteral("/srv/fotos/")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ruta.toStdString());
        EXPECT_EQ(Rt_ImgThumbs::ResuelveRuta(c.ruta), c.esperado);
    }
}

TEST_F(AlmacenImagenes, StoresAPictureAndItsFiveThumbnails) {
    const QString origen = fuera.file(QStringLiteral("foto.png"));
    escribe(origen, png(640, 480));
    QString nombre;
    EXPECT_TRUE(
        Rt_ImgThumbs::GuardaImagenArticulo(QStringLiteral("Imagenes\\ImagenesWeb\\"), origen, QStringLiteral("ART1"),
                                           0, nombre));
    // The returned name is the setting, the code and the source's extension. It stays relative and
    // keeps its backslashes, whereas the file itself is found below the program folder.
    EXPECT_EQ(nombre, QStringLiteral("Imagenes\\ImagenesWeb\\ART1.png"));
    // The picture is copied byte for byte and not encoded again.
    EXPECT_EQ(lee(P() + QStringLiteral("Imagenes/ImagenesWeb/ART1.png")), lee(origen));
    const QSize esperados[] = {{20, 15}, {60, 45}, {100, 75}, {200, 150}, {300, 225}};
    for (int n = 0; n < 5; ++n) {
        const QString miniatura = P() + QStringLiteral("Imagenes/ImagenesWeb/thumbs%1/ART1.bmp").arg(n);
        EXPECT_EQ(tamano(miniatura), esperados[n]) << n;
        // "BM" is the signature of a bitmap file, so the thumbnails really are bitmaps even though
        // the source is a PNG.
        EXPECT_TRUE(lee(miniatura).startsWith("BM")) << n;
    }
    EXPECT_TRUE(dialogos->boxes().empty());
}

// A picture kept with a colour palette gives thumbnails of its own colours,
// as a full-colour one does.
TEST_F(AlmacenImagenes, APalettePictureKeepsItsColours) {
    QImage paleta(64, 48, QImage::Format_Mono);
    // Index 0 is red and index 1 blue, and fill(0) paints with the index. A thumbnail that mixed
    // up the palette would therefore not come out red.
    paleta.setColorTable({qRgb(255, 0, 0), qRgb(0, 0, 255)});
    paleta.fill(0);
    QByteArray datos;
    QBuffer b(&datos);
    b.open(QIODevice::WriteOnly);
    ASSERT_TRUE(paleta.save(&b, "PNG"));
    const QString origen = fuera.file(QStringLiteral("roja.png"));
    escribe(origen, datos);
    // Makes sure the reader really hands back a palette picture; if it converted the file on
    // loading, the test would pass without covering that case.
    ASSERT_EQ(QImage(origen).format(), QImage::Format_Mono);
    QString nombre;
    ASSERT_TRUE(Rt_ImgThumbs::GuardaImagenArticulo(QStringLiteral("Imagenes\\ImagenesWeb\\"), origen,
                                                   QStringLiteral("ROJA"), 0, nombre));
    for (int n = 0; n < 5; ++n) {
        const QImage miniatura(P() + QStringLiteral("Imagenes/ImagenesWeb/thumbs%1/ROJA.bmp").arg(n));
        ASSERT_FALSE(miniatura.isNull()) << n;
        for (const QPoint punto : {QPoint(0, 0), QPoint(miniatura.width() / 2, miniatura.height() / 2),
                                   QPoint(miniatura.width() - 1, miniatura.height() - 1)})
            EXPECT_EQ(QColor(miniatura.pixel(punto)), QColor(255, 0, 0)) << n;
    }
}

TEST_F(AlmacenImagenes, ThePictureInItsOwnPlaceIsNotCopiedOntoItself) {
    const QString stored = P() + QStringLiteral("Imagenes\\ImagenesWeb\\ART2.jpg");
    // RutaArchivo turns the path with backslashes into the one used on disk, so the test and the
    // store mean the same file.
    escribe(Rt_ImgThumbs::RutaArchivo(stored), png(480, 640));
    const QByteArray antes = lee(Rt_ImgThumbs::RutaArchivo(stored));
    QString nombre;
    // A copy onto itself would fail and show its message: none is shown.
    EXPECT_TRUE(Rt_ImgThumbs::GuardaImagenArticulo(QStringLiteral("Imagenes\\ImagenesWeb\\"), stored,
                                                   QStringLiteral("ART2"), 0, nombre));
    EXPECT_TRUE(dialogos->boxes().empty());
    EXPECT_EQ(lee(Rt_ImgThumbs::RutaArchivo(stored)), antes);
    // Skipping the copy does not skip the thumbnails: 480x640 fits box 0 as 18x24.
    EXPECT_EQ(tamano(P() + QStringLiteral("Imagenes/ImagenesWeb/thumbs0/ART2.bmp")), QSize(18, 24));
}

TEST_F(AlmacenImagenes, NumberedPictureAndAFolderWithoutItsLastBackslash) {
    const QString origen = fuera.file(QStringLiteral("foto.jpg"));
    escribe(origen, png(500, 500));
    QString nombre;
    EXPECT_TRUE(Rt_ImgThumbs::GuardaImagenArticulo(QStringLiteral("Imagenes\\ImagenesWeb\\"), origen,
                                                   QStringLiteral("ART3"), 1, nombre));
    // A picture number other than 0 is added as "_ 1", with a blank before the digit. Code that
    // looks for the file must build the name with that blank.
    EXPECT_EQ(nombre, QStringLiteral("Imagenes\\ImagenesWeb\\ART3_ 1.jpg"));
    EXPECT_TRUE(QFile::exists(P() + QStringLiteral("Imagenes/ImagenesWeb/ART3_ 1.jpg")));
    // The thumbnail name carries no number, so pictures 0 and 1 of an article share one set and
    // the last one stored decides what it shows.
    EXPECT_EQ(tamano(P() + QStringLiteral("Imagenes/ImagenesWeb/thumbs2/ART3.bmp")), QSize(100, 100));

    // The name is the setting joined directly to the code, and so are the
    // thumbnail folders.
    EXPECT_TRUE(Rt_ImgThumbs::GuardaImagenArticulo(QStringLiteral("Imagenes\\Fotos"), origen, QStringLiteral("ART4"),
                                                   0, nombre));
    EXPECT_EQ(nombre, QStringLiteral("Imagenes\\FotosART4.jpg"));
    EXPECT_TRUE(QFile::exists(P() + QStringLiteral("Imagenes/FotosART4.jpg")));
    EXPECT_EQ(tamano(P() + QStringLiteral("Imagenes/Fotosthumbs4/ART4.bmp")), QSize(300, 300));
}

TEST_F(AlmacenImagenes, AFolderThatCannotBeMadeShowsTheMessageAndWritesNothing) {
    const QString origen = fuera.file(QStringLiteral("foto.png"));
    escribe(origen, png(64, 64));
    dialogos->answer(Ui::vbOK);
    QString nombre;
    // Two levels are missing here, NoExiste and Imagenes inside it, while the store makes just
    // one.
    EXPECT_FALSE(Rt_ImgThumbs::GuardaImagenArticulo(QStringLiteral("NoExiste\\Imagenes\\"), origen,
                                                    QStringLiteral("ART5"), 0, nombre));
    ASSERT_EQ(dialogos->boxes().size(), 1u);
    // The message gives the source path in full but the target as the relative name, on a second
    // line.
    EXPECT_EQ(dialogos->boxes()[0].text,
              QStringLiteral("No se pudo cargar la imagen ") + origen + QStringLiteral("\r\nen NoExiste\\Imagenes\\ART5.png"));
    EXPECT_EQ(dialogos->boxes()[0].buttons, Ui::vbOKOnly);
    EXPECT_TRUE(archivos(programa.path()).isEmpty());
}

TEST_F(AlmacenImagenes, ACodeNeverWritesOutsideThePictureFolder) {
    const QString origen = fuera.file(QStringLiteral("foto.png"));
    escribe(origen, png(64, 64));
    // Both kinds of separator are tried, with and without "..", then a code of blanks and one with
    // a line break. Each is refused with the same message as a failed copy.
    for (const char* codigo : {"../FUERA", "..\\..\\FUERA", "sub/ART", "  ", "A\nB"}) {
        SCOPED_TRACE(codigo);
        // Each refusal raises its own box, so one answer is queued per pass. The boxes pile up
        // over the loop, which is why the check below looks at the last one.
        dialogos->answer(Ui::vbOK);
        QString nombre;
        EXPECT_FALSE(Rt_ImgThumbs::GuardaImagenArticulo(QStringLiteral("Imagenes\\ImagenesWeb\\"), origen,
                                                        QString::fromLatin1(codigo), 0, nombre));
        EXPECT_TRUE(dialogos->boxes().back().text.startsWith(QStringLiteral("No se pudo cargar la imagen ")));
    }
    EXPECT_TRUE(archivos(programa.path()).isEmpty());
    EXPECT_EQ(archivos(fuera.path()), QStringList{QStringLiteral("foto.png")});

    // Nor does a deletion remove anything outside it.
    escribe(P() + QStringLiteral("Imagenes/FUERA.jpg"), "otro archivo");
    // The file just written is exactly what "../FUERA" names when seen from ImagenesWeb, so a
    // deletion that followed the code would remove it.
    Rt_ImgThumbs::BorraImagenArticulo(QStringLiteral("Imagenes\\ImagenesWeb\\"), QStringLiteral("../FUERA"), 0);
    EXPECT_TRUE(QFile::exists(P() + QStringLiteral("Imagenes/FUERA.jpg")));
}

TEST_F(AlmacenImagenes, APictureThatCannotBeDecodedKeepsTheOldThumbnails) {
    const QString origen = fuera.file(QStringLiteral("foto.png"));
    escribe(origen, png(640, 480));
    QString nombre;
    ASSERT_TRUE(Rt_ImgThumbs::GuardaImagenArticulo(QStringLiteral("Imagenes\\ImagenesWeb\\"), origen,
                                                   QStringLiteral("ART6"), 0, nombre));
    escribe(origen, "<html>no es una imagen</html>");
    // The result is true although these bytes give no thumbnail. A true result therefore does not
    // prove that the thumbnails belong to the picture just stored.
    EXPECT_TRUE(Rt_ImgThumbs::GuardaImagenArticulo(QStringLiteral("Imagenes\\ImagenesWeb\\"), origen,
                                                   QStringLiteral("ART6"), 0, nombre));
    EXPECT_EQ(tamano(P() + QStringLiteral("Imagenes/ImagenesWeb/thumbs0/ART6.bmp")), QSize(20, 15));
}

TEST_F(AlmacenImagenes, AFlatPictureGetsAOnePixelThumbnail) {
    const QString origen = fuera.file(QStringLiteral("foto.png"));
    escribe(origen, png(1000, 10));
    QString nombre;
    ASSERT_TRUE(Rt_ImgThumbs::GuardaImagenArticulo(QStringLiteral("Imagenes\\ImagenesWeb\\"), origen,
                                                   QStringLiteral("ART7"), 0, nombre));
    // TamanoMiniatura gives 20 x 0 for this box, a size no image can have, and the store then
    // writes 1 x 1, not 20 x 1. In box 1 the height 0.6 rounds to 1, so the width of 60 stays.
    EXPECT_EQ(tamano(P() + QStringLiteral("Imagenes/ImagenesWeb/thumbs0/ART7.bmp")), QSize(1, 1));
    EXPECT_EQ(tamano(P() + QStringLiteral("Imagenes/ImagenesWeb/thumbs1/ART7.bmp")), QSize(60, 1));
}

TEST_F(AlmacenImagenes, DeletesThePicturesOfOneNumberAndTheThumbnails) {
    const QString carpeta = P() + QStringLiteral("Imagenes/ImagenesWeb/");
    const QStringList todos = {QStringLiteral("ART.jpg"),         QStringLiteral("ART.png"),
                               QStringLiteral("ART.gif"),         QStringLiteral("ART_ 1.jpg"),
                               QStringLiteral("OTRO.jpg"),        QStringLiteral("thumbs0/ART.bmp"),
                               QStringLiteral("thumbs3/ART.bmp"), QStringLiteral("thumbs4/OTRO.bmp")};
    // One byte per file is enough, because deletion goes by name and does not read the pictures.
    for (const QString& a : todos) escribe(carpeta + a, "x");

    // The code is trimmed, and the folder works without its closing backslash, unlike in
    // GuardaImagenArticulo, which joins the two directly. Number 0 takes ART with each of the
    // three extensions and its thumbnails, but leaves "ART_ 1.jpg".
    Rt_ImgThumbs::BorraImagenArticulo(QStringLiteral("Imagenes\\ImagenesWeb"), QStringLiteral(" ART "), 0);
    EXPECT_EQ(archivos(carpeta),
              (QStringList{QStringLiteral("ART_ 1.jpg"), QStringLiteral("OTRO.jpg"), QStringLiteral("thumbs4/OTRO.bmp")}));

    escribe(carpeta + QStringLiteral("thumbs1/ART.bmp"), "x");
    // Number 1 removes "ART_ 1.jpg" and also the thumbnails, since these are shared by all numbers
    // of the article.
    Rt_ImgThumbs::BorraImagenArticulo(QStringLiteral("Imagenes\\ImagenesWeb\\"), QStringLiteral("ART"), 1);
    EXPECT_EQ(archivos(carpeta), (QStringList{QStringLiteral("OTRO.jpg"), QStringLiteral("thumbs4/OTRO.bmp")}));
}

// ---------------------------------------------------------------- the download

class DescargaImagenes : public ConsultaTest {
protected:
    void SetUp() override {
        ConsultaTest::SetUp();
        // The default limits are shared by the whole process, so they are copied before being
        // lowered and put back in TearDown.
        limitesPrevios_ = Http::LimitesPorDefecto();
        Http::LimitesPorDefecto().segundosConexion = 2;
        // One second in total keeps the test of a silent server short. Answers from the local
        // server must arrive within it.
        Http::LimitesPorDefecto().segundosTotal = 1;
        Http::LimitesPorDefecto().bytesMaximos = 2 * 1024 * 1024;
        // Sends the window's downloads to the local server in place of a configured address.
        base().ajuste(QStringLiteral("ServidorImagenes"), servidor.base());
        // Only the articles a test gives a bar code are fetched.
        base().exec(QStringLiteral("UPDATE V_MA_ARTICULOS SET codigobarra = NULL"));
        // The download does not make its folder and skips every article when it is missing, so it
        // has to exist beforehand.
        QDir().mkpath(carpeta());
    }
    void TearDown() override {
        Http::LimitesPorDefecto() = limitesPrevios_;
        ConsultaTest::TearDown();
    }

    static QString P() { return ModGlobal::CarpetaPrograma() + u'/'; }
    static QString carpeta() { return P() + QStringLiteral("Imagenes/ImagenesWeb/"); }
    void codigoBarra(const char* articulo, const char* codigo) {
        // The values go into the SQL text as they are, so they must not contain an apostrophe.
        // Passing both to one arg() call fills the placeholders in a single pass, so a "%1" inside
        // a code would not be replaced again.
        base().exec(QStringLiteral("UPDATE V_MA_ARTICULOS SET codigobarra = '%1' WHERE IDARTICULO = '%2'")
                        .arg(QString::fromLatin1(codigo), QString::fromLatin1(articulo)));
    }
    // Returns a QVariant so that a test can tell NULL from an empty text. The column name is
    // pasted into the query and must be a plain identifier.
    QVariant columna(const char* articulo, const char* col) {
        return base().valor(QStringLiteral("SELECT %1 FROM V_MA_ARTICULOS WHERE IDARTICULO = '%2'")
                                .arg(QString::fromLatin1(col), QString::fromLatin1(articulo)));
    }

    // Built with the fixture, before SetUp runs, so its address is there when the setting is
    // written.
    ServidorHttp servidor;

private:
    Http::Limites limitesPrevios_;
};

TEST_F(DescargaImagenes, StoresEachPictureAndRecordsItInTheRow) {
    // Five articles get a bar code but two are asked for. The blanks around the first code are
    // trimmed; TALADRO-650 and LAMP-LED-9W drop out through one suspension flag each, and
    // SELLADOR-300 because its code is blank.
    codigoBarra("ACEITE-15W40", "  7790001000074 ");
    codigoBarra("CABLE-2.5", "7790002");
    codigoBarra("TALADRO-650", "7790003");
    codigoBarra("LAMP-LED-9W", "7790004");
    codigoBarra("SELLADOR-300", "   ");
    base().exec(QStringLiteral("UPDATE V_MA_ARTICULOS SET suspendido = 1 WHERE IDARTICULO = 'TALADRO-650'"));
    base().exec(QStringLiteral("UPDATE V_MA_ARTICULOS SET suspendidov = 1 WHERE IDARTICULO = 'LAMP-LED-9W'"));
    // Both fetched rows start with an old picture and path, so the test can see that success
    // clears Imagen and replaces the path, and that a failure touches neither.
    base().script(QStringLiteral("UPDATE V_MA_ARTICULOS SET Imagen = X'0102', RutaImagen = 'vieja' "
                                 "WHERE IDARTICULO IN ('ACEITE-15W40', 'CABLE-2.5')"));
    // CABLE-2.5 gets no prepared answer, so its request ends in a 404.
    servidor.responde(QStringLiteral("/UPC/7790001000074.png"), png(640, 480));

    FrmConsArticulos& w = abre();
    muestra(w);
    pulsa(w, "cmdDescargar");

    QStringList pedidos = servidor.pedidos();
    pedidos.sort();
    EXPECT_EQ(pedidos, (QStringList{QStringLiteral("/UPC/7790001000074.png"), QStringLiteral("/UPC/7790002.png")}));

    // The fetched article: its picture file (a bitmap under ".jpg"), its
    // thumbnails, and its row.
    const QString archivo = carpeta() + QStringLiteral("ACEITE-15W40.jpg");
    EXPECT_TRUE(lee(archivo).startsWith("BM"));
    EXPECT_EQ(tamano(archivo), QSize(640, 480));
    for (int n = 0; n < 5; ++n)
        EXPECT_TRUE(QFile::exists(carpeta() + QStringLiteral("thumbs%1/ACEITE-15W40.bmp").arg(n))) << n;
    EXPECT_EQ(columna("ACEITE-15W40", "RutaImagen").toString(), QStringLiteral("Imagenes\\ImagenesWeb\\ACEITE-15W40.jpg"));
    EXPECT_EQ(columna("ACEITE-15W40", "desdetrigger").toInt(), 1);
    // The picture now lives in a file, so the copy held in the row is emptied.
    EXPECT_TRUE(columna("ACEITE-15W40", "Imagen").isNull());

    // The 404: nothing written for it, its row as it was.
    EXPECT_FALSE(QFile::exists(carpeta() + QStringLiteral("CABLE-2.5.jpg")));
    EXPECT_EQ(columna("CABLE-2.5", "RutaImagen").toString(), QStringLiteral("vieja"));
    EXPECT_TRUE(columna("CABLE-2.5", "desdetrigger").isNull());
    EXPECT_FALSE(columna("CABLE-2.5", "Imagen").isNull());

    // No temporary file stays; the preview is hidden again and the holder
    // keeps the last picture.
    for (const QString& a : archivos(carpeta())) EXPECT_FALSE(a.contains(QStringLiteral("TMP_"))) << a.toStdString();
    EXPECT_FALSE(w.PicLogo->isVisible());
    EXPECT_EQ(w.imglogo->pixmap().size(), QSize(640, 480));
    EXPECT_TRUE(dialogos->boxes().empty());
    EXPECT_TRUE(w.cmdDescargar->isEnabled());
}

TEST_F(DescargaImagenes, NoArticleWithABarCodeWritesNothing) {
    FrmConsArticulos& w = abre();
    muestra(w);
    pulsa(w, "cmdDescargar");
    EXPECT_TRUE(servidor.pedidos().isEmpty());
    // SetUp already made the folders; what counts is that no file appeared in them.
    EXPECT_TRUE(archivos(P()).isEmpty());
    EXPECT_FALSE(w.PicLogo->isVisible());
    EXPECT_EQ(gDisplay().VentanaCargada(), nullptr);
}

// An answer that is no picture of the article leaves it as it was, also
// right after another article got its picture (the preview still holds that
// one).
TEST_F(DescargaImagenes, ABadAnswerNeverStoresAPicture) {
    ServidorHttp::Respuesta texto;
    texto.cuerpo = "<html>Página no encontrada</html>";
    texto.tipo = "text/html";
    ServidorHttp::Respuesta enorme;
    // 16 MiB is well over the 2 MiB limit set in SetUp, so the transfer has to be cut off.
    enorme.bytesSinFin = 16 * 1024 * 1024;
    enorme.sinLargo = true;
    ServidorHttp::Respuesta callado;
    // This case ends through the one-second total limit.
    callado.callado = true;
    const struct {
        const char* caso;
        ServidorHttp::Respuesta respuesta;
    } casos[] = {{"not a picture", texto}, {"over the size limit", enorme}, {"no answer in time", callado}};
    // One article with a good picture and one with a bad answer run together. If the preview were
    // saved without checking the download, SELLADOR-300 would receive the picture of ACEITE-15W40.
    codigoBarra("ACEITE-15W40", "1");
    codigoBarra("SELLADOR-300", "2");
    servidor.responde(QStringLiteral("/UPC/1.png"), png(64, 48));
    FrmConsArticulos& w = abre();
    muestra(w);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Replaces the previous answer for the same path, so the three cases run in one window,
        // and the good article is fetched again in each.
        servidor.responde(QStringLiteral("/UPC/2.png"), c.respuesta);
        pulsa(w, "cmdDescargar");
        EXPECT_TRUE(QFile::exists(carpeta() + QStringLiteral("ACEITE-15W40.jpg")));
        EXPECT_FALSE(QFile::exists(carpeta() + QStringLiteral("SELLADOR-300.jpg")));
        // The temporary file must go on failure too, not just after a picture has been stored.
        EXPECT_FALSE(QFile::exists(carpeta() + QStringLiteral("TMP_SELLADOR-300.jpg")));
        EXPECT_FALSE(QFile::exists(carpeta() + QStringLiteral("thumbs0/SELLADOR-300.bmp")));
        EXPECT_TRUE(columna("SELLADOR-300", "RutaImagen").isNull());
        EXPECT_TRUE(columna("SELLADOR-300", "desdetrigger").isNull());
    }
}

TEST_F(DescargaImagenes, AFetchAgainReplacesThePictureAndItsThumbnails) {
    codigoBarra("ACEITE-15W40", "1");
    servidor.responde(QStringLiteral("/UPC/1.png"), png(640, 480));
    FrmConsArticulos& w = abre();
    muestra(w);
    pulsa(w, "cmdDescargar");
    EXPECT_EQ(tamano(carpeta() + QStringLiteral("thumbs0/ACEITE-15W40.bmp")), QSize(20, 15));
    // The sides are swapped so that new thumbnails can be told from old ones: box 0 changes from
    // 20x15 to 18x24.
    servidor.responde(QStringLiteral("/UPC/1.png"), png(480, 640));
    pulsa(w, "cmdDescargar");
    EXPECT_EQ(tamano(carpeta() + QStringLiteral("ACEITE-15W40.jpg")), QSize(480, 640));
    EXPECT_EQ(tamano(carpeta() + QStringLiteral("thumbs0/ACEITE-15W40.bmp")), QSize(18, 24));
    EXPECT_EQ(columna("ACEITE-15W40", "RutaImagen").toString(), QStringLiteral("Imagenes\\ImagenesWeb\\ACEITE-15W40.jpg"));
    // Two requests for two clicks: an article that already has a picture path is not skipped.
    EXPECT_EQ(servidor.pedidos().size(), 2);
}

TEST_F(DescargaImagenes, AFolderSettingWithoutItsLastBackslash) {
    base().ajuste(QStringLiteral("RutaImagenes"), QStringLiteral("Imagenes\\Web"));
    QDir().mkpath(P() + QStringLiteral("Imagenes/Web"));
    // The code is padded with blanks on the left. File names use the trimmed 4711, while the row
    // is still found and updated under the padded code.
    codigoBarra("                     4711", "1");
    servidor.responde(QStringLiteral("/UPC/1.png"), png(100, 50));
    FrmConsArticulos& w = abre();
    muestra(w);
    pulsa(w, "cmdDescargar");
    // The download's own file goes into the folder; the store joins the
    // setting directly to the code and copies the picture there.
    EXPECT_TRUE(QFile::exists(P() + QStringLiteral("Imagenes/Web/4711.jpg")));
    EXPECT_TRUE(QFile::exists(P() + QStringLiteral("Imagenes/Web4711.jpg")));
    // 100x50 fits box 0 by its width: 20, and 50 * 20 / 100 = 10.
    EXPECT_EQ(tamano(P() + QStringLiteral("Imagenes/Webthumbs0/4711.bmp")), QSize(20, 10));
    EXPECT_EQ(columna("                     4711", "RutaImagen").toString(), QStringLiteral("Imagenes\\Web4711.jpg"));
}

TEST_F(DescargaImagenes, AMissingPictureFolderSkipsEveryArticle) {
    QDir(carpeta()).removeRecursively();
    codigoBarra("ACEITE-15W40", "1");
    servidor.responde(QStringLiteral("/UPC/1.png"), png(64, 64));
    FrmConsArticulos& w = abre();
    muestra(w);
    pulsa(w, "cmdDescargar");
    // The folder stays missing: the download does not create it, and the row gets no path.
    EXPECT_FALSE(QDir(carpeta()).exists());
    EXPECT_TRUE(columna("ACEITE-15W40", "RutaImagen").isNull());
    // A settings table without the folder gets the default one.
    EXPECT_EQ(base().valor(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'RUTAIMAGENES'")).toString(),
              QStringLiteral("Imagenes\\ImagenesWeb\\"));
}

// Codes and bar codes come from the article rows: neither may send a file
// outside the picture folder nor change the address asked for.
TEST_F(DescargaImagenes, CodesAndBarCodesCannotLeaveTheirPlace) {
    base().exec(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, codigobarra) "
                               "VALUES ('../FUERA', 'Fuera', '5'), ('..\\..\\FUERA2', 'Fuera 2', '6')"));
    // The slashes, the question mark and the # would each change the address if sent as they are.
    // Percent-encoded, the whole code stays one path segment below /UPC/.
    codigoBarra("ACEITE-15W40", "../../admin?x=1#y");
    // Pictures are ready for both outside articles, so a request made for them would succeed and
    // the file checks would notice a stray write.
    servidor.responde(QStringLiteral("/UPC/5.png"), png(10, 10));
    servidor.responde(QStringLiteral("/UPC/6.png"), png(10, 10));
    servidor.responde(QStringLiteral("/UPC/..%2F..%2Fadmin%3Fx%3D1%23y.png"), png(30, 30));
    FrmConsArticulos& w = abre();
    muestra(w);
    pulsa(w, "cmdDescargar");
    // One request in all: the two article codes are refused before anything is fetched, not merely
    // when the file is written.
    EXPECT_EQ(servidor.pedidos(), QStringList{QStringLiteral("/UPC/..%2F..%2Fadmin%3Fx%3D1%23y.png")});
    EXPECT_EQ(tamano(carpeta() + QStringLiteral("ACEITE-15W40.jpg")), QSize(30, 30));
    EXPECT_FALSE(QFile::exists(P() + QStringLiteral("Imagenes/FUERA.jpg")));
    EXPECT_FALSE(QFile::exists(P() + QStringLiteral("FUERA2.jpg")));
    EXPECT_TRUE(columna("../FUERA", "RutaImagen").isNull());
    for (const QString& a : archivos(P()))
        EXPECT_TRUE(a.startsWith(QStringLiteral("Imagenes/ImagenesWeb/"))) << a.toStdString();
}

TEST_F(DescargaImagenes, WithoutAServerAddressItSaysSoAndFetchesNothing) {
    base().ajuste(QStringLiteral("ServidorImagenes"), QString());
    codigoBarra("ACEITE-15W40", "1");
    FrmConsArticulos& w = abre();
    muestra(w);
    dialogos->answer(Ui::vbOK);
    pulsa(w, "cmdDescargar");
    // A single box: the address is checked once for the run, not again for each article.
    ASSERT_EQ(dialogos->boxes().size(), 1u);
    EXPECT_TRUE(dialogos->boxes()[0].text.startsWith(
        QStringLiteral("No está configurada la dirección del servidor de imágenes.")));
    EXPECT_TRUE(servidor.pedidos().isEmpty());
    EXPECT_FALSE(w.PicLogo->isVisible());
}

TEST_F(DescargaImagenes, ASecondClickDuringARunStartsNoSecondRun) {
    codigoBarra("ACEITE-15W40", "1");
    codigoBarra("SELLADOR-300", "2");
    servidor.responde(QStringLiteral("/UPC/1.png"), png(20, 20));
    servidor.responde(QStringLiteral("/UPC/2.png"), png(20, 20));
    FrmConsArticulos& w = abre();
    muestra(w);
    // The click lands while the run lets window events through.
    QTimer::singleShot(0, &w, [&w] {
        // The button is disabled for the length of the run, and this callback fires inside it,
        // from the events the run lets through.
        EXPECT_FALSE(w.cmdDescargar->isEnabled());
        pulsa(w, "cmdDescargar");
    });
    pulsa(w, "cmdDescargar");
    // One request per article. A second run would have asked for both again.
    EXPECT_EQ(servidor.pedidos().size(), 2);
}

TEST_F(DescargaImagenes, DownloadedThumbnailsShowInTheListAndTheDetail) {
    codigoBarra("ACEITE-15W40", "1");
    servidor.responde(QStringLiteral("/UPC/1.png"), png(300, 150));
    FrmConsArticulos& w = abre();
    muestra(w);
    pulsa(w, "cmdDescargar");
    // Pictures are switched on before the category is loaded, so that this load puts the
    // thumbnails into the image list, under "ART_" plus the article code.
    w.chkImagenes->setValue(1);
    cargaCategoria(w, QStringLiteral("   3"));
    EXPECT_TRUE(w.existeEnImage(QStringLiteral("ART_ACEITE-15W40")));
    // The detail's picture: the thumbs3 thumbnail below the resolved folder.
    const QString miniatura = Rt_ImgThumbs::ResuelveRuta(w.carpetaImagenes()) + QStringLiteral("thumbs3\\") +
                              QStringLiteral("ACEITE-15W40.bmp");
    // 300x150 in the 200x240 box is limited by its width: 200, and 150 * 200 / 300 = 100.
    EXPECT_EQ(tamano(Rt_ImgThumbs::RutaArchivo(miniatura)), QSize(200, 100));
}

// ---------------------------------------------------------------- the preview

// The box of the red pixels of the preview.
QRect rojo(const QLabel& caja) {
    const QImage im = caja.pixmap().toImage();
    // Starts as a null rectangle, which adds nothing when united with another, and stays null if
    // no pixel is red. The thresholds of 150 and 100 leave room for edge pixels blended with the
    // background.
    QRect r;
    for (int y = 0; y < im.height(); ++y)
        for (int x = 0; x < im.width(); ++x)
            if (qRed(im.pixel(x, y)) > 150 && qGreen(im.pixel(x, y)) < 100) r |= QRect(x, y, 1, 1);
    return r;
}

TEST_F(DescargaImagenes, ThePreviewDrawsThePictureFittedAndCentred) {
    FrmConsArticulos& w = abre();
    QLabel& caja = *w.PicLogo;
    const QSize s = caja.contentsRect().size();
    // The expected positions below are worked out from this size, so a change of the box's layout
    // stops the test here and does not show up as a puzzling offset.
    ASSERT_EQ(s, QSize(177, 169));
    // Draws a solid red picture of the given size in the preview and returns where it ended up.
    auto dibuja = [&](QSize tam) {
        QImage im(tam, QImage::Format_RGB32);
        im.fill(Qt::red);
        w.Escalar_Imagen(QPixmap::fromImage(im), caja);
        return rojo(caja);
    };
    // One pixel of tolerance is needed because the exact positions are fractions while the drawn
    // rectangle has whole pixels.
    auto cerca = [](QRect r, QRectF e) {
        return std::abs(r.left() - e.left()) <= 1 && std::abs(r.top() - e.top()) <= 1 &&
               std::abs(r.width() - e.width()) <= 1 && std::abs(r.height() - e.height()) <= 1;
    };
    // Smaller than the box: its natural size, centred.
    QRect r = dibuja(QSize(50, 40));
    // Centred: (177 - 50) / 2 = 63.5 and (169 - 40) / 2 = 64.5.
    EXPECT_TRUE(cerca(r, QRectF(63.5, 64.5, 50, 40))) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    // Twice as wide as the box and as tall: the box's width, half its height.
    r = dibuja(QSize(354, 169));
    // The width decides: 177 / 354 = 0.5, so the height is 84.5 and the top (169 - 84.5) / 2 =
    // 42.25.
    EXPECT_TRUE(cerca(r, QRectF(0, 42.25, 177, 84.5))) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    // No picture: the box keeps what it showed.
    const QImage antes = caja.pixmap().toImage();
    w.Escalar_Imagen(QPixmap(), caja);
    EXPECT_EQ(caja.pixmap().toImage(), antes);
}

}  // namespace
