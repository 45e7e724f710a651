#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "common/conversiones.h"
#include "common/globals.h"
#include "common/statement_builder.h"
#include "platform/db/conexion_bd.h"
#include "platform/db/schema_setup.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"

// Fresh databases for each test, with the process-wide main and statistics
// connections opened on them (and closed afterwards), a fresh dialog script
// and the settings globals back at their start.
class CommonDb : public ::testing::Test {
protected:
    void SetUp() override {
        separadorHora_ = ModGlobal::LeeSeparadorHora;
        cantidadDecimales_ = ModGlobal::LeeCantidadDecimales;
        base_ = std::make_unique<TestDatabase>(contenido_);
        conecta(gConexion(), base_->empresa());
        conecta(gConexionEstadisticas(), Db::kBaseEstadisticas);
        gTablaConfiguracion = QStringLiteral("TA_CONFIGURACION");
        gUtilizarFechaDia = false;
        ModGlobal::gCamposPendientes.Borra();
    }
    void TearDown() override {
        gConexion().Desconecta();
        gConexionEstadisticas().Desconecta();
        gConexion().setCadenaConexion(QString());
        gTablaConfiguracion.clear();
        ModGlobal::gCamposPendientes.Borra();
        // The settings load installs the readers of the formatting routines.
        ModGlobal::LeeSeparadorHora = separadorHora_;
        ModGlobal::LeeCantidadDecimales = cantidadDecimales_;
        gCantidadDecimales.clear();
        base_.reset();
    }

    // The databases of the test.
    TestDatabase& base() { return *base_; }
    // Runs a statement on the company database (through its own connection).
    void ejecuta(const QString& sql) { base_->exec(sql); }
    // The first column of the first row of a query on the company database.
    QVariant valor(const QString& sql) { return base_->valor(sql); }
    // Transaction levels open on the main connection.
    int transacciones() {
        Db::RecordsetPtr rs = gConexion().Conexion().Execute(QStringLiteral("SELECT @@TRANCOUNT"));
        return rs && !rs->Eof() ? rs->Fields(0).toInt() : -1;
    }
    // The same on the statistics database.
    QVariant valorQV(const QString& sql) {
        Db::RecordsetPtr rs;
        gConexionEstadisticas().AbreRecordset(sql, rs);
        QVariant v = rs && !rs->Eof() ? rs->Fields(0) : QVariant();
        gConexionEstadisticas().CierraRecordset(rs);
        return v;
    }

    ScriptedDialogsScope dialogos;
    TestDatabase::Contents contenido_ = TestDatabase::Empty;  // a derived fixture may ask for the demo

private:
    static void conecta(Db::ConexionBD& conexion, const QString& base) {
        conexion.Desconecta();
        conexion.setServidor(QStringLiteral("local"));
        conexion.setBaseDatos(base);
        conexion.setUsuario(QStringLiteral("DEMO"));
        conexion.Conecta(false);
        ASSERT_TRUE(conexion.EstaConectada()) << base.toStdString();
    }

    std::unique_ptr<TestDatabase> base_;
    std::function<QString()> separadorHora_;
    std::function<QString()> cantidadDecimales_;
};
