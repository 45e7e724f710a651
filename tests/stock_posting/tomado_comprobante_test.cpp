// What a stored voucher takes, as the lot dialog, the lines' stock and the
// save's checks read it: by lot, by serial number, by the balance a line
// shows and by article, with codes compared as the balances key them.
#include "stock_posting/tomado_comprobante.h"

#include "stock_posting/base_stock.h"

namespace {

class TomadoComprobanteTest : public BaseStock {
protected:
    // A row of consumption report 0001-00000007-X (or of another voucher).
    void fila(const char* articulo, const char* deposito, const char* unidad, double cantidad, double cantidadUd,
              const char* lote, const char* serie, int secuencia, const char* id = "000100000007X", int anulado = 0) {
        exec(QStringLiteral("INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, Secuencia, IdArticulo, "
                            "IdDeposito, IdUnidad, Cantidad, CantidadUD, NroLote, NroSerie, Anulado) VALUES ('PE  ', "
                            "'%1', 0, %2, '%3', '%4', '%5', %6, %7, %8, %9, %10)")
                 .arg(QString::fromLatin1(id))
                 .arg(secuencia)
                 .arg(QString::fromLatin1(articulo), QString::fromLatin1(deposito), QString::fromLatin1(unidad))
                 .arg(cantidad)
                 .arg(cantidadUd)
                 .arg(QString::fromLatin1(lote), QString::fromLatin1(serie))
                 .arg(anulado));
    }
};

TEST_F(TomadoComprobanteTest, ReadsWhatTheVoucherTakesByEveryKey) {
    fila("ACEITE", "   1", "LT", -3, -3, "'B'", "NULL", 1);
    fila("ACEITE", "   1", "LT", -2, -2, "'A  '", "NULL", 2);
    // The same lot written in another case, with blanks, and in a second unit.
    fila("aceite ", "   1", "CJ", -1, -12, "'a'", "''", 3);
    fila("TALADRO", "   1", "UN", -1, -1, "NULL", "'SN1'", 4);
    fila("TALADRO", "   1", "UN", -1, -1, "'L1'", "'sn1'", 5);
    // Not the voucher's: another voucher, an annulled row, another depot.
    fila("ACEITE", "   1", "LT", -50, -50, "'A'", "NULL", 1, "000100000008X");
    fila("ACEITE", "   1", "LT", -50, -50, "'A'", "NULL", 6, "000100000007X", 1);
    fila("ACEITE", "   2", "LT", -4, -4, "'A'", "NULL", 7);

    const Stock::TomadoComprobante t =
        Stock::TomadoComprobante::Lee(QStringLiteral("PE"), QStringLiteral("000100000007X"));
    EXPECT_FALSE(t.vacio());
    const struct {
        const char* nombre;
        double obtenido, esperado;
    } casos[] = {
        {"lot A, both units", t.deLote("ACEITE", "1", "A"), 3},
        {"lot B", t.deLote("Aceite", "   1", "b"), 3},
        {"lot A in depot 2", t.deLote("ACEITE", "2", "A"), 4},
        {"a lot it does not take", t.deLote("ACEITE", "1", "C"), 0},
        {"a serial number over two lots", t.deSerie("TALADRO", "1", "SN1"), 2},
        {"a line's balance in litres", t.deSaldo("1", "ACEITE", "LT"), 5},
        {"a line's balance in boxes", t.deSaldo("1", "ACEITE", "CJ"), 1},
        {"a line's balance in every depot", t.deSaldo("", "ACEITE", "LT"), 9},
    };
    for (const auto& c : casos) EXPECT_EQ(c.obtenido, c.esperado) << c.nombre;

    // By article, units added, in the order the voucher took them.
    QStringList porArticulo;
    for (const auto& l : t.delArticulo(QStringLiteral("ACEITE"), QStringLiteral("   1")))
        porArticulo << l.lote + u'|' + l.serie + u'|' + QString::number(l.cantidad);
    EXPECT_EQ(porArticulo, (QStringList{"B||3", "A||3"}));

    // In base units when the balances are kept so.
    gUsaStockUdKg = true;
    EXPECT_EQ(t.deSaldo(QStringLiteral("1"), QStringLiteral("ACEITE"), QStringLiteral("LT")), 17);

    EXPECT_TRUE(Stock::TomadoComprobante::Lee(QStringLiteral("PE"), QStringLiteral("000100000099X")).vacio());
}

}  // namespace
