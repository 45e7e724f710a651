/*
 * Checks the search for one row: ObtieneRegistro by a column and a typed key or by a free
 * condition, and BuscaCuentaContable for an account by its code or its optional code. SetUp stores
 * the rows that the tests look for. With a null recordset only the found or not found answer
 * matters; with a recordset the caller gets it open, on the row or at the end, and closes it with
 * CierraRecordset.
 */
#include "common/single_record.h"

#include <gtest/gtest.h>

#include "common/globals.h"
#include "common_db.h"
#include "support/rutas.h"

using namespace ModGlobal;

namespace {

class SingleRecord : public EnCadaRutaDe<CommonDb> {
protected:
    // The base set-up goes first because the inserts need its database. The rows are chosen for
    // their edges: a code with blanks on both sides, one with an apostrophe (doubled only for the
    // SQL literal) and a NULL optional code.
    void SetUp() override {
        CommonDb::SetUp();
        ejecuta("INSERT INTO MA_CUENTAS (Codigo, CodigoOpcional) VALUES ('  1100  ', 'CAJA')");
        ejecuta("INSERT INTO MA_CUENTAS (Codigo, CodigoOpcional) VALUES ('O''B', NULL)");
        ejecuta("INSERT INTO AUX_ERR (Proceso, Error) VALUES ('p', 12)");
    }
};
INSTANTIATE_EN_CADA_RUTA_Y_CLAVES(SingleRecord);

// Only the column is trimmed. The stored "  1100  " becomes "1100" and equals the first key, while
// " 1100" keeps its blank and finds nothing.
TEST_P(SingleRecord, TextKeyIsComparedWithTheColumnTrimmed) {
    EXPECT_TRUE(ObtieneRegistro("MA_CUENTAS", "1100", "Codigo", nullptr, TipoTexto));
    EXPECT_FALSE(ObtieneRegistro("MA_CUENTAS", " 1100", "Codigo", nullptr, TipoTexto));
    EXPECT_TRUE(ObtieneRegistro("MA_CUENTAS", "O'B", "Codigo", nullptr, TipoTexto));
    EXPECT_FALSE(ObtieneRegistro("MA_CUENTAS", "x' OR '1'='1", "Codigo", nullptr, TipoTexto));
    EXPECT_TRUE(dialogos->boxes().empty());
}

// The key is cut to its leading number: "12abc" and " 12 OR 1=1" both search for 12. In "0 OR 1=1"
// only the 0 is left and no row has it; had the rest been sent, the row with 12 would match.
TEST_P(SingleRecord, NumericKeyUsesOnlyTheNumberRead) {
    EXPECT_TRUE(ObtieneRegistro("AUX_ERR", "12abc", "Error", nullptr, TipoEntero));
    EXPECT_TRUE(ObtieneRegistro("AUX_ERR", " 12 OR 1=1", "Error", nullptr, TipoDoble));
    EXPECT_FALSE(ObtieneRegistro("AUX_ERR", "abc", "Error", nullptr, TipoEntero));  // looks for 0
    EXPECT_FALSE(ObtieneRegistro("AUX_ERR", "0 OR 1=1", "Error", nullptr, TipoSimple));
    // This second row has no error number, so it serves the date searches alone. The date may be
    // given with quotes and outer blanks.
    ejecuta("INSERT INTO AUX_ERR (Proceso, fecha) VALUES ('q', '14/12/2026 05:30')");
    EXPECT_TRUE(ObtieneRegistro("AUX_ERR", " '14/12/2026 05:30' ", "fecha", nullptr, TipoFecha));
    // A date literal that tries to end early stays one value.
    EXPECT_FALSE(ObtieneRegistro("AUX_ERR", "'x' OR '1'='1'", "fecha", nullptr, TipoFecha));
    EXPECT_FALSE(ObtieneRegistro("AUX_ERR", "x' OR '1'='1", "fecha", nullptr, TipoFecha));
    // Other types take a plain number as written and nothing but one value otherwise.
    EXPECT_TRUE(ObtieneRegistro("AUX_ERR", "12", "Error", nullptr, 2));
    EXPECT_FALSE(ObtieneRegistro("AUX_ERR", "0 OR 1=1", "Error", nullptr, 2));
    EXPECT_TRUE(dialogos->boxes().empty());
}

// With key and column empty and no type, the condition alone selects the row, and the word WHERE
// is added when it is not there.
TEST_P(SingleRecord, FreeCondition) {
    EXPECT_TRUE(ObtieneRegistro("MA_CUENTAS", "", "", nullptr, std::nullopt, "CodigoOpcional = 'CAJA'"));
    EXPECT_TRUE(ObtieneRegistro("MA_CUENTAS", "", "", nullptr, std::nullopt, " where CodigoOpcional = 'CAJA'"));
    EXPECT_FALSE(ObtieneRegistro("MA_CUENTAS", "", "", nullptr, std::nullopt, "CodigoOpcional = 'X'"));
    EXPECT_TRUE(dialogos->boxes().empty());

    // Without a leading blank the condition gets a second WHERE: the error is shown.
    dialogos->answer(3);
    EXPECT_FALSE(ObtieneRegistro("MA_CUENTAS", "", "", nullptr, std::nullopt, "WHERE CodigoOpcional = 'CAJA'"));
    ASSERT_EQ(dialogos->boxes().size(), 1u);
    EXPECT_EQ(dialogos->boxes()[0].title, QStringLiteral("Aviso al Operador"));
    EXPECT_EQ(dialogos->boxes()[0].icon, int(Ui::vbCritical));
    EXPECT_EQ(dialogos->boxes()[0].buttons, int(Ui::vbAbortRetryIgnore));
}

TEST_P(SingleRecord, MissingTypeIsAnErrorAndIgnoreGoesOn) {
    // Without a type no statement can be built. Each Ignore moves on to the next step, which fails
    // in turn, and the result is still not found.
    dialogos->answers({5, 5});  // the statement, then the open of an empty one
    EXPECT_FALSE(ObtieneRegistro("MA_CUENTAS", "1100", "Codigo"));
    EXPECT_EQ(dialogos->boxes().size(), 2u);
}

TEST_P(SingleRecord, GivenRecordsetStaysOpenOnTheRow) {
    Db::RecordsetPtr rs;
    ASSERT_TRUE(ObtieneRegistro("MA_CUENTAS", "CAJA", "CodigoOpcional", &rs, TipoTexto, "", true));
    ASSERT_TRUE(rs && rs->IsOpen());
    EXPECT_EQ(rs->Fields("Codigo").toString(), QStringLiteral("  1100  "));
    // Used again, it is closed and reopened on the new statement.
    EXPECT_FALSE(ObtieneRegistro("MA_CUENTAS", "ZZ", "Codigo", &rs, TipoTexto, "", true));
    ASSERT_TRUE(rs);
    // Not found still leaves a recordset to close, standing at its end, so the false result does
    // not free the caller from CierraRecordset.
    EXPECT_TRUE(rs->Eof());
    gConexion().CierraRecordset(rs);

    // Updatable when not read-only.
    ASSERT_TRUE(ObtieneRegistro("MA_CUENTAS", "CAJA", "CodigoOpcional", &rs, TipoTexto, "", false));
    // The search further down by the new code BANCO, made after closing, proves that Update stored
    // the change.
    rs->SetField("CodigoOpcional", QStringLiteral("BANCO"));
    rs->Update();
    gConexion().CierraRecordset(rs);
    EXPECT_TRUE(ObtieneRegistro("MA_CUENTAS", "BANCO", "CodigoOpcional", nullptr, TipoTexto));
}

// The account and the flag are both input and output. "CAJA" with the flag off is no code but
// matches an optional one, so the account becomes "  1100  " and the flag turns on. When nothing
// matches, both stay as given.
TEST_P(SingleRecord, BuscaCuentaContable) {
    struct Caso {
        QString cuenta;
        bool porOpcional;
        bool encontrada;
        QString cuentaDespues;
        bool porOpcionalDespues;
    };
    const Caso casos[] = {
        {"  1100  ", false, true, "  1100  ", false},
        {"CAJA", false, true, "  1100  ", true},  // known only as an optional code
        {"CAJA", true, true, "  1100  ", true},
        {"  1100  ", true, true, "  1100  ", true},  // found by its code, flag unchanged
        {"O'B", false, true, "O'B", false},
        {"NADA", false, false, "NADA", false},
        {"NADA", true, false, "NADA", true},
    };
    for (const Caso& caso : casos) {
        // Copies, because the call rewrites its arguments and the table of cases is constant.
        QString cuenta = caso.cuenta;
        bool porOpcional = caso.porOpcional;
        Db::RecordsetPtr rs;
        EXPECT_EQ(BuscaCuentaContable(cuenta, rs, true, porOpcional), caso.encontrada) << caso.cuenta.toStdString();
        EXPECT_EQ(cuenta, caso.cuentaDespues);
        EXPECT_EQ(porOpcional, caso.porOpcionalDespues);
        // The recordset is set even when no account is found, so each pass closes its own.
        ASSERT_TRUE(rs);
        EXPECT_EQ(!rs->Eof(), caso.encontrada);
        gConexion().CierraRecordset(rs);
    }
}

}  // namespace
