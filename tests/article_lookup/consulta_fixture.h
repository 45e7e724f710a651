#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <memory>

#include "article_lookup/frm_cons_articulos.h"
#include "common/carpeta_programa.h"
#include "common/dll_display.h"
#include "common/globals.h"
#include "common/regional.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/list_view.h"
#include "platform/ui/text_box.h"
#include "platform/ui/tree_view.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"
#include "support/test_database.h"

// The article lookup opened as the consumption report opens it (stock mode,
// handing back), on a fresh set of databases: the demo company unless a test
// asks for empty tables and fills its own rows before opening.
class ConsultaTest : public ::testing::Test {
protected:
    void SetUp() override {
        ModGlobal::setCarpetaPrograma(programa_.path());
        gTopDefault = QStringLiteral("1000");
        gCantidadDecimales = QStringLiteral("2");
        FrmConsArticulos::FinProceso = [this] { ++finesDeProceso; };
    }
    void TearDown() override {
        FrmConsArticulos::libera();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FrmConsArticulos::FinProceso = [] {};
        LiberaDisplay();
        ModGlobal::setCarpetaPrograma(QString());
        gConexion().Desconecta();
        gTopDefault.clear();
        gCantidadDecimales.clear();
        base_.reset();
    }

    TestDatabase& base() {
        if (!base_) base_ = std::make_unique<TestDatabase>(contenido_);
        return *base_;
    }

    // The window loaded, as the report's "Borrador" opens it.
    FrmConsArticulos& abre() {
        base();
        gConexion().Desconecta();
        gConexion().setServidor(QStringLiteral("local"));
        gConexion().setBaseDatos(QStringLiteral("demo"));
        gConexion().Conecta(false);
        FrmConsArticulos& w = FrmConsArticulos::instancia();
        w.DesdeForm = true;
        w.EsCompras = false;
        w.EsStock = true;
        // The load its opener runs before showing it.
        w.Form_Load();
        return w;
    }

    // Shown and active, so that the focus moves as a user sees it.
    static void muestra(FrmConsArticulos& w) {
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }

    // A click on the shown window's button, found by its name.
    static void pulsa(FrmConsArticulos& w, const char* nombre) {
        auto* b = w.findChild<QAbstractButton*>(QString::fromLatin1(nombre));
        ASSERT_NE(b, nullptr) << nombre;
        ASSERT_TRUE(b->isVisible()) << nombre;
        QTest::mouseClick(b, Qt::LeftButton);
    }

    static QString campo(FrmConsArticulos& w, const char* dataField) {
        return w.Campo(QString::fromLatin1(dataField))->Text();
    }
    static void escribe(FrmConsArticulos& w, const char* dataField, const QString& texto) {
        w.Campo(QString::fromLatin1(dataField))->setText(texto);
    }

    // Loads the list as a node click of the category tree does.
    static void cargaCategoria(FrmConsArticulos& w, QString rubro, QString tipo = QString(),
                               QString familia = QString()) {
        QString proveedor, where;
        bool busqueda = false, repetir = false;
        w.cargarArticulos(rubro, tipo, familia, proveedor, where, busqueda, repetir);
    }

    // The list's item texts (trimmed codes), in list order.
    static QStringList codigos(FrmConsArticulos& w) {
        QStringList out;
        for (int i = 1; i <= w.ListView1->ListItems().Count(); ++i) out << w.ListView1->ListItems().Item(i).Text();
        return out;
    }
    static Ui::ListItem item(FrmConsArticulos& w, const QString& codigo) {
        for (int i = 1; i <= w.ListView1->ListItems().Count(); ++i)
            if (w.ListView1->ListItems().Item(i).Text() == codigo) return w.ListView1->ListItems().Item(i);
        ADD_FAILURE() << "no item " << codigo.toStdString();
        return {};
    }

    TestDatabase::Contents contenido_ = TestDatabase::Demo;
    int finesDeProceso = 0;
    ScriptedDialogsScope dialogos;
    Regional::Fijacion region_{Regional::Ajustes::PuntoDecimal()};

private:
    TempFolder programa_;
    std::unique_ptr<TestDatabase> base_;
};
