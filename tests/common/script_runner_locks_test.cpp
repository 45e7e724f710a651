#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QProcess>
#include <cstdio>
#include <iostream>
#include <string>

#include "common/script_runner.h"
#include "common_db.h"
#include "platform/db/sqlite_extension.h"

using namespace ModGlobal;

namespace {

const char* const kArchivoBloqueo = "FERMIAT_PRUEBA_BLOQUEO";

class ScriptRunnerLocks : public CommonDb {
protected:
    static QString inserta(const QString& clave) {
        return QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE,VALOR) VALUES ('%1','x')").arg(clave);
    }
    struct Resultado {
        bool hayError = false;
        long nativeError = -1;
        QString sql;
        QString textoError;
    };
    Resultado corre(const QStringList& script, bool toleraRestriccion = false) {
        Resultado r;
        GActualizarDatoScript(script, r.hayError, r.nativeError, false, toleraRestriccion, r.sql, r.textoError, true);
        return r;
    }
    int filas(const QString& where) {
        return valor(QStringLiteral("SELECT COUNT(*) FROM TA_CONFIGURACION WHERE ") + where).toInt();
    }
};

}  // namespace

// A COMMIT that fails is the batch's error: reported, rolled back, written to
// the error rows, and nothing of the batch is kept.
TEST_F(ScriptRunnerLocks, AFailedCommitIsReportedAndKeepsNothing) {
    ejecuta(
        QStringLiteral("CREATE TABLE HIJOS (Id int PRIMARY KEY, Clave varchar(50) COLLATE CI "
                       "REFERENCES TA_CONFIGURACION (CLAVE) DEFERRABLE INITIALLY DEFERRED)"));
    for (const bool tolera : {false, true}) {
        SCOPED_TRACE(tolera);
        if (!tolera) dialogos->answer(1);
        const Resultado r = corre({QStringLiteral("INSERT INTO HIJOS VALUES (1, 'NO_EXISTE')"), inserta("A")}, tolera);
        EXPECT_TRUE(r.hayError);
        EXPECT_EQ(r.nativeError, 547);
        EXPECT_FALSE(r.textoError.isEmpty());
        EXPECT_EQ(transacciones(), 0);
        EXPECT_EQ(filas(QStringLiteral("CLAVE = 'A'")), 0);
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM HIJOS")).toInt(), 0);
        EXPECT_EQ(dialogos->boxes().size(), 1u);
    }
    EXPECT_EQ(dialogos->boxes()[0].title, QStringLiteral("Aviso al Operador!"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM AUX_ERR")).toInt(), 2);
    // The connection is sound afterwards.
    EXPECT_FALSE(corre({inserta("B")}).hayError);
    EXPECT_EQ(filas(QStringLiteral("CLAVE = 'B'")), 1);
}

// Two processes: one holds the write lock while the other saves a batch.
// The second reports the lock after its time-out and keeps nothing; once the
// lock is gone the same batch is saved whole.
TEST_F(ScriptRunnerLocks, AnotherProcessHoldingTheLock) {
    QProcess otro;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QString::fromLatin1(kArchivoBloqueo), base().file(base().empresa()));
    otro.setProcessEnvironment(entorno);
    otro.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--gtest_also_run_disabled_tests"),
                QStringLiteral("--gtest_filter=OtroProceso.DISABLED_RetieneElBloqueo")});
    ASSERT_TRUE(otro.waitForStarted());
    QByteArray salida;
    while (!salida.contains("BLOQUEADO") && otro.waitForReadyRead(30000)) salida += otro.readAllStandardOutput();
    ASSERT_TRUE(salida.contains("BLOQUEADO")) << salida.toStdString();

    gConexion().Conexion().setCommandTimeout(1);
    const QStringList lote = {inserta("A"), inserta("B")};
    dialogos->answer(1);
    Resultado r = corre(lote);
    EXPECT_TRUE(r.hayError);
    EXPECT_TRUE(r.textoError.contains(QStringLiteral("Otro puesto de trabajo está usando la base de datos")))
        << r.textoError.toStdString();
    EXPECT_EQ(r.textoError.count(QStringLiteral("\r\n")), 1) << r.textoError.toStdString();
    ASSERT_EQ(dialogos->boxes().size(), 1u);
    EXPECT_EQ(transacciones(), 0);

    otro.write("\n");
    otro.closeWriteChannel();
    ASSERT_TRUE(otro.waitForFinished(30000));
    EXPECT_EQ(filas(QStringLiteral("CLAVE IN ('A', 'B', 'OTRO')")), 0);

    r = corre(lote);
    EXPECT_FALSE(r.hayError) << r.textoError.toStdString();
    EXPECT_EQ(filas(QStringLiteral("CLAVE IN ('A', 'B')")), 2);
}

// The other process of the test above: takes the write lock of the file it
// is given, writes a row, says so, and gives the lock up (storing nothing)
// when its standard input ends.
TEST(OtroProceso, DISABLED_RetieneElBloqueo) {
    const QByteArray archivo = qgetenv(kArchivoBloqueo);
    ASSERT_FALSE(archivo.isEmpty());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(archivo.constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    Db::registerSqliteExtension(db);
    ASSERT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(db, "INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('OTRO', 'x')", nullptr, nullptr, nullptr),
        SQLITE_OK);
    std::printf("BLOQUEADO\n");
    std::fflush(stdout);
    std::string linea;
    std::getline(std::cin, linea);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}
