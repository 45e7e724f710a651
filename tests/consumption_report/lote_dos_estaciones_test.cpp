// Two workstations that both took the whole of one lot in the lot dialog
// before either saved: the second save is refused, its line is made current
// and nothing of it is stored. And a refusal's box holds no lock: while one
// storekeeper reads it, the other's save goes through. The workstations are
// this test program started again on a test of its own, which is skipped in
// an ordinary run.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QThread>

#include "ajuste_otro_programa.h"
#include "estacion_prueba.h"
#include "filas_consulta.h"
#include "lots/frm_carga_lotes_y_series.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/text_box.h"
#include "support/test_database.h"

namespace {

using namespace EstacionesProceso;

// One workstation: asks for 24 litres of oil, takes the 24 of lot L2026-01
// that the dialog offers and accepts with F2, tells it is ready, waits for
// the signal and saves by F5; then tells whether the report was stored, the
// messages it showed and the grid's current cell.
TEST(LoteDosEstaciones, Estacion) {
    const QString senales = QString::fromLocal8Bit(qgetenv("FERMIAT_LOTE_SENALES"));
    if (senales.isEmpty()) GTEST_SKIP() << "started by LoteDosEstacionesTest";
    const QString nombre = QString::fromLocal8Bit(qgetenv("FERMIAT_LOTE_NOMBRE"));
    EstacionPrueba estacion;
    FrmMvFermiat* ventana = estacion.abre(60);
    ASSERT_NE(ventana, nullptr);
    FrmMvFermiat& w = *ventana;
    auto& dialogos = estacion.dialogos;
    ASSERT_NO_FATAL_FAILURE(abreParaLineas(w));

    ParteTeclado::TipeaCelda(w, 1, 0, QStringLiteral("ACEITE-15W40"));
    QStringList ofrecido;
    dialogos->modal([&](QWidget& v) {
        auto& d = dynamic_cast<FrmCargaLotesySeries&>(v);
        ASSERT_NO_FATAL_FAILURE(ParteTeclado::LotesOfrecidos(d, &ofrecido));
        Ui::FlexGrid& g = *d.MSFlexGrid1;
        g.setFocus();
        QTest::keyClick(&g, Qt::Key_F2);
    });
    ParteTeclado::TipeaCelda(w, 1, 7, QStringLiteral("24"));
    ASSERT_EQ(ofrecido, QStringList({"L2026-01|24|24", "L2026-02|16|0", "L2026-03|12|0", "||0"}));
    ASSERT_EQ(w.MSFlexGrid2->TextMatrix(1, 7), QStringLiteral("24"));
    ASSERT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();

    ASSERT_NO_FATAL_FAILURE(grabaAlaSenal(w, dialogos, senales, nombre));
    if (w.HayError) {
        Ui::FlexGrid& g = *w.MSFlexGrid2;
        dice(QStringLiteral("CELDA %1,%2 %3|%4|%5")
                 .arg(g.Row())
                 .arg(g.Col())
                 .arg(g.TextMatrix(g.Row(), 0), g.TextMatrix(g.Row(), 7), g.TextMatrix(g.Row(), 22)));
    }
    cierra(dialogos);
}

TEST(LoteDosEstacionesTest, TheSecondSaveOfALotIsRefusedAndStoresNothing) {
    TestDatabase db(TestDatabase::Demo);
    TempFolder senales;
    QProcess estaciones[2];
    ASSERT_NO_FATAL_FAILURE(lanzaDos(estaciones, db.folder(), QStringLiteral("LoteDosEstaciones.Estacion"),
                                     QStringLiteral("FERMIAT_LOTE_SENALES"), senales.path(),
                                     QStringLiteral("FERMIAT_LOTE_NOMBRE")));

    QStringList grabados, avisos, celdas;
    for (QProcess& p : estaciones) {
        const QStringList lineas = salida(p);
        grabados << dichas(lineas, QStringLiteral("GRABADO "));
        celdas << dichas(lineas, QStringLiteral("CELDA "));
        for (const QString& aviso : dichas(lineas, QStringLiteral("AVISO ")))
            if (!aviso.contains(QStringLiteral("Otra terminal"))) avisos << aviso;
    }
    grabados.sort();
    EXPECT_EQ(grabados, QStringList({"NO", "SI"}));
    EXPECT_EQ(avisos, QStringList({"Aviso al operador...|El lote L2026-01 del artículo ACEITE-15W40 ya no tiene "
                                   "stock suficiente en el depósito 1."}));
    // The refused report keeps its line, current on its quantity.
    EXPECT_EQ(celdas, QStringList({"1,7 ACEITE-15W40|24||24|0|0|0|"}));
    // One report stored, with its one row of the lot; the lot is out, not below zero.
    Db::ConexionBD& c = db.conexion();
    EXPECT_EQ(filasConsulta(c,
                            "SELECT COUNT(DISTINCT IdComprobante), COUNT(*), SUM(Cantidad) FROM V_MV_STOCK "
                            "WHERE TC = 'PE' AND IdComprobante LIKE '0001%' AND Cantidad <> 0"),
              QStringList({"1|1|-24"}));
    EXPECT_EQ(filasConsulta(c, "SELECT COUNT(*) FROM V_MV_CPTEAcciones WHERE IdComprobante LIKE '0001%'"),
              QStringList({"1"}));
    EXPECT_EQ(filasConsulta(c,
                            "SELECT SUM(CANTIDAD) FROM STK_SERIES_Y_LOTES WHERE IDARTICULO = 'ACEITE-15W40' "
                            "AND IDDEPOSITO = '   1' AND NROLOTE = 'L2026-01'"),
              QStringList({"0"}));
}

// One workstation of the refusal's box. Workstation 0 takes the 24 litres
// of lot L2026-01 the dialog offers; another program then takes 5 of them,
// so its save is refused. While its refusal box is open it tells the other
// it may save, and waits up to half a minute for that save to end. The other
// (1) issues one air filter, and saves once the box is open.
TEST(LoteDosEstaciones, EstacionDelAviso) {
    const QString senales = QString::fromLocal8Bit(qgetenv("FERMIAT_AVISO_SENALES"));
    if (senales.isEmpty()) GTEST_SKIP() << "started by LoteDosEstacionesTest";
    const bool rechazada = qgetenv("FERMIAT_AVISO_NOMBRE") == "0";
    const QDir carpeta(senales);
    EstacionPrueba estacion;
    FrmMvFermiat* ventana = estacion.abre(60);
    ASSERT_NE(ventana, nullptr);
    FrmMvFermiat& w = *ventana;
    auto& dialogos = estacion.dialogos;
    ASSERT_NO_FATAL_FAILURE(abreParaLineas(w));
    if (rechazada) {
        ParteTeclado::TipeaCelda(w, 1, 0, QStringLiteral("ACEITE-15W40"));
        dialogos->modal([&](QWidget& v) {
            auto& d = dynamic_cast<FrmCargaLotesySeries&>(v);
            QStringList ofrecido;
            ASSERT_NO_FATAL_FAILURE(ParteTeclado::LotesOfrecidos(d, &ofrecido));
            QTest::keyClick(d.MSFlexGrid1, Qt::Key_F2);
        });
        ParteTeclado::TipeaCelda(w, 1, 7, QStringLiteral("24"));
        ajusteDeOtroPrograma(gConexion(), QStringLiteral("ACEITE-15W40"), QStringLiteral("L2026-01"), -5,
                             {QStringLiteral("Aceite 15W40"), QStringLiteral("LT"), 5100});
        dialogos->onBox([&] {
            senala(carpeta.filePath(QStringLiteral("aviso-abierto")));
            QDeadlineTimer limite(30000);
            while (!QFile::exists(carpeta.filePath(QStringLiteral("grabado-1"))) && !limite.hasExpired())
                QThread::msleep(5);
            dice(QStringLiteral("OTRO GRABADO CON EL AVISO ABIERTO ") +
                 (QFile::exists(carpeta.filePath(QStringLiteral("grabado-1"))) ? QStringLiteral("SI")
                                                                               : QStringLiteral("NO")));
        });
        ASSERT_NO_FATAL_FAILURE(grabaAlaSenal(w, dialogos, senales, QStringLiteral("0")));
    } else {
        ParteTeclado::TipeaCelda(w, 1, 0, QStringLiteral("4711"));
        ParteTeclado::TipeaCelda(w, 1, 7, QStringLiteral("1"));
        senala(carpeta.filePath(QStringLiteral("listo-1")));
        espera(carpeta.filePath(QStringLiteral("ya")));
        espera(carpeta.filePath(QStringLiteral("aviso-abierto")));
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        ParteTeclado::Graba(w);
        dice(QStringLiteral("GRABADO ") + (w.HayError ? QStringLiteral("NO") : QStringLiteral("SI")));
        senala(carpeta.filePath(QStringLiteral("grabado-1")));
        for (const auto& b : dialogos->boxes()) dice(QStringLiteral("AVISO ") + b.title + u'|' + b.text);
    }
    cierra(dialogos);
}

TEST(LoteDosEstacionesTest, WhileOneRefusalBoxIsOpenTheOtherSaveIsStored) {
    TestDatabase db(TestDatabase::Demo);
    TempFolder senales;
    QProcess estaciones[2];
    ASSERT_NO_FATAL_FAILURE(lanzaDos(estaciones, db.folder(), QStringLiteral("LoteDosEstaciones.EstacionDelAviso"),
                                     QStringLiteral("FERMIAT_AVISO_SENALES"), senales.path(),
                                     QStringLiteral("FERMIAT_AVISO_NOMBRE")));
    const QStringList rechazada = salida(estaciones[0]);
    const QStringList otra = salida(estaciones[1]);
    EXPECT_EQ(dichas(rechazada, QStringLiteral("OTRO GRABADO CON EL AVISO ABIERTO ")), QStringList({"SI"}));
    EXPECT_EQ(dichas(rechazada, QStringLiteral("GRABADO ")), QStringList({"NO"}));
    EXPECT_EQ(dichas(rechazada, QStringLiteral("AVISO ")),
              QStringList({"Aviso al operador...|El lote L2026-01 del artículo ACEITE-15W40 ya no tiene stock "
                           "suficiente en el depósito 1."}));
    EXPECT_EQ(dichas(otra, QStringLiteral("GRABADO ")), QStringList({"SI"}));
    // The other's report is stored; nothing of the refused one is.
    Db::ConexionBD& c = db.conexion();
    EXPECT_EQ(filasConsulta(c,
                            "SELECT TRIM(IdArticulo), Cantidad FROM V_MV_STOCK WHERE TC = 'PE' AND "
                            "IdComprobante LIKE '0001%'"),
              QStringList({"4711|-1"}));
    EXPECT_EQ(filasConsulta(c, "SELECT COUNT(*) FROM V_MV_CPTEAcciones WHERE IdComprobante LIKE '0001%'"),
              QStringList({"1"}));
}

}  // namespace
