/*
 * Registers the database routes that parameterized suites run on and prepares the environment the
 * ODBC one needs. The variables are set while this file's globals initialize, and values the
 * caller already exported are kept. The two route lists feed the suite macros, and the name
 * function labels both the test and its printed parameter.
 */
#include "support/rutas.h"

#include <QByteArray>

namespace {

// The tests' own ODBC set-up: the driver file CMake wrote in the build tree,
// and the SQLite module built beside it, unless the caller names others.
const bool kPreparado = [] {
    if (!qEnvironmentVariableIsSet("ODBCSYSINI")) qputenv("ODBCSYSINI", FERMIAT_BINARY_DIR "/odbc");
    if (!qEnvironmentVariableIsSet("ODBCINI")) qputenv("ODBCINI", FERMIAT_BINARY_DIR "/odbc/odbc.ini");
    if (!qEnvironmentVariableIsSet("FERMIAT_SQLITE_EXT"))
        qputenv("FERMIAT_SQLITE_EXT", FERMIAT_BINARY_DIR "/fermiat_sqlite_ext.so");
    return true;
}();

}  // namespace

std::vector<RutaPrueba> rutasConfiguradas() {
    Q_UNUSED(kPreparado);
    return {Db::RutaLocal::Embebida, Db::RutaLocal::ControladorSqlite};
}

std::vector<RutaPrueba> rutasConClaves() {
    std::vector<RutaPrueba> rutas = rutasConfiguradas();
    rutas.emplace_back(Db::RutaLocal::ControladorSqlite, true);
    return rutas;
}

// GoogleTest needs distinct names within an instantiation, so the flag adds "Claves" to tell the
// two driver routes apart.
std::string nombreRuta(const ::testing::TestParamInfo<RutaPrueba>& info) {
    if (info.param.ruta == Db::RutaLocal::Embebida) return "Embebida";
    return info.param.clavesPorCatalogo ? "ControladorSqliteClaves" : "ControladorSqlite";
}

void PrintTo(const RutaPrueba& ruta, std::ostream* os) {
    *os << nombreRuta(::testing::TestParamInfo<RutaPrueba>(ruta, 0));
}

bool apuntaAlServidorDePrueba(Db::ConexionBD& c) {
    // An unset variable splits into one empty part, so `c` stays untouched.
    const QStringList partes = qEnvironmentVariable("FERMIAT_TEST_MSSQL").split(u';');
    if (partes.size() < 4) return false;
    c.setServidor(partes[0]);
    c.setBaseDatos(partes[1]);
    c.setUsuario(partes[2]);
    c.setClave(partes[3]);
    return true;
}
