#include "base_stock.h"
#include "stock_posting/stock.h"

// One balance key whatever form a writer gives a movement's position, lot and
// serial number: blank, Null, only blanks or padded with trailing blanks.

namespace {

using ClaveSaldos = BaseStock;

TEST_F(ClaveSaldos, EveryWriterFormOfAKeyLandsOnOneBalanceRow) {
    struct Caso {
        const char* nombre;
        // The opening movement's lot, serial and position, then the issue's.
        QString lote1, serie1, pos1, lote2, serie2, pos2;
        // What the one balance row keeps.
        QVariant lote, serie, posicion;
    } casos[] = {
        {"posicion Null y vacia", "'L1'", "NULL", "NULL", "'L1'", "NULL", "''", "L1", {}, {}},
        {"posicion vacia y Null", "'L1'", "NULL", "''", "'L1'", "NULL", "NULL", "L1", {}, {}},
        {"posicion de blancos y Null", "'L1'", "NULL", "'     '", "'L1'", "NULL", "NULL", "L1", {}, {}},
        {"posicion rellena", "NULL", "NULL", "'EST-A1         '", "NULL", "NULL", "'est-a1'", {}, {}, "EST-A1"},
        {"lote Null y vacio", "NULL", "NULL", "NULL", "''", "NULL", "NULL", {}, {}, {}},
        {"lote relleno y recortado",
         "'L2026-01                 '",
         "NULL",
         "NULL",
         "'L2026-01'",
         "NULL",
         "''",
         "L2026-01",
         {},
         {}},
        {"serie Null y de blancos", "NULL", "NULL", "NULL", "NULL", "'   '", "NULL", {}, {}, {}},
        {"serie rellena y vacia la posicion",
         "NULL",
         "'TP650-0001               '",
         "NULL",
         "''",
         "'TP650-0001'",
         "''",
         {},
         "TP650-0001",
         {}},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString articulo = QStringLiteral("ART%1").arg(++n);
        const QString deArticulo = QStringLiteral(" FROM STK_SERIES_Y_LOTES WHERE IDARTICULO = '%1'").arg(articulo);
        exec(movimientoCon(articulo, c.lote1, c.serie1, c.pos1, 10));
        exec(movimientoCon(articulo, c.lote2, c.serie2, c.pos2, -3));
        EXPECT_EQ(valor("SELECT COUNT(*)" + deArticulo).toInt(), 1);
        EXPECT_EQ(valor("SELECT CANTIDAD" + deArticulo).toDouble(), 7);
        EXPECT_EQ(valor("SELECT NROLOTE" + deArticulo), c.lote);
        EXPECT_EQ(valor("SELECT NROSERIE" + deArticulo), c.serie);
        EXPECT_EQ(valor("SELECT IDPOSICION" + deArticulo), c.posicion);
        // Annulling, changing and deleting the issue take it back from the same row.
        exec(
            QStringLiteral("UPDATE V_MV_STOCK SET Anulado = 1 WHERE IdArticulo = '%1' AND Cantidad < 0").arg(articulo));
        EXPECT_EQ(valor("SELECT CANTIDAD" + deArticulo).toDouble(), 10);
        exec(QStringLiteral("UPDATE V_MV_STOCK SET Anulado = 0, Cantidad = -4 WHERE IdArticulo = '%1' AND Cantidad < 0")
                 .arg(articulo));
        EXPECT_EQ(valor("SELECT CANTIDAD" + deArticulo).toDouble(), 6);
        exec(QStringLiteral("DELETE FROM V_MV_STOCK WHERE IdArticulo = '%1' AND Cantidad < 0").arg(articulo));
        EXPECT_EQ(valor("SELECT CANTIDAD" + deArticulo).toDouble(), 10);
        EXPECT_EQ(valor("SELECT COUNT(*)" + deArticulo).toInt(), 1);
    }
}

TEST_F(ClaveSaldos, TheReadersSeeWhatIsLeftWhateverTheWritersForm) {
    // The opening stock as the demo writes it (Null position), the issues as
    // the report writes them (blank position).
    exec(movimientoCon("ACEITE", "'L1                       '", "NULL", "NULL", 24));
    exec(movimientoCon("ACEITE", "'L2'", "NULL", "NULL", 12));
    exec(movimientoCon("ACEITE", "NULL", "NULL", "NULL", 5));
    exec(movimientoCon("ACEITE", "'L1'", "NULL", "''", -24));
    exec(movimientoCon("ACEITE", "'L2'", "NULL", "''", -8));
    exec(movimientoCon("ACEITE", "''", "NULL", "''", -2));
    exec(movimientoCon("TALADRO", "NULL", "'S1'", "NULL", 1));
    exec(movimientoCon("TALADRO", "NULL", "'S2'", "NULL", 1));
    exec(movimientoCon("TALADRO", "''", "'S1'", "''", -1));

    ClsCmnCptes cls;
    struct Caso {
        const char* nombre;
        QString articulo, lote, serie;
        double esperado;
    } casos[] = {
        {"un lote vaciado", "ACEITE", "L1", "Ignorar", 0}, {"un lote con saldo", "ACEITE", "L2", "Ignorar", 4},
        {"todo el articulo", "ACEITE", "", "Ignorar", 7},  {"una serie entregada", "TALADRO", "Ignorar", "S1", 0},
        {"las series", "TALADRO", "Ignorar", "", 1},
    };
    for (const Caso& c : casos) {
        QString a = c.articulo, d = "1", l = c.lote, s = c.serie, p = "Ignorar", u = "";
        EXPECT_EQ(cls.ObtieneStock(a, d, l, s, p, u), c.esperado) << c.nombre;
    }
    EXPECT_EQ(cls.ObtieneStockLOTE("ACEITE", "   1", ""), 3);
    EXPECT_EQ(cls.ObtieneStockLOTE("ACEITE", "   1", "L1"), 0);

    // A kit's component takes from the lot that still holds stock.
    QVector<Stock::LoteCantidad> lotes;
    EXPECT_TRUE(Stock::ArticuloTieneLotes("ACEITE", "'   1'", lotes, 4));
    ASSERT_EQ(lotes.size(), 1);
    EXPECT_EQ(lotes[0].Codigo.trimmed(), "L2");
    EXPECT_EQ(lotes[0].Cantidad, 4);
}

TEST_F(ClaveSaldos, ALotOnPositionsHoldsTheSumOfItsRows) {
    // S1 on two shelves, 8 of it issued without a position: 2 left. S2 on a
    // shelf, all of it issued without one. S3's tenths add up to nothing.
    exec(movimientoCon("ACEITE", "'S1'", "NULL", "'EST-A1'", 6));
    exec(movimientoCon("ACEITE", "'S1'", "NULL", "'EST-B2'", 4));
    exec(movimientoCon("ACEITE", "'S1'", "NULL", "''", -8));
    exec(movimientoCon("ACEITE", "'S2'", "NULL", "'EST-A1'", 5));
    exec(movimientoCon("ACEITE", "'S2'", "NULL", "NULL", -5));
    exec(movimientoCon("ACEITE", "'S3'", "NULL", "'EST-A1'", 0.1));
    exec(movimientoCon("ACEITE", "'S3'", "NULL", "'EST-B2'", 0.2));
    exec(movimientoCon("ACEITE", "'S3'", "NULL", "''", -0.3));
    exec(movimientoCon("ACEITE", "'S4'", "NULL", "'EST-B2'", 3));

    QVector<Stock::LoteCantidad> lotes;
    EXPECT_TRUE(Stock::ArticuloTieneLotes("ACEITE", "'   1'", lotes, 6));
    QStringList tomados;
    for (const auto& l : lotes) tomados << l.Codigo.trimmed() + u'|' + QString::number(l.Cantidad);
    EXPECT_EQ(tomados, QStringList({"S1|2", "S4|3", "|1"}));

    // Used up on every shelf: no lot to draw from.
    exec(movimientoCon("ACEITE", "'S4'", "NULL", "NULL", -3));
    exec(movimientoCon("ACEITE", "'S1'", "NULL", "NULL", -2));
    EXPECT_FALSE(Stock::ArticuloTieneLotes("ACEITE", "'   1'", lotes, 1));

    ClsCmnCptes cls;
    EXPECT_EQ(cls.ObtieneStockLOTE("ACEITE", "   1", "S1"), 0);
    QString a = "ACEITE", d = "1", l = "S1", s = "Ignorar", p = "Ignorar", u = "";
    EXPECT_EQ(cls.ObtieneStock(a, d, l, s, p, u), 0);
}

}  // namespace
