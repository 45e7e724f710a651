#pragma once

#include <QtGlobal>

// Window set-up: the look the start-up chooses for every window.

extern double gEstiloBarras;  // toolbar style ("FlatToolbars" of the workstation INI, default 1)
extern qint16 gEstiloSkin;    // the skin number last loaded
