#pragma once

#include <QString>

// The settings the start-up load keeps in process-wide globals.

extern QString gTablaConfiguracion;  // the name under which the settings table is addressed
