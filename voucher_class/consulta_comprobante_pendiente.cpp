#include "voucher_class/consulta_comprobante.h"

// Stand-in until the voucher look-up dialog is built: it shows nothing and
// answers as a dialog the user cancelled, so every look-up ends with no
// voucher chosen (an empty voucher id, complement and supplier) and the
// callers take their "nothing chosen" path. The dialog replaces this file.
void MuestraConsultaComprobantes(DatosConsultaComprobante& datos) {
    datos.NroComprobante.clear();
    datos.IdComplemento.clear();
    datos.Proveedor.clear();
}
