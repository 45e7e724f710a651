// The random storekeeper's days: from a seed, a working day of keys and
// clicks on the shown report window, its dialogs and the article lookup with
// its basket, checked after every step against what was typed and what the
// window showed. A failure prints its seed and its actions, and the same
// command replays them and cuts them down to a short sequence.
//
//   jornada SECONDS [SEED] [--pasos i,j,k] [--dias N] [--acciones N] [--reduccion S] [--omite CLASE,...] [--traza]
//
// SECONDS 0 with a SEED replays that seed's day once; otherwise days of
// consecutive seeds are walked until SECONDS have passed.

#include <QApplication>
#include <QElapsedTimer>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>

#include "common/aplicacion.h"
#include "consumption_report/estacion_prueba.h"
#include "jornada/panolero.h"
#include "platform/ui/check_box.h"
#include "platform/ui/dialogs.h"

namespace Jornada {

// Filled by leeOpciones before the tests start; the tests only read it.
Opciones gOpciones;

// Flushes each line, so what was told is already out if the watch ends the process with _Exit.
void dice(const QString& texto) {
    std::fprintf(stdout, "%s\n", texto.toUtf8().constData());
    std::fflush(stdout);
}

// Seconds of a steady clock: a change of the system's time does not move it, but its origin is
// arbitrary, so values are only good for comparing with each other.
qint64 ahora() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

namespace {

// Failures of the fixtures' own checks (gtest's) are the walker's too.
std::vector<std::string>* gFallasPrueba = nullptr;
// Turns each failed gtest check into a "file:line: message" text in the fixture's list. It records
// only between SetUp and TearDown, while gFallasPrueba points at a living list.
class Escucha : public ::testing::EmptyTestEventListener {
    void OnTestPartResult(const ::testing::TestPartResult& r) override {
        if (r.failed() && gFallasPrueba)
            gFallasPrueba->push_back(std::string(r.file_name() ? r.file_name() : "?") + ":" +
                                     std::to_string(r.line_number()) + ": " + r.message());
    }
};

// The watch of a hung step: a day whose step takes this long is reported
// with what it did, and the process ends.
std::atomic<qint64> gUltimoPaso{0};
// Cleared by main when the tests are over, so that the watch thread leaves its loop.
std::atomic<bool> gVigila{true};
// Guards gEnCurso, which the walk writes and the watch thread reads.
std::mutex gEnCursoMutex;
std::string gEnCurso;
// In seconds, and long enough to hold the opening of the next day too, since gUltimoPaso moves
// only when an action starts.
constexpr qint64 kPasoColgado = 180;


}  // namespace

// The base fixture goes first because the handlers are hung on its dialogs. An input dialog is
// answered with an empty text; boxes and modal windows go to the walker's own methods.
void JornadaTest::SetUp() {
    ParteConsultaTest::SetUp();
    gFallasPrueba = &fallasPrueba_;
    qApp->installEventFilter(this);
    dialogos->answerWith([this](const ScriptedDialogs::Box& b) { return responde(b); });
    dialogos->inputWith([](const QString&) { return QString(); });
    dialogos->modalWith([this](QWidget& v) { enModal(v); });
}

// Undoes SetUp before the base fixture goes: the walker's connection is closed, the regional
// setting dropped, and the listener's pointer cleared so that it cannot outlive the list.
void JornadaTest::TearDown() {
    qApp->removeEventFilter(this);
    cruda_.cierra();
    coma_.reset();
    gFallasPrueba = nullptr;
    ParteConsultaTest::TearDown();
}

// Belongs between two days walked by the same fixture, before recorre. The walker's own connection
// and setting are let go before reinicia.
void JornadaTest::nuevoDia() {
    cruda_.cierra();
    coma_.reset();
    reinicia();
}

// The day's settings, the walker's own reading of the company, the reports
// already stored, and the window opened.
void JornadaTest::empiezaDia(const Dia& dia) {
    // Stays in force until nuevoDia or TearDown resets it.
    if (dia.comaDecimal) coma_.emplace(Regional::Ajustes::ComaDecimal());
    asientos_ = dia.asientos;
    base().ajuste(QStringLiteral("ASIENTOSXSTOCK"), dia.asientos ? QStringLiteral("SI") : QStringLiteral("NO"));
    // Three cases: 0 leaves the setting as it is, 1 writes NO, any other value writes SI.
    if (dia.pideDeposito)
        base().ajuste(QStringLiteral("PIDEDEPOSITOENCPTES"), dia.pideDeposito == 1 ? QStringLiteral("NO") : QStringLiteral("SI"));
    // The settings are written before this connection opens, and the order goes on: maestro_ is
    // read through cruda_, and the oracle needs both.
    cruda_.abre(base().file(base().empresa()));
    maestro_.lee(cruda_);
    oraculo_ = std::make_unique<Oraculo>(cruda_, maestro_);
    guardados_.clear();
    for (const QString& clave : cruda_.filas(QStringLiteral(
             "SELECT DISTINCT TRIM(IdComprobante) FROM V_MV_STOCK WHERE TC = 'PE' AND IdComplemento = 0 AND "
             "IFNULL(TRIM(TC_Origen), '') <> 'PE'")))
        guardados_.insert(clave, oraculo_->leeGuardado(clave));
    // The fixture object lives through many days, so what the walker remembers of the last one is
    // emptied by hand; anything left would be held against the new day.
    blancos_.clear();
    cesta_.clear();
    propiasCargadas_.clear();
    nombreSinComprobar_ = false;
    quitadasCesta_.clear();
    recibidasEnSeleccion_.clear();
    otroNombre_.clear();
    otraEstacionGrabo_ = false;
    ultimaDeOtra_.clear();
    numeroLinea_ = 0;
    reiniciaRegistro();
    FrmMvFermiat& w = abre();
    if (!dia.imprime) w.ChkImprimir->setValue(Ui::CheckBox::vbUnchecked);
}

// Walks the chosen actions of one day on a freshly opened window and stops at the first failure.
// The caller must have called nuevoDia if a day was walked before. A limite of 0 means no time
// limit, and hechas may be null when nobody counts.
std::optional<Falla> JornadaTest::recorre(std::uint64_t semilla, const Dia& dia, const std::vector<int>& indices,
                                          qint64 limite, int* hechas) {
    falla_.reset();
    fallasPrueba_.clear();
    cajasRevisadas_ = 0;
    dialogos->clear();
    empiezaDia(dia);
    // The window as opened is checked too, before any action.
    revisa();
    if (falla_) return falla_;
    for (std::size_t k = 0; k < indices.size(); ++k) {
        // Looked at only between actions: a day cut short by the clock ends without a failure.
        if (limite > 0 && ahora() >= limite) break;
        const Accion& a = dia.acciones[std::size_t(indices[k])];
        accion_ = &a;
        // These start over at each action, so their values here do not depend on which earlier
        // actions were left out of the list.
        bitCaja_ = 0;
        nDialogo_ = 0;
        cajasEnAccion_ = 0;
        // Tells the watch that a new step began. Before the first action the value is 0 and the
        // watch stays quiet.
        gUltimoPaso = ahora();
        {
            // Held only while the text is written, never during the action, so the watch can still
            // print it when the action hangs.
            const std::lock_guard<std::mutex> l(gEnCursoMutex);
            gEnCurso = QStringLiteral("semilla %1, acción %2: %3").arg(semilla).arg(indices[k]).arg(a.describe()).toStdString();
        }
        respuestas_.clear();
        lotesDelPaso_.clear();
        ejecuta(a);
        revisa();
        if (gOpciones.traza) traza(indices[k], a);
        accion_ = nullptr;
        // The last box's text outlives the clearing below, because a later action may have to do
        // what it asked.
        if (!dialogos->boxes().empty()) ultimaCaja_ = dialogos->boxes().back().text;
        dialogos->clear();
        cajasRevisadas_ = 0;
        if (hechas) ++*hechas;
        if (falla_) {
            // The position in the list walked, not the action's number in the day: with the list
            // 4,9,12 a failure in action 9 gives 1. Callers go back through indices to name it.
            falla_->accion = int(k);
            return falla_;
        }
    }
    return std::nullopt;
}

// Shortens a failing list by leaving out runs of actions and walking the rest again. A list of 12
// that fails at position 7 is cut to 8 and tried without 4 at a time, then 2, then 1. What is
// returned is the shortest list seen to fail, within the time budget.
std::vector<int> JornadaTest::reduce(std::uint64_t semilla, const Dia& dia, std::vector<int> indices,
                                     const Falla& original) {
    QElapsedTimer reloj;
    reloj.start();
    // Milliseconds. With a budget of 0 only the tail after the failure is cut.
    const qint64 presupuesto = qint64(gOpciones.segundosReduccion) * 1000;
    // What comes after the failing action plays no part.
    indices.resize(std::size_t(original.accion) + 1);
    // Each try starts from a new day. The same class is enough to count as the same failure,
    // though its text or position may differ; the position found is returned.
    auto fallaIgual = [&](const std::vector<int>& candidata) -> std::optional<int> {
        nuevoDia();
        const std::optional<Falla> f = recorre(semilla, dia, candidata, 0, nullptr);
        if (f && f->clase == original.clase) return f->accion;
        return std::nullopt;
    };
    for (std::size_t trozo = std::max<std::size_t>(1, indices.size() / 2); trozo >= 1 && indices.size() > 1;) {
        bool quitado = false;
        for (std::size_t desde = 0; desde < indices.size() && reloj.elapsed() < presupuesto;) {
            std::vector<int> candidata;
            for (std::size_t i = 0; i < indices.size(); ++i)
                if (i < desde || i >= desde + trozo) candidata.push_back(indices[i]);
            // The list may have shrunk to the size of the run: with 4 actions left and runs of 4
            // nothing would remain to walk, so that try is skipped.
            if (candidata.empty()) {
                desde += trozo;
                continue;
            }
            if (const std::optional<int> en = fallaIgual(candidata)) {
                // The shorter list may fail sooner, so its tail goes too. desde stays where it is,
                // because the next actions have moved into the place of those removed.
                candidata.resize(std::size_t(*en) + 1);
                indices = candidata;
                quitado = true;
                dice(QStringLiteral("  ... quedan %1").arg(indices.size()));
            } else {
                desde += trozo;
            }
        }
        // The clock is read between tries, so one already begun is finished and the budget can be
        // overrun by it.
        if (reloj.elapsed() >= presupuesto) break;
        // Runs are halved only after a full pass that removed nothing. When such a pass was made
        // with runs of 1, no single action can be left out and the work is done.
        if (!quitado) {
            if (trozo == 1) break;
            trozo /= 2;
        }
    }
    return indices;
}

void JornadaTest::resumen() {
    if (inestables_ > 0)
        dice(QStringLiteral("jornada: %1 fallas que no volvieron al repetir su día").arg(inestables_));
    // The rate is F5 presses for each judged save: 30 presses and 20 saves give 1.5. Without saves
    // a dash avoids the division by zero.
    const int grabados = cuentas_.nuevos + cuentas_.corregidos;
    dice(QStringLiteral("jornada: F5 %1, grabaciones juzgadas %2 (partes nuevos %3, correcciones %4; una de cada %5 "
                        "F5), rechazadas o abandonadas %6, cajas seguidas de lo que piden %7")
             .arg(cuentas_.f5)
             .arg(grabados)
             .arg(cuentas_.nuevos)
             .arg(cuentas_.corregidos)
             .arg(grabados ? QString::number(double(cuentas_.f5) / grabados, 'f', 1) : QStringLiteral("-"))
             .arg(cuentas_.rechazados)
             .arg(cuentas_.cajasSeguidas));
    dice(QStringLiteral("jornada: cestas devueltas %1, diálogos de lotes %2, selecciones guardadas %3, paneles de "
                        "cantidad %4, partes de la otra estación %5")
             .arg(cuentas_.devoluciones)
             .arg(cuentas_.dialogosLote)
             .arg(cuentas_.seleccionesGuardadas)
             .arg(cuentas_.paneles)
             .arg(cuentas_.estaciones));
}

namespace {

// The same comma form that --pasos reads back.
QString listaIndices(const std::vector<int>& indices) {
    QStringList t;
    for (int i : indices) t << QString::number(i);
    return t.join(u',');
}

// Walks one day for each seed until the time or the number of days runs out. A failure is first
// confirmed by replaying its day, then told, cut down and made the test's result.
TEST_F(JornadaTest, UnDiaDelPanolero) {
    const qint64 inicio = ahora();
    // 0 stands for no limit, which also makes the loop below end after one day.
    const qint64 limite = gOpciones.segundos > 0 ? inicio + gOpciones.segundos : 0;
    // Without a seed the clock gives one; it is printed so that the walk can be repeated.
    std::uint64_t semilla =
        gOpciones.semilla ? *gOpciones.semilla : std::uint64_t(QDateTime::currentMSecsSinceEpoch() % 1000000007);
    dice(QStringLiteral("jornada: semilla inicial %1, %2 s").arg(semilla).arg(gOpciones.segundos));
    int dias = 0, hechas = 0;
    bool primera = true;
    do {
        // The day depends on the seed and the number of actions asked for, so both must be the
        // same to get the same list back.
        const Dia dia = generaDia(semilla, gOpciones.acciones);
        std::vector<int> indices;
        if (gOpciones.pasos)
            indices = *gOpciones.pasos;
        else
            for (int i = 0; i < int(dia.acciones.size()); ++i) indices.push_back(i);
        // Numbers given with --pasos are checked before they are used to index the day's actions.
        for (int i : indices)
            if (i < 0 || i >= int(dia.acciones.size())) {
                ADD_FAILURE() << "no such action " << i;
                return;
            }
        // The first day uses what SetUp prepared.
        if (!primera) nuevoDia();
        primera = false;
        std::optional<Falla> f = recorre(semilla, dia, indices, gOpciones.pasos ? 0 : limite, &hechas);
        ++dias;
        // A failure counts when its seed brings it back: the day is walked
        // again, and one that does not fail the same way is told, not stopped at.
        if (f && !gOpciones.pasos) {
            // Up to and including the failing action, hence the + 1.
            std::vector<int> hasta(indices.begin(), indices.begin() + f->accion + 1);
            // The replay adds to the same counters; they are put back so that the day is not
            // counted twice.
            const Cuentas antes = cuentas_;
            nuevoDia();
            const std::optional<Falla> otra = recorre(semilla, dia, hasta, 0, nullptr);
            cuentas_ = antes;
            if (!otra || otra->clase != f->clase) {
                dice(QStringLiteral("jornada: (inestable) [%1] en el día de semilla %2, acción %3, no volvió al "
                                    "repetirlo: %4")
                         .arg(f->clase)
                         .arg(semilla)
                         .arg(indices[std::size_t(f->accion)])
                         .arg(f->texto.left(300)));
                ++inestables_;
                // The walk goes on with the next seed as if the day had passed; the summary tells
                // how many were like this.
                f.reset();
            }
        }
        if (f) {
            const int fallida = indices[std::size_t(f->accion)];
            // arg fills the lowest number still left, so %6, though it stands early in the text,
            // takes the last value, the seconds.
            dice(QStringLiteral("\njornada: FALLA [%1] a los %6 s, en el día de semilla %2 (%3), acción %4:\n  %5")
                     .arg(f->clase)
                     .arg(semilla)
                     .arg(dia.describe())
                     .arg(fallida)
                     .arg(f->texto)
                     .arg(ahora() - inicio));
            dice(QStringLiteral("Acciones de ese día hasta la falla:"));
            for (std::size_t k = 0; k <= std::size_t(f->accion); ++k)
                dice(QStringLiteral("  %1: %2").arg(indices[k]).arg(dia.acciones[std::size_t(indices[k])].describe()));
            dice(QStringLiteral("Se repite con: scripts/jornada 0 %1%2")
                     .arg(semilla)
                     .arg(gOpciones.pasos ? QStringLiteral(" --pasos ") + listaIndices(indices) : QString()));
            // The counts told are the walk's, not its cutting down's.
            const Cuentas alFallar = cuentas_;
            dice(QStringLiteral("Reduciendo (hasta %1 s)...").arg(gOpciones.segundosReduccion));
            const std::vector<int> corta = reduce(semilla, dia, indices, *f);
            dice(QStringLiteral("Secuencia corta (%1): scripts/jornada 0 %2 --pasos %3")
                     .arg(corta.size() == 1 ? QStringLiteral("1 acción") : QStringLiteral("%1 acciones").arg(corta.size()))
                     .arg(semilla)
                     .arg(listaIndices(corta)));
            for (int i : corta) dice(QStringLiteral("  %1: %2").arg(i).arg(dia.acciones[std::size_t(i)].describe()));
            cuentas_ = alFallar;
            dice(QStringLiteral("jornada: %1 días, %2 acciones en %3 s, con una falla").arg(dias).arg(hechas).arg(ahora() - inicio));
            resumen();
            // Printed by hand here and at the end, because main removes gtest's own result
            // printer.
            dice(QStringLiteral("jornada: 0 passed, 1 failed"));
            ADD_FAILURE() << "the random storekeeper found a fault";
            return;
        }
        // Days follow by seed: the third day of a walk begun at 100 has seed 102 and can be
        // replayed alone.
        ++semilla;
    } while (!gOpciones.pasos && limite > 0 && ahora() < limite && (gOpciones.dias <= 0 || dias < gOpciones.dias));
    dice(QStringLiteral("jornada: %1 días, %2 acciones en %3 s, sin fallas").arg(dias).arg(hechas).arg(ahora() - inicio));
    resumen();
    dice(QStringLiteral("jornada: 1 passed, 0 failed"));
}

// A second workstation: the same program in a process of its own, on the
// walker's company, saves one report typed by keys and ends.
TEST(EstacionJornada, GrabaUnParte) {
    // Runs only in a process started with --estacion.
    if (gOpciones.estacion < 0) GTEST_SKIP();
    EstacionPrueba estacion;
    estacion.dialogos->answerWith([](const ScriptedDialogs::Box&) { return Ui::vbOK; });
    // F2 goes to the control that has the keyboard, or to the window itself if none of its own has
    // it. A dialog still open after that is accepted, so the save is not left waiting.
    estacion.dialogos->modalWith([](QWidget& v) {
        v.activateWindow();
        (void)QTest::qWaitForWindowActive(&v, 2000);
        QWidget* foco = QApplication::focusWidget();
        QTest::keyClick(foco && foco->window() == &v ? foco : &v, Qt::Key_F2);
        if (v.isVisible())
            if (auto* d = qobject_cast<QDialog*>(&v)) d->accept();
    });
    FrmMvFermiat* w = estacion.abre(30);
    ASSERT_NE(w, nullptr);
    ASSERT_NO_FATAL_FAILURE(EstacionesProceso::abreParaLineas(*w));
    // The station's number picks the article: station 4 gives 4 % 3 = 1, ACEITE-15W40.
    const char* const articulos[] = {"4711", "ACEITE-15W40", "TALADRO-650"};
    ASSERT_NO_FATAL_FAILURE(ParteTeclado::TipeaCelda(*w, 1, 0, QString::fromLatin1(articulos[gOpciones.estacion % 3])));
    ASSERT_NO_FATAL_FAILURE(ParteTeclado::TipeaCelda(*w, 1, 7, QStringLiteral("1")));
    ParteTeclado::Graba(*w);
    EstacionesProceso::dice(QStringLiteral("GRABADO ") + (w->HayError ? QStringLiteral("NO") : QStringLiteral("SI")));
    EstacionesProceso::cierra(estacion.dialogos);
}

// Fills gOpciones and returns false for a command line it cannot use; main then prints the usage
// and ends with 2.
bool leeOpciones(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    QStringList posicionales;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Here and below, an option that needs a value but comes last fails its test, falls
        // through to the dash case and is refused.
        if (a == u"--estacion" && i + 1 < args.size()) {
            gOpciones.estacion = args[++i].toInt();
        } else if (a == u"--pasos" && i + 1 < args.size()) {
            std::vector<int> pasos;
            for (const QString& p : args[++i].split(u',', Qt::SkipEmptyParts)) pasos.push_back(p.toInt());
            gOpciones.pasos = pasos;
        } else if (a == u"--dias" && i + 1 < args.size()) {
            // At least 1, since the walk takes 0 or less as no limit on days.
            gOpciones.dias = std::max(1, args[++i].toInt());
        } else if (a == u"--acciones" && i + 1 < args.size()) {
            gOpciones.acciones = std::max(1, args[++i].toInt());
        } else if (a == u"--traza") {
            gOpciones.traza = true;
        } else if (a == u"--omite" && i + 1 < args.size()) {
            gOpciones.omite = args[++i].split(u',', Qt::SkipEmptyParts);
        } else if (a == u"--reduccion" && i + 1 < args.size()) {
            gOpciones.segundosReduccion = std::max(0, args[++i].toInt());
        } else if (a.startsWith(u"--gtest")) {
            // Options for gtest itself are passed over rather than refused as unknown.
            continue;
        } else if (a.startsWith(u'-')) {
            // Unknown options end here, and so does a negative SECONDS or SEED.
            return false;
        } else {
            posicionales << a;
        }
    }
    // A station needs neither SECONDS nor SEED.
    if (gOpciones.estacion >= 0) return true;
    if (posicionales.isEmpty() || posicionales.size() > 2) return false;
    bool ok = false;
    gOpciones.segundos = posicionales[0].toInt(&ok);
    if (!ok || gOpciones.segundos < 0) return false;
    if (posicionales.size() == 2) {
        gOpciones.semilla = posicionales[1].toULongLong(&ok);
        if (!ok) return false;
    }
    // SECONDS 0 repeats a given day, so it means nothing without a seed.
    if (gOpciones.segundos == 0 && !gOpciones.semilla) return false;
    return true;
}

}  // namespace

}  // namespace Jornada

using namespace Jornada;

// The offscreen platform's notes about what it cannot do say nothing of the program.
QtMessageHandler gMensajesAnterior = nullptr;
// Other messages go on to the handler that was in place before, or to stderr if there was none.
void mensajes(QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto) {
    if (texto.contains(QStringLiteral("This plugin does not support"))) return;
    if (gMensajesAnterior)
        gMensajesAnterior(tipo, contexto, texto);
    else
        std::fprintf(stderr, "%s\n", texto.toLocal8Bit().constData());
}

int main(int argc, char** argv) {
    // Qt reads this when the application object is built, so it must be set before.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    gMensajesAnterior = qInstallMessageHandler(mensajes);
    ::testing::InitGoogleTest(&argc, argv);
    // After InitGoogleTest, which takes the flags it knows out of argv.
    if (!leeOpciones(argc, argv)) {
        std::fprintf(stderr,
                     "uso: jornada SEGUNDOS [SEMILLA] [--pasos i,j,k] [--dias N] [--acciones N] [--reduccion SEGUNDOS] [--omite CLASE,...]\n"
                     "  Recorre días de trabajo al azar en la ventana del parte desde la semilla (o una al azar)\n"
                     "  hasta que pasen SEGUNDOS; 0 con una SEMILLA repite ese día una vez.\n");
        return 2;
    }
    Aplicacion app(argc, argv);
    Regional::NumerosNeutrosEnBibliotecaC();
    QApplication::setApplicationName(QStringLiteral("Fermiat"));
    scriptedDialogs();
    ::testing::TestEventListeners& escuchas = ::testing::UnitTest::GetInstance()->listeners();
    // The walker tells what it does; gtest's own lines would only repeat it.
    delete escuchas.Release(escuchas.default_result_printer());
    // gtest owns the listener from here on and deletes it.
    escuchas.Append(new Escucha);
    // Set after InitGoogleTest, so it replaces any filter from the command line: a station process
    // runs its one save, the walker its days.
    GTEST_FLAG_SET(filter, gOpciones.estacion >= 0 ? "EstacionJornada.*" : "JornadaTest.*");

    // Needs a thread of its own because a hung step never gives the main thread back.
    std::thread vigia([] {
        while (gVigila) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            const qint64 ultimo = gUltimoPaso;
            // 0 means that no action has begun, as in a station process. gVigila is read again
            // because the tests may have ended during the sleep.
            if (ultimo > 0 && gVigila && ahora() - ultimo > kPasoColgado) {
                const std::lock_guard<std::mutex> l(gEnCursoMutex);
                std::fprintf(stdout, "\njornada: FALLA [colgado] un paso lleva más de %lld s: %s\n",
                             static_cast<long long>(kPasoColgado), gEnCurso.c_str());
                std::fflush(stdout);
                // Ends at once without running destructors, since the main thread is still inside
                // the hung step; the flush before it saves the report.
                std::_Exit(3);
            }
        }
    });
    const int resultado = RUN_ALL_TESTS();
    // The flag goes down before the join, or the join would never return; the thread sees it after
    // at most about a second of sleep.
    gVigila = false;
    vigia.join();
    return resultado;
}
