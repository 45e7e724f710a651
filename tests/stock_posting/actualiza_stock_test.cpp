#include <QStringList>

#include "base_stock.h"
#include "platform/ui/dialogs.h"
#include "stock_posting/stock.h"
#include "support/rutas.h"

// The posting run of a consumption report: its rows and columns, both modes,
// its guards and its failures, against a real company database.

namespace {

const QString Y = QString(QChar(255));

QString t(const QVariant& v) { return v.toString().trimmed(); }

class ActualizaStock : public EnCadaRutaDe<BaseStock> {
protected:
    // A report of three lines: a plain article, an article by lot split over
    // two lots (blank coefficient and base unit, as the grid leaves them)
    // and an article by serial number; plus a line without quantity and one
    // without article, which post nothing.
    std::unique_ptr<Ui::FlexGrid> grillaParte() {
        return grilla({
            {{0, "FILTRO"},
             {1, "Filtro de aceite"},
             {5, "UN"},
             {7, "2"},
             {14, "2100"},
             {17, "1735.54"},
             {33, "0"},
             {16, "0"},
             {34, "OT  000100000042X 0"},
             {35, "17"},
             {40, "1.5"},
             {93, "2"},
             {41, "UN"},
             {61, "0"},
             {19, "0"},
             {20, "0"},
             {63, "2.5"},
             {74, "2"}},
            {{0, "ACEITE"},
             {1, "Aceite 15W40"},
             {5, "LT"},
             {6, "2"},
             {7, "5"},
             {21, "|L1" + Y + "|L2" + Y + "|"},
             {22, "|3|2|"},
             {19, "0"},
             {20, "-1"},
             {33, "10.5"}},
            {{0, "TALADRO"},
             {1, "Taladro"},
             {5, "UN"},
             {7, "2"},
             {21, "|" + Y + "SN1|" + Y + "SN2|"},
             {22, "|1|1|"},
             {19, "-1"},
             {20, "0"},
             {38, "3"},
             {16, "-1"},
             {41, "UN"}},
            {{0, "GRASA"}, {5, "KG"}, {7, "0"}},
            {{1, "sin artículo"}, {7, "4"}},
        });
    }
};

INSTANTIATE_EN_CADA_RUTA(ActualizaStock);

TEST_P(ActualizaStock, ParteDeConsumoEscribeUnaFilaPorLineaYClave) {
    auto g = grillaParte();
    auto a = argumentosParte();
    ClsCmnCptes cls;
    cls.ActualizaStock(*g, a);
    ASSERT_FALSE(a.HayError);
    const auto f = filasParte();
    ASSERT_EQ(f.size(), 5);

    // Every row: the voucher's keys, numbered in order, and the run's values.
    for (int i = 0; i < f.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(f[i]["TC"].toString(), "PE  ");
        EXPECT_EQ(f[i]["IDCOMPROBANTE"].toString(), "000100000007X");
        EXPECT_EQ(f[i]["IDCOMPLEMENTO"].toInt(), 0);
        EXPECT_EQ(f[i]["SECUENCIA"].toInt(), i + 1);
        EXPECT_EQ(f[i]["FECHA"].toDateTime().date(), QDate(2026, 12, 14));
        EXPECT_EQ(f[i]["IDCAJA"].toString(), "   1");
        EXPECT_EQ(f[i]["IDMOTIVOSTOCK"].toString(), "CONS");
        EXPECT_EQ(f[i]["IDTECNICO"].toString(), "   7");
        EXPECT_EQ(f[i]["UNEGOCIO"].toString(), "   1");
        EXPECT_EQ(f[i]["ARTMONEDA"].toString(), "   1");
        EXPECT_EQ(f[i]["ARTCOTIZACION"].toDouble(), 1);
        EXPECT_EQ(f[i]["IDARTICULO"].toString().size(), 25);
        EXPECT_TRUE(f[i]["IDDEPOSITO_DESTINO"].isNull());
    }
    // The plain line: origin from the work-order key, cost from the master,
    // default VAT, taxes summed, bulk quantity with its decimals.
    EXPECT_EQ(t(f[0]["IDARTICULO"]), "FILTRO");
    EXPECT_EQ(f[0]["IDDEPOSITO"].toString(), "   1");
    EXPECT_EQ(f[0]["CANTIDAD"].toDouble(), -2);
    EXPECT_EQ(f[0]["CANTIDADUD"].toDouble(), -2);
    EXPECT_EQ(t(f[0]["IDUNIDAD"]), "UN");
    EXPECT_EQ(t(f[0]["IDUNIDADBASE"]), "UN");
    EXPECT_TRUE(f[0]["NROLOTE"].isNull());
    EXPECT_TRUE(f[0]["NROSERIE"].isNull());
    EXPECT_EQ(f[0]["TC_ORIGEN"].toString(), "OT");
    EXPECT_EQ(f[0]["IDCOMPROBANTE_ORIGEN"].toString(), "000100000042X");
    EXPECT_EQ(f[0]["ID_ORIGEN"].toInt(), 17);
    EXPECT_EQ(f[0]["COSTO"].toDouble(), 1250.5);
    EXPECT_EQ(f[0]["PRECIOVENTA"].toDouble(), 2100);
    EXPECT_EQ(f[0]["IMPORTE_S_IVA"].toDouble(), 1735.54);
    EXPECT_EQ(f[0]["IMPUESTOS"].toDouble(), 3.5);
    EXPECT_EQ(f[0]["IVARI"].toDouble(), 21);
    EXPECT_EQ(f[0]["EQUIV_UDBASE"].toDouble(), 1);
    EXPECT_EQ(f[0]["CANT_BL"].toDouble(), -2.5);
    EXPECT_EQ(t(f[0]["CUENTAPROVEEDOR"]), "2000001");
    EXPECT_EQ(t(f[0]["DESCRIPCION"]), "Filtro de aceite");
    EXPECT_EQ(g->TextMatrix(1, 8), "1");  // the blank coefficient reads 1 afterwards

    // The lot line: each lot posts its own quantity, in the row's depot.
    for (int i : {1, 2}) {
        EXPECT_EQ(t(f[i]["IDARTICULO"]), "ACEITE");
        EXPECT_EQ(f[i]["IDDEPOSITO"].toString(), "   2");
        EXPECT_EQ(f[i]["IVARI"].toDouble(), 10.5);
        EXPECT_TRUE(f[i]["NROSERIE"].isNull());
        EXPECT_EQ(f[i]["TC_ORIGEN"].toString(), "");
        EXPECT_EQ(f[i]["IDCOMPROBANTE_ORIGEN"].toString(), "");
    }
    EXPECT_EQ(f[1]["NROLOTE"].toString(), QString("L1").leftJustified(25));
    EXPECT_EQ(f[1]["CANTIDAD"].toDouble(), -3);
    EXPECT_EQ(t(f[2]["NROLOTE"]), "L2");
    EXPECT_EQ(f[2]["CANTIDAD"].toDouble(), -2);
    EXPECT_EQ(g->TextMatrix(2, 61), "0");  // an empty size flag reads "0" afterwards

    // The serial line: one unit per serial number, no lot; no supplier
    // account; the grid's cost; exempt, so no VAT.
    EXPECT_TRUE(f[3]["NROLOTE"].isNull());
    EXPECT_EQ(t(f[3]["NROSERIE"]), "SN1");
    EXPECT_EQ(t(f[4]["NROSERIE"]), "SN2");
    for (int i : {3, 4}) {
        EXPECT_EQ(f[i]["CANTIDAD"].toDouble(), -1);
        EXPECT_EQ(f[i]["CANTIDADUD"].toDouble(), -1);
        EXPECT_TRUE(f[i]["CUENTAPROVEEDOR"].isNull());
        EXPECT_EQ(f[i]["COSTO"].toDouble(), 3);
        EXPECT_EQ(f[i]["IVARI"].toDouble(), 0);
    }
    // The plain line's amounts and origin are its own: the lines after it
    // have none.
    for (int i = 1; i < f.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(f[i]["PRECIOVENTA"].toDouble(), 0);
        EXPECT_EQ(f[i]["IMPORTE_S_IVA"].toDouble(), 0);
        EXPECT_EQ(f[i]["ID_ORIGEN"].toInt(), 0);
    }
    EXPECT_TRUE(dialogos_->boxes().empty());
}

TEST_P(ActualizaStock, ModoTextoDaLasMismasFilas) {
    ClsCmnCptes cls;
    auto a = argumentosParte();
    auto g = grillaParte();
    cls.ActualizaStock(*g, a);
    ASSERT_FALSE(a.HayError);
    const auto directas = filasParte();
    exec(QStringLiteral("DELETE FROM V_MV_STOCK"));

    auto b = argumentosParte();
    b.GeneraSentenciaSQL = true;
    auto g2 = grillaParte();
    cls.ActualizaStock(*g2, b);
    ASSERT_FALSE(b.HayError);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MV_STOCK").toInt(), 0);  // nothing executed
    // One statement per row after a carriage return, the removal of an
    // earlier save's component voucher, and the (empty) accounting text
    // after one more.
    const QStringList partes = b.SqlTemp.split(u'\r');
    ASSERT_EQ(partes.size(), 8);
    EXPECT_TRUE(partes[0].isEmpty());
    EXPECT_TRUE(partes[6].startsWith("DELETE FROM V_MV_STOCK WHERE TC = 'PE  '")) << partes[6].toStdString();
    EXPECT_TRUE(partes[7].isEmpty());
    for (int i = 1; i <= 5; ++i) EXPECT_TRUE(partes[i].startsWith("INSERT INTO V_MV_STOCK(")) << i;
    for (int i = 1; i <= 5; ++i) ASSERT_TRUE(gConexion().Ejecuta(partes[i])) << i;

    auto porTexto = filasParte();
    ASSERT_EQ(porTexto.size(), directas.size());
    for (int i = 0; i < directas.size(); ++i) {
        auto x = directas[i], y = porTexto[i];
        x.remove("ID");
        y.remove("ID");
        EXPECT_EQ(x, y) << i;
    }
}

TEST_P(ActualizaStock, SinUnidadDeNegocioNoEscribeNada) {
    gUnidadNegocio = QStringLiteral("    ");
    dialogos_->answer(Ui::vbOK);
    auto g = grillaParte();
    auto a = argumentosParte();
    ClsCmnCptes().ActualizaStock(*g, a);
    EXPECT_TRUE(a.HayError);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MV_STOCK").toInt(), 0);
    ASSERT_EQ(dialogos_->boxes().size(), 1u);
    EXPECT_EQ(
        dialogos_->boxes()[0].text,
        "ERROR EN ASIGNACION DE UNIDAD DE NEGOCIO\r\nVerifique si el usuario tiene asignado una unidad de negocio");
    EXPECT_EQ(dialogos_->boxes()[0].title, "Atencion!");
    EXPECT_EQ(dialogos_->boxes()[0].icon, Ui::vbCritical);
}

// A row the database refuses stops the run after one message; the caller's
// rollback then leaves nothing of the report.
TEST_P(ActualizaStock, FilaRechazadaDetieneLaCorridaYElLlamadorDeshace) {
    db_->script(
        QStringLiteral("CREATE TRIGGER rechaza BEFORE INSERT ON V_MV_STOCK WHEN NEW.NroSerie LIKE 'SN2%' "
                       "BEGIN SELECT RAISE(ABORT, 'Serie SN2 bloqueada'); END;"));
    dialogos_->answer(Ui::vbOK);
    auto g = grillaParte();
    auto a = argumentosParte();
    Db::Connection& c = gConexion().Conexion();
    c.BeginTrans();
    ClsCmnCptes().ActualizaStock(*g, a);
    EXPECT_TRUE(a.HayError);
    EXPECT_EQ(filasParte().size(), 4);  // inside the transaction: the rows before it
    c.RollbackTrans();
    EXPECT_EQ(filasParte().size(), 0);
    ASSERT_EQ(dialogos_->boxes().size(), 1u);
    EXPECT_TRUE(dialogos_->boxes()[0].text.contains("Serie SN2 bloqueada")) << dialogos_->boxes()[0].text.toStdString();
    EXPECT_EQ(dialogos_->boxes()[0].title, "Aviso al operador");
    EXPECT_EQ(dialogos_->boxes()[0].icon, Ui::vbCritical);
    // The balance the caller sees afterwards is untouched.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM STK_SALDOS_UNIDADES WHERE STOCK <> 0").toInt(), 0);
}

// An error the user answers "Ignore" lets the run go on, but the run still
// ends with HayError, so the caller rolls back; any other answer ends it.
TEST_P(ActualizaStock, ErrorIgnoradoTambienDejaHayError) {
    struct Caso {
        const char* nombre;
        int respuesta;
        int filas;
        int avisos;
    } casos[] = {{"ignorar", Ui::vbIgnore, 3, 2}, {"anular", Ui::vbAbort, 1, 1}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        exec(QStringLiteral("DELETE FROM V_MV_STOCK"));
        dialogos_->clear();
        // The lot article is missing from the master.
        exec(QStringLiteral("DELETE FROM V_MA_ARTICULOS WHERE IDARTICULO = 'ACEITE'"));
        for (int i = 0; i < caso.avisos; ++i) dialogos_->answer(caso.respuesta);
        auto g = grillaParte();
        auto a = argumentosParte();
        ClsCmnCptes().ActualizaStock(*g, a);
        EXPECT_TRUE(a.HayError);
        EXPECT_EQ(filasParte().size(), caso.filas);
        ASSERT_EQ(int(dialogos_->boxes().size()), caso.avisos);
        EXPECT_TRUE(dialogos_->boxes()[0].text.contains("ACEITE")) << dialogos_->boxes()[0].text.toStdString();
        EXPECT_TRUE(dialogos_->boxes()[0].text.contains("no existe en el maestro de artículos"));
        exec(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, IDUNIDAD) VALUES ('ACEITE', 'LT')"));
    }
}

// A consumption report never adds stock: a "PE" type whose sign reads +1 is
// refused before anything is written, and a failed read of the type's sign
// is an error of the run, not a sign.
TEST_P(ActualizaStock, SignoDelParteDeConsumo) {
    exec(QStringLiteral("UPDATE V_TA_CPTE SET ES = 'E' WHERE CODIGO = 'PE'"));
    dialogos_->answer(Ui::vbOK);
    auto g = grillaParte();
    auto a = argumentosParte();
    ClsCmnCptes().ActualizaStock(*g, a);
    EXPECT_TRUE(a.HayError);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MV_STOCK").toInt(), 0);
    ASSERT_EQ(dialogos_->boxes().size(), 1u);
    EXPECT_TRUE(dialogos_->boxes()[0].text.contains("sólo puede descontar stock"));
}

TEST_P(ActualizaStock, LecturaFallidaDelSignoEsUnError) {
    // The type's row cannot be read: the run reports it and writes nothing.
    db_->script(
        QStringLiteral("ALTER TABLE V_TA_CPTE RENAME TO V_TA_CPTE_X; "
                       "CREATE VIEW V_TA_CPTE AS SELECT CODIGO, SISTEMA FROM V_TA_CPTE_X;"));
    dialogos_->answer(Ui::vbAbort);
    auto g2 = grillaParte();
    auto b = argumentosParte();
    ClsCmnCptes().ActualizaStock(*g2, b);
    EXPECT_TRUE(b.HayError);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MV_STOCK").toInt(), 0);
    ASSERT_EQ(dialogos_->boxes().size(), 1u);
    EXPECT_EQ(dialogos_->boxes()[0].title, "Error en ActualizaStock") << dialogos_->boxes()[0].text.toStdString();
}

// Lines in lots and serial numbers, each entry posting its own quantity.
TEST_P(ActualizaStock, CantidadesPorClave) {
    struct Caso {
        const char* nombre;
        BaseStock::Celdas celdas;
        QVector<double> cantidades;
        QVector<double> cantidadesUD;
        double equivalencia;
    };
    const Caso casos[] = {
        {"lotes con unidad base en blanco",
         {{0, "ACEITE"}, {5, "LT"}, {7, "5"}, {21, "|L1" + Y + "|L2" + Y + "|"}, {22, "|3|2|"}, {19, "0"}},
         {-3, -2},
         {-3, -2},
         1},
        {"lotes con coeficiente no numerico",
         {{0, "ACEITE"},
          {5, "LT"},
          {7, "5"},
          {8, "x"},
          {41, "CJ"},
          {21, "|L1" + Y + "|L2" + Y + "|"},
          {22, "|3|2|"},
          {19, "0"}},
         {-3, -2},
         {-3, -2},
         1},
        {"lotes en unidad convertida",
         {{0, "FILTRO"},
          {5, "CJ"},
          {7, "5"},
          {8, "10"},
          {41, "UN"},
          {74, "50"},
          {21, "|L1" + Y + "|L2" + Y + "|"},
          {22, "|3|2|"},
          {19, "0"}},
         {-3, -2},
         {-30, -20},
         10},
        {"clave con cantidad cero no escribe",
         {{0, "ACEITE"},
          {5, "LT"},
          {7, "3"},
          {21, "|L1" + Y + "|L2" + Y + "|L3" + Y + "|"},
          {22, "|3|0|-|"},
          {19, "0"}},
         {-3},
         {-3},
         1},
        {"misma clave en dos posiciones",
         {{0, "ACEITE"}, {5, "LT"}, {7, "5"}, {21, "|L1" + Y + "|L1" + Y + "|"}, {22, "|3|2|"}, {19, "0"}},
         {-3, -2},
         {-3, -2},
         1},
        {"item en blanco entre las claves",
         {{0, "ACEITE"}, {5, "LT"}, {7, "5"}, {21, "|L1" + Y + "||L2" + Y + "|"}, {22, "|3||2|"}, {19, "0"}},
         {-3, -2},
         {-3, -2},
         1},
        {"lote y serie",
         {{0, "TALADRO"}, {5, "UN"}, {7, "3"}, {21, "|L1" + Y + "S1|L2" + Y + "S2|"}, {22, "|1|2|"}},
         {-1, -2},
         {-1, -2},
         1},
        {"sin claves: la cantidad de la linea",
         {{0, "FILTRO"}, {5, "UN"}, {7, "4"}, {41, "UN"}, {74, "4"}, {19, "0"}, {20, "0"}},
         {-4},
         {-4},
         1},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        exec(QStringLiteral("DELETE FROM V_MV_STOCK"));
        auto g = grilla({caso.celdas});
        auto a = argumentosParte();
        ClsCmnCptes().ActualizaStock(*g, a);
        ASSERT_FALSE(a.HayError);
        const auto f = filasParte();
        ASSERT_EQ(f.size(), caso.cantidades.size());
        for (int i = 0; i < f.size(); ++i) {
            EXPECT_EQ(f[i]["SECUENCIA"].toInt(), i + 1);
            EXPECT_EQ(f[i]["CANTIDAD"].toDouble(), caso.cantidades[i]);
            EXPECT_EQ(f[i]["CANTIDADUD"].toDouble(), caso.cantidadesUD[i]);
            EXPECT_EQ(f[i]["EQUIV_UDBASE"].toDouble(), caso.equivalencia);
        }
    }
}

// Values from the grid and the header reach the statement as literals: an
// apostrophe is stored, never read as SQL; a reason that is Null stays Null.
TEST_P(ActualizaStock, LiteralesYNulos) {
    auto g = grilla({{{0, "FILTRO"},
                      {1, "Filtro d'aceite"},
                      {5, "U'N"},
                      {6, "A'B"},
                      {7, "1"},
                      {19, "0"},
                      {20, "0"},
                      {87, "Ctrl 'x'"},
                      {36, "O'R"}}});
    auto a = argumentosParte();
    a.IdMotivoStock = QString();  // no reason and no default reason
    a.IdTecnico = QStringLiteral("'7");
    ClsCmnCptes().ActualizaStock(*g, a);
    ASSERT_FALSE(a.HayError);
    const auto f = filasParte();
    ASSERT_EQ(f.size(), 1);
    EXPECT_EQ(f[0]["IDDEPOSITO"].toString(), "A'B ");
    EXPECT_EQ(f[0]["IDUNIDAD"].toString(), "U'N ");
    EXPECT_EQ(f[0]["DESCRIPCION"].toString(), "Filtro daceite");
    EXPECT_EQ(f[0]["CONTROLADOPOR"].toString(), "Ctrl 'x'");
    EXPECT_EQ(f[0]["IDORIGEN"].toString(), "O'R ");
    EXPECT_EQ(f[0]["IDTECNICO"].toString(), "'7  ");
    EXPECT_TRUE(f[0]["IDMOTIVOSTOCK"].isNull());
}

// The balances follow the posting at once, inside the caller's transaction.
TEST_P(ActualizaStock, SaldosReflejanElParteEnLaTransaccion) {
    movimiento("ACEITE", "   2", "LT", 10, "L1");
    movimiento("ACEITE", "   2", "LT", 4, "L2");
    movimiento("FILTRO", "   1", "UN", 9);
    Db::Connection& c = gConexion().Conexion();
    c.BeginTrans();
    auto g = grillaParte();
    auto a = argumentosParte();
    ClsCmnCptes cls;
    cls.ActualizaStock(*g, a);
    ASSERT_FALSE(a.HayError);
    double stock = 0;
    Stock::ControlStock("2", "ACEITE", "LT", stock);
    EXPECT_EQ(stock, 9);
    Stock::ControlStock("1", "FILTRO", "UN", stock);
    EXPECT_EQ(stock, 7);
    EXPECT_EQ(cls.ObtieneStockLOTE("ACEITE", "   2", "L1"), 7);
    EXPECT_EQ(cls.ObtieneStockLOTE("ACEITE", "   2", "L2"), 2);
    c.RollbackTrans();
    Stock::ControlStock("1", "FILTRO", "UN", stock);
    EXPECT_EQ(stock, 9);
}

}  // namespace

// The master row of each line is found as the database compares codes:
// without case or trailing blanks, and an accented code (read on its own)
// with its accent ignored in case.
TEST_P(ActualizaStock, ArticuloDelMaestroComoLoComparaLaBase) {
    exec(
        QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD, PROCEDENCIA, Costo, "
                       "CUENTAPROVEEDOR, USASERIE, USALOTE) VALUES ('CAÑO', 'Caño', 'UN', 'COMPRA', 77, '2000003', "
                       "0, 0)"));
    auto g = grilla({{{0, "filtro"}, {5, "UN"}, {7, "1"}, {19, "0"}, {20, "0"}},
                     {{0, "Cable   "}, {5, "MT"}, {7, "1"}, {19, "0"}, {20, "0"}},
                     {{0, "caño"}, {5, "UN"}, {7, "1"}, {19, "0"}, {20, "0"}}});
    auto a = argumentosParte();
    a.Cuenta = QStringLiteral("PorDefault");
    ClsCmnCptes().ActualizaStock(*g, a);
    ASSERT_FALSE(a.HayError);
    const auto f = filasParte();
    ASSERT_EQ(f.size(), 3);
    const struct {
        double costo;
        const char* cuenta;
    } esperado[] = {{1250.5, "2000001"}, {310.25, "2000002"}, {77, "2000003"}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(f[i]["COSTO"].toDouble(), esperado[i].costo);
        EXPECT_EQ(t(f[i]["CUENTAPROVEEDOR"]), esperado[i].cuenta);
    }
}
