#include "article_lookup/exportacion.h"

#include <QDir>
#include <QFile>
#include <cmath>

#include "consulta_fixture.h"
#include "libro_xlsx.h"
#include "platform/forms/ayuda_formulario.h"
#include "platform/hoja/hoja_calculo.h"
#include "platform/report/report_preview.h"

namespace {

// A list view of the columns given (caption, width in twips) and items
// (texts of the columns in order; a missing text is a sub-item the item
// lacks). The export sees it as it sees the article list.
struct Lista {
    explicit Lista(const std::vector<std::pair<QString, int>>& columnas) {
        for (const auto& [titulo, ancho] : columnas) vista.ColumnHeaders().Add(titulo, ancho);
    }
    Ui::ListItem agrega(const QStringList& textos) {
        Ui::ListItem item = vista.ListItems().Add(QString(), textos.value(0));
        for (int i = 1; i < textos.size(); ++i) item.setSubItems(i, textos[i]);
        return item;
    }
    Ui::ListView vista;
};

// The width a column of that many characters is stored with: whole pixels
// of the default letter and their margin, in 1/256 of a character.
double anchoGuardado(double caracteres) { return std::floor((std::floor(caracteres * 7 + 0.5) + 5) / 7 * 256) / 256; }

// The export with the spreadsheet handed to the test instead of the
// desktop: workbooks go to a folder of the test's own and each one shown
// is read back.
class Exportacion : public ConsultaTest {
protected:
    void SetUp() override {
        ConsultaTest::SetUp();
        AyudaFormulario::EstableceSeparadorDecimal(u'.');
        Hoja::Aplicacion::CarpetaLibros = [this] { return libros.path(); };
        Hoja::Aplicacion::AbreArchivo = [this](const QString& ruta) { mostrados << ruta; };
    }
    void TearDown() override {
        Hoja::Aplicacion::CarpetaLibros = nullptr;
        Hoja::Aplicacion::AbreArchivo = nullptr;
        ConsultaTest::TearDown();
    }

    // Exports with the preview, which the test expects and closes.
    LibroXlsx exporta(Ui::ListView& lista, bool soloMarcados = false, qint16 fecha1 = -1) {
        dialogos->modal([this](QWidget& w) {
            auto* vista = qobject_cast<Reportes::VistaPrevia*>(&w);
            ASSERT_NE(vista, nullptr);
            paginas = vista->documento().paginas.size();
            apaisada = vista->documento().ancho > vista->documento().alto;
            titulo = vista->windowTitle();
        });
        ModExportarExcel::ExportaAExcel(lista, true, soloMarcados, fecha1, -1, -1);
        EXPECT_EQ(dialogos->pendingAnswers(), 0);
        EXPECT_EQ(mostrados.size(), 1);
        return LibroXlsx(mostrados.value(0));
    }

    TempFolder libros;
    QStringList mostrados;
    qsizetype paginas = 0;
    bool apaisada = false;
    QString titulo;
};

TEST_F(Exportacion, CaptionBandItemsFromRowThreeAndColumnWidths) {
    // The third column is hidden (width 0) and the last one narrow: neither
    // is exported, and the band covers one column past the exported ones.
    Lista l({{"Código", 1500}, {"Descripción", 3000}, {"", 0}, {"Marca", 1800}, {"Stock", 900}, {"Aux", 45}});
    l.agrega({"T10", "Tornillo de 10 mm", "", "   1-Bulonería", "12", "x"});
    l.agrega({"0012", "Arandela", "", "", "0"});
    const LibroXlsx libro = exporta(l.vista);

    EXPECT_EQ(libro.hojas(), QStringList({"Hoja1", "Hoja2"}));
    EXPECT_TRUE(libro.hojaActivaEsLaPrimera());
    // Exported: 4 columns, so the band runs over columns 1 to 5.
    const QStringList band = {"Código", "Descripción", "", "Marca", "Stock"};
    for (int c = 1; c <= 5; ++c) {
        const LibroXlsx::Celda celda = libro.celda(LibroXlsx::ref(1, c));
        EXPECT_EQ(celda.valor, band[c - 1]) << c;
        EXPECT_TRUE(celda.negrita) << c;
        EXPECT_EQ(celda.colorLetra, "FFFFFFFF") << c;
        EXPECT_EQ(celda.relleno, "FF0000FF") << c;
        EXPECT_TRUE(celda.borde) << c;
    }
    EXPECT_FALSE(libro.existe("F1"));
    // Widths: twips / 90 characters; the hidden column's slot 0 hides it;
    // the last column of the band keeps the default width.
    EXPECT_DOUBLE_EQ(libro.columna(1).ancho, anchoGuardado(1500 / 90.0));
    EXPECT_DOUBLE_EQ(libro.columna(2).ancho, anchoGuardado(3000 / 90.0));
    EXPECT_TRUE(libro.columna(3).oculta);
    EXPECT_DOUBLE_EQ(libro.columna(4).ancho, anchoGuardado(1800 / 90.0));
    EXPECT_LT(libro.columna(5).ancho, 0);

    // Row 2 stays empty; items from row 3 at their display positions.
    EXPECT_TRUE(libro.fila(2).isEmpty());
    EXPECT_EQ(libro.fila(3), QStringList({"A3", "B3", "D3", "E3"}));
    EXPECT_EQ(libro.valor("A3"), "T10");
    EXPECT_EQ(libro.valor("B3"), "Tornillo de 10 mm");
    // A text that reads as an amount above zero gets two decimals: a number
    // when the whole text is one, else it stays text under that format.
    EXPECT_EQ(libro.celda("D3").tipo, "s");
    EXPECT_EQ(libro.valor("D3"), "1-Bulonería");
    EXPECT_EQ(libro.celda("D3").formato, "#,##0.00");
    EXPECT_EQ(libro.celda("E3").tipo, "n");
    EXPECT_EQ(libro.valor("E3"), "12");
    EXPECT_EQ(libro.celda("E3").formato, "#,##0.00");
    // The first column is text as written: a code keeps its zeros. "0" is
    // no amount above zero: written plain, without the format.
    EXPECT_EQ(libro.celda("A4").tipo, "s");
    EXPECT_EQ(libro.valor("A4"), "0012");
    EXPECT_EQ(libro.valor("E4"), "0");
    EXPECT_EQ(libro.celda("E4").formato, "");
    // Blank texts and sub-items the item lacks leave the cell empty.
    EXPECT_FALSE(libro.existe("D4"));
    EXPECT_EQ(libro.ultimaFila(), 4);

    // The preview shows the sheet in landscape.
    EXPECT_TRUE(libro.apaisada());
    EXPECT_TRUE(apaisada);
    EXPECT_EQ(paginas, 1);
    EXPECT_EQ(titulo, "Vista previa - Libro1");
}

TEST_F(Exportacion, CellTextsByKind) {
    Lista l({{"Código", 900}, {"Valor", 900}});
    const struct {
        const char* texto;
        const char* tipo;  // "" no cell
        const char* valor;
        const char* formato;
    } casos[] = {
        {"  1234.5 ", "n", "1234.5", "#,##0.00"},
        {"0.25", "n", "0.25", "#,##0.00"},
        {"-7.5", "n", "-7.5", ""},
        {"0", "n", "0", ""},
        {"abc", "s", "abc", ""},
        {"   ", "", "", ""},
        {"  12.50 c/iva", "s", "12.50 c/iva", "#,##0.00"},
        // A date's text reads as the amount of its day: it takes the amount
        // format and stays the text the list shows.
        {"15/03/2024", "s", "15/03/2024", "#,##0.00"},
    };
    for (const auto& c : casos) l.agrega({QStringLiteral("x"), QString::fromUtf8(c.texto)});
    const LibroXlsx libro = exporta(l.vista);
    int fila = 3;
    for (const auto& c : casos) {
        const QString ref = LibroXlsx::ref(fila++, 2);
        SCOPED_TRACE(c.texto);
        if (!*c.tipo) {
            EXPECT_FALSE(libro.existe(ref) && !libro.valor(ref).isEmpty());
            continue;
        }
        EXPECT_EQ(libro.celda(ref).tipo, c.tipo);
        EXPECT_EQ(libro.valor(ref), c.valor);
        EXPECT_EQ(libro.celda(ref).formato, c.formato);
    }
}

TEST_F(Exportacion, OnlyTickedItemsFillConsecutiveRows) {
    Lista l({{"Código", 900}});
    l.vista.setCheckboxes(true);
    for (const char* codigo : {"A", "B", "C", "D"}) l.agrega({QString::fromLatin1(codigo)});
    l.vista.ListItems().Item(2).setChecked(true);
    l.vista.ListItems().Item(4).setChecked(true);
    const LibroXlsx libro = exporta(l.vista, true);
    EXPECT_EQ(libro.valor("A3"), "B");
    EXPECT_EQ(libro.valor("A4"), "D");
    EXPECT_EQ(libro.ultimaFila(), 4);
}

TEST_F(Exportacion, ReorderedColumnsFollowTheirDisplayPosition) {
    Lista l({{"Código", 900}, {"Descripción", 900}, {"Stock", 900}});
    l.agrega({"T10", "Tornillo", "3"});
    // The user dragged "Stock" to the front.
    l.vista.ColumnHeaders().setPosition(3, 1);
    ASSERT_EQ(l.vista.ColumnHeaders().Position(1), 2);
    const LibroXlsx libro = exporta(l.vista);
    EXPECT_EQ(libro.valor("A1"), "Stock");
    EXPECT_EQ(libro.valor("B1"), "Código");
    EXPECT_EQ(libro.valor("C1"), "Descripción");
    EXPECT_EQ(libro.valor("A3"), "3");
    EXPECT_EQ(libro.valor("B3"), "T10");
    EXPECT_EQ(libro.valor("C3"), "Tornillo");
}

TEST_F(Exportacion, EmptyListAndPresetDateColumn) {
    Lista l({{"Código", 900}, {"Fecha", 900}});
    const LibroXlsx libro = exporta(l.vista, false, 2);
    EXPECT_EQ(libro.valor("A1"), "Código");
    EXPECT_EQ(libro.valor("B1"), "Fecha");
    EXPECT_TRUE(libro.existe("C1"));
    EXPECT_EQ(libro.ultimaFila(), 1);
    EXPECT_EQ(libro.columna(2).formato, "dd/mm/yyyy");
    // Giving a column the date format fits every column to its texts: the
    // bold captions here.
    EXPECT_DOUBLE_EQ(libro.columna(1).ancho, anchoGuardado(7.31));
    EXPECT_DOUBLE_EQ(libro.columna(2).ancho, anchoGuardado(6.21));
    EXPECT_EQ(paginas, 1);
}

TEST_F(Exportacion, WithoutASpreadsheetTheListIsStillWalkedAndNothingShown) {
    // No folder for workbooks: the spreadsheet cannot be created.
    Hoja::Aplicacion::CarpetaLibros = [] { return QString(); };
    Lista l({{"Código", 900}});
    l.agrega({"T10"});
    ModExportarExcel::ExportaAExcel(l.vista, true, false, -1, -1, -1);
    EXPECT_TRUE(mostrados.isEmpty());
    EXPECT_TRUE(dialogos->boxes().empty());
    // The progress window ran and closed.
    EXPECT_EQ(gDisplay().VentanaCargada(), nullptr);
}

TEST_F(Exportacion, ArticleListOfTheWindow) {
    FrmConsArticulos& w = abre();
    cargaCategoria(w, QString());
    ASSERT_GT(w.ListView1->ListItems().Count(), 0);
    dialogos->modal([](QWidget&) {});
    w.CmdExpExcel->click();
    ASSERT_EQ(mostrados.size(), 1);
    const LibroXlsx libro(mostrados[0]);
    // The eleven columns less the hidden third: ten captions at their
    // places, the third one blank and hidden.
    EXPECT_EQ(libro.valor("A1"), "Código");
    EXPECT_EQ(libro.valor("B1"), "Descripción");
    EXPECT_EQ(libro.valor("C1"), "");
    EXPECT_TRUE(libro.columna(3).oculta);
    EXPECT_EQ(libro.valor("D1"), "Precio 1");
    EXPECT_EQ(libro.valor("K1"), "Stock");
    EXPECT_EQ(libro.ultimaFila(), w.ListView1->ListItems().Count() + 2);
    // Each item's cells as the list shows them.
    for (int i = 1; i <= w.ListView1->ListItems().Count(); ++i) {
        const Ui::ListItem item = w.ListView1->ListItems().Item(i);
        EXPECT_EQ(libro.valor(LibroXlsx::ref(i + 2, 1)), item.Text());
        EXPECT_EQ(libro.valor(LibroXlsx::ref(i + 2, 2)), item.SubItems(1).trimmed());
        EXPECT_EQ(libro.valor(LibroXlsx::ref(i + 2, 10)), item.SubItems(9).trimmed());
    }
}

}  // namespace
