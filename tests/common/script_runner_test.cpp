/*
 * Sends batches of SQL through GActualizarDatoScript to a test database and checks what comes
 * back: the out arguments, the rows left in TA_CONFIGURACION, the log row in AUX_ERR and the
 * message boxes that dialogos records. A test that expects a box queues the operator's answer
 * first, then runs the batch, then reads tables and boxes. Further tests cover GrabaErrorSql, the
 * server date and its fallback, and ConfirmaTransacciones. The masking of passwords by
 * OcultaClaves is checked last, as plain text without a database.
 */
#include "common/script_runner.h"

#include <gtest/gtest.h>

#include "common/globals.h"
#include "common/nombre_programa.h"
#include "common/oculta_clave.h"
#include "common/statement_builder.h"
#include "common_db.h"
#include "support/rutas.h"

using namespace ModGlobal;

namespace {

// The tests are TEST_P, so each body runs once for every parameter the suite is instantiated with,
// and an expectation added here has to hold for all of them.
class ScriptRunner : public EnCadaRutaDe<CommonDb> {
protected:
    // The key goes between the quotes as it is, with nothing doubled or removed, so pass only keys
    // without an apostrophe.
    static QString inserta(const QString& clave) {
        return QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE,VALOR) VALUES ('%1','x')").arg(clave);
    }

    // The starting values are ones a finished run does not leave: -1 differs from the 0 of a clean
    // batch, and "previo" shows whether a text was written at all or left alone.
    struct Resultado {
        bool hayError = false;
        long nativeError = -1;
        QString sql = QStringLiteral("previo");
        QString textoError = QStringLiteral("previo");
    };
    // The flags go in the order duplicate, constraint, show, so corre(x, true, false) tolerates
    // only a repeated key. Each call starts from a fresh Resultado, so nothing of an earlier run
    // can satisfy a check.
    Resultado corre(const QStringList& script, bool toleraDuplicado = false, bool toleraRestriccion = false,
                    bool mostrar = true) {
        Resultado r;
        GActualizarDatoScript(script, r.hayError, r.nativeError, toleraDuplicado, toleraRestriccion, r.sql,
                              r.textoError, mostrar);
        return r;
    }
    // Counts the whole table, so an expected number includes the rows a test put in before its
    // batch.
    int filas(const QString& tabla) { return valor(QStringLiteral("SELECT COUNT(*) FROM ") + tabla).toInt(); }
};

INSTANTIATE_EN_CADA_RUTA_Y_CLAVES(ScriptRunner);

// Empty entries and entries of blanks alone count as nothing to send. The call then leaves every
// out argument as it was, which is how a caller can tell it (-1) from a batch that ran well (0).
TEST_P(ScriptRunner, BlankListSendsNothing) {
    const Resultado r = corre({QString(), QStringLiteral("   "), QString()});
    EXPECT_FALSE(r.hayError);
    EXPECT_EQ(r.nativeError, -1);
    EXPECT_EQ(r.sql, QStringLiteral("previo"));
    EXPECT_EQ(r.textoError, QStringLiteral("previo"));
}

TEST_P(ScriptRunner, CleanBatchIsCommittedWithItsExactText) {
    // The list starts with an empty entry, which leaves no mark in the text sent: the expected
    // opening is the same as for a list without one.
    QStringList script{QString()};
    // Fields gather in gCamposPendientes until ArmaSentencia turns them into a statement. The last
    // argument is true for the first field of each statement and false for the one that follows.
    AgregaCampo(QStringLiteral("CLAVE"), QStringLiteral("A"), QStringLiteral("'"), true);
    AgregaCampo(QStringLiteral("VALOR"), QStringLiteral("1"), QStringLiteral("'"), false);
    ArmaSentencia(gCamposPendientes, script, QStringLiteral("TA_CONFIGURACION"), false);
    AgregaCampo(QStringLiteral("VALOR"), QStringLiteral("2"), QStringLiteral("'"), true);
    // With true ArmaSentencia writes an UPDATE limited by the condition given, with false an
    // INSERT.
    ArmaSentencia(gCamposPendientes, script, QStringLiteral("TA_CONFIGURACION"), true, QStringLiteral("CLAVE = 'A'"));

    const Resultado r = corre(script);
    EXPECT_FALSE(r.hayError);
    EXPECT_EQ(r.nativeError, 0);
    // The comparison is exact: three carriage returns after BEGIN TRANSACTION, one after each
    // statement, and two blanks before WHERE.
    EXPECT_EQ(r.sql, QStringLiteral("BEGIN TRANSACTION \r\r\r"
                                    "INSERT INTO TA_CONFIGURACION (CLAVE,VALOR) VALUES ('A','1')\r"
                                    "UPDATE TA_CONFIGURACION SET VALOR = '2'  WHERE CLAVE = 'A'\r"));
    // The value is 2 and not 1 only if the INSERT ran before the UPDATE, in the order of the list.
    EXPECT_EQ(valor("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'A'"), QVariant(QStringLiteral("2")));
    EXPECT_EQ(filas("AUX_ERR"), 0);
    EXPECT_EQ(transacciones(), 0);
    EXPECT_TRUE(dialogos->boxes().empty());
}

TEST_P(ScriptRunner, DuplicateKeyRollsBackLogsAndWarnsOnce) {
    ejecuta(inserta("DUP"));
    dialogos->answer(1);
    // One good insert stands on each side of the failing one, so the count of 1 further down, the
    // DUP row alone, shows that neither the statement before the error nor the one after it was
    // kept.
    const Resultado r = corre({QString(), inserta("N1"), QString(), inserta("DUP"), QString(), inserta("N2")});

    EXPECT_TRUE(r.hayError);
    EXPECT_EQ(r.nativeError, 2627);
    EXPECT_TRUE(r.textoError.startsWith(QStringLiteral("2627 : "))) << r.textoError.toStdString();
    EXPECT_TRUE(r.textoError.endsWith(QStringLiteral("\r\n")));
    // Nothing of the batch stays.
    EXPECT_EQ(filas("TA_CONFIGURACION"), 1);
    EXPECT_EQ(transacciones(), 0);

    ASSERT_EQ(dialogos->boxes().size(), 1u);
    EXPECT_EQ(dialogos->boxes()[0].title, QStringLiteral("Aviso al Operador!"));
    EXPECT_EQ(dialogos->boxes()[0].icon, int(Ui::vbCritical));
    EXPECT_EQ(dialogos->boxes()[0].buttons, int(Ui::vbOKOnly));
    EXPECT_EQ(dialogos->boxes()[0].text, r.textoError);

    ASSERT_EQ(filas("AUX_ERR"), 1);
    EXPECT_TRUE(
        valor("SELECT sql FROM AUX_ERR").toString().startsWith(QStringLiteral("BEGIN TRANSACTION \r\r\rINSERT")));
    // The logged statement is the whole batch as sent, not just the insert that failed.
    EXPECT_EQ(valor("SELECT sql FROM AUX_ERR").toString(), r.sql);
    EXPECT_EQ(valor("SELECT Error FROM AUX_ERR").toInt(), 2627);
    EXPECT_EQ(valor("SELECT Proceso FROM AUX_ERR").toString(), NombreEjecutable());
    // The description comes back 250 characters long, filled up with blanks, so it is compared
    // trimmed on both sides.
    const QString descripcion = valor("SELECT Descripcion FROM AUX_ERR").toString();
    EXPECT_EQ(descripcion.size(), 250);
    EXPECT_EQ(descripcion.trimmed(), r.textoError.trimmed());
    EXPECT_EQ(valor("SELECT Usuario FROM AUX_ERR").toString(), gConexion().Usuario());
    // The stored time has no seconds and may lie up to a minute from the clock; 61 leaves one
    // second more for the run itself.
    const QDateTime fecha = valor("SELECT fecha FROM AUX_ERR").toDateTime();
    EXPECT_LE(qAbs(fecha.secsTo(QDateTime::currentDateTime())), 61);
    EXPECT_EQ(fecha.time().second(), 0);  // to the minute
}

// The last of several errors (the server's closing notice) is never listed.
TEST_P(ScriptRunner, ErrorTextListsOneLineForTwoFailures) {
    // Both keys already exist, so each of the two inserts fails, yet only one line ending is
    // expected in the text.
    ejecuta(inserta("D1"));
    ejecuta(inserta("D2"));
    const Resultado r = corre({inserta("D1"), inserta("D2")}, false, false, false);
    EXPECT_TRUE(r.hayError);
    EXPECT_EQ(r.textoError.count(QStringLiteral("\r\n")), 1) << r.textoError.toStdString();
    EXPECT_TRUE(r.textoError.startsWith(QStringLiteral("2627 : ")));
}

// Tolerance changes only what is told: no box, no number before the text, a blank description in
// the log. The error flag, the number, the rollback and the log row stay as for any duplicate.
TEST_P(ScriptRunner, ToleratedDuplicateShowsNothingAndStillRollsBack) {
    ejecuta(inserta("DUP"));
    const Resultado r = corre({inserta("N1"), inserta("DUP")}, true, false);
    EXPECT_TRUE(r.hayError);
    EXPECT_EQ(r.nativeError, 2627);
    EXPECT_FALSE(r.textoError.isEmpty());
    EXPECT_FALSE(r.textoError.startsWith(QStringLiteral("2627")));  // the description alone
    EXPECT_EQ(filas("TA_CONFIGURACION"), 1);
    EXPECT_TRUE(dialogos->boxes().empty());
    ASSERT_EQ(filas("AUX_ERR"), 1);
    EXPECT_TRUE(valor("SELECT Descripcion FROM AUX_ERR").toString().trimmed().isEmpty());

    // Tolerating the other kind of error does not hide this one.
    dialogos->answer(1);
    // Here the flags are the other way round, so the duplicate is reported in full again and needs
    // an answer for its box.
    const Resultado otro = corre({inserta("DUP")}, false, true);
    EXPECT_TRUE(otro.textoError.startsWith(QStringLiteral("2627 : ")));
    EXPECT_EQ(dialogos->boxes().size(), 1u);
}

// A NULL key is reported as 547, the number that the constraint flag covers. The good insert N1 is
// undone with it, which leaves the table empty.
TEST_P(ScriptRunner, ToleratedConstraintViolation) {
    const QString sinClave = QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE,VALOR) VALUES (NULL,'x')");
    const Resultado r = corre({inserta("N1"), sinClave}, false, true);
    EXPECT_TRUE(r.hayError);
    EXPECT_EQ(r.nativeError, 547);
    EXPECT_FALSE(r.textoError.startsWith(QStringLiteral("547")));
    EXPECT_TRUE(dialogos->boxes().empty());
    EXPECT_EQ(filas("TA_CONFIGURACION"), 0);
    EXPECT_EQ(filas("AUX_ERR"), 1);
}

// Hiding the message does not skip the log: the AUX_ERR row is still written. No answer is queued
// because no box may open.
TEST_P(ScriptRunner, WithoutMostrarMensajeNothingIsShown) {
    ejecuta(inserta("DUP"));
    const Resultado r = corre({inserta("DUP")}, false, false, false);
    EXPECT_TRUE(r.hayError);
    EXPECT_TRUE(dialogos->boxes().empty());
    EXPECT_EQ(filas("AUX_ERR"), 1);
}

// Reading the error collection of a closed connection fails outside the
// batch: the reporter decides; leaving does not set NativeError, Ignore goes on.
TEST_P(ScriptRunner, FailureOutsideTheBatchGoesToTheErrorReporter) {
    gConexion().Desconecta();
    dialogos->answer(3);
    Resultado r = corre({inserta("A")});
    EXPECT_FALSE(r.hayError);
    EXPECT_EQ(r.nativeError, -1);
    // The text was already put together when the failure came, so the caller gets it even though
    // the batch did not finish.
    EXPECT_EQ(r.sql, QStringLiteral("BEGIN TRANSACTION \r\r\r") + inserta("A") + QStringLiteral("\r"));
    ASSERT_EQ(dialogos->boxes().size(), 1u);
    EXPECT_TRUE(dialogos->boxes()[0].title.contains(QStringLiteral("GActualizarDatoScript")));

    // Clearing the record makes the count below speak of the second run alone.
    dialogos->clear();
    dialogos->answer(5);
    r = corre({inserta("A")});
    EXPECT_FALSE(r.hayError);
    // After Ignore the run goes on to its end and sets the number to 0, where leaving kept the
    // initial -1. hayError is false in both cases.
    EXPECT_EQ(r.nativeError, 0);
    EXPECT_EQ(dialogos->boxes().size(), 1u);
}

// AgregaCampo drops apostrophes from a value instead of doubling them: O'BRIEN is stored as
// OBRIEN, and the second value stays one text, "x, VALOR = y", instead of adding a column to the
// statement.
TEST_P(ScriptRunner, ValueWithAnApostropheChangesNoStatement) {
    QStringList script{QString()};
    AgregaCampo(QStringLiteral("CLAVE"), QStringLiteral("O'BRIEN"), QStringLiteral("'"), true);
    AgregaCampo(QStringLiteral("VALOR"), QStringLiteral("x', VALOR = 'y"), QStringLiteral("'"), false);
    ArmaSentencia(gCamposPendientes, script, QStringLiteral("TA_CONFIGURACION"), false);
    const Resultado r = corre(script);
    EXPECT_FALSE(r.hayError);
    EXPECT_EQ(valor("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'OBRIEN'"),
              QVariant(QStringLiteral("x, VALOR = y")));
}

TEST_P(ScriptRunner, ErrorRowNeverCarriesAPassword) {
    QString proceso;
    // The process name is both input and output: an empty one comes back as the name of the
    // running program, a filled one such as OTRO comes back unchanged.
    GrabaErrorSql(QStringLiteral("-- Driver={x};UID=sa;PWD=secreto;"), proceso, 18456,
                  QStringLiteral("Login failed: Server=x;Uid=sa;Password=secreto"));
    EXPECT_EQ(proceso, NombreEjecutable());
    ASSERT_EQ(filas("AUX_ERR"), 1);
    const QString sql = valor("SELECT sql FROM AUX_ERR").toString();
    const QString descripcion = valor("SELECT Descripcion FROM AUX_ERR").toString();
    EXPECT_FALSE(sql.contains(QStringLiteral("secreto")));
    EXPECT_FALSE(descripcion.contains(QStringLiteral("secreto")));
    EXPECT_TRUE(sql.contains(QStringLiteral("PWD=****;")));
    EXPECT_EQ(valor("SELECT Error FROM AUX_ERR").toInt(), 18456);

    QString dado = QStringLiteral("OTRO");
    GrabaErrorSql(QStringLiteral("x"), dado, 1, QString());
    EXPECT_EQ(dado, QStringLiteral("OTRO"));
    // The row names the running program whatever the caller passes.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM AUX_ERR WHERE Proceso = 'OTRO'").toInt(), 0);
}

TEST_P(ScriptRunner, ServerDate) {
    // The server's answer has no fraction of a second, so a reading at 10:00:00.900 may return
    // 10:00:00, before the start of the test. The two seconds on either side absorb that.
    const QDateTime antes = QDateTime::currentDateTime().addSecs(-2);
    const QDateTime fecha = ObtieneFechaServidor();
    EXPECT_GE(fecha, antes);
    EXPECT_LE(fecha, QDateTime::currentDateTime().addSecs(2));
    EXPECT_EQ(fecha.time().msec(), 0);

    gConexion().Desconecta();
    // Without a connection the result is 30 December 1899, day zero of the OLE date type, and not
    // an invalid QDateTime. Callers have to compare with that date to notice the failure.
    EXPECT_EQ(ObtieneFechaServidor(), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    EXPECT_TRUE(dialogos->boxes().empty());
}

TEST_P(ScriptRunner, DateWithoutServerAnswer) {
    struct Caso {
        const char* valor;
        QDateTime esperado;  // invalid: the workstation's clock
    };
    // Dates with slashes are read day first, so 01/02/95 is 1 February 1995. Two-digit years fall
    // in either century: 26 gives 2026 and 95 gives 1995. A day that does not exist, such as
    // 31/02, counts as no date.
    const Caso casos[] = {
        {"31/12/2026", QDateTime(QDate(2026, 12, 31), QTime(0, 0))},
        {"5/1/26 13:45", QDateTime(QDate(2026, 1, 5), QTime(13, 45))},
        {"01/02/95", QDateTime(QDate(1995, 2, 1), QTime(0, 0))},
        {"2026-03-04 10:11:12", QDateTime(QDate(2026, 3, 4), QTime(10, 11, 12))},
        {"31/02/2026", QDateTime()},
        {"mañana", QDateTime()},
    };
    for (const Caso& caso : casos) {
        // The table is emptied on each pass so that FECHAOPERHASTA has one row, the one of this
        // case.
        ejecuta("DELETE FROM TA_CONFIGURACION");
        ejecuta(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('FECHAOPERHASTA', '%1')")
                    .arg(QString::fromUtf8(caso.valor)));
        gUtilizarFechaDia = true;
        const QDateTime fecha = FechaSinServidor();
        if (caso.esperado.isValid())
            EXPECT_EQ(fecha, caso.esperado) << caso.valor;
        else
            EXPECT_LE(qAbs(fecha.secsTo(QDateTime::currentDateTime())), 2) << caso.valor;
        // With the flag off the clock is used even when the stored date is valid. The flag is
        // global, so each pass sets it anew before either reading.
        gUtilizarFechaDia = false;
        EXPECT_LE(qAbs(FechaSinServidor().secsTo(QDateTime::currentDateTime())), 2) << caso.valor;
    }
}

TEST_P(ScriptRunner, ConfirmaTransaccionesCommitsWhatIsOpen) {
    ConfirmaTransacciones();  // nothing open: nothing sent, nothing shown
    EXPECT_TRUE(dialogos->boxes().empty());

    gConexion().Conexion().BeginTrans();
    ASSERT_TRUE(gConexion().Ejecuta(inserta("T1")));
    ASSERT_EQ(transacciones(), 1);
    ConfirmaTransacciones();
    EXPECT_EQ(transacciones(), 0);
    // If the commit had not taken place, this rollback would remove T1 and the count below would
    // be 0.
    gConexion().Conexion().RollbackTrans();  // nothing left to undo
    EXPECT_EQ(filas("TA_CONFIGURACION"), 1);
    EXPECT_TRUE(dialogos->boxes().empty());
}

}  // namespace

namespace {

// Only the password's value is replaced; the name keeps its spelling and the blanks around the
// equals sign. In pwd={se;creto} the semicolon belongs to the value because of the braces.
// Clave=secreto is masked but CLAVE = 'TimeOut' in an UPDATE is not, so the name alone cannot
// decide.
TEST(OcultaClaves, MasksThePasswordOfConnectionTexts) {
    const std::pair<QString, QString> casos[] = {
        {"Driver=x;UID=sa;PWD=secreto;Server=y", "Driver=x;UID=sa;PWD=****;Server=y"},
        {"Password = secreto", "Password = ****"},
        {"pwd={se;creto};uid=sa", "pwd=****;uid=sa"},
        {"sin clave", "sin clave"},
        {"2627 : Violation of PRIMARY KEY", "2627 : Violation of PRIMARY KEY"},
        // A ";" inside an unbraced password does not end it; the next pair does.
        {"DSN=x; UID=sa; PWD=pa;ss", "DSN=x; UID=sa; PWD=****"},
        {"PWD=pa;ss; UID=sa", "PWD=****; UID=sa"},
        // The other names a password goes by.
        {"Usuario=sa\r\nClave=secreto\r\nUserPassWord=otra", "Usuario=sa\r\nClave=****\r\nUserPassWord=****"},
        {"USER=a;PASS=secreto", "USER=a;PASS=****"},
        // A statement's key column is no password.
        {"UPDATE TA_CONFIGURACION SET VALOR = 'x' WHERE CLAVE = 'TimeOut'",
         "UPDATE TA_CONFIGURACION SET VALOR = 'x' WHERE CLAVE = 'TimeOut'"},
    };
    for (const auto& [texto, esperado] : casos)
        EXPECT_EQ(ModGlobal::OcultaClaves(texto), esperado) << texto.toStdString();
}

}  // namespace
