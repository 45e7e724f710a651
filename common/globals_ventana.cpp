/*
 * Holds the window look defaults; IniciaSistema replaces the toolbar style from the INI.
 */
#include "common/globals_ventana.h"

double gEstiloBarras = 1;
qint16 gEstiloSkin = 0;
