#pragma once

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <cstdio>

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
        // The load main() runs at start-up, before any window shows.
        if (!w.Form_Load()) return nullptr;
        gConexion().Conexion().setCommandTimeout(segundosPorComando);
        w.ChkImprimir->setValue(Ui::CheckBox::vbUnchecked);
        return &w;
    }
};

// How the workstation processes of a test and the test talk: a process tells
// lines on its standard output and waits for signal files the test writes.
namespace EstacionesProceso {

// A line told to the test at once.
inline void dice(const QString& linea) {
    std::fprintf(stdout, "%s\n", linea.toUtf8().constData());
    std::fflush(stdout);
}

// Writes the signal file `archivo` the other side waits for.
inline void senala(const QString& archivo) {
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

// Waits up to a minute for the signal file `archivo`.
inline void espera(const QString& archivo) {
    QDeadlineTimer limite(60000);
    while (!QFile::exists(archivo) && !limite.hasExpired()) QThread::msleep(5);
}

// The lines a workstation told, once it has ended well.
inline QStringList salida(QProcess& p) {
    const bool termino = p.waitForFinished(180000);
    if (!termino) p.kill();
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(termino) << texto.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << texto.toStdString();
    return texto.split(u'\n');
}

// The told lines that begin with `prefijo`, without it.
inline QStringList dichas(const QStringList& lineas, const QString& prefijo) {
    QStringList out;
    for (const QString& l : lineas)
        if (l.startsWith(prefijo)) out << l.mid(prefijo.size());
    return out;
}

}  // namespace EstacionesProceso
