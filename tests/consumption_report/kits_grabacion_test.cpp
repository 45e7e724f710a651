// Reports that issue kit articles, saved through the toolbar on the demo
// company: the kit's components go out as a component voucher of their own,
// numbered apart from the reports, replaced when the report is saved again,
// and a component that is no article keeps the whole report from being saved.
#include "clic_buscar.h"
#include "consumption_report/filas_consulta.h"
#include "ventana_fixture.h"

namespace {

class KitsGrabacionTest : public VentanaTest {
protected:
    // A new report in line mode with the demo's service kit typed on its
    // first line (its components: one oil filter, one air filter and four
    // litres of oil, kept by lot).
    FrmMvFermiat& conKit(const QString& cantidad) {
        FrmMvFermiat& w = arranca();
        nuevoKit(w, cantidad);
        return w;
    }
    static void nuevoKit(FrmMvFermiat& w, const QString& cantidad) {
        escribe(w, "IdDeposito", QStringLiteral("1"));
        escribe(w, "IdMotivoStock", QStringLiteral("1"));
        escribe(w, "IdTecnico", QStringLiteral("1"));
        w.CmdBuscar->setEnabled(true);
        ClicBuscar(w);
        Ui::FlexGrid& g = *w.MSFlexGrid2;
        g.setTextMatrix(1, 0, QStringLiteral("KIT-SERVICE"));
        g.setTextMatrix(1, 5, QStringLiteral("UN"));
        g.setTextMatrix(1, 7, cantidad);
    }

    QStringList consulta(const QString& sql) { return filasConsulta(base().conexion(), sql); }
    // The rows of a stored voucher of type "PE", in the order written.
    QStringList filasPE(const QString& id) {
        return consulta(QStringLiteral("SELECT IdArticulo, Cantidad, NroLote, TC_Origen, IdComprobante_Origen, "
                                       "ControladoPor FROM V_MV_STOCK WHERE TC = 'PE' AND IdComprobante = '") +
                        id + QStringLiteral("' ORDER BY ID"));
    }
    // The component vouchers that name a report as their origin.
    QStringList comprobantesDeInsumos(const QString& id) {
        return consulta(QStringLiteral("SELECT DISTINCT IdComprobante FROM V_MV_STOCK WHERE TC = 'PE' AND TC_Origen = "
                                       "'PE' AND IdComprobante_Origen = '") +
                        id + QStringLiteral("'"));
    }
    QStringList todo() {
        return consulta(QStringLiteral("SELECT ID, TC, IdComprobante, IdArticulo, Cantidad FROM V_MV_STOCK ORDER BY "
                                       "ID")) +
               consulta(QStringLiteral("SELECT CODIGO, X_ULTIMO_NRO FROM V_TA_CPTE ORDER BY CODIGO"));
    }
    static QStringList insumos(const QString& id) {
        return {"4711|-2||PE|" + id + "|KIT-SERVICE", "4712|-2||PE|" + id + "|KIT-SERVICE",
                "ACEITE-15W40|-8|L2026-01|PE|" + id + "|KIT-SERVICE"};
    }
};

// A kit report, then a new report: the component voucher takes the number
// after the first report, and the second report moves past it; each is
// stored whole under its own number.
TEST_F(KitsGrabacionTest, AKitReportThenANewReportKeepTheirNumbersApart) {
    FrmMvFermiat& w = conKit(QStringLiteral("2"));
    boton(w, "GRABAR");
    EXPECT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
    EXPECT_EQ(filasPE("000100000001X").size(), 1);
    EXPECT_EQ(comprobantesDeInsumos("000100000001X"), QStringList({"000100000002X"}));
    EXPECT_EQ(filasPE("000100000002X"), insumos("000100000001X"));
    // The window proposes the first number nobody holds.
    EXPECT_EQ(campo(w, "SUCURSAL") + campo(w, "NUMERO") + campo(w, "LETRA"), QStringLiteral("000100000003X"));

    nuevoKit(w, QStringLiteral("2"));
    boton(w, "GRABAR");
    EXPECT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
    EXPECT_EQ(filasPE("000100000003X").size(), 1);
    EXPECT_EQ(comprobantesDeInsumos("000100000003X"), QStringList({"000100000004X"}));
    EXPECT_EQ(filasPE("000100000004X"), insumos("000100000003X"));
    // The first report and its components are as they were.
    EXPECT_EQ(filasPE("000100000001X").size(), 1);
    EXPECT_EQ(filasPE("000100000002X"), insumos("000100000001X"));
}

// Saving a stored report again replaces its component voucher: the
// components are issued once, whatever the number of saves.
TEST_F(KitsGrabacionTest, ASavedAgainReportKeepsOneComponentVoucher) {
    FrmMvFermiat& w = conKit(QStringLiteral("2"));
    boton(w, "GRABAR");
    ASSERT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        dialogos->clear();
        nuevoKit(w, QStringLiteral("2"));
        escribe(w, "SUCURSAL", QStringLiteral("0001"));
        escribe(w, "NUMERO", QStringLiteral("00000001"));
        escribe(w, "LETRA", QStringLiteral("X"));
        dialogos->answer(Ui::vbYes);
        boton(w, "GRABAR");
        ASSERT_EQ(dialogos->boxes().size(), 1u) << dialogos->texts().join(u'\n').toStdString();
        const QStringList vouchers = comprobantesDeInsumos("000100000001X");
        ASSERT_EQ(vouchers.size(), 1);
        EXPECT_EQ(filasPE(vouchers[0]), insumos("000100000001X"));
        EXPECT_EQ(base().valor("SELECT COUNT(*) FROM V_MV_STOCK WHERE TC = 'PE' AND TC_Origen = 'PE'").toInt(), 3);
    }
    // The oil's lot holds what one issue left of it.
    EXPECT_EQ(base()
                  .valor("SELECT SUM(CANTIDAD) FROM STK_SERIES_Y_LOTES WHERE IDARTICULO = 'ACEITE-15W40' AND "
                         "IDDEPOSITO = '   1' AND NROLOTE = 'L2026-01'")
                  .toDouble(),
              16);
}

// A component that is no article stops the save with a message naming it,
// and nothing of the report is stored.
TEST_F(KitsGrabacionTest, ARefusedComponentRollsTheWholeSaveBack) {
    base().exec(
        QStringLiteral("INSERT INTO V_MA_INSUMOS (IDARTICULO, IdArticuloInsumo, IdUnidadInsumo, Cantidad) "
                       "VALUES ('KIT-SERVICE', 'JUNTA-BORRADA', 'UN', 1)"));
    FrmMvFermiat& w = conKit(QStringLiteral("2"));
    const QStringList antes = todo();
    dialogos->answer(Ui::vbOK);
    boton(w, "GRABAR");
    ASSERT_EQ(dialogos->boxes().size(), 1u) << dialogos->texts().join(u'\n').toStdString();
    EXPECT_TRUE(dialogos->boxes()[0].text.contains(QStringLiteral("JUNTA-BORRADA")));
    EXPECT_TRUE(dialogos->boxes()[0].text.contains(QStringLiteral("KIT-SERVICE")));
    EXPECT_EQ(dialogos->boxes()[0].title, QStringLiteral("Aviso al operador"));
    EXPECT_EQ(todo(), antes);
    EXPECT_TRUE(w.HayError);
    EXPECT_FALSE(w.Grabando);
    EXPECT_EQ(filas(w, {0, 7}), QStringList({"KIT-SERVICE|2"}));
}

}  // namespace
