// The built program started on an administration file that is not the
// suite's: it ends as on a damaged company file, and the file stays as it was.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "support/scripted_dialogs.h"
#include "support/test_database.h"

namespace {

const QString kPrograma = QStringLiteral(FERMIAT_BINARY_DIR "/app/fermiat");

TEST(FermiatAdminAjena, AForeignAdministrationFileEndsTheProgramAndStaysUnchanged) {
    if (!QFileInfo(kPrograma).isExecutable()) GTEST_SKIP() << "fermiat is not built";
    TestDatabase base(TestDatabase::Demo);
    // The test's own connection is closed before the file is replaced, so this process no longer
    // works on the database it is about to remove.
    base.conexion().Desconecta();
    // Another program's SQLite file in the administration file's place.
    const QString admin = base.file(QStringLiteral("admin"));
    ASSERT_TRUE(QFile::remove(admin));
    sqlite3* otro = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(admin).constData(), &otro), SQLITE_OK);
    // Opening alone leaves the new file without content. Creating a table makes SQLite write it,
    // so the program meets a readable database that holds only a foreign table.
    ASSERT_EQ(sqlite3_exec(otro, "CREATE TABLE notas (id INTEGER PRIMARY KEY, texto TEXT)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(otro);
    auto bytes = [](const QString& ruta) {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray antes = bytes(admin);
    // The reader answers an empty array when it cannot open the file, so without this check two
    // failed reads would compare equal at the end.
    ASSERT_FALSE(antes.isEmpty());
    // Listed after the swap, so the final comparison shows a journal or any other file that the
    // refused start adds to the folder or takes from it.
    const QStringList archivos = QDir(base.folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    QProcess proceso;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    entorno.insert(QStringLiteral("FERMIAT_DATA"), base.folder());
    proceso.setProcessEnvironment(entorno);
    proceso.start(kPrograma, {QStringLiteral("@Server=local;@DbName=demo;@Usuario=demo;@Password=secreto;"
                                             "@UsuarioLogeado=DEMO;@Caja=1;")});
    ASSERT_TRUE(proceso.waitForFinished(30000)) << "the program did not end (a box waits?)";
    EXPECT_EQ(proceso.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(proceso.exitCode(), 0);
    const QString error = QString::fromUtf8(proceso.readAllStandardError());
    const QStringList lineas = error.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lineas.size(), 1) << error.toStdString();
    EXPECT_TRUE(lineas[0].startsWith(QStringLiteral("fermiat: no se pudo abrir la base de datos: ")))
        << error.toStdString();
    EXPECT_TRUE(lineas[0].contains(admin)) << error.toStdString();
    // The password goes in on the parameter line, so this catches an error message that repeats
    // that line.
    EXPECT_FALSE(error.contains(QStringLiteral("secreto")));
    EXPECT_TRUE(proceso.readAllStandardOutput().isEmpty());
    EXPECT_EQ(bytes(admin), antes);
    EXPECT_EQ(QDir(base.folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), archivos);
}

}  // namespace
