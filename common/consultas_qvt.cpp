/*
 * Builds the default pick-list definitions in memory and hands them to the viewer's writer, which
 * appends them to a file. The overload without a path takes it from the shared pick list and
 * forwards to the one that writes.
 */
#include "common/consultas_qvt.h"

#include "common/globals_visor.h"
#include "platform/texto.h"

namespace ModGlobal {

QList<Visor::RegistroConsulta> DefinicionesConsultas() {
    // Title and field list pass through Texto::Recorta while the view name goes in as written; the
    // last member starts empty. The field list opens and closes with "|".
    auto def = [](const char* titulo, const char* vista, const char* campos) {
        return Visor::RegistroConsulta{Texto::Recorta(QString::fromLatin1(titulo)), QString::fromLatin1(vista),
                                       Texto::Recorta(QString::fromLatin1(campos)), QString()};
    };
    return {
        def("ARTICULOS", "V_MA_ARTICULOS", "|DESCRIPCION|IDARTICULO|"),
        def("CLIENTES", "VT_CLIENTES", "|RAZON_SOCIAL|CODIGO|CONTACTO|"),
        def("PROVEEDORES", "VT_PROVEEDORES", "|RAZON_SOCIAL|CODIGO|"),
        def("CONTACTOS", "MA_CONTACTOS", "|Nombre_y_Apellido|Domicilio|Localidad|Telefono|"),
        def("VENDEDORES", "V_TA_VENDEDORES", "|NOMBRE|IDVENDEDOR|"),
        def("TECNICOS", "V_TA_TECNICOS", "|NOMBRE|IDTECNICO|"),
        def("MANTENIMIENTOS", "V_MA_MANTENIMIENTOS", "|DESCRIPCION|CODIGO|"),
        def("CUENTAS", "MA_CUENTAS", "|DESCRIPCION|CODIGO|"),
        def("TAREAS", "V_TA_Tareas", "|Descripcion|IdTarea|"),
        def("UnidadNegocio", "V_TA_UnidadNegocio", "|Descripcion|Codigo|"),
        def("DEPOSITO", "V_TA_DEPOSITO", "|Descripcion|IdDeposito|"),
    };
}

// A second call on the same file adds the definitions again after the first set.
void CreaArchivoConsultas(const QString& ruta) { Visor::AgregaRegistros(ruta, DefinicionesConsultas()); }

void CreaArchivoConsultas() { CreaArchivoConsultas(gVisorConsultas().ArchivoConsultas()); }

}  // namespace ModGlobal
