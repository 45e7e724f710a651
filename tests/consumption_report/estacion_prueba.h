#pragma once

#include "common/carpeta_programa.h"
#include "common/globals.h"
#include "common/inicia_sistema.h"
#include "common/regional.h"
#include "consumption_report/frm_mv_fermiat.h"
#include "platform/ini/archivo_ini.h"
#include "platform/ui/check_box.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

// A workstation of the save tests that run in processes of their own: the
// demo company's window, loaded as the program loads it, saving without
// printing (these workstations test the save, not its print).
struct EstacionPrueba {
    ScriptedDialogsScope dialogos;
    Regional::Fijacion region{Regional::Ajustes::PuntoDecimal()};
    TempFolder programa;

    // The loaded window, or nullptr when its load failed; a launch parameter
    // names a work order whose lines the window loads.
    FrmMvFermiat* abre(int segundosPorComando, const QString& parametro = QString()) {
        ModGlobal::setCarpetaPrograma(programa.path());
        ArchivoIni::setCarpetas({programa.path()});
        FrmMvFermiat::FinProceso = [] {};
        QString linea =
            QStringLiteral("@Server=local;@DbName=demo;@Usuario=demo;@Password=demo;@UsuarioLogeado=DEMO;@Caja=1;");
        if (!parametro.isEmpty()) linea += QStringLiteral("@ParametroAdicional=") + parametro + u';';
        ModGlobal::setLineaComandoProceso(linea);
        FrmMvFermiat& w = FrmMvFermiat::instancia();
        if (!w.Form_Load()) return nullptr;
        gConexion().Conexion().setCommandTimeout(segundosPorComando);
        w.ChkImprimir->setValue(Ui::CheckBox::vbUnchecked);
        return &w;
    }
};
