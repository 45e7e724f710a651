/*
 * Checks how settings are read and written by key: Cfg reads one key, LeeConfiguracion with
 * CfgLeida serves keys from one reading of the table, and ConfiguracionDeUnaVez holds the settings
 * while it lives. GrabaDfg writes a row, and CfgQV with GrabaCfgQV do the same work on the
 * statistics connection. Tests insert rows directly with ejecuta when a reader is under test,
 * which goes past the writers and their trimming. The table name sits in the global
 * gTablaConfiguracion, which several tests set before they call.
 */
#include "common/settings.h"

#include <gtest/gtest.h>

#include "common/globals.h"
#include "common_db.h"
#include "support/rutas.h"

using namespace ModGlobal;

namespace {

// Adds nothing to its base; it gives the suite its own name and lets each test run once per
// parameter.
class Settings : public EnCadaRutaDe<CommonDb> {};
INSTANTIATE_EN_CADA_RUTA_Y_CLAVES(Settings);

// One blank means that the key has no row. A row whose value is NULL reads as an empty text
// instead, so callers can tell the two apart.
TEST_P(Settings, MissingKeyReadsOneBlankAndEmptiesValorAux) {
    QString aux = QStringLiteral("previo");
    EXPECT_EQ(Cfg(QStringLiteral("NO_EXISTE"), aux), QStringLiteral(" "));
    EXPECT_EQ(aux, QString());
}

TEST_P(Settings, ReadsValueAndValorAuxUntrimmed) {
    ejecuta("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, ValorAux) VALUES ('RUTA', '  C:\\x  ', ' 7 ')");
    ejecuta("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, ValorAux) VALUES ('NULO', NULL, NULL)");
    QString aux = QStringLiteral("previo");
    // The key is trimmed and its case ignored, while the value and ValorAux come back with their
    // blanks.
    EXPECT_EQ(Cfg(QStringLiteral("  ruta "), aux), QStringLiteral("  C:\\x  "));
    EXPECT_EQ(aux, QStringLiteral(" 7 "));
    aux = QStringLiteral("previo");
    EXPECT_EQ(Cfg(QStringLiteral("NULO"), aux), QString());
    EXPECT_EQ(aux, QString());
}

// The default depends on the key exactly as passed, apart from case: " THEME" finds the same row
// as "THEME" but never gets the 1. It replaces a missing row and a value of blanks alike, and
// gives way to a stored 3.
TEST_P(Settings, ThemeDefaultsToOneOnlyForTheKeyAsGiven) {
    EXPECT_EQ(Cfg(QStringLiteral("THEME")), QStringLiteral("1"));
    EXPECT_EQ(Cfg(QStringLiteral("theme")), QStringLiteral("1"));
    EXPECT_EQ(Cfg(QStringLiteral(" THEME")), QStringLiteral(" "));

    ejecuta("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('THEME', '  ')");
    EXPECT_EQ(Cfg(QStringLiteral("THEME")), QStringLiteral("1"));
    EXPECT_EQ(Cfg(QStringLiteral(" THEME")), QStringLiteral("  "));  // found, but no default

    ejecuta("UPDATE TA_CONFIGURACION SET VALOR = '3' WHERE CLAVE = 'THEME'");
    EXPECT_EQ(Cfg(QStringLiteral("THEME")), QStringLiteral("3"));
}

// The whole table read once gives, key by key, what Cfg reads on its own.
TEST_P(Settings, TableReadOnceAgreesWithCfgKeyByKey) {
    ejecuta("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('RUTA', '  C:\\x  ')");
    ejecuta("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('NULO', NULL)");
    // Trailing blanks here, a leading blank in the next row, and accents and capitals in the keys
    // asked for: the reading in memory has to match keys as the database does.
    ejecuta("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('ÑANDÚ  ', 'SI')");
    ejecuta("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES (' LEJOS', 'x')");
    ejecuta("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('THEME', ' ')");
    ConfiguracionLeida valores;
    ASSERT_TRUE(LeeConfiguracion(valores));
    // No expected values are written down: the test proves that both ways agree for each key,
    // including a missing and an empty one, not what they return.
    for (const char* clave : {"RUTA", "  ruta ", "NULO", "ñandú", "Ñandu", "LEJOS", " LEJOS", "THEME", "theme",
                              " THEME", "NO_EXISTE", ""}) {
        const QString k = QString::fromUtf8(clave);
        EXPECT_EQ(CfgLeida(valores, k), Cfg(k)) << clave;
    }
    EXPECT_TRUE(dialogos->boxes().empty());
}

// While a save holds the settings, every key reads as Cfg reads it alone,
// from the table as it stood at the first read: a row changed meanwhile by
// another workstation is not seen, one written here is. Once it ends, Cfg
// reads the table again.
TEST_P(Settings, SettingsHeldForASaveAreReadOnce) {
    ejecuta("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, ValorAux) VALUES ('RUTA', '  C:\\x  ', ' 7 ')");
    ejecuta("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, ValorAux) VALUES ('NULO', NULL, NULL)");
    ejecuta("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('THEME', ' ')");
    const char* claves[] = {"RUTA", "  ruta ", "NULO", "THEME", " THEME", "NO_EXISTE", ""};
    // Taken before the holder exists, so these are plain readings to compare with. Each entry
    // joins value and ValorAux with a bar, and "previo" would show up if ValorAux were left unset.
    QStringList solos;
    for (const char* clave : claves) {
        QString aux = QStringLiteral("previo");
        solos << Cfg(QString::fromUtf8(clave), aux) + u'|' + aux;
    }
    {
        // The hold lasts as long as this object, so the inner braces decide when Cfg goes back to
        // the table.
        ConfiguracionDeUnaVez unaVez;
        QStringList leidos;
        for (const char* clave : claves) {
            QString aux = QStringLiteral("previo");
            leidos << Cfg(QString::fromUtf8(clave), aux) + u'|' + aux;
        }
        EXPECT_EQ(leidos, solos);
        // Written straight to the table, this change plays the part of another workstation.
        ejecuta("UPDATE TA_CONFIGURACION SET VALOR = 'otra' WHERE CLAVE = 'RUTA'");
        EXPECT_EQ(Cfg(QStringLiteral("RUTA")), QStringLiteral("  C:\\x  "));
        // A write through GrabaDfg makes the next Cfg read the table afresh, so it brings in both
        // the row written here and the earlier outside change to RUTA. That new reading is then
        // held in turn, which is why 'tercera' is not seen until the block ends.
        GrabaDfg(QStringLiteral("NULO"), QStringLiteral("escrita"), QString(), false, QStringLiteral("DATOS"), true);
        EXPECT_EQ(Cfg(QStringLiteral("NULO")), QStringLiteral("escrita"));
        EXPECT_EQ(Cfg(QStringLiteral("RUTA")), QStringLiteral("otra"));
        ejecuta("UPDATE TA_CONFIGURACION SET VALOR = 'tercera' WHERE CLAVE = 'RUTA'");
        EXPECT_EQ(Cfg(QStringLiteral("RUTA")), QStringLiteral("otra"));
    }
    EXPECT_EQ(Cfg(QStringLiteral("RUTA")), QStringLiteral("tercera"));
    EXPECT_TRUE(dialogos->boxes().empty());
}

TEST_P(Settings, TableReadOnceFailsWithoutAConnectionOrATable) {
    ConfiguracionLeida valores;
    const QString tabla = gTablaConfiguracion;
    gTablaConfiguracion = QStringLiteral("NO_HAY_TABLA");
    EXPECT_FALSE(LeeConfiguracion(valores));
    // The real name is put back before disconnecting, so that the second failure can come only
    // from the closed connection.
    gTablaConfiguracion = tabla;
    gConexion().Desconecta();
    EXPECT_FALSE(LeeConfiguracion(valores));
    // A failed reading leaves no entries behind, and neither failure opens a box: the return value
    // is the only sign.
    EXPECT_TRUE(valores.isEmpty());
    EXPECT_TRUE(dialogos->boxes().empty());
}

// A closed connection differs from a missing key in both results: the value is empty instead of
// one blank, and ValorAux keeps what the caller had in it.
TEST_P(Settings, ClosedMainConnectionReadsEmptyAndKeepsValorAux) {
    ejecuta("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, ValorAux) VALUES ('A', 'SI', 'x')");
    gConexion().Desconecta();
    QString aux = QStringLiteral("intacto");
    EXPECT_EQ(Cfg(QStringLiteral("A"), aux), QString());
    EXPECT_EQ(aux, QStringLiteral("intacto"));
    EXPECT_TRUE(dialogos->boxes().empty());
}

TEST_P(Settings, BlankTableNameFallsBackToTheDefault) {
    ejecuta("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('A', 'SI')");
    gTablaConfiguracion = QStringLiteral("  ");
    EXPECT_EQ(Cfg(QStringLiteral("A")), QStringLiteral("SI"));
    // The default is also written back to the global, so later calls find a usable name there.
    EXPECT_EQ(gTablaConfiguracion, QStringLiteral("TA_CONFIGURACION"));
}

// Square brackets are ordinary characters of the key, and case is ignored inside them too.
TEST_P(Settings, DateRangeKeysAreFound) {
    ejecuta("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('[FECHA HASTA]', '31/12/2026')");
    EXPECT_EQ(Cfg(QStringLiteral("[fecha hasta]")), QStringLiteral("31/12/2026"));
}

TEST_P(Settings, GrabaDfgStoresKeyTrimmedInCapitals) {
    gTablaConfiguracion = QStringLiteral("TA_CONFIGURACION");
    // The last argument, false here, decides whether the value is trimmed. The key and ValorAux
    // are trimmed in any case.
    GrabaDfg(QStringLiteral("  mi clave "), QStringLiteral("  valor  "), QStringLiteral(" aux "), true,
             QStringLiteral("DATOS"), false);
    EXPECT_EQ(valor("SELECT CLAVE FROM TA_CONFIGURACION"), QVariant(QStringLiteral("MI CLAVE")));
    EXPECT_EQ(valor("SELECT VALOR FROM TA_CONFIGURACION"), QVariant(QStringLiteral("  valor  ")));
    EXPECT_EQ(valor("SELECT ValorAux FROM TA_CONFIGURACION"), QVariant(QStringLiteral("aux")));
    EXPECT_EQ(valor("SELECT Grupo FROM TA_CONFIGURACION"), QVariant(QStringLiteral("DATOS")));
    EXPECT_TRUE(valor("SELECT PoliticaNegocio FROM TA_CONFIGURACION").toBool());

    // The same key again replaces the row; Recorta trims; an empty ValorAux keeps the stored one.
    GrabaDfg(QStringLiteral("MI CLAVE"), QStringLiteral("  otro  "), QString(), false, QStringLiteral("DATOS"), true);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TA_CONFIGURACION").toInt(), 1);
    EXPECT_EQ(valor("SELECT VALOR FROM TA_CONFIGURACION"), QVariant(QStringLiteral("otro")));
    EXPECT_EQ(valor("SELECT ValorAux FROM TA_CONFIGURACION"), QVariant(QStringLiteral("aux")));
    // Unlike ValorAux, the policy flag is overwritten by each write: true from the first call
    // becomes false here.
    EXPECT_FALSE(valor("SELECT PoliticaNegocio FROM TA_CONFIGURACION").toBool());
    EXPECT_EQ(Cfg(QStringLiteral("mi clave")), QStringLiteral("otro"));
}

// The apostrophe is kept as part of the key, in reading and in writing, and only the letters go to
// capitals.
TEST_P(Settings, KeyWithAnApostropheIsOneValue) {
    gTablaConfiguracion = QStringLiteral("TA_CONFIGURACION");
    GrabaDfg(QStringLiteral("O'Brien_Contiene"), QStringLiteral("SI"), QString(), false, QStringLiteral("DATOS"), true);
    EXPECT_EQ(valor("SELECT CLAVE FROM TA_CONFIGURACION"), QVariant(QStringLiteral("O'BRIEN_CONTIENE")));
    EXPECT_EQ(Cfg(QStringLiteral("O'Brien_Contiene")), QStringLiteral("SI"));
    // A key written to widen the statement finds nothing and breaks nothing.
    EXPECT_EQ(Cfg(QStringLiteral("X' OR '1'='1")), QStringLiteral(" "));
    // Were the quote to end the text, the condition would match every row and this write would
    // change O'BRIEN_CONTIENE to NO. It gets a row of its own instead.
    GrabaDfg(QStringLiteral("X' OR '1'='1"), QStringLiteral("NO"), QString(), false, QStringLiteral("DATOS"), true);
    EXPECT_EQ(Cfg(QStringLiteral("O'Brien_Contiene")), QStringLiteral("SI"));
    EXPECT_EQ(Cfg(QStringLiteral("X' OR '1'='1")), QStringLiteral("NO"));
    EXPECT_TRUE(dialogos->boxes().empty());
}

// The second write has to find the row of the first. A key turned into SQL NULL would equal
// nothing, so the word must stay a text.
TEST_P(Settings, KeyNullIsAKeyLikeAnyOther) {
    GrabaDfg(QStringLiteral("null"), QStringLiteral("1"), QString(), false, QStringLiteral("DATOS"), true);
    GrabaDfg(QStringLiteral("null"), QStringLiteral("2"), QString(), false, QStringLiteral("DATOS"), true);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TA_CONFIGURACION WHERE CLAVE = 'NULL'").toInt(), 1);
    EXPECT_EQ(Cfg(QStringLiteral("Null")), QStringLiteral("2"));
}

TEST_P(Settings, StatisticsDatabaseHasItsOwnRows) {
    gTablaConfiguracion = QStringLiteral("TA_CONFIGURACION");
    // The same key is stored on both sides with different values, so a mix-up of connections shows
    // as 10 for 30 or the reverse. Numbers come back as text.
    GrabaCfgQV(QStringLiteral("timeout"), 30, QString(), false, QStringLiteral("BaseDeDatos"), true);
    GrabaDfg(QStringLiteral("TIMEOUT"), 10, QString(), false, QStringLiteral("BaseDeDatos"), true);
    EXPECT_EQ(CfgQV(QStringLiteral("TimeOut")), QStringLiteral("30"));
    EXPECT_EQ(Cfg(QStringLiteral("TimeOut")), QStringLiteral("10"));
    EXPECT_EQ(CfgQV(QStringLiteral("OTRA")), QStringLiteral(" "));
}

// With no box and no return value checked, a caller gets no notice that nothing was stored.
TEST_P(Settings, WritersFailSilentlyWithoutConnection) {
    gConexion().Desconecta();
    GrabaDfg(QStringLiteral("A"), QStringLiteral("SI"), QString(), false, QStringLiteral("DATOS"), true);
    EXPECT_TRUE(dialogos->boxes().empty());
}

// The statistics reader does not test its connection: a closed one reaches
// the error reporter, and only Ignore goes on.
TEST_P(Settings, StatisticsReaderReportsAndResumesOnlyOnIgnore) {
    gConexionEstadisticas().Desconecta();

    QString aux = QStringLiteral("intacto");
    dialogos->answer(4);  // Retry leaves like Abort
    EXPECT_EQ(CfgQV(QStringLiteral("A"), aux), QString());
    EXPECT_EQ(aux, QStringLiteral("intacto"));
    ASSERT_EQ(dialogos->boxes().size(), 1u);
    EXPECT_TRUE(dialogos->boxes()[0].title.contains(QStringLiteral("CfgQV")));
    EXPECT_TRUE(dialogos->boxes()[0].text.startsWith(QStringLiteral("Ha ocurrido el Siguiente Error (")));

    dialogos->clear();
    // Both errors are ignored, so CfgQV reaches its end with no value read, and the default for
    // THEME turns that into 1.
    dialogos->answers({5, 5});  // the open, then the read of the missing recordset
    EXPECT_EQ(CfgQV(QStringLiteral("THEME"), aux), QStringLiteral("1"));
    EXPECT_EQ(dialogos->boxes().size(), 2u);
}

}  // namespace
