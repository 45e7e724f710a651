/*
 * Looks up where and under whose name a voucher prints, and hands a printer setting to the report
 * engine. The lookup of printer, copies and lines handles its own failures: each read is a step,
 * and an answer that leaves ends the routine with the outputs filled so far. The company data has
 * no such handler. The "name|port" text found by the lookup has the form FijaImpresora splits, and
 * the engine it sets is shared by later prints.
 */
#include "common/globals.h"
#include "common/maneja_error.h"
#include "common/numeros.h"
#include "common/settings.h"
#include "common/utilidades.h"
#include "platform/equipo/datos_equipo.h"
#include "platform/report/motor_reportes.h"
#include "printing/impresion.h"
#include "printing/impresion_interna.h"

namespace ModGlobal {

using namespace Impresion;

void ObtieneImpresoraComprobante(const QString& TC, const QString& Letra, QString& Impresora, qint16& CantCopias,
                                 qint16& CantLineas, QString& DestinoDefault, QString& Usuario) {
    const Steps::Reporter maneja = ReportaConManejaError(QStringLiteral("ObtieneImpresoraComprobante"));
    // The busy cursor goes before the operator is asked.
    const Pasos paso([maneja](const AppError& e) {
        Utilidades::CursorEspera(0);
        return maneja(e);
    });
    Db::ConexionBD& db = gConexion();
    Db::RecordsetPtr rs;
    // The text stops at USUARIO so that it serves two queries: "= " and the workstation first,
    // then "IS NULL" for the general row, since "= NULL" would match nothing in SQL.
    const QString consulta = QStringLiteral("SELECT * FROM TA_CONFIG_IMP_CPTE  with(nolock)  WHERE TC = ") + L(TC) +
                             QStringLiteral(" AND LETRA = ") + L(Letra) + QStringLiteral(" AND USUARIO ");
    try {
        paso([&] {
            if (Usuario.trimmed().isEmpty())
                Usuario = DatosEquipo::NombreEquipo() + QLatin1Char('|') + DatosEquipo::UsuarioWindows();
        });
        paso([&] { db.AbreRecordset(consulta + QStringLiteral("= ") + L(Usuario), rs); });
        bool sinFila = false;
        paso([&] {
            // A workstation's row is taken whole; the general row is not used to fill its blanks.
            if (!Utilidades::Abierto(rs).Eof()) return;
            db.AbreRecordset(consulta + QStringLiteral("IS NULL"), rs);
            if (rs->Eof()) {
                Impresora.clear();
                CantCopias = 0;
                sinFila = true;
            }
        });
        if (!sinFila) {
            // Called inside the steps below, so a column that fails belongs to its own step, and
            // the other values are still read when the operator goes on.
            const auto numero = [&rs](const char* campo) {
                return Numeros::AEntero16(Numeros::Val(Utilidades::ValorCampoTexto(Utilidades::Abierto(rs).Fields(QLatin1String(campo)))));
            };
            paso([&] { Impresora = Utilidades::ValorCampoTexto(Utilidades::Abierto(rs).Fields(QStringLiteral("impresora"))).trimmed(); });
            paso([&] { CantCopias = numero("CantCopias"); });
            paso([&] { CantLineas = numero("CantLineas"); });
            paso([&] {
                DestinoDefault = Utilidades::ValorCampoTexto(Utilidades::Abierto(rs).Fields(QStringLiteral("DestinoDefault"))).trimmed();
            });
        }
        paso([&] {
            if (rs) db.CierraRecordset(rs);
        });
    } catch (const Abandono&) {
    }
}

void ObtieneRazonSocialCuit(const QString& UnidadNegocio, QString& RazonSocial, QString& Cuit) {
    if (!UnidadNegocio.isEmpty()) {
        Db::RecordsetPtr rs;
        if (gConexion().BuscaRegistro(QStringLiteral("v_ta_unidadNegocio"), Utilidades::FormateaCodigo(UnidadNegocio, 4),
                                      QStringLiteral("codigo"), rs)) {
            RazonSocial = Utilidades::ValorCampoTexto(rs->Fields(QStringLiteral("razon_social")));
            Cuit = Utilidades::ValorCampoTexto(rs->Fields(QStringLiteral("CUIT")));
            // A unit without its tax number prints the company's name too.
            if (Cuit.isEmpty()) RazonSocial.clear();
        }
    }
    // Each value is completed on its own: a unit with a CUIT but no name keeps its CUIT and takes
    // only the name from the settings. Text already in the arguments also stays when no unit is
    // found.
    if (RazonSocial.isEmpty()) RazonSocial = Cfg(QStringLiteral("NOMBRE"));
    if (Cuit.isEmpty()) Cuit = Cfg(QStringLiteral("cuit"));
}

namespace Impresion {

void FijaImpresora(const QString& impresora) {
    QString nombre, puerto;
    if (!impresora.trimmed().isEmpty()) {
        const qsizetype p = impresora.indexOf(QLatin1Char('|'));
        // "Caja 1 | LPT1" gives "Caja 1" and "LPT1". Only the first bar splits, so a further one
        // stays in the port.
        nombre = (p < 0 ? impresora : impresora.left(p)).trimmed();
        puerto = p < 0 ? QString() : impresora.mid(p + 1).trimmed();
    }
    MotorReportes& motor = gMotorReportes();
    // Set even when empty, which replaces the printer an earlier voucher left on the engine.
    motor.setNombreImpresora(nombre);
    motor.setDispositivoImpresora(nombre);
    motor.setPuertoImpresora(puerto);
}

// The destination is read from the engine, not from the voucher's state, so it must be set there
// before this call.
void FijaImpresoraDelDestino(const QString& impresora) {
    // A preview left with an earlier voucher's printer would print there.
    const int destino = gMotorReportes().Destino();
    if (destino == MotorReportes::DestinoImpresora || destino == MotorReportes::DestinoPantalla)
        FijaImpresora(impresora);
}

}  // namespace Impresion

}  // namespace ModGlobal
