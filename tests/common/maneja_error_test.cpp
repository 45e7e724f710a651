/*
 * Runs the error handler with scripted dialog answers, then checks three results: the number it
 * returns, the box it shows and the line it appends to QVERR.LOG. The fixture points the
 * environment at a fresh folder before each test, so the log read back holds only what that test
 * wrote. Answers must be queued before the call that shows the box. Later tests pass the handler
 * to Steps::run, where the answer decides whether a failed step is repeated, skipped or ends the
 * run. The DatosEquipo tests stand apart from the fixture and check how the fallback temporary
 * folder is chosen and created.
 */
#include "common/maneja_error.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "entorno.h"
#include "platform/equipo/datos_equipo.h"
#include "platform/steps.h"
#include "platform/ui/dialogs.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace {

// A file that can't be opened reads as an empty string, so callers can't tell a missing log from
// an empty one.
QString leeArchivo(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readAll());
}

// Every test writes its log into a folder of its own: "temp" set, "tmp" the folder.
class ManejaErrorTest : public ::testing::Test {
protected:
    // Both spellings are cleared first, so that nothing inherited from the machine running the
    // tests can decide the folder. The "x" only has to be non-blank: it turns on the use of "tmp"
    // and is not itself taken as a path.
    void SetUp() override {
        for (const char* v : {"temp", "tmp", "TEMP", "TMP"}) entorno.quita(v);
        entorno.fija("temp", "x");
        entorno.fija("tmp", carpeta.path().toLocal8Bit());
    }
    // Reads the file again on each call and returns all of it, so the lines of several errors in
    // one test accumulate.
    QString log() const { return leeArchivo(carpeta.file("QVERR.LOG")); }

    // Declared first and therefore destroyed last, after the folder its variables name.
    EntornoDePrueba entorno;
    TempFolder carpeta;
    ScriptedDialogsScope dialogos;
};

// Checks the shape only, not that the date is a real one. The anchor makes the stamp open the text
// it is matched against.
const QRegularExpression kFechaHora(QStringLiteral("^\\d\\d-\\d\\d-\\d{4} \\d\\d:\\d\\d:\\d\\d "));

}  // namespace

TEST_F(ManejaErrorTest, ShowsTheErrorAndLogsTheAnswer) {
    dialogos->answer(Ui::vbAbort);
    // The message ends in two blanks on purpose: the box must end at "found", and the log must
    // have a single space before "Respondió".
    const int r = ModGlobal::ManejaError(AppError(53, "File not found  ", "Fermiat"), 18, "MenuExes");
    EXPECT_EQ(r, Ui::vbAbort);
    ASSERT_EQ(dialogos->boxes().size(), 1u);
    const auto& caja = dialogos->boxes()[0];
    EXPECT_EQ(caja.text, "Ha ocurrido el Siguiente Error (53) File not found");
    EXPECT_EQ(caja.title, "Fermiat - MenuExes Aviso al operador!!! - 2 ");
    EXPECT_EQ(caja.style, 18);
    const QString linea = log();
    EXPECT_TRUE(linea.contains(kFechaHora)) << linea.toStdString();
    EXPECT_TRUE(
        linea.endsWith(" Rutina: - MenuExes Mensaje Ha ocurrido el Siguiente Error (53) File not found "
                       "Respondió : Abortar\r\n"))
        << linea.toStdString();
    // Masks out everything but the group and other read bits; an empty result means neither is set
    // on the new log.
    EXPECT_EQ(QFileInfo(carpeta.file("QVERR.LOG")).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions());
}

// A note for the log alone: one line, no box; a second note appends.
TEST_F(ManejaErrorTest, NoteGoesToTheLogOnly) {
    ModGlobal::AnotaEnLog("ConsultaComprobante", "Número fuera del rango");
    ModGlobal::AnotaEnLog("Obtener_Nro_Comprobante", "segunda");
    EXPECT_TRUE(dialogos->boxes().empty());
    // Each note ends in CRLF, so a plain split would yield an empty third piece; skipping empty
    // parts leaves exactly one entry per note.
    const QStringList lineas = log().split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lineas.size(), 2);
    EXPECT_TRUE(lineas[0].contains(kFechaHora)) << lineas[0].toStdString();
    EXPECT_TRUE(lineas[0].endsWith(" Rutina: - ConsultaComprobante Mensaje Número fuera del rango"))
        << lineas[0].toStdString();
    EXPECT_TRUE(lineas[1].endsWith(" Rutina: - Obtener_Nro_Comprobante Mensaje segunda")) << lineas[1].toStdString();
}

TEST_F(ManejaErrorTest, AnswerWordsAndGivenButtons) {
    struct Caso {
        int respuesta;
        const char* palabra;
    };
    // The answers need not belong to the Yes/No buttons requested: the handler returns whatever
    // the dialog gives. Answer 1 has no word, so its line ends right after "Respondió : ".
    const Caso casos[] = {{4, "Reintentar"}, {5, "Ignorar"}, {3, "Abortar"}, {2, "Cancelar"},
                          {6, "Sí"},         {7, "No"},      {1, ""}};
    for (const auto& c : casos) {
        dialogos->answer(c.respuesta);
        EXPECT_EQ(ModGlobal::ManejaError(AppError(9, "x"), Ui::vbYesNo, "R"), c.respuesta);
    }
    // All the calls append to the same log in order, so line i belongs to casos[i].
    const QStringList lineas = log().split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lineas.size(), int(std::size(casos)));
    for (int i = 0; i < lineas.size(); ++i)
        EXPECT_TRUE(lineas[i].endsWith(QStringLiteral(" Respondió : ") + QString::fromUtf8(casos[i].palabra)))
            << lineas[i].toStdString();
    EXPECT_EQ(dialogos->boxes().back().style, int(Ui::vbYesNo));
}

// While a write transaction holds the boxes, the question is nobody's
// answer: the log says the box was held, and the routine left, and the
// box is shown once the hold ends.
TEST_F(ManejaErrorTest, ABoxHeldInsideATransactionIsLoggedAsHeldNotAsAnAnswer) {
    {
        // The hold lasts until this block closes. Inside it no box appears, and the handler
        // returns at once: vbAbort where the operator would have had a choice, vbOK where OK was
        // the only button.
        Ui::AvisosRetenidos retenidos;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(ModGlobal::ManejaError(AppError(3021, "No current record"), 18, "Cfg"), Ui::vbAbort);
        EXPECT_EQ(ModGlobal::ManejaError(AppError(9, "aviso"), Ui::vbOKOnly, "R"), Ui::vbOK);
        EXPECT_TRUE(dialogos->boxes().empty());
        // Queued before the closing brace because the held boxes are shown when retenidos is
        // destroyed there. Two answers are enough for four calls, since the three identical errors
        // share one box.
        dialogos->answers({Ui::vbOK, Ui::vbOK});
    }
    // Shown afterwards, once each, with nothing to choose.
    ASSERT_EQ(dialogos->boxes().size(), 2u) << dialogos->texts().join(u'\n').toStdString();
    EXPECT_EQ(dialogos->boxes()[0].text, "Ha ocurrido el Siguiente Error (3021) No current record");
    // Asked for with style 18 but shown with OK alone: the routine has already been left, so there
    // is nothing more to decide.
    EXPECT_EQ(dialogos->boxes()[0].buttons, Ui::vbOKOnly);
    const QStringList lineas = log().split("\r\n", Qt::SkipEmptyParts);
    // Repeats are merged in the boxes but not in the log: three equal errors and one notice give
    // four lines.
    ASSERT_EQ(lineas.size(), 4);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(
            lineas[i].endsWith(" Rutina: - Cfg Mensaje Ha ocurrido el Siguiente Error (3021) No current "
                               "record Retenido : no se preguntó al operador (transacción abierta); la "
                               "rutina se abandonó"))
            << lineas[i].toStdString();
        EXPECT_FALSE(lineas[i].contains("Respondió")) << lineas[i].toStdString();
    }
    // A box with only OK loses no decision while held, so its line says it will be shown later and
    // not that the routine was left.
    EXPECT_TRUE(lineas[3].endsWith(" Retenido : se muestra al operador al terminar la transacción"))
        << lineas[3].toStdString();
    // Without a hold the answer is logged as before.
    dialogos->answer(Ui::vbIgnore);
    ModGlobal::ManejaError(AppError(3021, "No current record"), 18, "Cfg");
    EXPECT_TRUE(log().endsWith(" Respondió : Ignorar\r\n"));
}

TEST_F(ManejaErrorTest, WithoutARoutineNameTheMiddlePartsAreEmpty) {
    dialogos->answer(Ui::vbIgnore);
    // With no routine name the title loses its "- name" part, while the log keeps the blanks on
    // both sides, giving two spaces after "Rutina:".
    ModGlobal::ManejaError(AppError(5, "Invalid procedure call", "Fermiat"));
    EXPECT_EQ(dialogos->boxes()[0].title, "Fermiat Aviso al operador!!! - 2 ");
    EXPECT_TRUE(log().contains(" Rutina:  Mensaje Ha ocurrido")) << log().toStdString();
}

TEST_F(ManejaErrorTest, ANegativeNumberKeepsItsSign) {
    dialogos->answer(Ui::vbAbort);
    // Printed as a signed number; read as unsigned 32 bits it would appear as 2147500037.
    ModGlobal::ManejaError(AppError(-2147467259, "Error no especificado"), 18, "Conecta");
    EXPECT_EQ(dialogos->boxes()[0].text, "Ha ocurrido el Siguiente Error (-2147467259) Error no especificado");
}

TEST_F(ManejaErrorTest, NumberZeroShowsNothingAndWritesNothing) {
    // Number zero means no error. The result 0 matches none of the dialog answers used here, and
    // no answer is queued because no box may open.
    EXPECT_EQ(ModGlobal::ManejaError(AppError(0, "nada"), 18, "Cfg"), 0);
    EXPECT_TRUE(dialogos->boxes().empty());
    EXPECT_EQ(log(), "");
}

TEST_F(ManejaErrorTest, ASettingsReaderAnsweredIgnoreGoesOnWithTheNextStatement) {
    dialogos->answer(Ui::vbIgnore);
    bool siguiente = false;
    // The first step throws, the reporter shows and logs the error, and Ignore resumes at the
    // second step. The run counts as complete even though one step failed.
    const bool completo = Steps::run({[] { throw AppError(3021, "No current record"); }, [&] { siguiente = true; }},
                                     ModGlobal::ReportaConManejaError("Cfg"), {.retry = false});
    EXPECT_TRUE(completo);
    EXPECT_TRUE(siguiente);
    const QString linea = log();
    EXPECT_TRUE(
        linea.contains(" Rutina: - Cfg Mensaje Ha ocurrido el Siguiente Error (3021) No current record "
                       "Respondió : Ignorar\r\n"))
        << linea.toStdString();
}

TEST_F(ManejaErrorTest, RetryRepeatsAndAbortLeavesWithTheDefaultResult) {
    // Attempts one and two are answered Retry and the third Abort, so the step runs three times
    // and writes three log lines. The second step is never reached, which is why resultado keeps
    // its -1.
    dialogos->answers({Ui::vbRetry, Ui::vbRetry, Ui::vbAbort});
    int intentos = 0;
    bool siguiente = false;
    int resultado = -1;  // the procedure's default result
    const bool completo = Steps::run({[&] {
                                          ++intentos;
                                          throw AppError(70, "Permission denied");
                                      },
                                      [&] {
                                          siguiente = true;
                                          resultado = 1;
                                      }},
                                     ModGlobal::ReportaConManejaError("MenuExes"));
    EXPECT_FALSE(completo);
    EXPECT_EQ(intentos, 3);
    EXPECT_FALSE(siguiente);
    EXPECT_EQ(resultado, -1);
    EXPECT_EQ(log().count("\r\n"), 3);
}

TEST_F(ManejaErrorTest, AnUnwritableLogDoesNotStopTheBox) {
    // The folder named here is never created, so the log can't be opened; the operator must still
    // get the box and the caller the answer.
    entorno.fija("tmp", carpeta.file("no/existe").toLocal8Bit());
    dialogos->answer(Ui::vbRetry);
    EXPECT_EQ(ModGlobal::ManejaError(AppError(1, "x")), Ui::vbRetry);
}

TEST_F(ManejaErrorTest, APlantedLinkIsNotFollowed) {
    const QString victima = carpeta.file("victima.txt");
    {
        // The inner block closes the file, so its text is on disk before the handler runs and the
        // target is read back.
        QFile f(victima);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("intacto");
    }
    // The link takes the log's own name, so an ordinary open for appending would write into
    // victima.txt.
    ASSERT_TRUE(QFile::link(victima, carpeta.file("QVERR.LOG")));
    dialogos->answer(Ui::vbAbort);
    EXPECT_EQ(ModGlobal::ManejaError(AppError(1, "x")), Ui::vbAbort);
    EXPECT_EQ(leeArchivo(victima), "intacto");
}

TEST_F(ManejaErrorTest, AnExistingLogOthersCouldReadIsMadePrivate) {
    {
        // Starts from a log that group and others may read and write. The call must keep the
        // earlier text, append its own line and remove those four permissions.
        QFile f(carpeta.file("QVERR.LOG"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("previo\r\n");
        ASSERT_TRUE(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                     QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther));
    }
    dialogos->answer(Ui::vbAbort);
    EXPECT_EQ(ModGlobal::ManejaError(AppError(1, "x")), Ui::vbAbort);
    EXPECT_TRUE(log().startsWith(QStringLiteral("previo"))) << log().toStdString();
    EXPECT_TRUE(log().contains(QStringLiteral("Respondió"))) << log().toStdString();
    EXPECT_EQ(QFileInfo(carpeta.file("QVERR.LOG")).permissions() &
                  (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther),
              QFileDevice::Permissions());
}

TEST_F(ManejaErrorTest, LogFolderFromTheEnvironment) {
    struct Caso {
        const char* temp;  // nullptr: not set
        const char* tmp;
        bool carpetaDePrueba;  // else the workstation's temporary folder
    };
    // "@" stands for the test's folder, whose path is known only at run time. The value of "temp"
    // acts as a switch, and "tmp" supplies the path.
    const Caso casos[] = {
        {"x", "@", true},     // "temp" set: the folder is "tmp"
        {"x", "", false},     // "temp" set, "tmp" empty: the workstation's folder
        {"x", "   ", false},  // blank counts as empty
        {"", "@", false},     // "temp" empty: the workstation's folder even with "tmp" set
        {nullptr, "@", false},
    };
    for (const auto& c : casos) {
        // A null pointer removes the variable while "" sets it to nothing; both must lead to the
        // same folder.
        if (c.temp)
            entorno.fija("temp", c.temp);
        else
            entorno.quita("temp");
        entorno.fija("tmp", QByteArray(c.tmp) == "@" ? carpeta.path().toLocal8Bit() : QByteArray(c.tmp));
        // The folder always carries its final slash, because the log's name is appended to it
        // directly.
        const QString esperada = c.carpetaDePrueba ? carpeta.path() + "/" : DatosEquipo::CarpetaTemporal();
        EXPECT_EQ(ModGlobal::CarpetaLogErrores(), esperada) << (c.temp ? c.temp : "(none)") << "/" << c.tmp;
        EXPECT_EQ(ModGlobal::RutaLogErrores(), esperada + "QVERR.LOG");
    }
}

TEST(DatosEquipo, PrivateTemporaryFolder) {
    EntornoDePrueba entorno;
    TempFolder base;
    entorno.fija("TMPDIR", base.path().toLocal8Bit());
    const QString carpeta = DatosEquipo::CarpetaTemporal();
    // The effective user id is part of the name, so users sharing one temporary folder get
    // separate subfolders: id 1000 gives a name ending in -1000.
    EXPECT_EQ(carpeta, base.path() + QStringLiteral("/fermiat-%1/").arg(::geteuid()));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(carpeta).constData(), &st), 0);
    // The mask drops the file type bits, leaving 0700: access for the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // A second call finds the same folder.
    EXPECT_EQ(DatosEquipo::CarpetaTemporal(), carpeta);
}

// A TMPDIR that names no folder the user can write in is passed over for
// /tmp, as the README says; the working folder never gets the log.
TEST(DatosEquipo, ATmpdirThatIsNoFolderFallsBackToTmp) {
    EntornoDePrueba entorno;
    TempFolder trabajo;
    const QString nombre = QStringLiteral("fermiat-%1").arg(::geteuid());
    QFile archivo(trabajo.file("un-archivo"));
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    archivo.close();
    const QString anterior = QDir::currentPath();
    // Moves into an empty folder so that a relative or empty TMPDIR, if it were used, would leave
    // a visible trace there.
    ASSERT_TRUE(QDir::setCurrent(trabajo.path()));
    const struct {
        const char* nombre;
        QByteArray tmpdir;
    } casos[] = {
        {"missing", trabajo.file("no-existe").toLocal8Bit()},
        {"a file", archivo.fileName().toLocal8Bit()},
        {"relative", "relativa"},
        {"empty", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        entorno.fija("TMPDIR", c.tmpdir);
        EXPECT_EQ(DatosEquipo::TemporalDelSistema(), QStringLiteral("/tmp"));
        const QString carpeta = DatosEquipo::CarpetaTemporal();
        // /tmp's private folder, or the cache's when another user holds that name.
        EXPECT_TRUE(QDir::isAbsolutePath(carpeta)) << carpeta.toStdString();
        // Only the ending is checked, because the parent may be /tmp or the cache, depending on
        // the machine.
        EXPECT_TRUE(carpeta.endsWith(u'/' + nombre + u'/')) << carpeta.toStdString();
        EXPECT_FALSE(QFileInfo::exists(trabajo.file(nombre)));
        EXPECT_FALSE(QFileInfo::exists(trabajo.file("relativa")));
    }
    // The current folder belongs to the whole process, so it is put back for the tests that
    // follow.
    QDir::setCurrent(anterior);
}

TEST(DatosEquipo, ATakenNameFallsBackToTheUsersCache) {
    EntornoDePrueba entorno;
    TempFolder base, cache, otro;
    entorno.fija("TMPDIR", base.path().toLocal8Bit());
    entorno.fija("XDG_CACHE_HOME", cache.path().toLocal8Bit());
    const QString nombre = QStringLiteral("fermiat-%1").arg(::geteuid());
    // Someone planted a link to a folder of theirs under the shared name.
    ASSERT_TRUE(QFile::link(otro.path(), base.file(nombre)));
    // The link leads to a real folder created by this same user, so looking only at its target
    // would accept it. The link itself must be refused, and the same name is then used under
    // XDG_CACHE_HOME.
    EXPECT_EQ(DatosEquipo::CarpetaTemporal(), cache.path() + "/" + nombre + "/");
}

TEST(DatosEquipo, NamesOfTheWorkstation) {
    // The values depend on the machine, so only their presence can be checked.
    EXPECT_FALSE(DatosEquipo::NombreEquipo().isEmpty());
    EXPECT_FALSE(DatosEquipo::UsuarioWindows().isEmpty());
}

TEST_F(ManejaErrorTest, APasswordInTheErrorReachesNeitherTheBoxNorTheLog) {
    dialogos->answer(Ui::vbIgnore);
    // The value after PWD= must be masked before the text is split between box and log; the key
    // stays, so the message still shows that a password was given.
    ModGlobal::ManejaError(AppError(-2147467259, "Login failed: Provider=SQLOLEDB;UID=sa;PWD=secreto;", "ADO"), 18,
                           "IniciaSistema");
    ASSERT_EQ(dialogos->boxes().size(), 1u);
    EXPECT_FALSE(dialogos->boxes()[0].text.contains("secreto"));
    EXPECT_TRUE(dialogos->boxes()[0].text.contains("PWD=****"));
    EXPECT_FALSE(log().contains("secreto"));
}
