/*
 * Builds a fixed set of popup menus inside one hidden window and turns a click on an entry into a
 * word in PRespuesta. Form_Load describes the menus as nested Entrada values, construye makes
 * QMenu and QAction objects of them, and conecta ties an entry to Item_Click, which answers by the
 * entry's Forma. A caller loads and labels the array elements it needs, calls PopupMenu, then
 * reads PRespuesta before another popup overwrites it. Lookups go by objectName plus the Index
 * property, and the array code finds an element's siblings through its parent menu.
 */
#include "common/frm_menus.h"

#include <QAction>
#include <QMenu>
#include <algorithm>

#include "platform/error.h"
#include "platform/texto.h"
#include "platform/ui/popup_menu.h"

// One line of a menu: an item, a separator line, a submenu or an item array.
struct FrmMenus::Entrada {
    // Decides which of the other fields construye reads: Linea uses just oculto; Submenu uses
    // nombre, caption and hijos; Arreglo uses nombre, caption and forma; Item uses everything
    // except hijos.
    enum class Tipo { Item, Linea, Submenu, Arreglo };
    // The order of the fields from here on is fixed by Form_Load, whose lambdas fill Entrada by
    // position. A field added or moved in the middle shifts the values in those braces.
    Tipo tipo = Tipo::Item;
    QString nombre;
    QString caption;
    Forma forma = Forma::SinRespuesta;
    QString palabra;
    bool oculto = false;
    QList<Entrada> hijos;
};

namespace {

// The literals hold accented text such as "Evaluación", so they are decoded as UTF-8; this file
// has to stay saved in that encoding.
QString texto(const char* utf8) { return QString::fromUtf8(utf8); }

// The window's own menu of that name (compared without regard to case).
QMenu* delaVentana(const QList<QMenu*>& menus, const QString& nombre) {
    // Looks at the popup menus alone, not at their submenus, and the first match wins. Case is
    // ignored but spelling is not: "MNU_EmergenteXV" and "MNU_Emergente_XV" are two different
    // menus.
    for (QMenu* m : menus)
        if (m->objectName().compare(nombre, Qt::CaseInsensitive) == 0) return m;
    return nullptr;
}

}  // namespace

// The first call builds widgets, so it has to come after the QApplication exists and on the GUI
// thread. The object is held by a pointer that is not deleted, so no widget destructor runs among
// the static destructors at exit. Callers share its single PRespuesta.
FrmMenus& FrmMenus::instancia() {
    // Loaded once and kept, hidden, for the whole process.
    static FrmMenus* ventana = new FrmMenus;
    return *ventana;
}

// The menus are created as children of this window, so they live exactly as long as it does.
// Nothing here shows the window.
FrmMenus::FrmMenus(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FrmMenus"));
    setWindowTitle(QStringLiteral("FrmMenus"));
    Form_Load();
}

// Leaves PRespuesta and the menus untouched, so a caller can still read the word after an entry
// that hides the window. Hiding a window that is already hidden does nothing.
void FrmMenus::Salir() { hide(); }

// The lambdas below are a small vocabulary for the menu tables: each returns one Entrada with its
// Forma preset, and "menu" builds a popup from a list of them. The choice of lambda therefore
// decides how an entry answers when clicked.
void FrmMenus::Form_Load() {
    using F = Forma;
    using T = Entrada::Tipo;
    auto it = [](const char* nombre, const char* caption, const char* palabra) {
        return Entrada{T::Item, texto(nombre), texto(caption), F::Responde, texto(palabra), false, {}};
    };
    auto itO = [](const char* nombre, const char* caption, const char* palabra) {
        return Entrada{T::Item, texto(nombre), texto(caption), F::RespondeYOculta, texto(palabra), false, {}};
    };
    // The entry starts ticked and stays ticked after a click; see construye and Item_Click.
    auto marca = [](const char* nombre, const char* caption, const char* palabra) {
        return Entrada{T::Item, texto(nombre), texto(caption), F::MarcaYResponde, texto(palabra), false, {}};
    };
    // Takes no word: a click hides the window and PRespuesta keeps whatever an earlier choice left
    // there.
    auto oculta = [](const char* nombre, const char* caption) {
        return Entrada{T::Item, texto(nombre), texto(caption), F::Oculta, QString(), false, {}};
    };
    // Gets no handler from conecta, so after a click PRespuesta still holds the earlier word.
    auto sin = [](const char* nombre, const char* caption) {
        return Entrada{T::Item, texto(nombre), texto(caption), F::SinRespuesta, QString(), false, {}};
    };
    // Separators get no name, so a caller cannot fetch one through Item; it has to go through the
    // menu's list of actions.
    auto linea = [](bool oculto = false) { return Entrada{T::Linea, {}, {}, F::SinRespuesta, {}, oculto, {}}; };
    auto sub = [](const char* nombre, const char* caption, QList<Entrada> hijos) {
        return Entrada{T::Submenu, texto(nombre), texto(caption), F::SinRespuesta, {}, false, std::move(hijos)};
    };
    // Describes element 0 only. Its Forma is also remembered for the array, so that elements
    // loaded later answer in the same way.
    auto arreglo = [](const char* nombre, const char* caption, Forma forma) {
        return Entrada{T::Arreglo, texto(nombre), texto(caption), forma, {}, false, {}};
    };
    // Names both the menu and its menuAction, fills it, then appends it to menus_. The order of
    // the calls below is thus the order that Menus() returns.
    auto menu = [this](const char* nombre, const char* caption, const QList<Entrada>& entradas) {
        auto* m = new QMenu(texto(caption), this);
        m->setObjectName(texto(nombre));
        m->menuAction()->setObjectName(texto(nombre));
        construye(m, entradas);
        menus_.append(m);
    };

    menu("mnu_Emergente", "Emergente",
         {itO("MNU_Emergente_Eliminar", "Eliminar", "Eliminar"), linea(),
          itO("MNU_Emergente_Ejecutar", "Ejecutar", "Ejecutar"), linea(),
          itO("MNU_Emergente_Cancelar", "Cancelar", "")});
    // Cancelar differs from the one in the menu above: it hides the window without writing
    // PRespuesta, whereas the one above assigns its own word.
    menu("MNU_EmergenteII", "EmergenteII",
         {itO("MNU_EmergenteII_Consultar", "Consultar - Visualizar", "Consultar"), linea(),
          itO("MNU_EmergenteII_Reimprimir", "Reimprimir", "Reimprimir"), linea(),
          oculta("MNU_EmergenteII_Cancelar", "Cancelar")});
    // The array answers with the caption of the element clicked, so a caller needs to set captions
    // here but no Tags. Loaded elements land between element 0 and the separator.
    menu("MNU_EmergenteIII", "EmergenteIII",
         {arreglo("MNU_EmergenteIII_Tecnicos", "(Tecnico)", F::RespondeCaption), linea(),
          itO("MNU_EmergenteIII_Cancelar", "Cancelar", "")});
    menu("MNU_EmergenteIV", "EmergenteIV",
         {it("MNU_EmergenteIV_Editar", "&Editar Solicitud", "EditarSolicitud"), linea(),
          sin("MNU_EmergenteIV_Cancelar", "&Cancelar")});
    menu("MNU_EmergenteV", "EmergenteV",
         {it("Mnu_EmergenteV_Citar", "&Citar", "Citar"), linea(),
          it("Mnu_EmergenteV_SeleccionarTodo", "&Seleccionar Todo", "seleccionar_todas"),
          it("Mnu_EmergenteV_QuitarTodo", "&Quitar Todo", "deseleccionar_todas"), linea(),
          it("Mnu_EmergenteV_EditarPostulante", "&Editar Ficha del Postulante", "Editar_Postulante"), linea(),
          it("Mnu_EmergenteV_EliminarBusqueda", "Eliminar Resultado Busqueda", "EliminarResultadoBusqueda"), linea(),
          it("Mnu_EmergenteV_Cancelar", "&Cancelar", "")});
    menu("MNU_EmergenteVI", "EmergenteVI",
         {marca("MNU_EmergenteVIAprobar", "Aprobar", "Aprobar"),
          it("MNU_CitarEvaluar", "Citar para &Evaluación", "CitarEvaluar"), linea(),
          it("MNU_EmergenteVIAnulBActual", "Anular para la Búsqueda Actual", "AnularActual"),
          it("MNU_EmergenteVIAnulTodaslasB", "Anular para Todas las Búsquedas", "AnularTodas"), linea(),
          it("MNU_EmergenteVIEditaPostulante", "Editar la Ficha del Postulante", "EditaFichaPostulante"), linea(),
          sin("MNU_EmergenteVICAncelar", "Cancelar")});
    // "AnularActual" and "AnularTodas" are also answers of MNU_EmergenteVI. The word alone does
    // not tell which menu was used; the caller has to know which one it popped up.
    menu("MNU_EmergenteVII", "EmergenteVII",
         {it("MNU_EmergenteVII_Presentar", "Presentar al Cliente", "PresentarAlCliente"),
          marca("MNU_EmergenteVII_Contratar", "Contratar", "Contratar"), linea(),
          it("MNU_EmergenteVIIDescartarEsta", "Descartar para esta Búsqueda", "AnularActual"),
          it("MNU_EmergenteVIIDescartarTodas", "Descartar para Todas las Búsquedas", "AnularTodas"), linea(),
          it("MNU_EmergenteVIIVerEntrevistas", "Ver Entrevistas", "VerEntrevistas"),
          it("MNU_EmergenteVIIVerEvaluaciones", "Ver Evaluaciones", "VerEvaluaciones"),
          it("MNU_VerEntrevistasEvaluaciones", "Ver Entrevistas y Evaluaciones", "VerEntrevistasEvaluaciones"), linea(),
          sin("MNU_EmergenteVCancelar", "Cancelar")});
    menu("MNU_EmergenteVIII", "EmergenteVIII",
         {it("MNU_EmergenteVIIIBuscar", "Buscar el Archivo", "Buscar"), linea(),
          it("MNU_EmergenteVIIIAbrirArchivo", "Abrir el Archivo", "Abrir"), linea(),
          it("MNU_EmergenteVIIICancelar", "Cancelar", "")});
    menu("MNU_EmergenteIX", "EmergenteIX",
         {it("MNU_EmergenteIX_EliminarEntrevista", "Eliminar Entrevista", "EliminarEntrevista"),
          it("MNU_EmergenteIX_EliminarEvaluacion", "Eliminar Evaluación", "EliminarEvaluacion"), linea(),
          it("MNU_EmergenteIX_Cancelar", "Cancelar", "")});
    menu("mnu_EmergenteX", "EmergenteX",
         {it("MNU_EmergenteX_Eliminar", "Eliminar", "Eliminar"), linea(), sin("MNU_EmergenteX_Cancelar", "Cancelar")});
    // The array sits inside a submenu, and elements loaded later go into that submenu too, because
    // CargaElemento takes the parent of element 0.
    menu("MNU_EmergenteXI", "EmergenteXI",
         {sub("MNU_EmergenteXIEliminarMenu", "Eliminar Menu",
              {arreglo("MNU_EmergenteXIMenu", "(Menu)", F::RespondeTag)}),
          linea(), it("MNU_EmergenteXI_EliminarTodos", "Eliminar todos los menús", "EliminarTodos"), linea(),
          it("MNU_EmergenteXICancelar", "Cancelar", "")});
    menu("MNU_EmergenteXII", "EmergenteXII",
         {it("EmergenteXII_EditarOrden", "Editar Orden", "EditarOrden"),
          it("EmergenteXII_FinalizarOrden", "Finalizar Orden", "FinalizarOrden"), linea(),
          it("EmergenteXII_NuevaOrden", "Nueva Orden", "NuevaOrden"),
          it("EmergenteXII_CargarTareaDiaria", "Cargar Tarea", "CargarTareasDiarias"), linea(),
          it("EmergenteXII_CambiarFechas", "Cambiar Fechas  Cronograma", "CambiarFechas"),
          it("EmergenteXII_CambiarCronograma", "Cambiar Cronograma ", "CambiarCronograma"),
          it("EmergenteXII_CambiarOrigen", "Cambiar Comprobante Origen", "CambiarOrigen"), linea(),
          it("EmergenteXII_CambiarEstado", "Cambiar Estado", "CambiarEstado"),
          it("EmergenteXII_HistorialEstados", "Ver Historial Estados", "HistorialEstados"), linea(),
          it("EmergenteXII_Eliminar", "Eliminar Ordenes Seleccionadas ", "EliminarOrdenes"), linea(),
          it("EmergenteXII_SeleccionarTodas", "Seleccionar Todas", "SeleccionarTodas"), linea(),
          it("EmergenteXII_Cancelar", "Cancelar", "")});
    // Three arrays share this menu and answer through the same PRespuesta with the Tag alone.
    // Nothing in the answer names the array, so Tags have to differ between fields, operators and
    // logical operators if the caller must tell them apart.
    menu("MNU_EmergenteXIII", "EmergenteXIII",
         {sub("Mnu_Campos", "Campos", {arreglo("Mnu_Campo", "...", F::RespondeTag)}),
          sub("MNU_Operadores", "Operadores", {arreglo("MNU_Operador", "...", F::RespondeTag)}),
          sub("MNU_OperadoresLogicos", "Operadores Lógicos", {arreglo("MNU_OperadorLogico", "...", F::RespondeTag)}),
          linea(), it("MNU_EmergenteXIII_Cancelar", "Cancelar", "")});
    menu("MNU_EmergenteXIV", "EmergenteXIV",
         {it("MNU_EmergenteXIV_Agenda", "Abrir Agenda", "Agenda"),
          it("MNU_EmergenteXIV_Sistema", "Información del Sistema", "Sistema"),
          it("MNU_EmergenteXIV_Red", "Nuevo PDV", "Red"),
          it("MNU_EmergenteXIV_QuorvelUpdate", "Quorvel Update", "QuorvelUpdate"),
          it("MNU_EmergenteXIV_Apagar", "Apagar el Monitor", "Apagar"), linea(),
          sin("MNU_EmergenteXIV_Cancelar", "Cancelar")});
    // The word "IconosPequeños" is not plain ASCII, so code comparing PRespuesta with it needs a
    // literal decoded as UTF-8 as well.
    menu("MNU_EmergenteXV", "EmergenteXV",
         {sub("Vistas", "Vistas",
              {it("MNU_View_Icono", "Icono", "Iconos"),
               it("MNU_View_Icono_Pequeno", "Iconos Pequeños", "IconosPequeños"),
               it("MNU_View_Lista", "Lista", "Lista"), it("MNU_View_Reporte", "Reporte", "Reporte")})});
    menu("MNU_Emergente_XVI", "Emergente_XVI",
         {it("MNU_InsertaVentanaPersonalizada", "Insertar Nueva Ventana Personalizada", "Insertar"), linea(),
          sub("MNU_EliminaVentanaPersonalizada", "Eliminar Ventana Personalizada",
              {arreglo("MNU_VentanaPersonalizada", "(Vacio...)", F::RespondeTag)}),
          it("MNU_EmergenteXVI_Cancelar", "Cancelar", "")});
    {
        // "Ver Asiento" and the line above it stay hidden until a caller shows them.
        Entrada verAsiento = it("MNU_Emergente_XV_VerAsiento", "Ver Asiento", "VerAsiento");
        // The lambda "it" builds visible entries, so the flag is set on this copy before it goes
        // into the list.
        verAsiento.oculto = true;
        // The hidden separator is the second action of the menu, at position 1, and has no name.
        // Code that shows it together with "Ver Asiento" has to reach it by position, so inserting
        // an entry before it moves it.
        menu("MNU_Emergente_XV", "Emergente_XV",
             {it("MNU_Emergente_XV_VerDetalle", "Ver Detalle", "VerDetalle"), linea(true), verAsiento, linea(),
              it("MNU_Emergente_XV_Cancelar", "Cancelar", "")});
    }
    // The name ends in four letters i once case is ignored, unlike the caption "EmergenteXVIII".
    // Lookups go by the name, so the caption's spelling does not find this menu.
    menu("MNU_EmergenteXViIIi", "EmergenteXVIII",
         {it("MNU_EmergenteXViII_LetraDefault", "Establecer como Predeterminada", "EstablecerDefault"), linea(),
          sin("EmergenteXVIiI_Cancelar", "Cancelar")});
    menu("MNU_EmergenteXXV", "EmergenteXXV",
         {it("MNU_EmergenteXXV_Depositar", "Depositar Cheques", "Depositar"), linea(),
          it("MNU_EmergenteXXV_Cancelar", "Cancelar", "")});
    // Cancelar answers with the word "Cancelar" here, while in some other menus it has no handler
    // and leaves the earlier word. Callers cannot treat cancelling alike for every menu.
    menu("MNU_EmergenteXXVI", "EmergenteXXVI",
         {it("MNU_EmergenteXXVI_Editar", "Editar", "Editar"), linea(),
          it("MNU_EmergenteXXVI_Cancelar", "Cancelar", "Cancelar")});
    // The items carry "XXVII" in their names while the menu carries "XXVIII". Item() takes the two
    // names separately, so both have to be given exactly as written here.
    menu("MNU_EmergenteXXVIII", "EmergenteXXVIII",
         {it("MNU_EmergenteXXVIICambiaImporte", "Aplicar", "CambiarImporte"), linea(),
          it("MNU_EmergenteXXVIICancelar", "Cancelar", "")});
    menu("MNU_EmergenteXXIX", "EmergenteXXIX",
         {it("MNU_EmergenteXXIXReimprimir", "Reimprimir", "Reimprimir"),
          it("MNU_EmergenteXXIXEditarParte", "Ver Fermiat", "EditarParte"), linea(),
          it("MNU_EmergenteXXIXCancelar", "Cancelar", "")});
    menu("mnu_EmergenteXXXI", "EmergenteXXXI",
         {sin("MNU_EmergenteXXXIAsiento", "&Ver Asiento"), sin("MNU_EmergenteXXXIRechazar", "&Rechazar"), linea(),
          sin("MNU_EmergenteXXXICancelar", "&Cancelar")});
    menu("mnu_EmergenteXXX", "EmergenteXXX",
         {it("MNU_EmergenteXXX_NoInformado", "Cambiar Importe", "cambiar"), linea(),
          sin("MNU_EmergenteXXX_Cancelar", "Cancelar")});
    menu("mnu_emergenteXXXII", "EmergenteXXXII",
         {it("mnu_emergenteXXXII_Finalizar", "&Finalizar Nota de Pedido", "NP_Finalizar"),
          it("mnu_emergenteXXXII_Nueva", "&Nueva Nota de Pedido", "NP_Nueva"), linea(),
          it("mnu_emergenteXXXII_Cancelar", "&Cancelar", "NP_Cancelar")});
    menu("mnu_emergenteXXXIII", "EmergenteXXXIII",
         {it("mnu_emergenteXXXIII_Finalizar", "&Finalizar Tarea (Completada)", "FinalizarTarea"),
          it("mnu_emergenteXXXIII_Insertar", "&Insertar Tarea", "Insertar"),
          it("mnu_emergenteXXXIII_Editar", "&Editar Tarea Original", "Editar"),
          it("mnu_emergenteXXXIII_Usuario", "Cambiar &Técnico", "CambiaTecnico"),
          it("mnu_emergenteXXXIII_Imprimir", "&Imprimir Tarea", "Imprimir"), linea(),
          it("Mnu_emergenteXXXIII_Cargar", "Cargar &Tarea", "CargarTareasDiarias"), linea(),
          it("mnu_emergenteXXXIII_CambiarEstado", " Cambiar Estado", "CambiarEstado"),
          it("mnu_emergenteXXXIII_VerHistorial", "Ver Historial", "HistorialEstados"), linea(),
          sin("mnu_emergenteXXXIII_Cancelar", "&Cancelar")});
    menu("mnu_EmergenteXXXIV", "EmergenteXXXIV",
         {it("mnu_EmergenteXXXIV_ArtSustituto", "&Cargar Artículo Sustituto", "ArtSustituto"), linea(),
          it("mnu_EmergenteXXXIV_Cancelar", "Cancelar", "")});
    menu("mnu_EmergenteXXXIIV", "EmergenteXXXIIV",
         {it("mnu_EmergenteXXXIIV_Nuevo", "&Nueva Novedad", "Nuevo"),
          it("mnu_EmergenteXXXIIV_Edit", "&Editar Novedad", "Edit"), linea(),
          it("mnu_EmergenteXXXIIV_ConvertirTarea", "&Convertir en Tarea", "ConvertirTarea"), linea(),
          it("mnu_EmergenteXXXIIV_Cancelar", "&Cancelar", "")});
    // Name lookups ignore case, but the response word is stored exactly as typed: the first entry
    // answers "MarCarSel", with a capital C in the middle.
    menu("mnu_EmergenteZ1", "EmergenteZ1",
         {it("mnu_EmergenteZ1_MarcarSel", "&Marcar los registros seleccionados", "MarCarSel"), linea(),
          it("mnu_EmergenteZ1_QuitarSel", "&Quitar de la conciliacion los registros seleccionados", "QuitarSel"),
          linea(), it("mnu_EmergenteZ1_VerAsiento", "&Ver detalle del Comprobante", "VerComprobante"), linea(),
          it("mnu_EmergenteZ1_Cancelar", "&Cancelar", "Cancelar")});
    menu(
        "mnuTalvorI", "EmergenteTalvorI",
        {it("mnu_TalvorCopiarA", "Copiar Recibo a ...", "CopiarA"), it("mnu_TalvorICancelar", "Cancelar", "Cancelar")});
    menu("mnuEmergenteConcBancarias", "EmergenteConcBancarias",
         {it("mnuConcCargarAsiento", "&Cargar Asiento", "Cargar"),
          it("mnuConcVerAsiento", "&Ver Asiento", "VerAsiento"), it("mnuConcExportar", "&Exportar Grilla", "Exportar"),
          it("mnuConcEliminar", "Eliminar de Conciliación", "Eliminar"), it("mnu_ConcCancelar", "Cancelar", "")});
    menu(
        "mnuTavolin", "EmergenteTavolin",
        {it("mnu_ImprimirComanda", "Imprimir Comanda", "ImprimirComanda"), it("mnuCerrarMesa", "Cerrar Mesa", "Cerrar"),
         it("mnu_CobrarMesa", "Cobrar Mesa", "Cobrar"), it("mnu_Reservar", "Reservar Mesa", "Reservar"),
         it("mnu_CancelarReservar", "Cancelar Reserva", "CancelarReserva"),
         it("mnu_UnificarMesa", "Unificar Mesa", "Unificar"), it("mnu_CambiarMesa", "Cambiar Mesa", "CambiarMesa"),
         linea(), it("mnuCancelar", "Cancelar", "")});
    menu("mnu_Reparto", "EmergenteReparto",
         {it("mnu_RepartoModificarNP", "Modificar Pedido", "Modificar"),
          it("mnu_RepartoAnularNP", "Anular Comprobante", "Anular"),
          it("mnu_RepartoGenerarRM", "Generar Remito", "GenerarRM"), it("mnu_RepartoCancelar", "Cancelar", "")});
    menu("MNU_CRM", "MNU_CRM",
         {it("MNU_CRM_Reimpresion", "Reimprimir Comprobante por Pantalla", "Reimpresion"),
          it("MNU_CRM_Cancelar_Click", "Cancelar", "")});
    // Some words here equal the item's own name, others do not. The name is the key for Item() and
    // the word is what PRespuesta receives, so changing one does not change the other.
    menu("MENU_EMERGENTE_CONSULTA_SALDOS", "EMERGENTE_CONSULTA_SALDOS",
         {it("MENU_EMERGENTE_CONSULTA_SALDOS_DETALLE_CPTES", "Detalle de Comprobantes Pendientes",
             "ACCESO_A_COMPROBANTES"),
          it("MENU_EMERGENTE_CONSULTA_CTACTE", "Reporte Cuenta Corriente", "MENU_EMERGENTE_CONSULTA_CTACTE"),
          it("MENU_EMERGENTE_CONSULTA_CTACTERES", "Reporte Cuenta Corriente Resumido",
             "MENU_EMERGENTE_CONSULTA_CTACTERES"),
          it("MENU_EMERGENTE_CONSULTA_CH_CARTERA", "Consulta Cheques en Cartera", "ACCESO_A_CHEQUES_EN_CARTERA"),
          linea(), it("MENU_EMERGENTE_CONSULTA_SALDOS_COBRANAS", "Ingresar Cobranzas", "ACCESO_A_PAGOS_COBRANZAS"),
          linea(), it("MENU_EMERGENTE_CONSULTA_SALDOS_INGRESO_A_CUENTA", "Ingreso a Cuenta", "ACCESO_A_CUENTA"),
          it("MENU_EMERGENTE_CONSULTA_SALDOS_CRM", "Ingreso a CRM del Cliente", "ACCESO_A_CRM"), linea(),
          it("MENU_EMERGENTE_CONSULTA_SALDOS_EMAIL", "Enviar e-Mail", "MENU_EMERGENTE_CONSULTA_SALDOS_EMAIL"), linea(),
          it("MENU_EMERGENTE_CONSULTA_SALDOS_CANCELAR", "Cancelar", "")});
    menu("MNU_EMERGENTE_COBRANZAS_GLOBALES", "EMERGENTE_COBRANZAS_GLOBALES",
         {it("MNU_EMERGENTE_COBRANZAS_GLOBALES_AGREGAR_CUOTAS", "Incrementar Cuotas", "INCREMENTAR_CUOTAS"),
          it("MNU_EMERGENTE_COBRANZAS_GLOBALES_ANULAR", "Anular Comprobante", "CobGlobales_Anular"), linea(),
          it("MNU_EMERGENTE_COBRANZAS_GLOBALES_COBRANZAS_ANTERIORES",
             "Aplicar Cobranzas Anteriores / Pagos Parciales (CB)", "CobGlobales_AplicaAnteriores"),
          it("MNU_EMERGENTE_COBRANZAS_GLOBALES_COBRANZAS_ANTERIORES_CBFP",
             "Aplicar Cobranzas Anteriores / Pagos Parciales (CBFP)", "CobGlobales_AplicaAnterioresCBFP"),
          linea(),
          it("MNU_EMERGENTE_COBRANZAS_GLOBALES_CONSULTA_CLIENTE", "Consulta Cliente", "CobGlobales_ConsultaCliente"),
          linea(), it("MNU_ConsultaPlanDePagos", "Consulta Plan De Pagos", "CONSULTA_PLAN_DE_PAGOS"),
          it("MNU_CobranzasGlobalesConsultaCancelacionCuotas", "Consulta Cancelación ", "CONSULTA_CANCELACION"),
          sin("MNU_EMERGENTE_COBRANZAS_GLOBALES_Cancelar", "Cancelar")});
    // This menu has no cancel entry; closing it without a choice runs no handler and so leaves
    // PRespuesta as it was.
    menu("MNU_EMERGENTE_COMANDA_RESERVAS", "EMERGENTE_COMANDA_RESERVAS",
         {it("Mnu_Confirmada", "Confirmada", "Confirmada"), it("Mnu_Cancelada", "Cancelada", "Cancelada"),
          it("Mnu_AsignarMesa", "Asginar Mesa", "AsignarMesa")});

    PRespuesta = QString();
}

// Adds the entries in list order, which is their order on screen, and calls itself for submenus.
// Arrays at any depth are registered in the same formaArreglo_.
void FrmMenus::construye(QMenu* menu, const QList<Entrada>& entradas) {
    using T = Entrada::Tipo;
    for (const Entrada& e : entradas) {
        switch (e.tipo) {
            case T::Linea: {
                QAction* linea = menu->addSeparator();
                linea->setVisible(!e.oculto);
                break;
            }
            case T::Submenu: {
                // The parent is the enclosing menu, which both ties its lifetime to that menu and
                // lets Menu() reach it with findChildren.
                auto* submenu = new QMenu(e.caption, menu);
                submenu->setObjectName(e.nombre);
                // The action needs the name as well: Menu() compares the names of QMenu objects,
                // but buscaItem compares the names of actions.
                submenu->menuAction()->setObjectName(e.nombre);
                menu->addMenu(submenu);
                construye(submenu, e.hijos);
                break;
            }
            case T::Arreglo: {
                // Element 0, with its placeholder caption; callers load the others.
                QAction* elemento0 = menu->addAction(e.caption);
                elemento0->setObjectName(e.nombre);
                // Elements share one name, so this property is what distinguishes them.
                elemento0->setProperty("Index", 0);
                // QHash keys are case-sensitive, hence the lower case here and in the lookups.
                // Array names have to be unique across the whole window, since a second one would
                // replace this Forma.
                formaArreglo_.insert(e.nombre.toLower(), e.forma);
                // The word is left empty because the array forms take their answer from the
                // element itself at the moment of the click.
                conecta(elemento0, e.forma, QString());
                break;
            }
            case T::Item: {
                QAction* item = menu->addAction(e.caption);
                item->setObjectName(e.nombre);
                item->setVisible(!e.oculto);
                // Has to be checkable before it is checked, as Qt ignores setChecked on an action
                // that is not checkable.
                if (e.forma == Forma::MarcaYResponde) {
                    item->setCheckable(true);
                    item->setChecked(true);
                }
                conecta(item, e.forma, e.palabra);
                break;
            }
        }
    }
}

void FrmMenus::conecta(QAction* item, Forma forma, const QString& palabra) {
    if (forma == Forma::SinRespuesta) return;  // no handler: the popup just closes
    // The word and the form are captured by value, since the Entrada is gone once Form_Load ends.
    // Deleting the action also drops the connection, so the captured pointer is not used after
    // that.
    connect(item, &QAction::triggered, this, [this, item, forma, palabra] { Item_Click(item, forma, palabra); });
}

void FrmMenus::Item_Click(QAction* item, Forma forma, const QString& palabra) {
    switch (forma) {
        case Forma::Responde:
            PRespuesta = palabra;
            break;
        case Forma::RespondeYOculta:
            PRespuesta = palabra;
            Salir();
            break;
        case Forma::Oculta:
            Salir();
            break;
        case Forma::MarcaYResponde:
            // Qt toggles a checkable action before it emits triggered, so the click has just
            // cleared the tick. Setting it again keeps the entry ticked however often it is
            // chosen.
            item->setChecked(true);
            PRespuesta = palabra;
            break;
        case Forma::RespondeTag:
            // Read at click time, so a Tag set or changed after the element was loaded is the one
            // returned. An element without a Tag answers with an empty string.
            PRespuesta = Tag(item);
            break;
        case Forma::RespondeCaption:
            // text() returns the caption with any "&" shortcut marks still in it, and these end up
            // in the answer.
            PRespuesta = Texto::Recorta(item->text());
            Salir();
            break;
        case Forma::SinRespuesta:
            break;
    }
}

// Does not clear PRespuesta first, so after a dismissal it still holds the previous word. A caller
// that has to detect a dismissal clears it before the call.
void FrmMenus::PopupMenu(const QString& menuName) {
    // Only a menu of the window pops up, not one of its submenus.
    QMenu* menu = delaVentana(menus_, menuName);
    if (!menu) throw AppError(AppError::InvalidArgument, QStringLiteral("No existe el menú ") + menuName);
    Ui::PopupMenu(*menu);
}

namespace {

// Depth-first search of a menu and its submenus.
QAction* buscaItem(const QMenu& menu, const QString& nombre, int index) {
    // The name and the index must both match. Plain items and submenu actions have no Index
    // property and count as 0, so they are found with index -1 or 0 but not with 2. An action is
    // tested before its submenu is entered.
    for (QAction* action : menu.actions()) {
        if (action->objectName().compare(nombre, Qt::CaseInsensitive) == 0 &&
            FrmMenus::Index(action) == (index < 0 ? 0 : index))
            return action;
        if (const QMenu* submenu = action->menu())
            if (QAction* encontrado = buscaItem(*submenu, nombre, index)) return encontrado;
    }
    return nullptr;
}

}  // namespace

QMenu* FrmMenus::Menu(const QString& name) const {
    // The popup menus are tried first, so one of them wins over a submenu of the same name. The
    // search below covers submenus at any depth.
    if (QMenu* propio = delaVentana(menus_, name)) return propio;
    for (QMenu* m : menus_)
        for (QMenu* sub : m->findChildren<QMenu*>())
            if (sub->objectName().compare(name, Qt::CaseInsensitive) == 0) return sub;
    return nullptr;
}

QAction* FrmMenus::Item(const QString& menuName, const QString& itemName, int index) const {
    // Menu() also accepts a submenu's name, which narrows the search to that submenu.
    QMenu* menu = Menu(menuName);
    return menu ? buscaItem(*menu, itemName, index) : nullptr;
}

// Goes through the menus in definition order and returns the first match. A negative index means
// element 0 here too, because buscaItem maps it so.
QAction* FrmMenus::elemento(const QString& arrayName, int index) const {
    for (QMenu* m : menus_)
        if (QAction* a = buscaItem(*m, arrayName, index)) return a;
    return nullptr;
}

QList<QAction*> FrmMenus::Elementos(const QString& arrayName) const {
    QList<QAction*> lista;
    // An unknown array, or the name of a plain item, gives an empty list.
    if (!formaArreglo_.contains(arrayName.toLower())) return lista;
    QAction* cero = elemento(arrayName, 0);
    if (auto* menu = cero ? qobject_cast<QMenu*>(cero->parent()) : nullptr)
        for (QAction* a : menu->actions())
            if (a->objectName().compare(arrayName, Qt::CaseInsensitive) == 0) lista.append(a);
    // Screen order can differ from index order. Loading 5 and then 3 shows 0, 5, 3, because 3 is
    // placed after the highest index; the sort returns 0, 3, 5.
    std::sort(lista.begin(), lista.end(), [](QAction* a, QAction* b) { return Index(a) < Index(b); });
    return lista;
}

QAction* FrmMenus::CargaElemento(const QString& arrayName, int index) {
    const auto forma = formaArreglo_.constFind(arrayName.toLower());
    if (forma == formaArreglo_.cend())
        throw AppError(AppError::InvalidArgument, QStringLiteral("No existe el arreglo de menú ") + arrayName);
    if (index < 0) throw AppError(AppError::InvalidArgument, QStringLiteral("Índice de menú no válido"));
    // Returned as it is, with the caption, Tag and state of its earlier use, so a caller that
    // reuses elements has to set these again.
    if (QAction* existente = elemento(arrayName, index)) return existente;

    const QList<QAction*> cargados = Elementos(arrayName);
    // Cannot be an empty list: the array is registered, and DescargaElemento refuses to delete
    // element 0.
    QAction* cero = cargados.first();
    auto* menu = qobject_cast<QMenu*>(cero->parent());

    // The new element goes after the array's element of the highest index.
    const QList<QAction*> acciones = menu->actions();
    const qsizetype ultimo = acciones.indexOf(cargados.last());
    // With element 0, a separator and Cancelar, ultimo is 0 and the new element goes before the
    // separator. When element 0 is alone in its submenu there is no next action, and insertAction
    // with nullptr appends.
    QAction* siguiente = ultimo + 1 < acciones.size() ? acciones.at(ultimo + 1) : nullptr;

    auto* nuevo = new QAction(cero->text(), menu);
    nuevo->setObjectName(cero->objectName());
    nuevo->setProperty("Index", index);
    // Caption, name and enabled state are copied from element 0, but not its Tag or visibility.
    // For a RespondeTag array the caller still has to call SetTag.
    nuevo->setEnabled(cero->isEnabled());
    menu->insertAction(siguiente, nuevo);
    conecta(nuevo, *forma, QString());
    return nuevo;
}

void FrmMenus::DescargaElemento(const QString& arrayName, int index) {
    // The test also stops negative indexes, which elemento would otherwise resolve to element 0.
    // Element 0 has to survive, as CargaElemento copies from it and finds the menu through it.
    if (index <= 0) return;
    // Deleting a QAction removes it from its menu as well. Pointers to it obtained earlier from
    // CargaElemento or Elementos are invalid from here on.
    if (QAction* a = elemento(arrayName, index)) delete a;
}

QString FrmMenus::Tag(const QAction* item) { return item ? item->property("Tag").toString() : QString(); }

void FrmMenus::SetTag(QAction* item, const QString& tag) {
    if (item) item->setProperty("Tag", tag);
}

// A missing property converts to 0, which is what lets buscaItem treat plain items like element 0.
int FrmMenus::Index(const QAction* item) { return item ? item->property("Index").toInt() : 0; }
