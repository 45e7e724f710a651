/*
 * Checks how CargaConfiguracion turns the text rows of TA_CONFIGURACION, and the user's row in
 * TA_USUARIOS, into process-wide settings globals. The tests on the empty database put rows in
 * place, run the load through the fixture and then read the globals. The globals outlive a test,
 * so a case must clear or preset whatever could make a stale value look like a loaded one. The
 * last test runs the same load against the demo contents and also checks the setting readers it
 * installs.
 */
#include "common/carga_configuracion.h"

#include <gtest/gtest.h>

#include "common/conversiones.h"
#include "common/globals.h"
#include "common/programas_suite.h"
#include "common_db.h"

using namespace ModGlobal;

namespace {

class CargaConfiguracionTest : public CommonDb {
protected:
    void SetUp() override {
        CommonDb::SetUp();
        // TestDatabase::Empty brings no TA_USUARIOS row for this user, so a test that needs one
        // inserts it.
        gUsuarioLogeado = QStringLiteral("ana");
    }
    // Only inserts: setting a key a second time would leave two rows for it, so tests that reuse a
    // key empty the table first. The output of FormateaLiteral goes into VALUES as it is, so it
    // has to bring its own quotes.
    void clave(const QString& clave, const QString& valor) {
        ejecuta(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES (%1, %2)")
                    .arg(Db::ConexionBD::FormateaLiteral(clave, "'"), Db::ConexionBD::FormateaLiteral(valor, "'")));
    }
    void carga() {
        // CommonDb does not reset this global. Without the clear, a unit left by an earlier load
        // could satisfy the checks on the business unit.
        gUnidadNegocio.clear();
        CargaConfiguracion(QStringLiteral("/opt/fermiat/"));
    }
};

TEST_F(CargaConfiguracionTest, EmptyTableGivesTheDefaultsOfEachKind) {
    carga();
    // CommonDb sets this name in capitals, so the lower-case form can only come from the load
    // itself.
    EXPECT_EQ(gTablaConfiguracion, QStringLiteral("ta_configuracion"));
    EXPECT_EQ(gArchivoTareas, QStringLiteral("/opt/fermiat/QVDOCTareas.qvt"));
    EXPECT_FALSE(gMostrarStockEnConsultas);              // yes
    EXPECT_EQ(gTituloClientes, QString());               // text
    // A raw setting with no row reads as one blank, while the trimmed text kind above gives an
    // empty string. FmtMoneda takes that blank as no configured count.
    EXPECT_EQ(gCantidadDecimales, QStringLiteral(" "));  // raw
    EXPECT_FALSE(gRazonSocialPorUneg);                   // yes-trim
    EXPECT_TRUE(gModuloOrdenDeTrabajo);                  // not-no
    EXPECT_FALSE(gMaderera);                             // blank-or-no
    EXPECT_EQ(gPeriodo, 0);                              // integer
    EXPECT_EQ(gMaxDto, Moneda(0));                       // amount
    EXPECT_EQ(gColorFondo, 0xFFFF00);                    // cyan
    EXPECT_EQ(gColorLetra, 0);                           // black
    EXPECT_EQ(gCondIvaEmpresa, 1);
    EXPECT_EQ(gTopDefault, QStringLiteral("1000"));
    // The unit is text four characters wide with the number at the right, so the leading blanks
    // count.
    EXPECT_EQ(gUnidadNegocio, QStringLiteral("   1"));  // no ta_usuarios row
    EXPECT_TRUE(dialogos->boxes().empty());
}

TEST_F(CargaConfiguracionTest, ConversionKinds) {
    struct Caso {
        const char* clave;
        const char* valor;
        // A function and not a value, because the global must be read after the load of its own
        // case.
        std::function<bool()> esperado;
    };
    // The cases fix where blanks matter. For MADERERA, " NO" is neither blank nor exactly "no", so
    // it turns the setting on, while three blanks leave it off. PERIODO takes the leading number
    // of "2026x" and drops the rest. A colour of 0 in CFondo counts as not set and gives the
    // default 0xFFFF00.
    const std::vector<Caso> casos = {
        {"MADERERA", " NO", [] { return gMaderera; }},  // the NO test is untrimmed
        {"MADERERA", "no", [] { return !gMaderera; }},
        {"MADERERA", "   ", [] { return !gMaderera; }},
        {"MADERERA", "x", [] { return gMaderera; }},
        {"ModuloOrdenDeTrabajo", " no ", [] { return !gModuloOrdenDeTrabajo; }},
        {"ModuloOrdenDeTrabajo", "x", [] { return gModuloOrdenDeTrabajo; }},
        {"UTILIZARFECHADIA", "si", [] { return gUtilizarFechaDia; }},
        {"UTILIZARFECHADIA", " SI", [] { return !gUtilizarFechaDia; }},      // yes is untrimmed
        {"RazonSocialPorUneg", " si ", [] { return gRazonSocialPorUneg; }},  // yes-trim
        {"MostrarStockenConsultas", "SI", [] { return gMostrarStockEnConsultas; }},
        {"TituloClientes", "  Socios ", [] { return gTituloClientes == QStringLiteral("Socios"); }},
        {"CantidadDecimales", " 2 ", [] { return gCantidadDecimales == QStringLiteral(" 2 "); }},
        {"PERIODO", "2026x", [] { return gPeriodo == 2026; }},
        {"PERIODO", "2.5", [] { return gPeriodo == 2; }},  // half to even
        {"MaxDto", " 15 ", [] { return gMaxDto == Moneda(15); }},
        {"CFondo", "0", [] { return gColorFondo == 0xFFFF00; }},
        {"CFondo", "255", [] { return gColorFondo == 255; }},
        {"CLetra", "65280", [] { return gColorLetra == 65280; }},
        {"Top_Default", " 50", [] { return gTopDefault == QStringLiteral(" 50"); }},
        {"Top_Default", "  ", [] { return gTopDefault == QStringLiteral("1000"); }},
        {"UNIDADDEMEDIDA_KG", " KG ", [] { return gUnidadKG == QStringLiteral("KG"); }},
    };
    for (const Caso& caso : casos) {
        // Keys repeat from case to case, so the row of the previous one has to go before the next
        // is inserted.
        ejecuta("DELETE FROM TA_CONFIGURACION");
        clave(caso.clave, caso.valor);
        carga();
        EXPECT_TRUE(caso.esperado()) << caso.clave << " = '" << caso.valor << "'";
    }
}

// A CONDIVAEMPRESA of 0 counts as not set and CONDIVA is taken; any other number, here 3, wins
// over CONDIVA. With neither row the result is 1, as the test of the empty table shows.
TEST_F(CargaConfiguracionTest, VatConditionFallsBackToCondiva) {
    clave("CONDIVAEMPRESA", "0");
    clave("CONDIVA", "2");
    carga();
    EXPECT_EQ(gCondIvaEmpresa, 2);

    ejecuta("DELETE FROM TA_CONFIGURACION");
    clave("CONDIVAEMPRESA", "3");
    clave("CONDIVA", "2");
    carga();
    EXPECT_EQ(gCondIvaEmpresa, 3);
}

TEST_F(CargaConfiguracionTest, SalesProgramsTakeTheirOwnDecimals) {
    clave("CantidadDecimales", "2");
    clave("CantidadDecimalesVentas", "3");
    struct Caso {
        const char* programa;
        const char* esperado;
    };
    // The same two rows serve all three programs, so the result can differ only through the
    // program in course. One sales name is in lower case and one in capitals, and both take the 3.
    for (const Caso& caso : {Caso{"fventas", "3"}, Caso{"FMOSTRADOR", "3"}, Caso{"Consultas", "2"}}) {
        setProgramaEnCurso(QString::fromLatin1(caso.programa));
        carga();
        EXPECT_EQ(gCantidadDecimales, QString::fromLatin1(caso.esperado)) << caso.programa;
    }
    // A blank or zero sales setting leaves the general one.
    ejecuta("UPDATE TA_CONFIGURACION SET VALOR = '0' WHERE CLAVE = 'CantidadDecimalesVentas'");
    setProgramaEnCurso(QStringLiteral("FVENTAS"));
    carga();
    EXPECT_EQ(gCantidadDecimales, QStringLiteral("2"));
    // The program in course is process-wide; left at FVENTAS it would make later loads choose the
    // sales decimals.
    setProgramaEnCurso(QString());
}

// 70000 does not fit a signed 16-bit number, whose top is 32767. The load still returns normally
// and leaves the global as it was. The starting 7 differs from the default 0, so a fall back to
// the default would fail here too.
TEST_F(CargaConfiguracionTest, NumberOutOfRangeKeepsThePreviousValue) {
    gPeriodo = 7;
    clave("PERIODO", "70000");
    carga();
    EXPECT_EQ(gPeriodo, 7);
}

TEST_F(CargaConfiguracionTest, BusinessUnitAndProFormaFromTheUsersRow) {
    struct Caso {
        const char* unegocio;  // nullptr: Null
        const char* esperado;
    };
    // A unit that is present is kept character for character, outer blanks included; an empty one
    // and a Null both become unit 1.
    const Caso casos[] = {{"  7 ", "  7 "}, {"", "   1"}, {nullptr, "   1"}};
    clave("UsaFacturaProforma", "SI");
    for (const Caso& caso : casos) {
        ejecuta("DELETE FROM TA_USUARIOS");
        ejecuta(QStringLiteral("INSERT INTO TA_USUARIOS (Nombre, UNegocio, verproforma) VALUES ('ana', %1, 0)")
                    .arg(caso.unegocio ? Db::ConexionBD::FormateaLiteral(QString::fromLatin1(caso.unegocio), "'")
                                       : QStringLiteral("NULL")));
        carga();
        EXPECT_EQ(gUnidadNegocio, QString::fromLatin1(caso.esperado));
        EXPECT_FALSE(gUsaFacturaProforma);  // the user's right replaces the setting
    }

    // A user with no row keeps the setting and gets unit 1.
    gUsuarioLogeado = QStringLiteral("otro");
    // The last row for 'ana' is still in the table, so this also shows that the row is looked up
    // by user name.
    carga();
    EXPECT_EQ(gUnidadNegocio, QStringLiteral("   1"));
    EXPECT_TRUE(gUsaFacturaProforma);
}

TEST_F(CargaConfiguracionTest, UserNameWithAnApostropheFindsItsRow) {
    // The doubled apostrophe is SQL's way to write one inside a literal. The load has to do the
    // same with the user name, or the literal would end after the O and the query would fail.
    ejecuta("INSERT INTO TA_USUARIOS (Nombre, UNegocio, verproforma) VALUES ('O''Neil', '   5', 0)");
    gUsuarioLogeado = QStringLiteral("O'Neil");
    carga();
    EXPECT_EQ(gUnidadNegocio, QStringLiteral("   5"));
    EXPECT_TRUE(dialogos->boxes().empty());
}

class CargaConfiguracionDemo : public CommonDb {
protected:
    // Set in the constructor because CommonDb::SetUp builds the database from contenido_; a later
    // change would have no effect.
    CargaConfiguracionDemo() { contenido_ = TestDatabase::Demo; }
};

TEST_F(CargaConfiguracionDemo, DemoCompanyLoads) {
    gUsuarioLogeado = QStringLiteral("DEMO");
    CargaConfiguracion(QStringLiteral("/opt/fermiat/"));
    EXPECT_EQ(gCantidadDecimales, QStringLiteral("2"));
    EXPECT_EQ(gUnidadKG, QStringLiteral("KG"));
    EXPECT_TRUE(gModuloOrdenDeTrabajo);
    EXPECT_FALSE(gMaderera);
    EXPECT_EQ(gColorFondo, 0xFFFF00);
    EXPECT_EQ(gCondIvaEmpresa, 1);
    EXPECT_EQ(gTopDefault, QStringLiteral("1000"));
    EXPECT_EQ(gUnidadNegocio.size(), 4);
    EXPECT_TRUE(dialogos->boxes().empty());

    // The formatting routines now read their settings from the database.
    ejecuta("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('SEPARADORHORA', '.')");
    // The row is inserted after the load, so the installed reader must query the table when it is
    // called. With "." as separator the time is written in decimal hours: 15 / 60 gives .25.
    EXPECT_EQ(MinutosAHora(15), QStringLiteral(".25"));
    EXPECT_EQ(LeeCantidadDecimales(), QStringLiteral("2"));
}

}  // namespace
