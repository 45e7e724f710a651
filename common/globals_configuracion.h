#pragma once

#include <QString>
#include <QtGlobal>

#include "common/moneda.h"

// The settings the start-up load keeps in process-wide globals, read once per
// run by ModGlobal::CargaConfiguracion from the settings table (and the
// logged-in user's row). Colours are 32-bit values with red in the low byte
// and blue in the high one (0x00BBGGRR).

extern QString gTablaConfiguracion;  // the name under which the settings table is addressed
extern QString gArchivoTareas;       // the tasks document file in the program folder
extern QString gUnidadNegocio;       // the user's business unit, 4 characters, right-aligned ("   1")

extern bool gMostrarStockEnConsultas;
extern QString gTituloClientes;
extern QString gTituloProveedores;
extern bool gExigeClaveConsultaLike;
extern bool gUsaConsultaLike;
extern QString gCantidadDecimales;  // decimals of amounts, as read (" " when the key is missing)
extern bool gConfidencialidad;
extern bool gUsaMultilesMonedas;
extern bool gUsaFacturaProforma;
extern bool gUsaCCosto;
extern bool gUsaStockUdKg;
extern QString gUnidadM3;
extern QString gUnidadBL;
extern QString gUnidadKG;
extern qint16 gPeriodo;
extern bool gRazonSocialPorUneg;
extern bool gValidaCodigoBarra;
extern qint32 gColorFondo;  // background of the field being edited (white until the load)
extern qint32 gColorLetra;  // text colour of the field being edited (black until the load)
extern bool gModuloOrdenDeTrabajo;
extern bool gVModificaCPrecio;
extern bool gCModificaCPrecio;
extern bool gMaderera;
extern QString gMadTiras;
extern QString gMadP2;
extern QString gMadML;
extern QString gMadM2;
extern QString gMadHojas;
extern QString gMadMLP2;
extern QString gMadM2P2;
extern QString gMadMLM2;
extern QString gCuentaCtroDist;
extern Moneda gMaxDto;
extern Moneda gMaxDtoProforma;
extern bool gPideClaveStockNeg;
extern bool gPideClaveMarkUpBase;
extern bool gPideClaveLimiteCredito;
extern bool gBloqueoActivo;
extern bool gUtilizarFechaDia;
extern bool gLoteAutomaticoIng;
extern bool gLoteAutomaticoIngOP;
extern qint16 gCondIvaEmpresa;
extern QString gTopDefault;  // row limit of the article query, as text
