/*
 * Runs the fermiat-initdb executable as a child process on fresh folders and judges it by exit
 * code, merged output and the files left on disk. The shell test goes on to query the created
 * files from outside the program, while the last two tests inspect databases that TestDatabase
 * builds in process. A test whose executable, shell or module is absent skips itself instead of
 * failing. Each test makes its own folders or databases, so they can run in any order.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include "platform/db/schema_setup.h"
#include "support/temp_folder.h"
#include "support/test_database.h"

namespace {

const QString kInitDb = QStringLiteral(FERMIAT_BINARY_DIR "/db/fermiat-initdb");

struct Outcome {
    // Stays apart from real exit codes: run() also returns -1 for a child that crashed, so a test
    // that wants exactly 1 cannot be satisfied by a crash.
    int code = -1;
    QString out;
};

// Feeds the input, if there is any, and then closes the write channel in every case: a child that
// reads standard input, such as the sqlite3 shell, ends only when it meets end of file. Both
// output channels are merged so that error messages can be searched in `out`.
Outcome run(const QString& program, const QStringList& args, const QString& input = QString()) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!input.isEmpty()) p.write(input.toUtf8());
    p.closeWriteChannel();
    p.waitForFinished(30000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

}  // namespace

TEST(DbInitDb, CreatesTheThreeDatabasesAndRefusesToOverwrite) {
    if (!QFileInfo::exists(kInitDb)) GTEST_SKIP() << "fermiat-initdb not built";
    TempFolder dir;
    // Outcome from another folder: the schema travels inside the program.
    const Outcome first =
        run(kInitDb, {dir.path(), QStringLiteral("--demo"), QStringLiteral("--company"), QStringLiteral("EMPRESA1")});
    ASSERT_EQ(first.code, 0) << first.out.toStdString();
    for (const QString& f :
         {QStringLiteral("EMPRESA1.db"), QStringLiteral("admin.db"), QStringLiteral("PX_VORLUMBIQENT.db")})
        EXPECT_TRUE(QFileInfo::exists(dir.file(f))) << f.toStdString();

    // Taken after the first run and compared after both refused ones, so a rewrite that changed
    // the file's size would show.
    const qint64 size = QFileInfo(dir.file(QStringLiteral("admin.db"))).size();
    // Without --company the name falls back to demo, which is still free here; the clash comes
    // from the files that do not carry the company's name.
    const Outcome again = run(kInitDb, {dir.path()});
    EXPECT_NE(again.code, 0);
    EXPECT_TRUE(again.out.contains(QStringLiteral("admin.db")) || again.out.contains(QStringLiteral("demo.db")))
        << again.out.toStdString();
    // Only the company name differs: nothing of the others was touched or created.
    const Outcome clash = run(kInitDb, {dir.path(), QStringLiteral("--company"), QStringLiteral("OTRA")});
    EXPECT_NE(clash.code, 0);
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("OTRA.db"))));
    EXPECT_EQ(QFileInfo(dir.file(QStringLiteral("admin.db"))).size(), size);

    // The folder is a required argument.
    EXPECT_NE(run(kInitDb, {}).code, 0);
}

TEST(DbInitDb, NewFilesAreTheOwnersAndNeverMadeThroughALink) {
    if (!QFileInfo::exists(kInitDb)) GTEST_SKIP() << "fermiat-initdb not built";
    TempFolder dir;
    const Outcome ok = run(kInitDb, {dir.path()});
    ASSERT_EQ(ok.code, 0) << ok.out.toStdString();
    // Masking with the group and other bits leaves the empty set only when none of them is
    // granted. The owner's bits are not examined.
    for (const QString& f :
         {QStringLiteral("demo.db"), QStringLiteral("admin.db"), QStringLiteral("PX_VORLUMBIQENT.db")})
        EXPECT_EQ(QFileInfo(dir.file(f)).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                                          QFileDevice::WriteGroup | QFileDevice::WriteOther),
                  QFileDevice::Permissions())
            << f.toStdString();

    // A link left at a database's name, pointing nowhere: refused, nothing made where it points.
    TempFolder other;
    // This file is never created, so the link dangles. QFileInfo::exists follows links and answers
    // false for such a name, and an ordinary create would then make the file at the link's target.
    const QString target = other.file(QStringLiteral("elsewhere.db"));
    ASSERT_TRUE(QFile::link(target, other.file(QStringLiteral("admin.db"))));
    const Outcome linked = run(kInitDb, {other.path()});
    EXPECT_NE(linked.code, 0);
    EXPECT_TRUE(linked.out.contains(QStringLiteral("admin.db"))) << linked.out.toStdString();
    EXPECT_FALSE(QFileInfo::exists(target));
    // demo.db had no clash of its own; its absence shows that a refusal leaves no partial set
    // behind.
    EXPECT_FALSE(QFileInfo::exists(other.file(QStringLiteral("demo.db"))));
}

// The shell ignores XFSZ, and an ignored signal stays ignored across exec, so a write past the
// limit returns an error instead of killing the program. The program and the folder travel as $0
// and $1, which spares quoting their paths inside the script, and exec makes the exit code the
// program's own. The pattern then wants ".db (word): " followed by a nonblank character.
TEST(DbInitDb, AFullDiskGivesItsReasonAndLeavesNoFile) {
    if (!QFileInfo::exists(kInitDb)) GTEST_SKIP() << "fermiat-initdb not built";
    TempFolder dir;
    // A file-size limit stands for the full disk: writes past it fail.
    const Outcome full =
        run(QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"), QStringLiteral("trap '' XFSZ; ulimit -f 16; exec \"$0\" \"$1\" --demo"), kInitDb,
             dir.path()});
    EXPECT_EQ(full.code, 1) << full.out.toStdString();
    // The engine's own reason, not an empty one.
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(\.db \(\w+\): \S)")).match(full.out).hasMatch())
        << full.out.toStdString();
    // The file that was being written when the limit struck has to be removed too, not only the
    // later ones left unmade.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty())
        << QDir(dir.path()).entryList(QDir::Files).join(u' ').toStdString();
}

TEST(DbInitDb, TheSqliteShellOpensTheFilesWithTheLoadableModule) {
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    // Named without its suffix because SQLite's loader tries the platform's own; only the
    // existence check below has to spell out ".so".
    const QString module = QStringLiteral(FERMIAT_BINARY_DIR "/fermiat_sqlite_ext");
    if (shell.isEmpty()) GTEST_SKIP() << "no sqlite3 shell";
    if (!QFileInfo::exists(module + QStringLiteral(".so"))) GTEST_SKIP() << "loadable module not built";
    if (!QFileInfo::exists(kInitDb)) GTEST_SKIP() << "fermiat-initdb not built";
    TempFolder dir;
    ASSERT_EQ(run(kInitDb, {dir.path(), QStringLiteral("--demo")}).code, 0);

    // Without the module the text columns' collation is unknown to the shell.
    const Outcome bare = run(shell, {dir.file(QStringLiteral("admin.db")),
                                     QStringLiteral("SELECT UNegocio FROM TA_Usuarios WHERE Nombre = 'demo';")});
    // Either sign of failure is enough: a message about the collation or a nonzero exit code.
    EXPECT_TRUE(bare.out.contains(QStringLiteral("collation")) || bare.code != 0) << bare.out.toStdString();

    // The commands go through standard input because .load needs a line of its own. The key 'demo
    // ' has trailing blanks and still finds the user, which shows the module's collation at work.
    // The brackets keep the value's leading blanks from being lost in trimmed().
    const Outcome admin =
        run(shell, {dir.file(QStringLiteral("admin.db"))},
            QStringLiteral(".load %1\nSELECT '[' || UNegocio || ']' FROM TA_Usuarios WHERE Nombre = 'demo  ';\n")
                .arg(module));
    EXPECT_EQ(admin.code, 0) << admin.out.toStdString();
    EXPECT_EQ(admin.out.trimmed(), QStringLiteral("[   1]"));

    const Outcome company =
        run(shell, {dir.file(QStringLiteral("demo.db"))},
            QStringLiteral(".load %1\nSELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'top_default';\n").arg(module));
    EXPECT_EQ(company.out.trimmed(), QStringLiteral("1000")) << company.out.toStdString();
}

TEST(DbInitDb, TheTestDatabasesHoldTheSchemaAndOptionallyTheDemo) {
    TestDatabase empty;
    // A key that is not found gives an empty text, so this expectation means that the user is
    // absent.
    EXPECT_EQ(empty.conexion().BuscaValor(QStringLiteral("TA_Usuarios"), QStringLiteral("DEMO"),
                                          QStringLiteral("Nombre"), QStringLiteral("Nombre")),
              QVariant(QString()));
    TestDatabase demo(TestDatabase::Demo);
    EXPECT_EQ(demo.conexion().BuscaValor(QStringLiteral("TA_Usuarios"), QStringLiteral("DEMO"),
                                         QStringLiteral("Nombre"), QStringLiteral("Nombre")),
              QVariant(QStringLiteral("DEMO")));
    // Building over an existing set is refused.
    QString message;
    EXPECT_FALSE(Db::creaBasesDeDatos(demo.folder(), QStringLiteral(FERMIAT_SOURCE_DIR "/db"), {}, &message));
    EXPECT_FALSE(message.isEmpty());
}

// Text compares as on the server only where the column says so: every text
// column of every table of the three databases is declared with the default
// collation (views carry their tables' columns).
TEST(DbInitDb, EveryTextColumnOfTheSchemaComparesAsTheServerDoes) {
    TestDatabase db;
    QStringList missing;
    int textColumns = 0;
    for (const QString& name : {db.empresa(), Db::kBaseAdministracion, Db::kBaseEstadisticas}) {
        sqlite3* handle = nullptr;
        // Opened read-only, so the inspection cannot alter the file.
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(db.file(name)).constData(), &handle, SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(handle,
                           "SELECT m.name, p.name, p.type FROM sqlite_master m, pragma_table_info(m.name) p "
                           "WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite_%'",
                           -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            // These pointers are valid only until the next step or finalize, so they are used
            // within this turn of the loop.
            const auto* table = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            const auto* column = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            const QString type = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2))).toLower();
            // Matching by substring takes in varchar(20), nvarchar and text alike, while int,
            // money or datetime are passed over.
            if (!type.contains(QStringLiteral("char")) && !type.contains(QStringLiteral("text"))) continue;
            ++textColumns;
            const char* collation = nullptr;
            sqlite3_table_column_metadata(handle, "main", table, column, nullptr, &collation, nullptr, nullptr, nullptr);
            if (!collation || QString::fromUtf8(collation) != QStringLiteral("CI"))
                missing << QStringLiteral("%1: %2.%3 (%4)")
                               .arg(name, QString::fromUtf8(table), QString::fromUtf8(column),
                                    QString::fromUtf8(collation ? collation : "none"));
        }
        // The statement goes first: sqlite3_close refuses a connection that still has one open.
        sqlite3_finalize(st);
        sqlite3_close(handle);
    }
    // Guards against an empty pass: if the prepare failed, the loop would never run and `missing`
    // would be empty as well.
    EXPECT_GT(textColumns, 20);
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QStringLiteral("\n")).toStdString();
}
