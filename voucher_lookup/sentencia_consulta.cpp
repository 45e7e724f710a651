/*
 * Builds the SQL text that lists vouchers; nothing is executed here and no state is kept between
 * calls. The two search boxes become a fragment through CondicionBusqueda, and the caller's
 * condition loses its "where" through SinWhere for the types QuitaWhere names. Sentencia then
 * joins both with the type code, taking the first branch that fits the type and mode. The order of
 * those branches matters, because pending and transport cases are tested before the general
 * statements that would also accept their types.
 */
#include "voucher_lookup/sentencia_consulta.h"

#include <QRegularExpression>
#include <cmath>

#include "common/numeros.h"
#include "common/utilidades.h"
#include "platform/db/conexion_bd.h"
#include "voucher_lookup/tipos.h"

namespace ConsultaComprobantes {

namespace {

// The type code, the search patterns and the date limit are quoted here. The caller's condition is
// not: it is joined as SQL text, so its own values must arrive already quoted.
QString literal(const QString& texto) { return Db::ConexionBD::FormateaLiteral(texto, QStringLiteral("'")); }

}  // namespace

// The fragment starts with "AND " and ends with a blank, so it can only follow an existing WHERE
// term; an empty result leaves the statement as it was.
QString CondicionBusqueda(const QString& nombre, const QString& numero) {
    // The pattern is one literal: an apostrophe typed in a box stays part of
    // the text searched for.
    auto busca = [](const QString& texto, const char* prompt) {
        // The prompt is compared with the whole, untrimmed text, so a box where the user typed
        // something after the prompt does search.
        return !texto.isEmpty() && texto.compare(QLatin1String(prompt), Qt::CaseInsensitive) != 0;
    };
    // Tested first and returns at once, so the name is ignored when both boxes are filled: name
    // "Sur" with number " 123 " gives AND IDCOMPROBANTE LIKE '%123%'.
    if (busca(numero, "Buscar por Numero..."))
        return QStringLiteral("AND IDCOMPROBANTE LIKE ") + literal(u'%' + numero.trimmed() + u'%') + u' ';
    if (busca(nombre, "Buscar por nombre..."))
        return QStringLiteral("AND NOMBRE LIKE ") + literal(u'%' + nombre.trimmed() + u'%') + u' ';
    return QString();
}

QString LimiteVigencia(const QString& vigencia, const QDateTime& servidor) {
    // In the default rounding mode halves go to the even number, so 0.5 becomes 0 and sets no
    // limit, while 1.5 becomes 2 days.
    const double dias = std::nearbyint(Numeros::Val(vigencia));
    // Written as a negation so that a NaN, which fails every comparison, also ends here.
    if (!(dias > 0)) return QString();
    // Only the date part counts, so the limit starts at midnight: 15 days before 20 March 2024 at
    // any hour gives fecha >= '05/03/2024'.
    const QDate desde = servidor.date().addDays(-qint64(dias));
    // Written as statements take dates, day first, whatever the desktop's
    // short form: a month-first date would be read as another day.
    return QStringLiteral(" and fecha >= ") + literal(desde.toString(QStringLiteral("dd/MM/yyyy"))) + u' ';
}

// Trimming serves the test only; a condition without "where" comes back with its blanks intact.
// "where CUENTA = 5" becomes " CUENTA = 5", ready to follow an " AND ".
QString SinWhere(const QString& filtro) {
    if (!filtro.trimmed().contains(QLatin1String("where"), Qt::CaseInsensitive)) return filtro;
    QString resultado = filtro;
    resultado.remove(QStringLiteral("where"), Qt::CaseInsensitive);
    return resultado;
}

// These are the types whose branches in Sentencia join the condition through W. Sentencia does not
// strip the word itself, so SinWhere has to be applied before the Pedido is passed in; keep this
// list and those branches in step.
bool QuitaWhere(const QString& TC, bool esTransporte) {
    return EsTipo(TC, "OC") || EsTipo(TC, "FP") || (EsTipo(TC, "RM") && esTransporte);
}

// The condition F is inserted without parentheses, so one that contains OR must bring its own: TC
// = x AND a OR b is read as (TC = x AND a) OR b.
QString Sentencia(const Pedido& p) {
    const QString& tc = p.TC;
    // Only the literal is trimmed. The branch tests use tc as it came, so "OC " with a trailing
    // blank misses its branch and gets the general statement.
    const QString T = literal(Utilidades::FormateaCodigo(tc.trimmed(), 4));
    const QString& S = p.busqueda;
    const QString& F = p.filtro;
    // A condition made of blanks counts as none, which keeps an " AND " from being added with
    // nothing after it.
    const bool conF = !F.trimmed().isEmpty();
    auto si = [&p](const char* clave) {
        // Calling an empty std::function throws std::bad_function_call, so cfg must be set for
        // pending "RM" outside transport and for pending "PR", the cases that read settings.
        return p.cfg(QString::fromLatin1(clave)).compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
    };
    // The condition the purchase orders, "FP" and the transport list append.
    const QString W = conF ? QStringLiteral(" AND ") : QString();

    // Without a caller's condition the pending purchase delivery notes end
    // their search there, rather than in a dangling " AND ".
    if (EsTipo(tc, "RMC") && p.soloPendientes)
        return QStringLiteral(
                   " SELECT CUENTA , ANULADA, Nombre, TC,IDCOMPROBANTE, ID,FECHA, Importe FROM "
                   "C_RemitosPendientes with(nolock) WHERE TC = ") +
               T + u' ' + S + (conF ? QStringLiteral(" AND ") + F : QString()) +
               QStringLiteral(" ORDER BY IDCOMPROBANTE DESC");

    // Two settings and the presence of a condition choose between two views. V_RemitosPendientes
    // is read with no further state tests, while the V_MV_CPTE statements spell out
    // COMPLEMENTARIO, FINALIZADA and BLOQUEADA themselves.
    if (EsTipo(tc, "RM") && p.soloPendientes && !p.esTransporte) {
        const bool contado = si("UsaRemitoContado");
        if (conF && contado)
            return QStringLiteral(
                       " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, ID,FECHA, Importe, '' "
                       "AS OBSERVACIONES FROM V_RemitosPendientes with(nolock) WHERE TC = ") +
                   T + u' ' + S + QStringLiteral(" AND ") + F + QStringLiteral(" ORDER BY IDCOMPROBANTE DESC");
        if (conF)
            return QStringLiteral(
                       " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, ID,FECHA, Importe, "
                       "OBSERVACIONES,FechaHora_Grabacion  FROM V_MV_CPTE with(nolock) WHERE "
                       "COMPLEMENTARIO = 0 AND TC = ") +
                   T + S + QStringLiteral(" AND ") + F +
                   QStringLiteral("  AND FINALIZADA = 0 AND BLOQUEADA = 0 ORDER BY IDCOMPROBANTE DESC");
        // EntregaParcialRemito matters only without a condition: when it is "SI", the list goes to
        // V_MV_CPTE even though UsaRemitoContado is "SI".
        if (contado && !si("EntregaParcialRemito"))
            return QStringLiteral(
                       " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, ID,FECHA, Importe "
                       "FROM V_RemitosPendientes with(nolock) WHERE TC = ") +
                   T + S + QStringLiteral(" ORDER BY IDCOMPROBANTE DESC");
        return QStringLiteral(
                   " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, ID,FECHA, "
                   "Importe,Fechahora_grabacion,fechahora_modificacion FROM V_MV_CPTE with(nolock) WHERE "
                   "COMPLEMENTARIO = 0 AND TC = ") +
               T + S + QStringLiteral(" AND FINALIZADA = 0 AND BLOQUEADA = 0 ORDER BY IDCOMPROBANTE DESC");
    }

    // Neither the search boxes nor the caller's condition reach this statement; the view is listed
    // whole.
    if (EsTipo(tc, "T3"))
        return QStringLiteral(
            "SELECT * FROM V_MV_CPTETERCEROS  with(nolock)  ORDER BY ID,IDCOMPROBANTE, IDCOMPLEMENTO");

    // The search fragment is not used for these types. SECUENCIA = 1 applies only without a
    // condition; with one, F alone decides which entries of the type appear. DESC governs LETRA
    // only, so SUCURSAL and NUMERO ascend.
    if (EsTipoDe(tc, {"NCPE", "NDPR"})) {
        if (conF)
            return QStringLiteral("SELECT * FROM MV_ASIENTOS  with(nolock)  WHERE TC = ") + T +
                   QStringLiteral(" AND ") + F + QStringLiteral(" ORDER BY SUCURSAL, NUMERO, LETRA DESC ");
        return QStringLiteral("SELECT * FROM MV_ASIENTOS  with(nolock)  WHERE TC = ") + T +
               QStringLiteral(" AND SECUENCIA = 1 ORDER BY SUCURSAL, NUMERO, LETRA DESC");
    }

    // "RMC" arrives here only when not limited to pending notes, since the pending case has
    // already returned.
    if (EsTipoDe(tc, {"FCC", "NCC", "LNCC", "NCCP", "NDC", "LNDC", "RMC"})) {
        if (conF)
            return QStringLiteral("SELECT * FROM C_MV_CPTE  with(nolock)  WHERE TC = ") + T + S +
                   QStringLiteral(" AND ") + F + QStringLiteral(" ORDER BY IDCOMPROBANTE DESC ");
        return QStringLiteral("SELECT * FROM C_MV_CPTE  with(nolock)  WHERE TC = ") + T + S +
               QStringLiteral(" ORDER BY IDCOMPROBANTE DESC");
    }

    // The pending flag changes only a blank before a comma here; both modes read V_OT_Pendientes.
    // A condition also adds the two timestamp columns.
    if (EsTipo(tc, "OT")) {
        // The pending list always carries the caller's condition; without one
        // it lists as the plain work orders do, rather than end in " AND ".
        if (conF)
            return QStringLiteral(" SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, IDCOMPlemento") +
                   (p.soloPendientes ? QStringLiteral(",") : QStringLiteral(" , ")) +
                   QStringLiteral(
                       "ID,FECHA, Importe,FechaHora_Grabacion,FechaHOra_Modificacion FROM V_OT_Pendientes "
                       "with(nolock) WHERE TC = ") +
                   T + S + QStringLiteral(" AND ") + F + QStringLiteral(" ORDER BY IDCOMPROBANTE DESC");
        return QStringLiteral(
                   " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, IDCOMPlemento , ID,FECHA, "
                   "Importe FROM V_OT_Pendientes with(nolock) WHERE TC = ") +
               T + S + QStringLiteral("  ORDER BY IDCOMPROBANTE DESC");
    }

    if (EsTipo(tc, "NP") && p.soloPendientes) {
        if (conF)
            return QStringLiteral(
                       " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE,IDCOMPLEMENTO, ID,FECHA, "
                       "Importe, FechaPreparacion, fechahora_grabacion,IdPalm,Observaciones,"
                       "Fechahora_grabacion,fechahora_modificacion FROM V_MV_CPTE  with(nolock)  WHERE TC = ") +
                   T + S + QStringLiteral(" AND ") + F +
                   QStringLiteral(" AND FINALIZADA = 0 and anulada = 0 ORDER BY IDCOMPROBANTE DESC");
        return QStringLiteral(
                   " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE,IDCOMPLEMENTO, ID,FECHA, "
                   "Importe,FechaPreparacion,fechahora_grabacion,IdPalm,Observaciones,Fechahora_grabacion,"
                   "fechahora_modificacion FROM V_MV_CPTE with(nolock) WHERE TC = ") +
               T + S + QStringLiteral(" AND FINALIZADA = 0 and anulada = 0 ORDER BY IDCOMPROBANTE DESC");
    }

    if (EsTipo(tc, "PR") && p.soloPendientes) {
        const QString vigencia = p.cfg(QStringLiteral("VigenciaPresupuestos"));
        // The server is asked for its date only when the validity is above 0. Otherwise an empty
        // QDateTime is passed, and LimiteVigencia returns before using it.
        const QString L =
            LimiteVigencia(vigencia, Numeros::Val(vigencia) > 0 && p.fechaServidor ? p.fechaServidor() : QDateTime());
        // Only "NO" restricts the list to approved quotes; an empty setting or another value lists
        // unapproved ones too.
        const bool soloAprobados =
            p.cfg(QStringLiteral("NPSinAprobar")).compare(QLatin1String("NO"), Qt::CaseInsensitive) == 0;
        if (conF)
            return QStringLiteral(
                       " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, ID,FECHA, Importe, "
                       "comentarios,Fechahora_grabacion,fechahora_modificacion FROM V_MV_CPTE with(nolock) "
                       "WHERE TC = ") +
                   T + S + (soloAprobados ? QStringLiteral(" AND APROBADO = 1 AND ") : QStringLiteral(" AND   ")) + F +
                   L + QStringLiteral(" AND FINALIZADA = 0 ORDER BY IDCOMPROBANTE DESC");
        // V_PR_PENDIENTES is read without a FINALIZADA test, unlike the statement with a
        // condition. L brings its own leading " and ", so it fits in either one.
        return QStringLiteral(
                   " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, ID,FECHA, Importe, "
                   "comentarios FROM V_PR_PENDIENTES with(nolock)  WHERE TC = ") +
               T + S + L +
               (soloAprobados ? QStringLiteral(" AND APROBADO = 1 ORDER BY IDCOMPROBANTE DESC")
                              : QStringLiteral(" ORDER BY IDCOMPROBANTE DESC"));
    }

    // Approval and state are tested whatever soloPendientes says. This table's column is
    // FINALIZADO, not the FINALIZADA used with V_MV_CPTE.
    if (EsTipo(tc, "OC"))
        return QStringLiteral(
                   " SELECT FECHA, CUENTA , NOMBRE, ANULADA, APROBADO, TC,IDCOMPROBANTE, ID,Importe, "
                   "comentarios, Garantia FROM C_MV_CPTE  with(nolock) WHERE TC = ") +
               T + S + QStringLiteral(" AND (APROBADO = 1) AND (FINALIZADO = 0) AND (ANULADA = 0)") + W + F +
               QStringLiteral(" ORDER BY IDCOMPROBANTE DESC");

    // Here the search fragment comes after the condition; its leading "AND " joins it to whichever
    // term precedes it.
    if (EsTipo(tc, "FP"))
        return QStringLiteral(
                   " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, ID,FECHA, "
                   "Importe,Fechahora_grabacion,fechahora_modificacion FROM V_MV_CPTE with(nolock) WHERE TC = ") +
               T + u' ' + W + F + u' ' + S + QStringLiteral("  AND FINALIZADA = 0 ORDER BY IDCOMPROBANTE DESC");

    // T and the search fragment are unused, the type being fixed in the text. The WHERE tests on
    // MV_APLICACION.TC reject the NULL rows of the outer join, so only notes with a matching
    // application remain, and GROUP BY lists a note once even if several match. Both tables have a
    // TC column, so a condition naming it must qualify it.
    if (EsTipo(tc, "RM") && p.esTransporte)
        return QStringLiteral(
                   "SELECT dbo.V_MV_Stock.TC, dbo.V_MV_Stock.IDCOMPROBANTE, dbo.V_MV_Stock.IDCOMPLEMENTO, "
                   "dbo.V_MV_Stock.FECHA,dbo.V_MV_Stock.CUENTAPROVEEDOR ") +
               QStringLiteral(" FROM         dbo.V_MV_Stock LEFT OUTER JOIN") +
               QStringLiteral(
                   " dbo.MV_APLICACION ON dbo.V_MV_Stock.IDCOMPROBANTE = "
                   "dbo.MV_APLICACION.IDComprobante_Origen AND") +
               QStringLiteral(" dbo.V_MV_Stock.TC = dbo.MV_APLICACION.Tco_Origen") +
               QStringLiteral(
                   " WHERE     (dbo.V_MV_Stock.TC = N'RM') AND (dbo.V_MV_Stock.IDVIAJE = N'TTE') AND "
                   "(dbo.V_MV_Stock.Revisado = 0) AND (dbo.MV_APLICACION.TC = N'FC' OR "
                   "dbo.MV_APLICACION.TC = N'TKFC' OR dbo.MV_APLICACION.TC = N'TK') ") +
               W + F +
               QStringLiteral(
                   " GROUP BY dbo.V_MV_Stock.TC,dbo.V_MV_Stock.IDCOMPROBANTE,dbo.V_MV_Stock.IDCOMPLEMENTO,"
                   "dbo.V_MV_Stock.FECHA,dbo.V_MV_Stock.CUENTAPROVEEDOR ORDER BY dbo.V_MV_Stock.FECHA "
                   "DESC,dbo.V_MV_Stock.IDCOMPROBANTE,dbo.V_MV_Stock.IDCOMPLEMENTO");

    // Every other type, and quotes, orders and delivery notes outside their modes.
    const bool remito = EsTipo(tc, "RM");
    // With a condition, delivery notes are not tested for BLOQUEADA; the statement without one
    // adds BLOQUEADA = 0.
    if (conF)
        return QStringLiteral("SELECT * FROM V_MV_CPTE  with(nolock)  WHERE ") +
               (remito ? QStringLiteral("COMPLEMENTARIO = 0 AND ") : QString()) + QStringLiteral("TC = ") + T + S +
               QStringLiteral(" AND ") + F + QStringLiteral(" ORDER BY  IDCOMPROBANTE DESC, IDCOMPLEMENTO ASC  ");
    if (remito)
        return QStringLiteral(
                   "SELECT * FROM V_MV_CPTE  with(nolock)  WHERE COMPLEMENTARIO = 0 AND BLOQUEADA = 0 AND TC = ") +
               T + S + QStringLiteral(" ORDER BY IDCOMPROBANTE DESC, IDCOMPLEMENTO ASC");
    // Voucher numbers run downwards, while the complements of one number run upwards beneath it.
    return QStringLiteral("SELECT * FROM V_MV_CPTE  with(nolock)  WHERE   TC = ") + T + S +
           QStringLiteral(" ORDER BY IDCOMPROBANTE DESC, IDCOMPLEMENTO ASC");
}

}  // namespace ConsultaComprobantes
