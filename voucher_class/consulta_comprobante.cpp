/*
 * Runs one voucher look-up as a list of steps: the inputs go into a local struct, the dialog call
 * fills in the answers, and the last step hands them to the caller.
 */
#include "voucher_class/consulta_comprobante.h"

#include "platform/steps.h"
#include "voucher_class/cls_cmn_cptes.h"
#include "voucher_class/errores_cptes.h"

void ClsCmnCptes::ConsultaComprobante(const QString& TC, QString& Respuesta, const QString& filtro,
                                      QString& IdComplemento, QString& Proveedor) {
    DatosConsultaComprobante dialogo;
    Steps::run({
                   [&] { dialogo.TC = TC; },
                   [&] { dialogo.filtro = filtro; },
                   [&] { dialogo.NroComprobante.clear(); },
                   [&] { MuestraConsultaComprobantes(dialogo); },
                   [&] {
                       // Until this step the caller's variables are untouched; a cancelled look-up
                       // then overwrites them with empty text.
                       Respuesta = dialogo.NroComprobante;
                       IdComplemento = dialogo.IdComplemento;
                       Proveedor = dialogo.Proveedor;
                   },
               },
               [](const AppError& error) { return ReportaErrorCptes(error, QStringLiteral("ConsultaComprobante")); });
}
