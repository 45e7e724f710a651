// The README's commands as a new user runs them: its sqlite3 commands word
// for word from a fresh clone after scripts/run (the demo databases in
// build/app/data, the program's loadable SQLite module in build/), and the
// programs' help, which names every setting the README's table lists.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include "support/temp_folder.h"

namespace {

const QString kInitDb = QStringLiteral(FERMIAT_BINARY_DIR "/db/fermiat-initdb");
const QString kModulo = QStringLiteral(FERMIAT_BINARY_DIR "/fermiat_sqlite_ext.so");
const QString kPrograma = QStringLiteral(FERMIAT_BINARY_DIR "/app/fermiat");

QString readme() {
    QFile f(QStringLiteral(FERMIAT_SOURCE_DIR "/README.md"));
    return f.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(f.readAll()) : QString();
}

// The lines of the README's shell blocks that call sqlite3.
QStringList comandosSqlite() {
    QStringList comandos;
    bool enBloque = false;
    for (const QString& linea : readme().split(u'\n')) {
        if (linea.startsWith(QLatin1String("```"))) {
            enBloque = !enBloque && linea.trimmed() == QLatin1String("```sh");
            continue;
        }
        if (enBloque && linea.startsWith(QLatin1String("sqlite3 "))) comandos << linea;
    }
    return comandos;
}

struct Salida {
    int codigo = -1;
    QString salida, errores;
};

Salida corre(const QString& carpeta, const QString& programa, const QStringList& argumentos) {
    QProcess p;
    p.setWorkingDirectory(carpeta);
    p.start(programa, argumentos);
    p.closeWriteChannel();
    p.waitForFinished(30000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

TEST(Readme, TheSqliteCommandsWorkAsWrittenOnAFreshDemoFolder) {
    const QStringList comandos = comandosSqlite();
    ASSERT_FALSE(comandos.isEmpty()) << "the README names no sqlite3 command";
    if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty()) GTEST_SKIP() << "no sqlite3 shell";
    ASSERT_TRUE(QFileInfo::exists(kInitDb));
    ASSERT_TRUE(QFileInfo::exists(kModulo));

    // A clone after scripts/run: the build folder with the module, and the
    // demo databases just made by fermiat-initdb.
    TempFolder clon;
    const QDir raiz(clon.path());
    ASSERT_TRUE(raiz.mkpath(QStringLiteral("build/app/data")));
    ASSERT_TRUE(QFile::link(kModulo, raiz.filePath(QStringLiteral("build/fermiat_sqlite_ext.so"))));
    const Salida demo = corre(clon.path(), kInitDb, {QStringLiteral("build/app/data"), QStringLiteral("--demo")});
    ASSERT_EQ(demo.codigo, 0) << demo.errores.toStdString();

    for (const QString& comando : comandos) {
        SCOPED_TRACE(comando.toStdString());
        const Salida s = corre(clon.path(), QStringLiteral("/bin/sh"), {QStringLiteral("-c"), comando});
        EXPECT_EQ(s.codigo, 0) << s.errores.toStdString();
        EXPECT_EQ(s.errores, QString());
    }

    // What the README says the first one does: the technician's confirmation
    // is on.
    const Salida valor =
        corre(clon.path(), QStringLiteral("sqlite3"),
              {QStringLiteral("-cmd"), QStringLiteral(".load build/fermiat_sqlite_ext"),
               QStringLiteral("build/app/data/demo.db"),
               QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'CONFIRMACIONTECNICO_PC'")});
    EXPECT_EQ(valor.salida.trimmed(), QStringLiteral("SI")) << valor.errores.toStdString();
}

TEST(Readme, TheProgramsHelpIsSpanishAndNamesEverySettingOfTheTable) {
    if (!QFileInfo::exists(kPrograma) || !QFileInfo::exists(kInitDb)) GTEST_SKIP() << "programs not built";
    // The settings of the README's table: every FERMIAT_ name in its rows.
    QStringList ajustes;
    for (const QString& linea : readme().split(u'\n')) {
        if (!linea.startsWith(QLatin1String("| `FERMIAT_"))) continue;
        const QRegularExpression nombre(QStringLiteral("FERMIAT_[A-Z_0-9]+"));
        for (auto m = nombre.globalMatch(linea.section(u'|', 1, 1)); m.hasNext();) ajustes << m.next().captured();
    }
    ASSERT_GE(ajustes.size(), 10) << ajustes.join(u' ').toStdString();

    const Salida programa = corre(QDir::tempPath(), kPrograma, {QStringLiteral("--help")});
    EXPECT_EQ(programa.codigo, 0);
    EXPECT_TRUE(programa.salida.startsWith(QStringLiteral("Uso: fermiat"))) << programa.salida.toStdString();
    for (const QString& ajuste : ajustes) EXPECT_TRUE(programa.salida.contains(ajuste)) << ajuste.toStdString();

    const Salida initdb = corre(QDir::tempPath(), kInitDb, {QStringLiteral("--help")});
    EXPECT_EQ(initdb.codigo, 0);
    EXPECT_TRUE(initdb.salida.startsWith(QStringLiteral("Uso: fermiat-initdb"))) << initdb.salida.toStdString();
    for (const char* ingles : {"Usage", "Options", "Displays", "Creates", "Folder"})
        EXPECT_FALSE(initdb.salida.contains(QLatin1String(ingles))) << ingles;
    // A mistyped option is refused in Spanish too.
    const Salida errada = corre(QDir::tempPath(), kInitDb, {QStringLiteral("--demos"), QStringLiteral("x")});
    EXPECT_EQ(errada.codigo, 2);
    EXPECT_TRUE(errada.errores.startsWith(QStringLiteral("fermiat-initdb: opción no válida")))
        << errada.errores.toStdString();
}

}  // namespace
