/*
 * Runs ModGlobal::MenuExes against small echo programs in temporary folders and checks both the
 * command line they receive and the message boxes shown when nothing can be started. The fixture
 * fills the process-wide state the line is built from (program folder, connection, logged user,
 * till number) before each test that uses it. In the successful cases data goes from that state
 * through MenuExes into the started program, which writes what it got to a file the test reads
 * back. In the failing cases scripted answers drive the error box, and the returned id must be 0.
 */
#include "common/menu_exes.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include "common/carpeta_programa.h"
#include "common/globals.h"
#include "entorno.h"
#include "support/programa_eco.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace {

// Compared exactly, so the carriage return between the two sentences is part of the expected text.
const QString kNoImplementada = QStringLiteral("Opcion no Implementada!\rComuniquese con su proveedor de sistemas");

class MenuExesTest : public ::testing::Test {
protected:
    // Runs before each MenuExesTest case. The password holds ';' and '=', the characters that
    // separate the fields of the line, to show that it travels unescaped.
    void SetUp() override {
        // The error reporter's log goes to a folder of the test's own.
        for (const char* v : {"temp", "tmp", "TEMP", "TMP"}) entorno.quita(v);
        entorno.fija("temp", "x");
        entorno.fija("tmp", otra.path().toLocal8Bit());
        ModGlobal::setCarpetaPrograma(programa.path());
        gConexion().setServidor(QStringLiteral("srv01"));
        gConexion().setBaseDatos(QStringLiteral("DEMO"));
        gConexion().setUsuario(QStringLiteral("quorvel"));
        gConexion().setClave(QStringLiteral("se;cr=et"));
        gUsuarioLogeado = QStringLiteral("JUAN");
        gIdCaja = QStringLiteral("3");
    }
    // The program folder is global state, so it is emptied here; otherwise it would still name a
    // temporary folder of a finished test.
    void TearDown() override { ModGlobal::setCarpetaPrograma(QString()); }

    // The line expected for the values of SetUp. The parameter goes in unchanged: "X" gives
    // "@ParametroAdicional=X; omra@ ;", and an empty one leaves nothing between '=' and ';'.
    QString linea(const QString& parametro) const {
        return QStringLiteral(
                   " ; @server=srv01; @dbname=DEMO; @usuario=quorvel; @Password=se;cr=et; "
                   "@ParametroAdicional=") +
               parametro + QStringLiteral("; omra@ ; @UsuarioLogeado = JUAN; @Caja=3;");
    }

    // Members are destroyed in reverse order, so entorno goes before the folder whose path it was
    // given.
    TempFolder programa;
    TempFolder otra;
    EntornoDePrueba entorno;
};

}  // namespace

TEST_F(MenuExesTest, TheStartedProgramReceivesTheExactLineAsOneArgument) {
    const QString salida = otra.file(QStringLiteral("salida.txt"));
    creaEco(programa.file(QStringLiteral("QVStock")), salida);
    QDir().mkpath(otra.file(QStringLiteral("bin")));
    // Both echo programs write to the same file, so one read serves every case whichever program
    // was started.
    creaEco(otra.file(QStringLiteral("bin/QVFicha")), salida);
    const QString rutaConBarras = otra.file(QStringLiteral("bin/QVFicha")).replace(QLatin1Char('/'), QLatin1Char('\\'));

    struct Case {
        QString programa;
        QString parametro;
        // MenuExes takes the parameter by reference and leaves the shortened text in it. In
        // "@IDARTICULO= 00012 A" the first blank follows the '=', so "00012 A" remains, with its
        // second blank kept.
        QString parametroRecortado;
    };
    const Case cases[] = {
        {QStringLiteral("shell:QVStock"), QString(), QString()},                // from the program folder
        {QStringLiteral("QVStock"), QStringLiteral("X"), QStringLiteral("X")},  // a plain name too
        {QStringLiteral("SHELL:QVStock.exe"), QString(), QString()},            // the ".exe" may be missing here
        {QStringLiteral("SHELL ") + rutaConBarras, QString(), QString()},       // a path of its own
        // A parameter with a blank keeps what follows its first blank.
        {QStringLiteral("shell:QVStock"), QStringLiteral("@IDARTICULO= 00012 A"), QStringLiteral("00012 A")},
    };
    for (const auto& c : cases) {
        // Without this, the output of the previous case could satisfy the comparison even if no
        // program had started.
        QFile::remove(salida);
        QString parametro = c.parametro;
        qint32 id = -1;
        ModGlobal::MenuExes(c.programa, parametro, id);
        EXPECT_NE(id, 0) << c.programa.toStdString();
        EXPECT_EQ(parametro, c.parametroRecortado);
        EXPECT_EQ(leeSalida(salida), QStringLiteral("1\n") + linea(c.parametroRecortado)) << c.programa.toStdString();
    }
    // A successful start must stay silent.
    EXPECT_TRUE(scriptedDialogs().boxes().empty());
}

TEST_F(MenuExesTest, MissingProgramIgnoredShowsNotImplementedOnce) {
    ScriptedDialogsScope dialogs;
    // Answers are given in the order the boxes appear: Ignore for the error, then OK for the
    // notice that follows it.
    dialogs->answers({Ui::vbIgnore, Ui::vbOK});
    QString parametro;
    // Starting from -1 shows that the 0 checked below was written by the call.
    qint32 id = -1;
    ModGlobal::MenuExes(QStringLiteral("shell:NoExiste"), parametro, id);
    EXPECT_EQ(id, 0);
    ASSERT_EQ(dialogs->boxes().size(), 2u);
    EXPECT_TRUE(dialogs->boxes()[0].text.startsWith("Ha ocurrido el Siguiente Error (53) "));
    EXPECT_EQ(dialogs->boxes()[0].style, 18);
    EXPECT_TRUE(dialogs->boxes()[0].title.contains("MenuExes"));
    // The password goes to the started program only, never to a message.
    EXPECT_FALSE(dialogs->boxes()[0].text.contains("se;cr=et"));
    EXPECT_EQ(dialogs->boxes()[1].text, kNoImplementada);
    EXPECT_EQ(dialogs->boxes()[1].style, Ui::vbCritical | Ui::vbOKOnly);
    EXPECT_EQ(dialogs->boxes()[1].title, QStringLiteral("Atención"));
}

TEST_F(MenuExesTest, AbortLeavesWithoutFurtherMessage) {
    ScriptedDialogsScope dialogs;
    // Abort ends the call at the error box, so one answer is enough and the "not implemented"
    // notice that follows Ignore must not appear.
    dialogs->answer(Ui::vbAbort);
    QString parametro;
    qint32 id = -1;
    ModGlobal::MenuExes(QStringLiteral("NoExiste"), parametro, id);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(dialogs->boxes().size(), 1u);
}

TEST_F(MenuExesTest, NamesLeavingTheProgramFolderAreRefused) {
    // A real program one folder up: it must not start.
    const QString salida = otra.file(QStringLiteral("salida.txt"));
    QDir(programa.path()).mkpath(QStringLiteral("sub"));
    creaEco(programa.file(QStringLiteral("QVStock")), salida);
    const QString carpeta = programa.file(QStringLiteral("sub"));
    // Replaces the folder set by SetUp with its "sub" child, which puts the existing QVStock just
    // outside the allowed folder.
    ModGlobal::setCarpetaPrograma(carpeta);
    const QString afuera = programa.file(QStringLiteral("QVStock"));
    const struct {
        // Texts that climb with ".." are refused as not permitted. For a full path with forward
        // slashes the message must name the program folder instead, since that is where the search
        // took place.
        QString texto;
        QString motivo;  // in the error box
    } casos[] = {
        {QStringLiteral("shell:../QVStock"), QStringLiteral("no permitido")},
        {QStringLiteral("../QVStock"), QStringLiteral("no permitido")},
        {QStringLiteral("SHELL ") + programa.file("sub/../QVStock").replace('/', '\\'), QStringLiteral("no permitido")},
        // A full path without a backslash is still looked for below the program folder.
        {QStringLiteral("shell:") + afuera, carpeta},
        {afuera, carpeta},
    };
    for (const auto& c : casos) {
        // A scope for each case, because exactly two boxes are expected every time.
        ScriptedDialogsScope dialogs;
        dialogs->answers({Ui::vbIgnore, Ui::vbOK});
        QString parametro;
        qint32 id = -1;
        ModGlobal::MenuExes(c.texto, parametro, id);
        EXPECT_EQ(id, 0) << c.texto.toStdString();
        ASSERT_EQ(dialogs->boxes().size(), 2u);
        EXPECT_TRUE(dialogs->boxes()[0].text.contains(c.motivo)) << dialogs->boxes()[0].text.toStdString();
        EXPECT_EQ(dialogs->boxes()[1].text, kNoImplementada);
    }
    // A started program runs on its own and writes its file a little later. The pause gives one
    // started by mistake time to leave its trace before the absence is checked.
    QThread::msleep(200);
    EXPECT_FALSE(QFile::exists(salida));
}

TEST(LineaParametros, ByteForByte) {
    // The blanks are uneven and must stay so: "@UsuarioLogeado = L" has them around the '=', the
    // other fields do not. The empty parameter still keeps its field.
    EXPECT_EQ(ModGlobal::LineaParametros("S", "D", "U", "P", "", "L", "1"),
              " ; @server=S; @dbname=D; @usuario=U; @Password=P; @ParametroAdicional=; omra@ ; "
              "@UsuarioLogeado = L; @Caja=1;");
}
