/*
 * Runs SQL batches as transactions on the main connection, records their failures and supplies the
 * server's time. GActualizarDatoScript sends the batch, reads the connection's error collection
 * and, on failure, rolls back, has GrabaErrorSql write a row and then tells the user. That
 * collection is shared by all statements on the connection, so it has to be read before the next
 * one is sent. ObtieneFechaServidor turns to FechaSinServidor when the server returns no row.
 */
#include "common/script_runner.h"

#include <QRegularExpression>

#include "common/globals.h"
#include "common/maneja_error.h"
#include "common/nombre_programa.h"
#include "common/oculta_clave.h"
#include "common/settings.h"
#include "common/utilidades.h"
#include "platform/db/conexion_bd.h"
#include "platform/equipo/datos_equipo.h"
#include "platform/steps.h"
#include "platform/ui/dialogs.h"

namespace ModGlobal {

namespace {

const QChar CR(u'\r');
// SQL Server's number for a repeated primary or unique key; 547 below is a conflict with a foreign
// key or check constraint.
constexpr long ErrorClaveDuplicada = 2627;
constexpr long ErrorRestriccion = 547;

// One line of the error text: "number : description" CR LF.
QString lineaError(const Db::ErrorItem& error) {
    return QString::number(error.NativeError) + QStringLiteral(" : ") + error.Description + QStringLiteral("\r\n");
}

// A two-digit year as the platform reads it: 00-29 this century, 30-99 the last.
int anioCompleto(int anio, int digitos) {
    // The number of digits typed decides, not the value: "29" gives 2029 and "45" gives 1945,
    // while "0045" stays 45.
    if (digitos > 2) return anio;
    return anio < 30 ? 2000 + anio : 1900 + anio;
}

// A date written by a user, day first ("dd/mm/yyyy", "dd/mm/yy", "-" or "."
// as separators, an optional time) or in ISO form; invalid when it is none.
QDateTime leeFecha(const QString& texto) {
    // No text fits both patterns: this one allows at most two digits before the first separator,
    // the ISO one asks for four. Groups 4 to 6 hold the time in both, so the code after the
    // branches serves either match.
    static const QRegularExpression diaPrimero(QStringLiteral(
        R"(^\s*(\d{1,2})[/.-](\d{1,2})[/.-](\d{2}|\d{4})(?:\s+(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?\s*$)"));
    static const QRegularExpression iso(
        QStringLiteral(R"(^\s*(\d{4})-(\d{1,2})-(\d{1,2})(?:[ T](\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?\s*$)"));
    int dia = 0, mes = 0, anio = 0;
    QRegularExpressionMatch m = diaPrimero.match(texto);
    if (m.hasMatch()) {
        dia = m.captured(1).toInt();
        mes = m.captured(2).toInt();
        anio = anioCompleto(m.captured(3).toInt(), int(m.capturedLength(3)));
    } else {
        m = iso.match(texto);
        if (!m.hasMatch()) return QDateTime();
        anio = m.captured(1).toInt();
        mes = m.captured(2).toInt();
        dia = m.captured(3).toInt();
    }
    const QDate fecha(anio, mes, dia);
    // A missing group reads as 0, so a date without a time means midnight and one without seconds
    // gets 0.
    const QTime hora(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    // The patterns check only the shape: "31/02/2024" and "25:00" pass them and are refused here.
    if (!fecha.isValid() || !hora.isValid()) return QDateTime();
    return QDateTime(fecha, hora);
}

// The server's answer to getDate(), typed or as text, to the whole second.
QDateTime aSegundos(const QVariant& valor) {
    QDateTime fecha;
    // A text answer is cut to 19 characters and its "T" becomes a blank, so
    // "2024-05-03T10:20:30.123" is read as "2024-05-03 10:20:30".
    if (valor.metaType().id() == QMetaType::QDateTime)
        fecha = valor.toDateTime();
    else if (valor.metaType().id() == QMetaType::QDate)
        fecha = QDateTime(valor.toDate(), QTime(0, 0));
    else
        fecha = QDateTime::fromString(valor.toString().trimmed().left(19).replace(QLatin1Char('T'), QLatin1Char(' ')),
                                      QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Thrown inside a step of ObtieneFechaServidor, which then keeps FechaCero as its result.
    if (!fecha.isValid()) throw AppError(AppError::TypeMismatch, QStringLiteral("Type mismatch"));
    // The fraction is dropped, not rounded: 10:20:30.997 gives 10:20:30.
    const QTime t = fecha.time();
    return QDateTime(fecha.date(), QTime(t.hour(), t.minute(), t.second()));
}

}  // namespace

// Day zero of OLE Automation dates. ObtieneFechaServidor returns it when the query fails, so a
// caller can tell that no time was obtained.
QDateTime FechaCero() { return QDateTime(QDate(1899, 12, 30), QTime(0, 0)); }

void GActualizarDatoScript(const QStringList& Script, bool& HayError, long& NativeError, bool ToleraDuplicado,
                           bool ToleraRestriccion, QString& SqlEjecutado, QString& TextoError, bool MostrarMensaje) {
    // 1. The statements, each after a CR; blank ones are left out.
    HayError = false;
    QString sentencias;
    for (const QString& sentencia : Script)
        if (!sentencia.trimmed().isEmpty()) sentencias += CR + sentencia;
    // With nothing to run, HayError is false and the other output parameters stay as the caller
    // passed them.
    if (sentencias.isEmpty()) return;
    // The batch opens the transaction but does not close it; the steps below commit or roll back.
    // Statements A and B give "BEGIN TRANSACTION ", three CR, A, CR, B, CR.
    const QString lote = QStringLiteral("BEGIN TRANSACTION ") + CR + CR + sentencias + CR;

    long numeroError = 0;
    QString texto;
    Db::ConexionBD& conexion = gConexion();

    Steps::run(
        {
            // 2. The batch, in one call; its errors land in the collection.
            // A clean batch is committed at once: a COMMIT that fails (a full
            // disk, a lock held past the time-out) is the batch's error.
            [&] {
                // Set before the call, so the caller has the text even when the batch fails.
                SqlEjecutado = lote;
                if (conexion.Ejecuta(lote)) conexion.Ejecuta(QStringLiteral("COMMIT TRANSACTION"));
            },
            // 3. The errors reported.
            [&] {
                // The collection decides HayError, not the result of Ejecuta, so errors of the
                // batch and of the COMMIT are treated alike.
                Db::Errors& errores = conexion.Conexion().errors();
                const int n = errores.Count();
                if (n <= 0) return;
                numeroError = errores.Item(0).NativeError;
                HayError = true;
                texto.clear();
                // The last of several errors (the server's closing notice) is not listed.
                const int listados = n == 1 ? 1 : n - 1;
                // With three errors, items 0 and 1 are listed; a single error is listed itself.
                for (int i = 0; i < listados; ++i) {
                    texto += lineaError(errores.Item(i));
                    TextoError = texto;
                }
                // Tolerating an error only silences it: HayError stays true, and the rollback and
                // the error row still follow. The emptied texto suppresses the box, and the row's
                // description is empty too, while TextoError carries the first error's bare
                // description.
                if ((ToleraDuplicado && numeroError == ErrorClaveDuplicada) ||
                    (ToleraRestriccion && numeroError == ErrorRestriccion)) {
                    TextoError = errores.Item(0).Description;
                    texto.clear();
                }
                // Emptied once everything needed has been copied, so later statements start with a
                // clean collection.
                errores.Clear();
            },
            // 4. Failed: undo, keep the error row, tell the user.
            [&] {
                if (!HayError) return;
                // Must come before the error row is written: a row inserted while the transaction
                // is open would be undone along with it.
                conexion.Ejecuta(QStringLiteral("ROLLBACK TRANSACTION"));
            },
            [&] {
                if (!HayError) return;
                // A variable is needed because GrabaErrorSql takes the process by reference and
                // may fill it in.
                QString proceso = NombreEjecutable();
                GrabaErrorSql(lote, proceso, numeroError, texto);
            },
            [&] {
                // Shown after the rollback, so the transaction holds no locks while the box waits
                // for the user.
                if (HayError && !texto.trimmed().isEmpty() && MostrarMensaje)
                    Ui::MsgBox(OcultaClaves(texto), Ui::vbCritical | Ui::vbOKOnly,
                               QStringLiteral("Aviso al Operador!"));
            },
            // 5. The batch's error number.
            [&] { NativeError = numeroError; },
        },
        [](const AppError& e) { return ManejaError(OcultaClaves(e), 18, QStringLiteral("GActualizarDatoScript")); });
}

void GrabaErrorSql(const QString& Sql, QString& Proceso, long NumeroError, const QString& Descripcion) {
    Db::ConexionBD& conexion = gConexion();
    Db::RecordsetPtr rs;
    // Every field has its own step, so one that cannot be set is skipped and the row is still
    // saved with the rest.
    Steps::runSkipping({
        [&] {
            if (Proceso.isEmpty()) Proceso = NombreEjecutable();
        },
        [&] {
            // Opened only to get an updatable recordset for AddNew; the row it may bring is not
            // changed.
            conexion.AbreRecordset(QStringLiteral("select  top 1 * from AUX_ERR  with(nolock) "), rs, Db::adOpenDynamic,
                                   Db::adLockOptimistic);
        },
        [&] { Utilidades::Abierto(rs).AddNew(); },
        [&] { Utilidades::Abierto(rs).SetField(QStringLiteral("Proceso"), NombreEjecutable()); },
        [&] {
            // The moment to the minute, as the "dd/mm/yy hh:mm" text gives it.
            const QDateTime ahora = QDateTime::currentDateTime();
            Utilidades::Abierto(rs).SetField(
                QStringLiteral("fecha"), QDateTime(ahora.date(), QTime(ahora.time().hour(), ahora.time().minute())));
        },
        [&] { Utilidades::Abierto(rs).SetField(QStringLiteral("Error"), qint32(NumeroError)); },
        [&] {
            // Masked before the text is fitted to 250, so the mask sees each connection text whole
            // and not cut short.
            Utilidades::Abierto(rs).SetField(QStringLiteral("Descripcion"),
                                             Utilidades::AlineaIzquierda(OcultaClaves(Descripcion), 250));
        },
        [&] { Utilidades::Abierto(rs).SetField(QStringLiteral("sql"), OcultaClaves(Sql)); },
        [&] { Utilidades::Abierto(rs).SetField(QStringLiteral("PC"), DatosEquipo::NombreEquipo()); },
        [&] { Utilidades::Abierto(rs).SetField(QStringLiteral("Usuario"), conexion.Usuario()); },
        [&] { Utilidades::Abierto(rs).Update(); },
        [&] { conexion.CierraRecordset(rs); },
    });
}

QDateTime ObtieneFechaServidor() {
    QDateTime resultado = FechaCero();
    Db::ConexionBD& conexion = gConexion();
    Db::RecordsetPtr rs;
    Steps::runSkipping({
        [&] {
            conexion.AbreRecordset(QStringLiteral("select  getDate() as fecha"), rs, Db::adOpenForwardOnly,
                                   Db::adLockReadOnly);
        },
        [&] {
            Db::Recordset& fila = Utilidades::Abierto(rs);
            if (!fila.Eof()) {
                resultado = aSegundos(fila.Fields(QStringLiteral("fecha")));
            } else {
                // Reached when the query worked but returned no row; a query that fails leaves
                // FechaCero.
                resultado = FechaSinServidor();
            }
        },
        [&] { conexion.CierraRecordset(rs); },
    });
    return resultado;
}

QDateTime FechaSinServidor() {
    if (gUtilizarFechaDia) {
        // A setting of "31/12/24" gives 31 December 2024 at midnight. An empty or unreadable one
        // falls through to the computer's clock.
        const QDateTime hasta = leeFecha(Cfg(QStringLiteral("FECHAOPERHASTA")));
        if (hasta.isValid()) return hasta;
    }
    return QDateTime::currentDateTime();
}

void ConfirmaTransacciones() {
    Db::ConexionBD& conexion = gConexion();
    int abiertas = 0;
    Steps::runSkipping({
        [&] {
            Db::RecordsetPtr rs = conexion.Conexion().Execute(QStringLiteral("SELECT @@TRANCOUNT"));
            // If the count cannot be read, abiertas stays 0 and nothing is committed.
            abiertas = Utilidades::Abierto(rs).Fields(0).toInt();
        },
        [&] {
            // In SQL Server a COMMIT lowers @@TRANCOUNT by one, and only the outermost makes the
            // changes permanent. A count of 2 therefore takes two commits.
            for (int i = 0; i < abiertas; ++i) {
                // A sequence of its own per turn, so a COMMIT that throws still has its error
                // shown and the remaining turns go on.
                Steps::runSkipping({
                    [&] { conexion.Ejecuta(QStringLiteral("COMMIT TRANSACTION")); },
                    [&] {
                        Db::Errors& errores = conexion.Conexion().errors();
                        if (errores.Count() > 0) Ui::MsgBox(errores.Item(0).Description, Ui::vbOKOnly);
                    },
                });
            }
        },
    });
}

}  // namespace ModGlobal
