// The toolbar's commands: a new report, the deletion request, the save with
// its print, the table listing, the look-up, the stock-reports program, close
// and abandon.

#include <QApplication>
#include <QPointer>

#include "common/globals.h"
#include "common/menu_exes.h"
#include "common/settings.h"
#include "common/utilidades.h"
#include "consumption_report/frm_mv_fermiat.h"
#include "platform/report/motor_reportes.h"
#include "platform/steps.h"
#include "platform/ui/bloqueo_entrada.h"
#include "platform/ui/check_box.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/reporte_formulario.h"
#include "platform/ui/text_box.h"
#include "printing/imprimir_comprobante.h"
#include "stock_posting/maestro_grabacion.h"

namespace {

const QString kRutina = QStringLiteral("Barnix1_click");

// The suite's stock-reports program, started from this program's folder;
// the setting names another.
const QString kClaveProgramaReportes = QStringLiteral("PROGRAMA_REPORTES_STOCK");
const QString kProgramaReportes = QStringLiteral("ReportesStock");

bool corre(std::initializer_list<Steps::Step> pasos) {
    return Steps::run(pasos, Utilidades::ReportaCon(kRutina), {.retry = true, .skipInvalidArgument = true});
}

}  // namespace

void FrmMvFermiat::Barnix1_click(const QString& Key) {
    // A save lets the event loop run (its messages, a wait for another
    // workstation's lock): no command may start inside it.
    if (Grabando) return;
    const QString clave = Key.toUpper();
    auto es = [&](const char* comando) { return clave.compare(QLatin1String(comando), Qt::CaseInsensitive) == 0; };

    if (es("NUEVO")) {
        corre({
            [&] { Inicializa(); },
            [&] {
                Nuevo = true;
                Baja = false;
                Modifica = false;
            },
            [&] {
                if (Ui::TextBox* primera = txtFields.item(txtFields.LBound())) primera->setFocus();
            },
        });
    }

    if (es("BORRAR")) {
        int respuesta = Ui::vbNo;
        corre({
            [&] {
                respuesta =
                    Ui::MsgBox(QStringLiteral("Confirma la baja de este registro?"),
                               Ui::vbYesNo | Ui::vbExclamation | Ui::vbDefaultButton2, QStringLiteral("Atención!"));
            },
            [&] {
                if (respuesta != Ui::vbYes) return;
                Nuevo = false;
                Baja = true;
                Modifica = false;
                ActualizarDatos();
                if (HayError) return;
                Inicializa();
                AbrirRecordset(TablaActiva);
            },
        });
    }

    if (es("GRABAR")) grabar();

    if (es("PLANILLA")) {
        corre({[&] {
            ReporteFormulario::MuestraReporte(TablaActiva, gConexion().CadenaConexion(),
                                              QStringLiteral("Reporte ") + windowTitle(), QString());
        }});
    }

    if (es("CONSULTAR")) corre({[&] { CmdConsultar(); }});

    if (es("REPORTE")) {
        corre({[&] {
            QString programa = ModGlobal::Cfg(kClaveProgramaReportes).trimmed();
            if (programa.isEmpty()) programa = kProgramaReportes;
            QString parametro;
            qint32 proceso = 0;
            ModGlobal::MenuExes(QStringLiteral("shell:") + programa, parametro, proceso);
        }});
    }

    if (es("CERRAR")) {
        int cancelar = 0;
        Form_Unload(cancelar);
    }

    if (es("CANCELAR")) {
        int respuesta = Ui::vbNo;
        corre({
            [&] {
                respuesta = Ui::MsgBox(QStringLiteral("¿Realmente desea abandonar la carga de datos?"),
                                       Ui::vbYesNo | Ui::vbQuestion | Ui::vbDefaultButton2,
                                       QStringLiteral("Aviso al Operador"));
            },
            [&] {
                if (respuesta != Ui::vbYes) return;
                Inicializa();
                AbrirRecordset(TablaActiva);
            },
        });
    }
}

void FrmMvFermiat::grabar() {
    // Grabando stays set, and the keyboard and mouse of every window shown
    // now (this one, the article lookup and its basket, ...) set aside, for
    // exactly as long as this command runs, whichever way it ends: nothing
    // the storekeeper does meanwhile runs between the checks and the save.
    // (Inside the save's transaction the connection itself sets input aside
    // and keeps every box for after it.)
    struct Estado {
        bool& grabando;
        explicit Estado(bool& g) : grabando(g) { grabando = true; }
        ~Estado() { grabando = false; }
    } estado(Grabando);
    Ui::BloqueoEntrada bloqueo;
    // What the save reads of the settings and of its articles' master rows,
    // it reads once.
    ModGlobal::ConfiguracionDeUnaVez configuracion;
    Stock::MaestroDeGrabacion maestro;

    // Where the keyboard was: a refusal that points at no cell or box gives
    // it back there.
    const QPointer<QWidget> focoAntes = QApplication::focusWidget();
    celdaRechazada_ = {};

    bool sigue = false;
    corre({
        [&] {
            sigue = false;
            sigue = Datosvalidos();
        },
        [&] {
            if (!sigue) return;
            sigue = false;
            sigue = hayRenglonesParaGrabar();
        },
        [&] {
            if (!sigue) return;
            sigue = false;
            sigue = ConfirmacionUsuario();
        },
        [&] {
            if (!sigue) return;
            sigue = false;
            ActualizarDatos();
            sigue = !HayError;
        },
    });
    if (!sigue) {
        tecladoTrasRechazo(focoAntes);
        return;
    }
    // The report is stored: a print that fails undoes nothing, and the
    // window goes on to the next report all the same. A correction that
    // left the report without lines has no voucher to print.
    corre({[&] {
        if (ChkImprimir->Value() == Ui::CheckBox::vbChecked && renglonesQueSeGraban() > 0) imprimeTestigo();
    }});
    corre({[&] { Inicializa(); }});
}

void FrmMvFermiat::tecladoTrasRechazo(QWidget* focoAntes) {
    Ui::FlexGrid& g = *MSFlexGrid2;
    // A header box the save refused has the keyboard already, and an edit
    // refused as the save began opens again by itself.
    if (campoReabierto_ || !txtEdit2->isHidden()) return;
    const int fila = celdaRechazada_.columna >= 0 ? g.FilaDeClave(celdaRechazada_.linea) : -1;
    if (fila >= g.FixedRows()) {
        enfocaCelda(fila, celdaRechazada_.columna);
        return;
    }
    // The grid's cursor is where the storekeeper left it.
    if (!focoAntes || !focoAntes->isVisible() || !focoAntes->isEnabled()) return;
    if (!focoAntes->isActiveWindow()) focoAntes->activateWindow();
    focoAntes->setFocus();
}

void FrmMvFermiat::imprimeTestigo() {
    gMotorReportes().setDestino(MotorReportes::DestinoPantalla);
    QString TC = QStringLiteral("PE");
    // The key the report was stored under, read as the save read it.
    QString IdComprobante = numeroDeCabecera();
    QString IdComplemento = QStringLiteral("0");
    QString Reporte = QStringLiteral("PC");
    QStringList CamposOrden{QString(), QString()};
    QString FormulaSeleccion;
    QStringList FormulasAdicionales{QString()};
    qint16 Destino = -1;
    bool SinFiltroComprobante = false;
    QString Fecha;
    QString Formulario;
    bool EsContable = false;
    bool UnaCopia = false;
    ModGlobal::ImprimirComprobante(TC, IdComprobante, IdComplemento, Reporte, CamposOrden, FormulaSeleccion,
                                   FormulasAdicionales, Destino, SinFiltroComprobante, Fecha, Formulario, EsContable,
                                   UnaCopia);
}
