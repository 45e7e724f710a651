// The basket of the article lookup on a real database: the in-cell editor
// and its keys, lines typed by code, lines inserted from the quantity panel,
// keeping lines aside, the totals, and the checks of the price context.
#include <QLabel>

#include "borrador_fixture.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/frame.h"
#include "support/clics.h"
#include "support/teclado.h"

namespace {


// ---------------------------------------------------------------- editor

TEST_F(BorradorTest, WhichCellsOpenTheEditorAndWithWhatText) {
    FrmConsArticulos& w = abre();
    muestra(w);
    Ui::FlexGrid& g = *w.MSFlexGrid2;
    // An empty code cell opens empty on a double click.
    Clics::DobleEnCelda(g, 1, 0);
    EXPECT_FALSE(w.txtEdit2->isHidden());
    EXPECT_EQ(w.txtEdit2->text(), "");
    EXPECT_EQ(w.txtEdit2->DataField(), "IdArticulo");
    EXPECT_EQ(w.txtEdit2->Tag(), "v_ma_articulos");
    EXPECT_EQ(w.txtEdit2->MaxLength(), 35);
    tecla(Qt::Key_Escape);
    EXPECT_TRUE(w.txtEdit2->isHidden());

    // A typed letter opens the unit cell with that letter, the caret after it.
    cursor(w, 1, 5);
    teclea(QStringLiteral("A"));
    EXPECT_FALSE(w.txtEdit2->isHidden());
    EXPECT_EQ(w.txtEdit2->text(), "A");
    EXPECT_EQ(w.txtEdit2->cursorPosition(), 1);
    EXPECT_EQ(w.txtEdit2->Tag(), "V_TA_UNIDAD");
    tecla(Qt::Key_Escape);

    // No quantity without an article; never the article's own columns.
    for (int columna : {7, 1, 11, 14, 15, 40}) {
        cursor(w, 1, columna);
        teclea(QStringLiteral("5"));
        EXPECT_TRUE(w.txtEdit2->isHidden()) << columna;
    }
    g.setTextMatrix(1, 0, QStringLiteral("4711"));
    cursor(w, 1, 7);
    teclea(QStringLiteral("5"));
    EXPECT_FALSE(w.txtEdit2->isHidden());
    // Opening a cell reads the line's stock afresh (depot empty: every depot).
    EXPECT_EQ(celda(w, 1, 31), "0");
    EXPECT_TRUE(dialogos->boxes().empty());
}

TEST_F(BorradorTest, EnterWalksTheColumnsAndTheLines) {
    FrmConsArticulos& w = abre();
    muestra(w);
    Ui::FlexGrid& g = *w.MSFlexGrid2;
    // A valid code moves on to the quantity; the line is complete.
    tipea(w, 1, 0, QStringLiteral("4711"));
    EXPECT_TRUE(dialogos->boxes().empty());
    EXPECT_EQ(g.Col(), 7);
    EXPECT_TRUE(w.txtEdit2->isHidden());
    EXPECT_EQ(celda(w, 1, 0), "4711");
    // The quantity of the last line adds a line and goes to its code.
    tipea(w, 1, 7, QStringLiteral("2"));
    EXPECT_EQ(celda(w, 1, 7), "2");
    EXPECT_EQ(g.Rows(), 3);
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(g.Col(), 0);
    // On an earlier line it goes to the next line's code without a new row.
    tipea(w, 1, 7, QStringLiteral("4"));
    EXPECT_EQ(g.Rows(), 3);
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(g.Col(), 0);
    // Other columns move to the next one that shows, the unit unchecked:
    // past the hidden depot to the quantity.
    ASSERT_TRUE(g.isColumnHidden(6));
    tipea(w, 1, 5, QStringLiteral("CJ"));
    EXPECT_EQ(g.Col(), 7);
    EXPECT_EQ(celda(w, 1, 5), "CJ");
    // No key opens an editor on the hidden depot.
    const QString deposito = celda(w, 1, 6);
    cursor(w, 1, 6);
    g.setFocus();
    QTest::keyClicks(&g, QStringLiteral("9"));
    EXPECT_TRUE(w.txtEdit2->isHidden());
    EXPECT_EQ(celda(w, 1, 6), deposito);
}

TEST_F(BorradorTest, EscUpAndDownInTheEditor) {
    FrmConsArticulos& w = abre();
    muestra(w);
    Ui::FlexGrid& g = *w.MSFlexGrid2;
    tipea(w, 1, 0, QStringLiteral("4711"));
    tipea(w, 1, 7, QStringLiteral("3"));
    // Esc drops what was typed, also an unknown code, without a message.
    tipea(w, 1, 5, QStringLiteral("XX"), Qt::Key_Escape);
    EXPECT_TRUE(w.txtEdit2->isHidden());
    EXPECT_EQ(celda(w, 1, 5), "UN");
    tipea(w, 1, 0, QStringLiteral("NOEXISTE"), Qt::Key_Escape);
    EXPECT_EQ(celda(w, 1, 0), "4711");
    EXPECT_EQ(celda(w, 1, 1), "Filtro");
    EXPECT_TRUE(dialogos->boxes().empty());
    // Up on the first line and Down on the last do nothing.
    tipea(w, 1, 5, QStringLiteral("UN"), Qt::Key_Up);
    EXPECT_EQ(g.Row(), 1);
    tipea(w, 2, 5, QStringLiteral(""), Qt::Key_Down);
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(g.Rows(), 3);
    // Down from an earlier line goes to the next line's code; Up back keeps the column.
    tipea(w, 1, 5, QStringLiteral("UN"), Qt::Key_Down);
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(g.Col(), 0);
    tipea(w, 2, 5, QStringLiteral(""), Qt::Key_Up);
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.Col(), 5);
}

TEST_F(BorradorTest, TheFirstDecimalKeyGivesTheRegionalSeparatorAndASecondStaysAsTyped) {
    FrmConsArticulos& w = abre();
    muestra(w);
    w.MSFlexGrid2->setTextMatrix(1, 0, QStringLiteral("4711"));
    Clics::DobleEnCelda(*w.MSFlexGrid2, 1, 7);
    w.txtEdit2->clear();
    // A second separator is not dropped, so "1,5.7" never reads as 1.57.
    teclea(QStringLiteral("1,5.x"));
    EXPECT_EQ(w.txtEdit2->text(), "1.5.x");
    // The code column keeps what is typed.
    tecla(Qt::Key_Escape);
    Clics::DobleEnCelda(*w.MSFlexGrid2, 1, 0);
    w.txtEdit2->clear();
    teclea(QStringLiteral(","));
    EXPECT_EQ(w.txtEdit2->text(), ",");
}

// ---------------------------------------------------------------- a code typed into the basket

TEST_F(BorradorTest, ATypedCodeBecomesACompleteLine) {
    FrmConsArticulos& w = abre();
    tipea(w, 1, 0, QStringLiteral("4711"));
    EXPECT_TRUE(dialogos->boxes().empty());
    const struct {
        int columna;
        const char* valor;
    } esperado[] = {{0, "4711"}, {1, "Filtro"}, {5, "UN"},  {6, "   1"}, {7, "1"},   {14, ""},   {16, "0"},
                    {19, "0"},   {20, "0"},     {31, "40.00"}, {38, "50"},  {40, "21"}, {41, "UN"}, {46, "0"},
                    {59, "Acme"}, {60, "x 1"},  {61, "0"},  {67, "UN"},  {68, "0"},  {71, "10"}, {72, "50.5"},
                    {73, "   1"}, {74, "1"},    {75, "AB-56"}};
    for (const auto& e : esperado) EXPECT_EQ(celda(w, 1, e.columna), e.valor) << "column " << e.columna;

    // A bar code with a quantity prefix: the quantity it carries, the stock
    // unit, the flags; the editor holds the article's own code.
    gLoteAutomaticoIng = true;
    w.MSFlexGrid2->setRows(3);
    w.MSFlexGrid2->setTextMatrix(2, 6, QStringLiteral("   1"));
    Clics::DobleEnCelda(*w.MSFlexGrid2, 2, 0);
    w.txtEdit2->setText(QStringLiteral("5*7790001000012"));
    tecla(Qt::Key_Return);
    EXPECT_FALSE(w.errorValidacion());
    EXPECT_EQ(celda(w, 2, 0), "B2");
    EXPECT_EQ(lineas(w, {0, 5, 6, 7, 16, 19, 20, 31, 74}).value(1), "B2|RL|   1|5|-1|-1|-1|2.50|5");

    // A quantity already in the line stays.
    w.MSFlexGrid2->setTextMatrix(2, 7, QStringLiteral("3"));
    tipea(w, 2, 0, QStringLiteral("B2"));
    EXPECT_EQ(celda(w, 2, 7), "3");
    EXPECT_EQ(celda(w, 2, 74), "3");
}

TEST_F(BorradorTest, RefusedAndEmptyCodes) {
    FrmConsArticulos& w = abre();
    muestra(w);
    tipea(w, 1, 0, QStringLiteral("4711"));
    ASSERT_EQ(celda(w, 1, 1), "Filtro");

    // An unknown code typed over a line keeps the editor open and the line
    // whole: its article, description and quantity stay as they were.
    const QString cantidad = celda(w, 1, 7);
    dialogos->answer(Ui::vbOK);
    tipea(w, 1, 0, QStringLiteral("NOEXISTE"));
    ASSERT_EQ(dialogos->texts(), QStringList{"El Código Informado no es Correcto"});
    EXPECT_EQ(dialogos->boxes()[0].title, "Aviso al operador...");
    EXPECT_EQ(dialogos->boxes()[0].icon, Ui::vbInformation);
    EXPECT_TRUE(w.errorValidacion());
    EXPECT_FALSE(w.txtEdit2->isHidden());
    EXPECT_EQ(w.txtEdit2->text(), "NOEXISTE");
    EXPECT_EQ(celda(w, 1, 0), "4711");
    EXPECT_EQ(celda(w, 1, 1), "Filtro");
    EXPECT_EQ(celda(w, 1, 7), cantidad);

    // A suspended article is refused; its code is in the line already.
    dialogos->clear();
    dialogos->answer(Ui::vbOK);
    w.txtEdit2->setText(QStringLiteral("S4"));
    tecla(Qt::Key_Return);
    EXPECT_EQ(dialogos->texts(), QStringList{"El Artículo fue dado de baja!!!"});
    EXPECT_FALSE(w.txtEdit2->isHidden());
    EXPECT_EQ(celda(w, 1, 0), "S4");

    // An empty code clears the line and lets the cursor move on.
    dialogos->clear();
    w.MSFlexGrid2->setTextMatrix(1, 1, QStringLiteral("algo"));
    w.txtEdit2->setText(QString());
    tecla(Qt::Key_Return);
    EXPECT_TRUE(dialogos->boxes().empty());
    EXPECT_FALSE(w.errorValidacion());
    EXPECT_EQ(celda(w, 1, 1), "");
    EXPECT_EQ(w.MSFlexGrid2->Col(), 7);
}

// ---------------------------------------------------------------- price context

TEST_F(BorradorTest, PriceContextChecks) {
    FrmConsArticulos& w = abre();
    const struct {
        const char* dataField;
        const char* texto;
        bool rechazado;
        QLabel* FrmConsArticulos::*etiqueta;
        const char* rotulo;
    } casos[] = {
        {"LISTA", "", false, &FrmConsArticulos::LblDescLPrecios, ""},
        {"LISTA", "1", false, &FrmConsArticulos::LblDescLPrecios, "Compras"},
        {"LISTA", "99", true, &FrmConsArticulos::LblDescLPrecios, ""},
        {"CLASE", "0", false, &FrmConsArticulos::LblDescClasePrecio, " "},
        {"CLASE", "8", false, &FrmConsArticulos::LblDescClasePrecio, " "},
        {"CLASE", "2", false, &FrmConsArticulos::LblDescClasePrecio, "Mayorista"},
        {"CLASE", "2.5", false, &FrmConsArticulos::LblDescClasePrecio, " "},
        {"CLASE", "9", true, &FrmConsArticulos::LblDescClasePrecio, " "},
        {"CLASE", "-1", true, &FrmConsArticulos::LblDescClasePrecio, " "},
        {"CVENTA", "2", false, &FrmConsArticulos::LblDescCondicionVenta, "Cuenta corriente (Recargo: 10)"},
        {"CVENTA", "77", true, &FrmConsArticulos::LblDescCondicionVenta, ""},
    };
    for (const auto& c : casos) {
        dialogos->clear();
        if (c.rechazado) dialogos->answer(Ui::vbOK);
        Ui::TextBox* box = w.Campo(QString::fromLatin1(c.dataField));
        box->setText(QString::fromLatin1(c.texto));
        w.CampoValida(*box);
        const QString caso = QString::fromLatin1(c.dataField) + u' ' + QString::fromLatin1(c.texto);
        EXPECT_EQ(w.errorValidacion(), c.rechazado) << caso.toStdString();
        EXPECT_EQ(dialogos->texts(), c.rechazado ? QStringList{"Codigo de Lista inexistente!!!"} : QStringList())
            << caso.toStdString();
        EXPECT_EQ((w.*c.etiqueta)->text(), QString::fromUtf8(c.rotulo)) << caso.toStdString();
    }
    // The surcharge follows the condition; an empty box takes it back to 0.
    Ui::TextBox* condicion = w.Campo(QStringLiteral("CVENTA"));
    condicion->setText(QStringLiteral("2"));
    w.CampoValida(*condicion);
    EXPECT_EQ(w.recargoCondicion(), Moneda(10));
    condicion->setText(QStringLiteral(" "));
    w.CampoValida(*condicion);
    EXPECT_EQ(w.recargoCondicion(), Moneda(0));
    EXPECT_FALSE(w.errorValidacion());
}

// ---------------------------------------------------------------- insertion and the quantity panel

TEST_F(BorradorTest, InsertionAppendsCompleteLinesInOrder) {
    FrmConsArticulos& w = abre();
    inserta(w, QStringLiteral("4711"), QStringLiteral("3"));
    inserta(w, QStringLiteral("b2"), QStringLiteral("2.5"), QStringLiteral("RL "));
    inserta(w, QStringLiteral("4711"), QStringLiteral("abc"));
    inserta(w, QStringLiteral("NOEXISTE"), QStringLiteral("1"));
    inserta(w, QStringLiteral("  "), QStringLiteral("1"));
    EXPECT_EQ(lineas(w, {0, 1, 5, 7, 16, 19, 20, 40, 46, 61, 68}),
              QStringList({"4711|Filtro|UN|3|0|0|0|21|0|0|0", "B2|Cable|RL |2.5|-1|-1|0||0|0|0",
                           "4711|Filtro|UN|0|0|0|0|21|0|0|0"}));
    // One empty line always follows; only the columns of an inserted line are written.
    EXPECT_EQ(w.MSFlexGrid2->Rows(), 5);
    EXPECT_EQ(celda(w, 4, 0), "");
    EXPECT_EQ(celda(w, 1, 6), "");
    EXPECT_EQ(celda(w, 1, 31), "");
    EXPECT_TRUE(w.ExisteEnBorrador(QStringLiteral("b2")));
}

// Entering a basket cell, by code or by key, and a click show the line's
// article in the detail; the empty last line shows none.
TEST_F(BorradorTest, TheCurrentLineShowsItsArticleInTheDetail) {
    FrmConsArticulos& w = abre();
    inserta(w, QStringLiteral("4711"), QStringLiteral("3"));
    inserta(w, QStringLiteral("b2"), QStringLiteral("1"));
    w.MSFlexGrid2->setCol(1);
    w.MSFlexGrid2->setRow(2);
    EXPECT_EQ(w.TxtOculto->Text(), "B2");
    w.MSFlexGrid2->setRow(1);
    EXPECT_EQ(w.TxtOculto->Text(), "4711");
    EXPECT_EQ(w.LblDescripcion->text().trimmed(), "Filtro");
    w.MSFlexGrid2->setRow(3);
    EXPECT_EQ(w.TxtOculto->Text(), "");
    w.MSFlexGrid2->setRow(2);
    w.TxtOculto->setText(QString());
    muestra(w);
    Clics::EnCelda(*w.MSFlexGrid2, 2, 1);
    EXPECT_EQ(w.TxtOculto->Text(), "B2");
}

TEST_F(BorradorTest, QuantityPanelFromTheList) {
    FrmConsArticulos& w = abre();
    base().exec(QStringLiteral("UPDATE V_MA_ARTICULOS SET fhultimocosto = '2026-03-02 00:00:00'"
                               " WHERE TRIM(IDARTICULO) = '4711'"));
    // Without a price list the list shows the master's articles.
    escribe(w, "LISTA", QString());
    cargaCategoria(w, QString());
    muestra(w);
    Ui::ListItem item = ConsultaTest::item(w, QStringLiteral("4711"));
    w.TxtUnidad->setText(QStringLiteral("UN"));
    const QString fechaCosto = item.SubItems(9);
    ASSERT_FALSE(fechaCosto.isEmpty());
    // A double click on the article opens the panel.
    Clics::DobleEnItem(*w.ListView1, item.item());
    EXPECT_FALSE(w.FrmCantidad->isHidden());
    EXPECT_EQ(w.TxtCantidad->text(), "1");
    EXPECT_EQ(w.TxtCantidad->selectedText(), "1");
    EXPECT_EQ(QApplication::focusWidget(), w.TxtCantidad);
    // A second opening, Enter on the list, keeps what the user typed.
    w.TxtCantidad->setText(QStringLiteral("3"));
    w.ListView1->setFocus();
    QTest::keyClick(w.ListView1, Qt::Key_Return);
    EXPECT_EQ(w.TxtCantidad->text(), "3");

    QTest::mouseClick(w.TxtCantidad, Qt::LeftButton);
    tecla(Qt::Key_Return);
    EXPECT_TRUE(w.FrmCantidad->isHidden());
    EXPECT_EQ(lineas(w, {0, 5, 7}), QStringList{"4711|UN|3"});
    EXPECT_TRUE(item.item()->font(0).bold());
    EXPECT_EQ(item.item()->foreground(0).color(), QColor(0, 0, 128));
    // The mark stands under its heading (headings count from 1, sub-items
    // from 0); the last-cost date beside it keeps its own text.
    int columna = -1;
    for (int i = 1; i <= w.ListView1->ColumnHeaders().Count(); ++i)
        if (w.ListView1->ColumnHeaders().Text(i).trimmed() == "Cantidad seleccionada") columna = i - 1;
    ASSERT_EQ(columna, 8);
    EXPECT_EQ(item.SubItems(columna), "3");
    EXPECT_EQ(w.ListView1->ColumnHeaders().Text(columna + 2), "Fh Ultimo Costo");
    EXPECT_EQ(item.SubItems(columna + 1), fechaCosto);

    // A blank quantity closes the panel and adds nothing.
    Clics::DobleEnItem(*w.ListView1, item.item());
    w.TxtCantidad->setText(QStringLiteral("  "));
    pulsa(w, "CmdAceptarCantidad");
    EXPECT_TRUE(w.FrmCantidad->isHidden());
    EXPECT_EQ(lineas(w, {0}).size(), 1);
    // Cancel closes it too.
    Clics::DobleEnItem(*w.ListView1, item.item());
    pulsa(w, "CmdCerrarCantidad");
    EXPECT_TRUE(w.FrmCantidad->isHidden());
    EXPECT_EQ(lineas(w, {0}).size(), 1);
    EXPECT_TRUE(dialogos->boxes().empty());
}

TEST_F(BorradorTest, QuantityPanelFromTheSimilarArticles) {
    // The cable is the filter's similar article: a click on the filter in the
    // list shows it, a double click on it opens the panel.
    base().exec(
        QStringLiteral("INSERT INTO b_articulos_equivalencias (IdArticulo1, IdArticulo2) VALUES "
                       "('                     4711', 'B2')"));
    FrmConsArticulos& w = abre();
    escribe(w, "LISTA", QString());
    cargaCategoria(w, QString());
    muestra(w);
    Clics::EnItem(*w.ListView1, ConsultaTest::item(w, QStringLiteral("4711")).item());
    Ui::FlexGrid& s = *w.MSFlexGrid1;
    ASSERT_TRUE(w.TieneSimilares);
    ASSERT_EQ(s.TextMatrix(1, 1), "B2");
    // The panel shows the similar article, in its own unit, not the filter's.
    ASSERT_EQ(w.TxtUnidad->text(), "UN");
    Clics::DobleEnCelda(s, 1, 1);
    EXPECT_EQ(w.LblDescripcion->text(), "Cable");
    EXPECT_EQ(w.TxtUnidad->text(), "RL");
    EXPECT_EQ(w.TxtSimilarTmp->text(), "1");
    w.TxtCantidad->setText(QStringLiteral("2"));
    pulsa(w, "CmdAceptarCantidad");
    EXPECT_EQ(lineas(w, {0, 5, 7}), QStringList{"B2|RL|2"});
    EXPECT_EQ(w.TxtSimilarTmp->text(), "");
    EXPECT_EQ(s.Col(), 1);
    EXPECT_EQ(s.CellBackColor(), Ui::RGB(0, 255, 255));
    EXPECT_TRUE(s.CellFontBold());
    // The row's other cells keep the grid's font.
    s.setCol(2);
    EXPECT_FALSE(s.CellFontBold());
}

// ---------------------------------------------------------------- keeping lines aside, totals

TEST_F(BorradorTest, KeptLinesComeBackAfterALoadedSelection) {
    FrmConsArticulos& w = abre();
    inserta(w, QStringLiteral("4711"), QStringLiteral("2"));
    inserta(w, QStringLiteral("B2"), QStringLiteral("3"));
    w.ObtieneArt(*w.MSFlexGrid2, true);
    // A saved selection replaces the basket ...
    w.InicializaGrids();
    inserta(w, QStringLiteral("S4"), QStringLiteral("1"));
    // ... and the kept lines follow it with their own quantities.
    w.ObtieneArt(*w.MSFlexGrid2, false);
    EXPECT_EQ(lineas(w, {0, 7}), QStringList({"S4|1", "4711|2", "B2|3"}));
    EXPECT_EQ(w.MSFlexGrid2->Rows(), 5);
    EXPECT_EQ(celda(w, 4, 0), "");
    w.ObtieneArt(*w.MSFlexGrid2, false);
    EXPECT_EQ(lineas(w, {0}).size(), 3);

    // An article gone from the master meanwhile leaves the others' quantities alone.
    w.ObtieneArt(*w.MSFlexGrid2, true);
    base().exec(QStringLiteral("DELETE FROM V_MA_ARTICULOS WHERE IDARTICULO = 'B2'"));
    w.InicializaGrids();
    w.ObtieneArt(*w.MSFlexGrid2, false);
    EXPECT_EQ(lineas(w, {0, 7}), QStringList({"S4|1", "4711|2"}));
    // A quantity written with the region's decimal comma comes back whole,
    // and so do the quantities after it.
    Regional::Fijacion coma(Regional::Ajustes::ComaDecimal());
    w.InicializaGrids();
    inserta(w, QStringLiteral("4711"), QStringLiteral("2,5"));
    inserta(w, QStringLiteral("S4"), QStringLiteral("3"));
    w.ObtieneArt(*w.MSFlexGrid2, true);
    w.InicializaGrids();
    w.ObtieneArt(*w.MSFlexGrid2, false);
    EXPECT_EQ(lineas(w, {0, 7}), QStringList({"4711|2,5", "S4|3"}));
}

TEST_F(BorradorTest, Totals) {
    FrmConsArticulos& w = abre();
    Ui::FlexGrid& g = *w.MSFlexGrid2;
    g.setRows(6);
    const char* cantidades[] = {"2", "0", "", "1", "x"};
    for (int r = 1; r <= 5; ++r) g.setTextMatrix(r, 7, QString::fromLatin1(cantidades[r - 1]));
    Moneda items(99), total(99);
    w.ObtieneTotales(items, total);
    EXPECT_EQ(items, Moneda(2));
    EXPECT_EQ(total, Moneda(3));
    EXPECT_EQ(w.ObtieneImporte(), Moneda(0));
    g.setTextMatrix(1, 15, QStringLiteral("10.5"));
    g.setTextMatrix(3, 15, QStringLiteral("2"));
    EXPECT_EQ(w.ObtieneImporte(), Moneda::DesdeDouble(12.5));
}

}  // namespace
