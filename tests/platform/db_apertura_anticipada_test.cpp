#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <chrono>
#include <thread>

#include "platform/db/apertura_anticipada.h"
#include "platform/db/backend.h"
#include "platform/db/conexion_bd.h"
#include "platform/db/schema_setup.h"
#include "support/test_database.h"

namespace {

Db::LoginInfo login(const QString& base) {
    Db::LoginInfo l;
    l.servidor = QStringLiteral("local");
    l.baseDatos = base;
    return l;
}

std::unique_ptr<Db::ConexionBD> conecta(const QString& base) {
    auto c = std::make_unique<Db::ConexionBD>();
    c->setServidor(QStringLiteral("local"));
    c->setBaseDatos(base);
    c->setUsuario(QStringLiteral("DEMO"));
    c->Conecta(false);
    return c;
}

// What a connection says when it fails, opened ahead or not.
QString errorAlConectar(const QString& base, bool anticipada) {
    if (anticipada) Db::AbreAnticipada(QStringLiteral("local"), {base});
    return conecta(base)->ErrorConexion();
}

}  // namespace

TEST(DbAperturaAnticipada, EachOpeningIsHandedOnceToTheDatabaseItWasStartedFor) {
    TestDatabase db(TestDatabase::Demo);
    Db::AbreAnticipada(QStringLiteral("LOCAL"), {QStringLiteral("demo"), Db::kBaseEstadisticas});
    EXPECT_EQ(Db::TomaAnticipada(login(QStringLiteral("otra"))), nullptr);
    // The statistics database can be taken before the company's.
    const auto estadisticas = Db::TomaAnticipada(login(Db::kBaseEstadisticas));
    ASSERT_NE(estadisticas, nullptr);
    EXPECT_TRUE(estadisticas->isOpen());
    const auto empresa = Db::TomaAnticipada(login(QStringLiteral("demo")));
    ASSERT_NE(empresa, nullptr);
    EXPECT_TRUE(empresa->isOpen());
    EXPECT_EQ(Db::TomaAnticipada(login(QStringLiteral("demo"))), nullptr);

    // Another server is not the embedded one: nothing is opened ahead for it.
    Db::AbreAnticipada(QStringLiteral("127.0.0.1"), {QStringLiteral("demo")});
    Db::LoginInfo remoto = login(QStringLiteral("demo"));
    remoto.servidor = QStringLiteral("127.0.0.1");
    EXPECT_EQ(Db::TomaAnticipada(remoto), nullptr);
    EXPECT_EQ(Db::TomaAnticipada(login(QStringLiteral("demo"))), nullptr);
}

// The connection that takes the opening reads, writes and adapts statements
// as one it opened itself; a second connection to the same database opens
// its own.
TEST(DbAperturaAnticipada, TheConnectionTakingTheOpeningWorksAsItsOwn) {
    TestDatabase db(TestDatabase::Demo);
    Db::AbreAnticipada(QStringLiteral("local"), {QStringLiteral("demo"), Db::kBaseEstadisticas});
    auto empresa = conecta(QStringLiteral("demo"));
    ASSERT_TRUE(empresa->EstaConectada()) << empresa->ErrorConexion().toStdString();
    auto estadisticas = conecta(Db::kBaseEstadisticas);
    ASSERT_TRUE(estadisticas->EstaConectada()) << estadisticas->ErrorConexion().toStdString();
    auto otra = conecta(QStringLiteral("demo"));
    ASSERT_TRUE(otra->EstaConectada());

    EXPECT_EQ(empresa->Conexion().CommandTimeout(), 30);
    EXPECT_EQ(empresa->BuscaValor(QStringLiteral("@Admin_V_TA_Cajas"), QStringLiteral("   1"),
                                  QStringLiteral("Descripcion"), QStringLiteral("IdCajas")),
              QVariant(QStringLiteral("CAJA 1")));
    EXPECT_EQ(estadisticas->BuscaValor(QStringLiteral("TA_CONFIGURACION"), QStringLiteral("TimeOut"),
                                       QStringLiteral("VALOR"), QStringLiteral("CLAVE")),
              QVariant(QStringLiteral("360")));
    ASSERT_TRUE(
        empresa->Ejecuta(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('Anticipada', 'sí')")));
    EXPECT_EQ(otra->BuscaValor(QStringLiteral("TA_CONFIGURACION"), QStringLiteral("Anticipada"),
                               QStringLiteral("VALOR"), QStringLiteral("CLAVE")),
              QVariant(QStringLiteral("sí")));
    // A date compared in the server's dialect needs the date columns the
    // opening read: both connections count the same rows.
    const QString porFecha = QStringLiteral("SELECT COUNT(*) FROM V_MV_Cpte WHERE Fecha >= '02/01/2000'");
    auto cuenta = [&porFecha](Db::ConexionBD& c) {
        Db::RecordsetPtr rs;
        c.AbreRecordset(porFecha, rs);
        return rs->Fields(0).toLongLong();
    };
    EXPECT_EQ(cuenta(*empresa), cuenta(*otra));
}

// A database that cannot be opened fails with the very message it gives
// without the opening ahead, and nothing is created or changed.
TEST(DbAperturaAnticipada, AFailedOpeningIsReportedAsWithoutIt) {
    const struct {
        const char* caso;
        const char* base;
        void (*prepara)(TestDatabase&);
    } casos[] = {
        {"missing company", "nada", [](TestDatabase&) {}},
        {"damaged company", "demo",
         [](TestDatabase& db) {
             QFile f(db.file(QStringLiteral("demo")));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write(QByteArray(8192, 'x'));
         }},
        {"company without tables", "demo",
         [](TestDatabase& db) {
             QFile f(db.file(QStringLiteral("demo")));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
         }},
        {"missing administration", "demo",
         [](TestDatabase& db) { ASSERT_TRUE(QFile::remove(db.file(QStringLiteral("admin")))); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        TestDatabase db;
        db.conexion().Desconecta();
        c.prepara(db);
        const QDir carpeta(db.folder());
        const QStringList antes = carpeta.entryList(QDir::Files);
        QFile demo(db.file(QStringLiteral("demo")));
        const QByteArray contenido = demo.open(QIODevice::ReadOnly) ? demo.readAll() : QByteArray();
        demo.close();

        const QString sin = errorAlConectar(QString::fromLatin1(c.base), false);
        const QString con = errorAlConectar(QString::fromLatin1(c.base), true);
        EXPECT_FALSE(sin.isEmpty());
        EXPECT_EQ(con, sin);
        EXPECT_EQ(carpeta.entryList(QDir::Files), antes);
        ASSERT_TRUE(!demo.exists() || demo.open(QIODevice::ReadOnly));
        EXPECT_EQ(demo.exists() ? demo.readAll() : QByteArray(), contenido);
    }
}

// Another workstation holding the database when it is opened ahead: the
// opening gives up at once instead of waiting unseen, and the connection
// opens the database itself once it is free.
TEST(DbAperturaAnticipada, ADatabaseHeldByAnotherWorkstationIsOpenedAgainByTheConnection) {
    TestDatabase db(TestDatabase::Demo);
    db.conexion().Desconecta();
    sqlite3* otro = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(db.file(QStringLiteral("demo"))).constData(), &otro), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(otro, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
              SQLITE_OK);

    const auto inicio = std::chrono::steady_clock::now();
    Db::AbreAnticipada(QStringLiteral("local"), {QStringLiteral("demo")});
    // The opening ahead ends by itself, well inside the command time-out.
    const auto anticipada = Db::TomaAnticipada(login(QStringLiteral("demo")));
    EXPECT_EQ(anticipada, nullptr);
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(5));

    Db::AbreAnticipada(QStringLiteral("local"), {QStringLiteral("demo")});
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_EQ(sqlite3_exec(otro, "COMMIT; PRAGMA locking_mode = NORMAL; SELECT 1 FROM sqlite_master;", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    sqlite3_close(otro);
    auto c = conecta(QStringLiteral("demo"));
    EXPECT_TRUE(c->EstaConectada()) << c->ErrorConexion().toStdString();
    EXPECT_TRUE(c->Ejecuta(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = VALOR WHERE CLAVE = 'TimeOut'")));
}
