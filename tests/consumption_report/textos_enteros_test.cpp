// Every caption and value of the report window and of the technician's
// confirmation shows whole at the windows' fixed sizes: no label, button,
// check box, frame or box holds a text wider than the room it has, and the
// toolbar's buttons lie inside the window.
#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "consumption_report/frm_pwd_tecnico.h"
#include "lots/frm_carga_lotes_y_series.h"
#include "lots/frm_lote_y_posicion.h"
#include "platform/ui/barnix.h"
#include "platform/ui/frame.h"
#include "support/captura.h"
#include "ventana_fixture.h"
#include "voucher_lookup/frm_cons_comprobantes.h"

namespace {

using Captura::textosCortados;

void guardaFoto(QWidget& ventana, const QString& nombre) {
    const QString carpeta = QStringLiteral(FERMIAT_BINARY_DIR "/screenshots");
    QDir().mkpath(carpeta);
    EXPECT_TRUE(ventana.grab().save(carpeta + u'/' + nombre));
}

class TextosEnterosTest : public VentanaTest {
protected:
    // The desktop's own text, larger than the 8 points the windows are laid
    // out for.
    // The skins beside the program, as the build puts them: the window
    // takes its user's skin (the default one here), whose boxes have a wider
    // padding than the plain style's.
    void SetUp() override {
        VentanaTest::SetUp();
        QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 11));
        const QDir estilos(ModGlobal::CarpetaPrograma() + QStringLiteral("/Styles"));
        ASSERT_TRUE(QDir().mkpath(estilos.path()));
        for (const QFileInfo& f : QDir(QStringLiteral(FERMIAT_SOURCE_DIR "/Styles")).entryInfoList(QDir::Files))
            ASSERT_TRUE(QFile::copy(f.filePath(), estilos.filePath(f.fileName())));
    }
    void TearDown() override {
        VentanaTest::TearDown();
        QApplication::setFont(letraEscritorio_);
    }
    const QFont letraEscritorio_ = QApplication::font();

    // The header filled from the keyboard: each box checked as it is left,
    // so the descriptions beside the codes show.
    static void cabecera(FrmMvFermiat& w) {
        w.Campo(QStringLiteral("FECHA"))->setFocus();
        for (int i = 0; i < 6; ++i) tecla(Qt::Key_Tab);
        Ui::TextBox* tecnico = w.Campo(QStringLiteral("IdTecnico"));
        ASSERT_EQ(w.focusWidget(), tecnico);
        QTest::keyClicks(tecnico, QStringLiteral("2"));
        tecla(Qt::Key_Tab);
    }
};

TEST_F(TextosEnterosTest, TheReportWindowShowsEveryTextWhole) {
    FrmMvFermiat& w = abre();
    cabecera(w);
    ASSERT_EQ(w.LblDescDeposito->text(), QStringLiteral("Depósito Central"));
    ASSERT_EQ(w.lblMotivoStock->text(), QStringLiteral("Consumo en orden de trabajo"));
    EXPECT_EQ(textosCortados(w).join(u'\n').toStdString(), "");
    // The toolbar's buttons lie whole inside the window.
    for (QAction* a : w.Barnix1->actions()) {
        QWidget* boton = w.Barnix1->widgetForAction(a);
        if (a->objectName().isEmpty() || !boton || !boton->isVisible()) continue;
        const QRect r(boton->mapTo(&w, QPoint(0, 0)), boton->size());
        EXPECT_TRUE(w.rect().contains(r)) << a->objectName().toStdString() << " at " << r.x() << "," << r.y() << " "
                                          << r.width() << "x" << r.height();
    }
    guardaFoto(w, QStringLiteral("FrmMvFermiat_textos.png"));
}

// A work order's number shows whole in the search boxes (branch, number and
// letter), whether the program starts with the order ticked or the user
// types it and searches.
TEST_F(TextosEnterosTest, AWorkOrderTickedAtStartShowsItsNumberWhole) {
    FrmMvFermiat& w = arranca(QStringLiteral("000100000101X0"));
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_EQ(campo(w, "P_Sucursal") + campo(w, "P_Numero") + campo(w, "P_Letra"), QStringLiteral("000100000101X"));
    ASSERT_EQ(w.lvwDB->ListItems().Count(), 1);
    EXPECT_EQ(textosCortados(w).join(u'\n').toStdString(), "");
    guardaFoto(w, QStringLiteral("FrmMvFermiat_orden_inicial.png"));
}

TEST_F(TextosEnterosTest, AWorkOrderTypedIntoTheSearchShowsItsNumberWhole) {
    FrmMvFermiat& w = abre();
    cabecera(w);
    ASSERT_EQ(w.focusWidget(), w.Campo(QStringLiteral("FechaDesde")));
    for (const char* texto : {"0001", "00000101", "X"}) {
        tecla(Qt::Key_Tab);
        QTest::keyClicks(w.focusWidget(), QString::fromLatin1(texto));
    }
    ASSERT_EQ(campo(w, "P_Sucursal") + campo(w, "P_Numero") + campo(w, "P_Letra"), QStringLiteral("000100000101X"));
    EXPECT_EQ(textosCortados(w).join(u'\n').toStdString(), "");
    QTest::mouseClick(w.CmdBuscar, Qt::LeftButton);
    ASSERT_EQ(w.lvwDB->ListItems().Count(), 1);
    EXPECT_EQ(textosCortados(w).join(u'\n').toStdString(), "");
}

TEST_F(TextosEnterosTest, TheTechniciansConfirmationShowsEveryTextWhole) {
    base().exec(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('CONFIRMACIONTECNICO_PC', 'SI')"));
    FrmMvFermiat& w = abre();
    cabecera(w);
    altB();
    ASSERT_TRUE(w.MSFlexGrid2->isEnabled());
    tipea(w, 1, 0, QStringLiteral("4711"));
    bool mostrado = false;
    dialogos->modal([&](QWidget& v) {
        mostrado = true;
        auto* d = dynamic_cast<frmPWDTecnico*>(&v);
        ASSERT_NE(d, nullptr);
        QApplication::processEvents();
        EXPECT_EQ(textosCortados(*d).join(u'\n').toStdString(), "");
        guardaFoto(*d, QStringLiteral("frmPWDTecnico_textos.png"));
        d->cmdCancel->click();
    });
    tecla(Qt::Key_F5);
    EXPECT_TRUE(mostrado);
}

// The dialogs the report opens show their texts whole too: the lots of an
// article typed into the grid, and the look-up of the work orders.
TEST_F(TextosEnterosTest, TheLotsOfAnArticleShowEveryTextWhole) {
    FrmMvFermiat& w = abre();
    cabecera(w);
    altB();
    ASSERT_TRUE(w.MSFlexGrid2->isEnabled());
    tipea(w, 1, 0, QStringLiteral("ACEITE-15W40"));
    bool mostrado = false;
    dialogos->modal([&](QWidget& v) {
        mostrado = true;
        auto* d = dynamic_cast<FrmCargaLotesySeries*>(&v);
        ASSERT_NE(d, nullptr);
        QApplication::processEvents();
        EXPECT_EQ(textosCortados(*d).join(u'\n').toStdString(), "");
        guardaFoto(*d, QStringLiteral("FrmCargaLotesySeries_textos.png"));
        QTest::mouseClick(d->CmdCancelar, Qt::LeftButton);
    });
    tipea(w, 1, 7, QStringLiteral("10"));
    EXPECT_TRUE(mostrado);
}

TEST_F(TextosEnterosTest, TheWorkOrderLookUpShowsEveryTextWhole) {
    FrmMvFermiat& w = abre();
    bool mostrado = false;
    dialogos->modal([&](QWidget& v) {
        mostrado = true;
        auto* d = dynamic_cast<FrmConsComprobantes*>(&v);
        ASSERT_NE(d, nullptr);
        // The first listing runs once the window is on screen.
        QApplication::processEvents();
        EXPECT_GT(d->ListView1->ListItems().Count(), 0);
        EXPECT_EQ(textosCortados(*d).join(u'\n').toStdString(), "");
        guardaFoto(*d, QStringLiteral("FrmConsComprobantes_textos.png"));
        QTest::mouseClick(d->CmdCancelar, Qt::LeftButton);
    });
    Ui::TextBox* numero = w.Campo(QStringLiteral("P_Numero"));
    QTest::mouseClick(numero, Qt::RightButton);
    EXPECT_TRUE(mostrado);
}

// Nothing in this program opens the positions dialog yet; it is shown here
// as the lots dialog is shown, a window of its own, with an article's lots in
// two positions.
TEST_F(TextosEnterosTest, ThePositionsOfAnArticleShowEveryTextWhole) {
    abre();
    base().exec(
        QStringLiteral("INSERT INTO ma_posiciones (iddeposito, idposicion, ordeningreso) VALUES "
                       "('   1', 'ESTANTE-A1', 1), ('   1', 'ESTANTE-B2', 2)"));
    base().exec(
        QStringLiteral("INSERT INTO AC_SALDOSLAYOUT (iddeposito, idarticulo, idposicion, nrolote, "
                       "idunidadbase, saldo) VALUES ('   1', 'ACEITE-15W40', 'ESTANTE-A1', 'L2026-01', 'LT', 24), "
                       "('   1', 'ACEITE-15W40', 'ESTANTE-B2', 'L2026-02', 'LT', 16)"));
    FrmLoteyPosicion d;
    d.Cantidad1 = 10;
    d.EsPosicion = true;
    d.EsLote = true;
    d.IUNIDAD = QStringLiteral("LT");
    d.Articulo = QStringLiteral("ACEITE-15W40");
    d.Deposito = QStringLiteral("1");
    d.CargaDatos();
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    ASSERT_GT(d.MSFlexGrid1->Rows(), 2);
    EXPECT_EQ(textosCortados(d).join(u'\n').toStdString(), "");
    guardaFoto(d, QStringLiteral("FrmLoteyPosicion_textos.png"));
}

}  // namespace
