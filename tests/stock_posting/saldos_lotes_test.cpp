/*
 * Most tests here seed movements or master rows, call the static readers of Stock and ModGlobal or
 * the stock methods of ClsCmnCptes, and compare what comes back by return value, reference
 * argument or list. Two of them also post a grid through ActualizaStock, to see that a lot's
 * customs data reaches the movement rows. Where a look-up is expected to fail with a message box,
 * its answer is queued before the call. The balance unit switch and the totals list are globals,
 * so a test sets them itself before relying on them.
 */
#include "base_stock.h"
#include "platform/ui/dialogs.h"
#include "stock_posting/stock.h"
#include "voucher_class/lista_totales.h"

// The balance readers, lots of a depot, components, units and their
// equivalences, the customs data of a lot.

namespace {

using Saldos = BaseStock;

// Depot 1 holds 10 - 3 + 1 = 8 UN and depot 2 holds 5 UN and 2 CJ. A blank depot adds up all
// depots, 8 + 5 = 13, but still only in the unit asked for. In base units the unit is ignored, so
// even "XX" gives 5 + 2 = 7 in depot 2 and 15 overall.
TEST_F(Saldos, ControlStock) {
    movimiento("FILTRO", "   1", "UN", 10);
    movimiento("FILTRO", "   1", "UN", -3);
    movimiento("filtro", "   1", "un  ", 1);  // the same article and unit as codes compare
    movimiento("FILTRO", "   2", "UN", 5);
    movimiento("FILTRO", "   2", "CJ", 2);
    movimiento("FILTRO", "   1", "UN", 100, {}, {}, 1);  // annulled: counts nowhere
    struct Caso {
        const char* nombre;
        QString deposito, articulo, unidad;
        bool udKg;
        double esperado;
    } casos[] = {
        {"un deposito", "1", "FILTRO", "UN", false, 8},
        {"todos los depositos", "", "FILTRO", "UN", false, 13},
        {"deposito en blanco", "   ", "FILTRO", "UN", false, 13},
        {"otra unidad", "2", "FILTRO", "CJ", false, 2},
        {"sin movimientos", "1", "CABLE", "MT", false, 0},
        {"en unidades base", "2", "FILTRO", "UN", true, 7},
        {"en unidades base, otra unidad", "2", "FILTRO", "XX", true, 7},
        {"en unidades base, todos los depositos", "", "FILTRO", "UN", true, 15},
    };
    for (const Caso& c : casos) {
        gUsaStockUdKg = c.udKg;
        // Starting at -1 shows that an article without movements has 0 written to it, and does not
        // just keep the value it came with.
        double stock = -1;
        Stock::ControlStock(c.deposito, c.articulo, c.unidad, stock);
        EXPECT_EQ(stock, c.esperado) << c.nombre;
    }
    // A blank article runs no query and leaves the balance as it was.
    double stock = 42;
    Stock::ControlStock("1", "  ", "UN", stock);
    EXPECT_EQ(stock, 42);
}

TEST_F(Saldos, ObtieneStockPorUnidadYPorLote) {
    // The default depot is what an ignored depot stands for when the balance is read by unit: the
    // first call gives the 5 of depot 2, not the 9 of both depots.
    setting("DepositoDefault", "2");
    movimiento("FILTRO", "   2", "UN", 5);
    movimiento("FILTRO", "   1", "UN", 4);
    movimiento("ACEITE", "   1", "LT", 6, "L1");
    movimiento("ACEITE", "   1", "LT", 2, "L2");
    movimiento("ACEITE", "   1", "LT", 1);
    movimiento("TALADRO", "   1", "UN", 1, {}, "S1");
    movimiento("TALADRO", "   1", "UN", 1, "L9", "S2");
    ClsCmnCptes cls;
    // These arguments are passed by reference and overwritten. The marker is recognised in any
    // case, as the three spellings show.
    QString art = "FILTRO", dep = "Ignorar", lote = "IGNORAR", serie = "ignorar", pos = "Ignorar", ud = "Ignorar";
    EXPECT_EQ(cls.ObtieneStock(art, dep, lote, serie, pos, ud), 5);
    EXPECT_EQ(dep, "   2");  // the markers come back as what was used
    EXPECT_EQ(ud, "UN  ");

    // Reading by lot, an ignored depot means every depot and not the default one: ACEITE has stock
    // only in depot 1 and still gives 6 + 2 + 1 = 9. Reading by serial number counts only stock
    // without a lot, so S1 gives 1, while S2, held under lot L9, gives 0.
    struct Caso {
        const char* nombre;
        QString articulo, deposito, lote, serie;
        double esperado;
    } casos[] = {
        {"lote", "ACEITE", "1", "L1", "Ignorar", 6},
        {"todo el articulo por lote", "ACEITE", "Ignorar", "", "Ignorar", 9},
        {"marcador con blanco delante filtra", "ACEITE", "1", " Ignorar", "Ignorar", 0},
        {"por serie: sin lote", "TALADRO", "1", "Ignorar", "", 1},
        {"una serie", "TALADRO", "1", "Ignorar", "S2", 0},
    };
    for (const Caso& c : casos) {
        // Fresh copies for each case, because the call writes the values it used back into them.
        QString a = c.articulo, d = c.deposito, l = c.lote, s = c.serie, p = "Ignorar", u = "";
        EXPECT_EQ(cls.ObtieneStock(a, d, l, s, p, u), c.esperado) << c.nombre;
    }
    // Here a blank lot means the stock that has no lot, 1, whereas ObtieneStock above takes a
    // blank lot as all lots and gives 9.
    EXPECT_EQ(cls.ObtieneStockLOTE("ACEITE", "   1", ""), 1);
    EXPECT_EQ(cls.ObtieneStockLOTE("ACEITE", "   1", "L2"), 2);

    // An article missing from the master is reported clearly.
    dialogos_->answer(Ui::vbAbort);
    QString a = "NOEXISTE", d = "1", l = "L1", s = "Ignorar", p = "Ignorar", u = "";
    // The unknown article gives a balance of 0 and exactly one box, once the box is answered.
    EXPECT_EQ(cls.ObtieneStock(a, d, l, s, p, u), 0);
    ASSERT_EQ(dialogos_->boxes().size(), 1u);
    EXPECT_TRUE(dialogos_->boxes()[0].text.contains("NOEXISTE no existe en el maestro de artículos"));
}

// Lots are taken in turn until the quantity is covered, the last one only in part: 10 is 4 of A, 4
// of B and 2 of the 5 in C. What the lots can't cover is added as an entry with a blank lot, so
// depot 2 gives 4 + 4 and a blank 2. With no lots at all the result is false, yet the list still
// holds the full 6 under a blank lot.
TEST_F(Saldos, ArticuloTieneLotes) {
    movimiento("ACEITE", "   1", "LT", 4, "A");
    movimiento("ACEITE", "   1", "LT", 4, "B");
    movimiento("ACEITE", "   1", "LT", 5, "C");
    movimiento("ACEITE", "   1", "LT", 3, "D");
    movimiento("ACEITE", "   1", "LT", -3, "D");  // used up
    movimiento("ACEITE", "   2", "LT", 4, "A");
    movimiento("ACEITE", "   2", "LT", 4, "B");
    struct Caso {
        const char* nombre;
        // The depot comes either as a quoted SQL literal, blanks included, or as a bare code; both
        // forms find the same rows.
        QString deposito;
        double cantidad;
        bool tiene;
        QVector<std::pair<QString, double>> lotes;
    } casos[] = {
        {"tres lotes", "'   1'", 10, true, {{"A", 4}, {"B", 4}, {"C", 2}}},
        {"justo dos", "'   1'", 8, true, {{"A", 4}, {"B", 4}}},
        {"faltante en blanco", "'   2'", 10, true, {{"A", 4}, {"B", 4}, {"", 2}}},
        {"sin lotes", "'   3'", 6, false, {{"", 6}}},
        {"codigo sin comillas", "2", 3, true, {{"A", 3}}},
    };
    for (const Caso& c : casos) {
        QVector<Stock::LoteCantidad> lotes;
        EXPECT_EQ(Stock::ArticuloTieneLotes("ACEITE", c.deposito, lotes, c.cantidad), c.tiene) << c.nombre;
        ASSERT_EQ(lotes.size(), c.lotes.size()) << c.nombre;
        for (int i = 0; i < lotes.size(); ++i) {
            // Codes come back padded to 25 characters, and so does the blank one that stands for
            // the shortfall.
            EXPECT_EQ(lotes[i].Codigo.size(), 25);
            EXPECT_EQ(lotes[i].Codigo.trimmed(), c.lotes[i].first) << c.nombre;
            EXPECT_EQ(lotes[i].Cantidad, c.lotes[i].second) << c.nombre;
        }
    }
    // The marker, in any case: no query, the list untouched.
    QVector<Stock::LoteCantidad> lotes{{"X", "", 1}};
    EXPECT_FALSE(Stock::ArticuloTieneLotes("ACEITE", "eldelgrid", lotes, 5));
    EXPECT_EQ(lotes.size(), 1);
}

TEST_F(Saldos, InsumosYUnidades) {
    exec(
        "INSERT INTO V_MA_INSUMOS (IDARTICULO, IdArticuloInsumo, IdUnidadInsumo, Cantidad) VALUES "
        "('KIT', 'FILTRO', 'UN', 3), ('KIT', 'ACEITE', 'LT', 0.5)");
    QVector<Stock::LoteCantidad> insumos;
    // With the last argument true the call only answers whether there are components and leaves
    // the list empty. The blanks around the code do not matter.
    EXPECT_TRUE(Stock::IdArticuloTieneInsumos(" KIT ", insumos, true));
    EXPECT_TRUE(insumos.isEmpty());
    EXPECT_TRUE(Stock::IdArticuloTieneInsumos("KIT", insumos, false));
    ASSERT_EQ(insumos.size(), 2);
    // The order of the components is not fixed, so the test finds ACEITE by its code.
    const Stock::LoteCantidad& aceite = insumos[0].Codigo.startsWith("ACEITE") ? insumos[0] : insumos[1];
    EXPECT_EQ(aceite.Codigo, QString("ACEITE").leftJustified(25));
    EXPECT_EQ(aceite.Unidad, "LT  ");
    EXPECT_EQ(aceite.Cantidad, 0.5);
    EXPECT_FALSE(Stock::IdArticuloTieneInsumos("FILTRO", insumos, false));

    exec(
        "INSERT INTO S_TA_EQUIV (IdArticulo, IDUNIDAD, IDUNIDAD_EQUIV, Coeficiente) VALUES "
        "('FILTRO', 'CJ', 'UN', 10), ('FILTRO', 'UN', 'CJ', 0.1), ('CABLE', 'UN', 'CJ', 0.3333333), "
        "('CABLE', 'RL', 'MT', 0), ('GRASA', 'KG', 'BL', NULL)");
    QString op, base;
    double coef = -1;
    bool sinUnidad = true;
    // The two FILTRO rows say the same thing, ten UN to a CJ, so only the operator and the
    // coefficient tell which one was used: "/" with 0.1 is the UN to CJ row, while the other would
    // have given 10. The base unit goes in empty so that the call fills it in.
    EXPECT_TRUE(Stock::IdArticuloTieneEquivalencias("FILTRO", "CJ", op, base, coef, sinUnidad));
    EXPECT_EQ(base, "UN");  // the article's own unit, written back
    EXPECT_EQ(op, "/");     // the direct row wins over the reverse one
    EXPECT_EQ(coef, 0.1);
    EXPECT_FALSE(sinUnidad);
    // A base unit made of blanks is not filled in like an empty one: the call fails and raises the
    // flag for a missing unit.
    base = "   ";
    EXPECT_FALSE(Stock::IdArticuloTieneEquivalencias("FILTRO", "CJ", op, base, coef, sinUnidad));
    EXPECT_TRUE(sinUnidad);

    QString cj = "CJ", un = "UN", mt = "MT";
    EXPECT_EQ(Stock::ConvierteAUnidad("FILTRO", cj, 3, "UN"), 30);
    // The quantity is taken to be in the last unit named and the result in the first: 30 CJ are
    // 300 UN.
    EXPECT_EQ(Stock::ConvierteDeUnidad("FILTRO", un, 30, "CJ"), 300);
    EXPECT_EQ(Stock::ConvierteAUnidad("CABLE", un, 3, "CJ"), 1);  // 0.9999999 at four decimals
    // Without an equivalence the two directions differ: converting to the unit gives 0, converting
    // from it gives the quantity back unchanged.
    EXPECT_EQ(Stock::ConvierteAUnidad("FILTRO", cj, 3, "KG"), 0);
    EXPECT_EQ(Stock::ConvierteDeUnidad("FILTRO", cj, 3, "KG"), 3);
    EXPECT_EQ(Stock::ConvierteAUnidad("FILTRO", cj, 0, "UN"), 0);
    // A zero coefficient is a clear error, not a division.
    try {
        // The only row between these units runs from RL to MT with coefficient 0, so going from MT
        // to RL would mean dividing by it.
        Stock::ConvierteAUnidad("CABLE", mt, 5, "RL");
        ADD_FAILURE() << "sin error";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.description().contains("coeficiente 0"));
    }
    try {
        // Ten times 1e300 would still fit in a double, so the limit that raises this error is
        // narrower than that of the type.
        Stock::ConvierteAUnidad("FILTRO", cj, 1e300, "UN");
        ADD_FAILURE() << "sin error";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), AppError::Overflow);
        EXPECT_TRUE(e.description().contains("excede el rango")) << e.description().toStdString();
    }
    // A Null coefficient and an unknown article are reported by the look-up.
    dialogos_->answers({Ui::vbAbort, Ui::vbAbort});
    QString kg = "KG";
    EXPECT_EQ(Stock::ConvierteAUnidad("GRASA", kg, 2, "BL"), 0);
    // The base unit is left empty so that the look-up has to go to the article master for it,
    // where NOEXISTE is not found.
    QString vacia;
    EXPECT_FALSE(Stock::IdArticuloTieneEquivalencias("NOEXISTE", "UN", op, vacia, coef, sinUnidad));
    ASSERT_EQ(dialogos_->boxes().size(), 2u);
    EXPECT_TRUE(dialogos_->boxes()[0].text.contains("no tiene coeficiente"));
    EXPECT_TRUE(dialogos_->boxes()[1].text.contains("NOEXISTE no existe en el maestro de artículos"));
}

TEST_F(Saldos, CantidadesM3BLKG) {
    exec(
        "INSERT INTO S_TA_EQUIV (IdArticulo, IDUNIDAD, IDUNIDAD_EQUIV, Coeficiente) VALUES "
        "('CABLE', 'MT', 'BL', 0.01), ('CABLE', 'MT', 'KG', 0.05)");
    // In the first row 250 MT give 250 x 0.01 = 2.5 in column 63 and 250 x 0.05 = 12.5 in column
    // 64, while column 62 takes the 0.75 of column 10, because the equivalent unit in column 9 is
    // M3. The second row is itself in M3, so column 62 takes its quantity, 4, and not the 9. It
    // has no equivalence to KG, which gives 0, and the -1 in column 94 keeps the 7 already in
    // column 63.
    auto g = grilla({{{0, "CABLE"}, {5, "MT"}, {7, "250"}, {9, "M3"}, {10, "0.75"}},
                     {{0, "CABLE"}, {5, "M3"}, {7, "4"}, {9, "M3"}, {10, "9"}, {94, "-1"}, {63, "7"}}});
    // The calculation works on the grid's current row, so the row has to be selected before each
    // call.
    g->setRow(1);
    Stock::CalculaCantidadesM3BLKG(*g);
    EXPECT_EQ(g->TextMatrix(1, 63), "2.5");
    EXPECT_EQ(g->TextMatrix(1, 62), "0.75");
    EXPECT_EQ(g->TextMatrix(1, 64), "12.5");
    g->setRow(2);
    Stock::CalculaCantidadesM3BLKG(*g);
    EXPECT_EQ(g->TextMatrix(2, 63), "7");  // the article asks for its equivalent unit
    EXPECT_EQ(g->TextMatrix(2, 62), "4");
    EXPECT_EQ(g->TextMatrix(2, 64), "0");
}

TEST_F(Saldos, LoteLimpioDespachoYListaDeTotales) {
    // Lots can arrive padded with null characters, or ended by character 255 and blanks; none of
    // these belong to the code.
    EXPECT_EQ(ModGlobal::LimpiaTextoLote(QString(25, QChar(0))), "");
    EXPECT_EQ(ModGlobal::LimpiaTextoLote("L1" + QString(QChar(255)) + "   "), "L1");

    exec(
        "INSERT INTO stk_despachos (NroLote, ControladoPor, Descripcion, IdOrigen) VALUES "
        "('L1', 'DESP 1', 'Importación', 'BR'), ('   L2  ', 'DESP 2', '', 'AR')");
    QString control, origen;
    // The lot matches although it is in lower case and padded to 25 characters.
    ModGlobal::ObtieneDespachoLote(QString("l1").leftJustified(25), control, origen);
    EXPECT_EQ(control, "DESP 1");
    EXPECT_EQ(origen, "BR");
    // Known texts show which of the two arguments the look-up writes and which it leaves alone.
    control = "antes";
    origen = "antes";
    ModGlobal::ObtieneDespachoLote("L2", control, origen);
    EXPECT_EQ(control, "DESP 2");
    EXPECT_EQ(origen, "antes");  // no description: the origin stays
    // The apostrophe must not break the query. No such lot exists, so control keeps the value of
    // the look-up before.
    ModGlobal::ObtieneDespachoLote("L'3", control, origen);
    EXPECT_EQ(control, "DESP 2");

    // The posting carries the lot's customs data into the movement.
    auto g =
        grilla({{{0, "ACEITE"}, {5, "LT"}, {7, "1"}, {21, "|L1" + QString(QChar(255)) + "|"}, {22, "|1|"}, {19, "0"}},
                {{0, "FILTRO"}, {5, "UN"}, {7, "1"}, {19, "0"}, {20, "0"}}});
    auto a = argumentosParte();
    ClsCmnCptes().ActualizaStock(*g, a);
    ASSERT_FALSE(a.HayError);
    const auto f = filasParte();
    ASSERT_EQ(f.size(), 2);
    EXPECT_EQ(f[0]["CONTROLADOPOR"].toString(), "DESP 1");
    EXPECT_EQ(f[0]["IDORIGEN"].toString(), "BR  ");
    EXPECT_EQ(f[1]["CONTROLADOPOR"].toString(), "");  // not the lot before it
    EXPECT_TRUE(f[1]["IDORIGEN"].isNull());

    // The result is the position in the list, or -1 when the key is absent. Entry 0 has a blank
    // key, so the first real one is found at 1. Case, outer blanks and a closing character 255 are
    // ignored.
    gListaTotales = {{"", "0"}, {"A1" + QString(QChar(255)), "3"}, {"b2", "1"}};
    EXPECT_EQ(ModGlobal::BuscaClaveEnLista(" a1 "), 1);
    EXPECT_EQ(ModGlobal::BuscaClaveEnLista("B2"), 2);
    EXPECT_EQ(ModGlobal::BuscaClaveEnLista("C3"), -1);
    // The list is global, so it is emptied here to keep these entries from the tests that follow.
    gListaTotales.clear();
}

// A lot's customs data is found whatever blanks and case either side has,
// and never under a lot that only begins or ends like it; the posting reads
// each lot once and gives every row its own lot's data.
TEST_F(Saldos, DespachoPorElLote) {
    // L5 has no row of its own, only XL5 and "  L5 X", which contain it; a search by part of the
    // code would wrongly give it OTRO. L4X does the same for L4, which does exist.
    exec(
        "INSERT INTO stk_despachos (NroLote, ControladoPor, Descripcion, IdOrigen) VALUES "
        "('L1', 'DESP 1', 'x', 'BR'), ('  l4', 'DESP 4', 'x', 'UY'), ('L4X', 'OTRO', 'x', 'CL'), "
        "('XL5', 'OTRO', 'x', 'CL'), ('  L5 X', 'OTRO', 'x', 'CL'), ('L''6  ', 'DESP 6', 'x', 'PY')");
    const struct {
        const char* lote;
        const char* control;
    } casos[] = {
        {"L1", "DESP 1"}, {"  l1   ", "DESP 1"}, {"L4", "DESP 4"}, {" L4 ", "DESP 4"}, {"L5", ""},
        {"L", ""},        {"L'6", "DESP 6"},     {"4", ""},
    };
    for (const auto& c : casos) {
        // Declared inside the loop because a look-up that finds nothing leaves them untouched: an
        // empty control then means not found, and not the data of the case before.
        QString control, origen;
        ModGlobal::ObtieneDespachoLote(c.lote, control, origen);
        EXPECT_EQ(control, c.control) << c.lote;
    }

    const QString y(QChar(255));
    // Column 21 lists the lots between bars and column 22 the quantity of each, in the same order.
    // The second row splits its 2 between L4 and L1, so three grid rows become four movements.
    auto g = grilla({{{0, "ACEITE"}, {5, "LT"}, {7, "1"}, {21, "|L1" + y + "|"}, {22, "|1|"}, {19, "0"}},
                     {{0, "ACEITE"}, {5, "LT"}, {7, "2"}, {21, "|L4" + y + "|L1" + y + "|"}, {22, "|1|1|"}, {19, "0"}},
                     {{0, "ACEITE"}, {5, "LT"}, {7, "1"}, {21, "|l1" + y + "|"}, {22, "|1|"}, {19, "0"}}});
    auto a = argumentosParte();
    ClsCmnCptes().ActualizaStock(*g, a);
    ASSERT_FALSE(a.HayError);
    const auto f = filasParte();
    ASSERT_EQ(f.size(), 4);
    // L1 comes back after L4, and once more in lower case, and must get its own data each time,
    // not that of the lot read last.
    const char* esperados[][2] = {{"DESP 1", "BR  "}, {"DESP 4", "UY  "}, {"DESP 1", "BR  "}, {"DESP 1", "BR  "}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(f[i]["CONTROLADOPOR"].toString(), esperados[i][0]) << i;
        EXPECT_EQ(f[i]["IDORIGEN"].toString(), esperados[i][1]) << i;
    }
}

}  // namespace
