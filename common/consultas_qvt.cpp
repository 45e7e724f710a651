#include "common/consultas_qvt.h"

namespace ModGlobal {

namespace {

QString sinBlancos(const QString& s) {
    qsizetype inicio = 0, fin = s.size();
    while (inicio < fin && s.at(inicio) == u' ') ++inicio;
    while (fin > inicio && s.at(fin - 1) == u' ') --fin;
    return s.mid(inicio, fin - inicio);
}

}  // namespace

QList<Visor::RegistroConsulta> DefinicionesConsultas() {
    auto def = [](const char* titulo, const char* vista, const char* campos) {
        return Visor::RegistroConsulta{sinBlancos(QString::fromLatin1(titulo)), QString::fromLatin1(vista),
                                       sinBlancos(QString::fromLatin1(campos)), QString()};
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

void CreaArchivoConsultas(const QString& ruta) { Visor::AgregaRegistros(ruta, DefinicionesConsultas()); }

}  // namespace ModGlobal
