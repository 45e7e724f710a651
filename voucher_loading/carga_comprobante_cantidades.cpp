/*
 * Drives one article line through its five stages and carries out the first, which settles how
 * much of the line is already applied and how much is pending. The results travel in the member
 * linea, which articuloYPrecios reads to fill the quantity cells. The rule depends on the voucher
 * type, the program running and the header's IdReparto, where -1 sends the calculation to
 * CantRepartoPend. A stage that returns false ends the line at once.
 */
#include <QCoreApplication>

#include "common/globals.h"
#include "common/settings.h"
#include "common/utilidades.h"
#include "platform/ui/flex_grid.h"
#include "voucher_loading/carga_comprobante.h"
#include "voucher_class/cls_cmn_cptes.h"

namespace CargaComprobante {

void Cargador::pasoLinea() {
    // Resets the carried state so that quantities and master texts of the previous line cannot
    // leak into this one.
    linea = Linea{};
    if (!cantidadesAAplicar()) return;
    if (!articuloYPrecios()) return;
    atributosArticulo();
    importesLotes();
    medidasYCierre();
}

double Cargador::cantidadAplicadaDestinos() {
    Db::ConexionBD& cn = gConexion();
    Db::RecordsetPtr rs;
    cn.AbreRecordset(
        QStringLiteral("SELECT CantidadAplicada FROM VT_V_MV_INSUMOS_APLICACION WHERE (TCO_ORIGEN = 'RM' or "
                       "TCO_ORIGEN = 'NP') AND IDCOMPROBANTEORIGEN = ") +
            Db::ConexionBD::FormateaLiteral(p.SucNroLetra.trimmed(), QStringLiteral("'")) +
            QStringLiteral(" AND IDARTICULO = ") +
            Db::ConexionBD::FormateaLiteral(Utilidades::FormateaCodigo(texto(rsLineas, "IdArticulo"), 25),
                                            QStringLiteral("'")),
        rs);
    // No derived voucher has taken the article yet: nothing applied.
    const double aplicado =
        rs->Eof() ? 0.0
                  : Utilidades::ValorNumerico(Utilidades::ValorCampo(rs->Fields(QStringLiteral("CantidadAplicada"))))
                        .toDouble();
    cn.CierraRecordset(rs);
    // Lets waiting interface events run between lines, so their handlers can execute in the middle
    // of a load.
    QCoreApplication::processEvents();
    return aplicado;
}

// The opening stage of a line: a repeated article of a voucher delivered by
// runs is dropped, the row is made sure to be free, and the quantity already
// applied and the quantity still pending are worked out.
bool Cargador::cantidadesAAplicar() {
    Ui::FlexGrid& g = *p.grillaArticulos;
    const Db::RecordsetPtr& rs = rsLineas;
    t([&] { linea.pideDeposito = igual(ModGlobal::Cfg(QStringLiteral("PideDepositoEnCptes")), "SI"); });

    bool repetido = false;
    // Applies only when IdReparto is -1 and the program is not the delivery-note one. The list
    // grows as ",A1,B2" and is compared item by item, so "A1" does not match "A10".
    t([&] {
        if (EsPrograma(ProgramaSoloRemitos()) || numero(rsCabecera, "IdReparto") != -1) return;
        const QString codigo = texto(rs, "IdArticulo");
        if (!articulosCargados.isEmpty())
            for (const QString& item : articulosCargados.split(QLatin1Char(',')))
                if (item.trimmed().compare(codigo, Qt::CaseInsensitive) == 0) {
                    repetido = true;
                    return;
                }
        articulosCargados += QLatin1Char(',') + codigo;
    });
    if (repetido) {
        t([&] { g.setRows(g.Rows() - 1); });
        return false;
    }
    // Later stages write to the last row, so a filled one would be overwritten without this extra
    // row.
    t([&] {
        if (!leeCelda(0).trimmed().isEmpty()) g.setRows(g.Rows() + 1);
    });

    t([&] {
        linea.aplicado = 0;
        linea.pendiente = 0;
    });
    // With p.Compras set no branch here applies and both quantities stay 0.
    t([&] {
        const QString tc = p.TC.trimmed();
        const double Q = numero(rs, "Cantidad");
        const QVariant P = Utilidades::Abierto(rs).Fields(QStringLiteral("Cantidadpreparada"));
        const double R = numero(rsCabecera, "IdReparto");
        double& aplicado = linea.aplicado;
        double& pendiente = linea.pendiente;
        const auto pendienteCorrida = [&](double& aplicadoCorrida) {
            return cls.CantRepartoPend(p.TC, p.SucNroLetra, Utilidades::ValorCampoTexto(campo(rs, "IdArticulo")),
                                       aplicadoCorrida);
        };
        // Caps the pending quantity at the line's own, which keeps Q - pendiente from going
        // negative.
        const auto limita = [&] {
            if (pendiente > Q) pendiente = Q;
        };
        if ((igual(tc, "RM") || igual(tc, "NP")) && entregaParcialRemito && !p.Compras && !descargaStockRemitos) {
            if (R == -1) {
                double aplicadoCorrida = 0;
                pendiente = pendienteCorrida(aplicadoCorrida);
                // A return, such as Q = -3 with nothing pending, stays wholly pending. Otherwise
                // the pending-deliveries program would keep the 0.
                if (igual(p.TC, "RM") && Q < 0 && pendiente == 0) {
                    aplicado = 0;
                    pendiente = Q;
                } else if (EsPrograma(ProgramaEntregasPendientes())) {
                    aplicado = aplicadoCorrida;
                } else {
                    // For Q = 10, a pending 4 gives 6 applied; a pending 12 is cut to 10 and gives
                    // 0.
                    limita();
                    aplicado = Q - pendiente;
                }
            } else {
                // Here pendiente stays 0; articuloYPrecios works from Q less the applied quantity.
                aplicado = cantidadAplicadaDestinos();
            }
        } else if ((igual(tc, "FP") || igual(tc, "FC")) && !p.Compras) {
            pendiente = Q;
            if (R == -1) {
                double aplicadoCorrida = 0;
                pendiente = pendienteCorrida(aplicadoCorrida);
                limita();
                aplicado = Q - pendiente;
            }
        } else if (!p.Compras) {
            if (R == -1 && !descargaStockRemitos) {
                double aplicadoCorrida = 0;
                pendiente = pendienteCorrida(aplicadoCorrida);
                aplicado = Q - pendiente;
            } else if (R == -1 && igual(p.TC, "PR")) {
                // Reached only with descargaStockRemitos on. Q = 10 with 4 prepared gives 6
                // pending and 4 applied.
                if (!P.isNull()) {
                    pendiente = Q - Utilidades::ValorMoneda(P);
                    limita();
                    aplicado = Utilidades::ValorMoneda(P);
                } else {
                    pendiente = Q;
                }
            } else if (R == 0) {
                const double F =
                    Utilidades::ValorNumerico(Utilidades::ValorCampoTexto(campo(rs, "CANTIDADAFACTURAR"))).toDouble();
                // The two results come from different fields: Q = 10, F = 3 and 4 prepared give 7
                // applied but 6 pending.
                if (!P.isNull() && F > 0) {
                    aplicado = Q - F;
                    pendiente = Q - Utilidades::ValorMoneda(P);
                } else if (!P.isNull()) {
                    pendiente = Q - Utilidades::ValorMoneda(P);
                    limita();
                    aplicado = Utilidades::ValorMoneda(P);
                } else {
                    pendiente = Q;
                    aplicado = 0;
                }
            }
        }
    });
    // Comes last because it replaces the applied quantity worked out above; pendiente is left as
    // it was.
    t([&] {
        if (EsPrograma(ProgramaSoloRemitos()) && igual(p.TC, "RM") && igual(p.CpteDestino, "FC"))
            linea.aplicado = cantidadAplicadaDestinos();
    });
    return true;
}

}  // namespace CargaComprobante
