/*
 * Checks the fixed-width text records that describe queries, from one record in memory to a file
 * of them. Encoding goes through the ANSI code page, so the sizes and offsets expected here count
 * bytes, one per character. The file test appends records, reads them back and looks one up by
 * view name, and the last test tabulates which view and column names are accepted.
 */
#include "platform/visor/consultas_qvt.h"

#include <gtest/gtest.h>

#include <QFile>

#include "platform/visor/texto_ansi.h"
#include "support/temp_folder.h"

namespace {

using Visor::RegistroConsulta;

TEST(ConsultasQvt, FieldsAreCutBlankFilledAndStoredInTheAnsiCodePage) {
    RegistroConsulta r;
    r.Titulo = QString(120, u'T');
    // The 11 letters, a space and the euro sign take 13 bytes once encoded, so the first padding
    // blank falls at 100 + 13 = 113.
    r.Vista = QString::fromUtf8("Descripción €");
    r.Campos = QString::fromUtf8("|Año|ā|");
    r.Filtro = QStringLiteral("  ");
    const QByteArray bytes = r.Codifica();
    ASSERT_EQ(bytes.size(), 1202);
    EXPECT_EQ(bytes.left(100), QByteArray(100, 'T'));
    EXPECT_EQ(bytes.mid(100, 13), QByteArray("Descripci\xF3n \x80"));
    EXPECT_EQ(bytes.at(113), ' ');
    // The code page has ñ but not ā, so the latter becomes a question mark and stays one after
    // decoding.
    EXPECT_EQ(bytes.mid(200, 8), QByteArray("|A\xF1o|?| "));
    EXPECT_EQ(bytes.right(2), QByteArray("\r\n"));

    const RegistroConsulta leido = RegistroConsulta::Decodifica(bytes);
    EXPECT_EQ(leido.Titulo, QString(100, u'T'));
    EXPECT_EQ(leido.Vista, QString::fromUtf8("Descripción €"));
    EXPECT_EQ(leido.Campos, QString::fromUtf8("|Año|?|"));
    // Padding can't be told from blanks in the value, so a field of only spaces reads back empty.
    EXPECT_EQ(leido.Filtro, "");
}

TEST(ConsultasQvt, AnsiCodePageRoundTrip) {
    QByteArray todos;
    // Zero is left out; every other byte value must survive decoding and encoding unchanged.
    for (int b = 1; b < 256; ++b) todos.append(char(b));
    EXPECT_EQ(TextoAnsi::Codifica(TextoAnsi::Decodifica(todos)), todos);
    EXPECT_EQ(TextoAnsi::Decodifica(QByteArray("\x80\x8A\x93\x9F\xFF")), QString::fromUtf8("€Š“Ÿÿ"));
    EXPECT_EQ(TextoAnsi::Codifica(QString::fromUtf8("Ω中")), QByteArray("??"));
}

TEST(ConsultasQvt, ReaderAndLookupByView) {
    TempFolder carpeta;
    const QString ruta = carpeta.file("consultas.qvt");
    // Nothing has been written to this path yet, and reading it must give an empty list.
    EXPECT_TRUE(Visor::LeeArchivoConsultas(ruta).isEmpty());
    EXPECT_FALSE(Visor::BuscaDefinicionConsulta(ruta, "V_TA_Deposito").has_value());

    Visor::AgregaRegistros(ruta, {{"ARTICULOS", "V_MA_ARTICULOS", "|DESCRIPCION|IDARTICULO|", ""},
                                  {"DEPOSITO", "V_TA_DEPOSITO", "|Descripcion|IdDeposito|", ""}});
    // A broken tail is not a record.
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::Append));
    // 600 bytes fall short of the 1202 a record takes, so the count stays at two.
    f.write(QByteArray(600, ' '));
    // Closing flushes the buffered tail; otherwise the read below might not see it.
    f.close();
    EXPECT_EQ(Visor::LeeArchivoConsultas(ruta).size(), 2);

    // The stored view is in capitals, so this match depends on ignoring case.
    const auto deposito = Visor::BuscaDefinicionConsulta(ruta, "V_TA_Deposito");
    ASSERT_TRUE(deposito.has_value());
    EXPECT_EQ(deposito->Titulo, "DEPOSITO");
    EXPECT_EQ(deposito->Columnas(), QStringList({"Descripcion", "IdDeposito"}));
    EXPECT_FALSE(Visor::BuscaDefinicionConsulta(ruta, "V_TA_Bancos").has_value());
}

// A space passes only within paired brackets, while accented letters and a leading @ pass without
// them. A dot, comma, quote, parenthesis or lone bracket rejects the definition, as does an empty
// view or column list.
TEST(ConsultasQvt, OnlyPlainIdentifiersAreSafe) {
    struct Case {
        const char* vista;
        const char* campos;
        bool segura;
    } cases[] = {
        {"V_TA_Deposito", "|Descripcion|IdDeposito|", true},
        {"[MA_CAMIONES]", "|[nombre completo]|Codigo|", true},
        {"@ADMIN_USUARIOS", "|NOMBRE|", true},
        {"V_TA_Deposito", "|Descripción|Año|", true},
        {"V_TA_Deposito; DROP TABLE X", "|Descripcion|", false},
        {"V_TA_Deposito", "|Descripcion|IdDeposito FROM X--|", false},
        {"V_TA_Deposito", "|(SELECT 1)|", false},
        {"V_TA_Deposito", "|Codigo,Clave|", false},
        {"dbo.V_TA_Deposito", "|Descripcion|", false},
        {"[MA_CAMIONES", "|Codigo|", false},
        {"MA_CAMIONES]", "|Codigo|", false},
        {"", "|Codigo|", false},
        {"V_TA_Deposito", "", false},
        {"V_TA_Deposito", "|Desc'ripcion|", false},
    };
    for (const Case& c : cases) {
        RegistroConsulta r{"T", c.vista, c.campos, ""};
        EXPECT_EQ(Visor::DefinicionSegura(r), c.segura) << c.vista << " " << c.campos;
    }
}

}  // namespace
