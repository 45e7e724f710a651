/*
 * Exercises opening a database connection against real database files: which names and servers
 * connect, what a failed attempt leaves behind, and how the login dialog feeds the login. A
 * connection gets its server, database and user first and is opened by Conecta, whose flag chooses
 * between the values already set and the dialog. Failure is not thrown by Conecta: it shows in
 * EstaConectada and ErrorConexion. Each test builds its own TestDatabase, so files removed in one
 * do not affect another.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include "platform/db/conexion_bd.h"
#include "platform/db/schema_setup.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"
#include "support/rutas.h"

namespace {

// Returns the connection still closed, so a test can change a property, such as the server, before
// it calls Conecta.
std::unique_ptr<Db::ConexionBD> local(const QString& base) {
    auto c = std::make_unique<Db::ConexionBD>();
    c->setServidor(QStringLiteral("local"));
    c->setBaseDatos(base);
    c->setUsuario(QStringLiteral("DEMO"));
    return c;
}

}  // namespace

// TEST_P needs a fixture class of this name, so this line has to come before the first test.
EN_CADA_RUTA(DbConnection);

TEST_P(DbConnection, OpensTheCompanyWithAdminAttachedAndTheStatisticsApart) {
    TestDatabase db(TestDatabase::Demo);
    ASSERT_TRUE(db.conexion().EstaConectada());
    // An @Admin_ name reaches the administration database; a plain one the company's.
    EXPECT_EQ(db.conexion().BuscaValor(QStringLiteral("@Admin_V_TA_Cajas"), QStringLiteral("   1"),
                                       QStringLiteral("Descripcion"), QStringLiteral("IdCajas")),
              QVariant(QStringLiteral("CAJA 1")));
    EXPECT_EQ(db.conexion().BuscaValor(QStringLiteral("TA_Usuarios"), QStringLiteral("demo"),
                                       QStringLiteral("UNegocio"), QStringLiteral("Nombre")),
              QVariant(QStringLiteral("   1")));

    // The statistics are reached through a second connection, and the checks on the first one
    // afterwards show that it still points at demo.
    auto stats = db.conecta(Db::kBaseEstadisticas);
    ASSERT_TRUE(stats->EstaConectada()) << stats->ErrorConexion().toStdString();
    EXPECT_EQ(stats->BuscaValor(QStringLiteral("TA_CONFIGURACION"), QStringLiteral("TimeOut"), QStringLiteral("VALOR"),
                                QStringLiteral("CLAVE")),
              QVariant(QStringLiteral("360")));
    EXPECT_EQ(db.conexion().Conexion().DefaultDatabase(), QStringLiteral("demo"));
    EXPECT_TRUE(db.conexion().CadenaConexion().contains(QStringLiteral("demo.db")));
    EXPECT_FALSE(db.conexion().CadenaConexion().contains(QStringLiteral("oracle"), Qt::CaseInsensitive));
}

TEST_P(DbConnection, TheDatabaseNameIsFoundWithoutRegardToCase) {
    TestDatabase db;
    auto c = local(QStringLiteral("DEMO"));
    c->Conecta(false);
    EXPECT_TRUE(c->EstaConectada()) << c->ErrorConexion().toStdString();
    // A wildcard is part of the name, not a pattern.
    auto wild = local(QStringLiteral("d*"));
    wild->Conecta(false);
    EXPECT_FALSE(wild->EstaConectada());
}

TEST_P(DbConnection, AMissingDatabaseFailsAndCreatesNothing) {
    TestDatabase db;
    // SQLite by default creates a file that it is asked to open and does not find, so the folder
    // listing is taken here and compared after the failed attempts.
    const QStringList before = QDir(db.folder()).entryList(QDir::Files);
    for (const QString& name :
         {QStringLiteral("nada"), QStringLiteral("../demo"), QStringLiteral("sub/demo"), QStringLiteral("")}) {
        auto c = local(name);
        c->Conecta(false);
        EXPECT_FALSE(c->EstaConectada()) << name.toStdString();
        EXPECT_FALSE(c->ErrorConexion().isEmpty());
        // Conexion() raises instead of returning an unusable reference, so the reason for a failed
        // opening has to be read from ErrorConexion().
        EXPECT_THROW(c->Conexion(), AppError);
        // Ejecuta never raises, even without a connection.
        EXPECT_FALSE(c->Ejecuta(QStringLiteral("SELECT 1")));
    }
    EXPECT_EQ(QDir(db.folder()).entryList(QDir::Files), before);

    // Without admin.db the company alone is not enough.
    ASSERT_TRUE(QFile::remove(db.file(QStringLiteral("admin"))));
    auto c = local(QStringLiteral("demo"));
    c->Conecta(false);
    EXPECT_FALSE(c->EstaConectada());
    // Attaching a missing file would also create it, hence the check that admin.db is still
    // absent.
    EXPECT_FALSE(QFile::exists(db.file(QStringLiteral("admin"))));

    // A server that does not answer is a failed connection.
    auto remote = local(QStringLiteral("demo"));
    remote->setServidor(QStringLiteral("127.0.0.1"));
    remote->Conecta(false);
    EXPECT_FALSE(remote->EstaConectada());
}

TEST_P(DbConnection, TheLoginDialogSetsTheLoginOrCancels) {
    TestDatabase db;
    ScriptedDialogsScope dialogs;
    Db::ConexionBD c;
    c.setServidor(QStringLiteral("local"));
    // The answer is registered before Conecta(true), because a modal dialog blocks that call until
    // it is closed.
    dialogs->modal([](QWidget& w) {
        w.findChild<QLineEdit*>(QStringLiteral("txtBaseDatos"))->setText(QStringLiteral("demo"));
        w.findChild<QLineEdit*>(QStringLiteral("txtUsuario"))->setText(QStringLiteral("DEMO"));
        w.findChild<QLineEdit*>(QStringLiteral("txtClave"))->setText(QStringLiteral("x"));
        w.findChild<QPushButton*>(QStringLiteral("cmdAceptar"))->click();
    });
    c.Conecta(true);
    EXPECT_TRUE(c.EstaConectada());
    EXPECT_EQ(c.BaseDatos(), QStringLiteral("demo"));
    EXPECT_EQ(c.Usuario(), QStringLiteral("DEMO"));
    EXPECT_EQ(c.Clave(), QStringLiteral("x"));

    // The same object is still connected from the accepted login; cancelling must leave it
    // disconnected, not on the earlier connection.
    dialogs->modal([](QWidget& w) { w.findChild<QPushButton*>(QStringLiteral("cmdCancelar"))->click(); });
    c.Conecta(true);
    EXPECT_FALSE(c.EstaConectada());
}

TEST_P(DbConnection, PropertiesOfTheOpenConnection) {
    TestDatabase db;
    Db::Connection& cn = db.conexion().Conexion();
    EXPECT_EQ(cn.CommandTimeout(), 30);
    cn.setCommandTimeout(360);
    EXPECT_EQ(cn.CommandTimeout(), 360);
    cn.setIsolationLevel(Db::adXactReadUncommitted);
    EXPECT_EQ(cn.IsolationLevel(), Db::adXactReadUncommitted);
    // The connection is closed through the inner object, and the owning ConexionBD must notice:
    // EstaConectada reflects the actual state, not the result of the last Conecta.
    cn.Close();
    EXPECT_FALSE(db.conexion().EstaConectada());
}
