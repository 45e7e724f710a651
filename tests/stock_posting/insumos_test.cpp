#include <QStringList>

#include "base_stock.h"
#include "numbering/ast.h"
#include "platform/ui/dialogs.h"
#include "stock_posting/stock.h"

// The component voucher of kit articles, posted by the consumption report's
// run inside a transaction on a real company database: which rows are kits,
// the component rows and their columns, lots, units, numbering, and what a
// second save or a refused component does.

namespace {

QString t(const QVariant& v) { return v.toString().trimmed(); }

class Insumos : public BaseStock {
protected:
    void SetUp() override {
        BaseStock::SetUp();
        // The report's book proposes number 5 of branch 0001, letter X.
        libro(5);
        exec(QStringLiteral(
            "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD, PROCEDENCIA, Costo, CUENTAPROVEEDOR, "
            "USASERIE, USALOTE) VALUES "
            "('KIT', 'Kit de service', 'UN', 'COMPRA', 9800, '2000009', 0, 0),"
            "('KIT2', 'Kit de iluminación', 'UN', 'KIT', 5000, NULL, 0, 0),"
            "('KITCIEN', 'Mezcla', 'KG', 'COMPRA', 100, '2000008', 0, 0),"
            "('KITPROD', 'Armado en planta', 'UN', ' produccion ', 100, NULL, 0, 0),"
            "('A', 'Insumo A''s', 'UN', 'COMPRA', 12.5, '2000003', 0, 0),"
            "('B', 'Insumo B', 'UN', 'COMPRA', 7, NULL, 0, 0),"
            "('LOTEADO', 'Insumo por lote', 'UN', 'COMPRA', 3, '2000004', 0, 1),"
            "('CAJA', 'Insumo en cajas', 'CJ', 'COMPRA', 40, NULL, 0, 0)"));
        exec(
            QStringLiteral("INSERT INTO V_MA_INSUMOS (IDARTICULO, IdArticuloInsumo, IdUnidadInsumo, Cantidad) VALUES "
                           "('KIT', 'A', 'UN', 3), ('KIT', 'B', 'UN', 0.5),"
                           "('KIT2', 'B', 'UN', 1),"
                           "('KITCIEN', 'A', 'KG', 60), ('KITCIEN', 'B', 'KG', 40),"
                           "('KITPROD', 'A', 'UN', 1)"));
    }

    void libro(int proximo) {
        exec(QStringLiteral("UPDATE V_TA_CPTE SET Letras = 'X', X_SUC_DEFAULT = 1, X_NRO_DESDE = 1, "
                            "X_NRO_HASTA = 99999999, X_ULTIMO_NRO = %1 WHERE CODIGO = 'PE'")
                 .arg(proximo));
    }

    using Linea = QVector<std::pair<int, QString>>;
    // A kit line as the report's grid holds it.
    static Linea lineaKit(const QString& kit, const QString& cantidad, const QString& unidad = "UN") {
        return {{0, kit},     {1, "Kit"}, {5, unidad}, {6, "1"},  {7, cantidad},
                {41, unidad}, {61, "0"},  {19, "0"},   {20, "0"}, {34, "OT  000100000042X 0"}};
    }
    // An article grid of the given lines.
    std::unique_ptr<Ui::FlexGrid> grilla(const QVector<Linea>& lineas) {
        auto g = BaseStock::grilla({});
        g->setRows(int(lineas.size()) + 1);
        for (int r = 0; r < lineas.size(); ++r)
            for (const auto& [columna, texto] : lineas[r]) g->setTextMatrix(r + 1, columna, texto);
        return g;
    }

    // Runs the report's posting in a transaction, committed when it went
    // well and rolled back otherwise, as the save does.
    void postea(Ui::FlexGrid& g, ClsCmnCptes::ArgumentosStock& a) {
        Db::Connection& c = gConexion().Conexion();
        c.BeginTrans();
        ClsCmnCptes().ActualizaStock(g, a);
        if (a.HayError)
            c.RollbackTrans();
        else
            c.CommitTrans();
    }

    QVector<QMap<QString, QVariant>> componentes(const QString& numero = "000100000005X") {
        return filas(QStringLiteral("TC = 'PE' AND IdComprobante = '%1'").arg(numero));
    }
    // The rows as texts of the given columns, joined by blanks: numbers as
    // numbers, texts trimmed.
    static QStringList vista(const QVector<QMap<QString, QVariant>>& filas,
                             std::initializer_list<const char*> columnas) {
        QStringList resultado;
        for (const auto& fila : filas) {
            QStringList partes;
            for (const char* columna : columnas) {
                const QVariant v = fila.value(columna);
                const bool esTexto = v.isNull() || v.typeId() == QMetaType::QString;
                partes << (esTexto ? t(v) : QString::number(v.toDouble()));
            }
            resultado << partes.join(u' ');
        }
        return resultado;
    }
    double saldoLote(const QString& lote) {
        return valor(QStringLiteral("SELECT IFNULL(SUM(CANTIDAD), 0) FROM STK_SERIES_Y_LOTES WHERE IDARTICULO = "
                                    "'LOTEADO' AND IDDEPOSITO = '   1' AND NROLOTE = '%1'")
                         .arg(lote))
            .toDouble();
    }
};

// A kit line of 2 whose components are A (3 per kit) and B (0.5): the
// report issues the kit, and a component voucher issues 6 A and 1 B.
TEST_F(Insumos, KitDeDosEmiteSusInsumos) {
    auto g = grilla({lineaKit("KIT", "2")});
    auto a = argumentosParte();
    postea(*g, a);
    ASSERT_FALSE(a.HayError);
    EXPECT_TRUE(dialogos_->boxes().empty());

    const auto parte = filas("TC = 'PE' AND IdComprobante = '000100000007X'");
    ASSERT_EQ(parte.size(), 1);
    EXPECT_EQ(t(parte[0]["IDARTICULO"]), "KIT");
    EXPECT_EQ(parte[0]["CANTIDAD"].toDouble(), -2);

    const auto f = componentes();
    ASSERT_EQ(f.size(), 2);
    const struct {
        const char* articulo;
        const char* descripcion;
        double cantidad;
        double costo;
        const char* cuenta;
    } esperadas[] = {{"A", "Insumo As", -6, 12.5, "2000003"}, {"B", "Insumo B", -1, 7, nullptr}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(esperadas[i].articulo);
        const auto& r = f[i];
        EXPECT_EQ(r["TC"].toString(), "PE  ");
        EXPECT_EQ(r["IDCOMPLEMENTO"].toInt(), 0);
        EXPECT_EQ(r["SECUENCIA"].toInt(), i + 1);
        EXPECT_EQ(r["FECHA"].toDateTime().date(), QDate(2026, 12, 14));
        EXPECT_EQ(r["IDDEPOSITO"].toString(), "   1");
        EXPECT_EQ(t(r["IDARTICULO"]), esperadas[i].articulo);
        EXPECT_EQ(r["IDARTICULO"].toString().size(), 25);
        EXPECT_EQ(r["DESCRIPCION"].toString(), esperadas[i].descripcion);
        EXPECT_TRUE(r["NROLOTE"].isNull());
        EXPECT_TRUE(r["NROSERIE"].isNull());
        EXPECT_EQ(r["IDUNIDAD"].toString(), "UN  ");
        EXPECT_EQ(r["CANTIDAD"].toDouble(), esperadas[i].cantidad);
        EXPECT_EQ(r["CANTIDADUD"].toDouble(), esperadas[i].cantidad);
        EXPECT_EQ(r["IDUNIDADBASE"].toString(), "UN  ");
        EXPECT_EQ(r["EQUIV_UDBASE"].toDouble(), 1);
        EXPECT_EQ(r["IDCAJA"].toString(), "   1");
        if (esperadas[i].cuenta)
            EXPECT_EQ(t(r["CUENTAPROVEEDOR"]), esperadas[i].cuenta);
        else
            EXPECT_TRUE(r["CUENTAPROVEEDOR"].isNull());
        EXPECT_EQ(t(r["IDMOTIVOSTOCK"]), "CONS");
        EXPECT_EQ(r["PRECIOVENTA"].toDouble(), 0);
        EXPECT_EQ(r["IMPORTE_S_IVA"].toDouble(), 0);
        EXPECT_EQ(r["COSTO"].toDouble(), esperadas[i].costo);
        EXPECT_EQ(t(r["TC_ORIGEN"]), "PE");
        EXPECT_EQ(r["IDCOMPROBANTE_ORIGEN"].toString(), "000100000007X");
        EXPECT_EQ(r["CONTROLADOPOR"].toString(), "KIT");
        EXPECT_EQ(r["UNEGOCIO"].toString(), "   1");
        EXPECT_EQ(r["ARTMONEDA"].toString(), "   1");
        EXPECT_EQ(r["ARTCOTIZACION"].toDouble(), 1);
        EXPECT_TRUE(r["IDTECNICO"].isNull());
        EXPECT_TRUE(r["IDPOSICION"].isNull());
    }
    // The book statement goes only into SqlTemp: the book stays where it was.
    EXPECT_TRUE(a.SqlTemp.startsWith("\r")) << a.SqlTemp.toStdString();
    EXPECT_TRUE(a.SqlTemp.contains("UPDATE")) << a.SqlTemp.toStdString();
    EXPECT_EQ(valor("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = 'PE'").toInt(), 5);
    // The components left the depot's balance.
    EXPECT_EQ(valor("SELECT STOCK FROM STK_SALDOS_UNIDADES WHERE IDARTICULO = 'A' AND IDDEPOSITO = '   1'").toDouble(),
              -6);
}

// Two kit lines share one component voucher, numbered on from one kit to
// the next; lines that are no kit, made in production, without quantity or
// without article add nothing.
TEST_F(Insumos, DosKitsUnSoloComprobante) {
    auto g = grilla({lineaKit("KIT", "2"), Linea{{0, "FILTRO"}, {5, "UN"}, {6, "1"}, {7, "1"}, {61, "0"}},
                     lineaKit("KITPROD", "3"), lineaKit("KIT", "0"), Linea{{1, "sin artículo"}, {7, "4"}},
                     lineaKit("KIT2", "4")});
    auto a = argumentosParte();
    postea(*g, a);
    ASSERT_FALSE(a.HayError);
    const auto f = componentes();
    ASSERT_EQ(f.size(), 3);
    EXPECT_EQ(vista(f, {"SECUENCIA", "IDARTICULO", "CANTIDAD", "CONTROLADOPOR"}),
              QStringList({"1 A -6 KIT", "2 B -1 KIT", "3 B -4 KIT2"}));
    EXPECT_EQ(valor("SELECT COUNT(DISTINCT IdComprobante) FROM V_MV_STOCK WHERE CONTROLADOPOR <> ''").toInt(), 1);
}

// Components given per hundred units of the kit: the kit itself comes back
// first, with the opposite sign; cell 74 (the quantity in the base unit),
// when the line is in another unit than its base one, is the kit quantity,
// while the own row's CantidadUd follows cell 7. Every row carries the
// kit's supplier account.
TEST_F(Insumos, KitPorCiento) {
    const struct {
        const char* nombre;
        const char* marca;
        const char* base;  // cells 41, 8 and 74: base unit, coefficient, quantity
        const char* coeficiente;
        const char* cantidadBase;
        QStringList filas;
        const char* pesable = "";
    } casos[] = {
        {"per hundred", "SI", "KG", "", "", {"KITCIEN 10 10 2000008", "A -6 -6 2000008", "B -4 -4 2000008"}},
        {"base-unit quantity",
         "SI",
         "BL",
         "2.5",
         "25",
         {"KITCIEN 25 10 2000008", "A -15 -15 2000008", "B -10 -10 2000008"}},
        {"weighable: the base-unit quantity in both",
         "SI",
         "BL",
         "2.5",
         "25",
         {"KITCIEN 25 25 2000008", "A -15 -15 2000008", "B -10 -10 2000008"},
         "SI"},
        {"not per hundred", "NO", "KG", "", "", {"A -600 -600 2000003", "B -400 -400 "}},
        {"FALSO", "FALSO", "KG", "", "", {"A -600 -600 2000003", "B -400 -400 "}},
        {"empty cell", "", "KG", "", "", {"A -600 -600 2000003", "B -400 -400 "}},
        {"any other text", "x", "KG", "", "", {"KITCIEN 10 10 2000008", "A -6 -6 2000008", "B -4 -4 2000008"}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        exec("DELETE FROM V_MV_STOCK");
        auto g = grilla({lineaKit("KITCIEN", "10", "KG")});
        g->setTextMatrix(1, 68, caso.marca);
        g->setTextMatrix(1, 41, caso.base);
        g->setTextMatrix(1, 8, caso.coeficiente);
        g->setTextMatrix(1, 74, caso.cantidadBase);
        g->setTextMatrix(1, 76, caso.pesable);
        auto a = argumentosParte();
        postea(*g, a);
        ASSERT_FALSE(a.HayError);
        EXPECT_EQ(vista(componentes(), {"IDARTICULO", "CANTIDAD", "CANTIDADUD", "CUENTAPROVEEDOR"}), caso.filas);
    }
}

// A component kept by lot takes the depot's lots in lot order, the rest on
// a blank lot; a second kit sharing it sees what the first one took, in
// both modes.
TEST_F(Insumos, InsumoPorLote) {
    exec("UPDATE V_MA_INSUMOS SET IdArticuloInsumo = 'LOTEADO' WHERE IDARTICULO = 'KIT2'");
    const struct {
        const char* nombre;
        bool modoTexto;
        double l1, l2;
        QStringList kits;
        QStringList filas;
    } casos[] = {
        {"7 over 5 and 4", false, 5, 4, {"7"}, {"L1 -5", "L2 -2"}},
        {"only 5 in all", false, 5, 0, {"7"}, {"L1 -5", " -2"}},
        {"two kits share the lots", false, 5, 4, {"4", "4"}, {"L1 -4", "L1 -1", "L2 -3"}},
        {"two kits share the lots, text mode", true, 5, 4, {"4", "4"}, {"L1 -4", "L1 -1", "L2 -3"}},
        {"two kits beyond the lots, text mode", true, 5, 4, {"6", "6"}, {"L1 -5", "L2 -1", "L2 -3", " -3"}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        exec("DELETE FROM V_MV_STOCK");
        if (caso.l1 > 0) movimiento("LOTEADO", "   1", "UN", caso.l1, "L1");
        if (caso.l2 > 0) movimiento("LOTEADO", "   1", "UN", caso.l2, "L2");
        movimiento("LOTEADO", "   2", "UN", 50, "L0");  // another depot's lot is not taken
        QVector<Linea> lineas;
        for (const QString& cantidad : caso.kits) lineas << lineaKit("KIT2", cantidad);
        auto g = grilla(lineas);
        auto a = argumentosParte();
        a.GeneraSentenciaSQL = caso.modoTexto;
        postea(*g, a);
        ASSERT_FALSE(a.HayError);
        if (caso.modoTexto)
            for (const QString& s : a.SqlTemp.split(u'\r')) {
                if (s.startsWith("INSERT")) {
                    ASSERT_TRUE(gConexion().Ejecuta(s)) << s.toStdString();
                }
            }
        const auto f = componentes();
        for (const auto& r : f) EXPECT_EQ(r["NROLOTE"].toString().size(), 25);
        EXPECT_EQ(vista(f, {"NROLOTE", "CANTIDAD"}), caso.filas);
    }
    // The lots never go below what they held (direct mode, shared lots).
    EXPECT_GE(saldoLote("L1"), 0);
}

// Units: a component in another unit than the kit's line is expressed in
// the line's unit through its equivalence; a row without an equivalence
// (or in the line's unit) stores the coefficient 1, not that of an earlier
// look-up.
TEST_F(Insumos, EquivalenciaDeUnidades) {
    exec("DELETE FROM V_MA_INSUMOS WHERE IDARTICULO = 'KIT'");
    exec(
        "INSERT INTO V_MA_INSUMOS (IDARTICULO, IdArticuloInsumo, IdUnidadInsumo, Cantidad) VALUES "
        "('KIT', 'A', 'CJ', 2), ('KIT', 'B', 'UN', 1), ('KIT', 'CAJA', 'PQ', 1)");
    exec(
        "INSERT INTO S_TA_EQUIV (IdArticulo, IDUNIDAD, IDUNIDAD_EQUIV, Coeficiente) VALUES "
        "('A', 'CJ', 'UN', 12)");
    auto g = grilla({lineaKit("KIT", "3")});
    auto a = argumentosParte();
    postea(*g, a);
    ASSERT_FALSE(a.HayError);
    const auto f = componentes();
    ASSERT_EQ(f.size(), 3);
    EXPECT_EQ(vista(f, {"IDARTICULO", "IDUNIDAD", "CANTIDAD", "CANTIDADUD", "IDUNIDADBASE", "EQUIV_UDBASE"}),
              QStringList({"A CJ -6 -72 UN 12", "B UN -3 -3 UN 1", "CAJA PQ -3 -3 UN 1"}));
}

// A component that is only a text ("*" and the text) is written as such,
// without looking it up among the articles.
TEST_F(Insumos, InsumoDeTextoLibre) {
    exec(
        "INSERT INTO V_MA_INSUMOS (IDARTICULO, IdArticuloInsumo, IdUnidadInsumo, Cantidad) VALUES "
        "('KIT2', '*Mano de obra', 'HS', 0.5)");
    auto g = grilla({lineaKit("KIT2", "2")});
    auto a = argumentosParte();
    postea(*g, a);
    ASSERT_FALSE(a.HayError);
    EXPECT_TRUE(dialogos_->boxes().empty());
    QStringList vistas = vista(componentes(), {"IDARTICULO", "DESCRIPCION", "CANTIDAD", "COSTO"});
    // Rows come in the order the components are read (by key here).
    vistas.sort();
    EXPECT_EQ(vistas, QStringList({"* Mano de obra -1 0", "B Insumo B -2 7"}));
}

// A component that is not an article stops the save with a message naming
// it: the rollback leaves nothing of the report, nor of its components.
TEST_F(Insumos, InsumoRechazadoDeshaceTodo) {
    exec(
        "INSERT INTO V_MA_INSUMOS (IDARTICULO, IdArticuloInsumo, IdUnidadInsumo, Cantidad) VALUES "
        "('KIT2', 'ZZ-NO-EXISTE', 'UN', 1)");
    dialogos_->answer(Ui::vbOK);
    auto g = grilla({lineaKit("KIT", "1"), lineaKit("KIT2", "1")});
    auto a = argumentosParte();
    postea(*g, a);
    EXPECT_TRUE(a.HayError);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MV_STOCK").toInt(), 0);
    ASSERT_EQ(dialogos_->boxes().size(), 1u);
    const auto& caja = dialogos_->boxes()[0];
    EXPECT_TRUE(caja.text.contains("ZZ-NO-EXISTE")) << caja.text.toStdString();
    EXPECT_TRUE(caja.text.contains("KIT2")) << caja.text.toStdString();
    EXPECT_EQ(caja.title, "Aviso al operador");
    EXPECT_EQ(caja.icon, Ui::vbCritical);
}

// A database error on the second component row: one message, the run
// stops, no book statement; the rollback leaves nothing.
TEST_F(Insumos, ErrorDeBaseEnUnInsumo) {
    db_->script(
        "CREATE TRIGGER rechaza BEFORE INSERT ON V_MV_STOCK WHEN TRIM(NEW.IdArticulo) = 'B' "
        "BEGIN SELECT RAISE(ABORT, 'Insumo B bloqueado'); END;");
    dialogos_->answer(Ui::vbOK);
    auto g = grilla({lineaKit("KIT", "2")});
    auto a = argumentosParte();
    Db::Connection& c = gConexion().Conexion();
    c.BeginTrans();
    ClsCmnCptes().ActualizaStock(*g, a);
    EXPECT_TRUE(a.HayError);
    EXPECT_EQ(componentes().size(), 1);
    EXPECT_FALSE(a.SqlTemp.contains("UPDATE"));
    c.RollbackTrans();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MV_STOCK").toInt(), 0);
    ASSERT_EQ(dialogos_->boxes().size(), 1u);
    EXPECT_TRUE(dialogos_->boxes()[0].text.contains("Insumo B bloqueado"));
}

// A transfer moves its kits' components too: into the destination, then
// out of the row's own depot, each as a component voucher of its own.
TEST_F(Insumos, TransferenciaMueveLosInsumosEntreDepositos) {
    exec("INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, SISTEMA, ES) VALUES ('TR  ', 1, 'STOCK', NULL)");
    auto g = grilla({lineaKit("KIT2", "3")});
    auto a = argumentosParte();
    a.TC = "TR";
    a.EsTransferencia = true;
    a.IdDepositoDestino = "2";
    postea(*g, a);
    ASSERT_FALSE(a.HayError);
    EXPECT_EQ(vista(filas("TC = 'PE'"), {"IDCOMPROBANTE", "SECUENCIA", "IDARTICULO", "IDDEPOSITO", "CANTIDAD",
                                         "TC_ORIGEN", "CONTROLADOPOR"}),
              QStringList({"000100000005X 3 B 2 3 TR KIT2", "000100000006X 4 B 1 -3 TR KIT2"}));
}

// Vouchers and settings that never explode kits.
TEST_F(Insumos, SinComprobanteDeInsumos) {
    const struct {
        const char* nombre;
        const char* tc;
        const char* clave;
    } casos[] = {{"stock adjustment", "AJP", nullptr},
                 {"components moved by production", "PE", "DescargaInsumosProduccion"},
                 {"components received by production", "PE", "CargaInsumosProduccion"}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        exec("DELETE FROM V_MV_STOCK");
        exec("DELETE FROM TA_CONFIGURACION WHERE CLAVE LIKE '%InsumosProduccion'");
        if (caso.clave) setting(caso.clave, "SI");
        auto g = grilla({lineaKit("KIT", "2")});
        auto a = argumentosParte();
        a.TC = caso.tc;
        postea(*g, a);
        ASSERT_FALSE(a.HayError);
        EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MV_STOCK").toInt(), 1);
        EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MV_STOCK WHERE CONTROLADOPOR = 'KIT'").toInt(), 0);
        EXPECT_FALSE(a.SqlTemp.contains("UPDATE"));
    }
}

// Saving a report again replaces its component voucher: the components
// are issued once, and what the first save took from the lots is given back
// before the second takes it again.
TEST_F(Insumos, ReGrabarDejaUnSoloComprobante) {
    exec("UPDATE V_MA_INSUMOS SET IdArticuloInsumo = 'LOTEADO' WHERE IDARTICULO = 'KIT2'");
    movimiento("LOTEADO", "   1", "UN", 5, "L1");
    movimiento("LOTEADO", "   1", "UN", 4, "L2");
    // A return that names the report as its origin is not part of it.
    exec(
        "INSERT INTO V_MV_STOCK (TC, IdComprobante, IdArticulo, IdDeposito, Cantidad, TC_Origen, "
        "IdComprobante_Origen, CONTROLADOPOR) VALUES ('AJP', '000100000003X', 'A', '   1', 1, 'PE', "
        "'000100000007X', 'KIT')");
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        // The save removes the report's own rows, then posts it again.
        exec("DELETE FROM V_MV_STOCK WHERE TC = 'PE' AND IdComprobante = '000100000007X'");
        auto g = grilla({lineaKit("KIT", "2"), lineaKit("KIT2", "6")});
        auto a = argumentosParte();
        postea(*g, a);
        ASSERT_FALSE(a.HayError);
        EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MV_STOCK WHERE TC = 'PE' AND TC_Origen = 'PE'").toInt(), 4);
        EXPECT_EQ(
            valor("SELECT COUNT(DISTINCT IdComprobante) FROM V_MV_STOCK WHERE TC = 'PE' AND TC_Origen = 'PE'").toInt(),
            1);
        EXPECT_EQ(saldoLote("L1"), 0);
        EXPECT_EQ(saldoLote("L2"), 3);
    }
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MV_STOCK WHERE TC = 'AJP' AND TC_Origen = 'PE'").toInt(), 1);
}

// A report saved again takes its component lots again first: what its
// component voucher took of a lot stays its own up to what it took, also
// after another movement took the lot below zero; only a quantity beyond it
// goes to other lots. The component voucher keeps its number.
TEST_F(Insumos, ReGrabarRetomaLosLotesDeSusInsumos) {
    exec("UPDATE V_MA_INSUMOS SET IdArticuloInsumo = 'LOTEADO' WHERE IDARTICULO = 'KIT2'");
    const struct {
        const char* nombre;
        QStringList kits;
        QStringList filas;
        double l1, l2;
    } casos[] = {
        {"the same quantity", {"6"}, {"L1 -5", "L2 -1"}, -3, 3},
        {"less", {"3"}, {"L1 -3"}, -1, 4},
        {"more", {"8"}, {"L1 -5", "L2 -3"}, -3, 1},
        {"two kits share what was taken", {"4", "2"}, {"L1 -4", "L1 -1", "L2 -1"}, -3, 3},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        exec("DELETE FROM V_MV_STOCK");
        libro(5);
        movimiento("LOTEADO", "   1", "UN", 5, "L1");
        movimiento("LOTEADO", "   1", "UN", 4, "L2");
        {
            auto g = grilla({lineaKit("KIT2", "6")});
            auto a = argumentosParte();
            postea(*g, a);
            ASSERT_FALSE(a.HayError);
        }
        ASSERT_EQ(vista(componentes(), {"NROLOTE", "CANTIDAD"}), QStringList({"L1 -5", "L2 -1"}));
        // Another program takes L1 to -3 meanwhile; the book moved on.
        movimiento("LOTEADO", "   1", "UN", -3, "L1");
        libro(9);

        exec("DELETE FROM V_MV_STOCK WHERE TC = 'PE' AND IdComprobante = '000100000007X'");
        QVector<Linea> lineas;
        for (const QString& cantidad : caso.kits) lineas << lineaKit("KIT2", cantidad);
        auto g = grilla(lineas);
        auto a = argumentosParte();
        postea(*g, a);
        ASSERT_FALSE(a.HayError);
        EXPECT_EQ(vista(componentes(), {"NROLOTE", "CANTIDAD"}), caso.filas);
        EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MV_STOCK WHERE TC = 'PE' AND TC_Origen = 'PE'").toInt(),
                  caso.filas.size());
        EXPECT_EQ(saldoLote("L1"), caso.l1);
        EXPECT_EQ(saldoLote("L2"), caso.l2);
        // The number is its own already: its book statement moves nothing back.
        EXPECT_FALSE(a.SqlTemp.contains("UPDATE")) << a.SqlTemp.toStdString();
    }
}

// The next report does not land on the component voucher's number: a kit
// report, its book advanced as the save does, then a new report; every
// voucher is stored whole under a number of its own.
TEST_F(Insumos, KitYLuegoOtroParte) {
    libro(1);
    QStringList numeros;
    for (int parte = 0; parte < 2; ++parte) {
        SCOPED_TRACE(parte);
        QString sucursal, numero, letra;
        bool modifica = false;
        ast::Obtener_Nro_Comprobante("PE", sucursal, numero, letra, modifica, true, QString(), gUnidadNegocio, false);
        const QString clave = sucursal + numero + letra;
        auto g = grilla({lineaKit("KIT", "2")});
        auto a = argumentosParte(clave);
        postea(*g, a);
        ASSERT_FALSE(a.HayError);
        QString sql, l = letra;
        ast::ConsultaComprobante("PE", "STOCK", sucursal, QString::number(numero.toInt() + 1), l, false, sql, false,
                                 false);
        numeros << clave
                << valor(QStringLiteral("SELECT DISTINCT IdComprobante FROM V_MV_STOCK WHERE TC_Origen = 'PE' AND "
                                        "IdComprobante_Origen = '%1'")
                             .arg(clave))
                       .toString();
        EXPECT_EQ(
            valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_STOCK WHERE TC = 'PE' AND IdComprobante = '%1'").arg(clave))
                .toInt(),
            1);
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_STOCK WHERE TC = 'PE' AND IdComprobante = '%1'")
                            .arg(numeros.last()))
                      .toInt(),
                  2);
    }
    EXPECT_EQ(numeros, QStringList({"000100000001X", "000100000002X", "000100000003X", "000100000004X"}));
    EXPECT_TRUE(dialogos_->boxes().empty());
}

// The number of a stock voucher: the book's proposal when nothing is stored
// under it, else the highest stored number plus one; never a ninth digit.
TEST_F(Insumos, NumeroDeComprobanteDeStock) {
    const auto guarda = [&](const QString& clave) {
        exec(QStringLiteral("INSERT INTO V_MV_STOCK (TC, IdComprobante, IdArticulo, Cantidad) VALUES ('PE  ', '%1', "
                            "'A', 0)")
                 .arg(clave));
    };
    const struct {
        const char* nombre;
        QStringList guardados;
        const char* esperado;
    } casos[] = {
        {"proposal free", {"000200000005X", "000100000005A"}, "000100000005X"},
        {"proposal taken", {"000100000005X", "000100000009X", "000200000020X"}, "000100000010X"},
        {"a key without digits does not count", {"000100000005X", "0001ABCDEFGHX"}, "000100000006X"},
        {"no ninth digit", {"000100000005X", "000199999999X"}, ""},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        exec("DELETE FROM V_MV_STOCK");
        for (const QString& clave : caso.guardados) guarda(clave);
        QString tc = "PE", sucursal = "0001", letra = "X";
        EXPECT_EQ(Stock::AsignarNumeroComprobante(tc, sucursal, letra), caso.esperado);
    }
    EXPECT_TRUE(dialogos_->boxes().empty());
}

// Without a usable number nothing is posted under an empty key: the run
// stops with a message and the caller rolls back.
TEST_F(Insumos, SinNumeroNoSeGraba) {
    exec(
        "INSERT INTO V_MV_STOCK (TC, IdComprobante, IdArticulo, Cantidad) VALUES "
        "('PE  ', '000100000005X', 'A', 0), ('PE  ', '000199999999X', 'A', 0)");
    dialogos_->answer(Ui::vbOK);
    auto g = grilla({lineaKit("KIT", "2")});
    auto a = argumentosParte();
    postea(*g, a);
    EXPECT_TRUE(a.HayError);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MV_STOCK").toInt(), 2);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MV_STOCK WHERE IdComprobante NOT LIKE '0001%X'").toInt(), 0);
    ASSERT_EQ(dialogos_->boxes().size(), 1u);
    EXPECT_TRUE(dialogos_->boxes()[0].text.contains("comprobante de insumos"))
        << dialogos_->boxes()[0].text.toStdString();
    EXPECT_EQ(dialogos_->boxes()[0].title, "Aviso al operador");
}

}  // namespace
