// "&Borrador" round trips keep nothing: the report with its work order
// ticked opens the lookup and closes it again (by F2, by its button, by
// "&Cerrar") 50 times; after 10 trips that warm the program's caches, the
// next 40 leave no window behind and the heap (outside SQLite's page caches,
// bounded by their own size) does not grow by a trip's worth.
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

TEST_F(BorradorMemoria, RoundTripsLeaveNoWindowAndTheHeapSettled) {
    constexpr int kViajes = 50, kCalentamiento = 10;
    // Under a skin the toolkit's style sheets keep a little of every styled
    // window drawn (rules worked out per control, names of pictures it has
    // dropped) that the program cannot hand back: about 5 KB a trip under the
    // sanitizer, 2-3.5 KB in a release build. Without a skin nothing is kept.
    const struct {
        const char* caso;
        bool pieles;
        Cierre cierre;
        double limite;  // bytes per trip
    } casos[] = {
        {"F2, no skin", false, Cierre::TeclaF2, 1024},
        {"F2", true, Cierre::TeclaF2, 8192},
        {"F2-Aceptar y Cerrar", true, Cierre::BotonAceptar, 8192},
        {"Cerrar", true, Cierre::Cerrar, 8192},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        TearDown();
        SetUp();
        if (caso.pieles) conPieles();
        FrmMvFermiat& w = abre();
        ParteTeclado::Cabecera(w);
        ParteTeclado::MarcaOrden(w, kOrden102);
        double inicio = 0;
        qsizetype controles = 0;
        for (int i = 0; i < kViajes; ++i) {
            w.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
            QTest::mouseClick(w.CmdBorrador, Qt::LeftButton);
            ASSERT_TRUE(FrmConsArticulos::existe());
            FrmConsArticulos& c = FrmConsArticulos::instancia();
            c.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&c));
            switch (caso.cierre) {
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
            ASSERT_FALSE(FrmConsArticulos::existe()) << "trip " << i + 1;
            if (i == kCalentamiento - 1) {
                inicio = double(HeapFueraDeSqlite());
                controles = QApplication::allWidgets().size();
            }
        }
        EXPECT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
        // The work order's lines came back every time.
        EXPECT_EQ(filas(w, {0, 34}),
                  QStringList({"4712|" + kOrden102, "CABLE-2.5|" + kOrden102, "LAMP-LED-9W|" + kOrden102}));
        EXPECT_EQ(QApplication::allWidgets().size(), controles);
        const double porViaje = (double(HeapFueraDeSqlite()) - inicio) / (kViajes - kCalentamiento);
        std::printf("%s: %.0f bytes per trip over %d trips after %d\n", caso.caso, porViaje, kViajes - kCalentamiento,
                    kCalentamiento);
        EXPECT_LT(porViaje, caso.limite);
    }
}

}  // namespace
