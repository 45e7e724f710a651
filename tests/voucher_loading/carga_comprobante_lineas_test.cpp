/*
 * Checks how the lines of a stored voucher turn into cells of the article grid, and how
 * ClsCmnCptes works out a pending quantity. The tests write a header and its lines to the
 * database, put settings in place, lay the grid out with diseña, run carga and compare cells by
 * row and column number. Layout comes before each load, because a load goes on from the empty last
 * row and the checks count from row 1. Settings and the fixture's destino, compras, proveedor and
 * convertir keep their value between loads, so a test sets again whatever the next load needs
 * changed.
 */
#include "carga_comprobante_fixture.h"

namespace {

// Shared by the tests that need one fixed voucher. The table-driven tests build an id per case
// instead, so the rows of one case cannot be picked up by the next.
const QString kId = QStringLiteral("000100000020A");

class CargaLineas : public CargaComprobanteTest {
protected:
    // A stock movement made against a voucher: issues are stored negative.
    void entrega(const QString& tc, const QString& id, const QString& art, double entregado) {
        // The movement belongs to a fixed delivery note and points at the voucher under test
        // through the two origin columns. With entregado 2 the stored quantity is -2. Passing the
        // texts in a single arg call keeps a percent sign inside one of them from being taken for
        // a place marker.
        exec(QStringLiteral("INSERT INTO V_MV_STOCK (TC, IdComprobante, TC_Origen, IdComprobante_Origen, IdArticulo, "
                            "Cantidad) VALUES ('RM', '000100009999X', %1, %2, %3, %4)")
                 .arg(lit(tc), lit(id), lit(art), QString::number(-entregado)));
    }
};

// ---- Pending quantity -----------------------------------------------------------

TEST_F(CargaLineas, CantidadPendienteDeUnArticulo) {
    // The call returns the pending quantity and hands the applied one back through its last
    // parameter. Planned 5 and delivered 7 gives 0 pending, not -2, while the applied quantity
    // still reads 7. With supply rows 3 and 4 the expected 3 comes from the first row alone, not
    // from the sum. A Null quantity counts as 0.
    struct {
        const char* nombre;
        QList<double> planificadas;  // supply rows of the article, in order; NAN: Null
        double entregado;
        const char* articulo;  // as passed
        double pendiente;
        double aplicado;
    } casos[] = {
        {"nada", {}, 0, "A1", 0, 0},        {"entregado de mas", {5}, 7, "A1", 0, 7},
        {"exacto", {5}, 5, "A1", 0, 5},     {"primera fila", {3, 4}, 0, "A1", 3, 0},
        {"nula", {qQNaN()}, 0, "A1", 0, 0}, {"parcial con blancos", {5}, 2, "  A1 ", 3, 2},
    };
    // Raised inside the arg call below, so the first case uses 000100000001X and a case without
    // supply rows really finds none.
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString id = QStringLiteral("00010000%1X").arg(++n, 4, 10, QLatin1Char('0'));
        // The quantity travels as SQL text in the extra fields because a plain number could not
        // express the Null case; NaN stands for it in the table.
        for (double q : c.planificadas)
            linea(QStringLiteral("OT"), id, QStringLiteral("A1"), 0,
                  {{"Cantidad", qIsNaN(q) ? QStringLiteral("NULL") : QString::number(q)}});
        if (c.entregado) entrega(QStringLiteral("OT"), id, QStringLiteral("A1"), c.entregado);
        ClsCmnCptes cptes;
        // Starts at a value no case expects, so a call that leaves the parameter untouched fails
        // the check.
        double aplicado = -1;
        // The id goes in with a trailing blank that the stored rows do not have, and one case also
        // pads the article; the rows must be found all the same.
        EXPECT_EQ(cptes.CantRepartoPend(QStringLiteral("OT"), id + QStringLiteral(" "), QString::fromLatin1(c.articulo),
                                        aplicado),
                  c.pendiente);
        EXPECT_EQ(aplicado, c.aplicado);
    }
}

// ---- Quantities to apply ----------------------------------------------------------

TEST_F(CargaLineas, CantidadesAAplicarSegunTipoYReparto) {
    // Column 7 holds the quantity to apply and column 23 the remainder kept for later stages. On
    // run -1 the applied quantity is taken off: 5 - 2 = 3, and 5 - 7 stops at 0. An invoice on run
    // 3 ignores the movements and keeps 5. A quote prepared for 3 of 5 leaves 2 when nothing is
    // marked for invoicing. The last case is the one where both columns differ: the negative line
    // shows 0 but keeps -2 as its remainder.
    struct Caso {
        const char* nombre;
        const char* tc;
        int reparto;
        const char* entregaParcial;
        const char* descargaStock;
        double cantidad;
        const char* preparada;  // SQL literal
        const char* aFacturar;
        double entregado;   // stock movements against the voucher
        double facturado;   // an invoice made from it
        const char* cant;   // column 7
        const char* resto;  // column 23
    } casos[] = {
        {"remito por reparto", "RM", -1, "", "", 5, "NULL", "NULL", 2, 0, "3", "3"},
        {"devolucion sin aplicar", "RM", -1, "", "", -2, "NULL", "NULL", 0, 0, "-2", "-2"},
        {"remito facturado", "RM", 5, "", "", 5, "NULL", "NULL", 0, 2, "3", "3"},
        {"remito sin entrega parcial", "RM", -1, "NO", "", 5, "NULL", "NULL", 7, 0, "0", "0"},
        {"factura por reparto", "FC", -1, "", "", 5, "NULL", "NULL", 2, 0, "3", "3"},
        {"factura sin reparto", "FC", 3, "", "", 5, "NULL", "NULL", 2, 0, "5", "5"},
        {"presupuesto por reparto", "PR", -1, "", "", 5, "NULL", "NULL", 7, 0, "0", "0"},
        {"presupuesto preparado a facturar", "PR", 0, "", "", 5, "3", "2", 0, 0, "2", "2"},
        {"presupuesto preparado", "PR", 0, "", "", 5, "3", "0", 0, 0, "2", "2"},
        {"presupuesto sin preparar", "PR", 0, "", "", 5, "NULL", "0", 0, 0, "5", "5"},
        {"presupuesto con stock en remitos", "PR", -1, "", "SI", 5, "3", "0", 0, 0, "2", "2"},
        {"negativa sin remito", "FC", 7, "", "", -2, "NULL", "NULL", 0, 0, "0", "-2"},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Both settings are written for each case, the empty ones included; otherwise the NO or SI
        // of an earlier case would still rule the next one.
        setting(QStringLiteral("EntregaParcialRemito"), QString::fromLatin1(c.entregaParcial));
        setting(QStringLiteral("DescargaStockRemitos"), QString::fromLatin1(c.descargaStock));
        const QString tc = QString::fromLatin1(c.tc);
        // The counter goes up here and is reused unchanged for the invoice below, so the third
        // case pairs voucher 000200000003A with invoice 000900000003A.
        const QString id = QStringLiteral("00020000%1A").arg(++n, 4, 10, QLatin1Char('0'));
        cabecera(tc, id, {{"IdReparto", QString::number(c.reparto)}});
        linea(tc, id, QStringLiteral("A1"), c.cantidad,
              {{"Cantidadpreparada", QLatin1String(c.preparada)}, {"CANTIDADAFACTURAR", QLatin1String(c.aFacturar)}});
        if (c.entregado) entrega(tc, id, QStringLiteral("A1"), c.entregado);
        // This covers the other source of applied quantity. The invoice names the voucher in its
        // origin columns and its own line carries the 2 already invoiced, with no stock movement
        // at all, so 5 - 2 = 3 can only come from the invoice.
        if (c.facturado) {
            const QString factura = QStringLiteral("00090000%1A").arg(n, 4, 10, QLatin1Char('0'));
            cabecera(QStringLiteral("FC"), factura, {{"TCORIGEN", lit(tc)}, {"COMPROBANTEORIGEN", lit(id)}});
            linea(QStringLiteral("FC"), factura, QStringLiteral("A1"), c.facturado);
        }
        // Laying out again inside the loop brings the loaded line back to row 1. Without it the
        // checks would keep reading the line of the first case.
        diseña(QStringLiteral("FC"));
        carga(tc, id);
        EXPECT_EQ(celda(1, 7), QString::fromLatin1(c.cant));
        EXPECT_EQ(celda(1, 23), QString::fromLatin1(c.resto));
    }
}

// On run -1 an article that is already in the grid is not loaded again, and the comparison ignores
// case and outer blanks: " a1 " counts as A1. The second line is dropped whole; its quantity of 2
// is not looked at here.
TEST_F(CargaLineas, ArticuloRepetidoEnRepartoSeDescarta) {
    cabecera(QStringLiteral("FC"), kId, {{"IdReparto", "-1"}});
    linea(QStringLiteral("FC"), kId, QStringLiteral("A1"), 1);
    linea(QStringLiteral("FC"), kId, QStringLiteral(" a1 "), 2);
    linea(QStringLiteral("FC"), kId, QStringLiteral("B7"), 3);
    diseña(QStringLiteral("FC"));
    carga(QStringLiteral("FC"), kId);
    // The row count is the loaded lines plus two, one for the heading and one for the empty row at
    // the end. Two lines give 4, and the three lines of the second load give 5.
    ASSERT_EQ(articulos.Rows(), 4);
    EXPECT_EQ(celda(2, 0), QStringLiteral("B7"));
    // The delivery-only program loads both.
    ModGlobal::setProgramaEnCurso(CargaComprobante::ProgramaSoloRemitos());
    diseña(QStringLiteral("FC"));
    carga(QStringLiteral("FC"), kId);
    EXPECT_EQ(articulos.Rows(), 5);
}

// ---- Code, units, quantity and prices -----------------------------------------------

TEST_F(CargaLineas, CodigoUnidadesYCantidad) {
    // The line quantity of 3 counts boxes while the base unit is KG, so the quantity cell has to
    // come from CANT_KG. The stored code and description carry outer blanks to show that they are
    // trimmed.
    cabecera(QStringLiteral("NP"), kId);
    // An order line in boxes of an article kept in kilograms.
    linea(QStringLiteral("NP"), kId, QStringLiteral(" A1 "), 3,
          {{"IdUnidad", "'CJ'"},
           {"IdUnidadBase", "'KG'"},
           {"CANT_KG", "7.5"},
           {"CantidadUd", "7.25"},
           {"Secuencia", "4"},
           {"Descripcion", "' Caja '"}});
    diseña(QStringLiteral("FC"));
    carga(QStringLiteral("NP"), kId);
    EXPECT_EQ(celda(1, 0), QStringLiteral("A1"));
    EXPECT_EQ(celda(1, 1), QStringLiteral("Caja"));
    EXPECT_EQ(celda(1, 5), QStringLiteral("KG"));
    EXPECT_EQ(celda(1, 67), QStringLiteral("CJ"));
    EXPECT_EQ(celda(1, 95), QStringLiteral("4"));
    // Shows 7.5 from CANT_KG rather than the 3 of the line, written with a decimal comma. Columns
    // 5 and 9 carry the base unit, and column 67 keeps the CJ the line was ordered in.
    EXPECT_EQ(celda(1, 7), QStringLiteral("7,5"));
    EXPECT_EQ(celda(1, 9), QStringLiteral("KG"));
    EXPECT_EQ(celda(1, 10), QStringLiteral("7,25"));
    // The line remembers the voucher it was loaded from.
    EXPECT_EQ(celda(1, 69), QStringLiteral("000100000020A"));
}

TEST_F(CargaLineas, RemitoComoNotaDeCreditoCambiaElSigno) {
    setting(QStringLiteral("EntregaParcialRemito"), QStringLiteral("SI"));
    cabecera(QStringLiteral("RM"), kId, {{"IdReparto", "-1"}});
    linea(QStringLiteral("RM"), kId, QStringLiteral("A1"), 5);
    entrega(QStringLiteral("RM"), kId, QStringLiteral("A1"), 2);
    // The layout type and destino are both set to NC before the load; the change of sign depends
    // on loading a delivery note into a credit note.
    diseña(QStringLiteral("NC"));
    destino = QStringLiteral("NC");
    carga(QStringLiteral("RM"), kId);
    // The 5 of the line less the 2 delivered leaves 3, shown as -3. The remainder in column 23 is
    // 5 - (-2) = 7, so it is not the mirror image of this cell.
    EXPECT_EQ(celda(1, 7), QStringLiteral("-3"));
    // Later stages see the applied quantity negated.
    EXPECT_EQ(celda(1, 23), QStringLiteral("7"));
}

TEST_F(CargaLineas, PreciosSegunCondicionDeIvaYLetra) {
    // The stored line has 121 with VAT and 100 without. Customer condition 1 under company
    // condition 1 shows the 100; the other cases show 121. Column 27 is filled only where the
    // company has condition 1, the customer 5 and the line Exento 0, with 121 normally and 100
    // under final prices. A Null in Exento leaves it empty, just as a 1 does.
    struct {
        const char* condEmpresa;
        const char* condCliente;
        const char* exento;
        const char* finales;
        const char* precio;  // column 14
        const char* conIva;  // column 27
    } casos[] = {
        {"1", "1", "0", "", "100", ""}, {"1", "5", "0", "", "121", "121"}, {"1", "5", "0", "SI", "121", "100"},
        {"1", "5", "1", "", "121", ""}, {"1", "5", "NULL", "", "121", ""}, {"2", "5", "0", "", "121", ""},
    };
    int n = 0;
    for (const auto& c : casos) {
        // Traced before the counter goes up, so a failure names the case by its position counted
        // from 0.
        SCOPED_TRACE(n);
        setting(QStringLiteral("CONDIVA"), QString::fromLatin1(c.condEmpresa));
        setting(QStringLiteral("PreciosFinales"), QString::fromLatin1(c.finales));
        const QString id = QStringLiteral("00030000%1A").arg(++n, 4, 10, QLatin1Char('0'));
        cabecera(QStringLiteral("FC"), id, {{"CondicionIva", lit(QString::fromLatin1(c.condCliente))}});
        // A price list keeps the final-price rule of unlisted lines out.
        linea(QStringLiteral("FC"), id, QStringLiteral("A1"), 1,
              {{"Importe", "121"},
               {"IMPORTE_S_IVA", "100"},
               {"Impuestos", "21"},
               {"Exento", QLatin1String(c.exento)},
               {"IdLista", "'1'"},
               {"Total", "121"},
               {"TotalFinal", "121"}});
        diseña(QStringLiteral("FC"));
        carga(QStringLiteral("FC"), id);
        EXPECT_EQ(celda(1, 14), QString::fromLatin1(c.precio));
        EXPECT_EQ(celda(1, 27), QString::fromLatin1(c.conIva));
    }
}

TEST_F(CargaLineas, DatosDeVentaSoloFueraDeCompras) {
    // The deposit is among the four cells compared, so the setting that asks for it is switched on
    // first; it stays on for the purchase below, whose deposit cell must be empty nevertheless.
    setting(QStringLiteral("PideDepositoEnCptes"), QStringLiteral("SI"));
    cabecera(QStringLiteral("FC"), kId, {{"EnComodato", "'1'"}});
    linea(QStringLiteral("FC"), kId, QStringLiteral("A1"), 1,
          {{"PorcDto", "10"}, {"IdLista", "' 2'"}, {"IdDeposito", "' D1 '"}});
    diseña(QStringLiteral("FC"));
    carga(QStringLiteral("FC"), kId);
    EXPECT_EQ(celda(1, 11), QStringLiteral("10"));
    EXPECT_EQ(celda(1, 2), QStringLiteral("2"));
    EXPECT_EQ(celda(1, 88), QStringLiteral("1"));
    EXPECT_EQ(celda(1, 6), QStringLiteral("D1"));

    // The closing true sends the rows to the purchases tables, which is why the same id can be
    // used again. The values match those of the sale, so empty cells can only be due to the
    // purchases load.
    cabecera(QStringLiteral("FCC"), kId, {{"CUENTA", "'P1'"}, {"EnComodato", "'1'"}}, true);
    linea(QStringLiteral("FCC"), kId, QStringLiteral("A1"), 1,
          {{"CUENTA", "'P1'"}, {"PorcDto", "10"}, {"IdLista", "'2'"}, {"IdDeposito", "'D1'"}}, true);
    diseña(QStringLiteral("FCC"));
    // Set before the load together with the supplier, whose account must equal the CUENTA of the
    // rows or no line would be found.
    compras = true;
    proveedor = QStringLiteral("P1");
    carga(QStringLiteral("FCC"), kId);
    // The column number is added to the message because the loop shares one check between four
    // cells.
    for (int col : {11, 2, 88, 6}) EXPECT_EQ(celda(1, col), QString()) << col;
}

// ---- Article attributes, equivalence, conversion --------------------------------------

TEST_F(CargaLineas, AtributosDelArticulo) {
    // The master gives K1 a rate of 0. The first load then shows this configured 21 in column 33,
    // while the load under the order-to-invoice program further down keeps the 0.
    setting(QStringLiteral("PIVA"), QStringLiteral("21"));
    // Column 59 shows the description of the article's type, so the type row must exist for the T1
    // in the master to turn into Repuestos.
    exec(QStringLiteral("INSERT INTO V_TA_TIPOARTICULO (IDTIPO, DESCRIPCION) VALUES ('T1', 'Repuestos')"));
    articulo(QStringLiteral("K1"), {{"idTipo", "'T1'"},
                                    {"Presentacion", "' Caja x 6 '"},
                                    {"Exento", "1"},
                                    {"USASERIE", "1"},
                                    {"Perecedero", "1"},
                                    {"UsaTalle", "NULL"},
                                    {"PIDEEQUIVALENCIA", "1"},
                                    {"Pesable", "1"},
                                    {"codigobarra", "' 779 '"},
                                    {"CuentaContable", "'4.1'"},
                                    {"CodigoArtProveedor", "'PX-1'"},
                                    {"TasaIVA", "0"}});
    cabecera(QStringLiteral("NP"), kId);
    linea(QStringLiteral("NP"), kId, QStringLiteral("K1"), 2,
          {{"IMPORTE_S_IVA", "50"}, {"IdUnidadBase", "'un'"}, {"CantidadUd", "12"}});
    linea(QStringLiteral("NP"), kId, QStringLiteral("ZZ"), 1, {{"Presentacion", "'Suelto'"}});
    diseña(QStringLiteral("FC"));
    carga(QStringLiteral("NP"), kId);
    // A set flag reads as -1 and an unset or Null one as 0. Column 16 reads 0 although the master
    // row has Exento 1, and column 20 reads 0 until automatic lots are switched on. Texts such as
    // the presentation and the bar code lose their outer blanks.
    const struct {
        int col;
        const char* valor;
    } esperado[] = {{59, "Repuestos"}, {60, "Caja x 6"}, {16, "0"},  {19, "-1"}, {20, "0"},   {46, "-1"},
                    {30, "*"},         {61, "0"},        {94, "-1"}, {76, "-1"}, {77, "779"}, {39, "4.1"},
                    {97, "PX-1"},      {33, "21"},       {78, "50"}, {8, "1"},   {41, "un"}};
    for (const auto& e : esperado) EXPECT_EQ(celda(1, e.col), QString::fromLatin1(e.valor)) << e.col;
    // An article the master does not hold keeps those cells empty; its own
    // presentation and base unit still come.
    for (int col : {19, 20, 30, 33, 39, 46, 59, 61, 76, 77, 78, 94, 97}) EXPECT_EQ(celda(2, col), QString()) << col;
    EXPECT_EQ(celda(2, 60), QStringLiteral("Suelto"));
    EXPECT_EQ(celda(2, 41), QStringLiteral("UN"));
    EXPECT_EQ(celda(2, 8), QStringLiteral("1"));

    // Automatic lots (a code that reads as a lot prefix would be taken
    // apart by the article look-up); a zero rate kept on orders of the order-to-invoice program.
    gLoteAutomaticoIngOP = true;
    // The program has to change before the new layout and load. The stored rows are the same as
    // before, so the two cells that differ for K1, 20 and 33, depend on the global and the program
    // alone.
    ModGlobal::setProgramaEnCurso(CargaComprobante::ProgramaPedidosAFacturas());
    diseña(QStringLiteral("FC"));
    carga(QStringLiteral("NP"), kId);
    EXPECT_EQ(celda(1, 20), QStringLiteral("-1"));
    EXPECT_EQ(celda(1, 33), QStringLiteral("0"));
    // Automatic lots do not fill the cell of an article that has no master row.
    EXPECT_EQ(celda(2, 20), QString());
}

// Two subjects share one purchase: how many base units a purchase unit holds, and how amounts are
// converted at the header's rate of 2.
TEST_F(CargaLineas, CoeficienteDeCompraYConversion) {
    articulo(QStringLiteral("A1"));
    cabecera(QStringLiteral("FCC"), kId, {{"CUENTA", "'P1'"}, {"Cotizacion", "2"}}, true);
    linea(QStringLiteral("FCC"), kId, QStringLiteral("A1"), 1,
          {{"CUENTA", "'P1'"},
           {"IdUnidad", "'CJ'"},
           {"IdUnidadBase", "'UN'"},
           {"Equiv_UDBase", "12"},
           {"Costo", "10"},
           {"IMPORTE_S_IVA", "7.5"},
           {"Impuestos", "1.25"},
           {"iTC", "3"},
           {"Total", "10"}},
          true);
    // Same coefficient of 12 as the first line, but the unit is the base unit written in lower
    // case.
    linea(QStringLiteral("FCC"), kId, QStringLiteral("A1"), 1,
          {{"CUENTA", "'P1'"}, {"IdUnidad", "'un'"}, {"IdUnidadBase", "'UN'"}, {"Equiv_UDBase", "12"}}, true);
    diseña(QStringLiteral("FCC"));
    compras = true;
    proveedor = QStringLiteral("P1");
    convertir = true;
    carga(QStringLiteral("FCC"), kId);
    // A box holds 12 base units. The second line gets 1 despite its stored 12, because un and UN
    // are the same unit once case is ignored.
    EXPECT_EQ(celda(1, 8), QStringLiteral("12"));
    EXPECT_EQ(celda(2, 8), QStringLiteral("1"));
    // Converted cells are the stored amount times 2: cost 10 gives 20, price 7.5 gives 15, taxes
    // 1.25 give 2,5 and iTC 3 gives 6.
    EXPECT_EQ(celda(1, 38), QStringLiteral("20"));
    EXPECT_EQ(celda(1, 17), QStringLiteral("15"));
    EXPECT_EQ(celda(1, 40), QStringLiteral("2,5"));
    EXPECT_EQ(celda(1, 93), QStringLiteral("6"));
    // Column 78 is the exception: it holds the price without VAT as stored, 7,5, next to the
    // converted 15 of column 17.
    EXPECT_EQ(celda(1, 78), QStringLiteral("7,5"));
    EXPECT_EQ(celda(1, 15), QStringLiteral("20"));
    // Total with taxes from the converted cells: 20 + 1 x 2,5 + 1 x 6.
    EXPECT_EQ(celda(1, 18), QStringLiteral("28,5"));
}

// ---- Amounts, final prices, lots ---------------------------------------------------

TEST_F(CargaLineas, PreciosFinalesYListaConIva) {
    // The list code is stored padded with blanks to four characters while the lines carry a bare
    // 1, so a match needs the code padded in the look-up.
    exec(
        QStringLiteral("INSERT INTO V_MA_PRECIOS (IDLISTA, IDARTICULO, TIPOLISTA, ConIVA) VALUES ('   1', 'A1', "
                       "'V', 1)"));
    // Without final prices column 18 adds taxes to the total: 200 + 2 x 2 + 2 x 1 = 206. With them
    // the final total 242 is used and the price becomes 242 / 2 = 121,00. This does not happen
    // when the target is a credit note, or when a listed price already differs from the one
    // without VAT (121 against 100). Column 26 is -1 for a list with VAT, 0 for a list without a
    // row and empty without a list. A price written with two decimals was rewritten by the load; a
    // bare 100 is the stored one.
    struct {
        const char* nombre;
        const char* finales;
        const char* tc;
        const char* destino;
        const char* lista;  // SQL literal
        const char* importe;
        const char* total;
        const char* totalFinal;
        const char* porcDto;
        const char* conIva;  // column 26
        const char* col15;
        const char* col14;
        const char* col18;
    } casos[] = {
        {"lista con iva", "", "FC", "", "'1'", "100", "200", "242", "0", "-1", "200", "100", "206"},
        {"lista finales", "SI", "FC", "", "'1'", "100", "200", "242", "0", "-1", "242", "121,00", "242"},
        {"factura como credito", "SI", "FC", "NC", "'1'", "100", "200", "242", "0", "-1", "200", "100", "200"},
        {"precio con iva", "SI", "FC", "", "'1'", "121", "200", "242", "0", "-1", "200", "121", "200"},
        {"lista sin fila", "", "FC", "", "'9'", "100", "200", "242", "0", "0", "200", "100", "206"},
        {"sin lista", "SI", "FC", "", "NULL", "100", "200", "242", "0", "", "242", "100,00", "242"},
        {"sin lista con descuento", "SI", "FC", "", "NULL", "100", "200", "242", "10", "", "242", "100", "242"},
        {"sin lista negativa", "SI", "FC", "", "NULL", "100", "-200", "-242", "0", "", "-242", "-121,00", "-242"},
    };
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        setting(QStringLiteral("PreciosFinales"), QString::fromLatin1(c.finales));
        const QString id = QStringLiteral("00040000%1A").arg(++n, 4, 10, QLatin1Char('0'));
        cabecera(QString::fromLatin1(c.tc), id);
        linea(QString::fromLatin1(c.tc), id, QStringLiteral("A1"), 2,
              {{"IdLista", QLatin1String(c.lista)},
               {"Importe", QLatin1String(c.importe)},
               {"IMPORTE_S_IVA", "100"},
               {"Total", QLatin1String(c.total)},
               {"TotalFinal", QLatin1String(c.totalFinal)},
               {"PorcDto", QLatin1String(c.porcDto)},
               {"Impuestos", "2"},
               {"iTC", "1"}});
        diseña(QStringLiteral("FC"));
        // Assigned for each case, also when empty, so that the NC of the third case does not reach
        // the fourth.
        destino = QString::fromLatin1(c.destino);
        carga(QString::fromLatin1(c.tc), id);
        EXPECT_EQ(celda(1, 26), QString::fromLatin1(c.conIva));
        EXPECT_EQ(celda(1, 15), QString::fromLatin1(c.col15));
        EXPECT_EQ(celda(1, 14), QString::fromLatin1(c.col14));
        EXPECT_EQ(celda(1, 18), QString::fromLatin1(c.col18));
    }
}

// The price per unit under final prices is the total divided by the quantity, here 12 / 0, so the
// load stops to ask.
TEST_F(CargaLineas, CantidadCeroConPreciosFinalesPreguntaAlOperador) {
    setting(QStringLiteral("PreciosFinales"), QStringLiteral("SI"));
    cabecera(QStringLiteral("FC"), kId);
    linea(QStringLiteral("FC"), kId, QStringLiteral("A1"), 0, {{"Total", "10"}, {"TotalFinal", "12"}});
    diseña(QStringLiteral("FC"));
    // The answer is queued ahead of the load, since the dialog opens while carga is still running.
    scriptedDialogs().answer(Ui::vbIgnore);
    carga(QStringLiteral("FC"), kId);
    // ASSERT and not EXPECT: without a box the test must end here, before element 0 is read. The
    // text has to carry 11, the number Visual Basic gives to division by zero.
    ASSERT_EQ(scriptedDialogs().boxes().size(), 1u);
    EXPECT_TRUE(scriptedDialogs().boxes()[0].text.contains(QStringLiteral("11")));
    // Going on loads the rest of the line.
    EXPECT_EQ(celda(1, 15), QStringLiteral("12"));
    EXPECT_EQ(celda(1, 69), kId);
}

TEST_F(CargaLineas, LotesSeriesYExento) {
    articulo(QStringLiteral("P1"), {{"Perecedero", "1"}});
    articulo(QStringLiteral("Q1"));
    // The purchase lines carry no lot of their own. The lot is found through the stock movement of
    // the same voucher and article.
    exec(
        QStringLiteral("INSERT INTO V_MV_STOCK (TC, IdComprobante, IdArticulo, NroLote, Cantidad) VALUES "
                       "('FCC', '000100000020A', 'P1', 'L-77', 4)"));
    cabecera(QStringLiteral("FCC"), kId, {{"CUENTA", "'PR'"}}, true);
    for (const char* art : {"P1", "Q1"})
        linea(QStringLiteral("FCC"), kId, QLatin1String(art), 4,
              {{"CUENTA", "'PR'"},
               {"Nro_Serie", "' S1 '"},
               {"ControladoPor", "'Aduana'"},
               {"IdOrigen", "'ORI'"},
               {"Exento", "NULL"},
               {"Precio_Lista", "NULL"},
               {"CodigoArtProveedor", "' X-9 '"}},
              true);
    diseña(QStringLiteral("FCC"));
    compras = true;
    proveedor = QStringLiteral("PR");
    carga(QStringLiteral("FCC"), kId);
    // P1 is perishable and has a movement, so its lot appears. Q1 has neither and its cell stays
    // empty.
    EXPECT_EQ(celda(1, 21), QStringLiteral("L-77"));
    EXPECT_EQ(celda(2, 21), QString());
    EXPECT_EQ(celda(1, 22), QStringLiteral("S1"));
    EXPECT_EQ(celda(1, 37), QStringLiteral("Aduana"));
    EXPECT_EQ(celda(1, 36), QStringLiteral("ORI"));
    // Null is treated differently by column: in Exento it reads as 0, in the list price it leaves
    // the cell empty.
    EXPECT_EQ(celda(1, 16), QStringLiteral("0"));
    EXPECT_EQ(celda(1, 79), QString());
    EXPECT_EQ(celda(1, 75), QStringLiteral("X-9"));

    // An order keeps those cells as they were; its own VAT rate stands.
    cabecera(QStringLiteral("NP"), kId);
    linea(QStringLiteral("NP"), kId, QStringLiteral("Q1"), 1,
          {{"Nro_Lote", "'L1'"}, {"Nro_Serie", "'S1'"}, {"Exento", "1"}, {"AlicIVA", "10.5"}});
    diseña(QStringLiteral("FC"));
    // Back to the sales tables, where the order was just written; otherwise the load would go on
    // looking among purchases.
    compras = false;
    carga(QStringLiteral("NP"), kId);
    for (int col : {21, 22, 36, 37}) EXPECT_EQ(celda(1, col), QString()) << col;
    EXPECT_EQ(celda(1, 16), QStringLiteral("-1"));
    EXPECT_EQ(celda(1, 33), QStringLiteral("10,5"));
}

// ---- Lumber pieces, package quantities, exempt rules ---------------------------------

TEST_F(CargaLineas, PiezasDeMaderaIgualesSeFusionan) {
    // Merging applies to lumber companies and to lines sold in the strip unit, so the global unit
    // TIR has to equal the IdUnidad of the pieces.
    gMaderera = true;
    gMadTiras = QStringLiteral("TIR");
    articulo(QStringLiteral("M1"), {{"PIDEMEDIDAS", "'S'"}});
    articulo(QStringLiteral("M2"), {{"PIDEMEDIDAS", "'no'"}});
    cabecera(QStringLiteral("FC"), kId);
    // Unit, thickness and width are fixed, and the caller varies what decides or feeds the merge.
    // Total is 10 per piece whatever the price, so the merged total can be told apart from
    // quantity times price.
    const auto pieza = [&](const char* art, double cant, const char* largo, const char* precio, const char* importeUd) {
        linea(QStringLiteral("FC"), kId, QLatin1String(art), cant,
              {{"IdUnidad", "'TIR'"},
               {"Espesor", "'2'"},
               {"Ancho", "'4'"},
               {"Equiv_UDBase", QLatin1String(largo)},
               {"Importe", QLatin1String(precio)},
               {"Importe_Ud", QLatin1String(importeUd)},
               {"Ud_Pr", "'M'"},
               {"CantidadUd", QString::number(cant)},
               {"Total", QString::number(cant * 10)}});
    };
    // M2 stands between the two pieces of M1 that merge, which shows that they need not be
    // neighbours.
    pieza("M1", 2, "4", "10", "10");
    pieza("M2", 1, "3", "10", "10");
    pieza("M1", 3, "6", "20", "10");
    pieza("M1", 1, "5", "10", "10.5");
    diseña(QStringLiteral("FC"));
    carga(QStringLiteral("FC"), kId);
    ASSERT_EQ(articulos.Rows(), 5);
    // Quantities add up: 2 + 3 = 5. The length is weighted by pieces, (2 x 4 + 3 x 6) / 5 = 5,2,
    // and so is the price, (2 x 10 + 3 x 20) / 5 = 16. The totals are simply summed, 20 + 30 = 50,
    // which is not 5 x 16.
    EXPECT_EQ(celda(1, 7), QStringLiteral("5"));
    EXPECT_EQ(celda(1, 8), QStringLiteral("5,2"));
    EXPECT_EQ(celda(1, 84), QStringLiteral("5,2"));
    EXPECT_EQ(celda(1, 10), QStringLiteral("5"));
    EXPECT_EQ(celda(1, 14), QStringLiteral("16"));
    EXPECT_EQ(celda(1, 17), QStringLiteral("16"));
    EXPECT_EQ(celda(1, 15), QStringLiteral("50"));
    EXPECT_EQ(celda(1, 83), QStringLiteral("1"));
    EXPECT_EQ(celda(1, 3), QStringLiteral("2"));
    EXPECT_EQ(celda(1, 12), QStringLiteral("M"));
    // An article without measures shows them in white.
    EXPECT_EQ(celda(2, 0), QStringLiteral("M2"));
    EXPECT_EQ(celda(2, 83), QStringLiteral("0"));
    // CellForeColor reads the current cell, so row and column must be chosen first. The value
    // 16777215 is FFFFFF in hexadecimal.
    articulos.setRow(2);
    articulos.setCol(3);
    EXPECT_EQ(articulos.CellForeColor(), 16777215);
    // Another amount per unit stays apart.
    EXPECT_EQ(celda(3, 13), QStringLiteral("10,5"));
}

TEST_F(CargaLineas, ReglasDeExentoYCantidadesEnBultos) {
    articulo(QStringLiteral("PF"), {{"DescripAbrev", "' proforma '"}});
    articulo(QStringLiteral("PT"), {{"DescripAbrev", "'PROFORMA10,5'"}});
    articulo(QStringLiteral("EL"), {{"PROCEDENCIA", "'Exento Ley'"}});
    cabecera(QStringLiteral("NP"), kId, {{"CondicionIva", "' 3 '"}});
    for (const char* art : {"PF", "PT", "EL"})
        linea(QStringLiteral("NP"), kId, QLatin1String(art), 1,
              {{"Exento", "0"}, {"Cant_BL", "2"}, {"CANT_KG", "1.5"}, {"CANT_M3", "0.25"}});
    // The abbreviated description matters only for target FP: there a plain proforma makes the
    // line exempt and one followed by 10,5 sets that rate. For FC the same lines read 0 and the
    // configured 21. The article whose origin says Exento Ley is exempt for both targets.
    struct {
        const char* destino;
        const char* pf16;
        const char* pt33;
    } casos[] = {{"FP", "-1", "10,5"}, {"FC", "0", "21"}};
    setting(QStringLiteral("PIVA"), QStringLiteral("21"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.destino);
        destino = QString::fromLatin1(c.destino);
        diseña(QStringLiteral("FC"));
        carga(QStringLiteral("NP"), kId);
        EXPECT_EQ(celda(1, 16), QString::fromLatin1(c.pf16));
        EXPECT_EQ(celda(2, 33), QString::fromLatin1(c.pt33));
        EXPECT_EQ(celda(3, 16), QStringLiteral("-1"));
    }
}

}  // namespace
