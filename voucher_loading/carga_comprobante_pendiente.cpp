/*
 * Works out how much of an article on a voucher is still pending: the planned quantity less the
 * sum already moved in stock, never below zero. Both queries share one condition on type, voucher
 * and article, so they measure the same thing. The applied sum goes back to the caller through
 * Aplicado.
 */
#include "common/globals.h"
#include "common/utilidades.h"
#include "voucher_class/cls_cmn_cptes.h"

// The planned quantity is the first supply row's: further rows of the same
// article are not added. Every value reaches the statements as a literal.
double ClsCmnCptes::CantRepartoPend(const QString& TC, const QString& SucNroLetra, const QString& IdArticulo,
                                    double& Aplicado) {
    Db::ConexionBD& cn = gConexion();
    const auto literal = [](const QString& v) { return Db::ConexionBD::FormateaLiteral(v, QStringLiteral("'")); };
    const QString condicion = QStringLiteral("(TC = ") + literal(TC) + QStringLiteral(") AND IDCOMPROBANTE = ") +
                              literal(SucNroLetra.trimmed()) + QStringLiteral(" AND IDARTICULO = ") +
                              literal(Utilidades::FormateaCodigo(IdArticulo.trimmed(), 25));
    Db::RecordsetPtr rs;
    cn.AbreRecordset(QStringLiteral("SELECT * FROM VT_V_MV_CPTEINSUMOS_CONS2  with(nolock)  WHERE ") + condicion, rs);
    const double planificado = rs->Eof() ? 0.0 : Utilidades::ValorMoneda(rs->Fields(QStringLiteral("Cantidad")));
    cn.AbreRecordset(QStringLiteral("SELECT SUM(CANTIDAD) AS CANTIDAD FROM VT_V_MV_Stock_Cons WHERE ") + condicion, rs);
    const double aplicado = rs->Eof() ? 0.0 : Utilidades::ValorMoneda(rs->Fields(QStringLiteral("Cantidad")));
    cn.CierraRecordset(rs);
    Aplicado = aplicado;
    // Planned 10 with 4 applied returns 6; with 12 applied it returns 0, while Aplicado still
    // reports 12.
    return planificado >= aplicado ? planificado - aplicado : 0.0;
}
