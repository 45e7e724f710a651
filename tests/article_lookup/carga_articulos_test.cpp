/*
 * Loads the article list of the lookup window with known rows in an otherwise empty database and
 * checks the statement run, the articles listed and the text, icon and font of their cells. The
 * fixture inserts the rows before the window opens; a test then sets price list, class, basket or
 * limits and starts a load through cargaCategoria, a tree click or the search button. The window
 * keeps the statement of its last load, so several tests compare it to tell a repeated, cancelled
 * or failed load from a new one. The statements ask for no order, so codes are sorted before they
 * are compared.
 */
#include <QDir>
#include <QImage>
#include <QTabBar>
#include <QTimer>
#include <QTreeWidgetItemIterator>

#include "article_lookup/lista_articulos.h"
#include "common/lbf_ctrl_display.h"
#include "consulta_fixture.h"
#include "platform/ui/check_box.h"
#include "platform/ui/image_list.h"
#include "platform/ui/tab_control.h"
#include "support/clics.h"

namespace {

// A small article set: prices of the master and of list 1, stock in two
// depots, a suspended article, an article without rubro.
class CargaArticulos : public ConsultaTest {
protected:
    void SetUp() override {
        ConsultaTest::SetUp();
        // Must come before the first call of base(), which builds the database once, from the
        // contents chosen at that moment.
        contenido_ = TestDatabase::Empty;
        // Codes are stored padded with blanks on the left, and the list shows article codes
        // trimmed. The rows are uneven on purpose: B2 has no brand, presentation, supplier or
        // stock, its price in list 1 is NULL, and N3 is in no price list.
        base().script(QStringLiteral(
            "INSERT INTO V_TA_RUBROS VALUES ('   1', 'Repuestos'), ('   2', 'Eléctrico');"
            "INSERT INTO V_TA_TIPOARTICULO (IDTIPO, DESCRIPCION) VALUES ('   7', 'Acme');"
            "INSERT INTO V_TA_FAMILIAS VALUES ('01', 'Mant'), ('0101', 'Filtros'), ('02', 'Inst');"
            "INSERT INTO VT_PROVEEDORES (CODIGO, RAZON_SOCIAL) VALUES ('P1', 'Prov Uno');"
            "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, Presentacion, idrubro, idTipo, IdFamilia,"
            " CUENTAPROVEEDOR, Costo, Precio1, Precio2, fhultimocosto, suspendido) VALUES"
            " ('                     4711', 'Filtro', 'x 1', '   1', '   7', '0101', 'P1', 50, 100, 90,"
            "  '2026-03-02 00:00:00', 0),"
            " ('B2', 'Cable', NULL, '   2', NULL, '02', NULL, 10, 20, NULL, NULL, 0),"
            " ('N3', 'Sin rubro', 'u', NULL, '   7', '01', NULL, 1, 2, 3, NULL, 0),"
            " ('S4', 'Suspendido', 'u', '   1', '   7', '0101', NULL, 1, 1, 1, NULL, 1);"
            "INSERT INTO V_MA_PRECIOSCAB (IDLISTA, NOMBRE, TIPOLISTA, CUENTAPROVEEDOR) VALUES"
            " ('   1', 'Compras', 'C', 'P1');"
            "INSERT INTO V_MA_PRECIOS (IDLISTA, IDARTICULO, ConIVA, Precio1) VALUES"
            " ('   1', '                     4711', 1, 150), ('   1', 'B2', 0, NULL);"
            "INSERT INTO STK_STOCK_UDKG (IDARTICULO, IDDEPOSITO, CantidadUd) VALUES"
            " ('                     4711', '   1', 40), ('                     4711', '   2', 8.5);"));
    }

    // The user clicks into a box of the shown window and then into the
    // description filter, which leaves the box.
    static void entraYSale(FrmConsArticulos& w, const char* dataField) {
        muestra(w);
        QTest::mouseClick(w.Campo(QString::fromLatin1(dataField)), Qt::LeftButton);
        // Without the focus in the box first, the next click would leave nothing, and the reload
        // that leaving a price box starts would not run.
        ASSERT_EQ(QApplication::focusWidget(), w.Campo(QString::fromLatin1(dataField))) << dataField;
        QTest::mouseClick(w.Campo("DescripcionArticulo"), Qt::LeftButton);
    }

    // Opened with an empty price list: the master's prices.
    FrmConsArticulos& abreSinLista() {
        FrmConsArticulos& w = abre();
        // The window opens with list 1 chosen. Setting the text does not move the focus, so this
        // starts no load by itself.
        escribe(w, "LISTA", QString());
        return w;
    }
};

TEST_F(CargaArticulos, MasterPricesAndColumns) {
    FrmConsArticulos& w = abreSinLista();
    cargaCategoria(w, QString());
    // The 1000 is the fixture's gTopDefault. The condition on suspendido is what keeps S4 out of
    // the codes below.
    EXPECT_EQ(w.ultimaConsulta(), "SELECT TOP 1000 * FROM VT_RubroTipoArtDesc  where  suspendido = 0 ");
    QStringList lista = codigos(w);
    lista.sort();
    EXPECT_EQ(lista, (QStringList{"4711", "B2", "N3"}));
    EXPECT_EQ(w.jPrecio.toString(), "Precio1");

    Ui::ListItem a = item(w, "4711");
    EXPECT_EQ(a.SubItems(1), "Filtro (x 1)");
    EXPECT_EQ(a.SubItems(2), "");
    // Prices are right-aligned in ten characters: four blanks before 100.00, five before 90.00,
    // six before 0.00.
    EXPECT_EQ(a.SubItems(3), "    100.00");
    EXPECT_EQ(a.SubItems(4), "   7-Acme");
    EXPECT_EQ(a.SubItems(5), "   1-Repuestos");
    EXPECT_EQ(a.SubItems(6), "0101-Filtros");
    EXPECT_EQ(a.SubItems(7), "P1-Prov Uno");
    EXPECT_EQ(a.SubItems(8), "");
    EXPECT_TRUE(a.SubItems(9).contains("2026")) << a.SubItems(9).toStdString();
    // The sum of both depots: 40 + 8.5.
    EXPECT_EQ(a.SubItems(10), "48.5");
    // Icon 4 marks an article that is not in the basket; BasketMarks expects 3 for one that is.
    EXPECT_EQ(a.SmallIcon(), 4);

    // An empty presentation keeps its brackets; no stock row, no stock.
    Ui::ListItem b = item(w, "B2");
    EXPECT_EQ(b.SubItems(1), "Cable ()");
    // Code and description are joined by a hyphen, so an article without a brand leaves the hyphen
    // alone.
    EXPECT_EQ(b.SubItems(4), "-");
    EXPECT_EQ(b.SubItems(10), "");
}

// With a price list the price is the list's (not the master's of the same
// name), only the list's articles show, and a VAT-inclusive price says so.
TEST_F(CargaArticulos, PriceListPrices) {
    FrmConsArticulos& w = abre();
    // The statement and prices below depend on this list being preset, so the test stops here if
    // it is not.
    ASSERT_EQ(campo(w, "LISTA"), "1");
    cargaCategoria(w, QString());
    EXPECT_EQ(w.ultimaConsulta(),
              "SELECT TOP 1000 *, V_MA_Precios.IdLista AS IDLISTA, V_MA_Precios.ConIVA AS ConIVA, "
              "V_MA_Precios.Precio1 AS Precio1, V_MA_Precios.Precio2 AS Precio2, V_MA_Precios.Precio3 AS Precio3, "
              "V_MA_Precios.Precio4 AS Precio4, V_MA_Precios.Precio5 AS Precio5, V_MA_Precios.PRECIO6 AS Precio6, "
              "V_MA_Precios.PRECIO7 AS Precio7, V_MA_Precios.PRECIO8 AS Precio8 FROM VT_RubroTipoArtDesc INNER JOIN "
              "V_MA_Precios ON VT_RubroTipoArtDesc.IdArticulo = V_MA_Precios.IdArticulo  where  suspendido = 0  AND "
              "(V_MA_Precios.IdLista = N'   1')");
    QStringList lista = codigos(w);
    lista.sort();
    // N3 has no row in list 1, and the inner join drops it.
    EXPECT_EQ(lista, (QStringList{"4711", "B2"}));
    EXPECT_EQ(item(w, "4711").SubItems(3), "    150.00 c/iva");
    // A NULL price in the list shows as zero; it does not fall back to the master's 20. ConIVA is
    // 0 here, so no suffix follows.
    EXPECT_EQ(item(w, "B2").SubItems(3), "      0.00");
}

TEST_F(CargaArticulos, CategoryConditionsAndLevels) {
    FrmConsArticulos& w = abreSinLista();
    // A brand node: rubro and brand, level 3 (family and supplier empty).
    cargaCategoria(w, "1", "7");
    // The category codes arrive as "1" and "7" and are padded to the stored width before they
    // enter the condition.
    EXPECT_EQ(
        w.ultimaConsulta(),
        "SELECT TOP 1000 * FROM VT_RubroTipoArtDesc  WHERE IdRubro = '   1' AND IdTipo = '   7' and  suspendido = 0 ");
    ASSERT_EQ(codigos(w), QStringList{"4711"});
    Ui::ListItem a = item(w, "4711");
    EXPECT_EQ(a.SubItems(4), "   7-Acme");
    EXPECT_EQ(a.SubItems(5), "   1-Repuestos");
    // The article does have a family and a supplier; they stay blank because a brand node fills
    // the columns only down to its own level.
    EXPECT_EQ(a.SubItems(6), "");
    EXPECT_EQ(a.SubItems(7), "");

    // The word null, in upper or lower case, selects the articles without that category. A family
    // matches by the start of its code, so 01 finds N3 (01) and 4711 (0101). No listed article
    // lacks a family, hence the empty result for "Null".
    const struct {
        const char* rubro;
        const char* tipo;
        const char* familia;
        QStringList codigos;
    } casos[] = {
        {"null", "", "", {"N3"}},   {"", "NULL", "", {"B2"}}, {"", "", "01", {"4711", "N3"}},
        {"", "", "0101", {"4711"}}, {"", "", "Null", {}},     {"2", "", "", {"B2"}},
    };
    // The same window serves all cases, so each load must also clear the rows of the one before.
    for (const auto& c : casos) {
        cargaCategoria(w, QString::fromLatin1(c.rubro), QString::fromLatin1(c.tipo), QString::fromLatin1(c.familia));
        QStringList lista = codigos(w);
        lista.sort();
        EXPECT_EQ(lista, c.codigos) << c.rubro << "/" << c.tipo << "/" << c.familia;
    }
    // A family click fills every column (level 5).
    cargaCategoria(w, "", "", "01");
    EXPECT_EQ(item(w, "4711").SubItems(7), "P1-Prov Uno");
}

TEST_F(CargaArticulos, PriceClassChoosesTheColumn) {
    // Only 1 to 8 name a price column, with blanks around the digit ignored. Zero, nine, a
    // negative number, a letter or an empty class give the cost.
    const struct {
        const char* clase;
        const char* columna;
    } casos[] = {{"0", "Costo"},  {"9", "Costo"},   {"", "Costo"},      {"A", "Costo"},
                 {"-1", "Costo"}, {"8", "Precio8"}, {" 2 ", "Precio2"}, {"1", "Precio1"}};
    for (const auto& c : casos)
        EXPECT_EQ(ListaArticulos::ColumnaPrecio(QString::fromLatin1(c.clase)), c.columna) << c.clase;

    FrmConsArticulos& w = abreSinLista();
    escribe(w, "CLASE", "2");
    cargaCategoria(w, QString());
    EXPECT_EQ(w.jPrecio.toString(), "Precio2");
    EXPECT_EQ(item(w, "4711").SubItems(3), "     90.00");
    EXPECT_EQ(item(w, "B2").SubItems(3), "      0.00");
    // Headers count from 1 with the code as the first, so header 4 stands over SubItems(3).
    EXPECT_EQ(w.ListView1->ColumnHeaders().Text(4), "Precio 2");
}

TEST_F(CargaArticulos, PriceText) {
    // The two amounts are added, 100 + 10 = 110, and the suffix appears only when both flags are
    // true; the three calls try each flag alone and then together.
    EXPECT_EQ(ListaArticulos::TextoPrecio(Moneda(100), Moneda(10), false, true), "    110.00");
    EXPECT_EQ(ListaArticulos::TextoPrecio(Moneda(100), Moneda(10), true, true), "    110.00 c/iva");
    EXPECT_EQ(ListaArticulos::TextoPrecio(Moneda::DesdeDouble(33.33), Moneda(0), true, false), "     33.33");
}

TEST_F(CargaArticulos, BasketMarks) {
    FrmConsArticulos& w = abreSinLista();
    Ui::FlexGrid& cesta = *w.MSFlexGrid2;
    // Row 0 and row 3 stay blank, so empty basket rows must not match an article. Column 0 holds
    // the code and column 7 the quantity.
    cesta.setRows(4);
    // Case and the trailing blank differ from the article's code, and the match must still be
    // found.
    cesta.setTextMatrix(1, 0, "b2 ");
    cesta.setTextMatrix(1, 7, "1");
    cesta.setTextMatrix(2, 0, "4711");
    cesta.setTextMatrix(2, 7, "3");
    cargaCategoria(w, QString());
    Ui::ListItem a = item(w, "4711");
    EXPECT_EQ(a.SmallIcon(), 3);
    EXPECT_TRUE(a.item()->font(0).bold());
    EXPECT_TRUE(a.item()->font(7).bold());
    EXPECT_EQ(a.item()->foreground(1).color(), QColor(0, 0, 0x80));
    EXPECT_EQ(a.SubItems(8), "3");
    EXPECT_EQ(item(w, "B2").SubItems(8), "1");
    Ui::ListItem n = item(w, "N3");
    EXPECT_EQ(n.SmallIcon(), 4);
    EXPECT_FALSE(n.item()->font(0).bold());
    EXPECT_EQ(n.SubItems(8), "");
    EXPECT_TRUE(w.ExisteEnBorrador(" B2"));
    EXPECT_FALSE(w.ExisteEnBorrador("N3"));
}

TEST_F(CargaArticulos, RepeatingTheLastLoad) {
    FrmConsArticulos& w = abreSinLista();
    QString vacio1, vacio2, vacio3, vacio4, where;
    bool busqueda = true, repetir = true;
    // Nothing loaded yet: a repeat only shows the list's tab.
    w.SSTab2->setTab(1);
    w.cargarArticulos(vacio1, vacio2, vacio3, vacio4, where, busqueda, repetir);
    // Tab 1 was brought to the front first, so that the return to tab 0 can be seen.
    EXPECT_EQ(w.SSTab2->Tab(), 0);
    EXPECT_EQ(w.ListView1->ListItems().Count(), 0);
    EXPECT_EQ(w.ListView1->ColumnHeaders().Count(), 11);

    cargaCategoria(w, "1", "7");
    const QString consulta = w.ultimaConsulta();
    // Leaving a price-context box runs the same text again with the new class,
    // filling every column.
    escribe(w, "CLASE", "2");
    // Written without the focus, so no load follows yet. The repeat must keep the old statement,
    // without a join to the price lists, although a list is now filled in.
    escribe(w, "LISTA", "1");
    entraYSale(w, "CLASE");
    EXPECT_EQ(w.ultimaConsulta(), consulta);
    ASSERT_EQ(codigos(w), QStringList{"4711"});
    // Precio2 of the master, read by the new class from the unchanged statement.
    EXPECT_EQ(item(w, "4711").SubItems(3), "     90.00");
    EXPECT_EQ(item(w, "4711").SubItems(7), "P1-Prov Uno");
}

TEST_F(CargaArticulos, CancelKeepsTheRowsLoaded) {
    FrmConsArticulos& w = abreSinLista();
    // Cancel is pressed while the progress window shows its first line.
    QTimer::singleShot(0, [] {
        // The timer fires when the load lets events run, and the progress window is then open to
        // be clicked.
        if (Lbf_CtrlDisplay* v = gDisplay().VentanaCargada()) v->CmdDisplayCancelar()->click();
    });
    cargaCategoria(w, QString());
    ASSERT_EQ(w.ListView1->ListItems().Count(), 1);
    // The row loaded shows its stock.
    const Ui::ListItem primera = w.ListView1->ListItems().Item(1);
    // The statement gives no order, so the one row kept may be any article; only 4711 has stock to
    // show.
    EXPECT_EQ(primera.SubItems(10), primera.Text() == "4711" ? "48.5" : "") << primera.Text().toStdString();
    // A cancelled load leaves no statement behind, which is why the repeat below has nothing to
    // run.
    EXPECT_EQ(w.ultimaConsulta(), "");
    EXPECT_EQ(gDisplay().VentanaCargada(), nullptr);
    // A repeat now does nothing.
    entraYSale(w, "LISTA");
    EXPECT_EQ(w.ListView1->ListItems().Count(), 1);
}

// A click that arrives while a load lets the window's events run starts no
// second load: the list holds the first load's rows, each once.
TEST_F(CargaArticulos, NoSecondLoadWhileOneRuns) {
    FrmConsArticulos& w = abreSinLista();
    // Queued before the load starts, so it is delivered during it. Had it run as a load, only B2,
    // the article of rubro 2, or a mixture of rows would be listed.
    QTimer::singleShot(0, [&w] { cargaCategoria(w, "2"); });
    cargaCategoria(w, QString());
    QStringList lista = codigos(w);
    lista.sort();
    EXPECT_EQ(lista, (QStringList{"4711", "B2", "N3"}));
    EXPECT_EQ(w.ultimaConsulta(), "SELECT TOP 1000 * FROM VT_RubroTipoArtDesc  where  suspendido = 0 ");
}

// With purchase price lists the tree has a supplier level and the list reads
// the suppliers' view, where the filters' names hold as well.
TEST_F(CargaArticulos, PurchaseListsBySupplier) {
    FrmConsArticulos& w = abre();
    w.pListasCompras = true;
    // Opening the window has already built the tree without the supplier level, so it is built
    // again after the flag changes.
    w.CargarRubros();
    QStringList claves;
    for (QTreeWidgetItemIterator it(w.TreeView1); *it; ++it) claves << Ui::TreeNode(w.TreeView1, *it).Key();
    // A key chains the codes from rubro to supplier, with NULL for a missing brand. B2 has no
    // supplier of its own: its P1 comes from price list 1. N3, in no list, has no node.
    EXPECT_EQ(claves.join(u' '), "D| D|1| D|1|7| D|1|7|P1| D|2| D|2|NULL| D|2|NULL|P1|");
    EXPECT_EQ(w.TreeView1->Nodes().Item("D|1|7|P1|").Text(), "P1-Prov Uno");

    muestra(w);
    Clics::EnItem(*w.TreeView1, w.TreeView1->Nodes().Item("D|1|7|P1|").item());
    EXPECT_EQ(w.ultimaConsulta(),
              "SELECT TOP 1000 * FROM V_ConsDeRubroTipoProvArt AS VT_RubroTipoArtDesc  WHERE IdRubro = '   1' AND "
              "IdTipo = '   7' AND Proveedor = 'P1' and  suspendido = 0 ");
    ASSERT_EQ(codigos(w), QStringList{"4711"});
    // The list's price with VAT comes from the suppliers' view itself, as the statement above
    // joins no price table.
    EXPECT_EQ(item(w, "4711").SubItems(3), "    150.00 c/iva");
    EXPECT_EQ(item(w, "4711").SubItems(4), "   7-Acme");
    // A supplier node leaves the rubro column blank, while the search further down fills the
    // supplier column.
    EXPECT_EQ(item(w, "4711").SubItems(5), "");

    escribe(w, "Codigo", "47");
    escribe(w, "NombreProveedor", "uno");
    muestra(w);
    pulsa(w, "CmdBuscar");
    EXPECT_TRUE(
        w.ultimaConsulta().contains(" VT_RubroTipoArtDesc.IdArticulo like '%47%' AND  Razon_Social like '%uno%'"));
    ASSERT_EQ(codigos(w), QStringList{"4711"});
    EXPECT_EQ(item(w, "4711").SubItems(7), "P1-Prov Uno");
    EXPECT_TRUE(dialogos->boxes().empty());
}

TEST_F(CargaArticulos, FailureGoesToTheErrorDialog) {
    FrmConsArticulos& w = abreSinLista();
    // A load that works comes first, to show that the failing one leaves its statement as the
    // last.
    cargaCategoria(w, "2");
    // This goes in as the row limit but is not a number, so the load must fail without running any
    // part of it; the count of 4 below, S4 included, proves the table untouched.
    gTopDefault = QStringLiteral("10; DELETE FROM V_MA_ARTICULOS");
    dialogos->answer(3);
    cargaCategoria(w, QString());
    ASSERT_EQ(dialogos->boxes().size(), 1u);
    EXPECT_EQ(w.ultimaConsulta(),
              "SELECT TOP 1000 * FROM VT_RubroTipoArtDesc  WHERE IdRubro = '   2' and  suspendido = 0 ");
    EXPECT_EQ(base().valor("SELECT COUNT(*) FROM V_MA_ARTICULOS").toInt(), 4);
    EXPECT_EQ(gDisplay().VentanaCargada(), nullptr);
}

TEST_F(CargaArticulos, Thumbnails) {
    QDir(ModGlobal::CarpetaPrograma()).mkpath("Imagenes/ImagenesWeb/thumbs0");
    QImage imagen(16, 16, QImage::Format_RGB32);
    imagen.fill(Qt::red);
    // The picture is found by the trimmed article code and has to exist before the load.
    ASSERT_TRUE(imagen.save(ModGlobal::CarpetaPrograma() + "/Imagenes/ImagenesWeb/thumbs0/4711.bmp", "BMP"));
    FrmConsArticulos& w = abreSinLista();
    w.chkImagenes->setValue(1);
    cargaCategoria(w, QString());
    EXPECT_EQ(w.ListView1->SmallIcons(), w.ImageArticulos);
    EXPECT_EQ(w.ImageArticulos->Count(), 1);
    EXPECT_GT(item(w, "4711").SmallIcon(), 0);
    // Zero means no picture; B2 has no file.
    EXPECT_EQ(item(w, "B2").SmallIcon(), 0);
    // A second load reuses the picture already loaded.
    cargaCategoria(w, QString());
    EXPECT_EQ(w.ImageArticulos->Count(), 1);
    EXPECT_GT(item(w, "4711").SmallIcon(), 0);
}

TEST_F(CargaArticulos, ColumnHeadersAndWidths) {
    // Shares of the total width: 7575 gives 10 % = 757.5, 22 % = 1666.5, 5 % = 378.75, 7 % =
    // 530.25 and 4 % = 303. The third column stays hidden at 0, also after the resize at the end.
    const QVector<double> esperado{757.5, 1666.5, 0, 378.75, 530.25, 757.5, 757.5, 757.5, 757.5, 757.5, 303};
    EXPECT_EQ(ListaArticulos::AnchosColumnas(7575), esperado);

    FrmConsArticulos& w = abreSinLista();
    QStringList titulos;
    for (int i = 1; i <= w.ListView1->ColumnHeaders().Count(); ++i) titulos << w.ListView1->ColumnHeaders().Text(i);
    EXPECT_EQ(titulos, (QStringList{"Código", "Descripción", "", "Precio 1", "Marca", "Rubro", "Familia", "Proveedor",
                                    "Cantidad seleccionada ", "Fh Ultimo Costo", "Stock"}));
    EXPECT_EQ(w.ListView1->ColumnHeaders().Width(3), 0);
    // The caption follows the class at the next rebuild, not before.
    escribe(w, "CLASE", "");
    EXPECT_EQ(w.ListView1->ColumnHeaders().Text(4), "Precio 1");
    cargaCategoria(w, QString());
    EXPECT_EQ(w.ListView1->ColumnHeaders().Text(4), "Precio ");
    // A switch of tree tab empties the list under the same headers.
    muestra(w);
    QTabBar* pestanas = w.SSTab1->tabBar();
    // Clicks whichever of the first two tabs is not in front, since a click on the current one
    // would switch nothing.
    QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(w.SSTab1->currentIndex() == 0 ? 1 : 0).center());
    EXPECT_EQ(w.ListView1->ListItems().Count(), 0);
    EXPECT_EQ(w.ListView1->ColumnHeaders().Count(), 11);
    w.resize(1200, 800);
    EXPECT_EQ(w.ListView1->ColumnHeaders().Width(3), 0);
}

// Every article listed shows the total of its stock rows in every depot,
// matched as the stock table compares codes (without case and trailing
// blanks): also past the thousand articles one statement asks for, and
// nothing for an article without stock rows. Its date of last cost shows
// as the region writes dates, with its time when it has one.
TEST_F(CargaArticulos, EveryListedArticleShowsItsTotalStockAndLastCostDate) {
    constexpr int kArticulos = 1200;
    // Multiples of 7 get no stock, and multiples of 11 get it under a lower-case code with a
    // trailing blank. Each depot 1 row gets a depot 2 row of -0.5, so article 22, stored as "z0022
    // ", totals 21.5. The single arg() fills both %1 markers and leaves printf's %04d alone,
    // because it replaces only the lowest-numbered marker.
    base().script(
        QStringLiteral("INSERT INTO V_TA_RUBROS VALUES ('   9', 'Muchos');"
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                       " INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, idrubro, fhultimocosto, suspendido)"
                       " SELECT printf('Z%04d', i), 'Tuerca ' || i, '   9',"
                       " CASE WHEN i = 1 THEN '2026-03-02 14:05:09' ELSE '2026-03-02 00:00:00' END, 0 FROM n;"
                       "INSERT INTO STK_STOCK_UDKG (IDARTICULO, IDDEPOSITO, CantidadUd)"
                       " SELECT CASE WHEN i % 11 = 0 THEN printf('z%04d ', i) ELSE printf('Z%04d', i) END, '   1', i"
                       " FROM (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                       " SELECT i FROM n) WHERE i % 7 <> 0;"
                       "INSERT INTO STK_STOCK_UDKG (IDARTICULO, IDDEPOSITO, CantidadUd)"
                       " SELECT IDARTICULO, '   2', -0.5 FROM STK_STOCK_UDKG WHERE IDDEPOSITO = '   1';")
            .arg(kArticulos));
    // Must exceed the 1200 articles; the fixture's limit of 1000 would cut the list short.
    gTopDefault = QStringLiteral("1500");
    FrmConsArticulos& w = abreSinLista();
    cargaCategoria(w, QStringLiteral("9"));
    ASSERT_EQ(w.ListView1->ListItems().Count(), kArticulos);
    int revisados = 0;
    for (int r = 0; r < w.ListView1->topLevelItemCount(); ++r) {
        const QTreeWidgetItem* fila = w.ListView1->topLevelItem(r);
        // The number behind the Z gives back i, from which the expected stock follows: Z0022 gives
        // 22 and so 21.5, Z0014 gives an empty text.
        const int i = fila->text(0).mid(1).toInt();
        const QString esperado = i % 7 == 0 ? QString() : QString::number(i - 0.5);
        EXPECT_EQ(fila->text(10), esperado) << fila->text(0).toStdString();
        if (fila->text(10) == esperado) ++revisados;
    }
    EXPECT_EQ(revisados, kArticulos);
    const QString dia = QDate(2026, 3, 2).toString(Regional::FormatoFechaCorta());
    EXPECT_EQ(item(w, QStringLiteral("Z0001")).SubItems(9), dia + QStringLiteral(" 14:05:09"));
    // Midnight counts as no time, so only the date shows.
    EXPECT_EQ(item(w, QStringLiteral("Z0002")).SubItems(9), dia);
}

}  // namespace
