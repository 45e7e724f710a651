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

// A cell typed as a user types it: the first key on the grid opens the
// editor, the rest goes into it, Enter checks it.
void tipea(FrmMvFermiat& w, int fila, int columna, const QString& texto) {
    Ui::FlexGrid& g = *w.MSFlexGrid2;
    g.setFocus();
    g.setRow(fila);
    g.setCol(columna);
    QTest::keyClicks(&g, texto.left(1));
    QTest::keyClicks(w.txtEdit2, texto.mid(1));
    QTest::keyClick(w.txtEdit2, Qt::Key_Return);
}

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
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.Campo(QStringLiteral("IdTecnico"))->setText(QStringLiteral("1"));
    w.CmdBuscar->setEnabled(true);
    QTest::mouseClick(w.CmdBuscar, Qt::LeftButton);

    tipea(w, 1, 0, QStringLiteral("TALADRO-650"));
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
    tipea(w, 1, 7, QStringLiteral("1"));
    ASSERT_EQ(w.MSFlexGrid2->TextMatrix(1, 7), QStringLiteral("1"));
    ASSERT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();

    senala(senales + QStringLiteral("/listo-") + nombre);
    espera(senales + QStringLiteral("/ya"));
    // The refused one is told why; the other may be told of another number.
    dialogos->answer(Ui::vbOK);
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    dice(QStringLiteral("GRABADO ") + (w.HayError ? QStringLiteral("NO") : QStringLiteral("SI")));
    for (const auto& b : dialogos->boxes()) dice(QStringLiteral("AVISO ") + b.title + u'|' + b.text);
    dialogos->clear();
    FrmMvFermiat::libera();
    gConexion().Desconecta();
    gConexionEstadisticas().Desconecta();
}

TEST(SerieDosEstacionesTest, TheSecondSaveOfASerialNumberIsRefusedAndStoresNothing) {
    TestDatabase db(TestDatabase::Demo);
    TempFolder senales;
    QProcess estaciones[2];
    for (int i = 0; i < 2; ++i) {
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("FERMIAT_DATA"), db.folder());
        entorno.insert(QStringLiteral("FERMIAT_SERIE_SENALES"), senales.path());
        entorno.insert(QStringLiteral("FERMIAT_SERIE_NOMBRE"), QString::number(i));
        entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        estaciones[i].setProcessEnvironment(entorno);
        estaciones[i].setProcessChannelMode(QProcess::ForwardedErrorChannel);
        estaciones[i].start(QCoreApplication::applicationFilePath(),
                            {QStringLiteral("--gtest_filter=SerieDosEstaciones.Estacion")});
        ASSERT_TRUE(estaciones[i].waitForStarted(30000));
    }
    // Both have picked the serial number before either saves.
    for (int i = 0; i < 2; ++i) espera(senales.file(QStringLiteral("listo-%1").arg(i)));
    senala(senales.file(QStringLiteral("ya")));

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
