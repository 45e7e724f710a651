/*
 * Builds the shared pick list once, on demand.
 */
#include "common/globals_visor.h"

#include "common/globals_inicio.h"

Visor::VisorConsultas& gVisorConsultas() {
    static Visor::VisorConsultas visor = [] {
        Visor::VisorConsultas v;
        // gConexion() completes its object first, so the connection is destroyed after the pick
        // list.
        v.setConexion(&gConexion());
        return v;
    }();
    return visor;
}
