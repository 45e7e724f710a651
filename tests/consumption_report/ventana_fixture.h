#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <memory>
#include <optional>

#include "common/carpeta_programa.h"
#include "common/globals.h"
#include "common/inicia_sistema.h"
#include "common/regional.h"
#include "consumption_report/clic_buscar.h"
#include "consumption_report/frm_mv_fermiat.h"
#include "platform/ini/archivo_ini.h"
#include "platform/report/motor_reportes.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/list_view.h"
#include "platform/ui/reporte_formulario.h"
#include "platform/ui/text_box.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"

// The consumption report window started as the program starts it, on a
// fresh set of databases (the demo company unless a test asks for empty
// tables), with a fixed region and a recorder in place of the process end.
class VentanaTest : public ::testing::Test {
protected:
    void SetUp() override {
        ModGlobal::setCarpetaPrograma(programa_.path());
        ArchivoIni::setCarpetas({programa_.path()});
        // The program's report files beside it, as the build puts them, and
        // the previews of the saved reports in a spool of the test's own.
        for (const QFileInfo& f : QDir(QStringLiteral(FERMIAT_SOURCE_DIR "/reports")).entryInfoList({QStringLiteral("*.rpt")}))
            QFile::copy(f.filePath(), programa_.file(f.fileName()));
        qputenv("FERMIAT_SPOOL", QFile::encodeName(spool_.path()));
        FrmMvFermiat::FinProceso = [this] { ++finesDeProceso; };
    }
    void TearDown() override {
        FrmMvFermiat::libera();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FrmMvFermiat::FinProceso = [] {};
        ModGlobal::setLineaComandoProceso(std::nullopt);
        ModGlobal::setCarpetaPrograma(QString());
        ArchivoIni::setCarpetas({});
        LiberaMotorReportes();
        gConexion().Desconecta();
        gConexionEstadisticas().Desconecta();
        gParametroAdicional.clear();
        base_.reset();
        qunsetenv("FERMIAT_SPOOL");
    }

    TestDatabase& base() {
        if (!base_) base_ = std::make_unique<TestDatabase>(contenido_);
        return *base_;
    }

    // Starts the program on the databases: the window's load, with the
    // launch parameter when one is given.
    FrmMvFermiat& arranca(const QString& parametro = QString()) {
        base();
        QString linea = QStringLiteral(
            "@Server=local;@DbName=demo;@Usuario=demo;@Password=demo;@UsuarioLogeado=DEMO;@Caja=1;");
        if (!parametro.isNull()) linea += QStringLiteral("@ParametroAdicional=") + parametro + u';';
        ModGlobal::setLineaComandoProceso(linea);
        FrmMvFermiat& w = FrmMvFermiat::instancia();
        // The load main() runs at start-up, before any window shows.
        EXPECT_TRUE(w.Form_Load());
        return w;
    }

    // The window started, shown and active, so keys and focus go as for a user.
    FrmMvFermiat& abre() {
        FrmMvFermiat& w = arranca();
        w.show();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        return w;
    }

    // A key pressed where the focus is.
    static void tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QWidget* foco = QApplication::focusWidget();
        ASSERT_NE(foco, nullptr);
        QTest::keyClick(foco, k, m);
    }

    // Alt+B, and the moment a button takes to show itself pressed.
    static void altB() {
        tecla(Qt::Key_B, Qt::AltModifier);
        QTest::qWait(250);
    }

    // A cell typed as a user types it: the first key on the closed cell opens
    // the editor, the rest goes into it, then the given key (Enter checks it).
    static void tipea(FrmMvFermiat& w, int fila, int columna, const QString& texto, Qt::Key final = Qt::Key_Return) {
        Ui::FlexGrid& g = *w.MSFlexGrid2;
        g.setFocus();
        g.setRow(fila);
        g.setCol(columna);
        QTest::keyClicks(&g, texto.left(1));
        ASSERT_FALSE(w.txtEdit2->isHidden()) << "no editor on " << fila << "," << columna;
        QTest::keyClicks(w.txtEdit2, texto.mid(1));
        QTest::keyClick(w.txtEdit2, final);
    }

    // The listing F7 opened (the one listing window open), every row of it read.
    static void planillaAbierta(QAbstractItemModel** modelo) {
        const QList<QWidget*> listados = ReporteFormulario::VentanasAbiertas();
        ASSERT_EQ(listados.size(), 1);
        auto* filas = listados[0]->findChild<QTableView*>(QStringLiteral("grdFilas"));
        ASSERT_NE(filas, nullptr);
        QAbstractItemModel* m = filas->model();
        while (m->canFetchMore(QModelIndex())) m->fetchMore(QModelIndex());
        *modelo = m;
    }

    // The text of a header box by its DataField.
    static QString campo(FrmMvFermiat& w, const char* dataField) {
        Ui::TextBox* box = w.Campo(QString::fromLatin1(dataField));
        return box ? box->text() : QStringLiteral("<sin campo>");
    }
    static void escribe(FrmMvFermiat& w, const char* dataField, const QString& texto) {
        w.Campo(QString::fromLatin1(dataField))->setText(texto);
    }

    // The list's items as "key|text|account|name|date", in list order.
    static QStringList items(FrmMvFermiat& w) {
        QStringList out;
        for (int i = 1; i <= w.lvwDB->ListItems().Count(); ++i) {
            const Ui::ListItem it = w.lvwDB->ListItems().Item(i);
            out << it.Key() + u'|' + it.Text() + u'|' + it.SubItems(1) + u'|' + it.SubItems(2) + u'|' +
                       it.SubItems(3);
        }
        return out;
    }

    // Shown, if it is not yet, so that clicks reach the window.
    static void muestra(FrmMvFermiat& w) {
        if (w.isVisible()) return;
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    }

    // A click on the toolbar's button of a key, on the shown window.
    static void boton(FrmMvFermiat& w, const char* clave) { ClicBoton(w, clave); }

    // Ticks (or unticks) the list item of a key as the user does: a click on
    // the item's text, then Space when its tick is not yet as wanted.
    static void marca(FrmMvFermiat& w, const QString& clave, bool marcado = true) {
        muestra(w);
        Ui::ListView& lista = *w.lvwDB;
        Ui::ListItem it = lista.ListItems().Item(clave);
        ASSERT_FALSE(it.isNull()) << clave.toStdString();
        lista.scrollToItem(it.item());
        const QRect fila = lista.visualItemRect(it.item());
        const int x = lista.header()->sectionViewportPosition(0) + lista.columnWidth(0) * 3 / 4;
        QTest::mouseClick(lista.viewport(), Qt::LeftButton, {}, QPoint(x, fila.center().y()));
        if (it.Checked() != marcado) QTest::keyClick(&lista, Qt::Key_Space);
        ASSERT_EQ(it.Checked(), marcado) << clave.toStdString();
    }

    // The grid rows holding an article, each as the listed columns joined by "|".
    static QStringList filas(FrmMvFermiat& w, std::initializer_list<int> columnas) {
        QStringList out;
        Ui::FlexGrid& g = *w.MSFlexGrid2;
        for (int r = 1; r < g.Rows(); ++r) {
            if (g.TextMatrix(r, 0).isEmpty()) continue;
            QStringList celdas;
            for (int c : columnas) celdas << g.TextMatrix(r, c);
            out << celdas.join(u'|');
        }
        return out;
    }

    TestDatabase::Contents contenido_ = TestDatabase::Demo;
    int finesDeProceso = 0;
    ScriptedDialogsScope dialogos;
    Regional::Fijacion region_{Regional::Ajustes::PuntoDecimal()};
    TempFolder spool_;

private:
    TempFolder programa_;
    std::unique_ptr<TestDatabase> base_;
};
