/*
 * Writes the audit row of a voucher action, sums an account's real charges, opens the dialog for
 * them and looks up the vouchers derived from another one. The audit insert is built column by
 * column in the global pending list gCamposPendientes, then executed or handed back as text. The
 * two look-ups of derived vouchers extend one shared query. Errors take three routes: the audit
 * row swallows them, the charges total passes them to a reporter whose answer steers the run, and
 * the remaining methods let them reach the caller.
 */
#include <QDateTime>
#include <QWidget>
#include <functional>

#include "common/conversiones.h"
#include "common/globals.h"
#include "common/nombre_programa.h"
#include "common/statement_builder.h"
#include "common/utilidades.h"
#include "platform/equipo/datos_equipo.h"
#include "platform/steps.h"
#include "platform/ui/dialogs.h"
#include "voucher_class/cls_cmn_cptes.h"
#include "voucher_class/errores_cptes.h"

namespace {

// The vouchers that name this one as their origin.
QString derivados(const QString& TC, const QString& SucNroLetra) {
    // The text ends inside the WHERE clause, so callers can append further " AND ..." conditions.
    // With nolock the read does not wait for other sessions' locks, but it may see rows of a
    // transaction that is later rolled back.
    return QStringLiteral("SELECT * FROM V_MV_CPTE  with(nolock)  WHERE TCORIGEN = ") +
           ModGlobal::LiteralTexto(Utilidades::FormateaCodigo(TC.trimmed(), 4)) +
           QStringLiteral(" AND COMPROBANTEORIGEN = ") + ModGlobal::LiteralTexto(SucNroLetra.trimmed());
}

}  // namespace

// Each column is a separate step, so one failure costs one column and not the row. For Tipo_accion
// lEsAlta is tested first: both flags true give 'A', both false give 'B'.
void ClsCmnCptes::ActualizaBuchon(const QString& TC, const QString& SucNroLetra, const QString& IdComplemento,
                                  bool lEsAlta, bool lEsModificacion, bool GeneraSentencia, QString& SentenciaSQL,
                                  const QString& NroAsiento) {
    // Every value goes in as a literal; a column whose value fails is left
    // out of the row, and no error reaches the caller.
    using ModGlobal::gCamposPendientes;
    auto agrega = [](const char* campo, const std::function<QString()>& valor) {
        // The field name and the function are captured by value because the step runs after agrega
        // has returned. The functions themselves refer to this method's parameters, which outlive
        // the run.
        return [campo, valor] {
            // The value is computed before an entry is added. If it throws, the list holds no
            // half-filled pair: a failing computer name drops PC and the other eight columns still
            // go in.
            const QString literal = valor();
            ModGlobal::CampoValor& par = gCamposPendientes.Agrega();
            par.Campo = QString::fromLatin1(campo);
            par.Valor = literal;
        };
    };
    // Declared outside the steps because one step builds the text and the next one uses it.
    QString sql;
    Steps::runSkipping({
        // The pending list starts anew and is emptied once the statement is built.
        [] { gCamposPendientes.Crea(0); },
        agrega("TC", [&] { return ModGlobal::LiteralTexto(Utilidades::FormateaCodigo(TC.trimmed(), 4)); }),
        agrega("IdComprobante", [&] { return ModGlobal::LiteralTexto(SucNroLetra); }),
        agrega("IdComplemento",
               [&] { return Db::ConexionBD::FormateaLiteral(IdComplemento.trimmed(), QStringLiteral("@")); }),
        agrega("Tipo_accion", [&] { return QString::fromLatin1(lEsAlta           ? "'A'"
                                                               : lEsModificacion ? "'M'"
                                                                                 : "'B'"); }),
        agrega("FECHAHORA",
               [&] {
                   // The time comes from this computer's clock, not from the database server.
                   return ModGlobal::LiteralTexto(QDateTime::currentDateTime().toString(ModGlobal::FormatoFechaHora()));
               }),
        agrega("Usuario", [&] { return ModGlobal::LiteralTexto(gUsuarioLogeado); }),
        agrega("PC", [&] { return ModGlobal::LiteralTexto(DatosEquipo::NombreEquipo()); }),
        agrega("SYSTEMUSER", [&] { return ModGlobal::LiteralTexto(ModGlobal::NombreEjecutable()); }),
        agrega("NUMEROASIENTO",
               [&] {
                   return Db::ConexionBD::FormateaLiteral(Utilidades::ValorNumerico(NroAsiento).toDouble(),
                                                          QStringLiteral("@"));
               }),
        [&] {
            sql = QStringLiteral(" INSERT INTO V_MV_CPTEACCIONES ");
            ModGlobal::ArmaListaValores(sql, gCamposPendientes, true);
        },
        [&] {
            // When the row is executed here, SentenciaSQL keeps whatever the caller had in it.
            if (GeneraSentencia)
                SentenciaSQL = sql;
            else
                gConexion().Ejecuta(sql);
        },
    });
}

Moneda ClsCmnCptes::ImporteCargosReales(const QString& Cuenta) {
    Moneda importe;
    Db::RecordsetPtr rs;
    const bool completo = Steps::run(
        {
            [&] {
                gConexion().AbreRecordset(
                    QStringLiteral("SELECT SUM (SALDO) AS IMPORTE FROM V_MV_CargosAplicados WHERE CUENTA = ") +
                        ModGlobal::LiteralTexto(Cuenta.trimmed()),
                    rs);
            },
            // A failed query passed over (answer 5) leaves no row to read: 0.
            [&] {
                if (!rs || rs->Eof()) return;
                // A SUM without GROUP BY returns one row even when no charge matches, and its
                // value is then NULL. The end-of-data test does not catch that case, so the field
                // goes through the text and number conversions.
                importe = Utilidades::ValorNumerico(
                    Utilidades::ValorCampoTexto(Utilidades::ValorCampo(rs->Fields(QStringLiteral("Importe")))));
            },
        },
        [](const AppError& error) { return ReportaErrorCptes(error, QStringLiteral("ImporteCargosReales@")); });
    // A run abandoned after an error gives zero, the same result as an account without charges.
    return completo ? importe : Moneda();
}

void ClsCmnCptes::ControlDeCargosReales(QWidget& FrmCtrlCargosReales, const QString& Cliente,
                                        const QString& Matricula) {
    // The dialog is reached by member name: one without them is an error.
    for (const char* miembro : {"Cliente", "Matricula"})
        if (FrmCtrlCargosReales.metaObject()->indexOfProperty(miembro) < 0)
            throw AppError(438, QStringLiteral("Object doesn't support this property or method"));
    // Both names were checked before either is set, so an unsuitable dialog is left untouched. The
    // check matters because setProperty on an undeclared name adds a dynamic property instead of
    // failing.
    FrmCtrlCargosReales.setProperty("Cliente", Cliente);
    FrmCtrlCargosReales.setProperty("Matricula", Matricula);
    Ui::ShowModal(FrmCtrlCargosReales);
}

bool ClsCmnCptes::EstaRelacionadoAOtroComprobante(const QString& TC, const QString& SucNroLetra,
                                                  const QString& Complemento, bool TenerEnCuentaAnulados) {
    QString sql = derivados(TC, SucNroLetra) + QStringLiteral(" AND COMPLEMENTOORIGEN = ") +
                  ModGlobal::LiteralTexto(Complemento) + QLatin1Char(' ');
    // Cancelled vouchers count as a relation only when the caller asks for them.
    if (!TenerEnCuentaAnulados) sql += QStringLiteral(" AND ANULADA = 0");
    Db::RecordsetPtr rs;
    gConexion().AbreRecordset(sql, rs);
    return rs && !rs->Eof();
}

// The origin's complement is not part of this condition, unlike in
// EstaRelacionadoAOtroComprobante, so vouchers derived from any complement are added. Amounts are
// summed as stored, with no sign taken from the voucher type: 100 and 250 plus a cancelled 40 give
// 350.
Moneda ClsCmnCptes::ObtieneImporteCptesAsociados(const QString& TC, const QString& SucNroLetra) {
    Db::RecordsetPtr rs;
    gConexion().AbreRecordset(derivados(TC, SucNroLetra) + QStringLiteral(" AND ANULADA = 0"), rs);
    Moneda total;
    for (; rs && !rs->Eof(); rs->MoveNext())
        total += Utilidades::ValorNumerico(Utilidades::ValorCampo(rs->Fields(QStringLiteral("Importe")), 0));
    return total;
}
