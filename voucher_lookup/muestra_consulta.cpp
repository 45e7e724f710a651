/*
 * Runs the voucher look-up as one blocking call: datos fills the dialog's fields, and once
 * ShowModal returns the voucher's identity is copied back into datos.
 */
#include <QApplication>

#include "platform/ui/dialogs.h"
#include "voucher_class/consulta_comprobante.h"
#include "voucher_lookup/frm_cons_comprobantes.h"

void MuestraConsultaComprobantes(DatosConsultaComprobante& datos) {
    FrmConsComprobantes dialogo(QApplication::activeWindow());
    dialogo.TC = datos.TC;
    dialogo.filtro = datos.filtro;
    dialogo.NroComprobante = datos.NroComprobante;
    dialogo.IdComplemento = datos.IdComplemento;
    dialogo.Proveedor = datos.Proveedor;
    Ui::ShowModal(dialogo);
    // Copied back however the dialog was closed; TC and filtro are input only.
    datos.NroComprobante = dialogo.NroComprobante;
    datos.IdComplemento = dialogo.IdComplemento;
    datos.Proveedor = dialogo.Proveedor;
}
