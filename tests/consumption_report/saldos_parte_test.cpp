// What a saved report leaves in stock, as the next report's dialogs show it:
// lots, serial numbers and a kit's component issued by keyboard from the
// demo company's opening stock, then offered no more.
#include <QTest>

#include "ajuste_otro_programa.h"
#include "filas_consulta.h"
#include "lots/frm_carga_lotes_y_series.h"
#include "parte_por_teclado.h"
#include "ventana_fixture.h"

namespace {

class SaldosParte : public VentanaTest {
protected:
    // The window shown and active, its header filled and the search run.
    FrmMvFermiat& abre() {
        FrmMvFermiat& w = VentanaTest::abre();
        cabecera(w);
        return w;
    }
    static void cabecera(FrmMvFermiat& w) {
        escribe(w, "IdTecnico", QStringLiteral("1"));
        w.CmdBuscar->setEnabled(true);
        QTest::mouseClick(w.CmdBuscar, Qt::LeftButton);
        EXPECT_TRUE(w.MSFlexGrid2->isEnabled());
    }

    // A line: its article, then its quantity. A lot or serial dialog that
    // the quantity opens is read ("lot|serial|stock|proposed" per row), the
    // quantities of `tomadas` (grid row, quantity) typed, and accepted; or
    // closed without a choice.
    QStringList linea(FrmMvFermiat& w, int fila, const QString& articulo, const QString& cantidad, bool acepta = true,
                      QList<std::pair<int, QString>> tomadas = {}) {
        tipea(w, fila, 0, articulo);
        QStringList ofrecido;
        dialogos->modal([&](QWidget& v) {
            auto& d = dynamic_cast<FrmCargaLotesySeries&>(v);
            Ui::FlexGrid& g = *d.MSFlexGrid1;
            for (int r = 1; r < g.Rows(); ++r)
                ofrecido << g.TextMatrix(r, 0) + u'|' + g.TextMatrix(r, 1) + u'|' + g.TextMatrix(r, 2) + u'|' +
                                g.TextMatrix(r, 3);
            g.setFocus();
            for (const auto& [r, q] : tomadas) {
                g.setRow(r);
                g.setCol(FrmCargaLotesySeries::ColCantidad);
                QTest::keyClicks(&g, q.left(1));
                QTest::keyClicks(d.TxtEdit, q.mid(1));
                QTest::keyClick(d.TxtEdit, Qt::Key_Return);
            }
            if (acepta)
                QTest::mouseClick(d.CmdAceptar, Qt::LeftButton);
            else
                QTest::mouseClick(d.CmdCancelar, Qt::LeftButton);
        });
        tipea(w, fila, 7, cantidad);
        return ofrecido;
    }

    QStringList consulta(const QString& sql) { return filasConsulta(base().conexion(), sql); }
};

TEST_F(SaldosParte, ASavedReportLeavesTheNextReportOnlyWhatIsLeft) {
    FrmMvFermiat& w = abre();
    // 45 litres take the first two lots whole and 5 of the third; 3 more on
    // a second line see what the first took and take them from the third.
    EXPECT_EQ(linea(w, 1, "ACEITE-15W40", "45"),
              QStringList({"L2026-01||24|24", "L2026-02||16|16", "L2026-03||12|5", "|||0"}));
    EXPECT_EQ(linea(w, 2, "ACEITE-15W40", "3"),
              QStringList({"L2026-01||0|0", "L2026-02||0|0", "L2026-03||7|3", "||0|0"}));
    // Two of the four drills, picked by their serial numbers.
    EXPECT_EQ(linea(w, 3, "TALADRO-650", "2", true, {{1, "1"}, {3, "1"}}),
              QStringList({"|TP650-0001||0", "|TP650-0002||0", "|TP650-0003||0", "|TP650-0004||0", "|||0"}));
    EXPECT_EQ(filas(w, {0, 7}).value(2), "TALADRO-650|2");
    // The kit's 4 litres of oil: the last the depot holds.
    tipea(w, 4, 0, QStringLiteral("KIT-SERVICE"));
    tipea(w, 4, 7, QStringLiteral("1"));
    ASSERT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    ASSERT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();

    // The kit's component came from the lot that still held it.
    EXPECT_EQ(consulta("SELECT NroLote, Cantidad FROM V_MV_STOCK WHERE IdArticulo = 'ACEITE-15W40' AND TC <> 'AJP  ' "
                       "AND IdDeposito = '   1' ORDER BY ID"),
              QStringList({"L2026-01|-24", "L2026-02|-16", "L2026-03|-5", "L2026-03|-3", "L2026-03|-4"}));
    // One balance row per article, depot, lot, serial number and position,
    // none of them blank.
    EXPECT_TRUE(consulta("SELECT IDARTICULO FROM STK_SERIES_Y_LOTES GROUP BY IDARTICULO, IDDEPOSITO, "
                         "ISNULL(NROLOTE, ''), ISNULL(NROSERIE, ''), ISNULL(IDPOSICION, '') HAVING COUNT(*) > 1")
                    .isEmpty());
    EXPECT_EQ(base()
                  .valor("SELECT COUNT(*) FROM STK_SERIES_Y_LOTES WHERE NROLOTE = '' OR NROSERIE = '' "
                         "OR IDPOSICION = ''")
                  .toInt(),
              0);
    EXPECT_EQ(consulta("SELECT NROLOTE, CANTIDAD FROM STK_SERIES_Y_LOTES WHERE IDARTICULO = 'ACEITE-15W40' "
                       "AND IDDEPOSITO = '   1' ORDER BY NROLOTE"),
              QStringList({"L2026-01|0", "L2026-02|0", "L2026-03|0"}));

    // The next report: the oil has no lot left to offer (only the blank row,
    // issued without a lot), the drills the two serial numbers not issued.
    dialogos->clear();
    cabecera(w);
    EXPECT_EQ(linea(w, 1, "ACEITE-15W40", "1", false), QStringList({"|||0"}));
    EXPECT_EQ(linea(w, 2, "TALADRO-650", "1", false), QStringList({"|TP650-0002||0", "|TP650-0004||0", "|||0"}));
}

// Sealant S-125 lies on two shelf positions, EST-A1 6 and EST-B2 3, and 1
// more without a position that another program placed there (its position
// written blank, the demo's opening stock Null).
class LoteEnPosiciones : public SaldosParte {
protected:
    void SetUp() override {
        SaldosParte::SetUp();
        AjusteOtroPrograma sellador(QStringLiteral("Sellador"), QStringLiteral("UN"), 2350);
        sellador.posicion = QStringLiteral("EST-B2");
        sellador.comprobante = QStringLiteral("000100000001X");
        sellador.fecha = QStringLiteral("2026-01-07 00:00:00");
        ajusteDeOtroPrograma(base().conexion(), QStringLiteral("SELLADOR-300"), QStringLiteral("S-125"), -1, sellador);
        sellador.posicion.clear();
        sellador.comprobante = QStringLiteral("000100000005X");
        ajusteDeOtroPrograma(base().conexion(), QStringLiteral("SELLADOR-300"), QStringLiteral("S-125"), 1, sellador);
    }

    // The first report issues 20: all of S-118 and 8 of S-125's 10, saved by F5.
    void primerParte(FrmMvFermiat& w) {
        EXPECT_EQ(linea(w, 1, "SELLADOR-300", "20"), QStringList({"S-118||12|12", "S-125||10|8", "|||0"}));
        graba(w);
        // Its rows go out without a position; S-125 keeps its shelves and
        // holds 2 with the row below zero.
        EXPECT_EQ(consulta("SELECT NROLOTE, ISNULL(IDPOSICION, '<null>'), CANTIDAD FROM STK_SERIES_Y_LOTES "
                           "WHERE IDARTICULO = 'SELLADOR-300' ORDER BY NROLOTE, IDPOSICION"),
                  QStringList({"S-118|<null>|0", "S-125|<null>|-7", "S-125|EST-A1|6", "S-125|EST-B2|3"}));
        // The next report's header, typed.
        dialogos->clear();
        ParteTeclado::Cabecera(w);
    }
    void graba(FrmMvFermiat& w) {
        ASSERT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
        ASSERT_FALSE(w.HayError) << dialogos->texts().join(u'\n').toStdString();
    }
    double stockArticulo() {
        return base()
            .valor("SELECT STOCK FROM STK_SALDOS_UNIDADES WHERE IDARTICULO = 'SELLADOR-300' AND IDDEPOSITO = '   1'")
            .toDouble();
    }
};

TEST_F(LoteEnPosiciones, TheNextReportIsOfferedOnlyWhatIsLeftOfTheLot) {
    FrmMvFermiat& w = abre();
    primerParte(w);

    // The next report asks for 10: S-125 offers its 2, as the article's
    // stock shows; more than that is refused in the dialog.
    tipea(w, 1, 0, QStringLiteral("SELLADOR-300"));
    EXPECT_EQ(w.MSFlexGrid2->TextMatrix(1, 31), QStringLiteral("2"));
    QStringList ofrecido;
    dialogos->modal([&](QWidget& v) {
        auto& d = dynamic_cast<FrmCargaLotesySeries&>(v);
        ASSERT_NO_FATAL_FAILURE(ParteTeclado::LotesOfrecidos(d, &ofrecido));
        Ui::FlexGrid& g = *d.MSFlexGrid1;
        g.setFocus();
        g.setRow(1);
        g.setCol(FrmCargaLotesySeries::ColCantidad);
        dialogos->answer(Ui::vbOK);
        QTest::keyClicks(&g, QStringLiteral("1"));
        QTest::keyClicks(d.TxtEdit, QStringLiteral("0"));
        QTest::keyClick(d.TxtEdit, Qt::Key_Return);
        EXPECT_EQ(dialogos->texts(), QStringList({"La Cantidad supera a la cantidad disponible en Stock"}));
        QTest::keyClick(d.TxtEdit, Qt::Key_Escape);
        // Taking what there is: the line's quantity becomes 2.
        dialogos->answer(Ui::vbYes);
        QTest::keyClick(&g, Qt::Key_F2);
    });
    tipea(w, 1, 7, QStringLiteral("10"));
    EXPECT_EQ(ofrecido, QStringList({"S-125|2|2", "||0"}));
    EXPECT_EQ(filas(w, {0, 7, 22}).value(0), "SELLADOR-300|2||2|0|");
    dialogos->clear();
    graba(w);

    EXPECT_EQ(consulta("SELECT NroLote, Cantidad FROM V_MV_STOCK WHERE IdArticulo = 'SELLADOR-300' AND TC = 'PE' "
                       "ORDER BY ID"),
              QStringList({"S-118|-12", "S-125|-8", "S-125|-2"}));
    EXPECT_EQ(base()
                  .valor("SELECT SUM(CANTIDAD) FROM STK_SERIES_Y_LOTES WHERE IDARTICULO = 'SELLADOR-300' AND "
                         "NROLOTE = 'S-125'")
                  .toDouble(),
              0);
    EXPECT_EQ(stockArticulo(), 0);

    // No lot is left to offer: only the blank row, issued without a lot.
    dialogos->clear();
    ParteTeclado::Cabecera(w);
    EXPECT_EQ(linea(w, 1, "SELLADOR-300", "1", false), QStringList({"|||0"}));
}

// A kit that takes sealant draws from S-125 only the 2 left of it; the rest
// of its sealant goes out without a lot.
TEST_F(LoteEnPosiciones, AKitComponentDrawsOnlyWhatIsLeftOfTheLot) {
    FrmMvFermiat& w = abre();
    primerParte(w);
    tipea(w, 1, 0, QStringLiteral("KIT-INSTAL"));
    tipea(w, 1, 7, QStringLiteral("3"));
    graba(w);
    EXPECT_EQ(consulta("SELECT NroLote, Cantidad FROM V_MV_STOCK WHERE IdArticulo = 'SELLADOR-300' AND TC = 'PE' "
                       "AND TC_Origen = 'PE' ORDER BY ID"),
              QStringList({"S-125|-2", "|-1"}));
    EXPECT_EQ(base()
                  .valor("SELECT SUM(CANTIDAD) FROM STK_SERIES_Y_LOTES WHERE IDARTICULO = 'SELLADOR-300' AND "
                         "NROLOTE = 'S-125'")
                  .toDouble(),
              0);
    EXPECT_EQ(stockArticulo(), -1);
}

}  // namespace
