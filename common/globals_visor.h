#pragma once

#include "platform/visor/visor_consultas.h"

// The pick-list component of the table look-ups: one process-wide object,
// created on first use over the main connection; the start-up sets it up.
Visor::VisorConsultas& gVisorConsultas();
