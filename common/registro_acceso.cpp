/*
 * Logs a run of the program as one row and closes the run. RegistraIngreso settles form, user and
 * task, builds the insert and passes it to the script runner; the new row's id stays in
 * gIdControlAcceso, which RegistraEgreso later uses to find that row. LiberaObjetosGlobales comes
 * last, because it stamps the exit time and then drops the connection.
 */
#include "common/registro_acceso.h"

#include <QCoreApplication>
#include <QDateTime>

#include "common/conversiones.h"
#include "common/dll_display.h"
#include "common/globals.h"
#include "common/nombre_programa.h"
#include "common/oculta_clave.h"
#include "common/programas_suite.h"
#include "common/script_runner.h"
#include "common/statement_builder.h"
#include "common/utilidades.h"
#include "platform/db/conexion_bd.h"
#include "platform/equipo/datos_equipo.h"
#include "platform/report/motor_reportes.h"
#include "platform/steps.h"
#include "platform/ui/dialogs.h"

namespace ModGlobal {

namespace {

const QString kApostrofo = QStringLiteral("'");

// Entry and exit times share this form, so both columns are written alike.
QString ahoraTexto() { return QDateTime::currentDateTime().toString(FormatoFechaHora()); }

}  // namespace

QString TareaSinMenu(const QString& ejecutable, const QString& usuarioConexion, const QString& baseDatos) {
    // Tested first, so the main menu program keeps its own task name for the owner and the
    // supervisor too. Otherwise user "ventas" on database "VENTAS" gets the executable's name, and
    // a user matching neither test gets an empty text.
    if (ejecutable.compare(u"ZM714QK", Qt::CaseInsensitive) == 0) return QStringLiteral("Menu Principal");
    if (usuarioConexion.compare(baseDatos, Qt::CaseInsensitive) == 0 ||
        usuarioConexion.compare(u"SUPERVISOR QUORVEL MC", Qt::CaseInsensitive) == 0)
        return ejecutable;
    return QString();
}

void RegistraIngreso(const QString& Formulario) {
    Db::ConexionBD& conexion = gConexion();
    QString formulario;
    QString tarea;
    Db::RecordsetPtr rs;
    QStringList script;
    // Starts as true so that the last step takes an id only after the runner has reported success.
    // If building the row throws, the flag is still true and gIdControlAcceso keeps its value.
    bool hayError = true;
    long errorNativo = 0;
    QString sqlEjecutado;
    QString textoError;
    bool sinTarea = false;
    bool sinFila = false;

    Steps::runSkipping({
        // 1. The form, and the user as the connection knows it.
        [&] { formulario = Formulario.isEmpty() ? NombreEjecutable() : Formulario; },
        [&] { gUsuarioLogeado = conexion.Usuario(); },
        // 2. Other programs of the suite: variants go under their program's
        // name, some carry no task, and the backup program leaves no row.
        [&] {
            // Must precede the two tests, whose lists hold common names. The result is also what
            // gets searched and logged: "VentasRemotas" is looked up as "%Ventas%" and written as
            // "VENTAS".
            formulario = NombreComunPrograma(formulario);
            sinTarea = ProgramasSinTarea().contains(formulario, Qt::CaseInsensitive);
            sinFila = formulario.compare(ProgramaRespaldo(), Qt::CaseInsensitive) == 0;
        },
    });
    // A return inside a step leaves only that step, so the decision to write no row is carried out
    // here, between the two sequences.
    if (sinFila) return;

    Steps::runSkipping({
        // 3. The menu entry under which the user's tasks list the form.
        [&] {
            if (sinTarea) return;
            // The blank added to the user does not affect the match, because SQL Server ignores
            // trailing blanks when it compares with "=". The form matches anywhere within Proceso.
            conexion.AbreRecordset(
                QStringLiteral("SELECT TA_TAREAS.USUARIO, TA_MENU.Proceso, TA_MENU.Clave , TA_MENU.Nombre ") +
                    QStringLiteral(" FROM TA_TAREAS  with(nolock) INNER JOIN TA_MENU ON "
                                   "TA_TAREAS.TAREA = TA_MENU.Clave ") +
                    QStringLiteral(" WHERE (TA_TAREAS.USUARIO = ") + LiteralTexto(gUsuarioLogeado + QLatin1Char(' ')) +
                    QStringLiteral(") AND (TA_MENU.Proceso LIKE ") +
                    LiteralTexto(QLatin1Char('%') + formulario + QLatin1Char('%')) + QStringLiteral(")"),
                rs, Db::adOpenForwardOnly, Db::adLockReadOnly);
        },
        // 4. Its name, or the name given to a user without that entry.
        [&] {
            if (sinTarea) return;
            // When several entries match, the first one read gives the name. A failed look-up
            // fails here as well instead of reaching TareaSinMenu, which leaves the task empty.
            if (!Utilidades::Abierto(rs).Eof())
                tarea = Utilidades::ValorCampoTexto(rs->Fields(QStringLiteral("Nombre")));
            else
                tarea = TareaSinMenu(NombreEjecutable(), conexion.Usuario(), conexion.BaseDatos());
        },
        [&] {
            // rs is still null when the look-up was left out.
            if (rs) conexion.CierraRecordset(rs);
        },
        // 5. The row, as one batch. Without a connection there is nothing to write to.
        [&] {
            // Checked before any field is added, so a missing connection leaves no half-built row
            // in gCamposPendientes.
            if (!conexion.EstaConectada())
                throw AppError(AppError::ObjectRequired, QStringLiteral("No hay conexión con la base de datos"));
            script = QStringList{QString()};
            AgregaCampo(QStringLiteral("Maquina"), DatosEquipo::NombreEquipo().trimmed().toUpper(), kApostrofo, true);
            AgregaCampo(QStringLiteral("Usuario"), gUsuarioLogeado.trimmed().toUpper(), kApostrofo, false);
            AgregaCampo(QStringLiteral("Formulario"), formulario.trimmed().toUpper(), kApostrofo, false);
            AgregaCampo(QStringLiteral("Tarea"), tarea.trimmed().toUpper(), kApostrofo, false);
            AgregaCampo(QStringLiteral("Ingreso"), ahoraTexto(), kApostrofo, false);
            // Keeps the user as the connection gives it, while the Usuario column is trimmed and
            // in capitals.
            AgregaCampo(QStringLiteral("NombreUsuario"), gUsuarioLogeado, kApostrofo, false);
            ArmaSentencia(gCamposPendientes, script, QStringLiteral("Control_Acceso"), false);
            // Neither duplicates nor constraint errors are tolerated, and the final true lets the
            // runner show its message.
            GActualizarDatoScript(script, hayError, errorNativo, false, false, sqlEjecutado, textoError, true);
        },
        // 6. The id the database gave the new row.
        [&] {
            // Read straight after the insert on the same connection; another insert placed in
            // between could change the id returned.
            if (!hayError) gIdControlAcceso = qint32(conexion.UltimoId());
        },
    });
}

void RegistraEgreso() {
    try {
        Db::ConexionBD& conexion = gConexion();
        // The null test makes the stamp happen once: a second call finds no row to change, so the
        // first exit time stands.
        const QString sql = QStringLiteral("UPDATE CONTROL_ACCESO ") + QStringLiteral(" SET EGRESO = ") +
                            LiteralTexto(ahoraTexto()) + QStringLiteral(" WHERE EGRESO IS NULL AND ") +
                            QStringLiteral(" ID = ") + QString::number(gIdControlAcceso);
        // A refused statement is turned into an exception so that it ends in the same box as one
        // thrown by the connection.
        if (!conexion.Ejecuta(sql)) {
            const Db::Errors& errores = conexion.Conexion().errors();
            if (errores.Count() > 0) throw AppError(errores.Item(0).NativeError, errores.Item(0).Description);
        }
    } catch (const std::exception& e) {
        Ui::MsgBox(OcultaClaves(AppError::from(e).description()), Ui::vbOKOnly, QCoreApplication::applicationName());
    }
}

void LiberaObjetosGlobales() {
    // Needs the connection still open and the row's id. It handles its own errors, so a failed
    // stamp does not keep the releases below from running.
    RegistraEgreso();
    Steps::runSkipping({
        [] { LiberaDisplay(); },
        [] {
            // The main connection goes with its login: a later use starts afresh.
            Db::ConexionBD& conexion = gConexion();
            // The object itself stays, since gConexion hands out a reference; its link is closed
            // and its login texts are emptied.
            conexion.Desconecta();
            conexion.setServidor(QString());
            conexion.setBaseDatos(QString());
            conexion.setUsuario(QString());
            conexion.setClave(QString());
            conexion.setCadenaConexion(QString());
            conexion.setConfiguracionConexion(QString());
        },
        [] { LiberaMotorReportes(); },
    });
}

}  // namespace ModGlobal
