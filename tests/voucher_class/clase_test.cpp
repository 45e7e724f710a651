/*
 * Checks the parts of ClsCmnCptes that need no database: editor properties, fractions, status-bar
 * texts, duplicate searches and cell colours. The tests build small grids, editors and status bars
 * in memory, call one method and read the widgets back. Where numbers are read from or shown as
 * text, the regional settings are pinned first. Several cases start an output or a property at an
 * odd value, to show whether the method overwrites it or leaves it alone.
 */
#include <gtest/gtest.h>

#include "common/regional.h"
#include "platform/error.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/status_bar.h"
#include "platform/ui/text_box.h"
#include "voucher_class/cls_cmn_cptes.h"

namespace {

// ---- In-cell editor properties ------------------------------------------

struct CasoEditor {
    // The editor's name and the column together choose the expected properties. A pair without an
    // entry of its own expects empty texts and a length of 0.
    const char* editor;
    int columna;
    const char* dataField;
    const char* tag;
    int maxLength;
};

const CasoEditor kCasosEditor[] = {
    {"TxtEdit", 0, "IdTarea", "v_ta_tareas", 4},
    {"TxtEdit", 2, "HorasEstimadas", "", 0},
    {"TxtEdit", 5, "", "", 0},
    {"txtEdit2", 0, "IdArticulo", "v_ma_articulos", 35},  // the basket's editor: case ignored
    {" TxtEdit2 ", 1, "Descripcion", "", 50},             // blanks around the name ignored
    {"TXTAUX1", 5, "IdUnidad", "V_TA_UNIDAD", 4},
    {"txtaux3", 6, "IdDepositoArt", "V_TA_DEPOSITO", 4},
    {"TxtEdit2", 11, "PorcDtoArticulo", "", 0},
    {"TxtEdit2", 12, "Ud_Pr", "V_TA_UNIDAD", 4},
    {"TxtEdit2", 16, "", "", 0},
    {"TxtEdit2", 40, "Impuestos", "", 0},
    {"TxtEdit2", 93, "ITC", "", 0},
    {"TxtEdit3", 0, "OCDescripcion", "MA_CUENTAS/SOLOIMPUTABLES", 200},
    {"TxtEdit3", 2, "OCImporte", "", 0},
    {"TxtEdit3", 3, "", "", 0},
    {"txtFields", 0, "", "", 0},  // a header field: only reset
};

// Runs the one test body below once per row of kCasosEditor, so covering another column takes just
// a new row.
class TextPropiedades : public ::testing::TestWithParam<CasoEditor> {};

TEST_P(TextPropiedades, PropiedadesDeLaColumna) {
    const CasoEditor& c = GetParam();
    Ui::TextBox editor;
    editor.setObjectName(QString::fromUtf8(c.editor));
    // Whatever the editor held before goes.
    editor.setDataField(QStringLiteral("Viejo"));
    editor.setTag(QStringLiteral("V_VIEJA"));
    // Old values are set first because one editor serves many columns: without a reset, a column
    // with no length of its own would keep the 7.
    editor.setMaxLength(7);
    ClsCmnCptes cptes;
    cptes.TextPropiedades(editor, c.columna);
    EXPECT_EQ(editor.DataField(), QString::fromUtf8(c.dataField));
    EXPECT_EQ(editor.Tag(), QString::fromUtf8(c.tag));
    EXPECT_EQ(editor.MaxLength(), c.maxLength);
}

INSTANTIATE_TEST_SUITE_P(Casos, TextPropiedades, ::testing::ValuesIn(kCasosEditor));

// ---- Fractions -------------------------------------------------------------

TEST(NumeroEsFraccion, TextosYNumeros) {
    Regional::Fijacion region(Regional::Ajustes::PuntoDecimal());
    ClsCmnCptes cptes;
    // The value is a QVariant so that texts, doubles and an empty variant go through the same
    // call. Empty or non-numeric text is no fraction.
    struct {
        QVariant valor;
        bool fraccion;
    } casos[] = {
        {QStringLiteral("3"), false},
        {QStringLiteral("2.5"), true},
        {QStringLiteral("3.5"), true},
        {QStringLiteral("-1.25"), true},
        {QStringLiteral("0"), false},
        {QStringLiteral("0.5"), true},
        {QStringLiteral(""), false},
        {QStringLiteral("abc"), false},
        {7.0, false},
        {7.25, true},
        {QVariant(), false},
        // Beyond 16 bits a quantity is still answered, not an overflow.
        {QStringLiteral("32768"), false},
        {QStringLiteral("32768.5"), true},
        {QStringLiteral("-40000"), false},
        {QStringLiteral("1000000.75"), true},
        {2147483648.0, false},
        {1e18, false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(cptes.NumeroEsFraccion(c.valor), c.fraccion) << c.valor.toString().toStdString();
}

TEST(NumeroEsFraccion, SeparadorRegional) {
    Regional::Fijacion region(Regional::Ajustes::ComaDecimal());
    ClsCmnCptes cptes;
    EXPECT_TRUE(cptes.NumeroEsFraccion(QStringLiteral("2,5")));
    // With the comma as decimal mark, the point groups thousands, so this is one thousand and has
    // no fraction.
    EXPECT_FALSE(cptes.NumeroEsFraccion(QStringLiteral("1.000")));
    // A value that is already a number does not pass through text, so the separator does not
    // matter.
    EXPECT_TRUE(cptes.NumeroEsFraccion(2.5));
}

// ---- Status-bar details ----------------------------------------------------

struct Barra {
    Ui::StatusBar barra;
    Barra(std::initializer_list<const char*> claves) {
        // Panels are added in the order of the keys and are numbered from 1, as the stock test
        // shows: its second key, "stock", is panel 2.
        for (const char* clave : claves) barra.Panels().Add(-1, QString::fromLatin1(clave));
    }
    QString texto(int i) { return barra.Panels().Item(i).Text(); }
};

Ui::FlexGrid* grillaConFila(int cols, std::initializer_list<std::pair<int, const char*>> celdas) {
    auto* g = new Ui::FlexGrid;
    g->setCols(cols);
    // A header and two data rows. The cells go to row 2, which is then made the current row, so a
    // method that read a fixed row 1 would find nothing. The caller owns the grid.
    g->setRows(3);
    for (auto [col, texto] : celdas) g->setTextMatrix(2, col, QString::fromUtf8(texto));
    g->setRow(2);
    return g;
}

TEST(MuestraDetalle, TareasYOtrosConceptosEnElPanelCuatro) {
    ClsCmnCptes cptes;
    Barra b{"", "", "", "", ""};
    std::unique_ptr<Ui::FlexGrid> tareas(grillaConFila(24, {{0, " T01 "}, {1, " Soldadura  "}}));
    cptes.MuestraDetalleTareas(*tareas, b.barra);
    // Code and description are trimmed separately and then joined with " - ".
    EXPECT_EQ(b.texto(4), QStringLiteral("T01 - Soldadura"));
    std::unique_ptr<Ui::FlexGrid> otros(grillaConFila(7, {{0, " Flete "}}));
    cptes.MuestraDetalleOtrosConceptos(*otros, b.barra);
    EXPECT_EQ(b.texto(4), QStringLiteral("Flete"));
    // The general method writes the text untouched, blanks included, to the panel it is given.
    cptes.MuestraDetalle(QStringLiteral(" tal cual "), b.barra, 2);
    EXPECT_EQ(b.texto(2), QStringLiteral(" tal cual "));
}

TEST(MuestraDetalle, UnPanelInexistenteEsUnError) {
    ClsCmnCptes cptes;
    Barra b{"", ""};
    std::unique_ptr<Ui::FlexGrid> tareas(grillaConFila(24, {{0, "T01"}}));
    // The bar has two panels and the task detail goes to panel 4. The error reaches the caller
    // here, unlike in the article detail below.
    EXPECT_THROW(cptes.MuestraDetalleTareas(*tareas, b.barra), AppError);
}

TEST(MuestraDetalle, ArticulosConElStockEnElPrimerPanelStock) {
    Regional::Fijacion region(Regional::Ajustes::ComaDecimal());
    ClsCmnCptes cptes;
    std::unique_ptr<Ui::FlexGrid> g(grillaConFila(101, {{0, "A100 "}, {1, " Tornillo"}, {31, "12,5"}}));

    // Keys are unique in a status bar, so the first panel keyed "Stock" is the only one.
    Barra dos{"", "stock", "Stock2"};
    cptes.MuestraDetalleArticulos(*g, dos.barra, 1);
    EXPECT_EQ(dos.texto(1), QStringLiteral("A100 - Tornillo"));
    EXPECT_EQ(dos.texto(2), QStringLiteral("Stock: 12,5"));
    EXPECT_EQ(dos.texto(3), QString());

    Barra sinStock{"", ""};
    // Without a stock panel the detail is still written, and no other panel receives the stock.
    cptes.MuestraDetalleArticulos(*g, sinStock.barra, 2);
    EXPECT_EQ(sinStock.texto(1), QString());
    EXPECT_EQ(sinStock.texto(2), QStringLiteral("A100 - Tornillo"));

    // Errors are passed over: a missing detail panel still shows the stock.
    Barra soloStock{"Stock"};
    cptes.MuestraDetalleArticulos(*g, soloStock.barra, 9);
    EXPECT_EQ(soloStock.texto(1), QStringLiteral("Stock: 12,5"));
}

// ---- Duplicate rows and colours ---------------------------------------------

TEST(Repetidos, BuscanElCodigoSinMayusculasNiBlancos) {
    ClsCmnCptes cptes;
    Ui::FlexGrid g;
    g.setCols(3);
    g.setRows(4);
    g.setTextMatrix(0, 0, QStringLiteral("Código"));
    g.setTextMatrix(1, 0, QStringLiteral("TORN-01"));
    // Row 2 is left without a code, so the search has to go past an empty row to reach this one.
    g.setTextMatrix(3, 0, QStringLiteral("  torn-01"));

    qint32 encontrada = -7;
    // The third argument is a row to leave out, usually the one being edited; 0 leaves out no data
    // row.
    EXPECT_TRUE(cptes.ArticuloRepetido(g, QStringLiteral("torn-01 "), 0, encontrada));
    EXPECT_EQ(encontrada, 1);
    // With row 1 left out, the search goes on and finds the same code at row 3.
    EXPECT_TRUE(cptes.ArticuloRepetido(g, QStringLiteral("TORN-01"), 1, encontrada));
    EXPECT_EQ(encontrada, 3);
    encontrada = -7;
    EXPECT_FALSE(cptes.TareaRepetida(g, QStringLiteral("X"), 0, encontrada));
    // When nothing is found the output keeps its old value, so callers have to look at the result
    // first.
    EXPECT_EQ(encontrada, -7);
    // The header row is no data row for the duplicate search...
    EXPECT_FALSE(cptes.OtrosConceptosRepetidos(g, QStringLiteral("código"), 0, encontrada));
    // ...but it is for ExisteEnGrid.
    EXPECT_TRUE(cptes.ExisteEnGrid(g, QStringLiteral("CÓDIGO")));
    EXPECT_TRUE(cptes.ExisteEnGrid(g, QStringLiteral("Torn-01")));
    EXPECT_FALSE(cptes.ExisteEnGrid(g, QStringLiteral("otro")));
}

TEST(Repetidos, GrillasDeMasDe32767Filas) {
    ClsCmnCptes cptes;
    Ui::FlexGrid g;
    g.setCols(1);
    g.setRows(40000);
    // The one filled row is the last, beyond the signed 16-bit range, so the search must cover the
    // whole grid with a wider counter.
    g.setTextMatrix(39999, 0, QStringLiteral("ULTIMO"));
    qint32 encontrada = 0;
    EXPECT_TRUE(cptes.ArticuloRepetido(g, QStringLiteral("ultimo"), 0, encontrada));
    EXPECT_EQ(encontrada, 39999);
    EXPECT_TRUE(cptes.ExisteEnGrid(g, QStringLiteral("ULTIMO")));
}

TEST(Colores, PintarFilaYColumna) {
    ClsCmnCptes cptes;
    Ui::FlexGrid g;
    g.setCols(3);
    g.setRows(4);
    g.setRow(1);
    g.setCol(2);
    int celdas = 0;  // cell events while the row is painted: one move at most
    const auto entra = QObject::connect(&g, &Ui::FlexGrid::EnterCell, [&celdas] { ++celdas; });
    cptes.PintarFila(3, g, ClsCmnCptes::ColorResumen);
    QObject::disconnect(entra);
    // Painting moves the current cell to the row once at most. Stepping through the cells one by
    // one would fire EnterCell for each and run whatever is connected to it.
    EXPECT_LE(celdas, 1);
    EXPECT_EQ(g.Row(), 3);
    // The current row moves to the painted one, but the column stays where it was.
    EXPECT_EQ(g.Col(), 2);
    for (int c = 0; c < 3; ++c) {
        g.setCol(c);
        EXPECT_EQ(g.CellBackColor(), ClsCmnCptes::ColorResumen);
    }

    g.setRow(2);
    // -1 for both ends means the whole column, header included. The current row is kept and the
    // column moves to the painted one.
    cptes.PintarColuma(1, g, -1, -1, ClsCmnCptes::ColorGrupo);
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(g.Col(), 1);
    for (int f = 0; f < 4; ++f) {
        g.setRow(f);
        EXPECT_EQ(g.CellBackColor(), ClsCmnCptes::ColorGrupo) << f;
    }
    // Errors are passed over: rows beyond the grid are skipped.
    g.setRow(1);
    // Rows 2 to 9 are asked for, but the grid ends at row 3. Row 3 is still painted and the
    // current row comes back to 1.
    cptes.PintarColuma(0, g, 2, 9, ClsCmnCptes::ColorFinal);
    EXPECT_EQ(g.Row(), 1);
    g.setCol(0);
    g.setRow(3);
    EXPECT_EQ(g.CellBackColor(), ClsCmnCptes::ColorFinal);
}

}  // namespace
