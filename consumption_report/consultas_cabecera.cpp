// The look-up command of the report window: the active control's Tag names
// a date picker, a voucher list or a table's pick list; the value picked is
// written into the control and goes through the same check and move as a
// typed value, by replaying Enter on it.

#include "common/def_qconsulta.h"
#include "common/globals.h"
#include "common/utilidades.h"
#include "consumption_report/frm_mv_fermiat.h"
#include "platform/forms/ayuda_formulario.h"
#include "platform/steps.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/keys.h"
#include "platform/ui/text_box.h"
#include "voucher_class/cls_cmn_cptes.h"

namespace {

bool esIgual(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

}  // namespace

void FrmMvFermiat::CmdConsultar() {
    Ui::TextBox* control = ControlActivo.data();
    if (!control) return;
    const QString tag = control->Tag().trimmed();
    QString filtro;
    if (esIgual(tag, "MA_CUENTAS")) filtro = QStringLiteral(" WHERE RTRIM(LTRIM(TIPOVISTA)) = 'CL'");
    if (tag.isEmpty()) return;

    QString respuesta;
    if (esIgual(tag, "FECHA")) {
        // The picker opens on the field's date; closed without a choice, the
        // field keeps what it holds.
        QString fecha = control->text().trimmed();
        if (!Utilidades::PideFecha(fecha)) return;
        fechaElegida_ = fecha;
        respuesta = fechaElegida_;
    } else if (esIgual(tag, "COMPROBANTES")) {
        consultaComprobantes(QStringLiteral("OT"), QStringLiteral("P_"));
        return;
    } else if (esIgual(tag, "PR_COMPROBANTES")) {
        consultaComprobantes(QStringLiteral("PR"), QStringLiteral("PR_"));
        return;
    } else if (esIgual(tag, "v_MA_ARTICULOS")) {
        return;
    } else if (!esIgual(tag, "ConsLotes")) {
        // A pick list closed without a choice changes nothing.
        respuesta = eligeDeTabla(tag, filtro);
        if (respuesta.isEmpty()) return;
    }

    // The answer goes through the field's check as a typed value does.
    int enter = Ui::vbKeyReturn;
    if (control->Name().compare(QLatin1String("txtfields"), Qt::CaseInsensitive) == 0) {
        control->setText(respuesta.trimmed());
        txtFields_KeyDown(control->Index(), enter, 0);
    } else if (control->Name().compare(QLatin1String("txtedit2"), Qt::CaseInsensitive) == 0) {
        // A closed editor opens over the current cell first, where the answer shows.
        if (control->isHidden()) MsflexGridEdt(*MSFlexGrid2, *control, 0);
        control->setText(respuesta.trimmed());
        control->show();
        control->setFocus();
        txtEdit2_KeyDown(enter, 0);
    } else {
        control->setText(respuesta.trimmed());
    }
}

QString FrmMvFermiat::eligeDeTabla(const QString& tabla, QString& filtro) {
    QString nombre = tabla;
    QString descripcion, clave, extra;
    Def_QConsulta::ConsultaTabla(nombre, descripcion, clave, extra, false, QString());
    int numero = 0;
    gConexion().SeleccionaRegistro(tabla, numero, clave, extra, descripcion, filtro);
    return clave.trimmed();
}

// The work orders listed for any of the number boxes fill the work-order
// search ("P_"), which is what a work order's number is for on this window;
// the report's own number is never a work order's. Quotes fill the quote
// boxes ("PR_"), which are checked then (this window has none). Without a
// choice the boxes stay as they were.
void FrmMvFermiat::consultaComprobantes(const QString& TC, const QString& prefijo) {
    QString respuesta, proveedor;
    QString complemento = QStringLiteral("0");
    Clase().ConsultaComprobante(TC, respuesta, QString(), complemento, proveedor);
    if (respuesta.trimmed().isEmpty()) return;
    const struct {
        const char* parte;
        int desde;
        int largo;
    } partes[] = {{"SUCURSAL", 0, 4}, {"NUMERO", 4, 8}, {"LETRA", 12, 1}};
    for (const auto& p : partes)
        if (Ui::TextBox* box = Campo(prefijo + QLatin1String(p.parte))) box->setText(respuesta.mid(p.desde, p.largo));
    if (prefijo == QLatin1String("PR_"))
        if (Ui::TextBox* letra = Campo(QStringLiteral("PR_LETRA"))) CampoValida(*letra);
}

void FrmMvFermiat::txtFields_MouseDown(int Index, int Button, int, int, int) {
    ControlActivo = txtFields.item(Index);
    if (Button != 2) return;
    // A failing look-up is reported as the toolbar's look-up reports it.
    Steps::run({[&] { CmdConsultar(); }}, Utilidades::ReportaCon(QStringLiteral("txtFields_MouseDown")));
}
