/*
 * Checks the window of popup menus against two tables: one gives the menus in order with their
 * layout, the other gives what choosing an item does. A scripted chooser stands in for the user,
 * so PopupMenu runs without a real popup and its result is read from PRespuesta. That word lives
 * in the window and outlasts a popup, which is why the tests put a known word there before they
 * choose. The later tests cover dismissal, hidden and ticked items, item arrays loaded at run
 * time, the real popup and the shared window.
 */
#include "common/frm_menus.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <memory>

#include "platform/error.h"
#include "platform/ui/popup_menu.h"

namespace {

// Plays the user of the popup: picks the item the test names, or dismisses.
class PopupChoice {
public:
    // Installs a chooser that answers with whatever choice holds when the popup opens, so a test
    // sets choice first and calls PopupMenu afterwards. The lambda keeps a pointer to this object,
    // which therefore has to stay where it was built while the chooser is installed.
    PopupChoice() {
        Ui::setPopupChooser([this](QMenu& menu) {
            shown = &menu;
            return choice;
        });
    }
    // An empty chooser brings the real popup back. Without this, the next popup of the process
    // would call a lambda whose object is gone, and the test of the real popup would not get one.
    ~PopupChoice() { Ui::setPopupChooser({}); }
    // Null stands for a popup closed without choosing, and it is the starting state. The value
    // stays from one popup to the next until the test changes it.
    QAction* choice = nullptr;
    // The menu that the last popup handed over. It lets a test confirm that the name given to
    // PopupMenu opened the intended menu.
    QMenu* shown = nullptr;
};

// Writes a menu as its items' names: "-" a line, "(x)" a hidden entry,
// "name{...}" a submenu.
QString layoutOf(const QMenu& menu) {
    // Submenus are written by recursion, so a whole tree becomes one string. The eleventh menu,
    // for example, begins with "MNU_EmergenteXIEliminarMenu{MNU_EmergenteXIMenu}|-|", where the
    // braces enclose the items of the submenu.
    QStringList parts;
    for (const QAction* a : menu.actions()) {
        QString part;
        // Separators come first because they are written as a bare "-" whatever their object name
        // is. A submenu's name is read from its entry in the parent, not from the QMenu inside it.
        if (a->isSeparator())
            part = QStringLiteral("-");
        else if (a->menu())
            part = a->objectName() + u'{' + layoutOf(*a->menu()) + u'}';
        else
            part = a->objectName();
        // The brackets go round the finished part, so they also mark hidden lines and would
        // enclose a whole hidden submenu. In MNU_Emergente_XV the hidden line and the hidden item
        // after it come out as "(-)|(MNU_Emergente_XV_VerAsiento)".
        parts << (a->isVisible() ? part : u'(' + part + u')');
    }
    // The order of the actions is kept, so an item that moves changes the string just as a missing
    // or renamed one does.
    return parts.join(u'|');
}

// One expected menu of the window. Rows are matched to the window's menus by position, so a menu
// added in the middle needs its row at the same place.
struct MenuLayout {
    // Compared letter by letter with the object name, so the uneven capitals of the table are part
    // of what is checked, even though the lookups by name elsewhere accept other capitals.
    const char* name;
    const char* caption;
    // The text that layoutOf gives for a freshly built window. Item arrays therefore show a single
    // element here, because further ones are loaded only at run time.
    const char* layout;
};

// clang-format off
const MenuLayout kMenus[] = {
    {"mnu_Emergente", "Emergente", "MNU_Emergente_Eliminar|-|MNU_Emergente_Ejecutar|-|MNU_Emergente_Cancelar"},
    {"MNU_EmergenteII", "EmergenteII", "MNU_EmergenteII_Consultar|-|MNU_EmergenteII_Reimprimir|-|MNU_EmergenteII_Cancelar"},
    {"MNU_EmergenteIII", "EmergenteIII", "MNU_EmergenteIII_Tecnicos|-|MNU_EmergenteIII_Cancelar"},
    {"MNU_EmergenteIV", "EmergenteIV", "MNU_EmergenteIV_Editar|-|MNU_EmergenteIV_Cancelar"},
    {"MNU_EmergenteV", "EmergenteV", "Mnu_EmergenteV_Citar|-|Mnu_EmergenteV_SeleccionarTodo|Mnu_EmergenteV_QuitarTodo|-|Mnu_EmergenteV_EditarPostulante|-|Mnu_EmergenteV_EliminarBusqueda|-|Mnu_EmergenteV_Cancelar"},
    {"MNU_EmergenteVI", "EmergenteVI", "MNU_EmergenteVIAprobar|MNU_CitarEvaluar|-|MNU_EmergenteVIAnulBActual|MNU_EmergenteVIAnulTodaslasB|-|MNU_EmergenteVIEditaPostulante|-|MNU_EmergenteVICAncelar"},
    {"MNU_EmergenteVII", "EmergenteVII", "MNU_EmergenteVII_Presentar|MNU_EmergenteVII_Contratar|-|MNU_EmergenteVIIDescartarEsta|MNU_EmergenteVIIDescartarTodas|-|MNU_EmergenteVIIVerEntrevistas|MNU_EmergenteVIIVerEvaluaciones|MNU_VerEntrevistasEvaluaciones|-|MNU_EmergenteVCancelar"},
    {"MNU_EmergenteVIII", "EmergenteVIII", "MNU_EmergenteVIIIBuscar|-|MNU_EmergenteVIIIAbrirArchivo|-|MNU_EmergenteVIIICancelar"},
    {"MNU_EmergenteIX", "EmergenteIX", "MNU_EmergenteIX_EliminarEntrevista|MNU_EmergenteIX_EliminarEvaluacion|-|MNU_EmergenteIX_Cancelar"},
    {"mnu_EmergenteX", "EmergenteX", "MNU_EmergenteX_Eliminar|-|MNU_EmergenteX_Cancelar"},
    {"MNU_EmergenteXI", "EmergenteXI", "MNU_EmergenteXIEliminarMenu{MNU_EmergenteXIMenu}|-|MNU_EmergenteXI_EliminarTodos|-|MNU_EmergenteXICancelar"},
    {"MNU_EmergenteXII", "EmergenteXII", "EmergenteXII_EditarOrden|EmergenteXII_FinalizarOrden|-|EmergenteXII_NuevaOrden|EmergenteXII_CargarTareaDiaria|-|EmergenteXII_CambiarFechas|EmergenteXII_CambiarCronograma|EmergenteXII_CambiarOrigen|-|EmergenteXII_CambiarEstado|EmergenteXII_HistorialEstados|-|EmergenteXII_Eliminar|-|EmergenteXII_SeleccionarTodas|-|EmergenteXII_Cancelar"},
    {"MNU_EmergenteXIII", "EmergenteXIII", "Mnu_Campos{Mnu_Campo}|MNU_Operadores{MNU_Operador}|MNU_OperadoresLogicos{MNU_OperadorLogico}|-|MNU_EmergenteXIII_Cancelar"},
    {"MNU_EmergenteXIV", "EmergenteXIV", "MNU_EmergenteXIV_Agenda|MNU_EmergenteXIV_Sistema|MNU_EmergenteXIV_Red|MNU_EmergenteXIV_QuorvelUpdate|MNU_EmergenteXIV_Apagar|-|MNU_EmergenteXIV_Cancelar"},
    {"MNU_EmergenteXV", "EmergenteXV", "Vistas{MNU_View_Icono|MNU_View_Icono_Pequeno|MNU_View_Lista|MNU_View_Reporte}"},
    {"MNU_Emergente_XVI", "Emergente_XVI", "MNU_InsertaVentanaPersonalizada|-|MNU_EliminaVentanaPersonalizada{MNU_VentanaPersonalizada}|MNU_EmergenteXVI_Cancelar"},
    {"MNU_Emergente_XV", "Emergente_XV", "MNU_Emergente_XV_VerDetalle|(-)|(MNU_Emergente_XV_VerAsiento)|-|MNU_Emergente_XV_Cancelar"},
    {"MNU_EmergenteXViIIi", "EmergenteXVIII", "MNU_EmergenteXViII_LetraDefault|-|EmergenteXVIiI_Cancelar"},
    {"MNU_EmergenteXXV", "EmergenteXXV", "MNU_EmergenteXXV_Depositar|-|MNU_EmergenteXXV_Cancelar"},
    {"MNU_EmergenteXXVI", "EmergenteXXVI", "MNU_EmergenteXXVI_Editar|-|MNU_EmergenteXXVI_Cancelar"},
    {"MNU_EmergenteXXVIII", "EmergenteXXVIII", "MNU_EmergenteXXVIICambiaImporte|-|MNU_EmergenteXXVIICancelar"},
    {"MNU_EmergenteXXIX", "EmergenteXXIX", "MNU_EmergenteXXIXReimprimir|MNU_EmergenteXXIXEditarParte|-|MNU_EmergenteXXIXCancelar"},
    {"mnu_EmergenteXXXI", "EmergenteXXXI", "MNU_EmergenteXXXIAsiento|MNU_EmergenteXXXIRechazar|-|MNU_EmergenteXXXICancelar"},
    {"mnu_EmergenteXXX", "EmergenteXXX", "MNU_EmergenteXXX_NoInformado|-|MNU_EmergenteXXX_Cancelar"},
    {"mnu_emergenteXXXII", "EmergenteXXXII", "mnu_emergenteXXXII_Finalizar|mnu_emergenteXXXII_Nueva|-|mnu_emergenteXXXII_Cancelar"},
    {"mnu_emergenteXXXIII", "EmergenteXXXIII", "mnu_emergenteXXXIII_Finalizar|mnu_emergenteXXXIII_Insertar|mnu_emergenteXXXIII_Editar|mnu_emergenteXXXIII_Usuario|mnu_emergenteXXXIII_Imprimir|-|Mnu_emergenteXXXIII_Cargar|-|mnu_emergenteXXXIII_CambiarEstado|mnu_emergenteXXXIII_VerHistorial|-|mnu_emergenteXXXIII_Cancelar"},
    {"mnu_EmergenteXXXIV", "EmergenteXXXIV", "mnu_EmergenteXXXIV_ArtSustituto|-|mnu_EmergenteXXXIV_Cancelar"},
    {"mnu_EmergenteXXXIIV", "EmergenteXXXIIV", "mnu_EmergenteXXXIIV_Nuevo|mnu_EmergenteXXXIIV_Edit|-|mnu_EmergenteXXXIIV_ConvertirTarea|-|mnu_EmergenteXXXIIV_Cancelar"},
    {"mnu_EmergenteZ1", "EmergenteZ1", "mnu_EmergenteZ1_MarcarSel|-|mnu_EmergenteZ1_QuitarSel|-|mnu_EmergenteZ1_VerAsiento|-|mnu_EmergenteZ1_Cancelar"},
    {"mnuTalvorI", "EmergenteTalvorI", "mnu_TalvorCopiarA|mnu_TalvorICancelar"},
    {"mnuEmergenteConcBancarias", "EmergenteConcBancarias", "mnuConcCargarAsiento|mnuConcVerAsiento|mnuConcExportar|mnuConcEliminar|mnu_ConcCancelar"},
    {"mnuTavolin", "EmergenteTavolin", "mnu_ImprimirComanda|mnuCerrarMesa|mnu_CobrarMesa|mnu_Reservar|mnu_CancelarReservar|mnu_UnificarMesa|mnu_CambiarMesa|-|mnuCancelar"},
    {"mnu_Reparto", "EmergenteReparto", "mnu_RepartoModificarNP|mnu_RepartoAnularNP|mnu_RepartoGenerarRM|mnu_RepartoCancelar"},
    {"MNU_CRM", "MNU_CRM", "MNU_CRM_Reimpresion|MNU_CRM_Cancelar_Click"},
    {"MENU_EMERGENTE_CONSULTA_SALDOS", "EMERGENTE_CONSULTA_SALDOS", "MENU_EMERGENTE_CONSULTA_SALDOS_DETALLE_CPTES|MENU_EMERGENTE_CONSULTA_CTACTE|MENU_EMERGENTE_CONSULTA_CTACTERES|MENU_EMERGENTE_CONSULTA_CH_CARTERA|-|MENU_EMERGENTE_CONSULTA_SALDOS_COBRANAS|-|MENU_EMERGENTE_CONSULTA_SALDOS_INGRESO_A_CUENTA|MENU_EMERGENTE_CONSULTA_SALDOS_CRM|-|MENU_EMERGENTE_CONSULTA_SALDOS_EMAIL|-|MENU_EMERGENTE_CONSULTA_SALDOS_CANCELAR"},
    {"MNU_EMERGENTE_COBRANZAS_GLOBALES", "EMERGENTE_COBRANZAS_GLOBALES", "MNU_EMERGENTE_COBRANZAS_GLOBALES_AGREGAR_CUOTAS|MNU_EMERGENTE_COBRANZAS_GLOBALES_ANULAR|-|MNU_EMERGENTE_COBRANZAS_GLOBALES_COBRANZAS_ANTERIORES|MNU_EMERGENTE_COBRANZAS_GLOBALES_COBRANZAS_ANTERIORES_CBFP|-|MNU_EMERGENTE_COBRANZAS_GLOBALES_CONSULTA_CLIENTE|-|MNU_ConsultaPlanDePagos|MNU_CobranzasGlobalesConsultaCancelacionCuotas|MNU_EMERGENTE_COBRANZAS_GLOBALES_Cancelar"},
    {"MNU_EMERGENTE_COMANDA_RESERVAS", "EMERGENTE_COMANDA_RESERVAS", "Mnu_Confirmada|Mnu_Cancelada|Mnu_AsignarMesa"},
};
// clang-format on

enum class Respuesta {
    Palabra,  // answers the word (possibly "")
    Ninguna,  // leaves the previous word
    Caption,  // an array element's caption without surrounding blanks
    Tag,      // an array element's Tag
};

// One selectable item and what choosing it has to do. The same rows serve three tests: the state
// of the items after loading, the answer to a click, and the check that no item is left out.
struct ItemCase {
    // The menu that is opened, which is not always the direct parent. MNU_View_Icono sits in the
    // submenu Vistas, yet its row names MNU_EmergenteXV, the menu given to PopupMenu.
    const char* menu;
    const char* item;
    // True for items that can be loaded several times under one name. The click test then chooses
    // a newly loaded element 1 in place of the element 0 that the window starts with.
    bool array;
    // The raw text as loaded, with its "&" shortcut marks and stray blanks: " Cambiar Estado"
    // keeps the leading blank and "Cambiar Cronograma " the trailing one.
    const char* caption;
    Respuesta respuesta;
    // Read only when respuesta is Palabra. There an empty word means that the click clears the
    // previous answer, while the empty word in a row with another respuesta is just a filler.
    const char* word;
    // Whether choosing the item also hides the window. It is true for the items of the first three
    // menus and false in the rest of the table.
    bool hides;
    // Whether the item is checkable and carries its tick from the start. After the click the tick
    // has to be there still.
    bool ticked;
    // Whether the item is invisible after loading. The click test shows such an item first,
    // because a hidden one gives no answer.
    bool hidden;
};

// clang-format off
const ItemCase kItems[] = {
    {"mnu_Emergente", "MNU_Emergente_Eliminar", false, "Eliminar", Respuesta::Palabra, "Eliminar", true, false, false},
    {"mnu_Emergente", "MNU_Emergente_Ejecutar", false, "Ejecutar", Respuesta::Palabra, "Ejecutar", true, false, false},
    {"mnu_Emergente", "MNU_Emergente_Cancelar", false, "Cancelar", Respuesta::Palabra, "", true, false, false},
    {"MNU_EmergenteII", "MNU_EmergenteII_Consultar", false, "Consultar - Visualizar", Respuesta::Palabra, "Consultar", true, false, false},
    {"MNU_EmergenteII", "MNU_EmergenteII_Reimprimir", false, "Reimprimir", Respuesta::Palabra, "Reimprimir", true, false, false},
    {"MNU_EmergenteII", "MNU_EmergenteII_Cancelar", false, "Cancelar", Respuesta::Ninguna, "", true, false, false},
    {"MNU_EmergenteIII", "MNU_EmergenteIII_Tecnicos", true, "(Tecnico)", Respuesta::Caption, "", true, false, false},
    {"MNU_EmergenteIII", "MNU_EmergenteIII_Cancelar", false, "Cancelar", Respuesta::Palabra, "", true, false, false},
    {"MNU_EmergenteIV", "MNU_EmergenteIV_Editar", false, "&Editar Solicitud", Respuesta::Palabra, "EditarSolicitud", false, false, false},
    {"MNU_EmergenteIV", "MNU_EmergenteIV_Cancelar", false, "&Cancelar", Respuesta::Ninguna, "", false, false, false},
    {"MNU_EmergenteV", "Mnu_EmergenteV_Citar", false, "&Citar", Respuesta::Palabra, "Citar", false, false, false},
    {"MNU_EmergenteV", "Mnu_EmergenteV_SeleccionarTodo", false, "&Seleccionar Todo", Respuesta::Palabra, "seleccionar_todas", false, false, false},
    {"MNU_EmergenteV", "Mnu_EmergenteV_QuitarTodo", false, "&Quitar Todo", Respuesta::Palabra, "deseleccionar_todas", false, false, false},
    {"MNU_EmergenteV", "Mnu_EmergenteV_EditarPostulante", false, "&Editar Ficha del Postulante", Respuesta::Palabra, "Editar_Postulante", false, false, false},
    {"MNU_EmergenteV", "Mnu_EmergenteV_EliminarBusqueda", false, "Eliminar Resultado Busqueda", Respuesta::Palabra, "EliminarResultadoBusqueda", false, false, false},
    {"MNU_EmergenteV", "Mnu_EmergenteV_Cancelar", false, "&Cancelar", Respuesta::Palabra, "", false, false, false},
    {"MNU_EmergenteVI", "MNU_EmergenteVIAprobar", false, "Aprobar", Respuesta::Palabra, "Aprobar", false, true, false},
    {"MNU_EmergenteVI", "MNU_CitarEvaluar", false, "Citar para &Evaluación", Respuesta::Palabra, "CitarEvaluar", false, false, false},
    {"MNU_EmergenteVI", "MNU_EmergenteVIAnulBActual", false, "Anular para la Búsqueda Actual", Respuesta::Palabra, "AnularActual", false, false, false},
    {"MNU_EmergenteVI", "MNU_EmergenteVIAnulTodaslasB", false, "Anular para Todas las Búsquedas", Respuesta::Palabra, "AnularTodas", false, false, false},
    {"MNU_EmergenteVI", "MNU_EmergenteVIEditaPostulante", false, "Editar la Ficha del Postulante", Respuesta::Palabra, "EditaFichaPostulante", false, false, false},
    {"MNU_EmergenteVI", "MNU_EmergenteVICAncelar", false, "Cancelar", Respuesta::Ninguna, "", false, false, false},
    {"MNU_EmergenteVII", "MNU_EmergenteVII_Presentar", false, "Presentar al Cliente", Respuesta::Palabra, "PresentarAlCliente", false, false, false},
    {"MNU_EmergenteVII", "MNU_EmergenteVII_Contratar", false, "Contratar", Respuesta::Palabra, "Contratar", false, true, false},
    {"MNU_EmergenteVII", "MNU_EmergenteVIIDescartarEsta", false, "Descartar para esta Búsqueda", Respuesta::Palabra, "AnularActual", false, false, false},
    {"MNU_EmergenteVII", "MNU_EmergenteVIIDescartarTodas", false, "Descartar para Todas las Búsquedas", Respuesta::Palabra, "AnularTodas", false, false, false},
    {"MNU_EmergenteVII", "MNU_EmergenteVIIVerEntrevistas", false, "Ver Entrevistas", Respuesta::Palabra, "VerEntrevistas", false, false, false},
    {"MNU_EmergenteVII", "MNU_EmergenteVIIVerEvaluaciones", false, "Ver Evaluaciones", Respuesta::Palabra, "VerEvaluaciones", false, false, false},
    {"MNU_EmergenteVII", "MNU_VerEntrevistasEvaluaciones", false, "Ver Entrevistas y Evaluaciones", Respuesta::Palabra, "VerEntrevistasEvaluaciones", false, false, false},
    {"MNU_EmergenteVII", "MNU_EmergenteVCancelar", false, "Cancelar", Respuesta::Ninguna, "", false, false, false},
    {"MNU_EmergenteVIII", "MNU_EmergenteVIIIBuscar", false, "Buscar el Archivo", Respuesta::Palabra, "Buscar", false, false, false},
    {"MNU_EmergenteVIII", "MNU_EmergenteVIIIAbrirArchivo", false, "Abrir el Archivo", Respuesta::Palabra, "Abrir", false, false, false},
    {"MNU_EmergenteVIII", "MNU_EmergenteVIIICancelar", false, "Cancelar", Respuesta::Palabra, "", false, false, false},
    {"MNU_EmergenteIX", "MNU_EmergenteIX_EliminarEntrevista", false, "Eliminar Entrevista", Respuesta::Palabra, "EliminarEntrevista", false, false, false},
    {"MNU_EmergenteIX", "MNU_EmergenteIX_EliminarEvaluacion", false, "Eliminar Evaluación", Respuesta::Palabra, "EliminarEvaluacion", false, false, false},
    {"MNU_EmergenteIX", "MNU_EmergenteIX_Cancelar", false, "Cancelar", Respuesta::Palabra, "", false, false, false},
    {"mnu_EmergenteX", "MNU_EmergenteX_Eliminar", false, "Eliminar", Respuesta::Palabra, "Eliminar", false, false, false},
    {"mnu_EmergenteX", "MNU_EmergenteX_Cancelar", false, "Cancelar", Respuesta::Ninguna, "", false, false, false},
    {"MNU_EmergenteXI", "MNU_EmergenteXIMenu", true, "(Menu)", Respuesta::Tag, "", false, false, false},
    {"MNU_EmergenteXI", "MNU_EmergenteXI_EliminarTodos", false, "Eliminar todos los menús", Respuesta::Palabra, "EliminarTodos", false, false, false},
    {"MNU_EmergenteXI", "MNU_EmergenteXICancelar", false, "Cancelar", Respuesta::Palabra, "", false, false, false},
    {"MNU_EmergenteXII", "EmergenteXII_EditarOrden", false, "Editar Orden", Respuesta::Palabra, "EditarOrden", false, false, false},
    {"MNU_EmergenteXII", "EmergenteXII_FinalizarOrden", false, "Finalizar Orden", Respuesta::Palabra, "FinalizarOrden", false, false, false},
    {"MNU_EmergenteXII", "EmergenteXII_NuevaOrden", false, "Nueva Orden", Respuesta::Palabra, "NuevaOrden", false, false, false},
    {"MNU_EmergenteXII", "EmergenteXII_CargarTareaDiaria", false, "Cargar Tarea", Respuesta::Palabra, "CargarTareasDiarias", false, false, false},
    {"MNU_EmergenteXII", "EmergenteXII_CambiarFechas", false, "Cambiar Fechas  Cronograma", Respuesta::Palabra, "CambiarFechas", false, false, false},
    {"MNU_EmergenteXII", "EmergenteXII_CambiarCronograma", false, "Cambiar Cronograma ", Respuesta::Palabra, "CambiarCronograma", false, false, false},
    {"MNU_EmergenteXII", "EmergenteXII_CambiarOrigen", false, "Cambiar Comprobante Origen", Respuesta::Palabra, "CambiarOrigen", false, false, false},
    {"MNU_EmergenteXII", "EmergenteXII_CambiarEstado", false, "Cambiar Estado", Respuesta::Palabra, "CambiarEstado", false, false, false},
    {"MNU_EmergenteXII", "EmergenteXII_HistorialEstados", false, "Ver Historial Estados", Respuesta::Palabra, "HistorialEstados", false, false, false},
    {"MNU_EmergenteXII", "EmergenteXII_Eliminar", false, "Eliminar Ordenes Seleccionadas ", Respuesta::Palabra, "EliminarOrdenes", false, false, false},
    {"MNU_EmergenteXII", "EmergenteXII_SeleccionarTodas", false, "Seleccionar Todas", Respuesta::Palabra, "SeleccionarTodas", false, false, false},
    {"MNU_EmergenteXII", "EmergenteXII_Cancelar", false, "Cancelar", Respuesta::Palabra, "", false, false, false},
    {"MNU_EmergenteXIII", "Mnu_Campo", true, "...", Respuesta::Tag, "", false, false, false},
    {"MNU_EmergenteXIII", "MNU_Operador", true, "...", Respuesta::Tag, "", false, false, false},
    {"MNU_EmergenteXIII", "MNU_OperadorLogico", true, "...", Respuesta::Tag, "", false, false, false},
    {"MNU_EmergenteXIII", "MNU_EmergenteXIII_Cancelar", false, "Cancelar", Respuesta::Palabra, "", false, false, false},
    {"MNU_EmergenteXIV", "MNU_EmergenteXIV_Agenda", false, "Abrir Agenda", Respuesta::Palabra, "Agenda", false, false, false},
    {"MNU_EmergenteXIV", "MNU_EmergenteXIV_Sistema", false, "Información del Sistema", Respuesta::Palabra, "Sistema", false, false, false},
    {"MNU_EmergenteXIV", "MNU_EmergenteXIV_Red", false, "Nuevo PDV", Respuesta::Palabra, "Red", false, false, false},
    {"MNU_EmergenteXIV", "MNU_EmergenteXIV_QuorvelUpdate", false, "Quorvel Update", Respuesta::Palabra, "QuorvelUpdate", false, false, false},
    {"MNU_EmergenteXIV", "MNU_EmergenteXIV_Apagar", false, "Apagar el Monitor", Respuesta::Palabra, "Apagar", false, false, false},
    {"MNU_EmergenteXIV", "MNU_EmergenteXIV_Cancelar", false, "Cancelar", Respuesta::Ninguna, "", false, false, false},
    {"MNU_EmergenteXV", "MNU_View_Icono", false, "Icono", Respuesta::Palabra, "Iconos", false, false, false},
    {"MNU_EmergenteXV", "MNU_View_Icono_Pequeno", false, "Iconos Pequeños", Respuesta::Palabra, "IconosPequeños", false, false, false},
    {"MNU_EmergenteXV", "MNU_View_Lista", false, "Lista", Respuesta::Palabra, "Lista", false, false, false},
    {"MNU_EmergenteXV", "MNU_View_Reporte", false, "Reporte", Respuesta::Palabra, "Reporte", false, false, false},
    {"MNU_Emergente_XVI", "MNU_InsertaVentanaPersonalizada", false, "Insertar Nueva Ventana Personalizada", Respuesta::Palabra, "Insertar", false, false, false},
    {"MNU_Emergente_XVI", "MNU_VentanaPersonalizada", true, "(Vacio...)", Respuesta::Tag, "", false, false, false},
    {"MNU_Emergente_XVI", "MNU_EmergenteXVI_Cancelar", false, "Cancelar", Respuesta::Palabra, "", false, false, false},
    {"MNU_Emergente_XV", "MNU_Emergente_XV_VerDetalle", false, "Ver Detalle", Respuesta::Palabra, "VerDetalle", false, false, false},
    {"MNU_Emergente_XV", "MNU_Emergente_XV_VerAsiento", false, "Ver Asiento", Respuesta::Palabra, "VerAsiento", false, false, true},
    {"MNU_Emergente_XV", "MNU_Emergente_XV_Cancelar", false, "Cancelar", Respuesta::Palabra, "", false, false, false},
    {"MNU_EmergenteXViIIi", "MNU_EmergenteXViII_LetraDefault", false, "Establecer como Predeterminada", Respuesta::Palabra, "EstablecerDefault", false, false, false},
    {"MNU_EmergenteXViIIi", "EmergenteXVIiI_Cancelar", false, "Cancelar", Respuesta::Ninguna, "", false, false, false},
    {"MNU_EmergenteXXV", "MNU_EmergenteXXV_Depositar", false, "Depositar Cheques", Respuesta::Palabra, "Depositar", false, false, false},
    {"MNU_EmergenteXXV", "MNU_EmergenteXXV_Cancelar", false, "Cancelar", Respuesta::Palabra, "", false, false, false},
    {"MNU_EmergenteXXVI", "MNU_EmergenteXXVI_Editar", false, "Editar", Respuesta::Palabra, "Editar", false, false, false},
    {"MNU_EmergenteXXVI", "MNU_EmergenteXXVI_Cancelar", false, "Cancelar", Respuesta::Palabra, "Cancelar", false, false, false},
    {"MNU_EmergenteXXVIII", "MNU_EmergenteXXVIICambiaImporte", false, "Aplicar", Respuesta::Palabra, "CambiarImporte", false, false, false},
    {"MNU_EmergenteXXVIII", "MNU_EmergenteXXVIICancelar", false, "Cancelar", Respuesta::Palabra, "", false, false, false},
    {"MNU_EmergenteXXIX", "MNU_EmergenteXXIXReimprimir", false, "Reimprimir", Respuesta::Palabra, "Reimprimir", false, false, false},
    {"MNU_EmergenteXXIX", "MNU_EmergenteXXIXEditarParte", false, "Ver Fermiat", Respuesta::Palabra, "EditarParte", false, false, false},
    {"MNU_EmergenteXXIX", "MNU_EmergenteXXIXCancelar", false, "Cancelar", Respuesta::Palabra, "", false, false, false},
    {"mnu_EmergenteXXXI", "MNU_EmergenteXXXIAsiento", false, "&Ver Asiento", Respuesta::Ninguna, "", false, false, false},
    {"mnu_EmergenteXXXI", "MNU_EmergenteXXXIRechazar", false, "&Rechazar", Respuesta::Ninguna, "", false, false, false},
    {"mnu_EmergenteXXXI", "MNU_EmergenteXXXICancelar", false, "&Cancelar", Respuesta::Ninguna, "", false, false, false},
    {"mnu_EmergenteXXX", "MNU_EmergenteXXX_NoInformado", false, "Cambiar Importe", Respuesta::Palabra, "cambiar", false, false, false},
    {"mnu_EmergenteXXX", "MNU_EmergenteXXX_Cancelar", false, "Cancelar", Respuesta::Ninguna, "", false, false, false},
    {"mnu_emergenteXXXII", "mnu_emergenteXXXII_Finalizar", false, "&Finalizar Nota de Pedido", Respuesta::Palabra, "NP_Finalizar", false, false, false},
    {"mnu_emergenteXXXII", "mnu_emergenteXXXII_Nueva", false, "&Nueva Nota de Pedido", Respuesta::Palabra, "NP_Nueva", false, false, false},
    {"mnu_emergenteXXXII", "mnu_emergenteXXXII_Cancelar", false, "&Cancelar", Respuesta::Palabra, "NP_Cancelar", false, false, false},
    {"mnu_emergenteXXXIII", "mnu_emergenteXXXIII_Finalizar", false, "&Finalizar Tarea (Completada)", Respuesta::Palabra, "FinalizarTarea", false, false, false},
    {"mnu_emergenteXXXIII", "mnu_emergenteXXXIII_Insertar", false, "&Insertar Tarea", Respuesta::Palabra, "Insertar", false, false, false},
    {"mnu_emergenteXXXIII", "mnu_emergenteXXXIII_Editar", false, "&Editar Tarea Original", Respuesta::Palabra, "Editar", false, false, false},
    {"mnu_emergenteXXXIII", "mnu_emergenteXXXIII_Usuario", false, "Cambiar &Técnico", Respuesta::Palabra, "CambiaTecnico", false, false, false},
    {"mnu_emergenteXXXIII", "mnu_emergenteXXXIII_Imprimir", false, "&Imprimir Tarea", Respuesta::Palabra, "Imprimir", false, false, false},
    {"mnu_emergenteXXXIII", "Mnu_emergenteXXXIII_Cargar", false, "Cargar &Tarea", Respuesta::Palabra, "CargarTareasDiarias", false, false, false},
    {"mnu_emergenteXXXIII", "mnu_emergenteXXXIII_CambiarEstado", false, " Cambiar Estado", Respuesta::Palabra, "CambiarEstado", false, false, false},
    {"mnu_emergenteXXXIII", "mnu_emergenteXXXIII_VerHistorial", false, "Ver Historial", Respuesta::Palabra, "HistorialEstados", false, false, false},
    {"mnu_emergenteXXXIII", "mnu_emergenteXXXIII_Cancelar", false, "&Cancelar", Respuesta::Ninguna, "", false, false, false},
    {"mnu_EmergenteXXXIV", "mnu_EmergenteXXXIV_ArtSustituto", false, "&Cargar Artículo Sustituto", Respuesta::Palabra, "ArtSustituto", false, false, false},
    {"mnu_EmergenteXXXIV", "mnu_EmergenteXXXIV_Cancelar", false, "Cancelar", Respuesta::Palabra, "", false, false, false},
    {"mnu_EmergenteXXXIIV", "mnu_EmergenteXXXIIV_Nuevo", false, "&Nueva Novedad", Respuesta::Palabra, "Nuevo", false, false, false},
    {"mnu_EmergenteXXXIIV", "mnu_EmergenteXXXIIV_Edit", false, "&Editar Novedad", Respuesta::Palabra, "Edit", false, false, false},
    {"mnu_EmergenteXXXIIV", "mnu_EmergenteXXXIIV_ConvertirTarea", false, "&Convertir en Tarea", Respuesta::Palabra, "ConvertirTarea", false, false, false},
    {"mnu_EmergenteXXXIIV", "mnu_EmergenteXXXIIV_Cancelar", false, "&Cancelar", Respuesta::Palabra, "", false, false, false},
    {"mnu_EmergenteZ1", "mnu_EmergenteZ1_MarcarSel", false, "&Marcar los registros seleccionados", Respuesta::Palabra, "MarCarSel", false, false, false},
    {"mnu_EmergenteZ1", "mnu_EmergenteZ1_QuitarSel", false, "&Quitar de la conciliacion los registros seleccionados", Respuesta::Palabra, "QuitarSel", false, false, false},
    {"mnu_EmergenteZ1", "mnu_EmergenteZ1_VerAsiento", false, "&Ver detalle del Comprobante", Respuesta::Palabra, "VerComprobante", false, false, false},
    {"mnu_EmergenteZ1", "mnu_EmergenteZ1_Cancelar", false, "&Cancelar", Respuesta::Palabra, "Cancelar", false, false, false},
    {"mnuTalvorI", "mnu_TalvorCopiarA", false, "Copiar Recibo a ...", Respuesta::Palabra, "CopiarA", false, false, false},
    {"mnuTalvorI", "mnu_TalvorICancelar", false, "Cancelar", Respuesta::Palabra, "Cancelar", false, false, false},
    {"mnuEmergenteConcBancarias", "mnuConcCargarAsiento", false, "&Cargar Asiento", Respuesta::Palabra, "Cargar", false, false, false},
    {"mnuEmergenteConcBancarias", "mnuConcVerAsiento", false, "&Ver Asiento", Respuesta::Palabra, "VerAsiento", false, false, false},
    {"mnuEmergenteConcBancarias", "mnuConcExportar", false, "&Exportar Grilla", Respuesta::Palabra, "Exportar", false, false, false},
    {"mnuEmergenteConcBancarias", "mnuConcEliminar", false, "Eliminar de Conciliación", Respuesta::Palabra, "Eliminar", false, false, false},
    {"mnuEmergenteConcBancarias", "mnu_ConcCancelar", false, "Cancelar", Respuesta::Palabra, "", false, false, false},
    {"mnuTavolin", "mnu_ImprimirComanda", false, "Imprimir Comanda", Respuesta::Palabra, "ImprimirComanda", false, false, false},
    {"mnuTavolin", "mnuCerrarMesa", false, "Cerrar Mesa", Respuesta::Palabra, "Cerrar", false, false, false},
    {"mnuTavolin", "mnu_CobrarMesa", false, "Cobrar Mesa", Respuesta::Palabra, "Cobrar", false, false, false},
    {"mnuTavolin", "mnu_Reservar", false, "Reservar Mesa", Respuesta::Palabra, "Reservar", false, false, false},
    {"mnuTavolin", "mnu_CancelarReservar", false, "Cancelar Reserva", Respuesta::Palabra, "CancelarReserva", false, false, false},
    {"mnuTavolin", "mnu_UnificarMesa", false, "Unificar Mesa", Respuesta::Palabra, "Unificar", false, false, false},
    {"mnuTavolin", "mnu_CambiarMesa", false, "Cambiar Mesa", Respuesta::Palabra, "CambiarMesa", false, false, false},
    {"mnuTavolin", "mnuCancelar", false, "Cancelar", Respuesta::Palabra, "", false, false, false},
    {"mnu_Reparto", "mnu_RepartoModificarNP", false, "Modificar Pedido", Respuesta::Palabra, "Modificar", false, false, false},
    {"mnu_Reparto", "mnu_RepartoAnularNP", false, "Anular Comprobante", Respuesta::Palabra, "Anular", false, false, false},
    {"mnu_Reparto", "mnu_RepartoGenerarRM", false, "Generar Remito", Respuesta::Palabra, "GenerarRM", false, false, false},
    {"mnu_Reparto", "mnu_RepartoCancelar", false, "Cancelar", Respuesta::Palabra, "", false, false, false},
    {"MNU_CRM", "MNU_CRM_Reimpresion", false, "Reimprimir Comprobante por Pantalla", Respuesta::Palabra, "Reimpresion", false, false, false},
    {"MNU_CRM", "MNU_CRM_Cancelar_Click", false, "Cancelar", Respuesta::Palabra, "", false, false, false},
    {"MENU_EMERGENTE_CONSULTA_SALDOS", "MENU_EMERGENTE_CONSULTA_SALDOS_DETALLE_CPTES", false, "Detalle de Comprobantes Pendientes", Respuesta::Palabra, "ACCESO_A_COMPROBANTES", false, false, false},
    {"MENU_EMERGENTE_CONSULTA_SALDOS", "MENU_EMERGENTE_CONSULTA_CTACTE", false, "Reporte Cuenta Corriente", Respuesta::Palabra, "MENU_EMERGENTE_CONSULTA_CTACTE", false, false, false},
    {"MENU_EMERGENTE_CONSULTA_SALDOS", "MENU_EMERGENTE_CONSULTA_CTACTERES", false, "Reporte Cuenta Corriente Resumido", Respuesta::Palabra, "MENU_EMERGENTE_CONSULTA_CTACTERES", false, false, false},
    {"MENU_EMERGENTE_CONSULTA_SALDOS", "MENU_EMERGENTE_CONSULTA_CH_CARTERA", false, "Consulta Cheques en Cartera", Respuesta::Palabra, "ACCESO_A_CHEQUES_EN_CARTERA", false, false, false},
    {"MENU_EMERGENTE_CONSULTA_SALDOS", "MENU_EMERGENTE_CONSULTA_SALDOS_COBRANAS", false, "Ingresar Cobranzas", Respuesta::Palabra, "ACCESO_A_PAGOS_COBRANZAS", false, false, false},
    {"MENU_EMERGENTE_CONSULTA_SALDOS", "MENU_EMERGENTE_CONSULTA_SALDOS_INGRESO_A_CUENTA", false, "Ingreso a Cuenta", Respuesta::Palabra, "ACCESO_A_CUENTA", false, false, false},
    {"MENU_EMERGENTE_CONSULTA_SALDOS", "MENU_EMERGENTE_CONSULTA_SALDOS_CRM", false, "Ingreso a CRM del Cliente", Respuesta::Palabra, "ACCESO_A_CRM", false, false, false},
    {"MENU_EMERGENTE_CONSULTA_SALDOS", "MENU_EMERGENTE_CONSULTA_SALDOS_EMAIL", false, "Enviar e-Mail", Respuesta::Palabra, "MENU_EMERGENTE_CONSULTA_SALDOS_EMAIL", false, false, false},
    {"MENU_EMERGENTE_CONSULTA_SALDOS", "MENU_EMERGENTE_CONSULTA_SALDOS_CANCELAR", false, "Cancelar", Respuesta::Palabra, "", false, false, false},
    {"MNU_EMERGENTE_COBRANZAS_GLOBALES", "MNU_EMERGENTE_COBRANZAS_GLOBALES_AGREGAR_CUOTAS", false, "Incrementar Cuotas", Respuesta::Palabra, "INCREMENTAR_CUOTAS", false, false, false},
    {"MNU_EMERGENTE_COBRANZAS_GLOBALES", "MNU_EMERGENTE_COBRANZAS_GLOBALES_ANULAR", false, "Anular Comprobante", Respuesta::Palabra, "CobGlobales_Anular", false, false, false},
    {"MNU_EMERGENTE_COBRANZAS_GLOBALES", "MNU_EMERGENTE_COBRANZAS_GLOBALES_COBRANZAS_ANTERIORES", false, "Aplicar Cobranzas Anteriores / Pagos Parciales (CB)", Respuesta::Palabra, "CobGlobales_AplicaAnteriores", false, false, false},
    {"MNU_EMERGENTE_COBRANZAS_GLOBALES", "MNU_EMERGENTE_COBRANZAS_GLOBALES_COBRANZAS_ANTERIORES_CBFP", false, "Aplicar Cobranzas Anteriores / Pagos Parciales (CBFP)", Respuesta::Palabra, "CobGlobales_AplicaAnterioresCBFP", false, false, false},
    {"MNU_EMERGENTE_COBRANZAS_GLOBALES", "MNU_EMERGENTE_COBRANZAS_GLOBALES_CONSULTA_CLIENTE", false, "Consulta Cliente", Respuesta::Palabra, "CobGlobales_ConsultaCliente", false, false, false},
    {"MNU_EMERGENTE_COBRANZAS_GLOBALES", "MNU_ConsultaPlanDePagos", false, "Consulta Plan De Pagos", Respuesta::Palabra, "CONSULTA_PLAN_DE_PAGOS", false, false, false},
    {"MNU_EMERGENTE_COBRANZAS_GLOBALES", "MNU_CobranzasGlobalesConsultaCancelacionCuotas", false, "Consulta Cancelación ", Respuesta::Palabra, "CONSULTA_CANCELACION", false, false, false},
    {"MNU_EMERGENTE_COBRANZAS_GLOBALES", "MNU_EMERGENTE_COBRANZAS_GLOBALES_Cancelar", false, "Cancelar", Respuesta::Ninguna, "", false, false, false},
    {"MNU_EMERGENTE_COMANDA_RESERVAS", "Mnu_Confirmada", false, "Confirmada", Respuesta::Palabra, "Confirmada", false, false, false},
    {"MNU_EMERGENTE_COMANDA_RESERVAS", "Mnu_Cancelada", false, "Cancelada", Respuesta::Palabra, "Cancelada", false, false, false},
    {"MNU_EMERGENTE_COMANDA_RESERVAS", "Mnu_AsignarMesa", false, "Asginar Mesa", Respuesta::Palabra, "AsignarMesa", false, false, false},
};
// clang-format on

QString s(const char* text) { return QString::fromUtf8(text); }

// Compares the menus with kMenus index by index, so names, titles, item order, lines and hidden
// entries are all covered by three string comparisons for each menu.
TEST(FrmMenus, HoldsTheThirtySevenMenusWithTheirItemsInOrder) {
    FrmMenus menus;
    // Both sizes are asserted before the loop because one index runs through the window's list and
    // the table. If either were shorter, the loop could read past its end; a failed ASSERT leaves
    // the test before that.
    ASSERT_EQ(menus.Menus().size(), 37);
    ASSERT_EQ(std::size(kMenus), 37u);
    for (qsizetype i = 0; i < menus.Menus().size(); ++i) {
        SCOPED_TRACE(kMenus[i].name);
        const QMenu* menu = menus.Menus().at(i);
        EXPECT_EQ(menu->objectName(), s(kMenus[i].name));
        EXPECT_EQ(menu->title(), s(kMenus[i].caption));
        EXPECT_EQ(layoutOf(*menu), s(kMenus[i].layout));
    }
}

// Reads the state of a window on which nothing has been clicked yet, so ticks and visibility are
// those set when it is built.
TEST(FrmMenus, ItemsCarryTheirCaptionsTicksAndVisibility) {
    FrmMenus menus;
    for (const ItemCase& c : kItems) {
        SCOPED_TRACE(c.item);
        QAction* item = menus.Item(s(c.menu), s(c.item));
        // A null item has to end the test here, since the following checks call methods on it. The
        // trace above names the row that was not found.
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(), s(c.caption));
        // Both halves are needed for one value: an item that cannot be ticked and one that could
        // be but is not both count as unticked.
        EXPECT_EQ(item->isCheckable() && item->isChecked(), c.ticked);
        EXPECT_EQ(item->isVisible(), !c.hidden);
        // The index is 0 for ordinary items as well as for the first element of an array, so a
        // result of 0 alone does not tell the two apart.
        EXPECT_EQ(FrmMenus::Index(item), 0);
    }
    // Menu also finds submenus, which are not among the 37 entries of Menus(). Item in turn finds
    // the entry that opens a submenu, and its text is the submenu's title.
    EXPECT_EQ(menus.Menu("Vistas")->title(), "Vistas");
    EXPECT_EQ(menus.Menu("MNU_EmergenteXIEliminarMenu")->title(), "Eliminar Menu");
    EXPECT_EQ(menus.Item("MNU_EmergenteXIII", "MNU_OperadoresLogicos")->text(),
              QString::fromUtf8("Operadores Lógicos"));
}

// Every item a user can choose, chosen through the popup with a previous word
// in place: answering items set their word, the others leave it; the window is
// hidden exactly by the items that hide it.
TEST(FrmMenus, EveryItemAnswersItsWord) {
    // One window serves all the rows, so whatever a row changes is still there for the next. This
    // is why visibility, the shown window and the word are set again before each choice.
    FrmMenus menus;
    // Declared after the window and so destroyed before it: the chooser is gone by the time the
    // menus it points to are taken down.
    PopupChoice user;
    int walked = 0;
    for (const ItemCase& c : kItems) {
        SCOPED_TRACE(c.item);
        QAction* item = menus.Item(s(c.menu), s(c.item));
        ASSERT_NE(item, nullptr);
        if (c.array) {
            // The caller loads an element, gives it a caption and a Tag.
            item = menus.CargaElemento(s(c.item), 1);
            // Caption and Tag are both filled for every array and differ from each other, so an
            // array that answered from the wrong one would be noticed. With this caption the
            // expected answer is "Elemento 1", without the outer blanks.
            item->setText(QStringLiteral("  Elemento 1  "));
            FrmMenus::SetTag(item, QStringLiteral("tag-1"));
        }
        // Matters for MNU_Emergente_XV_VerAsiento, the row that starts hidden; for the other rows
        // it changes nothing.
        item->setVisible(true);
        // A row that hides the window leaves it hidden, so it is shown again each time. Otherwise
        // the check on hiding would see the effect of an earlier row.
        menus.show();
        // A word that no row has as its answer. It separates an item that clears the answer,
        // giving "", from one that does not touch it, which leaves "previo".
        menus.PRespuesta = QStringLiteral("previo");
        user.choice = item;
        // By the time this returns the choice has been carried out, so the word, the tick and the
        // window can be checked at once without running an event loop.
        menus.PopupMenu(s(c.menu));

        // The popup must have received the menu of the row itself, also when the chosen item lies
        // in one of its submenus.
        EXPECT_EQ(user.shown, menus.Menu(s(c.menu)));
        switch (c.respuesta) {
            case Respuesta::Palabra:
                EXPECT_EQ(menus.PRespuesta, s(c.word));
                break;
            case Respuesta::Ninguna:
                EXPECT_EQ(menus.PRespuesta, "previo");
                break;
            case Respuesta::Caption:
                EXPECT_EQ(menus.PRespuesta, "Elemento 1");
                break;
            case Respuesta::Tag:
                EXPECT_EQ(menus.PRespuesta, "tag-1");
                break;
        }
        // An equality and not a plain check for hiding, so an item that hides the window without
        // being listed for it fails as well.
        EXPECT_EQ(menus.isHidden(), c.hides);
        // Choosing a checkable item normally flips it, so a tick that was set would be lost here
        // if the click did not put it back.
        if (c.ticked) {
            EXPECT_TRUE(item->isChecked());
        }
        ++walked;
    }
    // Fixed at the number of rows in kItems. Whoever adds or removes an item there changes this
    // figure too, and so a row cannot drop out of the table unnoticed.
    EXPECT_EQ(walked, 152);
    // The last row does not hide the window, so it is still shown at this point and is hidden
    // before the test ends.
    menus.hide();
}

// The table above names every item of the window: nothing is left unwalked.
TEST(FrmMenus, TheWalkCoversEveryItem) {
    // Works in the opposite direction from the walk: it starts from the actions that the window
    // really holds and looks each one up in the table, so an item added to the window without a
    // row fails here.
    FrmMenus menus;
    QStringList tabla;
    // Both sides are put in lower case, so a difference in capitals between the table and the
    // window does not count as a missing item.
    for (const ItemCase& c : kItems) tabla << s(c.item).toLower();
    for (QMenu* menu : menus.Menus())
        for (QAction* a : menu->findChildren<QAction*>()) {
            // findChildren descends into submenus, so the items inside them are reached without
            // recursion. Lines, entries that only open a submenu and the menu's own action are
            // left out because choosing them gives no word.
            if (a->isSeparator() || a->menu() || a == menu->menuAction()) continue;
            EXPECT_TRUE(tabla.contains(a->objectName().toLower())) << a->objectName().toStdString();
        }
}

// Follows one window through four popups in a row: dismissed, chosen, dismissed again, cancelled.
// The order matters, because each expected word depends on what the previous popup left behind.
TEST(FrmMenus, WordIsEmptyAfterLoadAndADismissedPopupKeepsIt) {
    FrmMenus menus;
    PopupChoice user;
    EXPECT_EQ(menus.PRespuesta, "");
    // No choice has been set yet, so this popup is dismissed and the word stays as it was after
    // loading.
    menus.PopupMenu("MNU_EmergenteXXVIII");
    EXPECT_EQ(menus.PRespuesta, "");

    user.choice = menus.Item("MNU_EmergenteXXVIII", "MNU_EmergenteXXVIICambiaImporte");
    menus.PopupMenu("MNU_EmergenteXXVIII");
    EXPECT_EQ(menus.PRespuesta, "CambiarImporte");

    user.choice = nullptr;  // Esc or a click outside
    // The earlier answer survives a dismissal. A caller that must tell a dismissal from a repeated
    // choice has to set PRespuesta before it opens the popup, since afterwards both read
    // "CambiarImporte".
    menus.PopupMenu("MNU_EmergenteXXVIII");
    EXPECT_EQ(menus.PRespuesta, "CambiarImporte");

    // This menu's cancel item is a real choice with an empty answer, so it clears the word where a
    // dismissal would have kept it.
    user.choice = menus.Item("MNU_EmergenteXXVIII", "MNU_EmergenteXXVIICancelar");
    menus.PopupMenu("MNU_EmergenteXXVIII");
    EXPECT_EQ(menus.PRespuesta, "");
}

// Cancel items follow no common rule: some leave the word, some answer a word of their own and
// some clear it. A caller therefore cannot test for one cancel value across menus. The cases hold
// examples of all three kinds.
TEST(FrmMenus, CancelItemsAnswerAsTheirMenusDo) {
    FrmMenus menus;
    PopupChoice user;
    struct Case {
        const char* menu;
        const char* item;
        // The word expected afterwards. Here "previo" means that the item left the earlier word
        // alone, because the loop puts that word in before each popup.
        const char* word;
    } cases[] = {
        {"MNU_EmergenteII", "MNU_EmergenteII_Cancelar", "previo"},
        {"MNU_EmergenteIV", "MNU_EmergenteIV_Cancelar", "previo"},
        {"MNU_EmergenteXXVI", "MNU_EmergenteXXVI_Cancelar", "Cancelar"},
        {"mnu_EmergenteZ1", "mnu_EmergenteZ1_Cancelar", "Cancelar"},
        {"mnuTalvorI", "mnu_TalvorICancelar", "Cancelar"},
        {"mnu_emergenteXXXII", "mnu_emergenteXXXII_Cancelar", "NP_Cancelar"},
        {"MNU_EmergenteXXV", "MNU_EmergenteXXV_Cancelar", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        menus.show();
        menus.PRespuesta = QStringLiteral("previo");
        user.choice = menus.Item(c.menu, c.item);
        menus.PopupMenu(c.menu);
        EXPECT_EQ(menus.PRespuesta, c.word);
    }
    // The cancel item of the second menu hides the window, answering nothing.
    menus.show();
    // Hiding and answering are independent of each other. This item leaves the word as it was and
    // still hides the window, which the loop above does not look at.
    user.choice = menus.Item("MNU_EmergenteII", "MNU_EmergenteII_Cancelar");
    menus.PopupMenu("MNU_EmergenteII");
    EXPECT_TRUE(menus.isHidden());
}

// Runs the same choice twice, changing only the visibility of the item in between, so the
// different results can come from nothing else.
TEST(FrmMenus, HiddenVerAsientoAnswersOnlyOnceShown) {
    FrmMenus menus;
    PopupChoice user;
    QAction* verAsiento = menus.Item("MNU_Emergente_XV", "MNU_Emergente_XV_VerAsiento");
    ASSERT_FALSE(verAsiento->isVisible());
    menus.PRespuesta = QStringLiteral("previo");
    user.choice = verAsiento;  // not in the popup: the user cannot reach it
    // The chooser hands the hidden item back all the same. It is ignored on the way from the popup
    // to the answer, so the rule does not depend on the scripted user behaving like a real one.
    menus.PopupMenu("MNU_Emergente_XV");
    EXPECT_EQ(menus.PRespuesta, "previo");

    // The choice set earlier is still in place and the word is still "previo", so showing the item
    // is enough for the second popup to answer.
    verAsiento->setVisible(true);
    menus.PopupMenu("MNU_Emergente_XV");
    EXPECT_EQ(menus.PRespuesta, "VerAsiento");
}

// The tick on these items is a fixed mark and not a switch. The test clicks once from the ticked
// state and once from the unticked state, and both have to end ticked.
TEST(FrmMenus, TickedItemsStayTicked) {
    FrmMenus menus;
    PopupChoice user;
    QAction* aprobar = menus.Item("MNU_EmergenteVI", "MNU_EmergenteVIAprobar");
    user.choice = aprobar;
    menus.PopupMenu("MNU_EmergenteVI");  // clicking a ticked item keeps the tick
    EXPECT_TRUE(aprobar->isChecked());
    // setChecked changes the tick without counting as a click, so it stays cleared until the popup
    // below chooses the item.
    aprobar->setChecked(false);  // a caller clears it; the click sets it again
    menus.PopupMenu("MNU_EmergenteVI");
    EXPECT_TRUE(aprobar->isChecked());
    EXPECT_EQ(menus.PRespuesta, "Aprobar");
}

// Covers the two kinds of array, those that answer with the caption and those that answer with the
// Tag, and then the loading, lookup, order and unloading of elements.
TEST(FrmMenus, ItemArraysAnswerTheClickedElement) {
    FrmMenus menus;
    PopupChoice user;

    // Technicians answer the caption without its surrounding blanks.
    QAction* cero = menus.Item("MNU_EmergenteIII", "MNU_EmergenteIII_Tecnicos", 0);
    cero->setText(QStringLiteral("  Tecnico 1  "));
    // Loaded after element 0 got its new caption, so the copy shows the changed text and not the
    // "(Tecnico)" it had at first.
    QAction* uno = menus.CargaElemento("MNU_EmergenteIII_Tecnicos", 1);
    EXPECT_EQ(uno->text(), "  Tecnico 1  ");  // a new element starts as a copy of element 0
    uno->setText(QStringLiteral("Tecnico 2"));
    // The Tag is filled on purpose to show that this array does not use it: the answer further
    // down is "Tecnico 2".
    FrmMenus::SetTag(uno, QStringLiteral("ignored"));
    user.choice = cero;
    menus.PopupMenu("MNU_EmergenteIII");
    EXPECT_EQ(menus.PRespuesta, "Tecnico 1");
    user.choice = uno;
    menus.PopupMenu("MNU_EmergenteIII");
    EXPECT_EQ(menus.PRespuesta, "Tecnico 2");
    // Loaded elements share the object name of element 0 and stand directly after it, ahead of the
    // line and the cancel item. The index, not the name, tells them apart.
    EXPECT_EQ(layoutOf(*menus.Menu("MNU_EmergenteIII")),
              "MNU_EmergenteIII_Tecnicos|MNU_EmergenteIII_Tecnicos|-|MNU_EmergenteIII_Cancelar");

    // The menus to delete answer the Tag whatever the caption.
    QAction* menu3 = menus.CargaElemento("MNU_EmergenteXIMenu", 3);
    // The odd capitals are deliberate: the array is found regardless of case, and the later lookup
    // under the usual spelling returns this same element.
    QAction* menu2 = menus.CargaElemento("mnu_emergentexImenu", 2);
    menu3->setText(QStringLiteral("Ventas"));
    // Caption and Tag differ, so the expected "12" can only come from the Tag and not from
    // "Ventas".
    FrmMenus::SetTag(menu3, QStringLiteral("12"));
    user.choice = menu3;
    menus.PopupMenu("MNU_EmergenteXI");
    EXPECT_EQ(menus.PRespuesta, "12");
    // Loading an index that is already there returns the existing element, so a caller may ask
    // again without creating a second entry in the menu.
    EXPECT_EQ(menus.CargaElemento("MNU_EmergenteXIMenu", 3), menu3);  // already loaded
    EXPECT_EQ(menus.Item("MNU_EmergenteXI", "MNU_EmergenteXIMenu", 2), menu2);

    const QList<QAction*> elementos = menus.Elementos("MNU_EmergenteXIMenu");
    // Three elements are 0, 2 and 3. They come back sorted by index, although 3 was loaded before
    // 2.
    ASSERT_EQ(elementos.size(), 3);
    EXPECT_EQ(FrmMenus::Index(elementos[0]), 0);
    EXPECT_EQ(FrmMenus::Index(elementos[1]), 2);
    EXPECT_EQ(FrmMenus::Index(elementos[2]), 3);

    // Of the three elements only number 3 goes, which leaves two. The request for element 0 has no
    // effect and raises no error, so the array keeps its model for later loads.
    menus.DescargaElemento("MNU_EmergenteXIMenu", 3);
    menus.DescargaElemento("MNU_EmergenteXIMenu", 0);  // element 0 stays
    EXPECT_EQ(menus.Elementos("MNU_EmergenteXIMenu").size(), 2);
    // An unloaded index is reported as null, the same as one that was never loaded, so callers
    // test the result before using it.
    EXPECT_EQ(menus.Item("MNU_EmergenteXI", "MNU_EmergenteXIMenu", 3), nullptr);

    // MNU_EmergenteXI_EliminarTodos is a single item and not an array, so asking for another
    // element of it is an error and not a null result.
    EXPECT_THROW(menus.CargaElemento("MNU_EmergenteXI_EliminarTodos", 1), AppError);
}

// Without a scripted user the real popup runs: the choice made in it has
// answered by the time PopupMenu returns.
TEST(FrmMenus, RealPopupReturnsAfterTheChoice) {
    // No PopupChoice is created here, and that is what makes PopupMenu open a real popup. Adding
    // one would take away the point of this test.
    FrmMenus menus;
    QMenu* menu = menus.Menu("MNU_EmergenteXXVIII");
    QAction* aplicar = menus.Item("MNU_EmergenteXXVIII", "MNU_EmergenteXXVIICambiaImporte");
    // PopupMenu does not return while the popup is open, so the key press has to be queued
    // beforehand. A timer of 0 ms fires as soon as the popup's own event loop runs, when the menu
    // is ready to receive keys.
    QTimer::singleShot(0, menu, [menu, aplicar] {
        // Return triggers the highlighted action, so the item is highlighted first; without that
        // the key would have nothing to choose.
        menu->setActiveAction(aplicar);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(menu, &enter);
    });
    menus.PopupMenu("MNU_EmergenteXXVIII");
    // The popup has closed itself by the time PopupMenu returns, and the word below is read
    // without processing any more events.
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(menus.PRespuesta, "CambiarImporte");

    // The second round closes the same menu with Esc. The word from the first round stays, which
    // matches what the scripted user gives when choice is null.
    QTimer::singleShot(0, menu, [menu] {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(menu, &esc);
    });
    menus.PopupMenu("MNU_EmergenteXXVIII");
    EXPECT_EQ(menus.PRespuesta, "CambiarImporte");
}

TEST(FrmMenus, UnknownMenuIsAnError) {
    FrmMenus menus;
    PopupChoice user;
    // Written out with try and catch because the error number is checked as well as the type of
    // the exception.
    try {
        menus.PopupMenu("MNU_NoExiste");
        // Reached only if no exception came. FAIL leaves the test at once, so the lookups below
        // are not run in that case.
        FAIL();
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), AppError::InvalidArgument);
    }
    // Looking up an item is more lenient than opening a popup: an unknown menu or an unknown item
    // gives null and does not throw.
    EXPECT_EQ(menus.Item("MNU_NoExiste", "x"), nullptr);
    EXPECT_EQ(menus.Item("MNU_EmergenteIV", "MNU_NoExiste"), nullptr);
}

// The other tests build windows of their own, so their words and loaded elements do not reach this
// shared one. The checks on the hidden state and the empty word need it to be untouched by
// anything that ran earlier in the process.
TEST(FrmMenus, TheProgramHasOneHiddenWindow) {
    FrmMenus& menus = FrmMenus::instancia();
    // Compares addresses: a second call has to return the same window and not an equal copy.
    EXPECT_EQ(&menus, &FrmMenus::instancia());
    EXPECT_FALSE(menus.isVisible());
    EXPECT_EQ(menus.PRespuesta, "");
    // Shown first so that Salir has something to do; the window starts hidden, and the check after
    // it would otherwise pass with no effect at all.
    menus.show();
    menus.Salir();
    EXPECT_TRUE(menus.isHidden());
    // Salir only hides the window. Its menus can still be found afterwards, so the rest of the
    // program can go on using the shared instance.
    EXPECT_NE(menus.Menu("MNU_EmergenteXXVIII"), nullptr);  // still loaded
}

}  // namespace
