// The random storekeeper: from a seed, a working day of keys and clicks on
// the shown report window, its dialogs and the article lookup with its
// basket, checked after every step against what was typed and what the
// window showed. A failure prints its seed and its actions, and the same
// command replays them and cuts them down to a short sequence.
//
//   jornada SECONDS [SEED] [--pasos i,j,k] [--acciones N]
//
// SECONDS 0 with a SEED replays that seed's day once; otherwise days of
// consecutive seeds are walked until SECONDS have passed.

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <mutex>
#include <chrono>
#include <cstdio>
#include <optional>
#include <set>
#include <thread>

#include "article_basket/parte_consulta_fixture.h"
#include "common/aplicacion.h"
#include "common/globals.h"
#include "common/regional.h"
#include "consumption_report/ajuste_otro_programa.h"
#include "consumption_report/estacion_prueba.h"
#include "jornada/acciones.h"
#include "jornada/base_cruda.h"
#include "lots/clave_lote_serie.h"
#include "lots/frm_carga_lotes_y_series.h"
#include "support/clics.h"
#include "platform/ui/check_box.h"
#include "platform/ui/dialogs.h"
#include "voucher_class/grilla_parte.h"

namespace {

using namespace Jornada;
using GrillaParte::numeroCelda;

// leeOpciones fills this before any test runs, and from then on it is only read. Defaults stand
// for the options not given. The seed and the list of steps are optional values, so that not
// giving them differs from giving 0 or an empty list: without a seed the clock provides one, and
// without steps the whole day is walked.
struct Opciones {
    int segundos = 60;
    std::optional<std::uint64_t> semilla;
    std::optional<std::vector<int>> pasos;
    int acciones = 90;
    // Time for cutting a failing day down, counted apart from the seconds given for walking. With
    // 0 no shorter list is tried: reduce only drops what came after the failing action.
    int segundosReduccion = 240;
    int estacion = -1;  // a second workstation's run: the article it saves
    // Kinds of failure that are only told, not stopped at: a fault known
    // and being mended elsewhere does not hide the next one.
    QStringList omite;
    // Each step told as it is walked, with the report's grid after it.
    bool traza = false;
};
Opciones gOpciones;

void dice(const QString& texto) {
    // Flushed line by line, so that what was told is already out if the watch ends the process
    // with _Exit, which runs no destructors.
    std::fprintf(stdout, "%s\n", texto.toUtf8().constData());
    std::fflush(stdout);
}

// What went wrong first in a day: its kind (the same kind is looked for
// while the day is cut down) and what was seen.
struct Falla {
    // Two failures count as the same one when this text is equal: reduce keeps a shorter list only
    // if it fails with the same kind, whatever the details in the text. The option --omite names
    // kinds by this same word, so renaming one changes what users must type.
    QString clase;
    QString texto;
    // It indexes the list of indices walked, not the day's actions. With --pasos 4,9,17 and a
    // failure while action 9 runs, this holds 1, and the action's own number is read back as
    // indices[1].
    int accion = -1;  // position in the list walked
};

// Failures of the fixtures' own checks (gtest's) are the walker's too.
std::vector<std::string>* gFallasPrueba = nullptr;
// Collects failed gtest checks while a JornadaTest is set up; revisa turns them into failures of
// kind "prueba" at the end of the step that caused them. The pointer is null outside SetUp and
// TearDown, and then nothing is collected. The listener itself belongs to gtest's list once main
// appends it.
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
// Tells the watching thread to end. main clears it after the tests and then joins the thread,
// which sees it after its current sleep of one second.
std::atomic<bool> gVigila{true};
// Guards gEnCurso, a string written by the walk and read by the watching thread. The time of the
// last step is atomic and needs no lock.
std::mutex gEnCursoMutex;
std::string gEnCurso;
// In seconds, counted from the start of a step. It must stay above the 150 seconds otraEstacion
// waits for its child process, so that a second workstation that never ends is told as an ordinary
// failure with its seed, and can be cut down, before the watch ends the whole process.
constexpr qint64 kPasoColgado = 180;

// Seconds of the steady clock, so a change of the system's date or time neither ends a walk early
// nor sets off the watch. The value has no calendar meaning: only differences between two readings
// do.
qint64 ahora() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The rows a save is expected to store of a grid line, and the rows it did,
// each as article|quantity|unit|depot|lot|serial|origin type|origin voucher|origin line.
QString filaTexto(const QString& articulo, double cantidad, const QString& unidad, const QString& deposito,
                  const QString& lote, const QString& serie, const QString& tc, const QString& cpte, qint64 id) {
    // Both sides of the comparison pass through here, so padding, case and the number's format
    // cannot make two equal rows differ. Quantities carry four decimals: article "aceite-15w40 ",
    // quantity -2, unit "lt", depot " 1", lot "L2026-01", no serial and no origin give
    // "ACEITE-15W40|-2.0000|LT|1|L2026-01||||0".
    return QStringList{articulo.trimmed().toUpper(),
                       QString::number(cantidad, 'f', 4),
                       unidad.trimmed().toUpper(),
                       deposito.trimmed(),
                       lote.trimmed().toUpper(),
                       serie.trimmed().toUpper(),
                       tc.trimmed().toUpper(),
                       cpte.trimmed().toUpper(),
                       QString::number(id)}
        .join(u'|');
}

// A pipe list of a line's lots ("|a|b|") as its items.
QStringList itemsDeLista(const QString& lista) {
    // One leading bar and one blank last item are dropped: "|a|b|" becomes "a|b|", splits into a,
    // b and a blank, and gives a, b. Blank items in between are kept, because the list of lot keys
    // and the list of their quantities are paired by position, and dropping one would shift the
    // rest.
    QString resto = lista.trimmed();
    if (resto.startsWith(u'|')) resto.remove(0, 1);
    if (resto.isEmpty()) return {};
    QStringList items = resto.split(u'|');
    if (items.last().trimmed().isEmpty()) items.removeLast();
    return items;
}

// A date box's text as the walker reads it: the desktop's short form.
QDate fechaDeCaja(const QString& texto) {
    const QString t = texto.trimmed();
    // The four-digit formats go first and the first format that fits wins. Text that fits none
    // gives an invalid date, which differs from any valid stored date when the two are compared.
    for (const char* formato : {"dd/MM/yyyy", "d/M/yyyy", "dd/MM/yy", "d/M/yy"}) {
        QDate d = QDate::fromString(t, QString::fromLatin1(formato));
        if (d.isValid()) {
            // Qt reads a two-digit year in the 1900s. "05/03/26" comes out as 1926 and is moved to
            // 2026, while "05/03/60" stays in 1960.
            if (d.year() < 1950) d = d.addYears(100);
            return d;
        }
    }
    return {};
}

// The walker and its oracle. recorre sets up a day with empiezaDia and then, for each listed
// action, calls ejecuta, which sends keys and clicks, and revisa, which checks the database and
// the windows. The first failure lands in falla_ and ends the day; reduce walks shorter lists
// through the same recorre. It is a QObject so that it can be installed as the application's event
// filter.
class JornadaTest : public ParteConsultaTest, public QObject {
protected:
    void SetUp() override {
        // The base goes first: dialogos, used below, belongs to the fixture. The three handlers
        // capture this object and are what keeps a box or a modal window from stopping the walk,
        // since nobody is there to answer it.
        ParteConsultaTest::SetUp();
        gFallasPrueba = &fallasPrueba_;
        qApp->installEventFilter(this);
        dialogos->answerWith([this](const ScriptedDialogs::Box& b) { return responde(b); });
        dialogos->inputWith([](const QString&) { return QString(); });
        dialogos->modalWith([this](QWidget& v) { enModal(v); });
    }
    void TearDown() override {
        // Undone before the fixture takes its own things down: the filter reads the report window
        // and cruda_, and cruda_ holds the company's database file open.
        qApp->removeEventFilter(this);
        cruda_.cierra();
        coma_.reset();
        gFallasPrueba = nullptr;
        ParteConsultaTest::TearDown();
    }

    // ---------------------------------------------------------------- the days

    // Walks a day (the listed actions of it, or all); the first failure.
    std::optional<Falla> recorre(std::uint64_t semilla, const Dia& dia, const std::vector<int>& indices,
                                 qint64 limite, int* hechas);
    // Applies the day's settings, opens the raw connection and the report window, and learns the
    // article master.
    void empiezaDia(const Dia& dia);
    void ejecuta(const Accion& a);
    void revisa();
    // Cuts the failing list down, keeping the failure's kind.
    std::vector<int> reduce(std::uint64_t semilla, const Dia& dia, std::vector<int> indices, const Falla& falla);

    // Keeps only the first failure of a day, since what follows may be its consequence; later ones
    // are dropped without a word. A kind listed in --omite is told the first time in the run and
    // never stops the day.
    void falla(const QString& clase, const QString& texto) {
        if (gOpciones.omite.contains(clase)) {
            if (!omitidas_.contains(clase)) dice(QStringLiteral("jornada: (omitida) [") + clase + QStringLiteral("] ") + texto);
            omitidas_.insert(clase);
            return;
        }
        if (!falla_) falla_ = Falla{clase, texto};
    }
    QSet<QString> omitidas_;

    // ---------------------------------------------------------------- windows and keys
    FrmMvFermiat& parte() { return FrmMvFermiat::instancia(); }
    // Gives null when the lookup is not open, and asks existe first so that merely looking does
    // not go through instancia. The pointer is good only until the window is deleted, so steps
    // that may close the lookup ask again instead of keeping it.
    static FrmConsArticulos* consulta() { return FrmConsArticulos::existe() ? &FrmConsArticulos::instancia() : nullptr; }
    // A null, hidden or disabled widget is not something the storekeeper could use. Input aimed at
    // one is skipped rather than reported, so an action that no longer applies in a shortened list
    // does no harm to the walk.
    static bool usable(const QWidget* w) { return w && w->isVisible() && w->isEnabled(); }
    static void adelante(QWidget& w) {
        w.show();
        w.activateWindow();
        // A window that does not come forward takes the keys where it is.
        (void)QTest::qWaitForWindowActive(&w, 2000);
    }
    static void clic(QWidget* w) {
        if (usable(w)) QTest::mouseClick(w, Qt::LeftButton);
    }
    static void pulsa(const QString& nombre);
    static void escribe(const QString& texto) {
        for (QChar c : texto) {
            // The focus is asked for again at each character, because one keystroke may move it,
            // for instance by opening an editor over a cell; the rest of the text must go where
            // the user's typing would go. With no focus and no active window the typing stops.
            QWidget* foco = QApplication::focusWidget();
            if (!foco) foco = QApplication::activeWindow();
            if (!foco) return;
            const Qt::KeyboardModifiers mod = c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
            QTest::keyClick(foco, c.toLatin1(), mod);
        }
    }
    static bool clicCelda(Ui::FlexGrid& g, int fila, int columna, bool doble = false) {
        // False means the cell could not be clicked: the grid is unusable, the row is a heading or
        // past the end, the column is hidden or has no width, or the cell has no visible
        // rectangle. Callers give up then, so nothing is typed into whatever cell was current
        // before.
        if (!usable(&g) || fila < g.FixedRows() || fila >= g.Rows() || g.isColumnHidden(columna) ||
            g.ColWidth(columna) <= 0)
            return false;
        const QRect r = Clics::CeldaEnVista(g, fila, columna);
        if (r.isEmpty()) return false;
        if (doble)
            Clics::DobleEn(g.viewport(), r.center());
        else
            QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, r.center());
        return true;
    }
    // A header box: a click, all its text selected, the text typed, Enter.
    void cajaCabecera(const char* dataField, const QString& texto) {
        Ui::TextBox* box = parte().Campo(QString::fromLatin1(dataField));
        if (!usable(box)) return;
        QTest::mouseClick(box, Qt::LeftButton);
        // A click can leave the focus elsewhere, for example when the box being left refuses its
        // value and keeps the focus. Typing on would then put this text into the wrong box.
        if (QApplication::focusWidget() != box) return;
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        escribe(texto);
        pulsa(QStringLiteral("Enter"));
    }
    // The basket's tab clicked in the lookup.
    static void pestanaCesta(FrmConsArticulos& c) {
        QTabBar* pestanas = c.SSTab2->tabBar();
        // Tab 1 is the basket. The tab is clicked as a user would do it, not selected by code, and
        // it is left alone when it is already in front.
        if (c.SSTab2->currentIndex() != 1 && usable(pestanas))
            QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(1).center());
    }

    // ---------------------------------------------------------------- boxes and dialogs
    int responde(const ScriptedDialogs::Box& b);
    void enModal(QWidget& v);
    void enLotes(FrmCargaLotesySeries& d, int eleccion, int desplazamiento);
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    // Each box takes the next bit of the action's answers, lowest first: answers of 5 (binary 101)
    // say yes, no, yes and then no. After 32 boxes the bits start over. With no action running the
    // answer is no. recorre sets the counter back to 0 for each action, so an action's answers do
    // not depend on how many boxes came earlier in the day.
    bool siguienteBit() {
        const bool bit = accion_ && ((accion_->respuestas >> (bitCaja_ % 32)) & 1u);
        ++bitCaja_;
        return bit;
    }

    // ---------------------------------------------------------------- the oracle
    // The rows the grid's lines would store, as the window shows them now;
    // `difiere` (when given) receives why the save must refuse instead: a
    // line whose unit or shown depot is not the one the report is stored in.
    QStringList esperadas(QString* difiere = nullptr);
    QString idAuditoriaMaxima() { return cruda_.valor(QStringLiteral("SELECT IFNULL(MAX(ID), 0) FROM V_MV_CPTEAcciones")); }
    QString huella() {
        // A summary of what a save would change: the count, total and highest ID of the stock
        // rows, the count of accounting entries, the book's next number and the count of audit
        // rows. graba compares two of these as plain text to see that a refused save left them
        // alone.
        return cruda_.filas(QStringLiteral(
                                "SELECT (SELECT COUNT(*) || '/' || IFNULL(ROUND(SUM(Cantidad), 6), 0) || '/' || "
                                "IFNULL(MAX(ID), 0) FROM V_MV_STOCK), (SELECT COUNT(*) FROM MV_ASIENTOS), "
                                "(SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = 'PE'), "
                                "(SELECT COUNT(*) FROM V_MV_CPTEAcciones)"))
            .join(u';');
    }
    QHash<QString, double> saldosLotes() {
        QHash<QString, double> out;
        // Totals by article, depot, lot and serial number, joined with slashes so that the key
        // holds no bar and the first bar of the result row parts it from the quantity. A key that
        // is missing from the result reads as 0 in graba.
        for (const QString& f : cruda_.filas(QStringLiteral(
                 "SELECT UPPER(IDARTICULO) || '/' || TRIM(IDDEPOSITO) || '/' || IFNULL(UPPER(NROLOTE), '') || '/' || "
                 "IFNULL(UPPER(NROSERIE), ''), SUM(CANTIDAD) FROM STK_SERIES_Y_LOTES WHERE NROLOTE IS NOT NULL OR "
                 "NROSERIE IS NOT NULL GROUP BY 1")))
            out.insert(f.section(u'|', 0, 0), f.section(u'|', 1, 1).toDouble());
        return out;
    }
    // The report lines the hand-back must keep: code|work order|line. A code
    // left open in its cell's editor is the line's, as at F5: the hand-back
    // commits it where it was typed.
    QStringList lineasDelParte() {
        QStringList out;
        FrmMvFermiat& w = parte();
        Ui::FlexGrid& g = *w.MSFlexGrid2;
        // What the editor holds counts only when it sits over the article column of the current
        // row, and below only when it is the code of a known article; half-typed text leaves the
        // line under the code its cell has.
        const QString enEditor = !w.txtEdit2->isHidden() && g.Col() == GrillaParte::ColArticulo
                                     ? w.txtEdit2->text().trimmed().toUpper()
                                     : QString();
        for (int r = g.FixedRows(); r < g.Rows(); ++r) {
            const QString codigo = r == g.Row() && articulos_.contains(enEditor)
                                       ? enEditor
                                       : g.TextMatrix(r, GrillaParte::ColArticulo).trimmed().toUpper();
            // Lines whose code is not in the article master are left out, so the check in devuelve
            // says nothing about them. The list keeps repeated lines, one entry for each, which
            // lets devuelve count them.
            if (codigo.isEmpty() || !articulos_.contains(codigo)) continue;
            out << codigo + u'|' + g.TextMatrix(r, GrillaParte::ColOrden).trimmed() + u'|' +
                       QString::number(qint64(numeroCelda(g.TextMatrix(r, GrillaParte::ColLinea))));
        }
        return out;
    }
    QStringList lineasDeCesta() {
        QStringList out;
        if (FrmConsArticulos* c = consulta())
            for (int r = 1; r < c->MSFlexGrid2->Rows(); ++r) {
                // Column 0 is the code and row 0 the heading. A blank code is the empty row at the
                // end, where CestaAgrega types, and is not counted as a line.
                const QString codigo = c->MSFlexGrid2->TextMatrix(r, 0).trimmed().toUpper();
                if (!codigo.isEmpty()) out << codigo;
            }
        return out;
    }
    void graba(bool conClicEnConsulta);
    void numero(const Accion& a);
    void devuelve(const Accion& a);
    void aplicables(const QSet<QString>& antes);
    void traza(int indice, const Accion& a);
    void otraEstacion(int articulo);

    // ---------------------------------------------------------------- state
    BaseCruda cruda_;
    // Holds the decimal-comma settings during a day that asks for them. nuevoDia and TearDown
    // reset it, so that they do not reach a day that did not ask for them.
    std::optional<Regional::Fijacion> coma_;
    std::optional<Falla> falla_;
    std::vector<std::string> fallasPrueba_;
    // The action being walked, pointing into the day's list; null between actions. The box and
    // dialog handlers draw their choices from it, and without it boxes take the answer for a 0 bit
    // and pick lists get Esc.
    const Accion* accion_ = nullptr;
    int bitCaja_ = 0;
    int nDialogo_ = 0;
    int cajasEnAccion_ = 0;
    // How many of the scripted boxes revisa has already looked at. It goes back to 0 whenever
    // recorre clears the boxes; left higher, it would make revisa skip new ones.
    std::size_t cajasRevisadas_ = 0;
    // Handles the next modal window in place of the random choice, once. Set by an action that
    // knows which list it is about to open.
    std::function<void(QWidget&)> modalPropio_;
    // A save is being pressed: a lot dialog it opens changes the lines it stores.
    bool enGrabacion_ = false;
    QStringList esperadas_;
    QString fechaEsperada_;
    // Articles whose blank lot row the storekeeper chose in the dialog.
    QSet<QString> blancos_;
    // What was done in the basket since the lookup opened.
    QStringList quitadas_, agregadas_;
    bool vaciada_ = false;
    // True while an action may bring up the question about emptying the basket. Only then does a
    // Yes to a box that mentions "vaciar" count as having emptied it.
    bool preguntaVaciar_ = false;
    QString ultimaCaja_;  // the last box of the steps before
    QSet<QString> articulos_;
    QHash<QString, QString> unidades_;  // each article's unit in the master
    // The second workstation stored a report since the last save.
    bool otraEstacionGrabo_ = false;
    // What the walk did, told at its end.
    struct Cuentas {
        int nuevos = 0, corregidos = 0, rechazados = 0, devoluciones = 0, dialogosLote = 0, estaciones = 0;
        // Of the refused saves, those whose window held a line in another
        // unit than its article's or another depot than the header's.
        int otraUnidadODeposito = 0;
    } cuentas_;

    // A fresh company and window for the next day.
    void nuevoDia() {
        // The raw connection is closed before reinicia replaces the company, since it holds the
        // old one's file open. empiezaDia opens it again on the new file, so a day must start with
        // recorre after this.
        cruda_.cierra();
        coma_.reset();
        reinicia();
    }
};

void JornadaTest::pulsa(const QString& nombre) {
    // The names actions use for keys. Backtab is sent as Tab with Shift, which Qt takes as going
    // to the previous widget. A name that is not here sends nothing.
    static const QHash<QString, Qt::Key> teclas = {
        {QStringLiteral("Enter"), Qt::Key_Return},   {QStringLiteral("Tab"), Qt::Key_Tab},
        {QStringLiteral("Backtab"), Qt::Key_Tab},    {QStringLiteral("Up"), Qt::Key_Up},
        {QStringLiteral("Down"), Qt::Key_Down},      {QStringLiteral("Left"), Qt::Key_Left},
        {QStringLiteral("Right"), Qt::Key_Right},    {QStringLiteral("Escape"), Qt::Key_Escape},
        {QStringLiteral("Delete"), Qt::Key_Delete},  {QStringLiteral("Insert"), Qt::Key_Insert},
        {QStringLiteral("F2"), Qt::Key_F2},          {QStringLiteral("F3"), Qt::Key_F3},
        {QStringLiteral("F5"), Qt::Key_F5},          {QStringLiteral("F9"), Qt::Key_F9},
        {QStringLiteral("End"), Qt::Key_End},        {QStringLiteral("Home"), Qt::Key_Home},
    };
    // A leading "=" means literal text: "=12" types 1 and 2, and "=End" types the three letters
    // instead of pressing the End key.
    if (nombre.startsWith(u'=')) {
        escribe(nombre.mid(1));
        return;
    }
    QWidget* foco = QApplication::focusWidget();
    if (!foco) foco = QApplication::activeWindow();
    if (!foco || !teclas.contains(nombre)) return;
    QTest::keyClick(foco, teclas.value(nombre), nombre == u"Backtab" ? Qt::ShiftModifier : Qt::NoModifier);
}

// ---------------------------------------------------------------- boxes and dialogs

int JornadaTest::responde(const ScriptedDialogs::Box& b) {
    // The count is per action. From the 61st box on the answer is a plain No or Cancel, so that a
    // window asking the same thing again and again is reported as a failure and gets the answer
    // most likely to let it out, instead of hanging the walk.
    if (++cajasEnAccion_ > 60) {
        falla(QStringLiteral("cajas-sin-fin"), QStringLiteral("más de 60 cajas en un paso; la última: ") + b.text);
        return b.buttons == Ui::vbYesNo ? Ui::vbNo : Ui::vbCancel;
    }
    // Drawn before the kind of box is known, so a box with a single OK uses up a bit too. Changing
    // how many bits a box takes changes the later answers in an action, and with them what a known
    // seed does.
    const bool si = siguienteBit();
    int respuesta = Ui::vbOK;
    switch (b.buttons) {
        case Ui::vbOKCancel: respuesta = si ? Ui::vbOK : Ui::vbCancel; break;
        case Ui::vbAbortRetryIgnore: respuesta = si ? Ui::vbIgnore : Ui::vbAbort; break;
        // A no takes a second bit to tell No from Cancel: bits 1, then 0 and 1, answer Yes to the
        // first box and No to the second.
        case Ui::vbYesNoCancel: respuesta = si ? Ui::vbYes : (siguienteBit() ? Ui::vbNo : Ui::vbCancel); break;
        case Ui::vbYesNo: respuesta = si ? Ui::vbYes : Ui::vbNo; break;
        // Retry is never chosen, here or in the abort, retry and ignore box: it could bring the
        // same box back without end.
        case Ui::vbRetryCancel: respuesta = Ui::vbCancel; break;
        default: break;
    }
    if (preguntaVaciar_ && b.text.contains(QStringLiteral("vaciar"), Qt::CaseInsensitive) && respuesta == Ui::vbYes) {
        vaciada_ = true;
        // What was added before the emptying is gone with it, so Borrador must not look for it any
        // more. Codes already noted as removed stay noted.
        agregadas_.clear();
    }
    return respuesta;
}

void JornadaTest::enModal(QWidget& v) {
    // Two bits for each dialog of the action: the first takes bits 0 and 1, the second bits 2 and
    // 3, and the fifteenth bits 28 and 29; the sixteenth starts again at 0. The value runs from 0
    // to 3, and 2, the choice to leave, is used when no action is running.
    const int desplazamiento = (nDialogo_++ * 2) % 30;
    const int eleccion = accion_ ? int((accion_->dialogos >> desplazamiento) & 3u) : 2;
    if (modalPropio_) {
        // Taken out and cleared before it runs, so that a second modal window opened from inside
        // it goes through the usual choices instead of this handler again.
        auto propio = std::move(modalPropio_);
        modalPropio_ = nullptr;
        adelante(v);
        propio(v);
    } else if (auto* d = dynamic_cast<FrmCargaLotesySeries*>(&v)) {
        enLotes(*d, eleccion, desplazamiento);
    } else {
        // A pick list, the calendar, the work-order list: Enter takes what
        // is offered, Esc leaves.
        adelante(v);
        // The focus may still be in a window behind this one; the key is then sent to the dialog
        // itself, since a modal window is the one that has to receive it.
        QWidget* foco = QApplication::focusWidget();
        if (!foco || foco->window() != &v) foco = &v;
        QTest::keyClick(foco, eleccion < 2 ? Qt::Key_Return : Qt::Key_Escape);
    }
    QApplication::processEvents();
    // The call that opened the window waits until it closes, so it must not stay open whatever the
    // key did. The lot dialog is first left through its own Cancel button, and reject is the last
    // resort for any dialog.
    if (v.isVisible())
        if (auto* d = qobject_cast<QDialog*>(&v)) {
            if (auto* lotes = dynamic_cast<FrmCargaLotesySeries*>(d)) clic(lotes->CmdCancelar);
            if (d->isVisible()) d->reject();
        }
}

void JornadaTest::enLotes(FrmCargaLotesySeries& d, int eleccion, int desplazamiento) {
    ++cuentas_.dialogosLote;
    adelante(d);
    Ui::FlexGrid& g = *d.MSFlexGrid1;
    // The bits after the two that chose what to do pick the row and the quantity. With 4 rows and
    // a value of 33, the row is 1 + 33 % 3 = 1 and the quantity is entry (33 >> 4) & 3 = 2 of the
    // list, "0". These bits overlap those of the action's later dialogs, which is harmless and
    // keeps the day repeatable.
    const std::uint32_t mas = accion_ ? (accion_->dialogos >> ((desplazamiento + 2) % 30)) : 0;
    switch (eleccion) {
        case 1: {
            // A quantity typed into a row, then the dialog accepted.
            if (g.Rows() > 1) {
                const int fila = 1 + int(mas % std::uint32_t(g.Rows() - 1));
                const char* const cantidades[] = {"1", "2", "0", "4"};
                const QString texto = QString::fromLatin1(cantidades[(mas >> 4) & 3u]);
                if (clicCelda(g, fila, FrmCargaLotesySeries::ColCantidad)) {
                    escribe(texto);
                    pulsa(QStringLiteral("Enter"));
                    // A row with neither lot nor serial number is the blank one. Giving it a
                    // quantity other than 0 is the user's own choice, so revisa must not report
                    // that article's movements without a lot. The article stays excused for the
                    // rest of the day.
                    if (g.TextMatrix(fila, 0).trimmed().isEmpty() && g.TextMatrix(fila, 1).trimmed().isEmpty() &&
                        numeroCelda(texto) != 0)
                        blancos_.insert(d.Articulo.trimmed().toUpper());
                }
            }
            [[fallthrough]];
        }
        // F2 accepts what the dialog proposes, or what was typed just above. The key goes to the
        // dialog's focused widget, or to its grid if the focus is in another window.
        case 0: {
            QWidget* foco = QApplication::focusWidget();
            QTest::keyClick(foco && foco->window() == &d ? foco : static_cast<QWidget*>(&g), Qt::Key_F2);
            break;
        }
        case 2: {
            QWidget* foco = QApplication::focusWidget();
            QTest::keyClick(foco && foco->window() == &d ? foco : static_cast<QWidget*>(&g), Qt::Key_Escape);
            break;
        }
        default: clic(d.CmdCancelar); break;
    }
    QApplication::processEvents();
    // Accepting can be refused, for instance over the quantity just typed. The dialog is then
    // cancelled, so that the action goes on.
    if (d.isVisible()) clic(d.CmdCancelar);
    // The lines a save stores are those it holds once its dialogs are closed.
    if (enGrabacion_) QTimer::singleShot(0, qApp, [this] {
            // Once the save has stored and cleared the grid, nothing is left to read.
            if (!enGrabacion_ || !FrmMvFermiat::existe()) return;
            const QStringList ahora = esperadas();
            // An empty reading is not taken: a grid with nothing to store says nothing about the
            // save under way, and would wipe out the rows graba read before F5.
            if (!ahora.isEmpty()) esperadas_ = ahora;
        });
}

// No window's input may run while a save holds the write lock: input that
// reaches any widget then is reported.
bool JornadaTest::eventFilter(QObject* objeto, QEvent* evento) {
    // Installed on the application, this sees the events of every object in its thread, so the
    // cheap test of the event's type comes first and the question to the database last. Releases
    // are not looked at: the presses, double clicks and shortcuts are what start something.
    switch (evento->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Shortcut:
            break;
        default:
            return false;
    }
    // Grabando covers the whole save, including its questions, when input is expected. Only input
    // that comes while the write transaction is open is a failure.
    if (!objeto->isWidgetType() || !FrmMvFermiat::existe() || !FrmMvFermiat::instancia().Grabando) return false;
    if (cruda_.escrituraAbierta())
        falla(QStringLiteral("entrada-en-grabacion"),
              QStringLiteral("una entrada del usuario llegó a ") + objeto->objectName() + QStringLiteral(" (") +
                  QString::fromLatin1(objeto->metaObject()->className()) +
                  QStringLiteral(") con la transacción de escritura de una grabación abierta"));
    // The event is let through in every case: the filter watches, and must not change what the
    // program does under test.
    return false;
}

// ---------------------------------------------------------------- the oracle

// A code as the database stores it in a column of four: a whole number
// right-aligned, anything else left-aligned; compared without case.
static QString codigoDeCuatro(const QString& codigo) {
    // "2" and " 2" both become three spaces and a 2, and "un" becomes "UN" and two spaces, so
    // differences of padding or case do not count. Leading zeros do: "0001" fills the four places
    // and is not the same as "1". Longer codes are left whole.
    const QString t = codigo.trimmed().toUpper();
    bool numero = !t.isEmpty();
    for (const QChar c : t) numero = numero && c.isDigit();
    return numero ? t.rightJustified(4, u' ') : t.leftJustified(4, u' ');
}

QStringList JornadaTest::esperadas(QString* difiere) {
    QStringList out;
    if (difiere) difiere->clear();
    FrmMvFermiat& w = parte();
    Ui::FlexGrid& g = *w.MSFlexGrid2;
    using namespace GrillaParte;
    QString depositoCabecera = w.Campo(QStringLiteral("IdDeposito"))->text().trimmed();
    // A blank depot in the header stands for depot 1, both for the lines that show none and for
    // the comparison with those that do.
    if (depositoCabecera.isEmpty()) depositoCabecera = QStringLiteral("1");
    // An editor open over a cell shows what the cell will hold: the save
    // puts it there first. Another code drops the line's lots.
    const bool editor = !w.txtEdit2->isHidden();
    // Reads a cell as the save will find it. The open editor wins over the cell under it. When the
    // editor holds a different code than its cell, the line's lot lists read as empty, because
    // they belong to the article being replaced; the same code in other capitals keeps them.
    auto celda = [&](int r, int c) {
        if (editor && r == g.Row() && c == g.Col()) return w.txtEdit2->text();
        if (editor && r == g.Row() && g.Col() == ColArticulo && (c == ColClavesLote || c == ColCantidadesLote) &&
            w.txtEdit2->text().trimmed().compare(g.TextMatrix(r, ColArticulo).trimmed(), Qt::CaseInsensitive) != 0)
            return QString();
        return g.TextMatrix(r, c);
    };
    const bool depositoVisible = !g.isColumnHidden(ColDeposito);
    for (int r = g.FixedRows(); r < g.Rows(); ++r) {
        const QString codigo = celda(r, ColArticulo).trimmed();
        if (codigo.isEmpty()) continue;
        // The line's unit and depot as the window shows them. A blank cell
        // (and a depot column that does not show) chooses nothing: the line
        // takes the article's unit and the header's depot. A code being
        // edited completes its line from the article master when it is
        // committed, as any code typed does.
        const QString delMaestro = unidades_.value(codigo.toUpper());
        const bool editandoCodigo = editor && r == g.Row() && g.Col() == ColArticulo;
        QString unidad = editandoCodigo ? QString() : celda(r, ColUnidad).trimmed();
        // For an article not in the master there is nothing to fall back on, so the cell's own
        // text is kept even if an editor is open over the code.
        if (unidad.isEmpty()) unidad = delMaestro.isEmpty() ? g.TextMatrix(r, ColUnidad) : delMaestro;
        QString deposito = editandoCodigo || !depositoVisible ? QString() : celda(r, ColDeposito).trimmed();
        if (deposito.isEmpty()) deposito = depositoCabecera;
        // Every line with a known code is checked by the save, whatever its
        // quantity: one stored in another unit or depot than it shows is
        // refused, and nothing of the report is stored.
        if (difiere && difiere->isEmpty() && !delMaestro.isEmpty()) {
            if (codigoDeCuatro(unidad) != codigoDeCuatro(delMaestro))
                *difiere = QStringLiteral("la línea %1 (%2) muestra la unidad %3 y su artículo es en %4")
                               .arg(r)
                               .arg(codigo, unidad, delMaestro);
            else if (codigoDeCuatro(deposito) != codigoDeCuatro(depositoCabecera))
                *difiere = QStringLiteral("la línea %1 (%2) muestra el depósito %3 y la cabecera el %4")
                               .arg(r)
                               .arg(codigo, deposito, depositoCabecera);
        }
        // The save's check of the code makes a blank quantity 1.
        const QString textoCantidad = celda(r, ColCantidad).trimmed();
        const double cantidad = textoCantidad.isEmpty() ? 1 : numeroCelda(textoCantidad);
        // The packs column counts as a quantity too.
        if (cantidad == 0 && numeroCelda(g.TextMatrix(r, 63)) == 0) continue;
        const QString orden = g.TextMatrix(r, ColOrden);
        // The order cell carries the origin's voucher type in its first four characters and the
        // voucher in the next thirteen: four for the branch, eight for the number and one for the
        // letter. The row stores the two apart.
        const QString tc = orden.mid(0, 4), cpte = orden.mid(4, 13);
        const auto id = qint64(numeroCelda(g.TextMatrix(r, ColLinea)));
        const QStringList claves = itemsDeLista(celda(r, ColClavesLote));
        const QStringList cantidades = itemsDeLista(celda(r, ColCantidadesLote));
        // Without lots the line gives one row for its whole quantity, with the sign turned: an
        // issue of 2 is stored as -2.
        if (claves.isEmpty() || claves.first().trimmed().isEmpty()) {
            out << filaTexto(codigo, -cantidad, unidad, deposito, QString(), QString(), tc, cpte, id);
            continue;
        }
        // With lots the line gives one row for each lot, and the quantity cell no longer matters:
        // keys for L2026-01 and L2026-02 with quantities "|2|1|" give rows of -2 and -1. Pairs
        // with a blank key or a quantity of 0 store nothing. The key holds the lot before the
        // separator and the serial number after it.
        for (int i = 0; i < claves.size(); ++i) {
            const double q = numeroCelda(cantidades.value(i));
            if (claves[i].trimmed().isEmpty() || q == 0) continue;
            out << filaTexto(codigo, -q, unidad, deposito, claves[i].section(Lotes::SeparadorClave, 0, 0),
                             claves[i].section(Lotes::SeparadorClave, 1), tc, cpte, id);
        }
    }
    // graba sorts the stored rows too, so the comparison does not depend on the order of the lines
    // or of the query.
    out.sort();
    return out;
}

void JornadaTest::graba(bool conClicEnConsulta) {
    FrmMvFermiat& w = parte();
    adelante(w);
    // All that is needed to judge the save is read before F5: the last audit ID, the summary, the
    // lot balances, the rows and the date shown. A save that succeeds may clear the window, and
    // afterwards nothing could tell what it held.
    const QString auditoria = idAuditoriaMaxima();
    const QString antes = huella();
    const QHash<QString, double> lotesAntes = saldosLotes();
    QString difiere;
    esperadas_ = esperadas(&difiere);
    // The boxes before this one belong to earlier parts of the action and must not be taken for
    // the save's refusal.
    const std::size_t cajasAntes = dialogos->boxes().size();
    fechaEsperada_ = w.Campo(QStringLiteral("FECHA"))->text();
    const bool habiaConsulta = consulta() != nullptr;
    if (conClicEnConsulta) {
        // The storekeeper clicks "Vaciar" in the lookup while the save runs:
        // the click waits in the queue when F5 is pressed.
        if (FrmConsArticulos* c = consulta(); c && c->isVisible() && c->CmdVaciar->isVisible()) {
            const QPoint centro = c->CmdVaciar->rect().center();
            // Posted, not sent: the press and release stay in the queue until something runs the
            // event loop. If the save did so with its transaction open, the click would reach the
            // button then and eventFilter would report it; otherwise it is delivered after the
            // save.
            QCoreApplication::postEvent(c->CmdVaciar, new QMouseEvent(QEvent::MouseButtonPress, centro,
                                                                      c->CmdVaciar->mapToGlobal(centro),
                                                                      Qt::LeftButton, Qt::LeftButton, {}));
            QCoreApplication::postEvent(c->CmdVaciar, new QMouseEvent(QEvent::MouseButtonRelease, centro,
                                                                      c->CmdVaciar->mapToGlobal(centro),
                                                                      Qt::LeftButton, Qt::NoButton, {}));
            preguntaVaciar_ = true;
        }
    }
    // Up only while F5 is being handled, so that enLotes reads the lines again for dialogs opened
    // by the save and not for those of other steps.
    enGrabacion_ = true;
    QWidget* foco = QApplication::focusWidget();
    QTest::keyClick(foco && foco->window() == &w ? foco : static_cast<QWidget*>(&w), Qt::Key_F5);
    enGrabacion_ = false;
    // Delivers what is still queued, the posted click on the button among it, before the result is
    // looked at.
    QApplication::processEvents();

    // The audit tells what happened, not the window: a new row of type PE means that a report was
    // stored, and none means that the save was refused or abandoned.
    const QStringList nuevas = cruda_.filas(
        QStringLiteral("SELECT TRIM(IdComprobante), Tipo_accion FROM V_MV_CPTEAcciones WHERE TC = 'PE' AND ID > ") +
        auditoria + QStringLiteral(" ORDER BY ID"));
    if (nuevas.isEmpty()) {
        ++cuentas_.rechazados;
        if (!difiere.isEmpty()) ++cuentas_.otraUnidadODeposito;
        // A refusal for a line's unit or depot only when a line showed one
        // that is not stored.
        const auto& cajas = dialogos->boxes();
        for (std::size_t i = cajasAntes; difiere.isEmpty() && i < cajas.size(); ++i)
            if (cajas[i].text.contains(QStringLiteral("pero el parte se graba en")))
                falla(QStringLiteral("otra-unidad-o-deposito"),
                      QStringLiteral("la grabación se rechazó con «") + cajas[i].text +
                          QStringLiteral("» y cada línea mostraba la unidad de su artículo y el depósito de la "
                                         "cabecera"));
        // Refused or abandoned: nothing of it is stored.
        const QString despues = huella();
        if (despues != antes)
            falla(QStringLiteral("grabacion-rechazada-guarda"),
                  QStringLiteral("una grabación que no se hizo cambió la base: antes ") + antes +
                      QStringLiteral(", después ") + despues);
        return;
    }
    // One F5 may store one report. Two audit rows would mean that the save ran twice, and
    // comparing the rows of either would only blur that failure.
    if (nuevas.size() > 1) {
        falla(QStringLiteral("grabacion-doble"), QStringLiteral("un F5 grabó más de un parte: ") + nuevas.join(u", "));
        return;
    }
    const QString id = nuevas.first().section(u'|', 0, 0);
    if (!difiere.isEmpty())
        falla(QStringLiteral("otra-unidad-o-deposito"),
              QStringLiteral("el parte ") + id + QStringLiteral(" se guardó y ") + difiere);
    // The audit marks a correction with M; anything else is counted as a new report.
    ++(nuevas.first().section(u'|', 1, 1) == u"M" ? cuentas_.corregidos : cuentas_.nuevos);
    QStringList guardadas;
    QSet<QString> fechas;
    for (const QString& f : cruda_.filas(
             QStringLiteral("SELECT IdArticulo, Cantidad, IdUnidad, IdDeposito, NroLote, NroSerie, TC_Origen, "
                            "IdComprobante_Origen, IFNULL(Id_Origen, 0), substr(Fecha, 1, 10) FROM V_MV_STOCK WHERE "
                            "TC = 'PE' AND IdComprobante = '") +
             id + QStringLiteral("' AND IdComplemento = 0"))) {
        // The fields come in the order of the query, c[0] to c[9]. The origin's line is 0 where it
        // is null, which matches what an empty line cell gives in esperadas. Only rows with
        // IdComplemento 0 are read: those are the ones the grid's lines are compared with.
        const QStringList c = f.split(u'|');
        guardadas << filaTexto(c[0], c[1].toDouble(), c[2], c[3], c[4], c[5], c[6], c[7], c[8].toLongLong());
        // Kept as a set: all the rows of a report should carry the one date the header showed, and
        // each different date found is compared with it.
        fechas.insert(c[9]);
    }
    guardadas.sort();
    if (guardadas != esperadas_)
        falla(QStringLiteral("filas-guardadas"),
              QStringLiteral("el parte ") + id + QStringLiteral(" guardó\n    ") + guardadas.join(QStringLiteral("\n    ")) +
                  QStringLiteral("\n  y la ventana mostraba al grabar\n    ") +
                  esperadas_.join(QStringLiteral("\n    ")));
    const QDate fecha = fechaDeCaja(fechaEsperada_);
    for (const QString& f : std::as_const(fechas))
        if (QDate::fromString(f, QStringLiteral("yyyy-MM-dd")) != fecha)
            falla(QStringLiteral("fecha-guardada"), QStringLiteral("el parte ") + id + QStringLiteral(" se guardó con fecha ") +
                                                        f + QStringLiteral(" y la cabecera mostraba ") + fechaEsperada_);
    // No lot or serial number taken below zero by this save.
    const QHash<QString, double> lotesDespues = saldosLotes();
    for (auto it = lotesDespues.cbegin(); it != lotesDespues.cend(); ++it) {
        const double antesLote = lotesAntes.value(it.key());
        // Both conditions are needed. A lot already at -2 that this save left alone is not its
        // doing; one that went from 1 to -1 is, and so is one that had no balance, read as 0, and
        // now stands at -1. The small margin absorbs rounding in the sums.
        if (it.value() < -1e-6 && it.value() < antesLote - 1e-6)
            falla(QStringLiteral("lote-bajo-cero"), QStringLiteral("la grabación del parte ") + id +
                                                        QStringLiteral(" llevó ") + it.key() +
                                                        QStringLiteral(" de %1 a %2").arg(antesLote).arg(it.value()));
    }
    // The other workstation's notice only when another workstation saved.
    for (const auto& b : dialogos->boxes())
        if (b.text.startsWith(QStringLiteral("Otra terminal grabó")) && !otraEstacionGrabo_)
            falla(QStringLiteral("aviso-otra-terminal"),
                  QStringLiteral("sin otra estación, el parte ") + id + QStringLiteral(" avisó: ") + b.text);
    // Cleared only by a save that went through. After a refused one the function has already
    // returned, so the other workstation's report still explains a notice at the next attempt.
    otraEstacionGrabo_ = false;
    (void)habiaConsulta;
}

void JornadaTest::numero(const Accion& a) {
    FrmMvFermiat& w = parte();
    Ui::TextBox* sucursal = w.Campo(QStringLiteral("SUCURSAL"));
    if (!usable(sucursal)) return;
    auto idCabecera = [&w] {
        // Builds the number as the database stores it: branch 1, number 25 and letter x give
        // "000100000025X", four digits, eight digits and the letter.
        return QStringLiteral("%1%2%3")
            .arg(w.Campo(QStringLiteral("SUCURSAL"))->text().trimmed().rightJustified(4, u'0'),
                 w.Campo(QStringLiteral("NUMERO"))->text().trimmed().rightJustified(8, u'0'),
                 w.Campo(QStringLiteral("LETRA"))->text().trimmed().toUpper());
    };
    // The header of the stored report already on screen is the storekeeper's
    // to change: its number passed again keeps what was changed.
    const QString yaCargado = w.Modifica ? idCabecera() : QString();
    cajaCabecera("SUCURSAL", QString::number(a.a));
    // Enter in one box is expected to lead to the next, branch, number, letter. If the focus went
    // elsewhere the number was not accepted, and typing on would fill some other box, so the
    // action ends there.
    if (QApplication::focusWidget() != w.Campo(QStringLiteral("NUMERO"))) return;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    escribe(QString::number(a.b));
    pulsa(QStringLiteral("Enter"));
    if (QApplication::focusWidget() != w.Campo(QStringLiteral("LETRA"))) return;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    escribe(a.texto);
    pulsa(QStringLiteral("Enter"));
    // Modifica is set when the window is correcting a stored report. For a number that is not
    // stored there is no header to compare.
    if (!w.Modifica) return;
    // A stored report's number brings its header back: its date is what
    // the storekeeper sees and what its correction keeps.
    const QString id = idCabecera();
    if (id == yaCargado) return;
    const QString guardada = cruda_.valor(
        QStringLiteral("SELECT substr(MIN(Fecha), 1, 10) FROM V_MV_STOCK WHERE TC = 'PE' AND IdComplemento = 0 AND "
                       "IdComprobante = '") +
        id + u'\'');
    // No stock rows under that number, so there is no stored date to hold the header to.
    if (guardada.isEmpty()) return;
    const QDate enCaja = fechaDeCaja(w.Campo(QStringLiteral("FECHA"))->text());
    if (QDate::fromString(guardada, QStringLiteral("yyyy-MM-dd")) != enCaja)
        falla(QStringLiteral("fecha-de-correccion"),
              QStringLiteral("el parte guardado ") + id + QStringLiteral(" es del ") + guardada +
                  QStringLiteral(", y su número trajo a la cabecera la fecha ") +
                  w.Campo(QStringLiteral("FECHA"))->text());
}

// The lines a tick brought show what each supply line may still issue:
// what it asks for less what was issued against it (and not given back),
// the report being corrected left out.
void JornadaTest::aplicables(const QSet<QString>& antes) {
    FrmMvFermiat& w = parte();
    Ui::FlexGrid& g = *w.MSFlexGrid2;
    // Empty when a new report is being typed. As no stored report has an empty number, the query
    // then leaves none out.
    const QString propio = w.Modifica ? QStringLiteral("%1%2%3")
                                            .arg(w.Campo(QStringLiteral("SUCURSAL"))->text().trimmed().rightJustified(4, u'0'),
                                                 w.Campo(QStringLiteral("NUMERO"))->text().trimmed().rightJustified(8, u'0'),
                                                 w.Campo(QStringLiteral("LETRA"))->text().trimmed().toUpper())
                                      : QString();
    for (int r = g.FixedRows(); r < g.Rows(); ++r) {
        const QString orden = g.TextMatrix(r, GrillaParte::ColOrden);
        const auto linea = qint64(numeroCelda(g.TextMatrix(r, GrillaParte::ColLinea)));
        // Only lines that Space has just brought are checked. Those already in the grid may have
        // been filled under earlier conditions, and a line number of 0 or less means that the line
        // comes from no order.
        if (linea <= 0 || antes.contains(orden + u'|' + g.TextMatrix(r, GrillaParte::ColLinea))) continue;
        // Returns what the line asks for and its net issue: issues are stored as negative
        // quantities, hence the turned sign, and what other vouchers gave back against those rows
        // is taken off. Voided rows do not count.
        const QString fila = cruda_.filas(
            QStringLiteral("SELECT i.Cantidad, IFNULL((SELECT -SUM(s.Cantidad) - IFNULL(SUM((SELECT SUM(d.Cantidad) FROM "
                           "V_MV_STOCK d WHERE d.TC <> 'PE' AND d.TC_Origen = 'PE' AND d.Anulado = 0 AND d.Id_Origen = "
                           "s.ID)), 0) FROM V_MV_STOCK s WHERE s.TC = 'PE' AND s.Anulado = 0 AND s.Cantidad < 0 AND "
                           "s.TC_Origen = 'OT' AND s.Id_Origen = i.id AND s.IdComprobante_Origen = i.IDCOMPROBANTE AND "
                           "NOT (s.IdComprobante = '%1' AND s.IdComplemento = 0)), 0) FROM V_MV_CpteInsumos i WHERE i.id = %2")
                .arg(propio)
                .arg(linea)).value(0);
        if (fila.isEmpty()) continue;
        // Neither the issued amount nor the result may fall below 0. A line asking for 4 with 3
        // issued and 1 given back has a net issue of 2 and shows 2; one with more given back than
        // issued shows 4, not more.
        const double esperado = std::max(0.0, fila.section(u'|', 0, 0).toDouble() - std::max(0.0, fila.section(u'|', 1, 1).toDouble()));
        const double mostrado = numeroCelda(g.TextMatrix(r, GrillaParte::ColAplicable));
        if (std::abs(mostrado - esperado) > 1e-6)
            falla(QStringLiteral("aplicable"),
                  QStringLiteral("la línea %1 de la orden %2 muestra aplicable %3; pide y entregó (pedido|neto) %4")
                      .arg(linea)
                      .arg(orden.trimmed(), g.TextMatrix(r, GrillaParte::ColAplicable), fila));
    }
}

void JornadaTest::traza(int indice, const Accion& a) {
    FrmMvFermiat& w = parte();
    Ui::FlexGrid& g = *w.MSFlexGrid2;
    QString foco = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QStringLiteral("-");
    // A header box is told by its data field, which is the name the actions use; the cell editor
    // keeps its object name.
    if (auto* caja = qobject_cast<Ui::TextBox*>(QApplication::focusWidget()); caja && caja != w.txtEdit2)
        foco = caja->DataField();
    dice(QStringLiteral("  %1: %2\n     foco %3, celda (%4, %5)%6, cajas: %7")
             .arg(indice)
             .arg(a.describe(), foco)
             .arg(g.Row())
             .arg(g.Col())
             .arg(w.txtEdit2->isHidden() ? QString() : QStringLiteral(" editor \"") + w.txtEdit2->text() + u'"',
                  dialogos->texts().join(QStringLiteral(" / "))));
    if (FrmConsArticulos* c = consulta()) {
        QStringList cesta;
        for (int r = 1; r < c->MSFlexGrid2->Rows(); ++r)
            cesta << c->MSFlexGrid2->TextMatrix(r, 0).trimmed() + u'|' + c->MSFlexGrid2->TextMatrix(r, 7);
        dice(QStringLiteral("     cesta%1: %2").arg(c->txtEdit2->isHidden() ? QString() : QStringLiteral(" (editor \"") + c->txtEdit2->text() + QStringLiteral("\")"), cesta.join(u", ")));
    }
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        if (!g.TextMatrix(r, 0).isEmpty())
            dice(QStringLiteral("     %1: %2 %3 %4 cant %5 lotes %6").arg(r).arg(g.TextMatrix(r, 0), g.TextMatrix(r, 5),
                                                                          g.TextMatrix(r, 6), g.TextMatrix(r, 7),
                                                                          g.TextMatrix(r, 21).replace(Lotes::SeparadorClave, u'/')));
}

void JornadaTest::devuelve(const Accion& a) {
    FrmConsArticulos* c = consulta();
    if (!c || !c->isVisible()) return;
    // The lookup must be in front, as F2 is answered by the window that has the keys.
    adelante(*c);
    const QStringList antes = lineasDelParte();
    if (a.a == 0) {
        // As the window system delivers it: the release already waits
        // while the press hands the basket back.
        QWidget* foco = QApplication::focusWidget();
        if (!foco || foco->window() != c) foco = c;
        QCoreApplication::postEvent(foco, new QKeyEvent(QEvent::KeyRelease, Qt::Key_F2, Qt::NoModifier));
        QTest::keyPress(foco, Qt::Key_F2);
    } else {
        clic(c->CmdAceptaCierra);
    }
    // A closed window that asked to be deleted later lives until this event is delivered. Without
    // it existe could still answer yes for a lookup that has gone.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Still on screen means that the basket was not handed back. What was done in it keeps
    // counting for the next attempt, so the lists are not cleared.
    if (FrmConsArticulos::existe() && consulta()->isVisible()) return;
    ++cuentas_.devoluciones;
    // The basket was handed back: every line the report had stays unless
    // it was removed in the basket.
    if (!vaciada_) {
        QStringList despues = lineasDelParte();
        for (const QString& l : antes) {
            // Told by code alone: if a code stood on two lines and one was removed in the basket,
            // neither is checked, since the basket does not tell which of them went.
            if (quitadas_.contains(l.section(u'|', 0, 0))) continue;
            // Each match is taken out of the list, so two equal lines before need two after. The
            // order of the lines does not matter, and lines that the basket added are simply left
            // over.
            if (!despues.removeOne(l))
                falla(QStringLiteral("devolucion-pierde-lineas"),
                      QStringLiteral("la devolución de la cesta quitó del parte la línea ") + l +
                          QStringLiteral(" que no se quitó en la cesta; antes ") + antes.join(u", ") +
                          QStringLiteral("; después ") + lineasDelParte().join(u", "));
        }
    }
    quitadas_.clear();
    agregadas_.clear();
    vaciada_ = false;
}

void JornadaTest::otraEstacion(int articulo) {
    QProcess p;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    // The child works on the walker's own data folder, which is what makes it a second workstation
    // of the same company. It is this same executable, started with --estacion.
    entorno.insert(QStringLiteral("FERMIAT_DATA"), base().folder());
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(entorno);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--estacion"), QString::number(articulo)});
    // A program that could not start ends here as well, not just one that takes longer than 150
    // seconds. The kill is followed by a wait, so that the child no longer holds the database when
    // the walk goes on.
    if (!p.waitForFinished(150000)) {
        p.kill();
        p.waitForFinished();
        falla(QStringLiteral("otra-estacion"), QStringLiteral("la otra estación no terminó"));
        return;
    }
    const QString salida = QString::fromUtf8(p.readAll());
    if (p.exitCode() != 0)
        falla(QStringLiteral("otra-estacion"), QStringLiteral("la otra estación falló:\n") + salida);
    // The words come from the test EstacionJornada at the end of its save; both places must agree.
    // They are looked for even after a failed exit, because a stored report explains the notice at
    // the next save whatever happened later.
    if (salida.contains(QStringLiteral("GRABADO SI"))) {
        otraEstacionGrabo_ = true;
        ++cuentas_.estaciones;
    }
}

// ---------------------------------------------------------------- one action

void JornadaTest::ejecuta(const Accion& a) {
    FrmMvFermiat& w = parte();
    // Looked up once, before the action. It is null when the lookup is closed, and steps that may
    // open or close it ask consulta again afterwards.
    FrmConsArticulos* c = consulta();
    switch (a.tipo) {
        case Tipo::CabeceraEntera:
            adelante(w);
            cajaCabecera("IdDeposito", QString::number(a.a));
            cajaCabecera("IdMotivoStock", QStringLiteral("1"));
            cajaCabecera("IdTecnico", QString::number(a.b));
            clic(w.CmdBuscar);
            break;
        case Tipo::Fecha: {
            adelante(w);
            // A text such as "-3" means three days before today, written in the short form of the
            // settings in force. Anything else is typed as it is, valid date or not.
            const QString texto = a.texto.startsWith(u'-')
                                      ? Regional::TextoFechaCorta(QDate::currentDate().addDays(-a.texto.mid(1).toInt()))
                                      : a.texto;
            cajaCabecera("FECHA", texto);
            break;
        }
        case Tipo::Numero:
            adelante(w);
            numero(a);
            break;
        case Tipo::CodigoCabecera: {
            adelante(w);
            const char* const campos[] = {"IdDeposito", "IdMotivoStock", "IdTecnico"};
            cajaCabecera(campos[a.a % 3], a.texto);
            break;
        }
        case Tipo::Buscar:
            adelante(w);
            if (usable(w.CmdBuscar))
                clic(w.CmdBuscar);
            else if (QWidget* foco = QApplication::focusWidget())
                QTest::keyClick(foco, Qt::Key_B, Qt::AltModifier);
            break;
        case Tipo::MarcaOrden: {
            adelante(w);
            Ui::ListView& lista = *w.lvwDB;
            const int cuantas = lista.ListItems().Count();
            if (!usable(&lista) || cuantas == 0) break;
            // The box for whole orders is clicked only when it is not yet as the action wants it,
            // because a click turns it over.
            if ((w.ChkCompleta->Value() == Ui::CheckBox::vbChecked) != (a.b != 0)) clic(w.ChkCompleta);
            QTreeWidgetItem* item = lista.ListItems().Item(1 + a.a % cuantas).item();
            lista.scrollToItem(item);
            const QRect fila = lista.visualItemRect(item);
            // The click lands three quarters into the first column, towards its right end, to
            // select the order and give the list the focus. The tick itself is left to Space
            // below.
            const int x = lista.header()->sectionViewportPosition(0) + lista.columnWidth(0) * 3 / 4;
            QTest::mouseClick(lista.viewport(), Qt::LeftButton, {}, QPoint(x, fila.center().y()));
            QSet<QString> antes;
            Ui::FlexGrid& g = *w.MSFlexGrid2;
            // Taken after the click and just before Space, so that aplicables checks the lines
            // this tick brings and no others. Order and line together name a supply line.
            for (int r = g.FixedRows(); r < g.Rows(); ++r) antes.insert(g.TextMatrix(r, GrillaParte::ColOrden) + u'|' + g.TextMatrix(r, GrillaParte::ColLinea));
            if (QApplication::focusWidget() == &lista) QTest::keyClick(&lista, Qt::Key_Space);
            aplicables(antes);
            break;
        }
        case Tipo::Linea: {
            adelante(w);
            Ui::FlexGrid& g = *w.MSFlexGrid2;
            if (!usable(&g)) break;
            int fila = -1;
            // With 3 the code is typed over any row, which may hold a line already. The other
            // values look for the first empty row.
            if (a.a == 3 && g.Rows() > 2) {
                fila = g.FixedRows() + a.b % (g.Rows() - g.FixedRows());
            } else {
                for (int r = g.FixedRows(); r < g.Rows(); ++r)
                    if (g.TextMatrix(r, 0).isEmpty()) {
                        fila = r;
                        break;
                    }
                // Every row holds a line: Insert on the last one makes an empty row.
                if (fila < 0 && clicCelda(g, g.Rows() - 1, GrillaParte::ColArticulo)) {
                    pulsa(QStringLiteral("Insert"));
                    // Insert puts the new row above the current one. With rows 0 to 4 and the last
                    // one current, there are 6 afterwards and the empty one is row 4, that is 6 -
                    // 2. If it is not empty there, the action gives up.
                    if (g.TextMatrix(g.Rows() - 2, 0).isEmpty()) fila = g.Rows() - 2;
                }
            }
            if (fila < 0) break;
            if (!clicCelda(g, fila, GrillaParte::ColArticulo)) break;
            escribe(a.texto);
            for (const QString& t : a.teclas) {
                // Not a key but a click on the quantity of the same line, to leave the code's cell
                // with the mouse instead of the keyboard. It stands among the keys so that it can
                // come at any point in their order.
                if (t == u"ClicCantidad")
                    clicCelda(g, fila, GrillaParte::ColCantidad);
                else
                    pulsa(t);
            }
            break;
        }
        // Sent wherever the focus happens to be, without bringing any window forward. That is the
        // point: keys arrive in states that the other actions do not lead to.
        case Tipo::Tecla: pulsa(a.texto); break;
        case Tipo::ClicCelda: {
            adelante(w);
            Ui::FlexGrid& g = *w.MSFlexGrid2;
            if (g.Rows() > g.FixedRows())
                clicCelda(g, g.FixedRows() + a.a % (g.Rows() - g.FixedRows()), a.b, !a.texto.isEmpty());
            break;
        }
        case Tipo::Borrador: {
            adelante(w);
            const bool abierta = c != nullptr;
            // Copied before the button is pressed, so the check below works on what had been added
            // up to then, even if a box answered on the way empties the list.
            const QStringList propias = agregadas_;
            // Mostly, a refused edit still open in the report is left first.
            if (a.a != 0 && !w.txtEdit2->isHidden()) {
                QTest::keyClick(w.txtEdit2, Qt::Key_Escape);
                QApplication::processEvents();
            }
            if (usable(w.CmdBorrador))
                clic(w.CmdBorrador);
            else if (QWidget* foco = QApplication::focusWidget())
                QTest::keyClick(foco, Qt::Key_B, Qt::AltModifier);
            if (FrmConsArticulos* ahora = consulta()) {
                adelante(*ahora);
                pestanaCesta(*ahora);
                if (abierta) {
                    // Brought forward again, the basket keeps what was done in it.
                    QStringList cesta = lineasDeCesta();
                    for (const QString& codigo : propias)
                        if (!cesta.removeOne(codigo))
                            falla(QStringLiteral("borrador-de-nuevo"),
                                  QStringLiteral("\"&Borrador\" con la consulta abierta quitó de la cesta ") + codigo +
                                      QStringLiteral(", agregado en ella"));
                } else {
                    // A lookup opened just now has a new basket, so nothing done in an earlier one
                    // may excuse or demand lines of it.
                    quitadas_.clear();
                    agregadas_.clear();
                    vaciada_ = false;
                }
            }
            break;
        }
        case Tipo::CestaAgrega: {
            if (!c || !c->isVisible()) break;
            adelante(*c);
            pestanaCesta(*c);
            Ui::FlexGrid& g = *c->MSFlexGrid2;
            const int antes = lineasDeCesta().size();
            // New articles go into the last row, which has to be empty; typing over a line that is
            // there would be a change, not an addition.
            if (!clicCelda(g, g.Rows() - 1, 0)) break;
            if (!g.TextMatrix(g.Rows() - 1, 0).isEmpty()) break;
            escribe(a.texto);
            pulsa(QStringLiteral("Enter"));
            // Column 7 is the quantity. The cell moves there when the code is accepted; if it did
            // not, the quantity is not typed, as it would land on the code.
            if (g.Col() == 7) {
                escribe(a.teclas.value(0));
                pulsa(QStringLiteral("Enter"));
            }
            // The code counts as added only if the basket really grew, so a refused one is not
            // looked for later. It is kept in capitals, like the codes lineasDeCesta returns.
            if (lineasDeCesta().size() > antes) agregadas_ << a.texto.toUpper();
            break;
        }
        case Tipo::CestaCambia: {
            if (!c || !c->isVisible()) break;
            adelante(*c);
            pestanaCesta(*c);
            Ui::FlexGrid& g = *c->MSFlexGrid2;
            if (g.Rows() <= 1) break;
            if (!clicCelda(g, 1 + a.a % (g.Rows() - 1), 7)) break;
            escribe(a.texto);
            pulsa(QStringLiteral("Enter"));
            break;
        }
        case Tipo::CestaQuita: {
            if (!c || !c->isVisible()) break;
            adelante(*c);
            pestanaCesta(*c);
            Ui::FlexGrid& g = *c->MSFlexGrid2;
            if (g.Rows() <= 1) break;
            const int fila = 1 + a.a % (g.Rows() - 1);
            const QString codigo = g.TextMatrix(fila, 0).trimmed().toUpper();
            if (!clicCelda(g, fila, 0)) break;
            // Noted before the key is pressed, so that devuelve excuses the code even if the
            // removal asks a question. Only one entry is taken from the added ones, as the same
            // code may have been added twice.
            quitadas_ << codigo;
            agregadas_.removeOne(codigo);
            pulsa(QStringLiteral("Delete"));
            break;
        }
        case Tipo::Vaciar:
            if (!c || !c->isVisible()) break;
            adelante(*c);
            pestanaCesta(*c);
            // Armed before the click, because the question is answered by responde while the click
            // is still being handled.
            preguntaVaciar_ = true;
            clic(c->CmdVaciar);
            if (vaciada_) agregadas_.clear();
            break;
        case Tipo::SeleccionNombre:
        case Tipo::SeleccionLista: {
            if (!c || !c->isVisible()) break;
            adelante(*c);
            pestanaCesta(*c);
            Ui::TextBox* nombre = c->Campo(QStringLiteral("NOMBRE"));
            if (!usable(nombre)) break;
            QTest::mouseClick(nombre, Qt::LeftButton);
            if (QApplication::focusWidget() != nombre) break;
            // A selection chosen by name can replace what the basket holds, so Borrador must no
            // longer insist on the codes added before it.
            agregadas_.clear();
            if (a.tipo == Tipo::SeleccionNombre) {
                QTest::keyClick(nombre, Qt::Key_A, Qt::ControlModifier);
                escribe(QStringLiteral("Service 10.000 km"));
                pulsa(a.a ? QStringLiteral("Tab") : QStringLiteral("Enter"));
            } else {
                // Set before F5, as the list opens and is answered inside that key press. It
                // filters by typing and takes the result with Enter.
                modalPropio_ = [](QWidget& lista) {
                    if (auto* buscar = lista.findChild<QLineEdit*>(QStringLiteral("txtBuscar"))) {
                        QTest::keyClicks(buscar, QStringLiteral("service"));
                        QTest::keyClick(buscar, Qt::Key_Return);
                    }
                };
                QTest::keyClick(nombre, Qt::Key_F5);
                // If no list opened, the handler is still waiting. Left there, it would take over
                // the next modal window, whatever that is.
                modalPropio_ = nullptr;
            }
            break;
        }
        case Tipo::Devuelve: devuelve(a); break;
        case Tipo::CierraConsulta:
            if (!c || !c->isVisible()) break;
            adelante(*c);
            clic(c->CmdCancelar);
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (!consulta()) {
                quitadas_.clear();
                agregadas_.clear();
                vaciada_ = false;
            }
            break;
        case Tipo::ActivaParte: adelante(w); break;
        case Tipo::Graba: graba(false); break;
        case Tipo::ClicEnGrabacion: graba(true); break;
        case Tipo::Cancela:
        case Tipo::Nuevo: {
            adelante(w);
            QWidget* foco = QApplication::focusWidget();
            QTest::keyClick(foco && foco->window() == &w ? foco : static_cast<QWidget*>(&w),
                            a.tipo == Tipo::Cancela ? Qt::Key_F9 : Qt::Key_F2);
            break;
        }
        case Tipo::Consulta: pulsa(QStringLiteral("F3")); break;
        case Tipo::Corrige: {
            // What the last refusal named: a line whose lots were not chosen
            // gets its quantity again; a cell's editor a plain value, or its
            // line goes when its code or unit was refused; a header box a
            // plain value.
            adelante(w);
            Ui::FlexGrid& g = *w.MSFlexGrid2;
            static const QRegularExpression deLinea(QStringLiteral("de la línea (\\d+)"));
            const QRegularExpressionMatch m = deLinea.match(ultimaCaja_);
            QWidget* foco = QApplication::focusWidget();
            if (m.hasMatch()) {
                // The number in the message is used as the grid's row: "de la línea 3" clicks row
                // 3. A row that is not there any more is not clicked, and nothing is typed.
                if (clicCelda(g, m.captured(1).toInt(), GrillaParte::ColCantidad)) {
                    escribe(a.texto.size() == 1 ? a.texto : QStringLiteral("1"));
                    pulsa(QStringLiteral("Enter"));
                }
            } else if (!w.txtEdit2->isHidden()) {
                if (g.Col() == GrillaParte::ColCantidad) {
                    QTest::keyClick(w.txtEdit2, Qt::Key_A, Qt::ControlModifier);
                    escribe(QStringLiteral("1"));
                    pulsa(QStringLiteral("Enter"));
                } else {
                    pulsa(QStringLiteral("Escape"));
                    // Delete is pressed only once Esc has given the focus back to the grid. In an
                    // editor that is still open it would delete a character and not the line.
                    if (QApplication::focusWidget() == &g) pulsa(QStringLiteral("Delete"));
                }
            } else if (auto* caja = qobject_cast<Ui::TextBox*>(foco); caja && caja->window() == &w) {
                QTest::keyClick(caja, Qt::Key_A, Qt::ControlModifier);
                escribe(caja->DataField().compare(QStringLiteral("FECHA"), Qt::CaseInsensitive) == 0
                            ? Regional::TextoFechaCorta(QDate::currentDate().addDays(-3))
                            : QStringLiteral("1"));
                pulsa(QStringLiteral("Enter"));
            }
            break;
        }
        case Tipo::OtroPrograma: {
            struct Ajuste {
                const char* articulo;
                const char* lote;
                const char* descripcion;
                const char* unidad;
                double costo;
            };
            const Ajuste ajustes[] = {
                {"ACEITE-15W40", "L2026-01", "Aceite 15W40", "LT", 5100},
                {"ACEITE-15W40", "L2026-02", "Aceite 15W40", "LT", 5100},
                {"ACEITE-15W40", "L2026-03", "Aceite 15W40", "LT", 5150},
                {"SELLADOR-300", "S-118", "Sellador siliconado 300 ml", "UN", 2300},
                {"                     4711", "", "Filtro de aceite", "UN", 1250.5},
                {"CABLE-2.5", "", "Cable unipolar 2,5 mm", "MT", 310.25},
            };
            // The action's number picks one of the six adjustments and its second value is the
            // quantity. The purely numeric code is written with its leading blanks, as the table
            // keeps it, while the letters of the others start at the left.
            const Ajuste& aj = ajustes[a.a % 6];
            ajusteDeOtroPrograma(base().conexion(), QString::fromLatin1(aj.articulo), QString::fromLatin1(aj.lote),
                                 a.b, {QString::fromUtf8(aj.descripcion), QString::fromLatin1(aj.unidad), aj.costo});
            break;
        }
        case Tipo::OtraEstacion: otraEstacion(a.a); break;
    }
    // Late events, such as the posted click of a save, run here while preguntaVaciar_ is still up,
    // so a Yes to their question is counted. Windows waiting to be deleted go next, so revisa does
    // not find them. Only then is the flag lowered; another order would lose the emptying.
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    preguntaVaciar_ = false;
}

// ---------------------------------------------------------------- the checks of every step

void JornadaTest::revisa() {
    // The current cell and any open editor lie in a column the storekeeper sees.
    auto celdaVisible = [this](Ui::FlexGrid& g, Ui::TextBox& editor, const char* ventana) {
        // A grid out of sight or disabled takes no keys, and one without focus or editor is not
        // where the user is working, so the current cell matters in neither case.
        if (!g.isVisible() || !g.isEnabled()) return;
        if (!g.hasFocus() && editor.isHidden()) return;
        const int col = g.Col();
        if (g.ColWidth(col) <= 0 || g.isColumnHidden(col))
            falla(QStringLiteral("columna-oculta"),
                  QStringLiteral("en %1 la celda actual (%2, %3) está en una columna que no se ve%4")
                      .arg(QString::fromLatin1(ventana))
                      .arg(g.Row())
                      .arg(col)
                      .arg(editor.isHidden() ? QString() : QStringLiteral(", con su editor abierto")));
    };
    if (FrmMvFermiat::existe()) celdaVisible(*parte().MSFlexGrid2, *parte().txtEdit2, "el parte");
    if (FrmConsArticulos* c = consulta()) celdaVisible(*c->MSFlexGrid2, *c->txtEdit2, "la cesta");

    // No box shows a technical error.
    static const QRegularExpression tecnico(
        QStringLiteral("error \\d|Overflow|no such|constraint|syntax error|database is locked|near \"|NOT NULL|"
                       "datatype mismatch|Runtime|SQL logic|out of memory|unrecognized|Type mismatch|"
                       "Invalid procedure|Subscript out of range|Division by zero|Object variable|QVariant|SQLITE"),
        QRegularExpression::CaseInsensitiveOption);
    const auto& cajas = dialogos->boxes();
    // Starts after the boxes already looked at, so each is judged once. Titles count as much as
    // texts. The pattern holds fragments of database, Qt and run-time messages that a storekeeper
    // should not meet.
    for (std::size_t i = cajasRevisadas_; i < cajas.size(); ++i)
        if (tecnico.match(cajas[i].text).hasMatch() || tecnico.match(cajas[i].title).hasMatch())
            falla(QStringLiteral("error-tecnico"), QStringLiteral("una caja muestra un error técnico: \"") +
                                                       cajas[i].title + QStringLiteral("\": ") + cajas[i].text);
    cajasRevisadas_ = cajas.size();

    // The balances equal the movements.
    QStringList f = cruda_.filas(QStringLiteral(
        "SELECT b.IDARTICULO, b.IDDEPOSITO, b.EQUIVALENCIA, b.STOCK FROM STK_SALDOS_UNIDADES b WHERE ABS(b.STOCK - "
        "IFNULL((SELECT ROUND(SUM(IFNULL(m.Cantidad, 0)), 6) FROM V_MV_STOCK m WHERE m.Anulado = 0 AND m.IdArticulo "
        "= b.IDARTICULO AND m.IdDeposito IS b.IDDEPOSITO AND m.IdUnidad IS b.EQUIVALENCIA), 0)) > 0.000001"));
    // The same for lots and serial numbers. Movements may hold blanks where the balance has null,
    // so blanks are turned into null before the comparison.
    f << cruda_.filas(QStringLiteral(
        "SELECT b.IDARTICULO, b.IDDEPOSITO, b.NROLOTE, b.NROSERIE, b.CANTIDAD FROM STK_SERIES_Y_LOTES b WHERE "
        "ABS(b.CANTIDAD - IFNULL((SELECT ROUND(SUM(IFNULL(m.Cantidad, 0)), 6) FROM V_MV_STOCK m WHERE m.Anulado = 0 "
        "AND m.IdArticulo = b.IDARTICULO AND m.IdDeposito IS b.IDDEPOSITO AND NULLIF(RTRIM(m.NroLote), '') IS "
        "b.NROLOTE AND NULLIF(RTRIM(m.NroSerie), '') IS b.NROSERIE AND NULLIF(RTRIM(m.IdPosicion), '') IS "
        "b.IDPOSICION), 0)) > 0.000001"));
    // The two queries above start from balances that exist. This one finds the movements that have
    // no balance row at all, which they cannot see.
    f << cruda_.filas(QStringLiteral(
        "SELECT m.IdArticulo, m.IdDeposito, m.IdUnidad FROM V_MV_STOCK m WHERE m.Anulado = 0 AND m.IdArticulo IS NOT "
        "NULL AND NOT EXISTS (SELECT 1 FROM STK_SALDOS_UNIDADES b WHERE b.IDARTICULO = m.IdArticulo AND "
        "b.IDDEPOSITO IS m.IdDeposito AND b.EQUIVALENCIA IS m.IdUnidad) GROUP BY 1, 2, 3"));
    if (!f.isEmpty())
        falla(QStringLiteral("saldos"), QStringLiteral("los saldos no son la suma de los movimientos: ") + f.join(u"; "));

    // No lot- or serial-tracked movement without its lot or serial number,
    // unless the blank row was chosen. A kit's components take the lots
    // their depot holds and the shortfall on a blank lot, by design: their
    // voucher (its rows name the report as their origin) is left out.
    for (const QString& fila : cruda_.filas(QStringLiteral(
             "SELECT TRIM(m.IdComprobante), UPPER(TRIM(m.IdArticulo)), m.Cantidad, a.USALOTE, a.USASERIE FROM "
             "V_MV_STOCK m JOIN V_MA_ARTICULOS a ON a.IDARTICULO = m.IdArticulo WHERE m.TC = 'PE' AND m.Anulado = 0 "
             "AND IFNULL(TRIM(m.TC_Origen), '') <> 'PE' AND ((a.USALOTE = 1 AND NULLIF(TRIM(m.NroLote), '') IS NULL) OR "
             "(a.USASERIE = 1 AND NULLIF(TRIM(m.NroSerie), '') IS NULL))"))) {
        if (blancos_.contains(fila.section(u'|', 1, 1))) continue;
        falla(QStringLiteral("sin-lote"),
              QStringLiteral("un movimiento de un artículo con lote o serie se guardó sin ellos (parte|artículo|"
                             "cantidad|lote|serie): ") +
                  fila);
        // One such movement is enough: the day ends at the first failure, and the others would add
        // nothing.
        break;
    }

    // Each work order's line: what was issued against it, less what came
    // back, never exceeds what it asks for.
    f = cruda_.filas(QStringLiteral(
        "SELECT i.id, TRIM(i.IDCOMPROBANTE), i.Cantidad, e.Neto FROM V_MV_CpteInsumos i JOIN (SELECT s.Id_Origen AS "
        "Linea, s.IdComprobante_Origen AS Orden, -SUM(s.Cantidad) - IFNULL(SUM((SELECT SUM(r.Cantidad) FROM "
        "V_MV_STOCK r WHERE r.TC <> 'PE' AND r.TC_Origen = 'PE' AND r.Anulado = 0 AND r.Id_Origen = s.ID)), 0) AS "
        "Neto FROM V_MV_STOCK s WHERE s.TC = 'PE' AND s.Anulado = 0 AND s.TC_Origen = 'OT' GROUP BY s.Id_Origen, "
        "s.IdComprobante_Origen) e ON e.Linea = i.id AND e.Orden = i.IDCOMPROBANTE WHERE e.Neto > i.Cantidad + "
        "0.000001"));
    if (!f.isEmpty())
        falla(QStringLiteral("orden-excedida"),
              QStringLiteral("una línea de orden entregó más de lo pedido (id|orden|pedido|entregado): ") + f.join(u"; "));

    // The book: no report of its branch is stored at or past the number it
    // would give next.
    const QString proximo = cruda_.valor(QStringLiteral("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = 'PE'"));
    // Characters 1 to 4 are the branch, 5 to 12 the number and 13 the letter. With "000100000025X"
    // stored the next number must be 26 or more: 25 would already be a repeat. With no stored
    // report there is nothing to compare.
    const QString mayor = cruda_.valor(QStringLiteral(
        "SELECT MAX(CAST(substr(IdComprobante, 5, 8) AS INTEGER)) FROM V_MV_STOCK WHERE TC = 'PE' AND "
        "substr(IdComprobante, 1, 4) = '0001' AND substr(IdComprobante, 13, 1) = 'X'"));
    if (!mayor.isEmpty() && mayor.toLongLong() >= proximo.toLongLong())
        falla(QStringLiteral("talonario"), QStringLiteral("el talonario daría el número %1 y ya hay un parte o vale "
                                                          "de insumos con el %2")
                                               .arg(proximo, mayor));

    // Accounting: every voucher's entry balanced, and one entry a voucher.
    f = cruda_.filas(QStringLiteral(
        "SELECT TC, SUCURSAL, NUMERO, LETRA, ROUND(SUM(CASE WHEN [DEBE-HABER] = 'D' THEN Importe ELSE 0 END) - "
        "SUM(CASE WHEN [DEBE-HABER] = 'H' THEN Importe ELSE 0 END), 4) AS Dif, COUNT(DISTINCT [Numero Asiento]) AS "
        "Asientos FROM MV_ASIENTOS GROUP BY TC, SUCURSAL, NUMERO, LETRA HAVING ABS(Dif) > 0.005 OR Asientos > 1"));
    if (!f.isEmpty())
        falla(QStringLiteral("asientos"),
              QStringLiteral("un asiento desbalanceado o contado dos veces (tc|suc|nro|letra|diferencia|asientos): ") +
                  f.join(u"; "));

    for (const std::string& m : fallasPrueba_) falla(QStringLiteral("prueba"), QString::fromStdString(m));
    // Emptied once passed on, so that a failed check is put down to the step it happened in and
    // not to the following ones as well.
    fallasPrueba_.clear();
}

// ---------------------------------------------------------------- days, failures, cutting down

void JornadaTest::empiezaDia(const Dia& dia) {
    // The regional settings and the company's options are set before the window is opened below,
    // so that it starts its day with them.
    if (dia.comaDecimal) coma_.emplace(Regional::Ajustes::ComaDecimal());
    base().ajuste(QStringLiteral("ASIENTOSXSTOCK"), dia.asientos ? QStringLiteral("SI") : QStringLiteral("NO"));
    // 0 leaves the company's setting as it came, 1 writes NO and any other value writes SI.
    if (dia.pideDeposito)
        base().ajuste(QStringLiteral("PIDEDEPOSITOENCPTES"), dia.pideDeposito == 1 ? QStringLiteral("NO") : QStringLiteral("SI"));
    cruda_.abre(base().file(base().empresa()));
    // The oracle's own copy of the master, taken straight from the database and not through the
    // window: which codes are known, and the unit each is stored in. Codes are trimmed and in
    // capitals, which is how the lookups ask for them.
    for (const QString& a : cruda_.filas(QStringLiteral("SELECT UPPER(TRIM(IDARTICULO)), TRIM(IDUNIDAD) FROM V_MA_ARTICULOS"))) {
        articulos_.insert(a.section(u'|', 0, 0));
        unidades_.insert(a.section(u'|', 0, 0), a.section(u'|', 1, 1));
    }
    FrmMvFermiat& w = abre();
    if (!dia.imprime) w.ChkImprimir->setValue(Ui::CheckBox::vbUnchecked);
}

std::optional<Falla> JornadaTest::recorre(std::uint64_t semilla, const Dia& dia, const std::vector<int>& indices,
                                          qint64 limite, int* hechas) {
    // Marks left from an earlier day or an earlier attempt at this one would excuse failures or
    // invent them, so they are cleared before the day starts. The company and the window are not
    // renewed here: nuevoDia has to come first, except for the first day after SetUp.
    falla_.reset();
    fallasPrueba_.clear();
    blancos_.clear();
    quitadas_.clear();
    agregadas_.clear();
    vaciada_ = false;
    otraEstacionGrabo_ = false;
    cajasRevisadas_ = 0;
    dialogos->clear();
    empiezaDia(dia);
    revisa();
    if (falla_) return falla_;
    for (std::size_t k = 0; k < indices.size(); ++k) {
        // A limit of 0 means none. The time is looked at between actions and never inside one;
        // running out of it ends the day without a failure.
        if (limite > 0 && ahora() >= limite) break;
        const Accion& a = dia.acciones[std::size_t(indices[k])];
        accion_ = &a;
        bitCaja_ = 0;
        nDialogo_ = 0;
        cajasEnAccion_ = 0;
        // Starts the watch's count again for this step. The walks made by reduce pass here too, so
        // cutting down is watched like the rest.
        gUltimoPaso = ahora();
        {
            const std::lock_guard<std::mutex> l(gEnCursoMutex);
            gEnCurso = QStringLiteral("semilla %1, acción %2: %3").arg(semilla).arg(indices[k]).arg(a.describe()).toStdString();
        }
        ejecuta(a);
        revisa();
        // After revisa, so the grid told is the one that was checked, and before the boxes are
        // cleared, because the trace lists them.
        if (gOpciones.traza) traza(indices[k], a);
        accion_ = nullptr;
        // Kept for Corrige, which reads in it the line that a refusal named. A step without boxes
        // leaves the older text in place, so other actions may come between the refusal and its
        // correction.
        if (!dialogos->boxes().empty()) ultimaCaja_ = dialogos->boxes().back().text;
        dialogos->clear();
        cajasRevisadas_ = 0;
        if (hechas) ++*hechas;
        if (falla_) {
            falla_->accion = int(k);
            return falla_;
        }
    }
    return std::nullopt;
}

std::vector<int> JornadaTest::reduce(std::uint64_t semilla, const Dia& dia, std::vector<int> indices,
                                     const Falla& original) {
    QElapsedTimer reloj;
    reloj.start();
    // In milliseconds. It is checked before each attempt and not during one, so the last attempt
    // may run past it.
    const qint64 presupuesto = qint64(gOpciones.segundosReduccion) * 1000;
    // What comes after the failing action plays no part.
    indices.resize(std::size_t(original.accion) + 1);
    // Walks a shorter list on a fresh company and gives the position at which it fails in the same
    // way. Passing, or failing with another kind, both count as no: a different fault must not
    // take the place of the one being cut down.
    auto fallaIgual = [&](const std::vector<int>& candidata) -> std::optional<int> {
        nuevoDia();
        const std::optional<Falla> f = recorre(semilla, dia, candidata, 0, nullptr);
        if (f && f->clase == original.clase) return f->accion;
        return std::nullopt;
    };
    // Tries to do without pieces of the list, half of it first and then smaller ones. With 8
    // actions it leaves out 4 at a time, then 2, then 1, and each piece is dropped for good if the
    // day still fails without it.
    for (std::size_t trozo = std::max<std::size_t>(1, indices.size() / 2); trozo >= 1 && indices.size() > 1;) {
        bool quitado = false;
        for (std::size_t desde = 0; desde < indices.size() && reloj.elapsed() < presupuesto;) {
            std::vector<int> candidata;
            for (std::size_t i = 0; i < indices.size(); ++i)
                if (i < desde || i >= desde + trozo) candidata.push_back(indices[i]);
            // A piece as long as the whole list leaves nothing to walk, so it is passed over.
            if (candidata.empty()) {
                desde += trozo;
                continue;
            }
            if (const std::optional<int> en = fallaIgual(candidata)) {
                // The shorter day may fail earlier than before, and what follows that point is cut
                // at once. The start of the piece stays where it is, because the next actions have
                // moved into its place.
                candidata.resize(std::size_t(*en) + 1);
                indices = candidata;
                quitado = true;
                dice(QStringLiteral("  ... quedan %1").arg(indices.size()));
            } else {
                desde += trozo;
            }
        }
        if (reloj.elapsed() >= presupuesto) break;
        // A size that removed something is tried again from the beginning, since an action that
        // was needed before may not be now. Only a pass that removes nothing halves the size, and
        // one of size 1 that removes nothing ends the work: no single action left can be taken
        // out.
        if (!quitado) {
            if (trozo == 1) break;
            trozo /= 2;
        }
    }
    return indices;
}

QString listaIndices(const std::vector<int>& indices) {
    QStringList t;
    for (int i : indices) t << QString::number(i);
    return t.join(u',');
}

TEST_F(JornadaTest, UnDiaDelPanolero) {
    // Walks days of consecutive seeds until the time is over or one fails. A list of steps, or 0
    // seconds, means a single day. On a failure it tells the actions, the command to repeat them
    // and the shorter list found by reduce.
    const qint64 inicio = ahora();
    const qint64 limite = gOpciones.segundos > 0 ? inicio + gOpciones.segundos : 0;
    std::uint64_t semilla =
        gOpciones.semilla ? *gOpciones.semilla : std::uint64_t(QDateTime::currentMSecsSinceEpoch() % 1000000007);
    dice(QStringLiteral("jornada: semilla inicial %1, %2 s").arg(semilla).arg(gOpciones.segundos));
    int dias = 0, hechas = 0;
    bool primera = true;
    do {
        const Dia dia = generaDia(semilla, gOpciones.acciones);
        std::vector<int> indices;
        if (gOpciones.pasos)
            indices = *gOpciones.pasos;
        else
            for (int i = 0; i < int(dia.acciones.size()); ++i) indices.push_back(i);
        // Positions given by hand are checked against this day before anything is opened, since
        // recorre uses them to index the actions directly. The day's length depends on --acciones.
        for (int i : indices)
            if (i < 0 || i >= int(dia.acciones.size())) {
                ADD_FAILURE() << "no such action " << i;
                return;
            }
        // SetUp has already prepared the first day, so only the later ones need a fresh company
        // and window.
        if (!primera) nuevoDia();
        primera = false;
        // A list of steps is walked to its end whatever the seconds given, because cutting it
        // short could hide the very failure it is meant to repeat.
        const std::optional<Falla> f = recorre(semilla, dia, indices, gOpciones.pasos ? 0 : limite, &hechas);
        ++dias;
        if (f) {
            // From a position in the list walked to the number of the action in the day, which is
            // the one --pasos understands.
            const int fallida = indices[std::size_t(f->accion)];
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
            dice(QStringLiteral("Reduciendo (hasta %1 s)...").arg(gOpciones.segundosReduccion));
            const std::vector<int> corta = reduce(semilla, dia, indices, *f);
            dice(QStringLiteral("Secuencia corta (%1): scripts/jornada 0 %2 --pasos %3")
                     .arg(corta.size() == 1 ? QStringLiteral("1 acción") : QStringLiteral("%1 acciones").arg(corta.size()))
                     .arg(semilla)
                     .arg(listaIndices(corta)));
            for (int i : corta) dice(QStringLiteral("  %1: %2").arg(i).arg(dia.acciones[std::size_t(i)].describe()));
            dice(QStringLiteral("jornada: %1 días, %2 acciones en %3 s, con una falla").arg(dias).arg(hechas).arg(ahora() - inicio));
            dice(QStringLiteral("jornada: 0 passed, 1 failed"));
            ADD_FAILURE() << "the random storekeeper found a fault";
            return;
        }
        ++semilla;
    } while (!gOpciones.pasos && limite > 0 && ahora() < limite);
    dice(QStringLiteral("jornada: %1 días, %2 acciones en %3 s, sin fallas").arg(dias).arg(hechas).arg(ahora() - inicio));
    dice(QStringLiteral("jornada: partes nuevos grabados %1, corregidos %2, grabaciones rechazadas o abandonadas %3 "
                        "(%7 con una línea en otra unidad o depósito), cestas devueltas %4, diálogos de lotes %5, "
                        "partes de la otra estación %6")
             .arg(cuentas_.nuevos)
             .arg(cuentas_.corregidos)
             .arg(cuentas_.rechazados)
             .arg(cuentas_.devoluciones)
             .arg(cuentas_.dialogosLote)
             .arg(cuentas_.estaciones)
             .arg(cuentas_.otraUnidadODeposito));
    dice(QStringLiteral("jornada: 1 passed, 0 failed"));
}

// A second workstation: the same program in a process of its own, on the
// walker's company, saves one report typed by keys and ends.
TEST(EstacionJornada, GrabaUnParte) {
    // Skipped in the walker's own process, where no --estacion is given; main's filter already
    // leaves it out, and this also covers a run with another filter.
    if (gOpciones.estacion < 0) GTEST_SKIP();
    EstacionPrueba estacion;
    // No one answers here either: boxes get OK, and modal windows F2 and then, if still open,
    // accept, so that the process comes to its end by itself within the time otraEstacion allows.
    estacion.dialogos->answerWith([](const ScriptedDialogs::Box&) { return Ui::vbOK; });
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
    const char* const articulos[] = {"4711", "ACEITE-15W40", "TALADRO-650"};
    // The walker's number picks one of three articles. Row 1 is the first line; column 0 takes the
    // code and column 7 the quantity, in that order, as the code completes the line.
    ASSERT_NO_FATAL_FAILURE(ParteTeclado::TipeaCelda(*w, 1, 0, QString::fromLatin1(articulos[gOpciones.estacion % 3])));
    ASSERT_NO_FATAL_FAILURE(ParteTeclado::TipeaCelda(*w, 1, 7, QStringLiteral("1")));
    ParteTeclado::Graba(*w);
    // otraEstacion looks for "GRABADO SI" in this process's output, so the wording is a contract
    // between the two.
    EstacionesProceso::dice(QStringLiteral("GRABADO ") + (w->HayError ? QStringLiteral("NO") : QStringLiteral("SI")));
    EstacionesProceso::cierra(estacion.dialogos);
}

// False means that the usage must be shown. An option that needs a value and comes last without it
// fails its own branch and ends in the one for unknown options, so it is refused too.
bool leeOpciones(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    QStringList posicionales;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == u"--estacion" && i + 1 < args.size()) {
            gOpciones.estacion = args[++i].toInt();
        } else if (a == u"--pasos" && i + 1 < args.size()) {
            std::vector<int> pasos;
            for (const QString& p : args[++i].split(u',', Qt::SkipEmptyParts)) pasos.push_back(p.toInt());
            gOpciones.pasos = pasos;
        } else if (a == u"--acciones" && i + 1 < args.size()) {
            gOpciones.acciones = std::max(1, args[++i].toInt());
        } else if (a == u"--traza") {
            gOpciones.traza = true;
        } else if (a == u"--omite" && i + 1 < args.size()) {
            gOpciones.omite = args[++i].split(u',', Qt::SkipEmptyParts);
        } else if (a == u"--reduccion" && i + 1 < args.size()) {
            gOpciones.segundosReduccion = std::max(0, args[++i].toInt());
        } else if (a.startsWith(u"--gtest")) {
            continue;
        } else if (a.startsWith(u'-')) {
            return false;
        } else {
            posicionales << a;
        }
    }
    // A second workstation walks no days, so it needs neither seconds nor a seed.
    if (gOpciones.estacion >= 0) return true;
    if (posicionales.isEmpty() || posicionales.size() > 2) return false;
    bool ok = false;
    gOpciones.segundos = posicionales[0].toInt(&ok);
    if (!ok || gOpciones.segundos < 0) return false;
    if (posicionales.size() == 2) {
        gOpciones.semilla = posicionales[1].toULongLong(&ok);
        if (!ok) return false;
    }
    // 0 seconds means repeating one given day. Without a seed there would be no day to repeat.
    if (gOpciones.segundos == 0 && !gOpciones.semilla) return false;
    return true;
}

}  // namespace

// The offscreen platform's notes about what it cannot do say nothing of the program.
QtMessageHandler gMensajesAnterior = nullptr;
// Drops the notes of the offscreen platform and hands the rest to the handler that was there
// before, or to standard error if there was none.
void mensajes(QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto) {
    if (texto.contains(QStringLiteral("This plugin does not support"))) return;
    if (gMensajesAnterior)
        gMensajesAnterior(tipo, contexto, texto);
    else
        std::fprintf(stderr, "%s\n", texto.toLocal8Bit().constData());
}

int main(int argc, char** argv) {
    // Set before the application object exists, because Qt chooses its platform when that is
    // created. It makes the run need no screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    gMensajesAnterior = qInstallMessageHandler(mensajes);
    ::testing::InitGoogleTest(&argc, argv);
    // gtest has read its own options by now and taken them out of the arguments, so what is left
    // is the walker's. Wrong usage ends with 2, apart from the result of the tests and from the 3
    // of a hung step.
    if (!leeOpciones(argc, argv)) {
        std::fprintf(stderr,
                     "uso: jornada SEGUNDOS [SEMILLA] [--pasos i,j,k] [--acciones N] [--reduccion SEGUNDOS] [--omite CLASE,...]\n"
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
    escuchas.Append(new Escucha);
    // One of the two tests runs in each process: the second workstation when --estacion was given,
    // the walk otherwise.
    GTEST_FLAG_SET(filter, gOpciones.estacion >= 0 ? "EstacionJornada.*" : "JornadaTest.*");

    // Runs beside the tests because a hung step keeps the main thread busy and could not report
    // itself. It waits quietly while no step has begun, when the time is still 0, so a second
    // workstation, which walks no steps, is never ended by it.
    std::thread vigia([] {
        while (gVigila) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            const qint64 ultimo = gUltimoPaso;
            if (ultimo > 0 && gVigila && ahora() - ultimo > kPasoColgado) {
                const std::lock_guard<std::mutex> l(gEnCursoMutex);
                std::fprintf(stdout, "\njornada: FALLA [colgado] un paso lleva más de %lld s: %s\n",
                             static_cast<long long>(kPasoColgado), gEnCurso.c_str());
                std::fflush(stdout);
                // Ends the process without destructors or exit handlers: the main thread is stuck
                // inside the program, and an orderly exit could wait for it or pull things from
                // under it. That is why the output is flushed just before.
                std::_Exit(3);
            }
        }
    });
    const int resultado = RUN_ALL_TESTS();
    // The thread must be told to stop and be joined before it goes out of scope, because
    // destroying a thread that can still be joined ends the program. The wait is about a second at
    // most.
    gVigila = false;
    vigia.join();
    return resultado;
}
