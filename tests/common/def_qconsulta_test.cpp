/*
 * Runs the table look-up from end to end: column choice, definitions file, pick list and the key
 * handed back. ConsultaTabla changes its string arguments, and clave changes meaning on the way:
 * it is a column name until the list is shown and the chosen row's key afterwards. The list
 * appears when a definitions file is in use or when the fifth argument asks for it; otherwise the
 * column names are the result. The connection, the viewer, the program folder and the current
 * program are globals shared by the tests, so the fixture prepares and clears state around each
 * one.
 */
#include "common/def_qconsulta.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "common/carpeta_programa.h"
#include "common/consultas_qvt.h"
#include "common/globals_inicio.h"
#include "common/globals_visor.h"
#include "common/programas_suite.h"
#include "platform/visor/dialogo_seleccion.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"
#include "support/test_database.h"

namespace {

// The table look-up over a test company: the program folder is a temporary
// one, the main connection and the pick list are on the test database.
class ConsultaTablaTest : public ::testing::Test {
protected:
    // Order matters: server, database and user are set before Conecta, and the definitions path is
    // asked for once the program folder is set. No definitions file is made here; a test that
    // needs one calls creaDefiniciones first.
    void SetUp() override {
        // The keys are padded on the left to four characters, so an expected key such as "   2"
        // includes its blanks.
        db.exec(
            "INSERT INTO V_TA_DEPOSITO (IDDeposito, DESCRIPCION) VALUES "
            "('   1', 'Depósito Central'), ('   2', 'Depósito Taller')");
        ModGlobal::setCarpetaPrograma(carpeta.path());
        gConexion().setServidor("local");
        gConexion().setBaseDatos(db.empresa());
        gConexion().setUsuario("DEMO");
        gConexion().Conecta(false);
        // A fatal failure here skips the test body, while TearDown still runs.
        ASSERT_TRUE(gConexion().EstaConectada());
        gVisorConsultas().setConexion(&gConexion());
        gVisorConsultas().setActivo(true);
        gVisorConsultas().setArchivoConsultas(Def_QConsulta::RutaArchivoConsultas());
    }
    // The globals outlive the fixture. The connection is closed while db still exists, since the
    // members are destroyed only after TearDown. Clearing the current program undoes what
    // ProgramsThatDoWithoutDefinitions sets.
    void TearDown() override {
        gConexion().Desconecta();
        ModGlobal::setCarpetaPrograma("");
        ModGlobal::setProgramaEnCurso("");
        gVisorConsultas().setArchivoConsultas("");
    }
    void creaDefiniciones() { ModGlobal::CreaArchivoConsultas(Def_QConsulta::RutaArchivoConsultas()); }

    // Picks the row whose text holds `busca`, or cancels when it is empty.
    void elige(const QString& busca, const QString& tituloEsperado = QString()) {
        // The handler is only registered here and runs when the list opens, so elige must be
        // called before ConsultaTabla. It captures by value because elige has returned by then.
        dialogs->modal([busca, tituloEsperado](QWidget& w) {
            if (!tituloEsperado.isEmpty()) {
                EXPECT_EQ(w.windowTitle(), tituloEsperado);
            }
            auto* buscar = w.findChild<QLineEdit*>("txtBuscar");
            if (busca.isEmpty()) {
                QTest::keyClick(buscar, Qt::Key_Escape);
                return;
            }
            QTest::keyClicks(buscar, busca);
            QTest::keyClick(buscar, Qt::Key_Return);
        });
    }

    TestDatabase db;
    TempFolder carpeta;
    ScriptedDialogsScope dialogs;
};

// The list is shown although the fifth argument is false, because the definitions file exists. The
// title DEPOSITO and the spelling IdDeposito in the statement come from the definition, while
// descripcion and CampoClave keep the names chosen from the table's name.
TEST_F(ConsultaTablaTest, DefinitionsPathShowsTheListAndReturnsTheKey) {
    creaDefiniciones();
    QString tabla = "V_TA_Deposito", descripcion, clave, extra;
    elige("taller", "DEPOSITO");
    Def_QConsulta::ConsultaTabla(tabla, descripcion, clave, extra, false, "");
    EXPECT_EQ(tabla, "V_TA_Deposito");
    EXPECT_EQ(descripcion, "DESCRIPCION");
    EXPECT_EQ(clave, "   2");
    EXPECT_EQ(extra, "");
    EXPECT_EQ(gVisorConsultas().CampoClave(), "IDDeposito");
    // The definition of V_TA_DEPOSITO gave the list its columns.
    EXPECT_EQ(gVisorConsultas().Sentencia(), "select Descripcion,IdDeposito from V_TA_DEPOSITO ");

    // Cancelled: the key is empty even though it held a column name before.
    tabla = "V_TA_Deposito";
    elige("");
    Def_QConsulta::ConsultaTabla(tabla, descripcion, clave, extra, false, "");
    EXPECT_EQ(clave, "");
}

// The file exists but has nothing for this table, so the list still opens, titled with the table's
// name and filled by the built statement. The key column is IDunidad because the caller wrote the
// name in lower case.
TEST_F(ConsultaTablaTest, DefinitionsPathWithoutADefinitionRunsTheProgramsStatement) {
    creaDefiniciones();
    db.exec("INSERT INTO V_TA_UNIDAD (IDUnidad, DESCRIPCION) VALUES ('KG', 'Kilogramo'), ('UN', 'Unidad')");
    QString tabla = "v_ta_unidad", descripcion, clave, extra;
    elige("kilo", "v_ta_unidad");
    Def_QConsulta::ConsultaTabla(tabla, descripcion, clave, extra, false, "");
    EXPECT_EQ(gVisorConsultas().Sentencia(), "select DESCRIPCION,IDunidad from v_ta_unidad ");
    EXPECT_EQ(clave, "KG");
}

// No column rule covers VT_CLIENTES, so the caller's IDCLIENTE would stay as the key; the look-up
// itself puts CODIGO in its place.
TEST_F(ConsultaTablaTest, ClientsTakeTheKeyCodigoOnTheDefinitionsPath) {
    creaDefiniciones();
    db.script(
        "CREATE TABLE VT_CLIENTES (CODIGO varchar(15) COLLATE CI, RAZON_SOCIAL varchar(60) COLLATE CI, "
        "CONTACTO varchar(60) COLLATE CI)");
    db.exec("INSERT INTO VT_CLIENTES VALUES ('C-1', 'Metalúrgica Andina', 'Ana'), ('C-2', 'Frío Sur', 'Luis')");
    QString tabla = "VT_CLIENTES", descripcion = "RAZON_SOCIAL", clave = "IDCLIENTE", extra;
    elige("sur", "CLIENTES");
    Def_QConsulta::ConsultaTabla(tabla, descripcion, clave, extra, false, "");
    EXPECT_EQ(gVisorConsultas().CampoClave(), "CODIGO");
    EXPECT_EQ(gVisorConsultas().Sentencia(), "select RAZON_SOCIAL,CODIGO,CONTACTO from VT_CLIENTES ");
    EXPECT_EQ(clave, "C-2");

    // Without the file and shown anyway: an empty description becomes " * ",
    // the caller's key stays "CODIGO".
    QFile::remove(Def_QConsulta::RutaArchivoConsultas());
    // The arguments are set again because the first look-up left its results in them: clave still
    // holds the row key C-2, which is no column name.
    tabla = "VT_CLIENTES";
    descripcion = "";
    clave = "CODIGO";
    elige("andina", "VT_CLIENTES");
    Def_QConsulta::ConsultaTabla(tabla, descripcion, clave, extra, true, "");
    EXPECT_EQ(descripcion, " * ");
    EXPECT_EQ(gVisorConsultas().Sentencia(), "select  * ,CODIGO from VT_CLIENTES ");
    EXPECT_EQ(clave, "C-1");
}

TEST_F(ConsultaTablaTest, WithoutDefinitionsTheListIsShownOnlyWhenAsked) {
    // No file: nothing is shown and the key holds the column's name.
    QString tabla = "V_TA_Tecnicos", descripcion, clave, extra;
    Def_QConsulta::ConsultaTabla(tabla, descripcion, clave, extra, false, "");
    EXPECT_EQ(descripcion, "NOMBRE");
    EXPECT_EQ(clave, "IDTecnico");
    EXPECT_TRUE(dialogs->boxes().empty());

    // Shown when asked, with the caller's filter.
    tabla = "V_TA_Deposito";
    descripcion = clave = extra = "";
    elige("central", "V_TA_Deposito");
    Def_QConsulta::ConsultaTabla(tabla, descripcion, clave, extra, true, " WHERE IDDeposito <> '   2'");
    EXPECT_EQ(gVisorConsultas().Sentencia(),
              "select DESCRIPCION,IDDeposito from V_TA_Deposito  WHERE IDDeposito <> '   2'");
    EXPECT_EQ(clave, "   1");

    // A hidden file is no definitions file.
    ModGlobal::CreaArchivoConsultas(carpeta.file(".consultas.qvt"));
    // No pick is queued for this call: with the argument false and no file found, the key comes
    // back as the column's name.
    tabla = "V_TA_Deposito";
    descripcion = clave = extra = "";
    Def_QConsulta::ConsultaTabla(tabla, descripcion, clave, extra, false, "");
    EXPECT_EQ(clave, "IDDeposito");
}

TEST_F(ConsultaTablaTest, ProgramsThatDoWithoutDefinitions) {
    creaDefiniciones();
    // The file is there, but for a program on this list the look-up acts as if it were not. The
    // name is set in lower case, so the match has to ignore case.
    ModGlobal::setProgramaEnCurso(ModGlobal::ProgramasSinDefinicionesConsulta().first().toLower());
    QString tabla = "V_TA_Deposito", descripcion, clave, extra;
    Def_QConsulta::ConsultaTabla(tabla, descripcion, clave, extra, false, "");
    EXPECT_EQ(clave, "IDDeposito");
}

// The name is replaced before the list opens, so the title and the statement carry VT_TA_Cpte, and
// the caller's own tabla is changed too.
TEST_F(ConsultaTablaTest, VoucherTypesBecomeTheirView) {
    db.script("CREATE TABLE VT_TA_Cpte (Codigo varchar(4) COLLATE CI, Descripcion varchar(50) COLLATE CI)");
    db.exec("INSERT INTO VT_TA_Cpte VALUES ('PE', 'Parte de consumo'), ('OT', 'Orden de trabajo')");
    creaDefiniciones();
    QString tabla = "TA_COMPROBANTES", descripcion, clave, extra;
    elige("orden", "VT_TA_Cpte");
    Def_QConsulta::ConsultaTabla(tabla, descripcion, clave, extra, false, "");
    EXPECT_EQ(tabla, "VT_TA_Cpte");
    EXPECT_EQ(gVisorConsultas().Sentencia(), "select Descripcion,Codigo from VT_TA_Cpte ");
    EXPECT_EQ(clave, "OT");
}

}  // namespace
