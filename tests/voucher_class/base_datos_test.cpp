/*
 * Runs ClsCmnCptes against a test database and grid widgets, from the settings it reads to the
 * rows it writes. The usual path is to store settings or rows, create the object, call a method
 * and compare results, output arguments, grid cells or stored rows. Order matters: some settings
 * are read when the object is created and others when a method runs, and the answer to an error
 * box is queued before the call that fails. Tests also work through globals such as gListaTotales,
 * gMaderera and gUsuarioLogeado. An empty list of boxes shows that no error was reported.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QFont>
#include <QWidget>
#include <array>
#include <memory>

#include "common/conversiones.h"
#include "common/globals.h"
#include "common/regional.h"
#include "common/statement_builder.h"
#include "platform/error.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/tab_control.h"
#include "platform/ui/text_box.h"
#include "platform/ui/twips.h"
#include "support/base_conectada.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"
#include "voucher_class/cls_cmn_cptes.h"
#include "voucher_class/lista_totales.h"

namespace {

// Adds nothing to its base; the separate name gives these tests their own suite, while members
// such as db_ and dialogos_ are inherited.
class BaseCptes : public BaseConectada {};

// ---- Settings read at creation ---------------------------------------------

TEST_F(BaseCptes, AjustesAlCrear) {
    // Pins the decimal comma, without which "10,5" and "40,75" below could be read differently on
    // a machine with other regional settings.
    Regional::Fijacion region(Regional::Ajustes::ComaDecimal());
    {
        // The inner block ends this object before any setting is stored, so it shows the defaults:
        // a length of 100, a rate of 0 and no entries.
        ClsCmnCptes sinAjustes;
        EXPECT_EQ(sinAjustes.gLenDesc, 100);
        EXPECT_EQ(sinAjustes.porcentajeIVA(), 0);
        EXPECT_FALSE(sinAjustes.generaAsientos());
        EXPECT_EQ(sinAjustes.ultimoAsiento(), 0);
    }
    setting(QStringLiteral("PIVA"), QStringLiteral("21"));
    setting(QStringLiteral("PIVARec"), QStringLiteral("10,5"));
    setting(QStringLiteral("AsientosXStock"), QStringLiteral("si"));
    setting(QStringLiteral("LenDescripcion"), QStringLiteral("40,75"));
    ClsCmnCptes cptes;
    EXPECT_EQ(cptes.porcentajeIVA(), 21);
    EXPECT_EQ(cptes.porcentajeIVARec(), 10.5);
    EXPECT_TRUE(cptes.generaAsientos());
    // The length is a whole number and the fraction is cut, not rounded: "40,75" gives 40, where
    // rounding would give 41.
    EXPECT_EQ(cptes.gLenDesc, 40);
    // A change reaches only objects created afterwards.
    setting(QStringLiteral("PIVA"), QStringLiteral("10"));
    EXPECT_EQ(cptes.porcentajeIVA(), 21);
}

TEST_F(BaseCptes, AsientosSoloConSIExacto) {
    // Lower-case "si" was accepted above, so case is ignored, but blanks are not trimmed: "SI "
    // with its trailing blank counts as no.
    for (const char* valor : {"SI ", "S", "NO", ""}) {
        setting(QStringLiteral("AsientosXStock"), QString::fromLatin1(valor));
        // A fresh object for each value is needed, since the setting is read at creation and an
        // older object would keep the earlier answer.
        EXPECT_FALSE(ClsCmnCptes().generaAsientos()) << valor;
    }
}

TEST_F(BaseCptes, LargoDeDescripcion) {
    // Empty text, zero and text that is no number fall back to 100. A leading blank is harmless,
    // and 32767, the top of the signed 16-bit range, is still accepted.
    struct {
        const char* valor;
        int largo;
    } casos[] = {{"", 100}, {"0", 100}, {"abc", 100}, {"40", 40}, {" 60", 60}, {"32767", 32767}};
    for (const auto& c : casos) {
        setting(QStringLiteral("LenDescripcion"), QString::fromLatin1(c.valor));
        EXPECT_EQ(ClsCmnCptes().gLenDesc, c.largo) << c.valor;
    }
    // 40000 is past 32767. The constructor throws instead of wrapping the value or falling back to
    // 100, so no object exists after the failure.
    setting(QStringLiteral("LenDescripcion"), QStringLiteral("40000"));
    try {
        ClsCmnCptes fuera;
        FAIL() << "no overflow";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), AppError::Overflow);
    }
}

// ---- Automatic lots ---------------------------------------------------------

TEST_F(BaseCptes, LoteAutomatico) {
    ClsCmnCptes cptes;
    // With no lots stored the numbering starts at 1, and the number comes back as plain text
    // without padding.
    EXPECT_EQ(cptes.ObtieneLoteAutomatico(), QStringLiteral("1"));
    // Lots typed by users do not count; automatic ones are right-aligned.
    exec(QStringLiteral("INSERT INTO V_MV_STOCK (NroLote) VALUES ('L-900'), (NULL)"));
    EXPECT_EQ(cptes.ObtieneLoteAutomatico(), QStringLiteral("1"));
    // Automatic lots fill 25 characters with blanks on the left. At one common width, text order
    // agrees with number order, because a blank sorts before the digits.
    const auto lote = [](int n) { return QString::number(n).rightJustified(25, QLatin1Char(' ')); };
    exec(QStringLiteral("INSERT INTO V_MV_STOCK (NroLote) VALUES ('%1'), ('%2'), ('%3')")
             .arg(lote(9), lote(41), lote(7)));
    // The highest number counts, not the last one inserted: the rows are 9, 41 and 7, and the next
    // lot is 41 + 1 = 42.
    EXPECT_EQ(cptes.ObtieneLoteAutomatico(), QStringLiteral("42"));
    exec(QStringLiteral("INSERT INTO V_MV_STOCK (NroLote) VALUES ('%1')").arg(lote(99999)));
    // One more digit changes nothing: 99999 is followed by 100000, although as unpadded text
    // "100000" would sort before "99999".
    EXPECT_EQ(cptes.ObtieneLoteAutomatico(), QStringLiteral("100000"));
}

// ---- Grid layout through the class -----------------------------------------

struct VentanaGrilla {
    // Declared first, so it is built before the grid and the editor that receive its address and
    // destroyed after them. In another order the window could try to delete children that are
    // plain members.
    QWidget ventana;
    Ui::FlexGrid grilla{&ventana};
    Ui::TextBox editor{&ventana};
    VentanaGrilla() {
        // The font is fixed because column widths are compared with text measured in this same
        // window.
        ventana.setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
        grilla.setWidth(90000);
        editor.setObjectName(QStringLiteral("txtEdit2"));
    }
    // Expected widths are measured from a run of n letters X, not written as numbers, so they
    // follow the font metrics of the machine that runs the test.
    int w(int n) const { return Ui::TextWidth(ventana, QString(n, QLatin1Char('X'))); }
    // A column counts as visible when its width is above 0. The sorted set lets a whole layout be
    // compared in a single expectation.
    std::set<int> visibles() const {
        std::set<int> out;
        for (int c = 0; c < grilla.Cols(); ++c)
            if (grilla.ColWidth(c) > 0) out.insert(c);
        return out;
    }
};

TEST_F(BaseCptes, InicializaGridsLeeSistemaYAjustes) {
    // The blanks and mixed case in ' Stock ' are deliberate: PE still has to be laid out as a
    // stock type.
    exec(
        QStringLiteral("INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, SISTEMA) VALUES ('PE', 1, ' Stock '), "
                       "('IR', 1, 'VENTAS'), ('OT', 1, 'VENTAS')"));
    setting(QStringLiteral("PideDepositoEnCptes"), QStringLiteral("SI"));
    setting(QStringLiteral("NombreArticulos"), QStringLiteral("artículo"));
    setting(QStringLiteral("V_DescuentoPorArticulos"), QStringLiteral("SI"));
    ClsCmnCptes cptes;
    VentanaGrilla v;

    // The consumption report: no type, so neither stock nor sales.
    cptes.InicializaGrids(nullptr, &v.grilla, nullptr, nullptr, &v.editor, nullptr, v.ventana, QString());
    // This is the reference layout for the cases below, which are easiest to read as columns added
    // to it or taken from it.
    EXPECT_EQ(v.visibles(), (std::set<int>{0, 1, 5, 6, 7, 14, 18, 33, 40, 63, 97}));
    // The heading comes from NombreArticulos with its first letter raised: "artículo" becomes
    // "Artículo".
    EXPECT_EQ(v.grilla.TextMatrix(0, 0), QStringLiteral("Artículo"));

    // A stock type: found by its code fitted to 4 characters.
    cptes.InicializaGrids(nullptr, &v.grilla, nullptr, nullptr, &v.editor, nullptr, v.ventana, QStringLiteral("PE"));
    // Against the layout without a type, a stock type loses columns 14, 18 and 40 and gains none.
    EXPECT_EQ(v.visibles(), (std::set<int>{0, 1, 5, 6, 7, 33, 63, 97}));
    EXPECT_EQ(v.grilla.ColWidth(1), v.w(39) + v.w(11) - 480);

    // The basket of the article lookup: a sales type with line discount.
    cptes.InicializaGrids(nullptr, &v.grilla, nullptr, nullptr, &v.editor, nullptr, v.ventana, QStringLiteral("IR"));
    // Against the layout without a type, the sales type gains column 11, the line discount
    // switched on by V_DescuentoPorArticulos.
    EXPECT_EQ(v.visibles(), (std::set<int>{0, 1, 5, 6, 7, 11, 14, 18, 33, 40, 63, 97}));
    EXPECT_EQ(v.grilla.ColWidth(11), v.w(5));

    // Work orders never ask for a depot; amounts follow their setting.
    setting(QStringLiteral("NoMostrarImportesEnOT"), QStringLiteral("si"));
    // The setting was stored after cptes was created and still takes effect, so the layout reads
    // it on the call, unlike the rates, which are kept from creation.
    cptes.InicializaGrids(nullptr, &v.grilla, nullptr, nullptr, &v.editor, nullptr, v.ventana, QStringLiteral("OT"));
    // Against the sales type, column 6, the depot, is gone, and so are 14 and 18, the columns that
    // the amounts setting hides.
    EXPECT_EQ(v.visibles(), (std::set<int>{0, 1, 5, 7, 11, 33, 40, 63, 97}));

    // The lumber-yard measures of a sales type follow the start-up flag.
    gMaderera = true;
    cptes.InicializaGrids(nullptr, &v.grilla, nullptr, nullptr, &v.editor, nullptr, v.ventana, QStringLiteral("IR"));
    // The flag is global, so it goes back to false before the checks; otherwise the next layout
    // and later tests would also show the measures.
    gMaderera = false;
    // Against the plain sales layout, the flag adds columns 3, 4, 8, 12, 13 and 87 and removes 14.
    EXPECT_EQ(v.visibles(), (std::set<int>{0, 1, 3, 4, 5, 6, 7, 8, 11, 12, 13, 18, 33, 40, 63, 87, 97}));

    // An unknown type, even one with an apostrophe, lays out the plain grid.
    cptes.InicializaGrids(nullptr, &v.grilla, nullptr, nullptr, nullptr, nullptr, v.ventana, QStringLiteral("O'X"));
    // The same columns as with no type at all. This call also passes no editor, which the layout
    // accepts.
    EXPECT_EQ(v.visibles(), (std::set<int>{0, 1, 5, 6, 7, 14, 18, 33, 40, 63, 97}));
    // A statement broken by the apostrophe would have been reported in a box, so the empty list
    // shows that the code was looked up as plain text.
    EXPECT_TRUE(dialogos_->boxes().empty());
}

// ---- Line limits and counts -------------------------------------------------

Ui::FlexGrid* grillaCon(int cols, std::initializer_list<const char*> codigos) {
    // The grid has no parent, so the caller owns it; the tests wrap the pointer in a unique_ptr.
    auto* g = new Ui::FlexGrid;
    g->setCols(cols);
    // One row more than the codes, because row 0 is the header. The codes therefore start at row
    // 1, and a blank one makes a row that is not counted.
    g->setRows(int(codigos.size()) + 1);
    int fila = 1;
    for (const char* codigo : codigos) g->setTextMatrix(fila++, 0, QString::fromUtf8(codigo));
    return g;
}

TEST_F(BaseCptes, LimiteDeLineas) {
    ClsCmnCptes cptes;
    // The blank third row is not counted, so this grid gives 3 lines. With 13 articles and 2 other
    // concepts the voucher uses 3 + 13 + 2 = 18.
    std::unique_ptr<Ui::FlexGrid> tareas(grillaCon(24, {"T1", "T2", "  ", "T3"}));
    std::unique_ptr<Ui::FlexGrid> articulos(
        grillaCon(101, {"A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8", "A9", "A10", "A11", "A12", "A13"}));
    std::unique_ptr<Ui::FlexGrid> otros(grillaCon(7, {"O1", "O2"}));
    // Both start at -1, a value no count can give, so the checks can tell an output that was set
    // from one that was left alone.
    qint32 lineas = -1, usadas = -1;

    // No row for the type and letter: no limit.
    EXPECT_TRUE(cptes.ValidaCantidadLineasCpte(QStringLiteral("FC"), QStringLiteral("A"), tareas.get(), articulos.get(),
                                               otros.get(), lineas, usadas, 100, false));
    EXPECT_EQ(lineas, 0);
    // Without a limit the grids are not counted, and the used lines keep their old value.
    EXPECT_EQ(usadas, -1);

    // The lowest ID wins, whatever workstation it names.
    exec(
        QStringLiteral("INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, USUARIO, CANTLINEAS) VALUES "
                       "('FC', 'A', 'PC|YO', 20), ('FC', 'A', NULL, 5), ('FC', 'B', NULL, 0)"));
    // The eighth argument is the number of lines about to be added: 18 used + 2 new = 20, which
    // just fits the limit of 20.
    EXPECT_TRUE(cptes.ValidaCantidadLineasCpte(QStringLiteral("FC"), QStringLiteral("A"), tareas.get(), articulos.get(),
                                               otros.get(), lineas, usadas, 2, false));
    EXPECT_EQ(lineas, 20);
    EXPECT_EQ(usadas, 18);
    // One line more gives 18 + 3 = 21, above the limit of 20, so the answer is no.
    EXPECT_FALSE(cptes.ValidaCantidadLineasCpte(QStringLiteral("FC"), QStringLiteral("A"), tareas.get(),
                                                articulos.get(), otros.get(), lineas, usadas, 3, false));
    // Absent grids count nothing.
    EXPECT_TRUE(cptes.ValidaCantidadLineasCpte(QStringLiteral("FC"), QStringLiteral("A"), nullptr, articulos.get(),
                                               nullptr, lineas, usadas, 7, false));
    // Just the 13 articles count here, and 13 + 7 = 20 again lands exactly on the limit.
    EXPECT_EQ(usadas, 13);

    // A limit of 0 is no limit.
    usadas = -1;
    // The 1000 extra lines would break any real limit in these rows, so a yes shows that 0
    // switches the check off.
    EXPECT_TRUE(cptes.ValidaCantidadLineasCpte(QStringLiteral("FC"), QStringLiteral("B"), tareas.get(), articulos.get(),
                                               otros.get(), lineas, usadas, 1000, false));
    EXPECT_EQ(lineas, 0);
    EXPECT_EQ(usadas, -1);

    // An earlier limit is used without reading.
    lineas = 18;
    // The last argument asks to keep the limit passed in. Letter B has a stored limit of 0, so a
    // fresh read would have replaced the 18.
    EXPECT_TRUE(cptes.ValidaCantidadLineasCpte(QStringLiteral("FC"), QStringLiteral("B"), tareas.get(), articulos.get(),
                                               otros.get(), lineas, usadas, 0, true));
    EXPECT_EQ(lineas, 18);

    // A letter with an apostrophe neither breaks nor changes the statement.
    EXPECT_TRUE(cptes.ValidaCantidadLineasCpte(QStringLiteral("FC"), QStringLiteral("A' OR '1'='1"), tareas.get(),
                                               articulos.get(), otros.get(), lineas, usadas, 999, false));
    // The whole text is compared as a letter and matches no row, which gives no limit. Had the OR
    // been run, the first row's limit of 20 would have refused 999 more lines.
    EXPECT_EQ(lineas, 0);
    EXPECT_TRUE(dialogos_->boxes().empty());
}

TEST_F(BaseCptes, ComprobanteElectronicoSinLimiteNiLectura) {
    // With the table gone, any attempt to read the limit would fail and raise a box, so the clean
    // result below proves that nothing was read.
    exec(QStringLiteral("DROP TABLE TA_CONFIG_IMP_CPTE"));
    ClsCmnCptes cptes;
    cptes.esElectronica = true;
    std::unique_ptr<Ui::FlexGrid> articulos(grillaCon(101, {"A1", "A2"}));
    qint32 lineas = 5, usadas = -1;
    EXPECT_TRUE(cptes.ValidaCantidadLineasCpte(QStringLiteral("FC"), QStringLiteral("A"), nullptr, articulos.get(),
                                               nullptr, lineas, usadas, 100, false));
    // The limit of 5 passed in is cleared to 0, while the used lines stay at -1: an electronic
    // voucher is answered before any counting.
    EXPECT_EQ(lineas, 0);
    EXPECT_EQ(usadas, -1);
    EXPECT_TRUE(dialogos_->boxes().empty());

    // Without the table, a failing read is reported and the check says no.
    cptes.esElectronica = false;
    // The answer is queued before the call, because the error box opens inside it. Abort ends the
    // check, and the result is then no, not the yes given for a missing limit.
    dialogos_->answer(Ui::vbAbort);
    EXPECT_FALSE(cptes.ValidaCantidadLineasCpte(QStringLiteral("FC"), QStringLiteral("A"), nullptr, articulos.get(),
                                                nullptr, lineas, usadas, 0, false));
    ASSERT_EQ(dialogos_->boxes().size(), 1u);
}

TEST_F(BaseCptes, LimiteDeLineasMasAllaDe16Bits) {
    exec(QStringLiteral("INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, CANTLINEAS) VALUES ('RM', 'R', 40000)"));
    ClsCmnCptes cptes;
    Ui::FlexGrid articulos;
    articulos.setCols(8);
    // 40000 rows are a header and 39999 articles, more than a signed 16-bit counter can hold.
    articulos.setRows(40000);
    for (int f = 1; f < 40000; ++f) articulos.setTextMatrix(f, 0, QStringLiteral("A"));
    qint32 lineas = 0, usadas = 0;
    // 39999 used + 1 new = 40000 reaches the limit without passing it.
    EXPECT_TRUE(cptes.ValidaCantidadLineasCpte(QStringLiteral("RM"), QStringLiteral("R"), nullptr, &articulos, nullptr,
                                               lineas, usadas, 1, false));
    EXPECT_EQ(lineas, 40000);
    EXPECT_EQ(usadas, 39999);
    // 39999 + 2 = 40001 is one too many. The last argument reuses the limit of 40000 left in
    // lineas by the call before.
    EXPECT_FALSE(cptes.ValidaCantidadLineasCpte(QStringLiteral("RM"), QStringLiteral("R"), nullptr, &articulos, nullptr,
                                                lineas, usadas, 2, true));

    qint32 t = -1, a = -1, o = -1;
    double unidades = -1;
    // The item count has to cover the same range, both in its return value and in the article
    // output.
    EXPECT_EQ(cptes.CuentaItems(nullptr, &articulos, nullptr, t, a, o, unidades), 39999);
    EXPECT_EQ(a, 39999);
    EXPECT_TRUE(dialogos_->boxes().empty());
}

TEST_F(BaseCptes, CuentaItems) {
    Regional::Fijacion region(Regional::Ajustes::ComaDecimal());
    ClsCmnCptes cptes;
    std::unique_ptr<Ui::FlexGrid> tareas(grillaCon(24, {"T1", " "}));
    std::unique_ptr<Ui::FlexGrid> articulos(grillaCon(101, {"A1", "", "A2", "A3"}));
    // Column 7 holds the quantity. Blanks around it are ignored, and the decimal comma pinned
    // above makes this 1.5.
    articulos->setTextMatrix(1, 7, QStringLiteral(" 1,5 "));
    articulos->setTextMatrix(2, 7, QStringLiteral("100"));  // a row without code does not count
    articulos->setTextMatrix(3, 7, QStringLiteral("2,25"));
    // Text that is no number adds 0 units, but its row has a code and still counts as an article.
    articulos->setTextMatrix(4, 7, QStringLiteral("x"));
    qint32 t = -1, a = -1, o = -1;
    double unidades = -1;
    // 1 task + 3 articles + 0 other concepts = 4. The blank task and the article without a code
    // are left out.
    EXPECT_EQ(cptes.CuentaItems(tareas.get(), articulos.get(), nullptr, t, a, o, unidades), 4);
    EXPECT_EQ(t, 1);
    EXPECT_EQ(a, 3);
    // A missing grid sets its count to 0; it does not leave the -1 in place.
    EXPECT_EQ(o, 0);
    // 1.5 + 2.25 + 0 = 3.75; the 100 belongs to the row without a code.
    EXPECT_DOUBLE_EQ(unidades, 3.75);
}

// ---- Totals grid ---------------------------------------------------------------

struct Totales {
    // The tab order is fixed by the constructor: 0 for tasks, 1 for articles and 2 for other
    // concepts. Tests hide a section by hiding the tab at that index.
    Ui::TabControl tabs;
    Ui::FlexGrid tareas, articulos, otros, totales;
    Totales() {
        for (const char* caption : {"Tareas", "Artículos", "Otros Conceptos"})
            tabs.addTab(new QWidget, QString::fromUtf8(caption));
        // The three columns take the name, the number of lines and the quantity. The 5 rows are
        // just a starting size, since a totals run sets its own number of rows.
        totales.setCols(3);
        totales.setRows(5);
        tareas.setCols(24);
        articulos.setCols(101);
        otros.setCols(7);
    }
    long color(int fila, int col = 0) {
        // CellBackColor answers for the current cell, so reading a colour moves the grid's current
        // row and column.
        totales.setRow(fila);
        totales.setCol(col);
        return totales.CellBackColor();
    }
    QString celda(int fila, int col) { return totales.TextMatrix(fila, col); }
    // Article rows of a code, a grouping key in column `columnaGrupo` and a quantity.
    void articulosCon(int columnaGrupo, std::initializer_list<std::array<const char*, 3>> filas) {
        // Sizes the grid to the list plus its header row, so no empty rows are left at the end.
        articulos.setRows(int(filas.size()) + 1);
        int f = 1;
        for (const auto& [codigo, grupo, cantidad] : filas) {
            articulos.setTextMatrix(f, 0, QString::fromUtf8(codigo));
            articulos.setTextMatrix(f, columnaGrupo, QString::fromUtf8(grupo));
            // The row number advances here, in the last of the three writes; any earlier and one
            // line's cells would be spread over two rows.
            articulos.setTextMatrix(f++, 7, QString::fromUtf8(cantidad));
        }
    }
};

TEST_F(BaseCptes, TotalizadorPorRubro) {
    exec(
        QStringLiteral("INSERT INTO V_TA_RUBROS (IdRubro, Descripcion) VALUES ('1', 'Ferretería'), "
                       "('2', 'Electricidad')"));
    Regional::Fijacion region(Regional::Ajustes::ComaDecimal());
    ClsCmnCptes cptes;
    Totales t;
    // Row 3 is left empty on purpose: the task total below is 2, so a row without a code is not
    // counted.
    t.tareas.setRows(4);
    t.tareas.setTextMatrix(1, 0, QStringLiteral("T1"));
    t.tareas.setTextMatrix(1, 2, QStringLiteral("0:45"));
    t.tareas.setTextMatrix(2, 0, QStringLiteral("T2"));
    t.tareas.setTextMatrix(2, 2, QStringLiteral("0:45"));
    // Column 25 holds the category. Category 1 sums 2 + 3 = 5, category 2 has 1.5, and the article
    // total is 6.5.
    t.articulosCon(25, {{"A1", "1", "2"}, {"A2", "2", "1,5"}, {"A3", "1", "3"}});
    t.otros.setRows(2);
    t.otros.setTextMatrix(1, 0, QStringLiteral("Flete"));

    // The two flags choose the grouping: true, false groups by category and false, true by type.
    // With both false, articles are grouped by their code.
    cptes.TotalizadorControl(&t.tareas, &t.articulos, &t.otros, t.totales, t.tabs, true, false);

    // Tasks: minutes are not carried into hours.
    EXPECT_EQ(t.celda(1, 0), QStringLiteral("Tareas"));
    EXPECT_EQ(t.celda(1, 1), QStringLiteral("2"));
    // 45 + 45 minutes give "0:90"; carrying them over would give "1:30".
    EXPECT_EQ(t.celda(1, 2), QStringLiteral("0:90"));
    EXPECT_EQ(t.color(1), ClsCmnCptes::ColorResumen);
    // Articles and their categories: entry 0, then 1 and 2.
    EXPECT_EQ(t.celda(2, 0), QStringLiteral("Artículos"));
    EXPECT_EQ(t.celda(2, 1), QStringLiteral("3"));
    EXPECT_EQ(t.celda(2, 2), QStringLiteral("6,5"));
    EXPECT_EQ(t.celda(3, 0), QStringLiteral("-"));
    // Entry 0 gathers lines without a category. There are none here, so its quantity is left empty
    // instead of showing 0.
    EXPECT_EQ(t.celda(3, 2), QString());
    EXPECT_EQ(t.celda(4, 0), QStringLiteral("1-Ferretería"));
    EXPECT_EQ(t.celda(4, 2), QStringLiteral("5"));
    EXPECT_EQ(t.celda(5, 0), QStringLiteral("2-Electricidad"));
    EXPECT_EQ(t.celda(5, 2), QStringLiteral("1,5"));
    EXPECT_EQ(t.color(4, 2), ClsCmnCptes::ColorGrupo);
    // Other concepts, then the empty blue row.
    EXPECT_EQ(t.celda(6, 0), QStringLiteral("Otros Conceptos"));
    EXPECT_EQ(t.celda(6, 1), QStringLiteral("1"));
    // Header, tasks, articles, three groups, other concepts and the closing row make 8.
    EXPECT_EQ(t.totales.Rows(), 8);
    EXPECT_EQ(t.color(7, 1), ClsCmnCptes::ColorFinal);

    ASSERT_EQ(gListaTotales.size(), 3);
    // The search trims the key and returns its place in the list. Entry 0 is the "-" group, so
    // category 2 is at place 2, and an unknown key gives -1.
    EXPECT_EQ(ModGlobal::BuscaClaveEnLista(QStringLiteral(" 2")), 2);
    EXPECT_EQ(ModGlobal::BuscaClaveEnLista(QStringLiteral("9")), -1);
    EXPECT_TRUE(dialogos_->boxes().empty());
}

TEST_F(BaseCptes, TotalizadorPorTipo) {
    exec(QStringLiteral(
        "INSERT INTO V_TA_TIPOARTICULO (IDTIPO, DESCRIPCION) VALUES ('1', 'Servicio'), ('2', 'Comercial')"));
    ClsCmnCptes cptes;
    Totales t;
    // With tabs 0 and 2 hidden, their sections are not written, and the article summary moves up
    // to row 1.
    t.tabs.setTabVisible(0, false);
    t.tabs.setTabVisible(2, false);
    // Column 24 holds the type. " 2" and "2 " are trimmed into one group of 4 + 2 = 6, and the
    // empty type goes to entry 0 with 1.
    t.articulosCon(24, {{"A1", " 2", "4"}, {"A2", "", "1"}, {"A3", "2 ", "2"}});
    cptes.TotalizadorControl(&t.tareas, &t.articulos, &t.otros, t.totales, t.tabs, false, true);
    EXPECT_EQ(t.celda(1, 2), QStringLiteral("7"));
    EXPECT_EQ(t.celda(2, 0), QStringLiteral("-"));
    EXPECT_EQ(t.celda(2, 2), QStringLiteral("1"));
    EXPECT_EQ(t.celda(3, 0), QStringLiteral("2-Comercial"));
    EXPECT_EQ(t.celda(3, 2), QStringLiteral("6"));
    // Header, articles, "-", one type and the closing row make 5. Type 1 has a description but no
    // lines, so it gets no row.
    EXPECT_EQ(t.totales.Rows(), 5);
    EXPECT_TRUE(dialogos_->boxes().empty());
}

TEST_F(BaseCptes, TotalizadorConLaVistaDeDescripcionesFallando) {
    // Removing the view makes the description look-ups fail while the grid data itself stays good.
    exec(QStringLiteral("DROP TABLE V_TA_RUBROS"));
    ClsCmnCptes cptes;
    Totales t;
    t.tabs.setTabVisible(0, false);
    t.articulosCon(25, {{"A1", "1", "2"}, {"A2", "2", "3"}});

    // Going on past each failed look-up writes every group without its description.
    dialogos_->answers({Ui::vbIgnore, Ui::vbIgnore, Ui::vbIgnore});
    cptes.TotalizadorControl(&t.tareas, &t.articulos, &t.otros, t.totales, t.tabs, true, false);
    // Three boxes for three group rows: the look-up fails for the "-" entry too.
    EXPECT_EQ(dialogos_->boxes().size(), 3u);
    EXPECT_EQ(t.celda(2, 0), QStringLiteral("-"));
    EXPECT_EQ(t.celda(3, 0), QStringLiteral("1-"));
    EXPECT_EQ(t.celda(4, 0), QStringLiteral("2-"));
    // The sums come from the grid and not from the view, so category 2 keeps its 3 units.
    EXPECT_EQ(t.celda(4, 2), QStringLiteral("3"));
    EXPECT_EQ(t.celda(5, 0), QStringLiteral("Otros Conceptos"));
    EXPECT_EQ(t.totales.Rows(), 7);
    EXPECT_EQ(t.color(6), ClsCmnCptes::ColorFinal);

    // Leaving at the first one keeps the grid as far as it was written.
    dialogos_->answer(Ui::vbAbort);
    // The second run starts the same grid over: row 1 is the article summary again, and the rows
    // of the first run are gone.
    cptes.TotalizadorControl(&t.tareas, &t.articulos, &t.otros, t.totales, t.tabs, true, false);
    // The list of boxes keeps growing: 3 from the first run and 1 from this one.
    EXPECT_EQ(dialogos_->boxes().size(), 4u);
    EXPECT_EQ(t.celda(1, 0), QStringLiteral("Artículos"));
    // Header, articles and the group row that was being written when the look-up failed. The
    // closing row is never reached, so its colour is missing.
    EXPECT_EQ(t.totales.Rows(), 3);
    EXPECT_NE(t.color(2), ClsCmnCptes::ColorFinal);
}

TEST_F(BaseCptes, TotalizadorDeHorasConSeparadorPunto) {
    // With "." the hours come as decimal hours and nothing is split: 0:0.
    const auto previo = ModGlobal::LeeSeparadorHora;
    // The separator is read through a replaceable function, so the test can swap it. The previous
    // one is put back before the checks, or later tests would total hours without splitting them.
    ModGlobal::LeeSeparadorHora = [] { return QStringLiteral("."); };
    ClsCmnCptes cptes;
    Totales t;
    t.tabs.setTabVisible(1, false);
    t.tabs.setTabVisible(2, false);
    t.tareas.setRows(3);
    for (int f = 1; f <= 2; ++f) {
        t.tareas.setTextMatrix(f, 0, QStringLiteral("T%1").arg(f));
        // The same times added up to "0:90" in the category test; only the separator differs here.
        t.tareas.setTextMatrix(f, 2, QStringLiteral("0:45"));
    }
    cptes.TotalizadorControl(&t.tareas, &t.articulos, &t.otros, t.totales, t.tabs, false, false);
    ModGlobal::LeeSeparadorHora = previo;
    // The tasks are still counted; the separator affects just the hours.
    EXPECT_EQ(t.celda(1, 1), QStringLiteral("2"));
    EXPECT_EQ(t.celda(1, 2), QStringLiteral("0:0"));
}

TEST_F(BaseCptes, TotalizadorSinPestanasVisibles) {
    ClsCmnCptes cptes;
    Totales t;
    for (int i = 0; i < 3; ++i) t.tabs.setTabVisible(i, false);
    cptes.TotalizadorControl(&t.tareas, &t.articulos, &t.otros, t.totales, t.tabs, false, false);
    // The grid shrinks from its 5 starting rows to 2, the header and the closing row, which is
    // painted even with nothing to total.
    EXPECT_EQ(t.totales.Rows(), 2);
    EXPECT_EQ(t.color(1, 2), ClsCmnCptes::ColorFinal);
}

TEST_F(BaseCptes, TotalizadorPorCodigoNombraElGrupoPorSuDescripcion) {
    ClsCmnCptes cptes;
    Totales t;
    t.tabs.setTabVisible(0, false);
    t.tabs.setTabVisible(2, false);
    t.articulos.setRows(3);
    t.articulos.setTextMatrix(1, 0, QStringLiteral("A1"));
    t.articulos.setTextMatrix(1, 1, QStringLiteral("Tornillo"));
    t.articulos.setTextMatrix(1, 7, QStringLiteral("2"));
    // Differs from "A1" in case and by a trailing blank, so it joins that group. Its empty
    // description does not replace "Tornillo", which came with the first line.
    t.articulos.setTextMatrix(2, 0, QStringLiteral("a1 "));
    t.articulos.setTextMatrix(2, 7, QStringLiteral("3"));
    cptes.TotalizadorControl(&t.tareas, &t.articulos, &t.otros, t.totales, t.tabs, false, false);
    EXPECT_EQ(t.celda(1, 1), QStringLiteral("2"));
    // Grouping by code also keeps entry 0, written at row 2, so the first real group is at row 3
    // with 2 + 3 = 5.
    EXPECT_EQ(t.celda(3, 0), QStringLiteral("A1-Tornillo"));
    EXPECT_EQ(t.celda(3, 2), QStringLiteral("5"));
    EXPECT_EQ(t.totales.Rows(), 5);
}

TEST_F(BaseCptes, TotalizadorAgrupaSinMirarMayusculasNiFueraDeAscii) {
    // Codes that differ only in case, accented letters included, make one
    // group that sums every line; a code with other letters makes its own.
    Regional::Fijacion region(Regional::Ajustes::ComaDecimal());
    ClsCmnCptes cptes;
    Totales t;
    t.tabs.setTabVisible(0, false);
    t.tabs.setTabVisible(2, false);
    // Column 1 is the description, which names the group. The first code sums 1.5 + 2.25 + 0.25 =
    // 4. The last two codes start with a four-byte UTF-8 character, which takes two UTF-16 units
    // in a QString, so ignoring case one unit at a time would leave them apart.
    t.articulosCon(1, {{"Ñandú-1", "Pluma", "1,5"},
                       {"NANDU-1", "Otra", "1"},
                       {"ñANDÚ-1", "", "2,25"},
                       {" ñandú-1 ", "", "0,25"},
                       {"\xF0\x90\x90\x80-2", "Deseret", "3"},
                       {"\xF0\x90\x90\xA8-2", "", "4"}});
    cptes.TotalizadorControl(&t.tareas, &t.articulos, &t.otros, t.totales, t.tabs, false, false);
    EXPECT_EQ(t.celda(1, 1), QStringLiteral("6"));
    // 4 + 1 + 7 = 12: the groups together give the article total, so no line is lost or counted
    // twice.
    EXPECT_EQ(t.celda(1, 2), QStringLiteral("12"));
    EXPECT_EQ(t.celda(3, 0), QStringLiteral("Ñandú-1-Pluma"));
    EXPECT_EQ(t.celda(3, 2), QStringLiteral("4"));
    EXPECT_EQ(t.celda(4, 0), QStringLiteral("NANDU-1-Otra"));
    EXPECT_EQ(t.celda(4, 2), QStringLiteral("1"));
    EXPECT_EQ(t.celda(5, 0), QString::fromUtf8("\xF0\x90\x90\x80-2-Deseret"));
    EXPECT_EQ(t.celda(5, 2), QStringLiteral("7"));
    EXPECT_EQ(t.totales.Rows(), 7);
    // The "-" entry and three codes. The sum is kept as text in Valor.
    ASSERT_EQ(gListaTotales.size(), 4);
    EXPECT_EQ(gListaTotales[1].Valor, QStringLiteral("4"));
    EXPECT_EQ(ModGlobal::BuscaClaveEnLista(QStringLiteral("ÑANDÚ-1")), 1);
}

// ---- Audit row ------------------------------------------------------------------

TEST_F(BaseCptes, AuditoriaComoSentencia) {
    ClsCmnCptes cptes;
    QString sentencia;
    // The third flag hands the statement back instead of running it. The first two choose the
    // action: true, true gives 'A', false, false gives 'B', and the next test gets 'M' from false,
    // true.
    cptes.ActualizaBuchon(QStringLiteral("OT"), QStringLiteral("0001000000015X"), QStringLiteral("0"), true, true, true,
                          sentencia, QString());
    // The check stops just before the date and time, which change on every run. The type is padded
    // to 4 characters, 'OT  ', while the complement goes in as a bare number.
    EXPECT_TRUE(sentencia.startsWith(
        QStringLiteral(" INSERT INTO V_MV_CPTEACCIONES (TC,IdComprobante,IdComplemento,Tipo_accion,FECHAHORA,"
                       "Usuario,PC,SYSTEMUSER,NUMEROASIENTO) VALUES ('OT  ','0001000000015X',0,'A','")))
        << sentencia.toStdString();
    // The last argument is the entry number; an empty text is written as 0.
    EXPECT_TRUE(sentencia.endsWith(QStringLiteral(",0)"))) << sentencia.toStdString();
    EXPECT_TRUE(sentencia.contains(QStringLiteral(",'DEMO',")));
    // The table is still empty, so building the statement did not run it.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTEAcciones")).toInt(), 0);

    cptes.ActualizaBuchon(QStringLiteral("OT"), QStringLiteral("X"), QStringLiteral("0"), false, false, true, sentencia,
                          QStringLiteral("12"));
    EXPECT_TRUE(sentencia.contains(QStringLiteral(",'B','"))) << sentencia.toStdString();
    EXPECT_TRUE(sentencia.endsWith(QStringLiteral(",12)")));
    // The pending column list is left empty.
    EXPECT_FALSE(ModGlobal::gCamposPendientes.Creada());
}

TEST_F(BaseCptes, AuditoriaEjecutada) {
    ClsCmnCptes cptes;
    // A marker text: when the row is written directly, the output argument has to stay as it was.
    QString sentencia = QStringLiteral("sin tocar");
    // Texts from outside go in as literals: an apostrophe is kept, not run.
    gUsuarioLogeado = QStringLiteral("O'Brien");
    cptes.ActualizaBuchon(QStringLiteral("PE"), QStringLiteral("0001'00000015"), QStringLiteral("0"), false, true,
                          false, sentencia, QStringLiteral("7"));
    EXPECT_EQ(sentencia, QStringLiteral("sin tocar"));
    Db::RecordsetPtr rs;
    // The row is read back from the table, which shows the values after the database has parsed
    // the literals and not just the text that was sent.
    db_->conexion().AbreRecordset(QStringLiteral("SELECT * FROM V_MV_CPTEAcciones"), rs);
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Fields(QStringLiteral("TC")).toString(), QStringLiteral("PE  "));
    EXPECT_EQ(rs->Fields(QStringLiteral("IdComprobante")).toString(), QStringLiteral("0001'00000015"));
    EXPECT_EQ(rs->Fields(QStringLiteral("Tipo_accion")).toString(), QStringLiteral("M"));
    EXPECT_EQ(rs->Fields(QStringLiteral("Usuario")).toString(), QStringLiteral("O'Brien"));
    EXPECT_EQ(rs->Fields(QStringLiteral("NUMEROASIENTO")).toInt(), 7);
    // Just the date is compared, because the time of day differs from run to run.
    EXPECT_EQ(rs->Fields(QStringLiteral("FECHAHORA")).toDateTime().date(), QDate::currentDate());
    rs->MoveNext();
    // A single row was written for the single call.
    EXPECT_TRUE(rs->Eof());

    // A complement that is no number is left out of the row, nothing else.
    cptes.ActualizaBuchon(QStringLiteral("PE"), QStringLiteral("2"), QStringLiteral("0; DROP TABLE V_MV_CPTE"), true,
                          false, false, sentencia, QString());
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTEAcciones WHERE IdComplemento IS NULL")).toInt(), 1);
    // This count would fail if the text in the complement had dropped the table; it still answers,
    // with no rows.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTE")).toInt(), 0);
    EXPECT_TRUE(dialogos_->boxes().empty());
}

// ---- Real charges and derived vouchers -------------------------------------------

TEST_F(BaseCptes, CargosReales) {
    ClsCmnCptes cptes;
    // An account without rows gives zero money, not an error.
    EXPECT_EQ(cptes.ImporteCargosReales(QStringLiteral("C001")), Moneda());
    exec(
        QStringLiteral("INSERT INTO V_MV_CargosAplicados (CUENTA, SALDO) VALUES ('C001', 10.5), ('C001', 4.25), "
                       "('C002', 100)"));
    // 10.5 + 4.25 = 14.75, which is 147500 ten-thousandths. Blanks and case in the account are
    // ignored, and the 100 of C002 stays out.
    EXPECT_EQ(cptes.ImporteCargosReales(QStringLiteral(" c001 ")), Moneda::DesdeDiezmilesimos(147500));
    EXPECT_EQ(cptes.ImporteCargosReales(QStringLiteral("C001' OR '1'='1")), Moneda());
    EXPECT_TRUE(dialogos_->boxes().empty());

    // A failing query is reported; going on past it or leaving both give 0.
    exec(QStringLiteral("DROP TABLE V_MV_CargosAplicados"));
    // Both answers are tried because they take different paths after the error and still have to
    // end in the same zero.
    for (int respuesta : {Ui::vbIgnore, Ui::vbAbort}) {
        dialogos_->answer(respuesta);
        EXPECT_EQ(cptes.ImporteCargosReales(QStringLiteral("C001")), Moneda()) << respuesta;
    }
    EXPECT_EQ(dialogos_->boxes().size(), 2u);
}

TEST_F(BaseCptes, ComprobantesDerivados) {
    ClsCmnCptes cptes;
    EXPECT_FALSE(cptes.EstaRelacionadoAOtroComprobante(QStringLiteral("OT"), QStringLiteral("0001000000015X"),
                                                       QStringLiteral("0"), true));
    EXPECT_EQ(cptes.ObtieneImporteCptesAsociados(QStringLiteral("OT"), QStringLiteral("0001000000015X")), Moneda());

    exec(QStringLiteral(
        "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, Importe, ANULADA, TCORIGEN, COMPROBANTEORIGEN, "
        "COMPLEMENTOORIGEN) VALUES ('FC  ', '0001000000001A', 0, 100.25, 1, 'OT  ', '0001000000015X', 0)"));
    // The one derived voucher is cancelled. With the last argument false it does not count, and
    // with true, below, it does.
    EXPECT_FALSE(cptes.EstaRelacionadoAOtroComprobante(QStringLiteral("OT"), QStringLiteral(" 0001000000015X "),
                                                       QStringLiteral("0"), false));
    EXPECT_TRUE(cptes.EstaRelacionadoAOtroComprobante(QStringLiteral("OT"), QStringLiteral("0001000000015X"),
                                                      QStringLiteral("0"), true));
    // The total has no such switch: the 100.25 of the cancelled voucher is left out.
    EXPECT_EQ(cptes.ObtieneImporteCptesAsociados(QStringLiteral("OT"), QStringLiteral("0001000000015X")), Moneda());

    exec(QStringLiteral(
        "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, Importe, ANULADA, TCORIGEN, COMPROBANTEORIGEN, "
        "COMPLEMENTOORIGEN) VALUES ('FC  ', '0001000000002A', 0, 50.5, 0, 'OT  ', '0001000000015X', 1), "
        "('RM  ', '0001000000003R', 0, NULL, 0, 'OT  ', '0001000000015X', 0)"));
    // The match comes from the RM voucher, whose origin complement is 0; the new FC one names
    // complement 1.
    EXPECT_TRUE(cptes.EstaRelacionadoAOtroComprobante(QStringLiteral("OT"), QStringLiteral("0001000000015X"),
                                                      QStringLiteral("0"), false));
    // The total looks at no complement: both live derived vouchers count.
    EXPECT_EQ(cptes.ObtieneImporteCptesAsociados(QStringLiteral("OT"), QStringLiteral("0001000000015X")),
              Moneda::DesdeDiezmilesimos(505000));
    // An origin id with an apostrophe finds nothing and breaks nothing.
    EXPECT_FALSE(cptes.EstaRelacionadoAOtroComprobante(QStringLiteral("OT"), QStringLiteral("x' OR '1'='1"),
                                                       QStringLiteral("0"), true));
}

// The real-charges dialog, reached by its member names.
class DialogoCargos : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString Cliente MEMBER Cliente)
    Q_PROPERTY(QString Matricula MEMBER Matricula)
public:
    // The MEMBER properties let a caller fill these fields by name without knowing the class, so
    // the names have to match exactly. Q_OBJECT in a source file also needs the moc output
    // included at the end.
    QString Cliente, Matricula;
};

TEST_F(BaseCptes, ControlDeCargosReales) {
    ClsCmnCptes cptes;
    DialogoCargos dialogo;
    QString visto;
    // The handler runs while the dialog is open, so it sees the values only if they were set
    // before the dialog was shown.
    dialogos_->modal([&visto](QWidget& w) {
        auto& d = static_cast<DialogoCargos&>(w);
        visto = d.Cliente + QLatin1Char('/') + d.Matricula;
    });
    cptes.ControlDeCargosReales(dialogo, QStringLiteral("C001"), QStringLiteral("ABC123"));
    EXPECT_EQ(visto, QStringLiteral("C001/ABC123"));

    // A plain QDialog has neither member, and the call reports that as an AppError instead of
    // opening the dialog without its data.
    QDialog sinMiembros;
    try {
        cptes.ControlDeCargosReales(sinMiembros, QStringLiteral("C001"), QString());
        FAIL() << "no error";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), 438);
    }
}

TEST_F(BaseCptes, ConsultaComprobanteSinEleccion) {
    ClsCmnCptes cptes;
    // The three start with text, so the checks can tell that leaving the list without a choice
    // clears them.
    QString respuesta = QStringLiteral("x"), complemento = QStringLiteral("y"), proveedor = QStringLiteral("z");
    dialogos_->modal([](QWidget& lista) { dynamic_cast<QDialog&>(lista).reject(); });
    cptes.ConsultaComprobante(QStringLiteral("OT"), respuesta, QString(), complemento, proveedor);
    EXPECT_EQ(respuesta, QString());
    EXPECT_EQ(complemento, QString());
    EXPECT_EQ(proveedor, QString());
}

}  // namespace

#include "base_datos_test.moc"
