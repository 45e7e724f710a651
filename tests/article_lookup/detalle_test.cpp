#include <QDir>
#include <QImage>
#include <QPlainTextEdit>

#include "consulta_fixture.h"
#include "platform/ui/check_box.h"
#include "platform/ui/frame.h"
#include "platform/ui/image_list.h"
#include "platform/ui/keys.h"
#include "support/clics.h"

namespace {

const QString kRegla = QStringLiteral("----------------------------------------------------");

// Three depots (one with a two-digit code, to show the code order), an
// article with every column filled and a thumbnail, one with only its code,
// and one whose stock unit is an empty text and whose supplier is not shared.
class Detalle : public ConsultaTest {
protected:
    void SetUp() override {
        ConsultaTest::SetUp();
        contenido_ = TestDatabase::Empty;
        base().script(QStringLiteral(
            "INSERT INTO V_TA_DEPOSITO (IDDeposito, DESCRIPCION) VALUES ('  10', ' Móvil '), ('   2', 'Taller'),"
            " ('   1', 'Central');"
            "INSERT INTO V_TA_TIPOARTICULO (IDTIPO, DESCRIPCION) VALUES ('   7', 'Acme');"
            "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, DescripAbrev, Presentacion, IDUNIDAD, idTipo,"
            " CUENTAPROVEEDOR, CodigoArtProveedor, codigobarra, notas, Observaciones, ubicacion_habitual, RutaImagen,"
            " UD_CPRA, UD_STOCK, PRECIO1) VALUES"
            " ('                     4711', 'Filtro', 'Filt ', 'x 1', 'UN', '   7', 'P1', ' AB-1 ', ' 779 ', 'nota 1',"
            "  'obs 1', ' A-3 ', 'Imagenes\\ImagenesWeb\\4711.jpg', 'CJ', NULL, 100),"
            " ('B2', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
            " ('C3', 'Grasa', NULL, NULL, 'KG', NULL, 'P2', NULL, NULL, NULL, NULL, NULL, 'c.jpg', 'BL', '', 5);"
            "INSERT INTO STK_SALDOS_UNIDADES (IDARTICULO, IDDEPOSITO, EQUIVALENCIA, STOCK) VALUES"
            " ('                     4711', '   1', 'UN', 40), ('                     4711', '   2', 'UN', 8.5),"
            " ('                     4711', '   2', 'CJ', 3);"));
        base().script(QStringLiteral("INSERT INTO MA_CUENTAS (Codigo, Descripcion) VALUES"
                                     " ('P1', 'Proveedor de nombre muy extenso'), ('P2', 'Corto');"
                                     "INSERT INTO ma_cuentasAdic (codigo, ProveedorCompartido) VALUES ('P1', 1);"),
                      QStringLiteral("admin"));
    }

    // The thumbnail the detail shows, written where the picture store keeps it.
    void miniatura(const QString& codigo) {
        const QString carpeta = ModGlobal::CarpetaPrograma() + QStringLiteral("/Imagenes/ImagenesWeb/thumbs3");
        ASSERT_TRUE(QDir().mkpath(carpeta));
        QImage imagen(8, 6, QImage::Format_RGB32);
        imagen.fill(Qt::red);
        ASSERT_TRUE(imagen.save(carpeta + u'/' + codigo + QStringLiteral(".bmp")));
    }

    static QStringList filas(const Ui::FlexGrid& g, int col) {
        QStringList out;
        for (int r = 0; r < g.Rows(); ++r) out << g.TextMatrix(r, col);
        return out;
    }
    // The notes as the box holds them; its lines end in CR LF as written.
    static QString notas(const FrmConsArticulos& w) {
        return w.TxtNotas->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
    }
    static bool conImagen(const FrmConsArticulos& w) {
        return !w.PctImagen->pixmap().isNull();
    }
};

TEST_F(Detalle, FoundArticleFillsEveryPart) {
    miniatura(QStringLiteral("4711"));
    FrmConsArticulos& w = abre();
    EXPECT_EQ(w.lblDatos->text(), "...");
    w.MuestraDatosArticulo(QStringLiteral("4711"));

    EXPECT_EQ(w.TxtOculto->Text(), "4711");
    EXPECT_TRUE(conImagen(w));
    EXPECT_EQ(w.LblDescripcion->text(), "Filtro");
    // Stock mode without a stock unit proposes the article's own.
    EXPECT_EQ(w.TxtUnidad->Text(), "UN");
    EXPECT_EQ(notas(w), QStringLiteral("Filtro\r\nFilt \r\n") + kRegla + QStringLiteral("\r\nnota 1\r\n") +
                                             kRegla + QStringLiteral("\r\nobs 1\r\n") + kRegla + QStringLiteral("\r\n"));
    EXPECT_EQ(w.lblDatos->text(), "Presentación: x 1\r\nMarca...........: Acme\r\nCod. Barra....: 779");
    // The supplier's name is cut to 18 characters.
    EXPECT_EQ(w.lblMasDatos->text(),
              "Cod. Prov......: P1\r\nNombre Prov.: Proveedor de nombr\r\nArt. Prov........: AB-1");
    EXPECT_EQ(w.lblMasdatos2->text(), "Ud. Medida...: UN\r\nCompartido....: SI\r\nUbicacion...: A-3");

    // Every depot in code order, the stock in the article's own unit, then one empty row.
    const Ui::FlexGrid& g = *w.MSFlexGrid3;
    EXPECT_EQ(g.Cols(), 3);
    EXPECT_EQ(filas(g, 1), (QStringList{"Deposito", "1-Central", "2-Taller", "10-Móvil", ""}));
    EXPECT_EQ(filas(g, 2), (QStringList{"Stock", "40", "8.5", "0", ""}));
    EXPECT_EQ(g.ColWidth(0), 0);
    EXPECT_NEAR(g.ColWidth(1), 3000, 15);
    EXPECT_NEAR(g.ColWidth(2), 1000, 15);
    EXPECT_EQ(g.ColAlignment(1), Ui::flexAlignLeftCenter);
    EXPECT_EQ(g.ColAlignment(2), Ui::flexAlignRightCenter);
}

// An unknown code empties the detail but leaves the quantity panel with the
// last article; the depot grid still lists every depot, with 0.
TEST_F(Detalle, UnknownCodeAfterAnArticle) {
    miniatura(QStringLiteral("4711"));
    FrmConsArticulos& w = abre();
    w.MuestraDatosArticulo(QStringLiteral("4711"));
    for (const QString& codigo : {QStringLiteral("NO-EXISTE"), QString()}) {
        SCOPED_TRACE(codigo.toStdString());
        w.MuestraDatosArticulo(codigo);
        EXPECT_EQ(w.TxtOculto->Text(), "");
        EXPECT_FALSE(conImagen(w));
        EXPECT_EQ(notas(w), "");
        EXPECT_EQ(w.lblDatos->text(), "");
        EXPECT_EQ(w.lblMasDatos->text(), "");
        EXPECT_EQ(w.lblMasdatos2->text(), "");
        EXPECT_EQ(w.LblDescripcion->text(), "Filtro");
        EXPECT_EQ(w.TxtUnidad->Text(), "UN");
        EXPECT_EQ(filas(*w.MSFlexGrid3, 2), (QStringList{"Stock", "0", "0", "0", ""}));
    }
}

// Null columns read as empty text: the notes keep their seven lines and
// rules, the labels their captions; a missing supplier is not shared.
TEST_F(Detalle, NullColumnsShowEmpty) {
    FrmConsArticulos& w = abre();
    w.MuestraDatosArticulo(QStringLiteral("B2"));
    EXPECT_EQ(w.TxtOculto->Text(), "B2");
    EXPECT_EQ(notas(w),
              QStringLiteral("\r\n\r\n") + kRegla + QStringLiteral("\r\n\r\n") + kRegla + QStringLiteral("\r\n\r\n") +
                  kRegla + QStringLiteral("\r\n"));
    EXPECT_EQ(w.lblDatos->text(), "Presentación: \r\nMarca...........: \r\nCod. Barra....: ");
    EXPECT_EQ(w.lblMasDatos->text(), "Cod. Prov......: \r\nNombre Prov.: \r\nArt. Prov........: ");
    EXPECT_EQ(w.lblMasdatos2->text(), "Ud. Medida...: \r\nCompartido....: NO\r\nUbicacion...: ");
    EXPECT_EQ(w.LblDescripcion->text(), "");
    EXPECT_EQ(w.TxtUnidad->Text(), "");
}

// The unit proposed for the basket, by the window's mode: purchase first,
// then stock; a Null unit of the mode gives the article's own, an empty one
// stays empty.
TEST_F(Detalle, ProposedUnitByMode) {
    const struct {
        const char* nombre;
        bool compras, stock;
        const char* codigo;
        const char* unidad;
    } casos[] = {
        {"compras", true, false, "4711", "CJ"},         {"compras antes que stock", true, true, "C3", "BL"},
        {"stock nulo", false, true, "4711", "UN"},      {"stock vacio", false, true, "C3", ""},
        {"otro modo", false, false, "C3", "KG"},
    };
    FrmConsArticulos& w = abre();
    for (const auto& c : casos) {
        w.EsCompras = c.compras;
        w.EsStock = c.stock;
        w.TxtUnidad->setText(QStringLiteral("??"));
        w.MuestraDatosArticulo(QString::fromLatin1(c.codigo));
        EXPECT_EQ(w.TxtUnidad->Text(), QString::fromLatin1(c.unidad)) << c.nombre;
    }
}

// The picture needs both the article's picture name and its thumbnail file;
// a missing thumbnail never leaves the previous article's on screen.
TEST_F(Detalle, PictureNeedsNameAndThumbnail) {
    miniatura(QStringLiteral("4711"));
    miniatura(QStringLiteral("B2"));
    FrmConsArticulos& w = abre();
    w.MuestraDatosArticulo(QStringLiteral("4711"));
    ASSERT_TRUE(conImagen(w));
    w.MuestraDatosArticulo(QStringLiteral("B2"));  // thumbnail, but no picture name
    EXPECT_FALSE(conImagen(w));
    w.MuestraDatosArticulo(QStringLiteral("4711"));
    w.MuestraDatosArticulo(QStringLiteral("C3"));  // picture name, no thumbnail
    EXPECT_FALSE(conImagen(w));
    // "Ver imagenes" governs only the list.
    w.chkImagenes->setChecked(false);
    w.MuestraDatosArticulo(QStringLiteral("4711"));
    EXPECT_TRUE(conImagen(w));
}

// When the article cannot be read at all the detail is built with nothing
// to read: the code is kept, the notes hold their rules, the thumbnail is
// shown when its file exists, and the depot grid is still laid out.
TEST_F(Detalle, ArticleThatCannotBeRead) {
    miniatura(QStringLiteral("4711"));
    FrmConsArticulos& w = abre();
    w.MuestraDatosArticulo(QStringLiteral("C3"));
    base().script(QStringLiteral("DELETE FROM V_TA_DEPOSITO; ALTER TABLE V_MA_ARTICULOS RENAME TO V_MA_ART_OTRA;"));
    gConexion().Desconecta();
    ASSERT_TRUE(base().conectaPrincipal());
    w.MuestraDatosArticulo(QStringLiteral("4711"));
    EXPECT_EQ(w.TxtOculto->Text(), "4711");
    EXPECT_TRUE(conImagen(w));
    EXPECT_EQ(notas(w), QStringLiteral("\r\n\r\n") + kRegla + QStringLiteral("\r\n\r\n") + kRegla +
                                             QStringLiteral("\r\n\r\n") + kRegla + QStringLiteral("\r\n"));
    EXPECT_EQ(w.lblDatos->text(), "");
    EXPECT_EQ(w.lblMasDatos->text(), "");
    EXPECT_EQ(w.lblMasdatos2->text(), "");
    EXPECT_EQ(w.LblDescripcion->text(), "Grasa");
    EXPECT_EQ(w.TxtUnidad->Text(), "");
    EXPECT_EQ(filas(*w.MSFlexGrid3, 1), (QStringList{"Deposito", ""}));
}

// A code with an apostrophe is a value of the query, never part of its text.
TEST_F(Detalle, CodeWithApostropheIsAValue) {
    base().script(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION) VALUES ('O''K', 'Comilla');"));
    FrmConsArticulos& w = abre();
    w.MuestraDatosArticulo(QStringLiteral("O'K"));
    EXPECT_EQ(w.TxtOculto->Text(), "O'K");
    EXPECT_EQ(w.LblDescripcion->text(), "Comilla");
    w.MuestraDatosArticulo(QStringLiteral("x' OR '1'='1"));
    EXPECT_EQ(w.TxtOculto->Text(), "");
}

// ---------------------------------------------------------------- list events

class EventosLista : public Detalle {
protected:
    FrmConsArticulos& abreConLista() {
        FrmConsArticulos& w = abre();
        escribe(w, "LISTA", QString());
        cargaCategoria(w, QString());
        return w;
    }
    static void selecciona(FrmConsArticulos& w, const QString& codigo) {
        w.ListView1->clearSelection();
        item(w, codigo).setSelected(true);
    }
    // A click on the article's row of the shown list.
    static void clicEn(FrmConsArticulos& w, const QString& codigo) {
        QTreeWidgetItem* fila = item(w, codigo).item();
        ASSERT_NE(fila, nullptr);
        w.ListView1->scrollToItem(fila);
        QTest::mouseClick(w.ListView1->viewport(), Qt::LeftButton, {}, w.ListView1->visualItemRect(fila).center());
    }
};

TEST_F(EventosLista, ClickShowsTheSelectedArticle) {
    FrmConsArticulos& w = abreConLista();
    muestra(w);
    selecciona(w, QStringLiteral("4711"));
    clicEn(w, QStringLiteral("4711"));
    EXPECT_EQ(w.TxtOculto->Text(), "4711");
    EXPECT_EQ(w.LblDescripcion->text(), "Filtro");
    EXPECT_FALSE(w.FrmCantidad->isVisible());

    // Nothing selected: as for an unknown code.
    w.ListView1->clearSelection();
    w.ListView1->setCurrentItem(nullptr);
    // A click below the last row selects nothing.
    QWidget* vista = w.ListView1->viewport();
    ASSERT_EQ(w.ListView1->itemAt(QPoint(5, vista->height() - 3)), nullptr);
    QTest::mouseClick(vista, Qt::LeftButton, {}, QPoint(5, vista->height() - 3));
    EXPECT_EQ(w.TxtOculto->Text(), "");
    EXPECT_EQ(w.LblDescripcion->text(), "Filtro");
}

TEST_F(EventosLista, ItemClickSetsTheSimilarCaptionEvenWithoutSimilars) {
    FrmConsArticulos& w = abreConLista();
    muestra(w);
    clicEn(w, QStringLiteral("4711"));
    EXPECT_EQ(w.TxtOculto->Text(), "4711");
    EXPECT_FALSE(w.TieneSimilares);
    EXPECT_EQ(w.LblSimilares->text(), "Articulos Similares a 4711 | Filtro (x 1)");
}

TEST_F(EventosLista, DoubleClickAndEnterOpenTheQuantityPanel) {
    FrmConsArticulos& w = abreConLista();
    muestra(w);
    Clics::DobleEnItem(*w.ListView1, item(w, QStringLiteral("C3")).item());
    EXPECT_EQ(w.TxtOculto->Text(), "C3");
    EXPECT_TRUE(w.FrmCantidad->isVisible());
    EXPECT_EQ(w.TxtSimilarTmp->Text(), "");
    EXPECT_EQ(w.LblDescripcion->text(), "Grasa");
    w.FrmCantidad->hide();

    // Enter uses the detail on screen: the article is not read again.
    base().exec(QStringLiteral("UPDATE V_MA_ARTICULOS SET DESCRIPCION = 'Otra' WHERE IDARTICULO = 'C3'"));
    w.ListView1->setFocus();
    QTest::keyClick(w.ListView1, Qt::Key_Return);
    EXPECT_TRUE(w.FrmCantidad->isVisible());
    EXPECT_EQ(w.LblDescripcion->text(), "Grasa");

    w.FrmCantidad->hide();
    w.ListView1->setFocus();
    QTest::keyClick(w.ListView1, Qt::Key_A);
    EXPECT_FALSE(w.FrmCantidad->isVisible());
}

TEST_F(EventosLista, ThumbnailKeyLookUpIgnoresCase) {
    FrmConsArticulos& w = abre();
    w.ImageArticulos->Clear();
    EXPECT_FALSE(w.existeEnImage(QStringLiteral("ART_4711")));
    QImage imagen(4, 4, QImage::Format_RGB32);
    w.ImageArticulos->Add(QIcon(QPixmap::fromImage(imagen)), QStringLiteral("ART_A1"));
    w.ImageArticulos->Add(QIcon(QPixmap::fromImage(imagen)), QStringLiteral("ART_Filtro"));
    EXPECT_TRUE(w.existeEnImage(QStringLiteral("art_FILTRO")));
    EXPECT_TRUE(w.existeEnImage(QStringLiteral("ART_A1")));
    EXPECT_FALSE(w.existeEnImage(QStringLiteral("ART_A")));
}

}  // namespace
