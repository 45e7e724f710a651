/*
 * Loads the article lines and the other concepts of a voucher into their grids. Both loops let the
 * first record use the grid's existing last row, add rows for later ones and finish with one empty
 * row; an empty recordset leaves the grid alone. The article loop decides which lines get a row
 * and hands the filling to pasoLinea, while the concepts go through the shared recorreFilas loop
 * with filaOtroConcepto as its callback.
 */
#include "common/conversiones.h"
#include "common/numeros.h"
#include "common/single_record.h"
#include "common/utilidades.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/flex_grid.h"
#include "voucher_loading/carga_comprobante.h"
#include "voucher_class/cls_cmn_cptes.h"

namespace CargaComprobante {

// Every stored article line that is loaded gets a row and counts against the
// printed line limit of the target voucher; an order invoiced over several
// sheets is announced first.
void Cargador::etapaLineas() {
    Ui::FlexGrid& g = *p.grillaArticulos;
    const Db::RecordsetPtr& rs = rsLineas;
    // Reset before the check for an empty recordset, so a voucher without lines does not keep an
    // earlier load's count.
    t([&] { contadorLineas = 0; });
    bool vacio = false;
    t([&] { vacio = Utilidades::Abierto(rs).Eof(); });
    if (vacio) return;
    primeraFila = true;

    t([&] {
        const long cantidad = Utilidades::Abierto(rs).RecordCount();
        // Limits of 0 and 9999 count as no sheet limit. Ruling out 0 here also keeps the division
        // below from dividing by zero.
        if (igual(p.TC, "NP") && (igual(p.CpteDestino, "FC") || igual(p.CpteDestino, "FP")) &&
            cantidad > limiteLineas && limiteLineas != 9999 && limiteLineas != 0) {
            Db::Recordset& cab = Utilidades::Abierto(rsCabecera);
            const QVariant cuenta = cab.Fields(QStringLiteral("Cuenta"));
            const QVariant id = cab.Fields(QStringLiteral("IdComprobante"));
            if (cuenta.isNull() || id.isNull()) throw AppError(94, QStringLiteral("Uso no válido de Null"));
            cls.NPP_Cliente = cuenta.toString();
            cls.NPP_IDCpte = id.toString();
            // Rounds up: 45 lines at 20 per sheet give 2 + 1 = 3 sheets, while 40 lines give
            // exactly 2.
            const long hojas = cantidad / limiteLineas + (cantidad % limiteLineas > 0 ? 1 : 0);
            Numeros::AEntero16(double(hojas));
            Ui::MsgBox(QStringLiteral("Recuerde que para facturar este pedido completo necesita ") +
                           QString::number(hojas) + QStringLiteral(" Hojas (El sistema tiene configurado ") +
                           QString::number(limiteLineas) + QStringLiteral(" por hoja)"),
                       Ui::vbInformation | Ui::vbOKOnly, QStringLiteral("Aviso al operador"));
        } else {
            // Cleared so that a customer kept from an earlier split order does not make the loop
            // below drop lines.
            cls.NPP_Cliente.clear();
            cls.NPP_IDCpte.clear();
        }
    });

    bool fin = false;
    t([&] { fin = Utilidades::Abierto(rs).Eof(); });
    while (!fin) {
        bool tomar = true;
        // Lines with a Recepcion of -999 are left out while NPP_Cliente is set, that is, for an
        // order announced above as needing several sheets. Otherwise they load like the rest.
        t([&] {
            const QVariant recepcion = Utilidades::Abierto(rs).Fields(QStringLiteral("Recepcion"));
            if (!recepcion.isNull() && Utilidades::ValorMoneda(recepcion) == -999 && !cls.NPP_Cliente.isEmpty())
                tomar = false;
        });
        bool filaNueva = false;
        if (tomar) {
            t([&] {
                // A line dropped for its business unit left its row empty: the
                // next line takes it.
                if (modoUnidadNegocio == 2 && !igual(p.CpteDestino, "FP") && !igual(p.CpteDestino, "NCFP"))
                    primeraFila = true;
            });
            // The first record takes the existing row without the duplicate check. After that, the
            // pending deliveries program drops an article already in the grid, and other lines get
            // a new row. filaNueva remembers that a row was added, so the limit check removes a
            // row only if this line brought it.
            t([&] {
                if (primeraFila) {
                    primeraFila = false;
                } else if (EsPrograma(ProgramaEntregasPendientes()) &&
                           cls.ExisteEnGrid(g, Utilidades::ValorCampoTexto(campo(rs, "IdArticulo")))) {
                    tomar = false;
                } else {
                    g.setRows(g.Rows() + 1);
                    filaNueva = true;
                }
            });
        }
        if (tomar) {
            bool limite = false;
            t([&] {
                // The counter stays within the signed 16-bit range: the error is raised before the
                // increment would pass 32767.
                if (contadorLineas == 32767) throw AppError(6, QStringLiteral("Desbordamiento"));
                ++contadorLineas;
                limite = contadorLineas > limiteLineas && limiteLineas > 0;
            });
            if (limite) {
                // The line past the limit is not loaded: its row goes, so the
                // grid ends with the one empty row added below.
                if (filaNueva) t([&] { g.setRows(g.Rows() - 1); });
                // Leaves before MoveNext, so the recordset stays on the first line not loaded and
                // contadorLineas ends one above the limit: 21 for a limit of 20.
                break;
            }
            pasoLinea();
        }
        // Runs for skipped lines too; without it the loop would stay on the same record.
        t([&] { Utilidades::Abierto(rs).MoveNext(); });
        t([&] { fin = Utilidades::Abierto(rs).Eof(); });
    }
    t([&] { g.setRows(g.Rows() + 1); });
}

// The other concepts: text, amounts and the account their text begins with.
void Cargador::etapaOtrosConceptos() {
    recorreFilas(rsOtros, *p.grillaOtros, [&] { filaOtroConcepto(); });
}

void Cargador::filaOtroConcepto() {
    Ui::FlexGrid& g = *p.grillaOtros;
    const Db::RecordsetPtr& rs = rsOtros;
    bool tropa = false;
    // In the deliveries-only program, RM concepts whose NroViaje is TROPA are not written. Their
    // row is already taken by then, since recorreFilas prepares it before calling this method.
    t([&] { tropa = EsPrograma(ProgramaSoloRemitos()) && igual(p.TC, "RM") && igual(texto(rs, "NroViaje"), "TROPA"); });
    if (tropa) return;
    auto fila = [&] { return g.Rows() - 1; };
    t([&] { g.setTextMatrix(fila(), 0, texto(rs, "Observacion")); });
    t([&] { g.setTextMatrix(fila(), 2, montoFormateado(rs, "Importe")); });
    t([&] { g.setTextMatrix(fila(), 1, montoFormateado(rs, "Importe_S_IVA")); });
    t([&] {
        // The text may begin with an account code followed by a blank.
        QString candidato = g.TextMatrix(fila(), 0).trimmed();
        // For "4110 Fletes varios" the candidate becomes "4110 " with its blank, which is trimmed
        // again when stored. A single word has no blank, gives -1 and is not looked up.
        const int blanco = candidato.indexOf(QLatin1Char(' '));
        if (blanco <= 0) return;
        candidato = candidato.left(blanco + 1);
        Db::RecordsetPtr cuenta;
        bool porOpcional = false;
        if (!ModGlobal::BuscaCuentaContable(candidato, cuenta, true, porOpcional)) return;
        const QVariant titulo = Utilidades::Abierto(cuenta).Fields(QStringLiteral("Titulo"));
        // An account with a nonzero Titulo is not accepted; null or 0 lets it through to column 3.
        if (!titulo.isNull() && Utilidades::ValorMoneda(titulo) != 0) return;
        g.setTextMatrix(fila(), 3, candidato.trimmed());
    });
}

}  // namespace CargaComprobante
