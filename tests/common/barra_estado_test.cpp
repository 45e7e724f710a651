/*
 * Checks how ModGlobal::ActualizaBarraEstado writes the main connection, the cash box and the
 * program version into the keyed panels of a status bar. SetUp opens the shared connection on the
 * test's databases and adds the panels; a test then sets gIdCaja, calls the function and reads the
 * panels back by key. The first call on a bar fills its panels, later calls on that bar change the
 * message alone. Connection, gIdCaja and version are process-wide, so TearDown closes the first
 * and restores the other two.
 */
#include "common/barra_estado.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "common/globals.h"
#include "platform/ui/status_bar.h"
#include "support/test_database.h"

namespace {

// The main connection opened on a fresh set of databases, and a status bar
// with the standard panels.
class ActualizaBarraEstadoTest : public ::testing::Test {
protected:
    void SetUp() override {
        Db::ConexionBD& c = gConexion();
        c.setServidor(QStringLiteral("local"));
        c.setBaseDatos(db.empresa());
        c.setUsuario(QStringLiteral("DEMO"));
        c.setClave(QString());
        c.Conecta(false);
        ASSERT_TRUE(c.EstaConectada());
        for (const char* clave : {"MENSAJE", "SERVER", "USUARIO", "BASEDEDATOS", "CAJA", "VERSION"})
            barra.Panels().Add(-1, QString::fromLatin1(clave));
        cajaAnterior = gIdCaja;
        versionAnterior = QCoreApplication::applicationVersion();
        QCoreApplication::setApplicationVersion(QStringLiteral("3.1.7"));
    }
    void TearDown() override {
        // Runs before the members are destroyed, so the connection is closed while db still
        // exists.
        gConexion().Desconecta();
        gIdCaja = cajaAnterior;
        QCoreApplication::setApplicationVersion(versionAnterior);
    }
    QString texto(const char* clave) { return barra.Panels().Item(QString::fromLatin1(clave)).Text(); }
    QString ayuda(const char* clave) { return barra.Panels().Item(QString::fromLatin1(clave)).ToolTipText(); }
    // The box has to be given as the stored key, padded to four characters as in "   1", not as
    // the bare "1".
    QVariant descripcionAdmin(const QString& caja) {
        return gConexion().BuscaValor(QStringLiteral("@Admin_V_TA_Cajas"), caja, QStringLiteral("DESCRIPCION"),
                                      QStringLiteral("IDCAJAS"));
    }

    TestDatabase db;
    Ui::StatusBar barra;
    QString cajaAnterior;
    QString versionAnterior;
};

}  // namespace

TEST_F(ActualizaBarraEstadoTest, FirstCallFillsEveryPanelAndAddsAMissingCashBox) {
    // With gIdCaja empty the call takes this box, keeps its key without the padding ("1") and
    // shows "1 Mostrador".
    db.exec(QStringLiteral("INSERT INTO V_TA_Cajas (IdCajas, Descripcion) VALUES ('   1', 'Mostrador')"));
    gIdCaja = QString();
    ModGlobal::ActualizaBarraEstado(&barra, QStringLiteral("Listo"));
    EXPECT_EQ(texto("MENSAJE"), "Listo");
    EXPECT_EQ(texto("SERVER"), "Srv: local");
    EXPECT_EQ(texto("USUARIO"), "Uid: DEMO");
    EXPECT_EQ(texto("BASEDEDATOS"), "Db: " + db.empresa());
    EXPECT_EQ(gIdCaja, "1");
    EXPECT_EQ(texto("CAJA"), "1 Mostrador");
    EXPECT_EQ(texto("VERSION"), "V.3.1.7");
    for (const char* clave : {"SERVER", "USUARIO", "BASEDEDATOS", "CAJA"}) EXPECT_EQ(ayuda(clave), texto(clave));
    // Box 1 was missing from the administration database: added as "CAJA 1", key fitted to 4.
    EXPECT_EQ(descripcionAdmin(QStringLiteral("   1")).toString(), "CAJA 1");

    // Another window finds the box under its stored key.
    Ui::StatusBar otra;
    for (const char* clave : {"SERVER", "CAJA"}) otra.Panels().Add(-1, QString::fromLatin1(clave));
    ModGlobal::ActualizaBarraEstado(&otra, QString());
    EXPECT_EQ(otra.Panels().Item(QStringLiteral("CAJA")).Text(), "1 Mostrador");
}

TEST_F(ActualizaBarraEstadoTest, LaterCallsChangeOnlyTheMessage) {
    gIdCaja = QStringLiteral("2");
    ModGlobal::ActualizaBarraEstado(&barra, QStringLiteral("uno"));
    const QString caja = texto("CAJA");
    EXPECT_TRUE(caja.startsWith("2 "));
    // Both sources change between the two calls, so a bar that was filled again would show "Srv:
    // otro" and box 5.
    gConexion().setServidor(QStringLiteral("otro"));
    gIdCaja = QStringLiteral("5");
    ModGlobal::ActualizaBarraEstado(&barra, QStringLiteral("dos"));
    EXPECT_EQ(texto("MENSAJE"), "dos");
    EXPECT_EQ(texto("SERVER"), "Srv: local");
    EXPECT_EQ(texto("CAJA"), caja);
}

TEST_F(ActualizaBarraEstadoTest, CashBoxFromTheParameterLineIsOnlyALiteral) {
    // The value has a quote and a second statement inside it; the call must handle it as one piece
    // of text, and the row with key "   7" must still read back afterwards.
    gIdCaja = QStringLiteral("9'); DELETE FROM V_TA_Cajas; --");
    db.exec(QStringLiteral("INSERT INTO @Admin_V_TA_Cajas (IDCAJAS, DESCRIPCION) VALUES ('   7', 'Siete')"));
    ModGlobal::ActualizaBarraEstado(&barra, QString());
    EXPECT_EQ(descripcionAdmin(QStringLiteral("   7")).toString(), "Siete");
}

TEST_F(ActualizaBarraEstadoTest, MissingPanelsAndBarAreSkipped) {
    Ui::StatusBar pocos;
    pocos.Panels().Add(-1, QStringLiteral("CAJA"));
    gIdCaja = QStringLiteral("1");
    ModGlobal::ActualizaBarraEstado(&pocos, QStringLiteral("x"));
    EXPECT_TRUE(pocos.Panels().Item(QStringLiteral("CAJA")).Text().startsWith("1 "));
    // Without a bar the call just has to return; there is nothing to assert beyond that.
    ModGlobal::ActualizaBarraEstado(nullptr, QStringLiteral("x"));
}
