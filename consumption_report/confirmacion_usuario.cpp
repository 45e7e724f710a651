#include "consumption_report/frm_mv_fermiat.h"

// Stand-in until the technician's confirmation dialog is built: every save
// is accepted.
bool FrmMvFermiat::ConfirmacionUsuario() { return true; }
