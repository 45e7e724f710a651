// Two workstations that both picked the same serial number before either
// saved: the second save is refused and stores nothing. The workstations are
// this test program started again on a test of its own, which is skipped in
// an ordinary run.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <cstdio>

#include "estacion_prueba.h"
#include "filas_consulta.h"
#include "lots/frm_carga_lotes_y_series.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/text_box.h"
#include "support/test_database.h"

namespace {

using namespace EstacionesProceso;

// One workstation: picks drill TP650-0001 in the serial dialog, tells it is
// ready, waits for the signal and saves by F5; then tells whether the report
// was stored and the messages it showed.
TEST(SerieDosEstaciones, Estacion) {
    const QString senales = QString::fromLocal8Bit(qgetenv("FERMIAT_SERIE_SENALES"));
    if (senales.isEmpty()) GTEST_SKIP() << "started by SerieDosEstacionesTest";
    const QString nombre = QString::fromLocal8Bit(qgetenv("FERMIAT_SERIE_NOMBRE"));
    EstacionPrueba estacion;
    FrmMvFermiat* ventana = estacion.abre(60);
    ASSERT_NE(ventana, nullptr);
    FrmMvFermiat& w = *ventana;
    auto& dialogos = estacion.dialogos;
    ASSERT_NO_FATAL_FAILURE(abreParaLineas(w));

    ParteTeclado::TipeaCelda(w, 1, 0, QStringLiteral("TALADRO-650"));
    dialogos->modal([](QWidget& v) {
        auto& d = dynamic_cast<FrmCargaLotesySeries&>(v);
        Ui::FlexGrid& g = *d.MSFlexGrid1;
        g.setFocus();
        g.setRow(1);
        g.setCol(FrmCargaLotesySeries::ColCantidad);
        QTest::keyClicks(&g, QStringLiteral("1"));
        QTest::keyClick(d.TxtEdit, Qt::Key_Return);
        QTest::mouseClick(d.CmdAceptar, Qt::LeftButton);
    });
    ParteTeclado::TipeaCelda(w, 1, 7, QStringLiteral("1"));
    ASSERT_EQ(w.MSFlexGrid2->TextMatrix(1, 7), QStringLiteral("1"));
    ASSERT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();

    ASSERT_NO_FATAL_FAILURE(grabaAlaSenal(w, dialogos, senales, nombre));
    cierra(dialogos);
}

TEST(SerieDosEstacionesTest, TheSecondSaveOfASerialNumberIsRefusedAndStoresNothing) {
    TestDatabase db(TestDatabase::Demo);
    TempFolder senales;
    QProcess estaciones[2];
    ASSERT_NO_FATAL_FAILURE(lanzaDos(estaciones, db.folder(), QStringLiteral("SerieDosEstaciones.Estacion"),
                                     QStringLiteral("FERMIAT_SERIE_SENALES"), senales.path(),
                                     QStringLiteral("FERMIAT_SERIE_NOMBRE")));

    QStringList grabados, avisos;
    for (QProcess& p : estaciones) {
        const QStringList lineas = salida(p);
        grabados << dichas(lineas, QStringLiteral("GRABADO "));
        for (const QString& aviso : dichas(lineas, QStringLiteral("AVISO ")))
            if (!aviso.contains(QStringLiteral("Otra terminal"))) avisos << aviso;
    }
    grabados.sort();
    EXPECT_EQ(grabados, QStringList({"NO", "SI"}));
    EXPECT_EQ(avisos, QStringList({"Aviso al operador...|El número de serie TP650-0001 ya no está en stock en el "
                                   "depósito 1."}));
    // One report stored, with its one drill; the serial number is out, not below zero.
    Db::ConexionBD& c = db.conexion();
    EXPECT_EQ(filasConsulta(c,
                            "SELECT COUNT(DISTINCT IdComprobante), COUNT(*) FROM V_MV_STOCK WHERE TC = 'PE' "
                            "AND IdComprobante LIKE '0001%'"),
              QStringList({"1|1"}));
    EXPECT_EQ(filasConsulta(c, "SELECT COUNT(*) FROM V_MV_CPTEAcciones WHERE IdComprobante LIKE '0001%'"),
              QStringList({"1"}));
    EXPECT_EQ(filasConsulta(c,
                            "SELECT SUM(CANTIDAD) FROM STK_SERIES_Y_LOTES WHERE IDARTICULO = 'TALADRO-650' "
                            "AND NROSERIE = 'TP650-0001'"),
              QStringList({"0"}));
}

}  // namespace
