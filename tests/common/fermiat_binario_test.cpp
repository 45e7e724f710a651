// The built program, run as the suite runs it: its parameter line as arguments.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include "common/maneja_error.h"
#include "entorno.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"
#include "support/test_database.h"

namespace {

const QString kPrograma = QStringLiteral(FERMIAT_BINARY_DIR "/app/fermiat");

QString linea(const QString& base) {
    return QStringLiteral("@Server=local;@DbName=%1;@Usuario=demo;@Password=secreto;@UsuarioLogeado=DEMO;@Caja=1;")
        .arg(base);
}

void prepara(QProcess& proceso, const QString& datos) {
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    entorno.insert(QStringLiteral("FERMIAT_DATA"), datos);
    proceso.setProcessEnvironment(entorno);
}

TEST(FermiatBinario, MissingDatabaseEndsAtOnceWithTheReasonOnStderr) {
    if (!QFileInfo(kPrograma).isExecutable()) GTEST_SKIP() << "fermiat is not built";
    TestDatabase base;
    const QStringList antes = QDir(base.folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    QProcess proceso;
    prepara(proceso, base.folder());
    proceso.start(kPrograma, {linea(QStringLiteral("no_existe"))});
    ASSERT_TRUE(proceso.waitForFinished(30000)) << "the program did not end";
    EXPECT_EQ(proceso.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(proceso.exitCode(), 0);
    const QString error = QString::fromUtf8(proceso.readAllStandardError());
    EXPECT_TRUE(error.contains(QStringLiteral("fermiat: no se pudo abrir la base de datos: "))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("no_existe"))) << error.toStdString();
    EXPECT_FALSE(error.contains(QStringLiteral("secreto")));
    EXPECT_TRUE(proceso.readAllStandardOutput().isEmpty());
    EXPECT_EQ(QDir(base.folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), antes);
}

// A company file that SQLite reads but that holds no tables (an empty file)
// ends the program as a damaged one does: at once, with no box, the file
// named on standard error, and the file left as it was.
TEST(FermiatBinario, ACompanyFileWithoutTablesEndsAtOnceAndStaysUnchanged) {
    if (!QFileInfo(kPrograma).isExecutable()) GTEST_SKIP() << "fermiat is not built";
    TestDatabase base;
    base.conexion().Desconecta();
    const QString ruta = base.file(QStringLiteral("vacia"));
    {
        QFile vacia(ruta);
        ASSERT_TRUE(vacia.open(QIODevice::WriteOnly));
    }
    const QStringList antes = QDir(base.folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    QProcess proceso;
    prepara(proceso, base.folder());
    proceso.start(kPrograma, {linea(QStringLiteral("vacia"))});
    ASSERT_TRUE(proceso.waitForFinished(30000)) << "the program did not end (a box waits?)";
    EXPECT_EQ(proceso.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(proceso.exitCode(), 0);
    const QString error = QString::fromUtf8(proceso.readAllStandardError());
    EXPECT_TRUE(error.contains(QStringLiteral("fermiat: no se pudo abrir la base de datos: "))) << error.toStdString();
    EXPECT_TRUE(error.contains(ruta)) << error.toStdString();
    EXPECT_TRUE(proceso.readAllStandardOutput().isEmpty());
    EXPECT_EQ(QFileInfo(ruta).size(), 0);
    EXPECT_EQ(QDir(base.folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), antes);
}

TEST(FermiatBinario, StartsOnTheDatabasesAndStaysOpen) {
    if (!QFileInfo(kPrograma).isExecutable()) GTEST_SKIP() << "fermiat is not built";
    TestDatabase base(TestDatabase::Demo);

    QProcess proceso;
    prepara(proceso, base.folder());
    proceso.start(kPrograma, {linea(QStringLiteral("demo"))});
    ASSERT_TRUE(proceso.waitForStarted(10000));

    // The access row marks the end of the start-up; the window then keeps the
    // program running until it is closed.
    auto filas = [&] { return base.valor(QStringLiteral("SELECT COUNT(*) FROM Control_Acceso")).toInt(); };
    QDeadlineTimer limite(30000);
    while (filas() == 0 && !limite.hasExpired() && proceso.state() == QProcess::Running) QThread::msleep(100);
    EXPECT_EQ(filas(), 1);
    EXPECT_FALSE(proceso.waitForFinished(1000)) << QString::fromUtf8(proceso.readAllStandardError()).toStdString();
    EXPECT_EQ(proceso.state(), QProcess::Running);
    proceso.kill();
    proceso.waitForFinished(10000);
}

// A real administration file that lacks only its access log is no foreign
// file: the start records the failed access row, tells the operator (the box
// then waits for an answer) and goes on, where a refused file ends at once.
TEST(FermiatBinario, AnAdministrationFileWithoutTheAccessLogStillOpens) {
    if (!QFileInfo(kPrograma).isExecutable()) GTEST_SKIP() << "fermiat is not built";
    TestDatabase base(TestDatabase::Demo);
    base.exec(QStringLiteral("ALTER TABLE admin.Control_Acceso RENAME TO Control_Acceso_Viejo"));

    QProcess proceso;
    prepara(proceso, base.folder());
    proceso.start(kPrograma, {linea(QStringLiteral("demo"))});
    ASSERT_TRUE(proceso.waitForStarted(10000));
    auto errores = [&] { return base.valor(QStringLiteral("SELECT COUNT(*) FROM AUX_ERR")).toInt(); };
    QDeadlineTimer limite(30000);
    while (errores() == 0 && !limite.hasExpired() && proceso.state() == QProcess::Running) QThread::msleep(100);
    EXPECT_EQ(errores(), 1) << QString::fromUtf8(proceso.readAllStandardError()).toStdString();
    EXPECT_TRUE(base.valor(QStringLiteral("SELECT sql FROM AUX_ERR")).toString().contains(u"Control_Acceso"));
    EXPECT_FALSE(proceso.waitForFinished(1000)) << QString::fromUtf8(proceso.readAllStandardError()).toStdString();
    EXPECT_EQ(proceso.state(), QProcess::Running);
    proceso.kill();
    proceso.waitForFinished(10000);
}

// Started from a shell whose TMPDIR names a folder that does not exist, on an
// administration file that is a text file: the program ends at once saying
// why in Spanish, and the engine's own words go to QVERR.LOG in the private
// folder of /tmp, as the README says; the working folder stays empty.
TEST(FermiatBinario, WithAMissingTmpdirTheEnginesTextIsLoggedUnderTmpAndTheUserReadsSpanish) {
    if (!QFileInfo(kPrograma).isExecutable()) GTEST_SKIP() << "fermiat is not built";
    TestDatabase base(TestDatabase::Demo);
    base.conexion().Desconecta();
    const QString admin = base.file(QStringLiteral("admin"));
    {
        QFile texto(admin);
        ASSERT_TRUE(texto.open(QIODevice::WriteOnly | QIODevice::Truncate));
        texto.write(QByteArray("Esto es un archivo de texto.\n").repeated(40));
    }
    TempFolder trabajo;
    const QByteArray sinCarpeta = QFile::encodeName(trabajo.file(QStringLiteral("no-existe")));

    // Where the log goes under that environment, as the program finds it.
    EntornoDePrueba entorno;
    for (const char* v : {"temp", "tmp", "TEMP", "TMP"}) entorno.quita(v);
    entorno.fija("TMPDIR", sinCarpeta);
    const QString log = ModGlobal::RutaLogErrores();
    ASSERT_FALSE(log.startsWith(trabajo.path())) << log.toStdString();
    auto leeLog = [&log] {
        QFile f(log);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    const qsizetype antes = leeLog().size();

    QProcess proceso;
    prepara(proceso, base.folder());
    proceso.setWorkingDirectory(trabajo.path());
    proceso.start(kPrograma, {linea(QStringLiteral("demo"))});
    ASSERT_TRUE(proceso.waitForFinished(30000)) << "the program did not end (a box waits?)";
    EXPECT_NE(proceso.exitCode(), 0);
    const QString error = QString::fromUtf8(proceso.readAllStandardError());
    EXPECT_TRUE(error.contains(QStringLiteral("fermiat: no se pudo abrir la base de datos: No se pudo abrir ") + admin +
                               QStringLiteral(": El archivo no es una base de datos.")))
        << error.toStdString();
    EXPECT_FALSE(error.contains(QStringLiteral("file is not a database"))) << error.toStdString();

    const QString nuevas = leeLog().mid(antes);
    EXPECT_TRUE(nuevas.contains(admin)) << log.toStdString() << ": " << nuevas.toStdString();
    EXPECT_TRUE(nuevas.contains(QStringLiteral("file is not a database"))) << nuevas.toStdString();
    EXPECT_TRUE(QDir(trabajo.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

}  // namespace

namespace {

TEST(FermiatBinario, HelpPrintsTheParameterLineAndTheSettingsAndEnds) {
    if (!QFileInfo(kPrograma).isExecutable()) GTEST_SKIP() << "fermiat is not built";
    for (const QString& opcion : {QStringLiteral("--help"), QStringLiteral("-h")}) {
        SCOPED_TRACE(opcion.toStdString());
        QProcess proceso;
        // No display is needed to ask for help.
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.remove(QStringLiteral("DISPLAY"));
        entorno.remove(QStringLiteral("QT_QPA_PLATFORM"));
        proceso.setProcessEnvironment(entorno);
        proceso.start(kPrograma, {opcion});
        ASSERT_TRUE(proceso.waitForFinished(30000));
        EXPECT_EQ(proceso.exitCode(), 0);
        const QString ayuda = QString::fromUtf8(proceso.readAllStandardOutput());
        for (const char* texto : {"Uso: fermiat", "@Server=local;@DbName=demo;", "@ParametroAdicional=",
                                  "FERMIAT_DATA", "FERMIAT_STATS_DB", "FERMIAT_INI_USER", "QVERR.LOG"})
            EXPECT_TRUE(ayuda.contains(QString::fromUtf8(texto))) << texto;
    }
}

}  // namespace
