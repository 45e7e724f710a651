/*
 * Checks a sheet from typed entry to printed page: texts turn into numbers, dates or plain text as
 * they are stored, formats turn the stored values back into shown text, and widths follow what the
 * cells hold. Each test builds its own HojaCalculo, so no cell passes from one to another. The
 * decimal separator is different: it is set through AyudaFormulario, outside any sheet, so it has
 * to be set before the entries that depend on it. Refused calls are told by their error number.
 */
#include "platform/hoja/hoja_calculo.h"

#include <gtest/gtest.h>

#include <QDate>
#include <algorithm>

#include "platform/error.h"
#include "platform/forms/ayuda_formulario.h"
#include "platform/hoja/vista_previa_hoja.h"
#include "support/error_number.h"

namespace {

using Hoja::HojaCalculo;

TEST(HojaCalculo, TextsReadAsTypedEntries) {
    const struct {
        QChar decimal;
        const char* texto;
        QVariant esperado;
    } casos[] = {
        {u'.', "12", 12.0},
        {u'.', "-3", -3.0},
        {u'.', "+3", 3.0},
        {u'.', "0", 0.0},
        {u'.', "0.5", 0.5},
        {u'.', ".5", 0.5},
        {u'.', "1,234.5", 1234.5},
        {u',', "1.234,5", 1234.5},
        {u',', "12,25", 12.25},
        // Codes keep their zeros; a separator out of place keeps the text.
        {u'.', "0012", QStringLiteral("0012")},
        {u'.', "1,23", QStringLiteral("1,23")},
        {u',', "12.25", QStringLiteral("12.25")},
        {u'.', "12a", QStringLiteral("12a")},
        {u'.', "2024/03/15", QDate(2024, 3, 15)},
        {u'.', "2024-3-5", QDate(2024, 3, 5)},
        {u'.', "2024/02/30", QStringLiteral("2024/02/30")},
        {u'.', "15/03/2024", QStringLiteral("15/03/2024")},
        {u'.', "   ", QVariant()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        // The separator must be in place before setValor, which reads the text with it: "1.234,5"
        // is 1234.5 under a comma, while "12.25" stays text there because two digits after a point
        // make no thousands group.
        AyudaFormulario::EstableceSeparadorDecimal(c.decimal);
        HojaCalculo hoja(QStringLiteral("Hoja1"));
        hoja.setValor(2, 3, QString::fromUtf8(c.texto));
        const QVariant v = hoja.Valor(2, 3);
        // QVariant holds an int 12 and a double 12.0 to be equal, so the type is compared on its
        // own.
        EXPECT_EQ(v.typeId(), c.esperado.typeId());
        EXPECT_EQ(v, c.esperado);
    }
    // The separator outlives the sheets, so it is put back whatever the last row of the table
    // used.
    AyudaFormulario::EstableceSeparadorDecimal(u'.');
}

TEST(HojaCalculo, FormatsAndShownTexts) {
    AyudaFormulario::EstableceSeparadorDecimal(u'.');
    HojaCalculo hoja(QStringLiteral("Hoja1"));
    hoja.setValor(1, 1, QStringLiteral("1234.5"));
    hoja.setFormatoNumero(1, 1, QStringLiteral("#,##0.00"));
    EXPECT_EQ(hoja.Texto(1, 1), "1,234.50");
    hoja.setValor(2, 1, QStringLiteral("7"));
    EXPECT_EQ(hoja.Texto(2, 1), "7");

    // A column's format reaches its cells, those written later too, until a
    // cell gets its own.
    hoja.setValor(1, 2, QStringLiteral("2024/03/15"));
    // With no format given, a date shows day first, though it was typed year first.
    EXPECT_EQ(hoja.Texto(1, 2), "15/03/2024");
    hoja.setFormatoColumna(2, QStringLiteral("yyyy-mm-dd"));
    EXPECT_EQ(hoja.Texto(1, 2), "2024-03-15");
    hoja.setValor(5, 2, QDate(2025, 1, 2));
    EXPECT_EQ(hoja.Texto(5, 2), "2025-01-02");
    hoja.setFormatoNumero(5, 2, QStringLiteral("#,##0.00"));
    // Under a number format a date shows its day count: 2025-01-01 is day 45,658, so the 2nd is
    // 45,659.
    EXPECT_EQ(hoja.Texto(5, 2), "45,659.00");
    EXPECT_EQ(hoja.UltimaFila(), 5);
    EXPECT_EQ(hoja.UltimaColumna(), 2);

    // Outside the sheet or its palette: refused, nothing written.
    EXPECT_EQ(errorOf([&] { hoja.setValor(0, 1, QStringLiteral("x")); }), 1004);
    EXPECT_EQ(errorOf([&] { hoja.setRelleno(1, 1, 57); }), 1004);
    EXPECT_EQ(errorOf([&] { hoja.setAnchoColumna(1, 256); }), 1004);
    // The cell exists because 1234.5 was written there above; its fill is still 0, so the refused
    // colour left no trace.
    EXPECT_EQ(hoja.celda(1, 1)->relleno, 0);
}

TEST(HojaCalculo, AutoFitFollowsTheWidestTextAndKeepsHiddenAndEmptyColumns) {
    HojaCalculo hoja(QStringLiteral("Hoja1"));
    hoja.setAnchoColumna(1, 30);
    hoja.setValor(1, 1, QStringLiteral("abcdefghij"));
    hoja.setValor(2, 1, QStringLiteral("abc"));
    // Width 0 hides the column; the long text written next must not bring it back.
    hoja.setAnchoColumna(2, 0);
    hoja.setValor(1, 2, QStringLiteral("oculta y larga"));
    hoja.setAnchoColumna(3, 12);
    // Bold makes a cell with a format but no text, which gives the fit nothing to measure, so the
    // 12 stays.
    hoja.setNegrita(1, 3, true);
    hoja.AutoAjustaColumnas();
    // Ten letters give 10 plus a margin of 0.71; the column shrinks from 30, and the shorter "abc"
    // has no say.
    EXPECT_DOUBLE_EQ(hoja.AnchoColumna(1), 10.71);
    EXPECT_TRUE(hoja.ColumnaOculta(2));
    EXPECT_DOUBLE_EQ(hoja.AnchoColumna(3), 12);
    EXPECT_DOUBLE_EQ(hoja.AnchoColumna(4), Hoja::AnchoPorDefecto);

    // The widest text replaced by a shorter one: the column narrows.
    hoja.setValor(1, 1, QStringLiteral("abcde"));
    hoja.AutoAjustaColumnas();
    EXPECT_DOUBLE_EQ(hoja.AnchoColumna(1), 5.71);
    // Bold letters take more room.
    hoja.setNegrita(1, 1, true);
    hoja.AutoAjustaColumnas();
    // Half a unit more than the plain 5.71: a tenth for each of the five letters.
    EXPECT_DOUBLE_EQ(hoja.AnchoColumna(1), 6.21);
}

TEST(HojaCalculo, PrintedPagesLeaveHiddenColumnsOutAndBreakLongSheets) {
    HojaCalculo hoja(QStringLiteral("Hoja1"));
    hoja.setOrientacion(Hoja::Apaisada);
    hoja.setValor(1, 1, QStringLiteral("Código"));
    hoja.setRelleno(1, 1, 5);
    // 16777215 is 0xFFFFFF, all three channels full, which is the white looked for below.
    hoja.setColorLetra(1, 1, 16777215);
    hoja.setValor(1, 2, QStringLiteral("oculta"));
    hoja.setAnchoColumna(2, 0);
    // The rows reach 100, so at about thirty a page three pages are not enough and a fourth is
    // begun.
    for (int f = 3; f <= 100; ++f) hoja.setValor(f, 1, QString::number(f));
    // A number wider than its column shows as marks; a text is cut.
    hoja.setAnchoColumna(3, 3);
    hoja.setValor(3, 3, 123456789.0);
    hoja.setValor(4, 3, QStringLiteral("texto largo"));
    const Reportes::Documento doc = Hoja::ComponeImpresion(hoja, QStringLiteral("Libro1"));
    EXPECT_GT(doc.ancho, doc.alto);
    // About thirty rows of 15 points fit on a landscape page.
    ASSERT_EQ(doc.paginas.size(), 4);
    QStringList textos;
    bool blancoSobreAzul = false;
    // The first page is enough, since the heading, the marks and the long text all stand in rows 1
    // to 4.
    for (const auto& t : doc.paginas[0].trazos) {
        if (t.tipo == Reportes::Trazo::Texto) textos << t.texto;
        if (t.tipo == Reportes::Trazo::Texto && t.texto == "Código") blancoSobreAzul = t.color == QColor(Qt::white);
    }
    EXPECT_EQ(textos.first(), "Código");
    EXPECT_FALSE(textos.contains("oculta"));
    EXPECT_TRUE(blancoSobreAzul);
    // A number cut short would read as another number, so none of its digits may be printed in
    // place of the marks.
    EXPECT_FALSE(textos.contains("123456789"));
    EXPECT_TRUE(std::any_of(textos.begin(), textos.end(),
                            [](const QString& t) { return !t.isEmpty() && t.count(u'#') == t.size(); }));
    // The stroke carries the whole text, so the cut is not made by shortening the string.
    EXPECT_TRUE(textos.contains("texto largo"));
}

}  // namespace
