#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>

#include "common/globals.h"
#include "numbering/ast.h"
#include "support/test_database.h"

namespace {

constexpr int kUltimoGuardado = 300;

// One workstation saving "PE" reports: every number from its first to
// kUltimoGuardado in steps of two, each advance alternately written at once
// and run as the statement text a save would run. Started by the test below
// in a process of its own; skipped in an ordinary run.
TEST(AvanceConcurrente, Estacion) {
    const QByteArray primero = qgetenv("FERMIAT_ESTACION_PRIMERO");
    if (primero.isEmpty()) GTEST_SKIP() << "run by AvanceConcurrente.DosEstaciones";
    Db::ConexionBD& c = gConexion();
    c.setServidor(QStringLiteral("local"));
    c.setBaseDatos(QStringLiteral("demo"));
    c.setUsuario(QStringLiteral("DEMO"));
    c.Conecta(false);
    ASSERT_TRUE(c.EstaConectada());
    c.Conexion().setCommandTimeout(20);
    for (int guardado = primero.toInt(); guardado <= kUltimoGuardado; guardado += 2) {
        QString letra = QStringLiteral("X"), sql;
        const bool texto = guardado % 4 < 2;
        ast::ConsultaComprobante(QStringLiteral("PE"), QStringLiteral("STOCK"), QStringLiteral("0001"),
                                 QStringLiteral(" %1").arg(guardado + 1), letra, texto, sql, false, false);
        // A statement text is only built while the book stands below the number.
        if (texto && !sql.isEmpty()) {
            ASSERT_TRUE(c.Ejecuta(sql)) << c.Conexion().errors().Item(0).Description.toStdString();
        }
    }
    c.Desconecta();
}

// Two processes on one database file advance the same book at once: the book
// ends at the higher number, and both finish on their own without an error.
TEST(AvanceConcurrente, DosEstaciones) {
    TestDatabase db;
    db.exec(
        QStringLiteral("INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, SISTEMA, Letras, X_SUC_DEFAULT, X_NRO_DESDE, "
                       "X_NRO_HASTA, X_ULTIMO_NRO) VALUES ('PE', 1, 'STOCK', 'X', 1, 1, 99999999, 1)"));
    QProcess estaciones[2];
    for (int i = 0; i < 2; ++i) {
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("FERMIAT_DATA"), db.folder());
        entorno.insert(QStringLiteral("FERMIAT_ESTACION_PRIMERO"), QString::number(i + 1));
        entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        estaciones[i].setProcessEnvironment(entorno);
        estaciones[i].setProcessChannelMode(QProcess::MergedChannels);
        estaciones[i].start(QCoreApplication::applicationFilePath(),
                            {QStringLiteral("--gtest_filter=AvanceConcurrente.Estacion")});
    }
    for (QProcess& p : estaciones) {
        ASSERT_TRUE(p.waitForStarted(30000));
        const bool termino = p.waitForFinished(180000);
        if (!termino) p.kill();
        const QByteArray salida = p.readAll();
        EXPECT_TRUE(termino) << "a workstation blocked:\n" << salida.toStdString();
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << salida.toStdString();
        EXPECT_EQ(p.exitCode(), 0) << salida.toStdString();
        EXPECT_TRUE(salida.contains("[  PASSED  ] 1 test")) << salida.toStdString();
    }
    EXPECT_EQ(db.valor(QStringLiteral("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = 'PE'")).toInt(),
              kUltimoGuardado + 1);
}

}  // namespace
