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

std::vector<Db::RutaLocal> rutasConfiguradas() {
    Q_UNUSED(kPreparado);
    return {Db::RutaLocal::Embebida, Db::RutaLocal::ControladorSqlite};
}

std::string nombreRuta(const ::testing::TestParamInfo<Db::RutaLocal>& info) {
    return info.param == Db::RutaLocal::Embebida ? "Embebida" : "ControladorSqlite";
}
