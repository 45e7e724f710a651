/*
 * Maps a table or view name to the columns a look-up needs and joins them into its select
 * statement. EligeColumnas tests one chain of names and the first match wins, so whole names stand
 * before the prefixes TA_ and MA_, which would otherwise take some of them. Keys are either
 * written out or built by clave and claveDerivada from the caller's spelling, and then their
 * letter case follows the name given. The parameters are both input and output.
 */
#include "common/def_qconsulta_columnas.h"

#include <QStringList>

namespace Def_QConsulta {

namespace {

bool igual(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

bool unoDe(const QString& nombre, std::initializer_list<const char*> lista) {
    for (const char* n : lista)
        if (igual(nombre, n)) return true;
    return false;
}

bool empiezaCon(const QString& nombre, const char* prefijo) {
    return nombre.startsWith(QLatin1String(prefijo), Qt::CaseInsensitive);
}

// "ID" and the name after its prefix, as the caller spelled it.
QString clave(const QString& tabla, int largoPrefijo) { return QStringLiteral("ID") + tabla.mid(largoPrefijo); }

// The same without a final "S" or "s".
QString claveDerivada(const QString& tabla, int largoPrefijo) {
    QString k = clave(tabla, largoPrefijo);
    // V_TA_Rubros with a prefix of 5 gives IDRubros and then IDRubro. Just one letter goes, so a
    // plural in "es" needs its key written out.
    if (k.endsWith(u'S') || k.endsWith(u's')) k.chop(1);
    return k;
}

}  // namespace

void EligeColumnas(QString& Tabla, QString& CampoDescripcion, QString& CampoClave, QString& CampoExtra) {
    auto pone = [&](const QString& descripcion, const QString& key, const QString& extra) {
        CampoDescripcion = descripcion;
        CampoClave = key;
        CampoExtra = extra;
    };
    // A copy, since the first branch overwrites Tabla; the keys are cut from the name as it came
    // in.
    const QString t = Tabla;

    // Has to come before the TA_ prefix, which would take TA_COMPROBANTES without renaming the
    // table.
    if (unoDe(t, {"TA_COMPROBANTES", "V_TA_Cpte"})) {
        Tabla = QStringLiteral("VT_TA_Cpte");
        pone("Descripcion", "Codigo", "");
    } else if (igual(t, "V_TA_PERCEPCION")) {
        pone("DESCRIPCION", "IDPERCEPCION", "");
    } else if (igual(t, "V_TA_RETENCIONES")) {
        // Written out because claveDerivada would give IDRETENCIONE.
        pone("DESCRIPCION", "IDRETENCION", "");
    } else if (igual(t, "V_TA_UNIDADNEGOCIO")) {
        pone("DESCRIPCION", "CODIGO", "");
    } else if (igual(t, "V_ta_PoliticaPrecios")) {
        pone("Descripcion", "codigo", "");
    } else if (igual(t, "V_TA_CATEGORIAARTICULO")) {
        // Cutting the prefix would give IDCATEGORIAARTICULO, so the shorter key is written out.
        pone("DESCRIPCION", "idcategoria", "");
    } else if (unoDe(t, {"V_TA_Cajas", "V_TA_Bancos", "V_TA_MotivoVta", "V_TA_MotivoCpra", "V_TA_Deposito",
                         "V_TA_Tecnicos", "V_TA_Tareas", "V_TA_Unidad", "V_TA_TipoArticulo", "V_TA_Rubros",
                         "V_TA_MotivoStock", "V_TA_CPRA_VTA", "V_TA_CATEGORIA", "V_TA_DESTINO", "V_TA_ORIGEN"})) {
        // Views of code tables.
        if (igual(t, "V_TA_Cajas"))
            pone("DESCRIPCION", clave(t, 5), "");
        else if (igual(t, "V_TA_Tecnicos"))
            pone("NOMBRE", claveDerivada(t, 5), "");
        else if (igual(t, "V_TA_TipoArticulo"))
            pone("DESCRIPCION", "IDTIPO", "");
        else if (igual(t, "V_TA_CPRA_VTA"))
            pone("DESCRIPCION", "IDCOND_CPRA_VTA", "");
        else
            pone("DESCRIPCION", claveDerivada(t, 5), "");
    } else if (unoDe(t, {"P_TA_NIVELESTUDIO", "P_TA_CONOCIMIENTOS", "P_TA_Categorizacion", "P_TA_CentroMedico",
                         "P_TA_FormasDePago", "P_MA_Empresas", "P_TA_ZONARESIDENCIA", "P_TA_ObraSocial",
                         "P_TA_MotivoEgreso", "P_TA_Grupos", "P_TA_EstadoBusqueda", "P_TA_Areas", "P_TA_IDIOMAS",
                         "P_TA_TITULOs", "P_TA_ESTADOPOSTULANTE", "P_TA_Parentesco", "P_TA_EstadoCivil"})) {
        // Personnel tables.
        if (igual(t, "P_TA_Areas"))
            pone("Descripcion", clave(t, 5), "");
        else if (igual(t, "P_MA_Empresas"))
            pone("NombreEmpresa", claveDerivada(t, 5), "");
        else
            pone("Descripcion", claveDerivada(t, 5), "");
    } else if (igual(t, "P_SINDICATOS")) {
        pone("Descripcion", "IdSindicato", "");
    } else if (igual(t, "P_TA_Funciones")) {
        // clave keeps the final s: P_TA_Funciones gives IDFunciones, where claveDerivada would
        // leave IDFuncione.
        pone("DESCRIPCION", clave(t, 5), "");
    } else if (unoDe(t, {"TA_Categoria", "TA_Deposito", "TA_MotivoStock", "TA_TipoArticulo", "TA_Rubros"})) {
        // Code tables.
        if (igual(t, "TA_TipoArticulo"))
            pone("DESCRIPCION", "IDTIPO", "");
        else
            pone("DESCRIPCION", claveDerivada(t, 3), "");
    } else if (igual(t, "P_MA_Clientes")) {
        pone("RAZON_SOCIAL", "IDCLIENTE", "");
    } else if (igual(t, "TA_Cpte")) {
        pone("DESCRIPCION", "CODIGO", "DESCRIPCION");
    } else if (igual(t, "V_TA_VENDEDORES")) {
        pone("NOMBRE", "idvendedor", "NOMBRE");
    } else if (igual(t, "V_MA_ARTICULOS")) {
        pone("DESCRIPCION", claveDerivada(t, 5), "DESCRIPCION");
    } else if (igual(t, "V_MV_COTIZAR")) {
        pone("COT_OBSERVACIONES", "IDARTICULO", "COT_OBSERVACIONES");
    } else if (igual(t, "MA_ARTICULOS")) {
        // The prefix has three characters here against five in V_MA_ARTICULOS, so both names lead
        // to IDARTICULO. The MA_ rule below would ask for Codigo.
        pone("DESCRIPCION", claveDerivada(t, 3), "DESCRIPCION");
    } else if (igual(t, "MA_MODELOS")) {
        pone("NOMBRE", "NOMBRE", "NOMBRE");
    } else if (igual(t, "MA_CHOFERES")) {
        pone("APELLIDO", "CODIGO", "NOMBRES");
    } else if (igual(t, "MA_DESTINATARIOS")) {
        pone("NOMBRE", "CODIGO", "NOMBRE");
    } else if (igual(t, "MA_VEHICULOS")) {
        // Five columns in one text: SentenciaConsulta puts it into the select list as it is, and
        // the key PATENTE follows it a second time.
        pone("PATENTE,TIPO_VEHICULO,MARCA,MODELO,TIPO", "PATENTE", "MODELO");
    } else if (igual(t, "MV_EJERCICIOS")) {
        pone("DESCRIPCION", "PERIODO", "DESCRIPCION");
    } else if (igual(t, "TA_USUARIOS")) {
        // The name is both the text shown and the key; the TA_ rule below would ask for CODIGO
        // instead.
        pone("NOMBRE", "NOMBRE", "");
    } else if (empiezaCon(t, "TA_")) {
        // Any other code table; this also takes "TA_CPRA_VTA".
        pone("DESCRIPCION", "CODIGO", "DESCRIPCION");
    } else if (empiezaCon(t, "MA_")) {
        // Six characters are MA_ and three letters, so MA_PROVEEDORES falls under MA_PRO, as does
        // any other name with that start which no branch above took.
        const QString seis = t.left(6);
        if (unoDe(seis, {"MA_PRO", "MA_VEN", "MA_TRA", "MA_CON", "MA_AGE"}))
            pone("Razon_Social", "Codigo", "Razon_Social");
        else if (igual(seis, "MA_CLI"))
            pone("Razon_Social", "Codigo", "Codigo_sucursal");
        else
            pone("Descripcion", "Codigo", "Descripcion");
    } else if (empiezaCon(t, "[MA_CA")) {
        // The opening bracket keeps such a name out of the MA_ test above, so it needs a test of
        // its own.
        pone("nombre", "Codigo", "nombre");
    } else if (empiezaCon(t, "MV_PRO")) {
        pone("ASUNTO", "ID", "ASUNTO");
    }
    // Any other name keeps the caller's columns.
}

QString SentenciaConsulta(const QString& Tabla, const QString& CampoDescripcion, const QString& CampoClave,
                          const QString& Where) {
    // V_TA_Rubros without a filter gives "select DESCRIPCION,IDRubro from V_TA_Rubros ", ending in
    // a blank. Nothing is quoted or escaped, so the names and the filter must arrive as valid SQL.
    return QStringLiteral("select ") + CampoDescripcion + u',' + CampoClave + QStringLiteral(" from ") + Tabla + u' ' +
           Where;
}

}  // namespace Def_QConsulta
