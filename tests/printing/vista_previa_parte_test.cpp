// The load-witness preview a save opens, driven on the shown windows: its
// "Imprimir" prints where its own voucher's printer row says, and the
// previews of a day's saves leave nothing behind once closed.
#include <QAction>
#include <QApplication>
#include <QProcess>
#include <QTest>
#include <QToolBar>
#include <cstdio>
#include <vector>

#include "consumption_report/parte_por_teclado.h"
#include "consumption_report/ventana_fixture.h"
#include "platform/equipo/datos_equipo.h"
#include "platform/report/report_preview.h"
#include "report/report_fixture.h"
#include "support/heap_en_uso.h"
#include "support/servidor_cups.h"

namespace {

class VistaPreviaParteTest : public VentanaTest {
protected:
    void SetUp() override {
        VentanaTest::SetUp();
        gMotorReportes().setVistasSinPantalla(true);
    }
    void TearDown() override {
        for (Reportes::VistaPrevia* v : gMotorReportes().VistasAbiertas()) v->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        VentanaTest::TearDown();
    }

    // This workstation's printer row of the report's voucher type; a null
    // printer removes it.
    void filaImpresora(const char* impresora, const char* destino) {
        base().exec(QStringLiteral("DELETE FROM TA_CONFIG_IMP_CPTE"));
        if (!impresora) return;
        base().exec(
            QStringLiteral("INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, USUARIO, impresora, CantCopias, CantLineas, "
                           "DestinoDefault) VALUES ('PE', 'X', '%1', '%2', 1, 0, '%3')")
                .arg(DatosEquipo::NombreEquipo() + QLatin1Char('|') + DatosEquipo::UsuarioWindows(),
                     QLatin1String(impresora), QLatin1String(destino)));
    }

    // A report of one air filter, typed and saved with F5.
    void grabaUnParte(FrmMvFermiat& w) {
        ParteTeclado::Cabecera(w);
        ParteTeclado::TipeaCelda(w, 1, 0, QStringLiteral("4712"));
        ParteTeclado::TipeaCelda(w, 1, 7, QStringLiteral("1"));
        ParteTeclado::Graba(w);
    }

    // The preview the last save opened.
    static Reportes::VistaPrevia* vista() {
        const auto abiertas = gMotorReportes().VistasAbiertas();
        return abiertas.isEmpty() ? nullptr : abiertas.last();
    }
    // A click on one of the preview's toolbar buttons.
    static void boton(Reportes::VistaPrevia& v, const char* nombre) {
        auto* accion = v.findChild<QAction*>(QLatin1String(nombre));
        ASSERT_NE(accion, nullptr) << nombre;
        QWidget* b = v.findChild<QToolBar*>()->widgetForAction(accion);
        ParteTeclado::Clic(b);
    }
};

// A save printed on a missing printer, then saves previewed: "Imprimir"
// names and uses the printer of the preview's own voucher, or the system's
// default one when its row names none; Cancel prints nothing.
TEST_F(VistaPreviaParteTest, ImprimirPrintsOnItsOwnVouchersPrinterOrTheDefault) {
    ServidorCups cups;
    ASSERT_TRUE(cups.error().isEmpty()) << "No se pudo iniciar un servidor CUPS privado para la prueba: "
                                        << cups.error().toStdString();
    QProcess lpadmin;
    lpadmin.start(QStringLiteral("lpadmin"), {QStringLiteral("-d"), QStringLiteral("FermiatPDF")});
    ASSERT_TRUE(lpadmin.waitForFinished(10000) && lpadmin.exitCode() == 0)
        << lpadmin.readAllStandardError().toStdString();
    FrmMvFermiat& w = arranca();
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

    filaImpresora("NOEXISTE", "Impresora");
    dialogos->answer(Ui::vbOK);
    grabaUnParte(w);
    ASSERT_EQ(dialogos->texts(),
              QStringList{"Ha ocurrido el Siguiente Error (482) No se encuentra la impresora NOEXISTE"});
    EXPECT_TRUE(gMotorReportes().VistasAbiertas().isEmpty());

    const struct {
        const char* caso;
        const char* impresora;
        const char* destino;
        const char* numero;
        const char* aviso;
    } casos[] = {
        {"its own printer", "FermiatPDF|", "Pantalla", "0001-00000002 X", "Se imprimirá en la impresora FermiatPDF."},
        {"no printer row", nullptr, nullptr, "0001-00000003 X",
         "Se imprimirá en la impresora predeterminada del sistema, FermiatPDF."},
    };
    int impresos = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        dialogos->clear();
        filaImpresora(c.impresora, c.destino);
        grabaUnParte(w);
        Reportes::VistaPrevia* v = vista();
        ASSERT_NE(v, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(v));
        dialogos->answers({Ui::vbCancel, Ui::vbOK});
        boton(*v, "Imprimir");
        boton(*v, "Imprimir");
        ASSERT_EQ(dialogos->boxes().size(), 2u) << dialogos->texts().join(u'\n').toStdString();
        for (const auto& b : dialogos->boxes()) {
            EXPECT_EQ(b.text, QString::fromUtf8(c.aviso));
            EXPECT_EQ(b.title, QStringLiteral("Imprimir"));
            EXPECT_EQ(b.buttons, Ui::vbOKCancel);
        }
        const QStringList trabajos = cups.espera(++impresos);
        ASSERT_EQ(trabajos.size(), impresos) << cups.log().toStdString();
        EXPECT_TRUE(TextoPdf(trabajos.last()).contains(QLatin1String(c.numero)));
        boton(*v, "Cerrar");
    }
}

// A day's saves, each previewed and the preview closed with its button:
// nothing of a closed preview stays, and what the heap holds (outside
// SQLite's page caches, bounded by their own size) stops growing once the
// first saves have warmed the program's caches.
TEST_F(VistaPreviaParteTest, TwoHundredPreviewedSavesLeaveTheHeapSettled) {
    constexpr int kGrabaciones = 200, kCalentamiento = 40;
    filaImpresora(nullptr, nullptr);
    FrmMvFermiat& w = arranca();
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    std::vector<double> heap, total;
    for (int i = 0; i < kGrabaciones; ++i) {
        grabaUnParte(w);
        Reportes::VistaPrevia* v = vista();
        ASSERT_NE(v, nullptr) << "save " << i + 1 << ": " << dialogos->texts().join(u'\n').toStdString();
        boton(*v, "Cerrar");
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        heap.push_back(double(HeapFueraDeSqlite()));
        total.push_back(double(HeapEnUso()));
    }
    EXPECT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
    EXPECT_TRUE(gMotorReportes().VistasAbiertas().isEmpty());
    for (QWidget* ventana : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<Reportes::VistaPrevia*>(ventana), nullptr) << "a closed preview is still there";

    const auto porGrabacion = [&](const std::vector<double>& serie) {
        return (serie.back() - serie[kCalentamiento - 1]) / (kGrabaciones - kCalentamiento);
    };
    std::printf(
        "heap without SQLite after save %d: %.0f KB, after save %d: %.0f KB (%.0f bytes per save); "
        "with SQLite %.0f KB and %.0f KB (%.0f bytes per save)\n",
        kCalentamiento, heap[kCalentamiento - 1] / 1024, kGrabaciones, heap.back() / 1024, porGrabacion(heap),
        total[kCalentamiento - 1] / 1024, total.back() / 1024, porGrabacion(total));
    RecordProperty("bytes_por_grabacion", int(porGrabacion(heap)));
    // A preview's page image alone is megabytes and its document tens of
    // kilobytes: keeping either would be far above this.
    EXPECT_LT(porGrabacion(heap), 1024.0);
}

}  // namespace
