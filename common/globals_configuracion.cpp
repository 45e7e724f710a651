/*
 * Reserves storage for the settings table's name, empty until assigned.
 */
#include "common/globals_configuracion.h"

QString gTablaConfiguracion;
