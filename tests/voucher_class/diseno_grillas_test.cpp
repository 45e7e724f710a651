/*
 * Checks the layout that DisenoGrillas::Disena gives a voucher window's grids: which columns have
 * a width, their row 0 headers and exact widths. The table kCasos drives the article grid; each
 * entry fills an Entrada, the test body lays the grid out in a fresh Ventana and compares the
 * result. Separate tests cover narrow grids, missing editors, the other three grids and
 * NombrePropio. Expected widths are computed at run time with the same measuring window handed to
 * Disena, so they follow the font instead of fixed numbers.
 */
#include "voucher_class/diseno_grillas.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QWidget>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "platform/error.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/text_box.h"
#include "platform/ui/twips.h"

using DisenoGrillas::Entrada;

namespace {

// A window to measure with, and the grids and editors of a voucher window.
struct Ventana {
    // Declared before the grids and editors that take it as parent: members are destroyed in
    // reverse order, so each child detaches itself before the window goes and the window never
    // deletes a member.
    QWidget ventana;
    Ui::FlexGrid tareas{&ventana}, articulos{&ventana}, otros{&ventana}, items{&ventana};
    Ui::TextBox txtEdit{&ventana}, txtEdit2{&ventana}, txtEdit3{&ventana};

    // The font is fixed so all measurements in a test agree. The grids are made far wider than
    // their columns because a column may not exceed the grid width less 400; at 90000 that limit
    // stays out of the way.
    Ventana() {
        ventana.setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
        for (Ui::FlexGrid* g : {&tareas, &articulos, &otros, &items}) g->setWidth(90000);
        txtEdit.setObjectName(QStringLiteral("TxtEdit"));
        txtEdit2.setObjectName(QStringLiteral("txtEdit2"));
        txtEdit3.setObjectName(QStringLiteral("TxtEdit3"));
    }
    // Takes a size in characters, the unit in which the expectations are written; the overload
    // below measures a concrete text.
    int w(int n) const { return DisenoGrillas::AnchoX(ventana, n); }
    int w(const QString& texto) const { return Ui::TextWidth(ventana, texto); }
    // By default only the article grid and its editor are passed and every other grid and editor
    // is null. With todas the four grids and three editors all go in.
    void disena(const Entrada& e, bool todas = false) {
        DisenoGrillas::Disena(e, todas ? &tareas : nullptr, &articulos, todas ? &otros : nullptr,
                              todas ? &txtEdit : nullptr, &txtEdit2, todas ? &txtEdit3 : nullptr, ventana,
                              todas ? &items : nullptr);
    }
};

// A column counts as visible when its width is above zero; hidden columns still exist and keep
// their header text.
std::set<int> visibles(const Ui::FlexGrid& g) {
    std::set<int> out;
    for (int c = 0; c < g.Cols(); ++c)
        if (g.ColWidth(c) > 0) out.insert(c);
    return out;
}

// Converts to UTF-8 so that accented headers compare equal to the narrow literals in the tables.
std::string encabezado(const Ui::FlexGrid& g, int col) { return g.TextMatrix(0, col).toStdString(); }

// Sets just the voucher type and the system; the other settings keep the defaults of Entrada until
// a case assigns them.
Entrada entrada(const QString& tc, const QString& sistema) {
    Entrada e;
    e.TC = tc;
    e.Sistema = sistema;
    return e;
}

// Columns visible when no option applies. Most cases state their expectation as a difference from
// this set, so changing it moves them all.
const std::set<int> kPlano = {0, 1, 5, 7, 14, 18, 33, 40, 63, 97};

// One row of the table. The visible set must match exactly, while headers and widths are checked
// only for the columns listed. A null anchos skips the width check.
struct Caso {
    const char* nombre;
    std::function<void(Entrada&)> prepara;
    std::set<int> visibles;
    std::map<int, std::string> encabezados;
    // Expected widths, from the measuring window.
    std::function<std::map<int, int>(const Ventana&)> anchos;
};

// A failing case names itself rather than dumping its bytes.
void PrintTo(const Caso& caso, std::ostream* os) { *os << caso.nombre; }

// Works on its own copy of the base. Removals come after additions, so a column given in both
// lists ends up absent.
std::set<int> mas(std::set<int> base, std::initializer_list<int> agrega, std::initializer_list<int> quita = {}) {
    for (int c : agrega) base.insert(c);
    for (int c : quita) base.erase(c);
    return base;
}

// Built during static initialisation, before a test body runs. That is why widths and inputs are
// functions: measuring needs a widget, which cannot exist before the QApplication. kPlano must
// stay defined above this table, since entries copy it.
const Caso kCasos[] = {
    {"TipoVacio",
     [](Entrada& e) { e = entrada("", ""); },
     kPlano,
     {{0, "Código"},
      {1, "Descripción"},
      {5, "UD"},
      {7, "Cant."},
      {11, "% Dto."},
      {14, "Importe"},
      {15, "Total"},
      {18, "TOTAL"},
      {21, "AuxNroLote"},
      {22, "AuxNroSerie"},
      {23, "AuxRestoPorAplicar"},
      {31, "AuxStockDisponible"},
      {33, "IVA"},
      {34, "AuxCpteOrigen"},
      {40, "Impuestos"},
      {63, "Bl/Pq"},
      {93, "ITC"},
      {97, "Cod.Proveedor"},
      {9, ""},
      {10, ""},
      {100, "AuxCodigoPercepcion"}},
     [](const Ventana& v) {
         // These are the undisturbed widths; later cases are written as additions to or
         // subtractions from them.
         return std::map<int, int>{{0, v.w(15)},  {1, v.w(29)},  {5, v.w(4)},   {7, v.w(6)},  {14, v.w(11)},
                                   {18, v.w(10)}, {33, v.w(10)}, {40, v.w(10)}, {63, v.w(5)}, {97, v.w(11)}};
     }},
    {"TipoVacioPideDeposito",
     [](Entrada& e) {
         // The lower-case "si" must count as a yes.
         e = entrada("", "");
         e.PideDepositoEnCptes = "si";
     },
     mas(kPlano, {6}),
     {{6, "Dep."}},
     [](const Ventana& v) {
         return std::map<int, int>{{6, v.w(4)}};
     }},
    {"CestaIRSinFilaDeTipo", [](Entrada& e) { e = entrada("IR", ""); }, kPlano, {{0, "Código"}}, nullptr},
    {"CestaIRVentasConDescuento",
     [](Entrada& e) {
         e = entrada("IR", "Ventas");
         e.V_DescuentoPorArticulos = "SI";
     },
     mas(kPlano, {11}),
     {{11, "% Dto."}},
     [](const Ventana& v) {
         // The discount column's 5 characters are taken from its neighbours: 1 from the code, 3
         // from the description and 1 from column 14.
         return std::map<int, int>{{11, v.w(5)}, {0, v.w(15) - v.w(1)}, {1, v.w(29) - v.w(3)}, {14, v.w(11) - v.w(1)}};
     }},
    {"SistemaStock",
     [](Entrada& e) { e = entrada("PE", "STOCK"); },
     {0, 1, 5, 7, 33, 63, 97},
     {{11, ""}, {18, ""}, {40, ""}, {93, ""}, {14, "Importe"}, {15, "Total"}},
     [](const Ventana& v) {
         // Columns 14, 18 and 40 are hidden here and the remaining ones widen: the unit goes from
         // 4 to 4 + 4 and the quantity from 6 to 6 + 7.
         return std::map<int, int>{{1, v.w(39) + v.w(11) - 480}, {5, v.w(4) + v.w(4)}, {7, v.w(6) + v.w(7)}, {93, 0}};
     }},
    {"SistemaStockConDescuentosIgnorados",
     [](Entrada& e) {
         // All three settings would open a column elsewhere (11 or 93), yet under the stock
         // system, here in lower case, neither appears.
         e = entrada("AJP", "stock");
         e.V_DescuentoPorArticulos = "SI";
         e.ComprasDescuentoPorArticulo = "SI";
         e.TransporteCombustibles = "SI";
     },
     {0, 1, 5, 7, 33, 63, 97},
     {},
     [](const Ventana& v) {
         return std::map<int, int>{{1, v.w(39) + v.w(11) - 480}};
     }},
    {"OPStockDescripcionIgual",
     [](Entrada& e) { e = entrada("OP", "STOCK"); },
     {0, 1, 5, 7, 33, 63, 97},
     {},
     [](const Ventana& v) {
         // Same description width as in SistemaStock: the columns that OP hides are already hidden
         // by the stock system, so their width is not added a second time.
         return std::map<int, int>{{1, v.w(39) + v.w(11) - 480}};
     }},
    {"OPVentasConDescuento",
     [](Entrada& e) {
         e = entrada("op", "VENTAS");
         e.V_DescuentoPorArticulos = "Si";
     },
     {0, 1, 5, 7, 11, 33, 40, 63, 97},
     {},
     [](const Ventana& v) {
         // Two adjustments add up. The discount first cuts the description to 29 - 3 and column 14
         // to 11 - 1; then OP hides columns 14 and 18 and hands their 11 - 1 and 10 to the
         // description.
         return std::map<int, int>{{1, v.w(29) - v.w(3) + v.w(11) - v.w(1) + v.w(10)}, {14, 0}, {15, 0}, {18, 0}};
     }},
    {"OTOcultaDepositoEImportes",
     [](Entrada& e) {
         // The warehouse column is asked for but must stay hidden for OT, hence width 0 for column
         // 6 below.
         e = entrada("OT", "");
         e.PideDepositoEnCptes = "SI";
         e.NoMostrarImportesEnOT = "SI";
     },
     {0, 1, 5, 7, 33, 40, 63, 97},
     {},
     [](const Ventana& v) {
         // The description takes over the widths of the two hidden columns, 14 (11) and 18 (10).
         return std::map<int, int>{{1, v.w(29) + v.w(11) + v.w(10)}, {6, 0}};
     }},
    {"OTConImportes",
     [](Entrada& e) {
         // With "NO" the amounts stay, but the warehouse column is still missing, so that
         // exclusion depends on the type and not on the amounts setting.
         e = entrada("OT", "");
         e.PideDepositoEnCptes = "SI";
         e.NoMostrarImportesEnOT = "NO";
     },
     kPlano,
     {},
     nullptr},
    {"PRNoPideDeposito",
     [](Entrada& e) {
         e = entrada("PR", "");
         e.PideDepositoEnCptes = "SI";
     },
     kPlano,
     {},
     nullptr},
    {"DVPELotesYSeries",
     [](Entrada& e) { e = entrada("DVPE", ""); },
     mas(kPlano, {21, 22}),
     {{21, "Nro. Lote"}, {22, "Nro. Serie"}},
     [](const Ventana& v) {
         // Sized by a longer text than the header shown: "Nro. de Lote" for a column titled "Nro.
         // Lote".
         return std::map<int, int>{{21, v.w(QStringLiteral("Nro. de Lote"))},
                                   {22, v.w(QStringLiteral("Nro. de Serie"))}};
     }},
    {"UnidadEquivalente",
     [](Entrada& e) {
         e = entrada("", "");
         e.ConfirmaUDEquiv = "SI";
     },
     mas(kPlano, {9, 10}),
     {{9, "UDEquiv"}, {10, "Cant. Equiv"}},
     [](const Ventana& v) {
         return std::map<int, int>{{9, v.w(7)}, {10, v.w(9)}};
     }},
    {"UnidadEquivalenteConBlancoNoCuenta",
     [](Entrada& e) {
         e = entrada("", "");
         // The trailing blank matters: this setting is compared without trimming, unlike the
         // purchase discount in DescuentoDeCompras.
         e.ConfirmaUDEquiv = "SI ";
     },
     kPlano,
     {{9, ""}},
     nullptr},
    {"Maderera",
     [](Entrada& e) {
         // Besides opening the measurement columns, this swaps the amount column: 14 is hidden and
         // 13 appears under the header "Importe".
         e = entrada("FC", "VENTAS");
         e.Maderera = true;
     },
     mas(kPlano, {3, 4, 8, 12, 13, 87}, {14}),
     {{3, "Espesor"}, {4, "Ancho"}, {8, "Largo"}, {12, "UD"}, {13, "Importe"}, {87, "ML/M2"}},
     [](const Ventana& v) {
         return std::map<int, int>{{3, v.w(7)}, {4, v.w(7)}, {8, v.w(7)}, {12, v.w(4)}, {13, v.w(9)}, {87, v.w(10)}};
     }},
    {"MadereraSoloEnVentas",
     [](Entrada& e) {
         // Outside sales the flag has no effect, and column 8 keeps its auxiliary header instead
         // of "Largo".
         e = entrada("FC", "COMPRAS");
         e.Maderera = true;
     },
     kPlano,
     {{3, ""}, {8, "AuxCoeficiente"}},
     nullptr},
    {"ListaDePreciosPorLinea",
     [](Entrada& e) {
         e = entrada("FC", "ventas");
         e.V_ListaPreciosPorItemArticulos = "SI";
     },
     mas(kPlano, {2}),
     {{2, "Lista"}},
     [](const Ventana& v) {
         // The 4 characters of the price list column come from the code (1) and the description
         // (3).
         return std::map<int, int>{{2, v.w(4)}, {0, v.w(15) - v.w(1)}, {1, v.w(29) - v.w(3)}};
     }},
    {"DescuentoDeCompras",
     [](Entrada& e) {
         e = entrada("OC", "Compras");
         // Blanks around the value and lower case are both accepted for this setting.
         e.ComprasDescuentoPorArticulo = " si ";
         e.V_DescuentoPorArticulos = "SI";  // a sales setting: no effect on purchases
     },
     mas(kPlano, {11}),
     {},
     [](const Ventana& v) {
         return std::map<int, int>{{11, v.w(5)}, {0, v.w(15) - v.w(1)}};
     }},
    {"TransporteCombustibles",
     [](Entrada& e) {
         e = entrada("", "");
         // Column 93 already has the header "ITC" in the plain layout; the setting only gives it a
         // width.
         e.TransporteCombustibles = "SI";
     },
     mas(kPlano, {93}),
     {{93, "ITC"}},
     [](const Ventana& v) {
         return std::map<int, int>{{93, v.w(10)}};
     }},
    {"NombreArticulosEnNombrePropio",
     [](Entrada& e) {
         e = entrada("", "");
         // The custom name is put in proper case, which lowers "DEL" to "Del" and keeps the
         // leading blank.
         e.NombreArticulos = " artículo DEL stock";
     },
     kPlano,
     {{0, " Artículo Del Stock"}},
     nullptr},
    {"NombreArticulosEnBlanco",
     [](Entrada& e) {
         e = entrada("", "");
         // A name made only of blanks counts as not given, so the default header remains.
         e.NombreArticulos = "   ";
     },
     kPlano,
     {{0, "Código"}},
     nullptr},
};

class GrillaArticulos : public ::testing::TestWithParam<Caso> {};

TEST_P(GrillaArticulos, EncabezadosYColumnasVisibles) {
    const Caso& caso = GetParam();
    Ventana v;
    // Leftovers of an earlier use must go.
    v.articulos.setRows(5);
    // Fewer columns than the layout needs, so the test also proves that the grid grows to 101.
    v.articulos.setCols(3);
    v.articulos.setTextMatrix(3, 1, QStringLiteral("resto"));
    Entrada e;
    caso.prepara(e);
    v.disena(e);

    EXPECT_EQ(v.articulos.Rows(), 2);
    EXPECT_EQ(v.articulos.Cols(), 101);
    EXPECT_EQ(v.articulos.TextMatrix(1, 1), QString());
    EXPECT_EQ(visibles(v.articulos), caso.visibles);
    for (const auto& [col, texto] : caso.encabezados) EXPECT_EQ(encabezado(v.articulos, col), texto) << "col " << col;
    // An empty std::function throws when called, so cases without widths must be skipped here.
    if (caso.anchos) {
        for (const auto& [col, ancho] : caso.anchos(v)) EXPECT_EQ(v.articulos.ColWidth(col), ancho) << "col " << col;
    }
    EXPECT_EQ(v.articulos.ColAlignment(0), Ui::flexAlignLeftCenter);
    EXPECT_EQ(v.articulos.ColAlignment(1), Ui::flexAlignLeftCenter);
    // isVisibleTo ignores that the window itself was never shown; isVisible would be false in any
    // case and prove nothing.
    EXPECT_FALSE(v.txtEdit2.isVisibleTo(&v.ventana));
}

// The generator names each instance after its case, so names must be unique and limited to
// letters, digits and underscores, as GoogleTest requires. The prefix keeps this suite apart from
// the plain tests of the same name below.
INSTANTIATE_TEST_SUITE_P(Casos, GrillaArticulos, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST(GrillaArticulos, ColumnaMasAnchaQueLaGrillaSeRecorta) {
    Ventana v;
    v.articulos.setWidth(v.w(20) + 400);
    // Read back from the grid rather than reusing the value passed to setWidth. The description
    // wants 29 characters and the limit is about 20, so it has to be cut.
    const int limite = v.articulos.Width() - 400;
    v.disena(entrada("", ""));
    EXPECT_EQ(v.articulos.ColWidth(0), v.w(15));  // the code column is never cut
    EXPECT_LE(v.articulos.ColWidth(1), limite);
    // The cut width may fall short of the limit by less than one pixel, which leaves room for
    // rounding to whole pixels.
    EXPECT_GT(v.articulos.ColWidth(1), limite - Ui::TwipsPerPixel);
    EXPECT_EQ(v.articulos.ColWidth(5), v.w(4));
}

TEST(GrillaArticulos, GrillaDemasiadoAngostaNoOcultaColumnas) {
    Ventana v;
    // Here the grid width less 400 is negative, about -100. Using it as a column width would hide
    // columns, so they must all keep a positive one.
    v.articulos.setWidth(300);
    v.disena(entrada("", ""));
    EXPECT_EQ(visibles(v.articulos), kPlano);
}

TEST(GrillaArticulos, SinEditorNoSeTocaNingunEditor) {
    Ventana v;
    // The window has to be shown, because isVisible is true only when the parent is visible too.
    v.ventana.show();
    DisenoGrillas::Disena(entrada("", ""), nullptr, &v.articulos, nullptr, nullptr, nullptr, nullptr, v.ventana,
                          nullptr);
    EXPECT_TRUE(v.txtEdit2.isVisible());
    EXPECT_EQ(v.articulos.Cols(), 101);
}

TEST(OtrasGrillas, TareasConceptosEItemsPlanos) {
    Ventana v;
    // Old text in this editor must be gone after the layout; it is checked further down.
    v.txtEdit3.setText(QStringLiteral("algo"));
    v.disena(entrada("", ""), true);

    const char* tareas[] = {"Código",
                            "Descripción",
                            "Cantidad",
                            "Importe",
                            "Total",
                            "AuxEsExento",
                            "ImporteSinIVA",
                            "AuxObservAdic",
                            "AuxFechaInicio",
                            "AuxFechaFin",
                            "AuxIdTecnico",
                            "CodigoOriginal",
                            "AuxFechaREALInicio",
                            "AuxFechaREALFin",
                            "AuxCuentaContable",
                            "Prioridad",
                            "Usuario",
                            "AuxFhPresentacion",
                            "AuxFhEmision",
                            "AuxNroExp",
                            "AuxFhEntrega",
                            "",
                            "",
                            "AuxTasaIVA"};
    // Stops the test on a wrong count, because the loop below addresses the headers by position.
    ASSERT_EQ(v.tareas.Cols(), 24);
    EXPECT_EQ(v.tareas.Rows(), 2);
    for (int c = 0; c < 24; ++c) EXPECT_EQ(encabezado(v.tareas, c), tareas[c]) << "col " << c;
    EXPECT_EQ(visibles(v.tareas), (std::set<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(v.tareas.ColWidth(1), v.w(37));
    EXPECT_EQ(v.tareas.ColAlignment(1), Ui::flexAlignLeftCenter);
    EXPECT_FALSE(v.txtEdit.isVisibleTo(&v.ventana));

    ASSERT_EQ(v.otros.Cols(), 7);
    EXPECT_EQ(v.otros.Rows(), 2);
    for (auto [c, texto] : std::map<int, std::string>{
             {0, "Detalle"}, {1, "Importe S/Iva"}, {2, "Importe"}, {3, "Cuenta"}, {4, ""}, {5, ""}})
        EXPECT_EQ(encabezado(v.otros, c), texto);
    EXPECT_EQ(visibles(v.otros), (std::set<int>{0, 1, 2}));
    EXPECT_EQ(v.otros.ColWidth(0), v.w(20));
    EXPECT_EQ(v.otros.ColWidth(1), v.w(8));
    EXPECT_EQ(v.txtEdit3.text(), QString());

    EXPECT_EQ(v.items.Rows(), 5);
    ASSERT_EQ(v.items.Cols(), 3);
    EXPECT_EQ(encabezado(v.items, 0), "Descripcion");
    EXPECT_EQ(encabezado(v.items, 1), "Cantidad ITEM'S");
    EXPECT_EQ(encabezado(v.items, 2), "Cantidad");
    EXPECT_EQ(v.items.ColWidth(0), v.w(50));
    EXPECT_EQ(v.items.ColWidth(1), v.w(15));
    EXPECT_EQ(v.items.ColWidth(2), v.w(10));
}

TEST(OtrasGrillas, OrdenDeProduccionOcultaImportes) {
    Ventana v;
    v.disena(entrada("OP", ""), true);
    EXPECT_EQ(visibles(v.tareas), (std::set<int>{0, 1, 2}));
    // The description absorbs the two hidden amount columns, 11 characters each.
    EXPECT_EQ(v.tareas.ColWidth(1), v.w(37) + v.w(11) + v.w(11));
    EXPECT_EQ(visibles(v.otros), (std::set<int>{0}));
    // Same rule in this grid: 20 for the detail plus 8 for each of the two hidden columns.
    EXPECT_EQ(v.otros.ColWidth(0), v.w(20) + v.w(8) + v.w(8));
}

TEST(OtrasGrillas, OrdenDeTrabajoSinImportesOcultaHoras) {
    Ventana v;
    Entrada e = entrada(" OT ", "");
    e.NoMostrarImportesEnOT = "SI";
    // " OT " is not "OT" for the article grid, so nothing is hidden there...
    v.disena(e, true);
    EXPECT_EQ(visibles(v.tareas), (std::set<int>{0, 1, 2, 3, 4}));
    e.TC = "OT";
    // Lays out the same grids again without resetting them, so the result must depend on the input
    // alone.
    v.disena(e, true);
    EXPECT_EQ(visibles(v.tareas), (std::set<int>{0, 1}));
    // One more column than for OP is hidden, the quantity, so its 7 characters are added to the
    // two of 11.
    EXPECT_EQ(v.tareas.ColWidth(1), v.w(37) + v.w(11) + v.w(11) + v.w(7));
    EXPECT_EQ(visibles(v.otros), (std::set<int>{0}));

    // Switching back must restore the hidden columns, not merely stop hiding them.
    e.NoMostrarImportesEnOT = "NO";
    v.disena(e, true);
    EXPECT_EQ(visibles(v.tareas), (std::set<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(visibles(v.otros), (std::set<int>{0, 1, 2}));
}

TEST(OtrasGrillas, GrillaSinSuEditorEsUnError) {
    Ventana v;
    // Caught by hand because the error number is checked as well as the type. Unlike the article
    // grid, which may come without its editor, the task grid requires one.
    try {
        DisenoGrillas::Disena(entrada("", ""), &v.tareas, nullptr, nullptr, nullptr, nullptr, nullptr, v.ventana,
                              nullptr);
        FAIL() << "no error";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), AppError::ObjectRequired);
    }
}

TEST(NombrePropio, PalabrasConMayusculaInicial) {
    // Accented capitals must be lowered too, and short words such as "de" get a capital like the
    // rest.
    EXPECT_EQ(DisenoGrillas::NombrePropio(QStringLiteral("CÓDIGO de ARTÍCULO")), QStringLiteral("Código De Artículo"));
    EXPECT_EQ(DisenoGrillas::NombrePropio(QStringLiteral("  producto")), QStringLiteral("  Producto"));
    EXPECT_EQ(DisenoGrillas::NombrePropio(QString()), QString());
}

}  // namespace
