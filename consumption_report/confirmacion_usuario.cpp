#include <QLabel>

#include "common/settings.h"
#include "consumption_report/frm_mv_fermiat.h"
#include "consumption_report/frm_pwd_tecnico.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/text_box.h"

bool FrmMvFermiat::ConfirmacionUsuario() {
    // Only the exact word "SI" (any letter case) asks for the confirmation.
    if (ModGlobal::Cfg(QStringLiteral("CONFIRMACIONTECNICO_PC")).compare(u"SI", Qt::CaseInsensitive) != 0) return true;

    Ui::TextBox* tecnico = Campo(QStringLiteral("IdTecnico"));
    // Every confirmation starts on a fresh dialog: nothing of an earlier one
    // (a technician shown, a typed password) carries over.
    frmPWDTecnico dialogo(this);
    dialogo.CodigoTecnico = tecnico ? tecnico->text() : QString();
    dialogo.Form_Load();
    Ui::ShowModal(dialogo);

    // The report takes the technician who confirmed it, and only then.
    if (!dialogo.LoginSucceeded) return false;
    if (tecnico) tecnico->setText(dialogo.CodigoTecnico);
    LblTecnico->setText(dialogo.NombreTecnico);
    return true;
}
