/*
 * Exercises the start-up of a program: the parameter line is parsed, the login comes from that
 * line, a workstation INI or a dialog, the main and statistics connections open, and a row goes
 * into Control_Acceso. The plain TEST cases call the text helpers directly and need no database.
 * The TEST_F cases share a fixture that closes the connections, moves the program folder to a
 * temporary one and resets the globals, because the start-up keeps its results in process-wide
 * state. Results are then read from those globals, through the fixture's own queries and from the
 * message boxes recorded by dialogos. A case that changes environment variables must put them back
 * itself.
 */
#include "common/inicia_sistema.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/carpeta_programa.h"
#include "common/configuracion_programa.h"
#include "common/globals.h"
#include "common/globals_visor.h"
#include "common/menu_exes.h"
#include "common/nombre_programa.h"
#include "common/registro_acceso.h"
#include "common/utilidades.h"
#include "common_db.h"
#include "platform/db/sqlite_extension.h"
#include "platform/equipo/datos_equipo.h"
#include "platform/ini/archivo_ini.h"
#include "platform/report/motor_reportes.h"
#include "platform/visor/visor_consultas.h"
#include "support/temp_folder.h"

using namespace ModGlobal;

namespace {

// ---------------------------------------------------------------- parameter line

struct CasoLinea {
    // Printed by SCOPED_TRACE when a comparison fails, so it has to be enough to find the row in
    // the table.
    const char* nombre;
    QString linea;
    ParametrosLinea esperado;
};

// Positional: the arguments must follow the member order of ParametrosLinea. All eight are
// QString, so a changed order would still compile and compare the wrong fields.
ParametrosLinea items(QString adicional, QString menu, QString server, QString db, QString usuario, QString clave,
                      QString logeado, QString caja) {
    return {adicional, menu, server, db, usuario, clave, logeado, caja};
}

}  // namespace

namespace ModGlobal {
// GoogleTest finds this by argument-dependent lookup, which is why it lives in ModGlobal and not
// in the unnamed namespace around it. Without it a failed comparison would not show the fields by
// name.
void PrintTo(const ParametrosLinea& p, std::ostream* os) {
    *os << "{Adicional=" << p.ParametroAdicional.toStdString() << " Menu=" << p.Menu.toStdString()
        << " Server=" << p.Server.toStdString() << " DbName=" << p.DbName.toStdString()
        << " Usuario=" << p.Usuario.toStdString() << " Password=" << p.Password.toStdString()
        << " Logeado=" << p.UsuarioLogeado.toStdString() << " Caja=" << p.Caja.toStdString() << "}";
}

}  // namespace ModGlobal

namespace {

// Covers the whole grammar in one table. An item runs from its key to the next semicolon, and what
// stands between items is skipped. An absent @Caja gives "1", whereas a @Caja that lacks its
// semicolon gives an empty cash box, so the two must not be merged.
TEST(ParametrosLineaTest, EveryRuleOfTheLine) {
    // Stands for an item that is not there. QString's == treats null and empty as equal, so the
    // table cannot tell an absent key from an empty one; the next test does that.
    const QString e;
    // @ParametroAdicional is the one key here read without a semicolon. The 19 characters after it
    // include the = sign: "=ABC more text foll" is 19 long and leaves 18 once the = is removed.
    // Every = in the piece goes, so "=AB @Caja=7" becomes "AB @Caja7", while @Caja is still found
    // on its own and reads empty for want of a semicolon.
    const CasoLinea casos[] = {
        {"empty line: all empty, cash box 1", "", items(e, e, e, e, e, e, e, "1")},
        {"the suite's usual line",
         "@Server=srv; @DbName=empresa; @Usuario=sa; @Password=clave; @UsuarioLogeado=ANA; @Caja=3; @Menu=M1;",
         items(e, "M1", "srv", "empresa", "sa", "clave", "ANA", "3")},
        {"keys in any case", "@SERVER=a;@dbname=b;@USUARIO=c;@password=d;", items(e, e, "a", "b", "c", "d", e, "1")},
        {"blanks around = are trimmed", "@Server = srv ;@DbName=   demo;", items(e, e, "srv", "demo", e, e, e, "1")},
        {"an = inside a value is lost", "@Password=a=b=c;", items(e, e, e, e, e, "abc", e, "1")},
        {"cash box 7 with its ;", "@Caja=7;", items(e, e, e, e, e, e, e, "7")},
        {"cash box at the end without ; stays empty", "@Server=s; @Caja=7", items(e, e, "s", e, e, e, e, "")},
        {"any other key without ; stays empty", "@Caja=2; @Server=srv", items(e, e, e, e, e, e, e, "2")},
        {"work order at the end without ;", "@Caja=1; @ParametroAdicional=0001000012345A",
         items("0001000012345A", e, e, e, e, e, e, "1")},
        {"without ; the 19 characters after the key are taken", "@Caja=1; @ParametroAdicional=ABC more text follows",
         items("ABC more text foll", e, e, e, e, e, e, "1")},
        {"empty launch parameter", "@ParametroAdicional=; @Caja=4;", items(e, e, e, e, e, e, e, "4")},
        {"the first occurrence wins", "@Caja=5; @Caja=6;", items(e, e, e, e, e, e, e, "5")},
        {"@UsuarioLogeado before @Usuario is read as itself", "@UsuarioLogeado=PEPE; @Usuario=sa;",
         items(e, e, e, e, "sa", e, "PEPE", "1")},
        {"@UsuarioLogeado alone leaves the user empty", "@UsuarioLogeado=PEPE;", items(e, e, e, e, e, e, "PEPE", "1")},
        // A key inside a value is part of the value.
        {"a password holding @Caja", "@Usuario=sa; @Password=ab@Caja9; @Caja=3;",
         items(e, e, e, e, "sa", "ab@Caja9", e, "3")},
        {"a password holding @Menu and @UsuarioLogeado", "@Password=x@Menu1@UsuarioLogeadoY; @UsuarioLogeado=ANA;",
         items(e, e, e, e, e, "x@Menu1@UsuarioLogeadoY", "ANA", "1")},
        {"a password holding @Caja without an item of its own", "@Password=p@caja5;",
         items(e, e, e, e, e, "p@caja5", e, "1")},
        {"a launch parameter without ; still lets later keys be found", "@ParametroAdicional=AB @Caja=7",
         items("AB @Caja7", e, e, e, e, e, e, "")},
        {"items separated by anything", "xx @Server=s;junk@DbName=d;;; @Usuario=u;",
         items(e, e, "s", "d", "u", e, e, "1")},
    };
    for (const CasoLinea& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        EXPECT_EQ(LeeParametros(caso.linea), caso.esperado);
    }
}

// An absent key gives no value at all; a key without its semicolon gives an empty one. The same
// difference decides between cash box "1" and an empty cash box in the table above.
TEST(ParametrosLineaTest, AbsentKeyIsToldApartFromAnEmptyItem) {
    EXPECT_FALSE(ItemParametro(QStringLiteral("@Server=s;"), QStringLiteral("@Caja")).has_value());
    // An optional without a value never equals a QString, so this passes only if the key was
    // found.
    EXPECT_EQ(ItemParametro(QStringLiteral("@Caja="), QStringLiteral("@Caja")), QString());
}

// Writer and reader must agree on keys and separators, so a change to either one shows up here.
TEST(ParametrosLineaTest, TheLauncherLineReadsBack) {
    const QString linea = LineaParametros(QStringLiteral("srv"), QStringLiteral("empresa"), QStringLiteral("sa"),
                                          QStringLiteral("secreta"), QStringLiteral("0001000012345A"),
                                          QStringLiteral("ANA"), QStringLiteral("3"));
    // The launch parameter is the fifth argument of LineaParametros but the first of items(). No
    // menu is passed to the writer, hence the empty second field.
    EXPECT_EQ(LeeParametros(linea), items("0001000012345A", "", "srv", "empresa", "sa", "secreta", "ANA", "3"));
}

// Whatever precedes the first slash is dropped, then the text is cut at the first colon after it.
// "a/b/c:1:2" becomes "b/c:1:2" and then "b/c". A backslash is no separator, so an instance name
// stays attached to its host.
TEST(ObtieneNombreServidorTest, HostInsideTheServerText) {
    const struct {
        QString servidor, esperado;
    } casos[] = {
        {"tcp/host:1433", "host"}, {"host:1433", "host"},
        {"tcp/host", "host"},      {"SRV\\INSTANCIA", "SRV\\INSTANCIA"},
        {"a/b/c:1:2", "b/c"},      {"", ""},
        {"local", "local"},
    };
    for (const auto& c : casos) EXPECT_EQ(ObtieneNombreServidor(c.servidor), c.esperado) << c.servidor.toStdString();
}

// The cut falls on the joined text, not on each half: 30 + 1 + 30 = 61 characters are reduced to
// 50, which keeps the whole machine name, the bar and 19 characters of the user. The last check
// sits exactly on the limit, 25 + 1 + 24 = 50, and loses nothing.
TEST(ClaveEquipoTest, UpperCaseAndAtMostFiftyCharacters) {
    EXPECT_EQ(ClaveEquipo(QStringLiteral("pc-1"), QStringLiteral("ana")), QStringLiteral("PC-1|ANA"));
    const QString largo = ClaveEquipo(QString(30, u'p'), QString(30, u'u'));
    EXPECT_EQ(largo.size(), 50);
    EXPECT_EQ(largo, QString(30, u'P') + u'|' + QString(19, u'U'));
    EXPECT_EQ(ClaveEquipo(QString(25, u'p'), QString(24, u'u')).size(), 50);
}

// ---------------------------------------------------------------- start-up on real databases

class IniciaSistemaTest : public CommonDb {
protected:
    // The base class goes first because it prepares the databases and connections that are then
    // closed here. A connection left open would make the start-up ignore the parameter line, as
    // SecondStartWhileConnectedRedoesTheRestOnly shows. Program folder and INI search both point
    // at programa_, so files of the real machine have no say.
    void SetUp() override {
        CommonDb::SetUp();
        // The start-up opens the connections itself.
        gConexion().Desconecta();
        gConexionEstadisticas().Desconecta();
        setCarpetaPrograma(programa_.path());
        ArchivoIni::setCarpetas({programa_.path()});
        reiniciaGlobales();
    }
    // Undoes what SetUp and the cases changed before the base class tears down its own part. The
    // order mirrors SetUp.
    void TearDown() override {
        // No value, rather than an empty string: an empty string is itself a command line, which
        // the login cases below set on purpose.
        setLineaComandoProceso(std::nullopt);
        setCarpetaPrograma(QString());
        ArchivoIni::setCarpetas({});
        LiberaMotorReportes();
        reiniciaGlobales();
        CommonDb::TearDown();
    }
    // Only resets values and closes nothing, so a case that wants a second fresh start must call
    // Desconecta on both connections first. The cash box goes back to "1", the value a line
    // without @Caja gives.
    static void reiniciaGlobales() {
        gIdControlAcceso = 0;
        gUsuarioLogeado.clear();
        gIdCaja = QStringLiteral("1");
        gParametroAdicional.clear();
        gMenu.clear();
        gClaveEquipo.clear();
        gTimeOut = 0;
        gCadenaODBC.clear();
        gConexion().setServidor(QString());
        gConexion().setBaseDatos(QString());
        gConexion().setUsuario(QString());
        gConexion().setClave(QString());
    }
    // The values are chosen to show where a result came from: cash box 2 differs from the default
    // 1, DEMO differs in case from the connection's user demo, and "secreto" is the text searched
    // for wherever a password must not appear.
    static QString linea(const QString& base = QStringLiteral("demo"),
                         const QString& usuario = QStringLiteral("demo")) {
        return QStringLiteral("@Server=local;@DbName=%1;@Usuario=%2;@Password=secreto;@UsuarioLogeado=DEMO;@Caja=2;")
            .arg(base, usuario);
    }
    // Discards the connection text that IniciaSistema hands back. Cases that need to look at it
    // call IniciaSistema directly.
    bool inicia(const QString& texto, bool usaIni = false) {
        QString cadena;
        return IniciaSistema(usaIni, texto, cadena, 3);
    }
    // Runs SQLite text straight on the administration database.
    static void sqliteAdmin(const char* sql) {
        // Uses a handle of its own, so a case can alter the tables behind the program's back while
        // gConexion is closed. The open mode lacks the create flag: a wrong path fails instead of
        // leaving a new empty database. The extension is registered on this handle before any text
        // runs. A failed ASSERT leaves only this helper, not the calling test.
        const QString ruta = QDir(QString::fromLocal8Bit(qgetenv("FERMIAT_DATA"))).filePath(QStringLiteral("admin.db"));
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(ruta).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        Db::registerSqliteExtension(db);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }
    // Counts through the base class's query helper, which works while gConexion is closed; several
    // cases rely on that after a failed start or an exit.
    int filasAcceso() { return valor(QStringLiteral("SELECT COUNT(*) FROM Control_Acceso")).toInt(); }

    // Plays the part of the folder the program runs from: consultas.qvt, the workstation INI and
    // the help path are all expected under it.
    TempFolder programa_;
};

// Walks through everything a successful start leaves behind: open connections, globals, the files
// beside the program and the access row.
TEST_F(IniciaSistemaTest, StartsAndWritesExactlyOneAccessRow) {
    ASSERT_TRUE(inicia(linea()));
    ASSERT_TRUE(gConexion().EstaConectada());
    EXPECT_TRUE(dialogos->boxes().empty());

    // The connections and what the start-up leaves set.
    EXPECT_EQ(gConexion().Servidor(), QStringLiteral("local"));
    EXPECT_EQ(gUsuarioLogeado, QStringLiteral("demo"));  // the connection's user, not the line's
    EXPECT_EQ(gIdCaja, QStringLiteral("2"));
    EXPECT_EQ(gClaveEquipo, ClaveEquipo(DatosEquipo::NombreEquipo(), DatosEquipo::UsuarioWindows()));
    EXPECT_TRUE(gConexionEstadisticas().EstaConectada());
    EXPECT_EQ(gConexion().Conexion().IsolationLevel(), Db::adXactReadUncommitted);
    EXPECT_EQ(gConexion().Conexion().CommandTimeout(), 360);
    EXPECT_EQ(gCadenaODBC, QStringLiteral("DSN=demo; UID=demo; PWD=secreto"));
    EXPECT_EQ(gMotorReportes().CarpetaReportes(), Utilidades::AgregaBarra(programa_.path()));
    EXPECT_TRUE(QFileInfo::exists(programa_.file(QStringLiteral("consultas.qvt"))));
    EXPECT_EQ(gTablaConfiguracion, QStringLiteral("ta_configuracion"));  // the settings were loaded
    EXPECT_EQ(gArchivoAyuda, Utilidades::AgregaBarra(programa_.path()) + QStringLiteral("htmlhelp/zudevazirav.chm"));
    EXPECT_EQ(gEstiloBarras, 1);  // no workstation INI: the default style

    // The row: user equals the database name, so the task is the program.
    ASSERT_EQ(filasAcceso(), 1);
    Db::RecordsetPtr rs;
    gConexion().AbreRecordset(QStringLiteral("SELECT * FROM Control_Acceso"), rs);
    // The row stores names in upper case, so the expected program name is raised too.
    // NombreUsuario is the exception and keeps the case of the connection's user.
    const QString programa = NombreEjecutable().toUpper();
    // The global must hold the id of the row just written, since the exit time is later stamped
    // through it.
    EXPECT_EQ(rs->Fields("id").toLongLong(), gIdControlAcceso);
    EXPECT_GT(gIdControlAcceso, 0);
    EXPECT_EQ(rs->Fields("Maquina").toString(), DatosEquipo::NombreEquipo().trimmed().toUpper());
    EXPECT_EQ(rs->Fields("Usuario").toString(), QStringLiteral("DEMO"));
    EXPECT_EQ(rs->Fields("Formulario").toString(), programa);
    EXPECT_EQ(rs->Fields("Tarea").toString(), programa);
    EXPECT_EQ(rs->Fields("NombreUsuario").toString(), QStringLiteral("demo"));
    const QDateTime ingreso = rs->Fields("Ingreso").toDateTime();
    EXPECT_TRUE(ingreso.isValid());
    // The stored time has its seconds cut to zero, so it may lag the clock by almost a minute
    // before any delay: an entry at 10:15:42 is kept as 10:15:00. Two minutes leave room for that
    // and for a slow run.
    EXPECT_LE(qAbs(ingreso.secsTo(QDateTime::currentDateTime())), 120);
    EXPECT_EQ(ingreso.time().second(), 0);
    EXPECT_TRUE(rs->Fields("EGRESO").isNull());
    gConexion().CierraRecordset(rs);
}

// The pick list must work on the same connection text as the main connection, otherwise it would
// query another database than the program does.
TEST_F(IniciaSistemaTest, PickListIsSetUp) {
    ASSERT_TRUE(inicia(linea()));
    EXPECT_TRUE(gVisorConsultas().Activo());
    EXPECT_EQ(gVisorConsultas().ArchivoConsultas(), programa_.file(QStringLiteral("consultas.qvt")));
    EXPECT_EQ(gVisorConsultas().CadenaConexion(), gConexion().CadenaConexion());
}

TEST_F(IniciaSistemaTest, MissingDatabaseFailsFastWithoutFilesOrBoxes) {
    // SQLite by default creates a missing file when asked to open it. Comparing the folder's
    // listing before and after shows that a wrong database name leaves no empty file behind.
    const QStringList antes = QDir(QString::fromLocal8Bit(qgetenv("FERMIAT_DATA"))).entryList(QDir::Files);
    EXPECT_FALSE(inicia(linea(QStringLiteral("no_existe"))));
    EXPECT_FALSE(gConexion().EstaConectada());
    EXPECT_TRUE(gConexion().ErrorConexion().contains(QStringLiteral("no_existe")));
    // The error text has to name the database but never carry the password, since it may be shown
    // or logged.
    EXPECT_FALSE(gConexion().ErrorConexion().contains(QStringLiteral("secreto")));
    EXPECT_EQ(QDir(QString::fromLocal8Bit(qgetenv("FERMIAT_DATA"))).entryList(QDir::Files), antes);
    // The query file is written only once the main connection is open, so its absence shows that
    // the start stopped early. The same goes for the statistics connection below.
    EXPECT_FALSE(QFileInfo::exists(programa_.file(QStringLiteral("consultas.qvt"))));
    EXPECT_FALSE(gConexionEstadisticas().EstaConectada());
    EXPECT_TRUE(dialogos->boxes().empty());
}

TEST_F(IniciaSistemaTest, EmptyLineWithoutIniAsksForTheLogin) {
    // Replaces the process's command line, which would otherwise be that of the test runner.
    setLineaComandoProceso(QString());
    bool preguntado = false;
    // The handler runs while the login dialog is open inside inicia(), so it must be installed
    // beforehand. Rejecting the dialog ends its modal loop and makes the start return false.
    dialogos->modal([&](QWidget& w) {
        preguntado = true;
        if (auto* d = qobject_cast<QDialog*>(&w)) d->reject();
    });
    EXPECT_FALSE(inicia(QString()));
    EXPECT_TRUE(preguntado);
    EXPECT_EQ(gIdCaja, QStringLiteral("1"));
    EXPECT_EQ(gParametroAdicional, QString());
    EXPECT_EQ(gConexion().BaseDatos(), QString());
}

TEST_F(IniciaSistemaTest, EmptyLineTakesTheLoginOfTheWorkstationIni) {
    // A line of blanks counts as empty, so the login is looked for in the INI.
    setLineaComandoProceso(QStringLiteral("  "));
    // The login section is machine, bar, user and the word BaseDeDatos with nothing in between:
    // machine pc-1 and user ana give "PC-1|ANABaseDeDatos". The toolbar style sits in a different
    // section, named by ClaveEquipo alone.
    const QString seccion = DatosEquipo::NombreEquipo().toUpper() + u'|' + DatosEquipo::UsuarioWindows().toUpper() +
                            QStringLiteral("BaseDeDatos");
    // Upper case here and lower case in the next case: the file has to be found under either
    // spelling, also where file names are case-sensitive. The bars inside "lo|cal" and "cl|ave"
    // are dropped on reading, which gives local and clave; the password is decoded first.
    QFile ini(programa_.file(QStringLiteral("ZM714QK.INI")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The user is missing: the configured default takes its place. The
    // workstation's own section gives the toolbar style.
    ini.write(QStringLiteral("[%1]\r\nServidor=lo|cal\r\nDbName=demo\r\nUserPassWord=%2\r\n[%3]\r\nFlatToolbars=0\r\n")
                  .arg(seccion, Utilidades::Codifica(QStringLiteral("cl|ave")),
                       ClaveEquipo(DatosEquipo::NombreEquipo(), DatosEquipo::UsuarioWindows()))
                  .toUtf8());
    ini.close();

    qputenv("FERMIAT_INI_USER", "operador");
    // The result is kept and the variable removed before the ASSERT, because a failed ASSERT
    // returns at once and would leave the variable set for the cases that follow.
    const bool ok = inicia(QString(), true);
    qunsetenv("FERMIAT_INI_USER");
    ASSERT_TRUE(ok);
    EXPECT_EQ(gConexion().Servidor(), QStringLiteral("local"));
    EXPECT_EQ(gConexion().Usuario(), QStringLiteral("operador"));
    EXPECT_EQ(gConexion().Clave(), QStringLiteral("clave"));
    EXPECT_EQ(gIdCaja, QStringLiteral("1"));
    EXPECT_EQ(gEstiloBarras, 0);
    EXPECT_EQ(filasAcceso(), 1);
}

TEST_F(IniciaSistemaTest, IniPasswordNotStoredEncodedReadsEmpty) {
    setLineaComandoProceso(QString());
    const QString seccion = DatosEquipo::NombreEquipo().toUpper() + u'|' + DatosEquipo::UsuarioWindows().toUpper() +
                            QStringLiteral("BaseDeDatos");
    QFile ini(programa_.file(QStringLiteral("zm714qk.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // User and password are both expected in encoded form. The password here is plain text that
    // does not decode, so it reads as empty rather than being used as it stands, and the start
    // goes on with the decoded user.
    ini.write(QStringLiteral("[%1]\nServidor=local\nDbName=demo\nUsuario=%2\nUserPassWord=en claro!\n")
                  .arg(seccion, Utilidades::Codifica(QStringLiteral("demo")))
                  .toUtf8());
    ini.close();
    ASSERT_TRUE(inicia(QString(), true));
    EXPECT_EQ(gConexion().Usuario(), QStringLiteral("demo"));
    EXPECT_EQ(gConexion().Clave(), QString());
}

TEST_F(IniciaSistemaTest, LoginsComeFromTheProgramsOwnSettings) {
    // Defaults.
    EXPECT_EQ(UsuarioIniPorDefecto(), QStringLiteral("Quorvel"));
    EXPECT_EQ(ClaveIniPorDefecto().size(), 7);
    EXPECT_EQ(BaseEstadisticas(), QStringLiteral("PX_VORLUMBIQENT"));
    EXPECT_EQ(UsuarioEstadisticas(), QStringLiteral("PX_VORLUMBIQENT"));
    EXPECT_EQ(ClaveEstadisticas(), QStringLiteral("PX_VORLUMBIQENT"));
    // The file beside the program, then the environment over it.
    QFile conf(ArchivoConfiguracionPrograma());
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.write("[Estadisticas]\nBaseDatos=stats2\nClave=otra\n[LoginIni]\nUsuario=lector\n");
    // Closing flushes the text to disk; the functions below read the file afresh and would
    // otherwise miss it.
    conf.close();
    // The defaults checked above and the new values here come from the same functions with nothing
    // reset in between, so the settings must not be cached. A key the file lacks, such as the
    // statistics user, keeps its default.
    EXPECT_EQ(BaseEstadisticas(), QStringLiteral("stats2"));
    EXPECT_EQ(ClaveEstadisticas(), QStringLiteral("otra"));
    EXPECT_EQ(UsuarioEstadisticas(), QStringLiteral("PX_VORLUMBIQENT"));
    EXPECT_EQ(UsuarioIniPorDefecto(), QStringLiteral("lector"));
    // The environment ranks above the file: the password goes from "otra" to "de_entorno" while
    // the file stays unchanged.
    qputenv("FERMIAT_STATS_PASSWORD", "de_entorno");
    EXPECT_EQ(ClaveEstadisticas(), QStringLiteral("de_entorno"));
    qunsetenv("FERMIAT_STATS_PASSWORD");
}

// A leading # marks an Oracle server. The mark is removed and the rest reduced to the host, so
// "#tcp/orahost:1521" leaves "orahost". The data source of the connection text is the database
// name, not the server.
TEST_F(IniciaSistemaTest, OracleServerGetsItsConnectionText) {
    const struct { QString servidor, clase; } casos[] = {{"#ORA1", "ORA1"}, {"#tcp/orahost:1521", "orahost"}};
    for (const auto& c : casos) {
        QString cadena;
        // The connection itself is not expected to succeed; the text must be filled in all the
        // same, and no box may appear.
        EXPECT_FALSE(IniciaSistema(
            false, QStringLiteral("@Server=%1;@DbName=ventas;@Usuario=u1;@Password=p1;").arg(c.servidor), cadena, 3));
        EXPECT_EQ(cadena, QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=ventas;User Id=u1;Password=p1;"));
        EXPECT_EQ(gConexion().Servidor(), c.clase);
        EXPECT_TRUE(dialogos->boxes().empty());
    }
    // A connection text of the caller's is kept.
    QString propia = QStringLiteral("Provider=Otro;");
    // Only the text matters here, so the return value is ignored. A text that is not empty on
    // entry must come back untouched.
    IniciaSistema(false, QStringLiteral("@Server=#X;@DbName=d;@Usuario=u;@Password=p;"), propia, 3);
    EXPECT_EQ(propia, QStringLiteral("Provider=Otro;"));
}

TEST_F(IniciaSistemaTest, StatisticsTimeOutSetting) {
    // Blank (written back as 0 by the first start), then 90.
    ASSERT_TRUE(inicia(linea()));
    // A blank or zero setting means 360 seconds, and the first start stores the 0 it used under
    // the group BaseDeDatos.
    EXPECT_EQ(gTimeOut, 360);
    EXPECT_EQ(valorQV(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'TimeOut'")).toString(),
              QStringLiteral("0"));
    EXPECT_EQ(valorQV(QStringLiteral("SELECT Grupo FROM TA_CONFIGURACION WHERE CLAVE = 'TimeOut'")).toString(),
              QStringLiteral("BaseDeDatos"));

    // The key is spelt TIMEOUT here and TimeOut above, and both must reach the same row.
    // Connecting again is enough to pick up the new value; the main connection is not touched.
    gConexionEstadisticas().Ejecuta(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = '90' WHERE CLAVE = 'TIMEOUT'"));
    ConectaEstadisticas();
    EXPECT_EQ(gTimeOut, 90);

    // A negative or absurd time-out means the default (a negative one would
    // otherwise wait without limit), and the error log says so.
    TempFolder logs;
    // The log must land in the folder named by tmp although temp holds another value. Both are
    // saved so they can be put back after the loop.
    const QByteArray temp = qgetenv("temp"), tmp = qgetenv("tmp");
    qputenv("temp", "x");
    qputenv("tmp", QFile::encodeName(logs.path()));
    // Inside the loop valor is the setting's text and hides the fixture's query method of that
    // name. 3601 is just one of the refused values, so the accepted range ends below it.
    for (const char* valor : {"-5", "3601", "32767", "99999"}) {
        gConexionEstadisticas().Ejecuta(
            QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = '%1' WHERE CLAVE = 'TIMEOUT'").arg(valor));
        ConectaEstadisticas();
        EXPECT_EQ(gTimeOut, 360) << valor;
    }
    qputenv("temp", temp);
    qputenv("tmp", tmp);
    QFile log(logs.file(QStringLiteral("QVERR.LOG")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(texto.contains(QStringLiteral("El valor -5 de TimeOut no es válido"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("El valor 3601 de TimeOut"))) << texto.toStdString();
    EXPECT_TRUE(dialogos->boxes().empty());
}

TEST_F(IniciaSistemaTest, UnreachableStatisticsDatabaseLeavesTheMainOneWorking) {
    // Statistics are optional: with their database out of reach the start still succeeds, the
    // time-out stays at 360 and the access row is written.
    qputenv("FERMIAT_STATS_DB", "no_hay_estadisticas");
    const bool ok = inicia(linea());
    qunsetenv("FERMIAT_STATS_DB");
    ASSERT_TRUE(ok);
    EXPECT_FALSE(gConexionEstadisticas().EstaConectada());
    EXPECT_EQ(gTimeOut, 360);
    EXPECT_EQ(filasAcceso(), 1);
    EXPECT_TRUE(dialogos->boxes().empty());
}

TEST_F(IniciaSistemaTest, SecondStartWhileConnectedRedoesTheRestOnly) {
    ASSERT_TRUE(inicia(linea()));
    const qint32 primero = gIdControlAcceso;
    // With the main connection open the new line is ignored as a whole: the database stays demo
    // and the cash box 2, not 9. The access row is written again, and gIdControlAcceso moves on to
    // it.
    ASSERT_TRUE(inicia(QStringLiteral("@Server=otro;@DbName=otra;@Usuario=x;@Caja=9;")));
    EXPECT_EQ(gConexion().BaseDatos(), QStringLiteral("demo"));
    EXPECT_EQ(gIdCaja, QStringLiteral("2"));
    EXPECT_EQ(filasAcceso(), 2);
    EXPECT_GT(gIdControlAcceso, primero);
}

// ---------------------------------------------------------------- access log

TEST_F(IniciaSistemaTest, TaskComesFromTheUsersMenuEntries) {
    const QString programa = NombreEjecutable();
    // The task is found in two steps: TA_TAREAS gives the user's keys, and the TA_MENU entry with
    // such a key whose Proceso contains the program's name supplies Nombre, stored in upper case.
    ejecuta(QStringLiteral("INSERT INTO TA_MENU (Clave, Proceso, Nombre) VALUES ('T1', 'c:\\suite\\%1.exe', "
                           "'Consumos de taller')")
                .arg(programa));
    ejecuta(QStringLiteral("INSERT INTO TA_TAREAS (USUARIO, TAREA) VALUES ('ana', 'T1')"));
    // The user must differ from the database name, otherwise the program's own name could serve as
    // the task and hide a failed lookup.
    ASSERT_TRUE(inicia(linea(QStringLiteral("demo"), QStringLiteral("ana"))));
    EXPECT_EQ(valor(QStringLiteral("SELECT Tarea FROM Control_Acceso")).toString(),
              QStringLiteral("CONSUMOS DE TALLER"));
}

TEST_F(IniciaSistemaTest, UserWithoutTaskGetsAnEmptyOne) {
    // This user has no menu entry and is not named like the database, so neither source of a task
    // applies.
    ASSERT_TRUE(inicia(linea(QStringLiteral("demo"), QStringLiteral("pepe"))));
    EXPECT_EQ(valor(QStringLiteral("SELECT Tarea FROM Control_Acceso")).toString(), QString());
}

TEST_F(IniciaSistemaTest, OtherProgramsOfTheSuiteFollowTheirOwnRules) {
    ASSERT_TRUE(inicia(linea()));
    // Every form below has a task of the user's menu that names it.
    ejecuta(
        QStringLiteral("INSERT INTO TA_MENU (Clave, Proceso, Nombre) VALUES ('T1', "
                       "'FacturacionA Facturacion Tablero Respaldo', 'Ventas del dia')"));
    ejecuta(QStringLiteral("INSERT INTO TA_TAREAS (USUARIO, TAREA) VALUES ('demo', 'T1')"));
    // One Proceso text names all the forms, so a lookup would succeed for each of them. An empty
    // task for TABLERO therefore means that none was made, not that none was found.
    const struct {
        const char* formulario;
        int filas;  // rows it adds
        const char* registrado;
        const char* tarea;
    } casos[] = {
        {"Facturacion", 1, "FACTURACION", "VENTAS DEL DIA"},
        {"facturaciona", 1, "FACTURACION", "VENTAS DEL DIA"},  // a variant goes under its program
        {"TABLERO", 1, "TABLERO", ""},                         // no task looked up
        {"respaldo", 0, "", ""},                               // the backup program leaves no row
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.formulario);
        const int antes = filasAcceso();
        const qint32 id = gIdControlAcceso;
        RegistraIngreso(QString::fromLatin1(c.formulario));
        ASSERT_EQ(filasAcceso(), antes + c.filas);
        if (!c.filas) {
            // No row was added, so the id must still point at the previous one; losing it would
            // leave that row without its exit time.
            EXPECT_EQ(gIdControlAcceso, id);
            continue;
        }
        const QString donde = QStringLiteral(" FROM Control_Acceso WHERE id = %1").arg(gIdControlAcceso);
        EXPECT_EQ(valor("SELECT Formulario" + donde).toString(), QString::fromLatin1(c.registrado));
        EXPECT_EQ(valor("SELECT Tarea" + donde).toString(), QString::fromLatin1(c.tarea));
    }
    EXPECT_TRUE(dialogos->boxes().empty());
}

// The arguments are program, user and database. The menu program has a fixed task whoever the user
// is; a user equal to the database name, in any case, or one particular user name gives the
// program itself; anyone else gets an empty task.
TEST(TareaSinMenuTest, NamesGivenWithoutAMenuEntry) {
    EXPECT_EQ(TareaSinMenu("zm714qk", "ana", "demo"), QStringLiteral("Menu Principal"));
    EXPECT_EQ(TareaSinMenu("fermiat", "DEMO", "demo"), QStringLiteral("fermiat"));
    EXPECT_EQ(TareaSinMenu("fermiat", "supervisor quorvel mc", "demo"), QStringLiteral("fermiat"));
    EXPECT_EQ(TareaSinMenu("fermiat", "ana", "demo"), QString());
}

TEST_F(IniciaSistemaTest, ApostrophesAreLeftOutOfTheRow) {
    // An apostrophe would end the text literal in an SQL statement. It is removed rather than
    // doubled, in both the upper-case and the original spelling of the user.
    ASSERT_TRUE(inicia(linea(QStringLiteral("demo"), QStringLiteral("O'Brien"))));
    EXPECT_TRUE(dialogos->boxes().empty());
    EXPECT_EQ(valor(QStringLiteral("SELECT Usuario FROM Control_Acceso")).toString(), QStringLiteral("OBRIEN"));
    EXPECT_EQ(valor(QStringLiteral("SELECT NombreUsuario FROM Control_Acceso")).toString(), QStringLiteral("OBrien"));
}

// The access row refused by the database, or a real administration file
// that lacks the access log altogether: the batch is rolled back, one error
// row keeps its text, the operator is told and the start goes on.
TEST_F(IniciaSistemaTest, FailingAccessRowIsLoggedShownAndTheStartGoesOn) {
    const struct {
        const char* nombre;
        const char* sql;      // makes the access row fail
        const char* deshace;  // puts the file back for the next case
        const char* mensaje;  // what the box tells of it
    } casos[] = {
        {"refused by a trigger",
         "CREATE TRIGGER no_acceso BEFORE INSERT ON Control_Acceso "
         "BEGIN SELECT RAISE(ABORT, 'acceso bloqueado'); END;",
         "DROP TRIGGER no_acceso", "acceso bloqueado"},
        {"the access log missing", "ALTER TABLE Control_Acceso RENAME TO Control_Acceso_Viejo",
         "ALTER TABLE Control_Acceso_Viejo RENAME TO Control_Acceso", "Control_Acceso"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        sqliteAdmin(caso.sql);
        // Queued before the start because the box opens and must be answered inside inicia().
        dialogos->answer(Ui::vbOK);
        EXPECT_TRUE(inicia(linea()));
        ASSERT_EQ(dialogos->boxes().size(), 1u);
        EXPECT_EQ(dialogos->boxes()[0].title, QStringLiteral("Aviso al Operador!"));
        EXPECT_TRUE(dialogos->boxes()[0].text.contains(QString::fromUtf8(caso.mensaje)))
            << dialogos->boxes()[0].text.toStdString();
        EXPECT_FALSE(dialogos->boxes()[0].text.contains(QStringLiteral("secreto")));
        // Zero means there is no row, so a later exit has nothing to stamp.
        EXPECT_EQ(gIdControlAcceso, 0);
        // The error row must survive the rollback of the failed batch, so it cannot be part of it.
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM AUX_ERR")).toInt(), 1);
        EXPECT_TRUE(
            valor(QStringLiteral("SELECT sql FROM AUX_ERR")).toString().contains(QStringLiteral("Control_Acceso")));
        EXPECT_TRUE(gConexion().EstaConectada());

        // Both connections are closed before the file is altered, and because a start that finds
        // the main one open would skip the login of the next pass.
        gConexion().Desconecta();
        gConexionEstadisticas().Desconecta();
        sqliteAdmin(caso.deshace);
        // Each pass expects exactly one error row and one box, so both are emptied here and below.
        sqliteAdmin("DELETE FROM AUX_ERR");
        // Counted after the table is back under its own name: the failed insert left nothing in
        // it.
        EXPECT_EQ(filasAcceso(), 0);
        dialogos->clear();
        reiniciaGlobales();
    }
}

TEST_F(IniciaSistemaTest, AccessRowWithoutConnectionFailsSilently) {
    // Set by hand, as no line is parsed here. The logged-in user is copied from the connection
    // even though no row can be written.
    gConexion().setUsuario(QStringLiteral("ana"));
    RegistraIngreso();
    EXPECT_TRUE(dialogos->boxes().empty());
    EXPECT_EQ(gUsuarioLogeado, QStringLiteral("ana"));
    EXPECT_EQ(gIdControlAcceso, 0);
    EXPECT_EQ(filasAcceso(), 0);
}

TEST_F(IniciaSistemaTest, ExitTimeIsStampedOnce) {
    // Before any row: nothing to update, nothing shown.
    ASSERT_TRUE(inicia(linea()));
    const qint32 id = gIdControlAcceso;
    // Simulates a program that never got its row. The existing row must stay open, which shows
    // that the exit is stamped by id and not on whatever row is there.
    gIdControlAcceso = 0;
    RegistraEgreso();
    EXPECT_TRUE(valor(QStringLiteral("SELECT EGRESO FROM Control_Acceso")).isNull());

    gIdControlAcceso = id;
    RegistraEgreso();
    const QDateTime primera = valor(QStringLiteral("SELECT EGRESO FROM Control_Acceso")).toDateTime();
    EXPECT_TRUE(primera.isValid());
    // A date far in the past makes a second stamp visible; two stamps made moments apart could
    // look the same.
    ejecuta(QStringLiteral("UPDATE Control_Acceso SET EGRESO = '2001-02-03 04:05:00'"));
    RegistraEgreso();
    EXPECT_EQ(valor(QStringLiteral("SELECT EGRESO FROM Control_Acceso")).toDateTime(),
              QDateTime(QDate(2001, 2, 3), QTime(4, 5)));
    EXPECT_TRUE(dialogos->boxes().empty());
}

TEST_F(IniciaSistemaTest, ExitWithoutConnectionShowsTheErrorAndReleasesTheObjects) {
    ASSERT_TRUE(inicia(linea()));
    // A recognisable folder, so that the empty one read afterwards proves the report engine was
    // released.
    gMotorReportes().setCarpetaReportes(QStringLiteral("/x/"));
    LiberaObjetosGlobales();
    EXPECT_FALSE(gConexion().EstaConectada());
    EXPECT_EQ(gConexion().Clave(), QString());
    EXPECT_EQ(gMotorReportes().CarpetaReportes(), QString());
    // The exit was stamped although the connection is now closed, so the release must write it
    // before disconnecting.
    EXPECT_FALSE(valor(QStringLiteral("SELECT EGRESO FROM Control_Acceso")).isNull());

    dialogos->answer(Ui::vbOK);
    // Unlike RegistraIngreso, which stays silent without a connection, the exit reports its
    // failure in a box.
    RegistraEgreso();
    ASSERT_EQ(dialogos->boxes().size(), 1u);
    EXPECT_EQ(dialogos->boxes()[0].buttons, Ui::vbOKOnly);
}

}  // namespace
