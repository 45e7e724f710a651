#pragma once

// The random storekeeper at work: the shown report window, its dialogs and
// the article lookup with its basket, driven by keys and clicks; what it
// typed and saw kept in its own record (registro.h), and every step checked
// against that record and against the stored tables. The actions are made
// by acciones.cpp, walked here (pasos*.cpp), saved and judged in
// grabacion.cpp, and the days run by conductor.cpp.

#include <QHash>
#include <QMap>
#include <QSet>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>

#include "article_basket/parte_consulta_fixture.h"
#include "common/regional.h"
#include "jornada/acciones.h"
#include "jornada/base_cruda.h"
#include "jornada/maestro.h"
#include "jornada/registro.h"
#include "lots/frm_carga_lotes_y_series.h"
#include "support/clics.h"

namespace Jornada {

struct Opciones {
    int segundos = 60;
    std::optional<std::uint64_t> semilla;
    std::optional<std::vector<int>> pasos;
    int acciones = 90;
    int segundosReduccion = 240;
    int dias = 0;  // at most so many days, when above zero
    int estacion = -1;  // a second workstation's run: the article it saves
    // Kinds of failure that are only told, not stopped at: a fault known
    // and being mended elsewhere does not hide the next one.
    QStringList omite;
    // Each step told as it is walked, with the report's grid after it.
    bool traza = false;
};
extern Opciones gOpciones;

void dice(const QString& texto);
qint64 ahora();

// What went wrong first in a day: its kind (the same kind is looked for
// while the day is cut down) and what was seen.
struct Falla {
    QString clase;
    QString texto;
    int accion = -1;  // position in the list walked
};

// What the walk did, told at its end.
struct Cuentas {
    int nuevos = 0, corregidos = 0, rechazados = 0, devoluciones = 0, dialogosLote = 0, estaciones = 0;
    int f5 = 0, cajasSeguidas = 0, seleccionesGuardadas = 0, paneles = 0;
};

// A line of the basket as the walker put it there or saw it come.
struct LineaCesta {
    QString codigo;
    double cantidad = 0;
    QString unidad;
    int origen = 0;  // the report line's walker number it came from; 0 for a line of the basket's own
    bool cambiada = false;
};

class JornadaTest : public ParteConsultaTest, public QObject {
public:
    // Walks a day (the listed actions of it, or all); the first failure.
    std::optional<Falla> recorre(std::uint64_t semilla, const Dia& dia, const std::vector<int>& indices, qint64 limite,
                                 int* hechas);
    // Cuts the failing list down, keeping the failure's kind.
    std::vector<int> reduce(std::uint64_t semilla, const Dia& dia, std::vector<int> indices, const Falla& falla);
    // A fresh company and window for the next day.
    void nuevoDia();
    // The counts of the walk so far.
    void resumen();

protected:
    void SetUp() override;
    void TearDown() override;
    void empiezaDia(const Dia& dia);

    void falla(const QString& clase, const QString& texto);

    // ---------------------------------------------------------------- keys, clicks, windows (ventana.cpp)
    FrmMvFermiat& parte() { return FrmMvFermiat::instancia(); }
    static FrmConsArticulos* consulta() { return FrmConsArticulos::existe() ? &FrmConsArticulos::instancia() : nullptr; }
    static bool usable(const QWidget* w) { return w && w->isVisible() && w->isEnabled(); }
    static void adelante(QWidget& w);
    static void clic(QWidget* w);
    static void pulsa(const QString& nombre);
    static void escribe(const QString& texto);
    // Whether keys went into the remarks box since the last asking.
    static bool tecleadoEnObservaciones();
    static void pega(const QString& texto);
    // Alt and a letter where the keyboard is; a button it names clicks a
    // moment later, and the storekeeper sees that happen before going on.
    static void atajo(Qt::Key letra);
    static bool clicCelda(Ui::FlexGrid& g, int fila, int columna, bool doble = false);
    static void pestanaCesta(FrmConsArticulos& c);
    // A header box clicked, its text selected, the text typed and Enter; the
    // box's text afterwards (empty when the box could not be reached).
    bool cajaCabecera(const char* dataField, const QString& texto, bool enter = true);
    Ui::TextBox* caja(const char* dataField) { return parte().Campo(QString::fromLatin1(dataField)); }
    QString textoCaja(const char* dataField) {
        Ui::TextBox* b = caja(dataField);
        return b ? b->text() : QString();
    }
    int responde(const ScriptedDialogs::Box& b);
    void enModal(QWidget& v);
    void enLotes(FrmCargaLotesySeries& d, int eleccion, int desplazamiento);
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    bool siguienteBit() {
        const bool bit = accion_ && ((accion_->respuestas >> (bitCaja_ % 32)) & 1u);
        ++bitCaja_;
        return bit;
    }
    // Boxes shown since the mark, their texts.
    QStringList cajasDesde(std::size_t marca);
    std::size_t marcaCajas() { return dialogos->boxes().size(); }

    // ---------------------------------------------------------------- what the window shows (visto.cpp)
    struct FilaVista {
        int fila = 0;
        QString codigo, unidad, deposito, cantidad;
    };
    // The report's lines as the storekeeper sees them: the visible cells (an
    // editor open over a cell shows what the cell holds).
    QList<FilaVista> filasVistas();
    QList<LineaCesta> cestaVista();
    // Compares the record's lines with the lines shown; when the step was
    // one whose outcome the walker knows, a difference is a failure, and
    // either way the record follows what the storekeeper now sees (lines
    // kept keep what the walker knows of them: order, lots).
    void sigueLoVisto(bool sabido, const QString& clase, bool enOrden = true);
    void sigueCestaVista(bool sabida, const QString& clase);
    // The line the record keeps for a shown row, or nullptr.
    Linea* lineaDeFila(int fila);
    static bool mismoNumero(const QString& visto, double esperado);
    static double numeroTecleado(const QString& texto, bool* ok = nullptr);
    // A date box's text as the storekeeper reads it: the desktop's short form.
    static QDate fechaDeCaja(const QString& texto);
    QString textoLinea(const Linea& l) const;
    // Where the keyboard is: the report grid's cell (row, col) or a box.
    QString dondeEstaElFoco();

    // ---------------------------------------------------------------- the actions (pasos_parte.cpp, pasos_cesta.cpp)
    void ejecuta(const Accion& a);
    void cabeceraEntera(const Accion& a);
    void fecha(const Accion& a);
    void numero(const Accion& a);
    bool tecleaNumero(const QString& sucursal, const QString& numero, const QString& letra, bool& letraRehusada);
    void codigoCabecera(const Accion& a);
    void observaciones(const Accion& a);
    void buscar();
    void marcaOrden(const Accion& a);
    void linea(const Accion& a);
    void lineasSeguidas(const Accion& a);
    // A line about to be typed into an empty row, in the record at the
    // row's place among the lines shown.
    void registraLineaNueva(int fila, const QString& codigo, double cantidad);
    bool tecleaLinea(int fila, const QString& codigo, const QString& cantidad, bool seguida);
    void corrige(const Accion& a);
    void borrador(const Accion& a);
    FrmConsArticulos* cestaAdelante();
    Ui::TextBox* cajaNombre(FrmConsArticulos& c);
    void cestaAgrega(const Accion& a);
    void cestaCambia(const Accion& a);
    void cestaUnidad(const Accion& a);
    void cestaQuita(const Accion& a);
    void vaciar();
    void seleccionNombre(const Accion& a);
    // Whether the key, pressed now, checks the basket's selection name box;
    // and the key pressed there, judged as a name typed with it.
    bool teclaCompruebaNombre(const QString& tecla);
    void cargaConTecla(const QString& texto, const QString& tecla);
    void seleccionLista(const Accion& a);
    void seleccionGuarda(const Accion& a);
    bool editorCestaRehusa(FrmConsArticulos& c);
    void panelCantidad(const Accion& a);
    void devuelve(const Accion& a);
    void otroPrograma(const Accion& a);
    void otraEstacion(int articulo);
    void reiniciaRegistro();

    // ---------------------------------------------------------------- saving (grabacion.cpp)
    void graba(bool conClicEnConsulta);
    void juzgaGrabado(const QString& id, bool correccion, std::size_t marca, QString esperada);
    void juzgaPregunta(const QString& texto, const Parte& guardado);
    QString claveEsperada();
    double aplicable(const QString& orden, qint64 linea);

    // ---------------------------------------------------------------- every step's checks (revisa.cpp)
    void revisa();
    void traza(int indice, const Accion& a);

    // ---------------------------------------------------------------- state
    BaseCruda cruda_;
    Maestro maestro_;
    std::unique_ptr<Oraculo> oraculo_;
    std::optional<Regional::Fijacion> coma_;
    std::optional<Falla> falla_;
    QSet<QString> omitidas_;
    std::vector<std::string> fallasPrueba_;
    const Accion* accion_ = nullptr;
    int bitCaja_ = 0;
    int nDialogo_ = 0;
    int cajasEnAccion_ = 0;
    std::size_t cajasRevisadas_ = 0;
    std::function<void(QWidget&)> modalPropio_;
    // A save is being pressed: a lot dialog it opens changes the lines it stores.
    bool enGrabacion_ = false;
    // Following a box that asks for the lots: the dialog is answered, not left.
    bool aceptaLotes_ = false;
    bool asientos_ = false;

    // The record: the report on screen as the walker typed and saw it.
    Parte pantalla_;
    int numeroLinea_ = 0;  // the walker's own numbers for its lines
    bool numeroTecleado_ = false;  // the storekeeper typed the report's number
    bool correccion_ = false;      // the number typed is a stored report's
    // The stored report whose header the number typed brought back;
    // another number ends it.
    QString cabeceraTraida_;
    bool enLineas_ = false;        // "Buscar" took the report to its lines
    QString ultimaCaja_;           // the last box of the steps before
    // The reports stored, as stored, by key.
    QMap<QString, Parte> guardados_;
    // Articles whose blank lot row the storekeeper chose in the dialog.
    QSet<QString> blancos_;
    // The basket as the walker made it.
    QList<LineaCesta> cesta_;
    QList<int> quitadasCesta_;  // report lines removed in the basket (walker numbers)
    // The basket holds what the walker did in it since the lookup opened
    // afresh: nothing the report changed meanwhile, nothing it only followed.
    bool cestaSabida_ = false;
    // By a selection's folded name: the report's lines (by the walker's
    // number) it was saved with from the basket open now.
    QHash<QString, QSet<int>> recibidasEnSeleccion_;
    bool preguntaVaciar_ = false;
    // The basket's own lines (none the report handed over) as they stood
    // when it was last loaded from a selection, saved or emptied: a name
    // typed over other ones asks before it loads.
    QStringList propiasCargadas_;
    // The selection's name box holds a name the walker typed and no key has
    // checked since (Tab then checks it too).
    bool nombreSinComprobar_ = false;
    QStringList propiasDeCesta() const;
    // A lot dialog accepted during the step: the grid row it was for and what it showed.
    struct LotesAceptados {
        int fila = 0;
        QString articulo;
        QList<LoteVisto> lotes;
    };
    QList<LotesAceptados> lotesDelPaso_;
    // The second workstation stored a report since the last save, and the
    // last one it stored.
    bool otraEstacionGrabo_ = false;
    QString ultimaDeOtra_;
    // The number boxes changed in a way the walker did not follow (a pick
    // list's choice): the key a save takes is not judged.
    bool claveIncierta_ = false;
    // Each box of the step and how the walker answered it.
    QList<QPair<QString, int>> respuestas_;
    int respuestaA(const QString& parteDelTexto) const {
        for (qsizetype i = respuestas_.size() - 1; i >= 0; --i)
            if (respuestas_[i].first.contains(parteDelTexto)) return respuestas_[i].second;
        return 0;
    }
    // Selection names saved after a case-only question: either spelling may stand.
    QHash<QString, QString> otroNombre_;
    Cuentas cuentas_;
    int inestables_ = 0;
};

}  // namespace Jornada
