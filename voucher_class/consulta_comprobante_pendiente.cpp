#include "voucher_class/consulta_comprobante.h"

// Until the voucher look-up dialog exists, no voucher is ever chosen: the
// members come back as they went in, with an empty voucher id.
void MuestraConsultaComprobantes(DatosConsultaComprobante& datos) { datos.NroComprobante.clear(); }
