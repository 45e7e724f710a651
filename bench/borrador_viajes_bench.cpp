// What a "&Borrador" round trip leaves behind: the report shown as the
// storekeeper sees it (its skin, work order 0001-00000102-X ticked), the
// lookup opened with "&Borrador" and closed again by F2, by its button
// "F2-Aceptar y Cerrar" or by "&Cerrar". Each closing first makes 60 trips,
// which fill the toolkit's caches once; then each repetition
// (--benchmark_repetitions, five from scripts/bench) makes the next three
// sets of 50 and gives what the middle one of them added to the process's
// anonymous memory, as the system counts it (RssAnon), per trip, beside the
// heap in use outside SQLite's page caches. Set after set the figures follow
// the trips further on, so a level shows as such: the heap keeps what it
// frees at its end, and one set that reaches a new high mark adds to the
// anonymous memory once. Goal: under 1 KB a trip; when the median of a
// closing's sets adds more, the run says so and ends with a failing status.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <map>
#include <utility>
#include <vector>

#include "article_lookup/frm_cons_articulos.h"
#include "base_cruda.h"
#include "common/carpeta_programa.h"
#include "common/globals.h"
#include "common/inicia_sistema.h"
#include "consumption_report/frm_mv_fermiat.h"
#include "min_max.h"
#include "platform/ui/check_box.h"
#include "platform/ui/list_view.h"
#include "sin_cuadros.h"
#include "tests/support/heap_en_uso.h"

namespace {

constexpr int kViajes = 50, kTandas = 3, kCalentamiento = 60;
constexpr double kLimite = 1024;

// What each set of trips left per trip, by closing.
std::map<int, std::vector<double>> porCierre;

// The program's folder with its skins, and the demo company.
struct Programa {
    QTemporaryDir carpeta, datos;
    Programa() {
        const QDir origen(QStringLiteral(FERMIAT_SOURCE_DIR "/Styles"));
        QDir(carpeta.path()).mkpath(QStringLiteral("Styles"));
        for (const QString& f : origen.entryList(QDir::Files))
            QFile::copy(origen.filePath(f), QDir(carpeta.path()).filePath(QStringLiteral("Styles/") + f));
        ModGlobal::setCarpetaPrograma(carpeta.path());
        creaBasesDemoBench(datos.path());
    }
};

// The report started as the launch with the work order starts it, and shown.
FrmMvFermiat& parte() {
    static Programa programa;
    if (!FrmMvFermiat::existe()) {
        ModGlobal::setLineaComandoProceso(
            QStringLiteral("@Server=local;@DbName=demo;@Usuario=demo;@Password=demo;@UsuarioLogeado=DEMO;@Caja=1;"
                           "@ParametroAdicional=000100000102X0;"));
        FrmMvFermiat& w = FrmMvFermiat::instancia();
        if (!w.Form_Load()) qFatal("la ventana no arrancó");
        w.show();
        w.activateWindow();
        if (!QTest::qWaitForWindowActive(&w)) qFatal("la ventana no se mostró");
    }
    return FrmMvFermiat::instancia();
}

enum class Cierre { TeclaF2, BotonAceptar, Cerrar };

// One trip: "&Borrador" clicked, the lookup shown and active, then closed.
bool viaje(FrmMvFermiat& w, Cierre cierre) {
    w.activateWindow();
    if (!QTest::qWaitForWindowActive(&w)) return false;
    QTest::mouseClick(w.CmdBorrador, Qt::LeftButton);
    if (!FrmConsArticulos::existe()) return false;
    FrmConsArticulos& c = FrmConsArticulos::instancia();
    c.activateWindow();
    if (!QTest::qWaitForWindowActive(&c)) return false;
    switch (cierre) {
        case Cierre::TeclaF2: {
            QWidget* foco = QApplication::focusWidget();
            QTest::keyClick(foco ? foco : &c, Qt::Key_F2);
            break;
        }
        case Cierre::BotonAceptar:
            QTest::mouseClick(c.CmdAceptaCierra, Qt::LeftButton);
            break;
        case Cierre::Cerrar:
            QTest::mouseClick(c.CmdCancelar, Qt::LeftButton);
            break;
    }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return !FrmConsArticulos::existe();
}

void BM_Borrador_IdaYVuelta(benchmark::State& state) {
    FrmMvFermiat& w = parte();
    const Cierre cierre = Cierre(state.range(0));
    for (auto _ : state) {
        std::vector<std::pair<double, double>> tandas;  // anonymous memory and heap, per trip
        for (int t = 0; t < kTandas; ++t) {
            const double heapInicio = double(HeapFueraDeSqlite()), anonInicio = MemoriaRetenida();
            for (int i = 0; i < kViajes; ++i) {
                if (!viaje(w, cierre)) {
                    state.SkipWithError("la consulta no se abrió o no se cerró");
                    return;
                }
            }
            const double porViaje = (MemoriaRetenida() - anonInicio) / kViajes;
            tandas.emplace_back(porViaje, (double(HeapFueraDeSqlite()) - heapInicio) / kViajes);
            porCierre[int(cierre)].push_back(porViaje);
        }
        std::sort(tandas.begin(), tandas.end());
        state.counters["anonima_por_viaje"] = tandas[kTandas / 2].first;
        state.counters["heap_por_viaje"] = tandas[kTandas / 2].second;
    }
}

}  // namespace

BENCHMARK(BM_Borrador_IdaYVuelta)
    ->ArgName("cierre")
    ->Arg(int(Cierre::TeclaF2))
    ->Arg(int(Cierre::BotonAceptar))
    ->Arg(int(Cierre::Cerrar))
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Apply(conMinMax);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SinCuadros::instala();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // The first trips of each closing fill the toolkit's caches once (the
    // fonts, styles and glyphs the lookup's first showing needs) and bring
    // the allocator to its working size.
    FrmMvFermiat& w = parte();
    for (Cierre cierre : {Cierre::TeclaF2, Cierre::BotonAceptar, Cierre::Cerrar})
        for (int i = 0; i < kCalentamiento; ++i)
            if (!viaje(w, cierre)) qFatal("la consulta no se abrió o no se cerró");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    FrmConsArticulos::libera();
    FrmMvFermiat::libera();
    gConexion().Desconecta();
    int excedidos = 0;
    for (auto& [cierre, medidas] : porCierre) {
        std::sort(medidas.begin(), medidas.end());
        const double mediana = medidas[medidas.size() / 2];
        if (mediana < kLimite) continue;
        std::fprintf(stderr, "el cierre %d dejó %.0f bytes por viaje (mediana)\n", cierre, mediana);
        ++excedidos;
    }
    return excedidos == 0 ? 0 : 1;
}
