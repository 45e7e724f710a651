#include <gtest/gtest.h>

#include <QHash>

#include "common/statement_builder.h"
#include "common/utilidades.h"
#include "common_db.h"

namespace {

class LeePorCodigosTest : public CommonDb {};

// A code's key ignores case and trailing blanks, and is empty where the
// database could compare the code otherwise (beyond plain ASCII, a control
// character, the word NULL); a code keyed again gives the same key.
TEST(ClaveCodigoAscii, KeysPlainCodesOnly) {
    const std::pair<QString, QString> casos[] = {
        {QStringLiteral("ART-1"), QStringLiteral("art-1")},
        {QStringLiteral("Art-1   "), QStringLiteral("art-1")},
        {QStringLiteral("   123"), QStringLiteral("   123")},
        {QStringLiteral("O'Brien"), QStringLiteral("o'brien")},
        {QStringLiteral("a b "), QStringLiteral("a b")},
        {QStringLiteral("~{}|"), QStringLiteral("~{}|")},
        {QStringLiteral(""), QString()},
        {QStringLiteral("    "), QString()},
        {QStringLiteral("ÑANDÚ"), QString()},
        {QStringLiteral("TAB\tX"), QString()},
        {QStringLiteral("NULL"), QString()},
        {QStringLiteral("  null  "), QString()},
        {QStringLiteral("NULLS"), QStringLiteral("nulls")},
    };
    for (int vez = 0; vez < 2; ++vez)
        for (const auto& [codigo, clave] : casos) {
            const QString hecha = ModGlobal::ClaveCodigoAscii(codigo);
            EXPECT_EQ(hecha, clave) << codigo.toStdString() << " " << vez;
            EXPECT_EQ(hecha.isEmpty(), clave.isEmpty()) << codigo.toStdString();
        }
}

// Many codes read in a few statements, their values bound: each plain ASCII
// code finds its row once whatever its case, trailing blanks or apostrophes,
// over several statements; a code the comparison could read otherwise (not
// ASCII, or the word NULL) is left to its caller, and a repeated one is
// asked once.
TEST_F(LeePorCodigosTest, EachPlainCodeFindsItsRowOnce) {
    QStringList filas;
    for (int i = 0; i < 600; ++i)
        filas << QStringLiteral("('ART%1', 'Artículo %2')").arg(i, 5, 10, QLatin1Char('0')).arg(i);
    ejecuta(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION) VALUES ") + filas.join(u','));
    ejecuta(
        QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION) VALUES ('O''BRIEN', 'Con apóstrofo'), "
                       "('ÑANDÚ', 'Fuera de ASCII'), ('NULL', 'La palabra')"));
    QList<QString> codigos;
    for (int i = 0; i < 600; ++i)
        codigos << Utilidades::FormateaCodigo(QStringLiteral("ART%1").arg(i, 5, 10, QLatin1Char('0')), 25);
    codigos << QStringLiteral("art00001") << QStringLiteral("o'brien   ") << QStringLiteral("ÑANDÚ")
            << QStringLiteral("NULL") << QStringLiteral("NO-EXISTE");
    QHash<QString, int> vistas;
    QHash<QString, QString> descripciones;
    ModGlobal::LeePorCodigos(codigos,
                             QStringLiteral("SELECT IDARTICULO, DESCRIPCION FROM V_MA_ARTICULOS WHERE IDARTICULO "),
                             [&](Db::Recordset& rs, const QString& clave) {
                                 ++vistas[clave];
                                 descripciones[clave] = rs.Fields(1).toString();
                             });
    EXPECT_EQ(vistas.size(), 601);
    for (auto it = vistas.cbegin(); it != vistas.cend(); ++it) EXPECT_EQ(it.value(), 1) << it.key().toStdString();
    EXPECT_EQ(descripciones.value(QStringLiteral("art00599")), QStringLiteral("Artículo 599"));
    EXPECT_EQ(descripciones.value(QStringLiteral("o'brien")), QStringLiteral("Con apóstrofo"));
    EXPECT_FALSE(vistas.contains(QStringLiteral("null")));
    EXPECT_TRUE(dialogos->boxes().empty());
}

}  // namespace
