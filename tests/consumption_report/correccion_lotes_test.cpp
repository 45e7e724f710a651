// A stored report corrected by keys, as a storekeeper does it: its number in
// the header, the header, "Buscar", the line retyped. What the stored report
// took of a lot or serial number is its own to take again: the lot dialog
// offers and proposes it, also when it emptied the lot or another program
// has since taken the lot below zero, and the save stores it. A new report
// sees only what is left. A save refused for a lot shows its box only once
// the transaction is rolled back.
#include <QApplication>
#include <QTest>
#include <functional>

#include "ajuste_otro_programa.h"
#include "filas_consulta.h"
#include "lots/frm_carga_lotes_y_series.h"
#include "parte_por_teclado.h"
#include "ventana_fixture.h"
#include "voucher_class/grilla_parte.h"

namespace {

const QString kAceite = QStringLiteral("ACEITE-15W40");
const QString kTaladro = QStringLiteral("TALADRO-650");

class CorreccionLotesTest : public VentanaTest {
protected:
    // The rows the lot dialog offered, each as lot|serial|stock|quantity.
    QStringList ofrecido;

    // A quantity typed into the lot dialog: a click on the row's quantity
    // cell, the digits, Enter.
    static void cantidadEnDialogo(FrmCargaLotesySeries& d, int fila, const QString& texto) {
        Ui::FlexGrid& g = *d.MSFlexGrid1;
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.cellRect(fila, 3).center());
        ASSERT_EQ(g.Row(), fila);
        QTest::keyClicks(&g, texto.left(1));
        ASSERT_FALSE(d.TxtEdit->isHidden()) << "no editor on row " << fila;
        QTest::keyClicks(d.TxtEdit, texto.mid(1));
        QTest::keyClick(d.TxtEdit, Qt::Key_Return);
    }

    // The next lot dialog: what it offers is noted, `antes` acts on it, the
    // quantities given (row, text) are typed, and F2 accepts it.
    void enElDialogo(std::vector<std::pair<int, QString>> cantidades = {},
                     std::function<void(FrmCargaLotesySeries&)> antes = {}) {
        dialogos->modal([this, cantidades, antes](QWidget& v) {
            auto& d = dynamic_cast<FrmCargaLotesySeries&>(v);
            d.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
            Ui::FlexGrid& g = *d.MSFlexGrid1;
            ofrecido.clear();
            for (int r = 1; r < g.Rows(); ++r)
                ofrecido << QStringList{g.TextMatrix(r, 0), g.TextMatrix(r, 1), g.TextMatrix(r, 2), g.TextMatrix(r, 3)}
                                .join(u'|');
            if (antes) ASSERT_NO_FATAL_FAILURE(antes(d));
            for (const auto& [fila, texto] : cantidades) ASSERT_NO_FATAL_FAILURE(cantidadEnDialogo(d, fila, texto));
            QTest::keyClick(&g, Qt::Key_F2);
        });
    }

    // Report 1 stored by keys: the header, one line whose lot dialog takes
    // the quantities given, F5; then reopened for its correction: its
    // number, the header, "Buscar".
    void parteUnoYSuCorreccion(FrmMvFermiat& w, const QString& articulo, const QString& cantidad,
                               std::vector<std::pair<int, QString>> enDialogo, const QString& guardado) {
        ParteTeclado::Cabecera(w);
        enElDialogo(std::move(enDialogo));
        ParteTeclado::Linea(w, articulo, cantidad);
        graba(w, false);
        ASSERT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
        ASSERT_EQ(movimientos("000100000001X"), QStringList({guardado}));
        ASSERT_NO_FATAL_FAILURE(ParteTeclado::Numero(w, QStringLiteral("1")));
        ASSERT_TRUE(w.Modifica);
        ParteTeclado::Cabecera(w);
    }


    // F5, answering the question whether a stored report is replaced.
    void graba(FrmMvFermiat& w, bool reemplaza) {
        if (reemplaza) dialogos->answer(Ui::vbYes);
        ParteTeclado::Graba(w);
    }

    QStringList consulta(const QString& sql) { return filasConsulta(base().conexion(), sql); }
    // The report's stored rows: article|quantity|lot|serial.
    QStringList movimientos(const char* id) {
        return consulta(QStringLiteral("SELECT IdArticulo, Cantidad, NroLote, NroSerie FROM V_MV_STOCK WHERE TC = "
                                       "'PE' AND IdComprobante = '") +
                        QString::fromLatin1(id) + QStringLiteral("' ORDER BY ID"));
    }
    // The depot's balance of a lot or a serial number of an article.
    double saldo(const QString& articulo, const char* columna, const char* clave) {
        return base()
            .valor(QStringLiteral("SELECT ROUND(SUM(CANTIDAD), 6) FROM STK_SERIES_Y_LOTES WHERE IDARTICULO = '%1' "
                                  "AND IDDEPOSITO = '   1' AND %2 = '%3'")
                       .arg(articulo, QString::fromLatin1(columna), QString::fromLatin1(clave)))
            .toDouble();
    }
    double saldoArticulo(const QString& articulo) {
        return base()
            .valor(QStringLiteral("SELECT STOCK FROM STK_SALDOS_UNIDADES WHERE IDARTICULO = '%1' AND IDDEPOSITO = "
                                  "'   1'")
                       .arg(articulo))
            .toDouble();
    }
    // Another program of the suite takes some of a lot.
    void otroProgramaToma(const char* lote, int cantidad) {
        ajusteDeOtroPrograma(base().conexion(), QStringLiteral("ACEITE-15W40"), QString::fromLatin1(lote), -cantidad,
                             {QStringLiteral("Aceite 15W40"), QStringLiteral("LT"), 5100});
    }
};

// Report 1 takes the whole of lot L2026-03. Corrected to 10 litres, the
// dialog offers that lot with what the report took and proposes it first;
// the correction stores 10 of L2026-03 and leaves L2026-01 untouched. The
// line's stock counts what the stored report took. A new report then sees
// only the 2 litres left of the lot.
TEST_F(CorreccionLotesTest, ACorrectionOfAReportThatEmptiedALotKeepsThatLot) {
    FrmMvFermiat& w = abre();
    ASSERT_NO_FATAL_FAILURE(parteUnoYSuCorreccion(w, kAceite, QStringLiteral("12"),
                                                  {{1, QStringLiteral("0")}, {3, QStringLiteral("12")}},
                                                  QStringLiteral("ACEITE-15W40|-12|L2026-03|")));
    ASSERT_EQ(ofrecido, QStringList({"L2026-01||24|12", "L2026-02||16|0", "L2026-03||12|0", "|||0"}));
    ASSERT_EQ(saldo(kAceite, "NROLOTE", "L2026-03"), 0);
    // What the depot holds with report 1 stored.
    const double enDeposito = saldoArticulo(kAceite);
    ParteTeclado::TipeaCelda(w, 1, 0, kAceite);
    EXPECT_EQ(GrillaParte::numeroCelda(w.MSFlexGrid2->TextMatrix(1, 31)), enDeposito + 12);
    enElDialogo();
    ParteTeclado::TipeaCelda(w, 1, 7, QStringLiteral("10"));
    EXPECT_EQ(ofrecido, QStringList({"L2026-01||24|0", "L2026-02||16|0", "L2026-03||12|10", "|||0"}));
    graba(w, true);
    ASSERT_EQ(dialogos->boxes().size(), 1u) << dialogos->texts().join(u'\n').toStdString();
    EXPECT_TRUE(dialogos->boxes()[0].text.startsWith(QStringLiteral("El parte 0001-00000001-X ya está grabado.")));
    EXPECT_EQ(movimientos("000100000001X"), QStringList({"ACEITE-15W40|-10|L2026-03|"}));
    EXPECT_EQ(saldo(kAceite, "NROLOTE", "L2026-01"), 24);
    EXPECT_EQ(saldo(kAceite, "NROLOTE", "L2026-03"), 2);

    // A new report: the lot holds what is left, and nothing more.
    dialogos->clear();
    ASSERT_FALSE(w.Modifica);
    ParteTeclado::Cabecera(w);
    ParteTeclado::TipeaCelda(w, 1, 0, kAceite);
    EXPECT_EQ(GrillaParte::numeroCelda(w.MSFlexGrid2->TextMatrix(1, 31)), enDeposito + 2);
    enElDialogo();
    ParteTeclado::TipeaCelda(w, 1, 7, QStringLiteral("5"));
    EXPECT_EQ(ofrecido, QStringList({"L2026-01||24|5", "L2026-02||16|0", "L2026-03||2|0", "|||0"}));
}

// Report 1 issues the drill TP650-0001; its correction is offered and
// proposed that serial number again, and stores it.
TEST_F(CorreccionLotesTest, ACorrectionOfAReportThatIssuedASerialNumberKeepsIt) {
    FrmMvFermiat& w = abre();
    ASSERT_NO_FATAL_FAILURE(parteUnoYSuCorreccion(w, kTaladro, QStringLiteral("1"), {{1, QStringLiteral("1")}},
                                                  QStringLiteral("TALADRO-650|-1||TP650-0001")));
    ASSERT_EQ(ofrecido, QStringList({"|TP650-0001||0", "|TP650-0002||0", "|TP650-0003||0", "|TP650-0004||0", "|||0"}));
    enElDialogo();
    ParteTeclado::Linea(w, kTaladro, QStringLiteral("1"));
    EXPECT_EQ(ofrecido, QStringList({"|TP650-0001||1", "|TP650-0002||0", "|TP650-0003||0", "|TP650-0004||0", "|||0"}));
    graba(w, true);
    ASSERT_EQ(dialogos->boxes().size(), 1u) << dialogos->texts().join(u'\n').toStdString();
    EXPECT_EQ(movimientos("000100000001X"), QStringList({"TALADRO-650|-1||TP650-0001"}));
    EXPECT_EQ(saldo(kTaladro, "NROSERIE", "TP650-0001"), 0);
    EXPECT_EQ(saldo(kTaladro, "NROSERIE", "TP650-0002"), 1);
}

// Report 1 takes 4 litres of L2026-01; a correction chooses 5 of it, and
// before it is saved another program takes 25 litres, leaving the lot below
// zero. The save refuses the 5: the box comes once the transaction is rolled
// back, with the line current, and the stored report stays as it was. The
// dialog reopened on the line offers the lot up to the 4 the report took
// (more is refused there), and keeping the 4 is stored.
TEST_F(CorreccionLotesTest, ACorrectionOnALotTakenBelowZeroKeepsWhatItTookAndNoMore) {
    FrmMvFermiat& w = abre();
    ASSERT_NO_FATAL_FAILURE(
        parteUnoYSuCorreccion(w, kAceite, QStringLiteral("4"), {}, QStringLiteral("ACEITE-15W40|-4|L2026-01|")));
    enElDialogo();
    ParteTeclado::Linea(w, kAceite, QStringLiteral("5"));
    ASSERT_EQ(ofrecido, QStringList({"L2026-01||24|5", "L2026-02||16|0", "L2026-03||12|0", "|||0"}));
    otroProgramaToma("L2026-01", 25);
    ASSERT_EQ(saldo(kAceite, "NROLOTE", "L2026-01"), -5);

    // The refusal's box: by then no transaction is open on the window's connection.
    int transacciones = -1;
    dialogos->onBox([] {});
    dialogos->onBox(
        [&] { transacciones = filasConsulta(gConexion(), QStringLiteral("SELECT @@TRANCOUNT")).value(0).toInt(); });
    dialogos->answers({Ui::vbYes, Ui::vbOK});
    ParteTeclado::Graba(w);
    ASSERT_EQ(dialogos->texts().size(), 2) << dialogos->texts().join(u'\n').toStdString();
    EXPECT_EQ(dialogos->texts()[1], QStringLiteral("El lote L2026-01 del artículo ACEITE-15W40 ya no tiene stock "
                                                   "suficiente en el depósito 1."));
    EXPECT_EQ(transacciones, 0);
    EXPECT_TRUE(w.HayError);
    EXPECT_EQ(w.MSFlexGrid2->Row(), 1);
    EXPECT_EQ(w.MSFlexGrid2->Col(), 7);
    EXPECT_EQ(movimientos("000100000001X"), QStringList({"ACEITE-15W40|-4|L2026-01|"}));
    EXPECT_EQ(saldo(kAceite, "NROLOTE", "L2026-01"), -5);

    // The quantity typed again: the lot is offered up to what the report took.
    dialogos->clear();
    enElDialogo({{1, QStringLiteral("4")}, {2, QStringLiteral("0")}}, [&](FrmCargaLotesySeries& d) {
        dialogos->answer(Ui::vbOK);
        ASSERT_NO_FATAL_FAILURE(cantidadEnDialogo(d, 1, QStringLiteral("5")));
        EXPECT_EQ(dialogos->texts(), QStringList({"La Cantidad supera a la cantidad disponible en Stock"}));
        QTest::keyClick(d.TxtEdit, Qt::Key_Escape);
    });
    ParteTeclado::TipeaCelda(w, 1, 7, QStringLiteral("4"));
    EXPECT_EQ(ofrecido, QStringList({"L2026-01||4|5", "L2026-02||16|0", "L2026-03||12|0", "|||0"}));
    dialogos->clear();
    graba(w, true);
    ASSERT_EQ(dialogos->boxes().size(), 1u) << dialogos->texts().join(u'\n').toStdString();
    EXPECT_FALSE(w.Modifica);
    EXPECT_EQ(movimientos("000100000001X"), QStringList({"ACEITE-15W40|-4|L2026-01|"}));
    EXPECT_EQ(saldo(kAceite, "NROLOTE", "L2026-01"), -5);
}

}  // namespace
