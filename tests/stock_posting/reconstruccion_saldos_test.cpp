// Mending a company database whose balances an older program split by the
// form of their key ('' against Null position, lot or serial number): on
// opening, and through fermiat-initdb --rebuild-balances.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include "common/globals.h"
#include "consumption_report/filas_consulta.h"
#include "platform/db/sqlite_extension.h"
#include "support/test_database.h"

namespace {

const QString kInitDb = QStringLiteral(FERMIAT_BINARY_DIR "/db/fermiat-initdb");

// What a report of the demo company issues, written as the report writes
// its rows (position, and lot or serial when it has none, as ''), a kit's
// component voucher as it writes them (Null), and a row typed by hand.
const char* const kSalidas =
    "INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, Secuencia, fecha, IdDeposito, IdArticulo, IdUnidad, "
    "NroLote, NroSerie, IdPosicion, Cantidad, CantidadUD) VALUES "
    "('PE  ', '000100000009X', 0, 1, '2026-02-01 00:00:00', '   1', 'ACEITE-15W40', 'LT', 'L2026-01', '', '', -24, "
    "-24),"
    "('PE  ', '000100000009X', 0, 2, '2026-02-01 00:00:00', '   1', 'ACEITE-15W40', 'LT', 'L2026-03', '', '', -5, -5),"
    "('PE  ', '000100000009X', 0, 3, '2026-02-01 00:00:00', '   1', 'TALADRO-650', 'UN', '', 'TP650-0001', '', -1, -1),"
    "('PE  ', '000100000009X', 0, 4, '2026-02-01 00:00:00', '   1', 'LAMP-LED-9W', 'UN', '', '', '', -2, -2),"
    "('PE  ', '000100000009X', 0, 5, '2026-02-01 00:00:00', '   1', 'SELLADOR-300', 'UN', 'S-125', '', '', -8, -8),"
    "('PE  ', '000100000010X', 0, 1, '2026-02-01 00:00:00', '   1', 'ACEITE-15W40', 'LT', 'L2026-03', NULL, NULL, -4, "
    "-4),"
    "('AJP ', '000100000011X', 0, 1, '2026-02-01 00:00:00', '   1 ', 'lamp-led-9w  ', 'UN', '   ', ' ', '  ', 1, 1);";

// Runs SQLite text on a database file as another program of the suite
// would, without the program's connection.
void sobreArchivo(const QString& archivo, const QString& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(archivo).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(Db::registerSqliteExtension(db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// The balance triggers an older program installed: the key columns taken as
// the writer gave them, so '' and Null were two balances.
QString disparadoresAnteriores() {
    QFile f(QStringLiteral(FERMIAT_SOURCE_DIR "/db/schema/company/43_stock_balances.sql"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QString texto = QString::fromUtf8(f.readAll());
    texto = texto.mid(texto.indexOf(QStringLiteral("CREATE TRIGGER")));
    texto.replace(QRegularExpression(QStringLiteral("NULLIF\\(RTRIM\\((NEW|OLD)\\.(\\w+)\\), ''\\)")),
                  QStringLiteral("\\1.\\2"));
    texto.replace(QRegularExpression(QStringLiteral("RTRIM\\((NEW|OLD)\\.(\\w+)\\)")), QStringLiteral("\\1.\\2"));
    return QStringLiteral(
               "DROP TRIGGER TR_V_MV_STOCK_SaldosAlta; DROP TRIGGER TR_V_MV_STOCK_SaldosBaja; "
               "DROP TRIGGER TR_V_MV_STOCK_SaldosCambio;\n") +
           texto;
}

// The three balances, Null told apart from blank.
QStringList saldos(Db::ConexionBD& c) {
    return filasConsulta(c,
                         "SELECT IDARTICULO, IDDEPOSITO, ISNULL(NROLOTE, '<null>'), ISNULL(NROSERIE, '<null>'), "
                         "ISNULL(IDPOSICION, '<null>'), CANTIDAD FROM STK_SERIES_Y_LOTES ORDER BY 1, 2, 3, 4, 5") +
           filasConsulta(c,
                         "SELECT IDARTICULO, IDDEPOSITO, EQUIVALENCIA, STOCK FROM STK_SALDOS_UNIDADES "
                         "ORDER BY 1, 2, 3") +
           filasConsulta(c, "SELECT IDARTICULO, IDDEPOSITO, CantidadUd FROM STK_STOCK_UDKG ORDER BY 1, 2");
}

int filasPartidas(Db::ConexionBD& c) {
    return filasConsulta(c,
                         "SELECT IDARTICULO FROM STK_SERIES_Y_LOTES GROUP BY IDARTICULO, IDDEPOSITO, "
                         "ISNULL(NROLOTE, ''), ISNULL(NROSERIE, ''), ISNULL(IDPOSICION, '') HAVING COUNT(*) > 1")
        .size();
}

class ReconstruccionSaldos : public ::testing::Test {
protected:
    void SetUp() override {
        // The same movements written under the program's triggers.
        TestDatabase actual(TestDatabase::Demo);
        actual.exec(QString::fromLatin1(kSalidas));
        esperados = saldos(actual.conexion());
        ASSERT_EQ(filasPartidas(actual.conexion()), 0);
    }
    void TearDown() override { gConexion().Desconecta(); }

    // The demo company as an older program left it: its triggers, and the
    // movements above written under them.
    std::unique_ptr<TestDatabase> baseAnterior() {
        auto db = std::make_unique<TestDatabase>(TestDatabase::Demo);
        db->conexion().Desconecta();
        sobreArchivo(db->file(QStringLiteral("demo")), disparadoresAnteriores() + QString::fromLatin1(kSalidas));
        return db;
    }

    QStringList esperados;
};

TEST_F(ReconstruccionSaldos, AnOlderDatabaseIsMendedOnOpeningAsTheTriggersWouldHaveKeptIt) {
    auto db = baseAnterior();
    // Opening the older file on a connection of its own shows the split.
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(db->file("demo")).constData(), &raw, SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK);
        Db::registerSqliteExtension(raw);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(raw,
                           "SELECT COUNT(*) FROM STK_SERIES_Y_LOTES WHERE IDARTICULO = 'ACEITE-15W40' "
                           "AND NROLOTE = 'L2026-01'",
                           -1, &st, nullptr);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(st, 0), 2);
        sqlite3_finalize(st);
        sqlite3_close(raw);
    }

    ASSERT_TRUE(db->conectaPrincipal());
    EXPECT_EQ(filasPartidas(gConexion()), 0);
    EXPECT_EQ(saldos(gConexion()), esperados);
    // The triggers are the program's now: a blank position adds to the Null row.
    gConexion().Ejecuta(QStringLiteral(
        "INSERT INTO V_MV_STOCK (TC, IdComprobante, IdArticulo, IdDeposito, IdUnidad, NroLote, IdPosicion, Cantidad) "
        "VALUES ('PE', '000100000012X', 'ACEITE-15W40', '   1', 'LT', 'L2026-03', '', -1)"));
    EXPECT_EQ(filasPartidas(gConexion()), 0);

    // Opening it again finds nothing to mend and changes nothing.
    const QStringList ahora = saldos(gConexion());
    gConexion().Desconecta();
    ASSERT_TRUE(db->conectaPrincipal());
    EXPECT_EQ(saldos(gConexion()), ahora);
}

TEST_F(ReconstruccionSaldos, InitDbRebuildsTheBalancesOfAnExistingCompany) {
    if (!QFileInfo::exists(kInitDb)) GTEST_SKIP() << "fermiat-initdb not built";
    auto db = baseAnterior();
    // The balances lost altogether: the rebuild takes them from the movements.
    sobreArchivo(db->file(QStringLiteral("demo")), QStringLiteral("DELETE FROM STK_SERIES_Y_LOTES;"));
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(kInitDb, {QStringLiteral("--rebuild-balances"), db->folder()});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
    ASSERT_TRUE(db->conectaPrincipal());
    EXPECT_EQ(saldos(gConexion()), esperados);

    // A company that does not exist is told, and nothing is created.
    p.start(kInitDb,
            {QStringLiteral("--rebuild-balances"), db->folder(), QStringLiteral("--company"), QStringLiteral("OTRA")});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(p.readAll()).contains(QStringLiteral("No existe la base de datos")));
    EXPECT_FALSE(QFileInfo::exists(db->file(QStringLiteral("OTRA"))));
}

}  // namespace
