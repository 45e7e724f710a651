#include "base_stock.h"
#include "stock_posting/stock.h"

// The balances of many lines read together give each line what its own
// read gives it, whatever form the line or the balance row writes its codes
// in, and codes the bulk read cannot key are still read as the engine
// compares them.

namespace {

using SaldosLineas = BaseStock;

TEST_F(SaldosLineas, EachLineGetsWhatItsOwnReadGives) {
    exec(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD, USASERIE, USALOTE) VALUES "
                        "('ÑANDÚ', 'Ñandú', 'UN', 0, 0)"));
    movimiento("FILTRO", "   1", "UN", 10);
    movimiento("FILTRO", "   2", "UN", 4);
    movimiento("filtro   ", "   1", "un", -3);
    movimiento("ACEITE", "   1", "LT", 24);
    movimiento("ACEITE", "   1", "CJ", 2);
    movimiento("ñandú", "   1", "UN", 5);

    const struct Caso {
        const char* nombre;
        Stock::ClaveSaldo linea;
        double esperado;
    } casos[] = {
        {"un articulo en su deposito", {"1", "FILTRO", "UN"}, 7},
        {"otro deposito", {"   2", "FILTRO", "UN"}, 4},
        {"en minusculas y con blancos", {"   1", "filtro  ", "un"}, 7},
        {"la misma linea otra vez", {"1", "FILTRO", "UN"}, 7},
        {"un deposito sin saldo", {"   3", "FILTRO", "UN"}, 0},
        {"otra unidad del articulo", {"1", "ACEITE", "CJ"}, 2},
        {"una unidad sin saldo", {"1", "ACEITE", "KG"}, 0},
        {"un articulo sin movimientos", {"1", "TALADRO", "UN"}, 0},
        {"un codigo que no es ASCII", {"1", "ÑANDÚ", "UN"}, 5},
        {"un articulo que no existe", {"1", "NOEXISTE", "UN"}, 0},
        {"sin articulo", {"1", "", "UN"}, 0},
        {"sin unidad", {"1", "FILTRO", ""}, 0},
    };
    QVector<Stock::ClaveSaldo> lineas;
    for (const Caso& c : casos) lineas.append(c.linea);
    const QVector<double> saldos = Stock::ControlStockLineas(lineas);
    ASSERT_EQ(saldos.size(), lineas.size());
    for (int i = 0; i < lineas.size(); ++i) {
        const Caso& c = casos[i];
        double propio = 0;
        Stock::ControlStock(c.linea.IdDeposito, c.linea.IdArticulo, c.linea.IdUnidad, propio);
        EXPECT_EQ(saldos[i], c.esperado) << c.nombre;
        EXPECT_EQ(saldos[i], propio) << c.nombre;
    }
}

}  // namespace
