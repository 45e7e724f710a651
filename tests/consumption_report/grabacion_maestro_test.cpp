// A save reads its articles' master rows once, with the check of its lines,
// and its posting stores what that read found: unless another workstation
// wrote to the database meanwhile (here while the technician confirms),
// when the posting reads them again and stores them as they stand then.
#include <QTest>

#include "consumption_report/frm_pwd_tecnico.h"
#include "filas_consulta.h"
#include "parte_por_teclado.h"
#include "ventana_fixture.h"

namespace {

const QString kOrden102 = QStringLiteral("OT  000100000102X 0");

class GrabacionMaestroTest : public VentanaTest {
protected:
    // A fresh database and report window, as for a test of its own.
    void reinicia() {
        TearDown();
        SetUp();
    }
    // The report of one air filter and two metres of cable of work order
    // 0001-00000102-X, saved by F5 once the technician typed his password;
    // `meanwhile` runs while his box is shown.
    QStringList guarda(const std::function<void()>& meanwhile) {
        base().exec(
            QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('CONFIRMACIONTECNICO_PC', 'SI')"));
        FrmMvFermiat& w = abre();
        ParteTeclado::Cabecera(w);
        ParteTeclado::MarcaOrden(w, kOrden102);
        ParteTeclado::TipeaCelda(w, 1, 7, QStringLiteral("1"));
        ParteTeclado::TipeaCelda(w, 2, 7, QStringLiteral("2"));
        dialogos->modal([&](QWidget& v) {
            auto* d = dynamic_cast<frmPWDTecnico*>(&v);
            ASSERT_NE(d, nullptr);
            meanwhile();
            QTest::keyClicks(d->txtPassword, QStringLiteral("1234"));
            QTest::keyClick(d->txtPassword, Qt::Key_Return);
        });
        ParteTeclado::Graba(w);
        EXPECT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
        return filasConsulta(base().conexion(),
                             QStringLiteral("SELECT TRIM(IdArticulo), Cantidad, CuentaProveedor, Costo FROM V_MV_STOCK "
                                            "WHERE TC = 'PE' AND IdComprobante = '000100000001X' ORDER BY ID"));
    }
    // The master's account and cost of the cable, as another workstation
    // would write them.
    void cambiaCable() {
        base().exec(
            QStringLiteral("UPDATE V_MA_ARTICULOS SET CUENTAPROVEEDOR = '2999999', Costo = 777 "
                           "WHERE IDARTICULO = 'CABLE-2.5'"));
    }
};

TEST_F(GrabacionMaestroTest, ThePostingStoresWhatTheCheckReadUnlessTheMasterChangedMeanwhile) {
    const QStringList leidas = guarda([] {});
    ASSERT_EQ(leidas.size(), 2);
    EXPECT_FALSE(leidas[1].endsWith(u"|2999999|777")) << leidas[1].toStdString();

    reinicia();
    const QStringList cambiadas = guarda([&] { cambiaCable(); });
    ASSERT_EQ(cambiadas.size(), 2);
    EXPECT_EQ(cambiadas[0], leidas[0]);
    EXPECT_EQ(cambiadas[1], QStringLiteral("CABLE-2.5|-2|2999999|777"));
}

}  // namespace
