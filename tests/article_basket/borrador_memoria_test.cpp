// "&Borrador" round trips keep nothing: the report, shown under its skin
// with its work order ticked, opens the lookup and closes it again, by F2,
// by its button "F2-Aceptar y Cerrar" and by "&Cerrar". After 60 trips that
// fill the toolkit's caches once, the next 50 of each closing leave no
// window behind and add less than 1 KB a trip on average to what the process
// keeps (its anonymous memory as the system counts it; under the sanitizer,
// its heap in use).
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <cstdio>

#include "article_lookup/frm_cons_articulos.h"
#include "common/carpeta_programa.h"
#include "consumption_report/parte_por_teclado.h"
#include "parte_consulta_fixture.h"
#include "support/heap_en_uso.h"

namespace {

const QString kOrden102 = QStringLiteral("OT  000100000102X 0");

class BorradorMemoria : public ParteConsultaTest {
protected:
    // The program's skins where the program looks for them: its windows
    // then show as the storekeeper sees them.
    void conPieles() {
        const QDir origen(QStringLiteral(FERMIAT_SOURCE_DIR "/Styles"));
        QDir(ModGlobal::CarpetaPrograma()).mkpath(QStringLiteral("Styles"));
        for (const QString& f : origen.entryList(QDir::Files))
            QFile::copy(origen.filePath(f), QDir(ModGlobal::CarpetaPrograma()).filePath(QStringLiteral("Styles/") + f));
    }
};

enum class Cierre { TeclaF2, BotonAceptar, Cerrar };

TEST_F(BorradorMemoria, RoundTripsKeepNoMemoryOnceWarm) {
    constexpr int kCalentamiento = 60, kViajes = 50;
    constexpr double kLimite = 1024;  // bytes per trip
    conPieles();
    FrmMvFermiat& w = abre();
    ParteTeclado::Cabecera(w);
    ParteTeclado::MarcaOrden(w, kOrden102);
    auto viaje = [&](Cierre cierre) {
        w.activateWindow();
        if (!QTest::qWaitForWindowActive(&w)) return false;
        QTest::mouseClick(w.CmdBorrador, Qt::LeftButton);
        if (!FrmConsArticulos::existe()) return false;
        FrmConsArticulos& c = FrmConsArticulos::instancia();
        c.activateWindow();
        if (!QTest::qWaitForWindowActive(&c)) return false;
        switch (cierre) {
            case Cierre::TeclaF2:
                tecla(Qt::Key_F2);
                break;
            case Cierre::BotonAceptar:
                QTest::mouseClick(c.CmdAceptaCierra, Qt::LeftButton);
                break;
            case Cierre::Cerrar:
                QTest::mouseClick(c.CmdCancelar, Qt::LeftButton);
                break;
        }
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !FrmConsArticulos::existe();
    };
    const Cierre cierres[] = {Cierre::TeclaF2, Cierre::BotonAceptar, Cierre::Cerrar};
    for (int i = 0; i < kCalentamiento; ++i) ASSERT_TRUE(viaje(cierres[i % 3])) << "warming trip " << i + 1;
    const qsizetype controles = QApplication::allWidgets().size();
    const struct {
        const char* caso;
        Cierre cierre;
    } casos[] = {{"F2", Cierre::TeclaF2}, {"F2-Aceptar y Cerrar", Cierre::BotonAceptar}, {"Cerrar", Cierre::Cerrar}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        const double inicio = MemoriaRetenida();
        for (int i = 0; i < kViajes; ++i) ASSERT_TRUE(viaje(caso.cierre)) << "trip " << i + 1;
        const double porViaje = (MemoriaRetenida() - inicio) / kViajes;
        std::printf("%s: %.0f bytes kept per trip over %d trips\n", caso.caso, porViaje, kViajes);
        EXPECT_LT(porViaje, kLimite);
        EXPECT_EQ(QApplication::allWidgets().size(), controles);
    }
    EXPECT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
    // The work order's lines came back every time.
    EXPECT_EQ(filas(w, {0, 34}),
              QStringList({"4712|" + kOrden102, "CABLE-2.5|" + kOrden102, "LAMP-LED-9W|" + kOrden102}));
}

}  // namespace
