#include <algorithm>

#include "consulta_fixture.h"
#include "platform/ui/frame.h"
#include "platform/ui/keys.h"
#include "platform/ui/twips.h"
#include "support/clics.h"

namespace {

// The article 4711 has three equivalent articles: B2 recorded on either
// side (so twice), C3 with stock in three depots, D4 without a price or
// stock row. E5 has none. 4711's own rows must never show.
class Similares : public ConsultaTest {
protected:
    void SetUp() override {
        ConsultaTest::SetUp();
        contenido_ = TestDatabase::Empty;
        base().script(QStringLiteral(
            "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, PRECIO1, Precio2) VALUES"
            " ('                     4711', 'Filtro', 100, 90), ('B2', 'Filtro B', 100, 80),"
            " ('C3', 'Filtro C', 12.5, NULL), ('D4', 'Filtro D', NULL, NULL), ('E5', 'Suelto', 1, 1);"
            "INSERT INTO b_articulos_equivalencias (IdArticulo1, IdArticulo2) VALUES"
            " ('                     4711', 'B2'), ('b2', '                     4711'),"
            " ('C3', '                     4711'), ('                     4711', 'D4');"
            "INSERT INTO STK_STOCK_UDKG (IDARTICULO, IDDEPOSITO, CantidadUd) VALUES"
            " ('                     4711', '   1', 7), ('B2', '   1', 4.5),"
            " ('C3', '   1', 1), ('C3', '   2', 2), ('C3', '   3', 3);"
            "INSERT INTO V_MA_PRECIOSCAB (IDLISTA, NOMBRE, TIPOLISTA) VALUES ('   1', 'Venta', 'V');"
            "INSERT INTO V_MA_PRECIOS (IDLISTA, IDARTICULO, ConIVA, Precio1) VALUES ('   1', 'B2', 1, 5);"));
    }

    // The grid's data rows (code, description, price, stock), in grid order.
    static QStringList filas(const Ui::FlexGrid& g) {
        QStringList out;
        for (int r = 1; r < g.Rows(); ++r)
            out << g.TextMatrix(r, 1) + u'|' + g.TextMatrix(r, 2) + u'|' + g.TextMatrix(r, 3) + u'|' +
                       g.TextMatrix(r, 4);
        return out;
    }
    static QStringList ordenadas(const Ui::FlexGrid& g) {
        QStringList f = filas(g);
        f.removeLast();
        f.sort();
        return f;
    }
};

TEST_F(Similares, ListsEachPairSideAndStockRow) {
    FrmConsArticulos& w = abre();
    w.jPrecio = QStringLiteral("Precio1");
    w.CargaArticulosSimilares(QStringLiteral("4711"));
    ASSERT_TRUE(w.TieneSimilares);
    EXPECT_FALSE(w.MSFlexGrid1->isHidden());
    EXPECT_FALSE(w.LblSimilares->isHidden());

    const Ui::FlexGrid& g = *w.MSFlexGrid1;
    EXPECT_EQ(g.Cols(), 5);
    const QStringList titulos{"", "IdArticulo", "Descripción", "Precio", "Stock"};
    const int anchos[] = {100, 1500, 5500, 1000, 1000};
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(g.TextMatrix(0, c), titulos[c]);
        EXPECT_NEAR(g.ColWidth(c), anchos[c], 15);  // whole pixels
    }
    // The price list "1" is in the box: the VAT mark is looked up (by
    // article only), and a Null price counts as 0.
    EXPECT_EQ(ordenadas(g), (QStringList{"B2|Filtro B|    100.00 c/iva|4.5", "B2|Filtro B|    100.00 c/iva|4.5",
                                         "C3|Filtro C|     12.50|1", "C3|Filtro C|     12.50|2",
                                         "C3|Filtro C|     12.50|3", "D4|Filtro D|      0.00|"}));
    EXPECT_EQ(filas(g).last(), "|||");

    // Without a price list: no VAT mark, a Null price shows 0; another class column.
    escribe(w, "LISTA", QString());
    w.jPrecio = QStringLiteral("precio2");
    w.CargaArticulosSimilares(QStringLiteral("4711"));
    EXPECT_TRUE(ordenadas(*w.MSFlexGrid1).contains("B2|Filtro B|     80.00|4.5"));
    EXPECT_TRUE(ordenadas(*w.MSFlexGrid1).contains("C3|Filtro C|      0.00|3"));
}

TEST_F(Similares, EmptyPriceColumnBecomesTheFirstClass) {
    FrmConsArticulos& w = abre();
    w.jPrecio = QVariant();
    escribe(w, "LISTA", QString());
    w.CargaArticulosSimilares(QStringLiteral("C3"));
    EXPECT_EQ(w.jPrecio.toString(), "Precio1");
    EXPECT_EQ(ordenadas(*w.MSFlexGrid1), (QStringList{"4711|Filtro|    100.00|7"}));
}

// Without similar articles the flag drops, but a grid on screen stays,
// emptied to its headers and one row, until the next layout.
TEST_F(Similares, NoSimilarsKeepsTheGridUntilTheNextLayout) {
    FrmConsArticulos& w = abre();
    w.CargaArticulosSimilares(QStringLiteral("4711"));
    ASSERT_TRUE(w.TieneSimilares);
    w.CargaArticulosSimilares(QStringLiteral("E5"));
    EXPECT_FALSE(w.TieneSimilares);
    EXPECT_FALSE(w.MSFlexGrid1->isHidden());
    EXPECT_EQ(w.MSFlexGrid1->Rows(), 2);
    EXPECT_EQ(w.MSFlexGrid1->TextMatrix(0, 1), "IdArticulo");
    EXPECT_EQ(w.MSFlexGrid1->TextMatrix(1, 1), "");
    // The next layout, called as the program calls it after each load.
    w.Form_Resize();
    EXPECT_TRUE(w.MSFlexGrid1->isHidden());
    EXPECT_TRUE(w.LblSimilares->isHidden());

    // An empty code changes nothing but the flag.
    w.CargaArticulosSimilares(QStringLiteral("4711"));
    const int filasAntes = w.MSFlexGrid1->Rows();
    w.CargaArticulosSimilares(QString());
    EXPECT_FALSE(w.TieneSimilares);
    EXPECT_EQ(w.MSFlexGrid1->Rows(), filasAntes);
}

// The price column is a name in the statement: anything but a price class
// column is refused, and the grid shows as for a query that cannot run.
TEST_F(Similares, PriceColumnMustBeAClassColumn) {
    FrmConsArticulos& w = abre();
    w.jPrecio = QStringLiteral("Precio1 FROM V_MA_ARTICULOS; DELETE FROM V_MA_ARTICULOS --");
    w.CargaArticulosSimilares(QStringLiteral("4711"));
    EXPECT_TRUE(w.TieneSimilares);
    EXPECT_EQ(w.MSFlexGrid1->Rows(), 2);
    EXPECT_EQ(filas(*w.MSFlexGrid1), (QStringList{"|||"}));
    EXPECT_EQ(base().valor(QStringLiteral("SELECT COUNT(*) FROM V_MA_ARTICULOS")).toInt(), 5);
}

TEST_F(Similares, ChoosingASimilarOpensTheQuantityPanel) {
    FrmConsArticulos& w = abre();
    muestra(w);
    escribe(w, "LISTA", QString());
    w.CargaArticulosSimilares(QStringLiteral("D4"));
    ASSERT_EQ(w.MSFlexGrid1->Rows(), 3);

    // A double-click on the trailing empty row does nothing.
    Clics::DobleEnCelda(*w.MSFlexGrid1, 2, 1);
    EXPECT_FALSE(w.FrmCantidad->isVisible());

    Clics::DobleEnCelda(*w.MSFlexGrid1, 1, 1);
    EXPECT_TRUE(w.FrmCantidad->isVisible());
    EXPECT_EQ(w.TxtSimilarTmp->Text(), "1");
    EXPECT_EQ(w.LblDescripcion->text(), "Filtro");
    w.FrmCantidad->hide();

    // Enter skips the empty-row test; other keys do nothing.
    w.MSFlexGrid1->setRow(2);
    w.MSFlexGrid1->setFocus();
    QTest::keyClick(w.MSFlexGrid1, Qt::Key_X);
    EXPECT_FALSE(w.FrmCantidad->isVisible());
    QTest::keyClick(w.MSFlexGrid1, Qt::Key_Return);
    EXPECT_TRUE(w.FrmCantidad->isVisible());
    EXPECT_EQ(w.LblDescripcion->text(), "");
}

// With similar articles the list and the basket grid give up the grid's
// height and the detail frame moves below the grid.
TEST_F(Similares, LayoutMakesRoomForTheGrid) {
    FrmConsArticulos& w = abre();
    w.resize(1200, 900);
    // Laid out by its routine: a window not shown gets no resize event.
    w.Form_Resize();
    const int lista = w.ListView1->height();
    const int detalle = w.FrmDetalle->y();
    w.CargaArticulosSimilares(QStringLiteral("4711"));
    ASSERT_TRUE(w.TieneSimilares);
    EXPECT_NEAR(w.ListView1->height(), lista - Ui::TwipsToPixels(1200), 1);
    EXPECT_GT(w.FrmDetalle->y(), w.MSFlexGrid1->y());
    EXPECT_GT(w.FrmDetalle->y(), detalle);
}

}  // namespace
