#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <cstdio>

#include "common/carpeta_programa.h"
#include "common/globals.h"
#include "common/inicia_sistema.h"
#include "common/regional.h"
#include "consumption_report/frm_mv_fermiat.h"
#include "parte_por_teclado.h"
#include "platform/ini/archivo_ini.h"
#include "platform/ui/check_box.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/text_box.h"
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

// The window shown and active, its header typed and "Buscar" clicked, so
// that its grid takes lines.
inline void abreParaLineas(FrmMvFermiat& w) {
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ParteTeclado::Cabecera(w);
}

// Tells the test this workstation is ready, waits for its signal, saves by
// F5 and tells whether the report was stored and every box it showed. The
// refused one is told why; the other may be told of another number.
inline void grabaAlaSenal(FrmMvFermiat& w, ScriptedDialogsScope& dialogos, const QString& senales,
                          const QString& nombre) {
    senala(senales + QStringLiteral("/listo-") + nombre);
    espera(senales + QStringLiteral("/ya"));
    dialogos->answer(Ui::vbOK);
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    dice(QStringLiteral("GRABADO ") + (w.HayError ? QStringLiteral("NO") : QStringLiteral("SI")));
    for (const auto& b : dialogos->boxes()) dice(QStringLiteral("AVISO ") + b.title + u'|' + b.text);
}

// Ends a workstation's window and connections.
inline void cierra(ScriptedDialogsScope& dialogos) {
    dialogos->clear();
    FrmMvFermiat::libera();
    gConexion().Desconecta();
    gConexionEstadisticas().Desconecta();
}

// Starts two workstations on the company of `datos`: this test program again,
// each running only `prueba`, with the signal folder and its own name (0, 1)
// in the variables `variableSenales` and `variableNombre`.
inline void lanzaDos(QProcess (&estaciones)[2], const QString& datos, const QString& prueba,
                     const QString& variableSenales, const QString& senales, const QString& variableNombre) {
    for (int i = 0; i < 2; ++i) {
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("FERMIAT_DATA"), datos);
        entorno.insert(variableSenales, senales);
        entorno.insert(variableNombre, QString::number(i));
        entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        estaciones[i].setProcessEnvironment(entorno);
        estaciones[i].setProcessChannelMode(QProcess::ForwardedErrorChannel);
        estaciones[i].start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + prueba});
        ASSERT_TRUE(estaciones[i].waitForStarted(30000));
    }
    // Both are ready before either saves.
    for (int i = 0; i < 2; ++i) espera(QDir(senales).filePath(QStringLiteral("listo-%1").arg(i)));
    senala(QDir(senales).filePath(QStringLiteral("ya")));
}

// The told lines that begin with `prefijo`, without it.
inline QStringList dichas(const QStringList& lineas, const QString& prefijo) {
    QStringList out;
    for (const QString& l : lineas)
        if (l.startsWith(prefijo)) out << l.mid(prefijo.size());
    return out;
}

}  // namespace EstacionesProceso
