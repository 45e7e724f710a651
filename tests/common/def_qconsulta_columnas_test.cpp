/*
 * Checks how a look-up turns a table name into the columns it reads, and those columns into a
 * select statement. EligeColumnas takes four strings by reference and rewrites them in place: the
 * table, its description, its key and an extra column. The rows hold an input name and the four
 * expected results, and runCases feeds them through from the same starting values. The comparison
 * is exact to the letter case, so the rows pin the spelling of a column as well as its choice.
 * SentenciaConsulta, tested last, joins such columns into the statement text.
 */
#include "common/def_qconsulta_columnas.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// tabla goes in; the other four fields are what the strings must hold afterwards. An empty extra
// means that the rule clears the caller's "e", unlike a row that expects "e" because no rule
// applied.
struct Case {
    const char* tabla;
    const char* tablaFinal;
    const char* descripcion;
    const char* clave;
    const char* extra;
};

// The caller's columns come in as "d", "k", "e": a name no rule knows keeps them.
void runCases(std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tabla);
        // The call overwrites these strings, so they are made anew for each row; reused ones would
        // carry the last row's columns into a name that has no rule.
        QString tabla = c.tabla, descripcion = "d", clave = "k", extra = "e";
        Def_QConsulta::EligeColumnas(tabla, descripcion, clave, extra);
        // Compared as std::string so that a failure prints readable text. EXPECT carries on after
        // a mismatch, so one run reports all the wrong strings.
        EXPECT_EQ(tabla.toStdString(), c.tablaFinal);
        EXPECT_EQ(descripcion.toStdString(), c.descripcion);
        EXPECT_EQ(clave.toStdString(), c.clave);
        EXPECT_EQ(extra.toStdString(), c.extra);
    }
}

// In this table only TA_COMPROBANTES and v_ta_cpte change the table itself, both to VT_TA_Cpte;
// the caller then queries another name than the one it passed. The key can follow the caller's
// spelling: V_MA_ARTICULOS gives IDARTICULO and v_ma_articulos gives IDarticulo. A description may
// be a list, like the five columns of MA_VEHICULOS, because it goes into the select as it stands.
TEST(EligeColumnas, FixedNames) {
    runCases({
        {"TA_COMPROBANTES", "VT_TA_Cpte", "Descripcion", "Codigo", ""},
        {"v_ta_cpte", "VT_TA_Cpte", "Descripcion", "Codigo", ""},
        {"V_TA_PERCEPCION", "V_TA_PERCEPCION", "DESCRIPCION", "IDPERCEPCION", ""},
        {"V_TA_RETENCIONES", "V_TA_RETENCIONES", "DESCRIPCION", "IDRETENCION", ""},
        {"V_TA_UnidadNegocio", "V_TA_UnidadNegocio", "DESCRIPCION", "CODIGO", ""},
        {"V_TA_POLITICAPRECIOS", "V_TA_POLITICAPRECIOS", "Descripcion", "codigo", ""},
        {"V_TA_CATEGORIAARTICULO", "V_TA_CATEGORIAARTICULO", "DESCRIPCION", "idcategoria", ""},
        {"P_SINDICATOS", "P_SINDICATOS", "Descripcion", "IdSindicato", ""},
        {"P_TA_Funciones", "P_TA_Funciones", "DESCRIPCION", "IDFunciones", ""},
        {"P_MA_Clientes", "P_MA_Clientes", "RAZON_SOCIAL", "IDCLIENTE", ""},
        {"TA_Cpte", "TA_Cpte", "DESCRIPCION", "CODIGO", "DESCRIPCION"},
        {"V_TA_VENDEDORES", "V_TA_VENDEDORES", "NOMBRE", "idvendedor", "NOMBRE"},
        {"V_MA_ARTICULOS", "V_MA_ARTICULOS", "DESCRIPCION", "IDARTICULO", "DESCRIPCION"},
        {"v_ma_articulos", "v_ma_articulos", "DESCRIPCION", "IDarticulo", "DESCRIPCION"},
        {"V_MV_COTIZAR", "V_MV_COTIZAR", "COT_OBSERVACIONES", "IDARTICULO", "COT_OBSERVACIONES"},
        {"MA_ARTICULOS", "MA_ARTICULOS", "DESCRIPCION", "IDARTICULO", "DESCRIPCION"},
        {"MA_MODELOS", "MA_MODELOS", "NOMBRE", "NOMBRE", "NOMBRE"},
        {"MA_CHOFERES", "MA_CHOFERES", "APELLIDO", "CODIGO", "NOMBRES"},
        {"MA_DESTINATARIOS", "MA_DESTINATARIOS", "NOMBRE", "CODIGO", "NOMBRE"},
        {"MA_VEHICULOS", "MA_VEHICULOS", "PATENTE,TIPO_VEHICULO,MARCA,MODELO,TIPO", "PATENTE", "MODELO"},
        {"MV_EJERCICIOS", "MV_EJERCICIOS", "DESCRIPCION", "PERIODO", "DESCRIPCION"},
        {"TA_USUARIOS", "TA_USUARIOS", "NOMBRE", "NOMBRE", ""},
    });
}

// The key is ID plus the name after V_TA_, in the caller's letter case and for some tables without
// the final s: V_TA_Bancos gives IDBanco, v_ta_bancos gives IDbanco, but V_TA_Cajas keeps its s in
// IDCajas. Two keys leave that pattern: V_TA_TipoArticulo gives IDTIPO and V_TA_CPRA_VTA gives
// IDCOND_CPRA_VTA.
TEST(EligeColumnas, ViewsOfCodeTablesDeriveTheirKeys) {
    runCases({
        {"V_TA_Cajas", "V_TA_Cajas", "DESCRIPCION", "IDCajas", ""},
        {"V_TA_Bancos", "V_TA_Bancos", "DESCRIPCION", "IDBanco", ""},
        {"v_ta_bancos", "v_ta_bancos", "DESCRIPCION", "IDbanco", ""},
        {"V_TA_MotivoVta", "V_TA_MotivoVta", "DESCRIPCION", "IDMotivoVta", ""},
        {"V_TA_MotivoCpra", "V_TA_MotivoCpra", "DESCRIPCION", "IDMotivoCpra", ""},
        {"V_TA_Deposito", "V_TA_Deposito", "DESCRIPCION", "IDDeposito", ""},
        {"V_TA_Tecnicos", "V_TA_Tecnicos", "NOMBRE", "IDTecnico", ""},
        {"V_TA_Tareas", "V_TA_Tareas", "DESCRIPCION", "IDTarea", ""},
        {"V_TA_Unidad", "V_TA_Unidad", "DESCRIPCION", "IDUnidad", ""},
        {"V_TA_TipoArticulo", "V_TA_TipoArticulo", "DESCRIPCION", "IDTIPO", ""},
        {"V_TA_Rubros", "V_TA_Rubros", "DESCRIPCION", "IDRubro", ""},
        {"V_TA_MotivoStock", "V_TA_MotivoStock", "DESCRIPCION", "IDMotivoStock", ""},
        {"V_TA_CPRA_VTA", "V_TA_CPRA_VTA", "DESCRIPCION", "IDCOND_CPRA_VTA", ""},
        {"V_TA_CATEGORIA", "V_TA_CATEGORIA", "DESCRIPCION", "IDCATEGORIA", ""},
        {"V_TA_DESTINO", "V_TA_DESTINO", "DESCRIPCION", "IDDESTINO", ""},
        {"V_TA_ORIGEN", "V_TA_ORIGEN", "DESCRIPCION", "IDORIGEN", ""},
    });
}

// The same derivation after P_TA_ or P_MA_, with the plural again settled table by table:
// P_TA_Grupos gives IDGrupo, P_TA_Areas gives IDAreas. A name that already begins with ID still
// gets the prefix, so P_TA_IDIOMAS gives IDIDIOMA.
TEST(EligeColumnas, PersonnelTablesDeriveTheirKeys) {
    runCases({
        {"P_TA_NIVELESTUDIO", "P_TA_NIVELESTUDIO", "Descripcion", "IDNIVELESTUDIO", ""},
        {"P_TA_CONOCIMIENTOS", "P_TA_CONOCIMIENTOS", "Descripcion", "IDCONOCIMIENTO", ""},
        {"P_TA_Categorizacion", "P_TA_Categorizacion", "Descripcion", "IDCategorizacion", ""},
        {"P_TA_CentroMedico", "P_TA_CentroMedico", "Descripcion", "IDCentroMedico", ""},
        {"P_TA_FormasDePago", "P_TA_FormasDePago", "Descripcion", "IDFormasDePago", ""},
        {"P_MA_Empresas", "P_MA_Empresas", "NombreEmpresa", "IDEmpresa", ""},
        {"P_TA_ZONARESIDENCIA", "P_TA_ZONARESIDENCIA", "Descripcion", "IDZONARESIDENCIA", ""},
        {"P_TA_ObraSocial", "P_TA_ObraSocial", "Descripcion", "IDObraSocial", ""},
        {"P_TA_MotivoEgreso", "P_TA_MotivoEgreso", "Descripcion", "IDMotivoEgreso", ""},
        {"P_TA_Grupos", "P_TA_Grupos", "Descripcion", "IDGrupo", ""},
        {"P_TA_EstadoBusqueda", "P_TA_EstadoBusqueda", "Descripcion", "IDEstadoBusqueda", ""},
        {"P_TA_Areas", "P_TA_Areas", "Descripcion", "IDAreas", ""},
        {"P_TA_IDIOMAS", "P_TA_IDIOMAS", "Descripcion", "IDIDIOMA", ""},
        {"P_TA_TITULOs", "P_TA_TITULOs", "Descripcion", "IDTITULO", ""},
        {"P_TA_ESTADOPOSTULANTE", "P_TA_ESTADOPOSTULANTE", "Descripcion", "IDESTADOPOSTULANTE", ""},
        {"P_TA_Parentesco", "P_TA_Parentesco", "Descripcion", "IDParentesco", ""},
        {"P_TA_EstadoCivil", "P_TA_EstadoCivil", "Descripcion", "IDEstadoCivil", ""},
    });
}

// Without the V_, some tables keep an ID key (TA_Rubros gives IDRubro) while others get CODIGO and
// the description repeated as extra, so TA_CPRA_VTA and V_TA_CPRA_VTA end with different keys. A
// familiar prefix is not enough for a rule: V_TA_Otra and MV_STOCK leave all three columns alone.
TEST(EligeColumnas, CodeTablesAndPrefixes) {
    runCases({
        {"TA_Categoria", "TA_Categoria", "DESCRIPCION", "IDCategoria", ""},
        {"TA_Deposito", "TA_Deposito", "DESCRIPCION", "IDDeposito", ""},
        {"TA_MotivoStock", "TA_MotivoStock", "DESCRIPCION", "IDMotivoStock", ""},
        {"TA_TipoArticulo", "TA_TipoArticulo", "DESCRIPCION", "IDTIPO", ""},
        {"TA_Rubros", "TA_Rubros", "DESCRIPCION", "IDRubro", ""},
        {"TA_CPRA_VTA", "TA_CPRA_VTA", "DESCRIPCION", "CODIGO", "DESCRIPCION"},
        {"ta_monedas", "ta_monedas", "DESCRIPCION", "CODIGO", "DESCRIPCION"},
        {"MA_PROVEEDORES", "MA_PROVEEDORES", "Razon_Social", "Codigo", "Razon_Social"},
        {"MA_VENDEDORES", "MA_VENDEDORES", "Razon_Social", "Codigo", "Razon_Social"},
        {"MA_TRANSPORTES", "MA_TRANSPORTES", "Razon_Social", "Codigo", "Razon_Social"},
        {"MA_CONTACTOS", "MA_CONTACTOS", "Razon_Social", "Codigo", "Razon_Social"},
        {"ma_agentes", "ma_agentes", "Razon_Social", "Codigo", "Razon_Social"},
        {"MA_CLIENTES", "MA_CLIENTES", "Razon_Social", "Codigo", "Codigo_sucursal"},
        {"MA_CUENTAS", "MA_CUENTAS", "Descripcion", "Codigo", "Descripcion"},
        {"[MA_CAMIONES]", "[MA_CAMIONES]", "nombre", "Codigo", "nombre"},
        {"MV_PROYECTOS", "MV_PROYECTOS", "ASUNTO", "ID", "ASUNTO"},
        // No rule: the caller's columns stay.
        {"[MA_OTRA]", "[MA_OTRA]", "d", "k", "e"},
        {"MV_STOCK", "MV_STOCK", "d", "k", "e"},
        {"VT_CLIENTES", "VT_CLIENTES", "d", "k", "e"},
        {"V_TA_Otra", "V_TA_Otra", "d", "k", "e"},
        {"", "", "d", "k", "e"},
    });
}

// One space follows the table name even when the filter is empty, so an exact comparison of the
// statement has to include it.
TEST(EligeColumnas, Statement) {
    EXPECT_EQ(Def_QConsulta::SentenciaConsulta("V_TA_Deposito", "DESCRIPCION", "IDDeposito", ""),
              "select DESCRIPCION,IDDeposito from V_TA_Deposito ");
    // The blanks of " * " are kept, which gives two spaces after select.
    EXPECT_EQ(Def_QConsulta::SentenciaConsulta("VT_CLIENTES", " * ", "CODIGO", ""),
              "select  * ,CODIGO from VT_CLIENTES ");
    // The filter brings its own WHERE and its own leading blank, hence the two spaces after the
    // table name.
    EXPECT_EQ(Def_QConsulta::SentenciaConsulta("V_TA_Cpra_Vta", "DESCRIPCION", "IDCOND_CPRA_VTA",
                                               " WHERE (HABILITADOPARA = 'V' OR HABILITADOPARA IS NULL)"),
              "select DESCRIPCION,IDCOND_CPRA_VTA from V_TA_Cpra_Vta  WHERE (HABILITADOPARA = 'V' OR HABILITADOPARA IS "
              "NULL)");
}

}  // namespace
