#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>

#include "article_lookup/frm_cons_articulos.h"
#include "common/globals.h"
#include "platform/db/conexion_bd.h"

// The article lookup, opened as the consumption report opens it, on the
// embedded company `baseDatos` (connected on first use), and shown as the
// storekeeper sees it while it loads; null, and the benchmark skipped, when
// the company cannot be opened.
inline FrmConsArticulos* ventanaConsulta(benchmark::State& state, const QString& baseDatos) {
    Db::ConexionBD& c = gConexion();
    if (!c.EstaConectada()) {
        c.setServidor(QStringLiteral("local"));
        c.setBaseDatos(baseDatos);
        c.Conecta(false);
        if (!c.EstaConectada()) {
            state.SkipWithError(c.ErrorConexion().toStdString().c_str());
            return nullptr;
        }
    }
    if (!FrmConsArticulos::existe()) {
        gTopDefault = QStringLiteral("1000");
        gCantidadDecimales = QStringLiteral("2");
        FrmConsArticulos& w = FrmConsArticulos::instancia();
        w.DesdeForm = true;
        w.EsStock = true;
        w.Form_Load();
    }
    FrmConsArticulos& w = FrmConsArticulos::instancia();
    if (!w.isVisible()) {
        w.show();
        QApplication::processEvents();
    }
    return &w;
}
