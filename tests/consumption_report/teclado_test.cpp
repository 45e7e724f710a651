// The report window driven from the keyboard as a storekeeper drives it:
// Delete in the item grid, Alt+B in header and line mode, Tab through the
// header, a header box the save refuses while lines are typed, and a new
// report without a quantity to save.
#include <QApplication>
#include <QDate>
#include <QRegularExpression>
#include <QTest>

#include "article_lookup/frm_cons_articulos.h"
#include "parte_por_teclado.h"
#include "platform/ui/frame.h"
#include "platform/ui/status_bar.h"
#include "ventana_fixture.h"

namespace {

class TecladoTest : public VentanaTest {
protected:
    void TearDown() override {
        if (FrmConsArticulos::existe()) FrmConsArticulos::libera();
        VentanaTest::TearDown();
    }

    // A header box clicked and its text typed over (a click checks nothing).
    static void tipea(FrmMvFermiat& w, const char* dataField, const QString& texto) {
        Ui::TextBox* b = w.Campo(QString::fromLatin1(dataField));
        QTest::mouseClick(b, Qt::LeftButton);
        b->selectAll();
        QTest::keyClick(b, Qt::Key_Backspace);
        QTest::keyClicks(b, texto);
    }

    // The technician typed and left with Tab, then Alt+B: the report takes lines.
    FrmMvFermiat& enLineas() {
        FrmMvFermiat& w = abre();
        tipea(w, "IdTecnico", QStringLiteral("1"));
        tecla(Qt::Key_Tab);
        altB();
        EXPECT_TRUE(w.MSFlexGrid2->isEnabled());
        return w;
    }

    // A line typed into a grid row: the article, Enter, the quantity, Enter.
    static void linea(FrmMvFermiat& w, int fila, const QString& articulo, const QString& cantidad) {
        Ui::FlexGrid& g = *w.MSFlexGrid2;
        g.setFocus();
        g.setRow(fila);
        g.setCol(0);
        QTest::keyClicks(&g, articulo.left(1));
        QTest::keyClicks(w.txtEdit2, articulo.mid(1));
        QTest::keyClick(w.txtEdit2, Qt::Key_Return);
        g.setCol(7);
        QTest::keyClicks(&g, cantidad.left(1));
        QTest::keyClicks(w.txtEdit2, cantidad.mid(1));
        QTest::keyClick(w.txtEdit2, Qt::Key_Return);
    }

    // What a save writes: movement rows, audit rows and the book's counter.
    QStringList escrito() {
        return {base().valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_STOCK WHERE TC = 'PE'")).toString(),
                base().valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTEAcciones")).toString(),
                base().valor(QStringLiteral("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = 'PE'")).toString()};
    }

    static QString hoy() { return QDate::currentDate().toString(Regional::FormatoFechaCorta()); }
};

TEST_F(TecladoTest, DeleteInTheGridRemovesTheRowAndOpensNoEditor) {
    FrmMvFermiat& w = enLineas();
    linea(w, 1, QStringLiteral("4711"), QStringLiteral("1"));
    linea(w, 2, QStringLiteral("CABLE-2.5"), QStringLiteral("2"));
    Ui::FlexGrid& g = *w.MSFlexGrid2;
    g.setRow(1);
    g.setCol(0);
    // The key as the desktop reports it, with the DEL character as its text.
    QTest::sendKeyEvent(QTest::Click, &g, Qt::Key_Delete, QString(QChar(0x7f)), Qt::NoModifier);
    EXPECT_EQ(filas(w, {0, 7}), QStringList({"CABLE-2.5|2"}));
    EXPECT_TRUE(w.txtEdit2->isHidden());
    EXPECT_EQ(w.focusWidget(), &g);
    // The grid goes on as before: Enter edits the cell's own text.
    QTest::keyClick(&g, Qt::Key_Return);
    ASSERT_FALSE(w.txtEdit2->isHidden());
    EXPECT_EQ(w.txtEdit2->text(), QStringLiteral("CABLE-2.5"));
    QTest::keyClick(w.txtEdit2, Qt::Key_Escape);
    EXPECT_TRUE(dialogos->boxes().empty());
}

TEST_F(TecladoTest, AltBPressesBuscarInTheHeaderAndBorradorOnceTheReportTakesLines) {
    FrmMvFermiat& w = abre();
    tipea(w, "IdTecnico", QStringLiteral("1"));
    tecla(Qt::Key_Tab);
    ASSERT_TRUE(w.CmdBuscar->isEnabled());
    altB();
    EXPECT_TRUE(w.MSFlexGrid2->isEnabled());
    EXPECT_FALSE(w.FrmParam->isEnabled());
    EXPECT_EQ(w.focusWidget(), w.lvwDB);
    EXPECT_FALSE(FrmConsArticulos::existe());

    altB();
    ASSERT_TRUE(FrmConsArticulos::existe());
    EXPECT_TRUE(FrmConsArticulos::instancia().isVisible());
    EXPECT_TRUE(dialogos->boxes().empty());
}

TEST_F(TecladoTest, TabLeavingAHeaderBoxChecksItAsEnterDoes) {
    const struct {
        const char* dataField;
        const char* malo;
        const char* aviso;
        const char* bueno;
    } casos[] = {
        {"FECHA", "31/02/2026", "La Fecha Ingresada no es válida!!!", nullptr},
        {"IdDeposito", "9", "El Deposito Informado es Inexistente", "1"},
        {"IdMotivoStock", "9", "El Motivo de Stock es Inexistente", "1"},
        {"IdTecnico", "9", "El Codigo Informada no Existe!!!", "2"},
    };
    FrmMvFermiat& w = abre();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.dataField);
        Ui::TextBox* b = w.Campo(QString::fromLatin1(c.dataField));
        dialogos->clear();
        dialogos->answer(Ui::vbOK);
        tipea(w, c.dataField, QString::fromUtf8(c.malo));
        tecla(Qt::Key_Tab);
        EXPECT_EQ(dialogos->texts(), QStringList({QString::fromUtf8(c.aviso)}));
        EXPECT_EQ(w.focusWidget(), b);
        EXPECT_EQ(b->text(), QString::fromUtf8(c.malo));

        dialogos->clear();
        tipea(w, c.dataField, c.bueno ? QString::fromLatin1(c.bueno) : hoy());
        tecla(Qt::Key_Tab);
        EXPECT_TRUE(dialogos->boxes().empty());
        EXPECT_NE(w.focusWidget(), b);
    }
    // The codes left with Tab show their descriptions, and the search opens.
    EXPECT_EQ(w.LblDescDeposito->text(), QStringLiteral("Depósito Central"));
    EXPECT_EQ(w.lblMotivoStock->text(), QStringLiteral("Consumo en orden de trabajo"));
    EXPECT_EQ(w.LblTecnico->text(), QStringLiteral("María Gómez"));
    EXPECT_TRUE(w.CmdBuscar->isEnabled());
}

TEST_F(TecladoTest, AHeaderBoxTheSaveRefusesOpensForCorrectionAndTheLinesStay) {
    FrmMvFermiat& w = abre();
    const QStringList antes = escrito();
    // The date typed wrong and left with the mouse, which checks nothing.
    tipea(w, "FECHA", QStringLiteral("31/02/2026"));
    tipea(w, "IdTecnico", QStringLiteral("1"));
    tecla(Qt::Key_Tab);
    altB();
    ASSERT_TRUE(w.MSFlexGrid2->isEnabled());
    linea(w, 1, QStringLiteral("4711"), QStringLiteral("1"));

    dialogos->answer(Ui::vbOK);
    tecla(Qt::Key_F5);
    EXPECT_EQ(dialogos->texts(), QStringList({"La Fecha Ingresada no es válida!!!"}));
    Ui::TextBox* fecha = w.Campo(QStringLiteral("FECHA"));
    EXPECT_TRUE(w.FrmDatos->isEnabled());
    EXPECT_FALSE(w.FrmParam->isEnabled());
    EXPECT_TRUE(w.MSFlexGrid2->isEnabled());
    EXPECT_EQ(w.focusWidget(), fecha);
    EXPECT_EQ(filas(w, {0, 7}), QStringList({"4711|1"}));
    EXPECT_EQ(escrito(), antes);

    // Still wrong: the box keeps the focus; right: line mode goes on.
    dialogos->clear();
    dialogos->answer(Ui::vbOK);
    tecla(Qt::Key_Return);
    EXPECT_EQ(dialogos->texts(), QStringList({"La Fecha Ingresada no es válida!!!"}));
    EXPECT_EQ(w.focusWidget(), fecha);
    dialogos->clear();
    tipea(w, "FECHA", hoy());
    tecla(Qt::Key_Return);
    EXPECT_FALSE(w.FrmDatos->isEnabled());
    EXPECT_EQ(w.focusWidget(), w.MSFlexGrid2);
    EXPECT_EQ(filas(w, {0, 7}), QStringList({"4711|1"}));

    tecla(Qt::Key_F5);
    EXPECT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
    EXPECT_EQ(base()
                  .valor(QStringLiteral(
                      "SELECT COUNT(*) FROM V_MV_STOCK WHERE TC = 'PE' AND IdComprobante = '000100000001X'"))
                  .toInt(),
              1);
}

// The status bar speaks of the grid's current line; once a report is saved
// or abandoned and the window is ready for the next one, it shows nothing of
// the old lines.
TEST_F(TecladoTest, SavingOrCancellingLeavesTheStatusBarEmptyForTheNextReport) {
    const struct {
        Qt::Key tecla;
        int respuesta;  // the answer to the question the key asks, if any
    } casos[] = {{Qt::Key_F5, 0}, {Qt::Key_F9, Ui::vbYes}};
    FrmMvFermiat& w = enLineas();
    for (const auto& c : casos) {
        SCOPED_TRACE(QKeySequence(c.tecla).toString().toStdString());
        // The next report on the same window starts from its header.
        if (!w.MSFlexGrid2->isEnabled()) ParteTeclado::Cabecera(w);
        linea(w, 1, QStringLiteral("4711"), QStringLiteral("1"));
        // Back up to the typed line: the bar shows it and its stock.
        ASSERT_EQ(w.focusWidget(), w.MSFlexGrid2);
        tecla(Qt::Key_Up);
        ASSERT_EQ(w.MSFlexGrid2->Row(), 1);
        Ui::StatusBar& barra = *w.StatusBar1;
        ASSERT_EQ(barra.Panels().Item(1).Text(), QStringLiteral("4711 - Filtro de aceite"));
        ASSERT_TRUE(barra.Panels().Item(QStringLiteral("STOCK")).Text().contains(QRegularExpression("^Stock: [1-9]")));

        dialogos->clear();
        if (c.respuesta) dialogos->answer(c.respuesta);
        tecla(c.tecla);
        EXPECT_EQ(dialogos->boxes().size(), c.respuesta ? 1u : 0u) << dialogos->texts().join(u'\n').toStdString();
        ASSERT_TRUE(w.FrmDatos->isEnabled());
        EXPECT_EQ(w.MSFlexGrid2->TextMatrix(1, 0), QString());
        EXPECT_EQ(barra.Panels().Item(1).Text(), QString());
        EXPECT_EQ(barra.Panels().Item(QStringLiteral("STOCK")).Text(), QString());
        dialogos->clear();
    }
}

TEST_F(TecladoTest, ANewReportWithoutAQuantityIsRefusedAndWritesNothing) {
    FrmMvFermiat& w = enLineas();
    const QStringList antes = escrito();
    linea(w, 1, QStringLiteral("4711"), QStringLiteral("0"));
    linea(w, 2, QStringLiteral("CABLE-2.5"), QStringLiteral("0.00"));
    dialogos->answer(Ui::vbOK);
    tecla(Qt::Key_F5);
    ASSERT_EQ(dialogos->texts(), QStringList({"El parte no tiene renglones con cantidad para grabar."}));
    EXPECT_EQ(dialogos->boxes()[0].title, QStringLiteral("Aviso al operador..."));
    EXPECT_EQ(escrito(), antes);
    // The report stays as typed, its number unspent.
    EXPECT_EQ(filas(w, {0, 7}), QStringList({"4711|0", "CABLE-2.5|0.00"}));
    EXPECT_EQ(campo(w, "NUMERO"), QStringLiteral("00000001"));
    EXPECT_TRUE(w.MSFlexGrid2->isEnabled());
}

}  // namespace
