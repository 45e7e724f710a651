/*
 * Each test fills a grid with rows, builds an argument block, posts both through
 * ClsCmnCptes::ActualizaStock and then reads V_MV_STOCK back to check signs, depots, numbering and
 * lots. The fixture adds two voucher types to what BaseStock prepares. The argument block carries
 * results as well as input (HayError, LoteFijo, SqlTemp), so each posting gets a fresh one. The
 * postings share one voucher number, which is how the read-back finds their rows.
 */
#include "base_stock.h"
#include "common/dll_display.h"
#include "platform/ui/dialogs.h"

// Vouchers other than the consumption report: incoming stock, transfers in
// two passes, production orders, imposed signs and numbering, automatic
// lots, the reception date of a purchase order, the progress window.

namespace {

class Pasadas : public BaseStock {
protected:
    // ES is left Null for both types: the tests below see a single TR or OP voucher post outgoing
    // and incoming rows alike.
    void SetUp() override {
        BaseStock::SetUp();
        exec(
            "INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, SISTEMA, ES) VALUES ('TR  ', 1, 'STOCK', NULL), "
            "('OP  ', 1, 'STOCK', NULL)");
    }
    ClsCmnCptes::ArgumentosStock argumentos(const QString& tc) {
        ClsCmnCptes::ArgumentosStock a;
        a.TC = tc;
        a.SucNroLetra = QStringLiteral("000100000003X");
        a.IdComplemento = QStringLiteral("0");
        // Day first: the reception date test expects this text to be stored as 14 December 2026.
        a.fecha = QStringLiteral("14/12/2026");
        a.IdDeposito = QStringLiteral("1");
        a.IdMotivoStock = QStringLiteral("AJ");
        return a;
    }
    struct Fila {
        QString articulo;
        int secuencia;
        double cantidad;
        QString deposito;
        // Destination and lot stay QVariant so that a test can tell Null from an empty text.
        QVariant destino;
        QVariant lote;
    };
    QVector<Fila> resumen(const QString& tc) {
        QVector<Fila> r;
        // Rows without an article are left out, such as the bare row of sequence 7 that the
        // production order test inserts. The tests index the result by position, so they depend on
        // the order filas gives.
        for (const auto& f : filas("TC = '" + tc + "' AND IdComprobante = '000100000003X' AND IdArticulo IS NOT NULL"))
            r.append({f["IDARTICULO"].toString().trimmed(), f["SECUENCIA"].toInt(), f["CANTIDAD"].toDouble(),
                      f["IDDEPOSITO"].toString(), f["IDDEPOSITO_DESTINO"], f["NROLOTE"]});
        return r;
    }
};

// A row is a map from grid column to text: article in 0, unit in 5, quantity in 7. The "0" in
// column 61 matters, because a row that leaves it empty is posted as a size row.
const BaseStock::Celdas kFiltro = {{0, "FILTRO"}, {5, "UN"}, {7, "3"}, {61, "0"}, {19, "0"}, {20, "0"}};

TEST_F(Pasadas, IngresoSignoImpuestoYNumeracionFija) {
    struct Caso {
        const char* nombre;
        qint16 signoRemota;
        float secuenciaFija;
        double cantidad;
        int secuencia;
    } casos[] = {
        {"ingreso por la lista de tipos", 0, 0, 3, 1},
        {"signo impuesto", -1, 0, -3, 1},
        {"numeracion a continuacion", 0, 100, 3, 101},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Every case posts under the same voucher key, so the rows of the case before must go or
        // resumen would find more than one.
        exec("DELETE FROM V_MV_STOCK");
        auto g = grilla({kFiltro});
        auto a = argumentos("AJP");
        // Zero leaves the sign to the voucher type, which gives +3 for AJP; -1 turns the same
        // quantity into -3.
        a.SignoRemota = c.signoRemota;
        // The number given is the last one taken, not the first to use: 0 starts at 1 and 100
        // starts at 101.
        a.SecuenciaFija = c.secuenciaFija;
        ClsCmnCptes().ActualizaStock(*g, a);
        ASSERT_FALSE(a.HayError);
        const auto f = resumen("AJP");
        ASSERT_EQ(f.size(), 1);
        EXPECT_EQ(f[0].cantidad, c.cantidad);
        EXPECT_EQ(f[0].secuencia, c.secuencia);
    }
}

TEST_F(Pasadas, LoteAutomaticoDeIngreso) {
    setting("AsignacionAutomaticaDeLoteING", "SI");
    // The highest lot on file is 6, right-justified to 25 characters, so the next automatic lot is
    // 7, stored in the same form.
    movimiento("ACEITE", "   1", "LT", 1, "                        6");
    // The second row leaves out column 61, which is what makes it a size row.
    auto g = grilla({kFiltro, {{0, "CABLE"}, {5, "MT"}, {7, "2"}, {19, "0"}, {20, "0"}}});
    auto a = argumentos("AJP");
    a.LoteFijo = QStringLiteral("MIO");
    ClsCmnCptes().ActualizaStock(*g, a);
    ASSERT_FALSE(a.HayError);
    EXPECT_EQ(a.LoteFijo, "7");  // replaces the caller's lot
    const auto f = resumen("AJP");
    ASSERT_EQ(f.size(), 2);
    EXPECT_EQ(f[0].lote.toString(), QString("7").rightJustified(25));
    EXPECT_TRUE(f[1].lote.isNull());  // a size row (empty flag) takes no automatic lot
}

TEST_F(Pasadas, TransferenciaEnDosPasadas) {
    // Column 6 gives the second row a depot of its own, 3. The first row has none and falls back
    // on IdDeposito, 1.
    auto g = grilla({kFiltro, {{0, "CABLE"}, {5, "MT"}, {6, "3"}, {7, "2"}, {61, "0"}, {19, "0"}, {20, "0"}}});
    auto a = argumentos("TR");
    a.EsTransferencia = true;
    a.IdDepositoDestino = QStringLiteral("2");
    ClsCmnCptes().ActualizaStock(*g, a);
    ASSERT_FALSE(a.HayError);
    const auto f = resumen("TR");
    // Two grid rows give four movements: -3 and -2 in the first pass, +3 and +2 in the second.
    ASSERT_EQ(f.size(), 4);
    // Out of each row's depot, then into the destination, numbered on.
    EXPECT_EQ(f[0].secuencia, 1);
    EXPECT_EQ(f[0].cantidad, -3);
    EXPECT_EQ(f[0].deposito, "   1");
    EXPECT_EQ(f[0].destino.toString(), "   2");
    EXPECT_EQ(f[1].deposito, "   3");
    EXPECT_EQ(f[1].destino.toString(), "   2");
    EXPECT_EQ(f[2].secuencia, 3);
    EXPECT_EQ(f[2].cantidad, 3);
    EXPECT_EQ(f[2].deposito, "   2");
    // On an incoming row the destination column holds the depot the goods came from: 1 for the
    // first article, 3 for the second.
    EXPECT_EQ(f[2].destino.toString(), "   1");
    EXPECT_EQ(f[3].cantidad, 2);
    EXPECT_EQ(f[3].destino.toString(), "   3");
}

TEST_F(Pasadas, OrdenDeProduccion) {
    exec("INSERT INTO V_MV_STOCK (TC, IdComprobante, Secuencia, Cantidad) VALUES ('OP', '000100000003X', 7, 0)");
    // The material stands before the product in the grid, so the order checked below comes from
    // the passes and not from the rows. The -1 in column 28 marks the product.
    auto g = grilla({{{0, "ACEITE"}, {5, "LT"}, {7, "2"}, {19, "0"}, {61, "0"}},
                     {{0, "FILTRO"}, {5, "UN"}, {7, "1"}, {28, "-1"}, {61, "0"}, {19, "0"}, {20, "0"}}});
    auto a = argumentos("OP");
    ClsCmnCptes().ActualizaStock(*g, a);
    ASSERT_FALSE(a.HayError);
    const auto f = resumen("OP");
    ASSERT_EQ(f.size(), 2);
    // Products in first, numbered after the rows the order has (7 gives 9),
    // then the materials out of the same depot.
    EXPECT_EQ(f[0].articulo, "FILTRO");
    EXPECT_EQ(f[0].secuencia, 9);
    EXPECT_EQ(f[0].cantidad, 1);
    EXPECT_EQ(f[1].articulo, "ACEITE");
    EXPECT_EQ(f[1].secuencia, 10);
    EXPECT_EQ(f[1].cantidad, -2);
    EXPECT_EQ(f[1].deposito, "   1");

    // Once 'spnl' movements name the order, only the products go in.
    exec("DELETE FROM V_MV_STOCK WHERE IdArticulo IS NOT NULL");
    // The link is made by TC_Origen and IdComprobante_Origen. The row's own TC is 'spnl' and it
    // has no article, so resumen("OP") does not count it.
    exec(
        "INSERT INTO V_MV_STOCK (TC, TC_Origen, IdComprobante_Origen, Cantidad) VALUES ('spnl', 'OP', '000100000003X', "
        "0)");
    auto g2 = grilla({{{0, "ACEITE"}, {5, "LT"}, {7, "2"}, {19, "0"}, {61, "0"}},
                      {{0, "FILTRO"}, {5, "UN"}, {7, "1"}, {28, "-1"}, {61, "0"}, {19, "0"}, {20, "0"}}});
    auto b = argumentos("OP");
    ClsCmnCptes().ActualizaStock(*g2, b);
    ASSERT_FALSE(b.HayError);
    const auto f2 = resumen("OP");
    ASSERT_EQ(f2.size(), 1);
    EXPECT_EQ(f2[0].articulo, "FILTRO");
}

// A purchase invoice against a purchase order dates the order's reception,
// inside the caller's transaction, or as part of the text in text mode.
TEST_F(Pasadas, FechaDeRecepcionDeLaOrdenDeCompra) {
    exec("INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO) VALUES ('OC', '000100000009X', 0)");
    auto g = grilla({kFiltro});
    auto a = argumentos("FCC");
    a.TcOrigen = QStringLiteral("OC");
    a.ComprobanteOrigen = QStringLiteral("000100000009X");
    // In text mode the statements are gathered in SqlTemp and not run, so the order's date must
    // still be Null after the call.
    a.GeneraSentenciaSQL = true;
    ClsCmnCptes().ActualizaStock(*g, a);
    ASSERT_FALSE(a.HayError);
    EXPECT_TRUE(valor("SELECT FechaRecepcion FROM C_MV_CPTE").isNull());
    EXPECT_TRUE(a.SqlTemp.startsWith("\rUPDATE c_mv_cpte SET FechaRecepcion = '14/12/2026'"))
        << a.SqlTemp.toStdString();

    // The same posting, now executed. Finding a single FCC row afterwards also proves that the
    // text mode run inserted none.
    auto b = argumentos("FCC");
    b.TcOrigen = QStringLiteral("OC");
    b.ComprobanteOrigen = QStringLiteral("000100000009X");
    ClsCmnCptes().ActualizaStock(*g, b);
    ASSERT_FALSE(b.HayError);
    EXPECT_EQ(valor("SELECT FechaRecepcion FROM C_MV_CPTE").toDateTime().date(), QDate(2026, 12, 14));
    const auto f = filas("TC = 'FCC'");
    ASSERT_EQ(f.size(), 1);
    EXPECT_EQ(f[0]["TC_ORIGEN"].toString(), "OC  ");
    EXPECT_EQ(f[0]["IDCOMPROBANTE_ORIGEN"].toString(), "000100000009X");
}

TEST_F(Pasadas, VentanaDeProgreso) {
    auto g = grilla({kFiltro, kFiltro});
    auto a = argumentos("AJP");
    a.MuestraCartel = true;
    ClsCmnCptes().ActualizaStock(*g, a);
    ASSERT_FALSE(a.HayError);
    EXPECT_EQ(gDisplay().VentanaCargada(), nullptr);

    // Also after a failed statement.
    db_->script("CREATE TRIGGER rechaza BEFORE INSERT ON V_MV_STOCK BEGIN SELECT RAISE(ABORT, 'no'); END;");
    // The answer has to be queued before the posting, since the message box comes up while
    // ActualizaStock is still running.
    dialogos_->answer(Ui::vbOK);
    auto b = argumentos("AJP");
    b.MuestraCartel = true;
    ClsCmnCptes().ActualizaStock(*g, b);
    EXPECT_TRUE(b.HayError);
    EXPECT_EQ(gDisplay().VentanaCargada(), nullptr);
}

}  // namespace
