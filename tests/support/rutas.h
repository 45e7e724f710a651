#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/db/conexion_bd.h"
#include "platform/db/odbc_backend.h"

// Database tests run once per configured route to the suite's SQLite files:
// the embedded engine, and the same files through unixODBC and the SQLite3
// ODBC driver (the ODBC backend's path where no SQL Server runs). While a
// test of such a suite runs, every connection to the server "local" takes
// the test's route; TestDatabase needs nothing else.
//
// A suite joins with one line, and its TEST / TEST_F become TEST_P:
//
//   EN_CADA_RUTA(DbRecordset);             // a suite without a fixture
//
//   class ActualizaStock : public EnCadaRutaDe<BaseStock> { ... };  // a suite whose
//   INSTANTIATE_EN_CADA_RUTA(ActualizaStock);                        // fixture has a base
//
// A route can also make the SQLite driver find the rows of updatable
// recordsets again by their table's key, as on a server (rutasConClaves).
struct RutaPrueba {
    RutaPrueba(Db::RutaLocal r = Db::RutaLocal::Embebida, bool claves = false) : ruta(r), clavesPorCatalogo(claves) {}
    Db::RutaLocal ruta;
    bool clavesPorCatalogo;
};
// How a test's name and messages show its route.
void PrintTo(const RutaPrueba& ruta, std::ostream* os);

template <class Base>
class EnCadaRutaDe : public Base, public ::testing::WithParamInterface<RutaPrueba> {
protected:
    // The route is set before the base fixture's SetUp builds its database.
    EnCadaRutaDe() : previa_(Db::rutaLocal()) {
        Db::setRutaLocal(this->GetParam().ruta);
        Db::OdbcBackend::setClavesPorCatalogo(this->GetParam().clavesPorCatalogo);
    }
    ~EnCadaRutaDe() override {
        Db::setRutaLocal(previa_);
        Db::OdbcBackend::setClavesPorCatalogo(false);
    }
    bool porOdbc() const { return this->GetParam().ruta == Db::RutaLocal::ControladorSqlite; }

private:
    Db::RutaLocal previa_;
};
using EnCadaRuta = EnCadaRutaDe<::testing::Test>;

// The routes configured: the embedded engine and the SQLite3 driver, always.
std::vector<RutaPrueba> rutasConfiguradas();
// Those and the SQLite driver finding rows by their table's key.
std::vector<RutaPrueba> rutasConClaves();
std::string nombreRuta(const ::testing::TestParamInfo<RutaPrueba>& info);

#define INSTANTIATE_EN_CADA_RUTA(Suite) \
    INSTANTIATE_TEST_SUITE_P(Rutas, Suite, ::testing::ValuesIn(rutasConfiguradas()), nombreRuta)

#define INSTANTIATE_EN_CADA_RUTA_Y_CLAVES(Suite) \
    INSTANTIATE_TEST_SUITE_P(Rutas, Suite, ::testing::ValuesIn(rutasConClaves()), nombreRuta)

#define EN_CADA_RUTA(Suite)             \
    class Suite : public EnCadaRuta {}; \
    INSTANTIATE_EN_CADA_RUTA(Suite)

// The SQL Server that FERMIAT_TEST_MSSQL names ("server;database;user;
// password") set on `c`, not yet connected; false where none is named, as on CI.
bool apuntaAlServidorDePrueba(Db::ConexionBD& c);
