// The start-up as the user waits for it: from launching the program on the
// demo company to its window mapped and painted, against a bare Qt Widgets
// window built and linked in the same tree, each a process of its own that
// ends at its first paint. Goal: the program within 1.5x of the bare window.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include "base_cruda.h"
#include "min_max.h"

namespace {

// The demo databases in a folder of their own, made once.
const QString& carpetaDatos() {
    static QTemporaryDir dir;
    static const bool hecha = [] {
        creaBasesDemoBench(dir.path());
        return true;
    }();
    (void)hecha;
    static const QString ruta = dir.path();
    return ruta;
}

// Runs the program until it ends by itself at its first paint; a program
// that fails or does not end in time ends the benchmark with its output.
void arranca(benchmark::State& state, const QString& programa, const QStringList& argumentos) {
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    entorno.insert(QStringLiteral("FERMIAT_FIN_AL_MOSTRAR"), QStringLiteral("1"));
    entorno.insert(QStringLiteral("FERMIAT_DATA"), carpetaDatos());
    for (auto _ : state) {
        QProcess proceso;
        proceso.setProcessEnvironment(entorno);
        proceso.setProcessChannelMode(QProcess::MergedChannels);
        proceso.start(programa, argumentos);
        if (!proceso.waitForFinished(30000) || proceso.exitStatus() != QProcess::NormalExit ||
            proceso.exitCode() != 0) {
            proceso.kill();
            proceso.waitForFinished();
            const QByteArray salida = programa.toUtf8() + ": " + proceso.readAll();
            state.SkipWithError(salida.constData());
            return;
        }
    }
}

void BM_Arranque_Programa(benchmark::State& state) {
    arranca(state, QStringLiteral(FERMIAT_BINARY_DIR "/app/fermiat"),
            {QStringLiteral("@Server=local;@DbName=demo;@Usuario=demo;@Password=demo;@UsuarioLogeado=DEMO;@Caja=1;")});
}

void BM_Arranque_VentanaDesnuda(benchmark::State& state) {
    arranca(state, QStringLiteral(FERMIAT_BINARY_DIR "/bench/ventana_desnuda"), {});
}

// The report window's controls alone, shown without the database or the load:
// the floor under the program's own start-up.
void BM_Arranque_SoloControles(benchmark::State& state) {
    arranca(state, QStringLiteral(FERMIAT_BINARY_DIR "/bench/ventana_controles"), {});
}

}  // namespace

BENCHMARK(BM_Arranque_VentanaDesnuda)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(conMinMax);
BENCHMARK(BM_Arranque_SoloControles)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(conMinMax);
BENCHMARK(BM_Arranque_Programa)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(conMinMax);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    carpetaDatos();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
