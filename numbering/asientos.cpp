/*
 * Looks up the accounting entry of a voucher, finds the sub-journal for a voucher type and works
 * out the next free entry number. NumeroAsientoLibre first has ValidaTCRegistraciones propose a
 * number from the administration tables, then raises it above the entries in MV_ASIENTOS. Both
 * build their filter with condicionRegistro, so they number the same month, period and register
 * type. Nothing is written or reserved here, so a number stays free only as long as the caller's
 * transaction protects it.
 */
#include "common/globals.h"
#include "common/statement_builder.h"
#include "common/utilidades.h"
#include "numbering/ast.h"
#include "numbering/clave_comprobante.h"
#include "platform/error.h"
#include "platform/steps.h"

#include <algorithm>

namespace ast {

// Asiento is written only when a row is found, so on false the caller keeps its earlier text. TC
// is fitted to 4 characters for the query, but branch, number and letter are compared as given and
// must come in their stored form.
bool ExisteAsientoComprobante(const QString& TC, const QString& Sucursal, const QString& Numero, const QString& Letra,
                              QString& Asiento, const QString& Cuenta, bool ConNoLock) {
    // Purchase orders never carry an entry.
    if (TC.trimmed().compare(QStringLiteral("OC"), Qt::CaseInsensitive) == 0) return false;
    Db::ConexionBD& cn = gConexion();
    const QString cuenta =
        Cuenta.isEmpty() ? QString() : QStringLiteral(" AND CUENTA = ") + ModGlobal::LiteralTexto(Cuenta);
    Db::RecordsetPtr rs;
    cn.AbreRecordset((ConNoLock ? QStringLiteral("SELECT * FROM MV_ASIENTOS  with(nolock)  WHERE TC = ")
                                : QStringLiteral("SELECT * FROM MV_ASIENTOS WHERE TC = ")) +
                         ModGlobal::LiteralTexto(Utilidades::FormateaCodigo(TC, 4)) +
                         QStringLiteral(" AND SUCURSAL = ") + ModGlobal::LiteralTexto(Sucursal) +
                         QStringLiteral(" AND NUMERO = ") + ModGlobal::LiteralTexto(Numero) +
                         QStringLiteral(" AND LETRA = ") + ModGlobal::LiteralTexto(Letra) + cuenta,
                     rs);
    if (rs->Eof()) {
        cn.CierraRecordset(rs);
        return false;
    }
    // Month 3 and entry 125 give "03 - 000125". The widths are minimums, so a longer number is not
    // cut.
    Asiento = QStringLiteral("%1 - %2")
                  .arg(Clave::NumeroCampo(Utilidades::ValorCampo(rs->Fields(QStringLiteral("Mes_Operativo")))), 2, 10,
                       QLatin1Char('0'))
                  .arg(Clave::NumeroCampo(Utilidades::ValorCampo(rs->Fields(QStringLiteral("numero asiento")))), 6, 10,
                       QLatin1Char('0'));
    cn.CierraRecordset(rs);
    return true;
}

namespace {

// The register-type condition of an entry-number query: one sub-journal, or
// the general journal (the character 255 + "RS", or no type at all), and the
// period.
QString condicionRegistro(const QString& columnaTipo, const QString& tipo, const QString& periodo) {
    // Callers trim the type first, so four blanks arrive here as empty and select the general
    // journal. The period is pasted in as it stands and must already be a literal from
    // numeroLiteral.
    if (!tipo.isEmpty())
        return QStringLiteral(" AND ") + columnaTipo + QStringLiteral(" = ") + ModGlobal::LiteralTexto(tipo) +
               QStringLiteral(" AND PERIODO = ") + periodo;
    // The parentheses are needed because AND binds tighter than OR: without them the first
    // alternative would escape the period and the second the month.
    return QStringLiteral(" AND (") + columnaTipo + QStringLiteral(" = ") +
           ModGlobal::LiteralTexto(QString(QChar(255)) + QStringLiteral("RS")) + QStringLiteral(" OR ") + columnaTipo +
           QStringLiteral(" = '') AND PERIODO = ") + periodo;
}

// The number a month or a period stands for, as a number literal.
QString numeroLiteral(const QVariant& valor) {
    return Db::ConexionBD::FormateaLiteral(Utilidades::ValorMoneda(valor.toString()), QStringLiteral("@"));
}

// The first column of a one-row query, Null when it gives no row.
QVariant primerValor(Db::ConexionBD& cn, const QString& sql) {
    // A MAX over no rows still returns one row, holding NULL, so callers test the value with
    // isNull instead of counting rows. That covers the query without rows as well.
    Db::RecordsetPtr rs;
    cn.AbreRecordset(sql, rs);
    QVariant valor;
    if (!rs->Eof()) valor = rs->Fields(0);
    cn.CierraRecordset(rs);
    return valor;
}

}  // namespace

// The first step reads the sub-journal assigned to the type and the second checks that it exists;
// hallado and subdiario carry the outcome between them. The result stays empty until a step
// settles it, which tells a failed lookup from the four blanks of the general journal.
QString ObtieneTipoRegCont(const QString& TC) {
    Db::ConexionBD& cn = gConexion();
    QString resultado;
    QString subdiario;
    bool hallado = false;
    Steps::run({
                   [&] {
                       Db::RecordsetPtr rs;
                       cn.AbreRecordset(
                           QStringLiteral("SELECT * FROM MA_SUBDIARIOSCOMPROBANTES  with(nolock)  WHERE TC = ") +
                               ModGlobal::LiteralTexto(Utilidades::FormateaCodigo(TC.trimmed())),
                           rs);
                       hallado = !rs->Eof();
                       if (hallado) subdiario = Utilidades::ValorCampoTexto(rs->Fields(QStringLiteral("Subdiario")));
                       cn.CierraRecordset(rs);
                       if (!hallado) resultado = QStringLiteral("    ");
                   },
                   [&] {
                       // This leaves only the step; the four blanks set by the previous one remain
                       // the result.
                       if (!hallado) return;
                       // A sub-journal that no longer exists sends the type to the general journal.
                       Db::RecordsetPtr rs;
                       cn.AbreRecordset(QStringLiteral("SELECT * FROM MA_SUBDIARIOS  with(nolock)  WHERE CODIGO = ") +
                                            ModGlobal::LiteralTexto(subdiario),
                                        rs);
                       const bool existe = !rs->Eof();
                       cn.CierraRecordset(rs);
                       resultado = existe ? subdiario : QStringLiteral("    ");
                   },
               },
               [&](const AppError& e) { return cn.RegistraError(e, QStringLiteral("ObtieneTipoRegCont$")); });
    return resultado;
}

// If the highest entry is 41, the candidate is 42. Should a cost-centre entry hold 42 and the
// highest of those be 57, the result is 58; if 42 is free there, it stays 42 even with 57 in use.
// The steps share candidato, mes and clave, so their order matters.
qint32 ValidaTCRegistraciones(const QVariant& MesOperativo, const QVariant& Periodo, const QString& TipoRegistro) {
    Db::ConexionBD& cn = gConexion();
    qint32 candidato = 0;
    QString mes, clave;
    bool tomado = false;
    Steps::run(
        {
            [&] {
                mes = numeroLiteral(MesOperativo);
                clave = condicionRegistro(QStringLiteral("TIPO_REG"), TipoRegistro.trimmed(), numeroLiteral(Periodo));
            },
            [&] {
                const QVariant maximo = primerValor(
                    cn, QStringLiteral("SELECT MAX([NUMERO ASIENTO]) AS [NRO_ASIENTO] FROM @ADMIN_MV_ASIENTOS "
                                       "WITH(NOLOCK) WHERE MES_OPERATIVO = ") +
                            mes + clave);
                candidato = maximo.isNull() ? 1 : qint32(Clave::NumeroCampo(maximo) + 1);
            },
            // A cost-centre entry may already hold the candidate: then past
            // the highest cost-centre entry.
            [&] {
                const QVariant ocupado = primerValor(
                    cn, QStringLiteral("SELECT [NUMERO ASIENTO] AS [NRO_ASIENTO] FROM @ADMIN_MV_ASIENTOSCCOSTO "
                                       "WITH(NOLOCK) WHERE MES_OPERATIVO = ") +
                            mes + clave + QStringLiteral(" AND [NUMERO ASIENTO] = ") + QString::number(candidato));
                tomado = !ocupado.isNull();
            },
            [&] {
                if (!tomado) return;
                const QVariant maximo = primerValor(
                    cn, QStringLiteral("SELECT MAX([NUMERO ASIENTO]) AS [NRO_ASIENTO] FROM @ADMIN_MV_ASIENTOSCCOSTO "
                                       "WITH(NOLOCK) WHERE MES_OPERATIVO = ") +
                            mes + clave);
                // A NULL here, when the cost-centre rows are gone since the previous step, keeps
                // the candidate.
                if (!maximo.isNull()) candidato = qint32(Clave::NumeroCampo(maximo) + 1);
            },
        },
        [&](const AppError& e) { return cn.RegistraError(e, QStringLiteral("ValidaTCRegistraciones")); });
    return candidato;
}

qint32 NumeroAsientoLibre(int MesOperativo, const QString& Periodo, const QString& TipoRegistro) {
    const qint32 administracion = ValidaTCRegistraciones(MesOperativo, Periodo, TipoRegistro);
    // The proposal starts at 0 and keeps that value when its first steps fail, so 0 must stop the
    // numbering here instead of passing for a real number.
    if (administracion <= 0)
        throw AppError(AppError::InternalError,
                       QStringLiteral("No se pudo obtener el número del asiento contable del mes %1 del período %2.")
                           .arg(MesOperativo)
                           .arg(Periodo.trimmed()));
    // Entry lines of the company that the administration database does not
    // hold yet (those of saves not yet transferred) take their numbers too.
    const QVariant empresa = primerValor(
        gConexion(), QStringLiteral("SELECT MAX([Numero Asiento]) AS NRO_ASIENTO FROM MV_ASIENTOS WHERE "
                                    "Mes_Operativo = ") +
                         QString::number(MesOperativo) +
                         condicionRegistro(QStringLiteral("Tipo_Reg"), TipoRegistro.trimmed(), numeroLiteral(Periodo)));
    // This query runs outside Steps::run, so its errors go straight to the caller. No company
    // entries gives 1, which leaves the administration's number standing.
    const qint64 siguiente = empresa.isNull() ? 1 : Clave::NumeroCampo(empresa) + 1;
    // The larger number is past both sources: with 42 proposed and 44 the highest in the company,
    // 45 is returned.
    return qint32(std::max<qint64>(administracion, siguiente));
}

}  // namespace ast
