#pragma once

// The process-wide state of the start-up and common services: the two
// database connections, the login and workstation, the launch parameter and
// the settings loaded at start-up. Written at start-up (or by their builder)
// and read wherever needed.
#include "common/globals_inicio.h"
#include "common/globals_configuracion.h"
#include "common/globals_ventana.h"
