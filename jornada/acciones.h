#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// The random storekeeper's day as a list of actions, made from a seed before
// the day starts. An action holds everything it needs (what it types, how it
// answers the boxes and dialogs it meets), so a list replays the same way,
// and a list with some actions left out still runs: an action whose window
// or control is not there does nothing.
namespace Jornada {

enum class Tipo {
    CabeceraEntera,   // depot, reason and technician typed, "Buscar" clicked
    Fecha,            // the report's date typed
    Numero,           // branch, number and letter of a report typed
    CodigoCabecera,   // one of depot, reason, technician typed
    Buscar,           // "Buscar" clicked, or Alt+B
    MarcaOrden,       // a work order ticked or unticked, "Completar Cantidad..." as given
    Linea,            // an article typed into a grid row and walked by keys
    Tecla,            // one key where the focus is
    ClicCelda,        // a click or a double click on a grid cell
    Borrador,         // "&Borrador"
    CestaAgrega,      // a line typed into the basket
    CestaCambia,      // a basket line's quantity typed
    CestaQuita,       // a basket line removed
    Vaciar,           // "Vaciar"
    SeleccionNombre,  // the saved selection's name typed, Enter or Tab
    SeleccionLista,   // the saved selection picked from its list
    Devuelve,         // F2 or the button hands the basket back
    CierraConsulta,   // the lookup's "&Cerrar"
    ActivaParte,      // the report brought forward, the lookup left open
    Graba,            // F5
    Cancela,          // F9
    Nuevo,            // "Nuevo"
    Consulta,         // F3 where the focus is
    OtroPrograma,     // another program's stock adjustment
    OtraEstacion,     // a second workstation saves a report on the same data
    ClicEnGrabacion,  // a click on the lookup queued, then F5
    Corrige,          // what the last refusal asked for, typed where it put the keyboard
    Observaciones,    // the remarks typed or pasted
    LineasSeguidas,   // several lines typed one after another by keys alone
    CestaUnidad,      // a basket line's unit typed
    SeleccionGuarda,  // the basket saved under a name typed, "Guardar"
    PanelCantidad,    // an article of the lookup's list reached by Down/Up, Enter, its quantity
};

struct Accion {
    Tipo tipo = Tipo::Tecla;
    int a = 0;
    int b = 0;
    QString texto;
    QStringList teclas;  // Linea: what follows the code, each a key name or a text;
                         // Numero: branch, number and letter as typed
    // How the boxes met during the action are answered, one bit a box, and
    // how the dialogs are handled, two bits a dialog.
    std::uint32_t respuestas = 0;
    std::uint32_t dialogos = 0;

    QString describe() const;
};

// How the day starts: the settings and the region the seed chose.
struct Dia {
    bool asientos = false;           // AsientosXStock "SI"
    int pideDeposito = 0;            // PIDEDEPOSITOENCPTES: 0 unset, 1 "NO", 2 "SI"
    bool comaDecimal = false;        // the desktop writes 1.234,5
    bool imprime = false;            // "Imprimir" ticked
    std::vector<Accion> acciones;

    QString describe() const;
};

// The day of a seed: its settings and `cuantas` actions.
Dia generaDia(std::uint64_t semilla, int cuantas);

}  // namespace Jornada
