#pragma once

#include <QString>

#include "common/moneda.h"
#include "platform/db/conexion_bd.h"

// The scale-label template and its decimals. Nothing in this program gives
// them a value: the template stays blank, so labels are only recognised
// (and lose the "-" of a negative label), never read.
extern QString gPlantillaBalanza;
extern QString gDecimalesBalanza;

namespace ModGlobal {

// Turns a typed or stored code into an article of V_MA_ARTICULOS, trying in
// turn the article code, the main bar code, the DUN code, bar codes 1 to 4
// (each with its own unit) and, when a supplier account is given, the
// supplier's code (through its purchase price list first when one is given).
// A quantity prefix ("3*4711"), a lot prefix ("15A4711", when lots are
// numbered automatically on receipts) and scale-label codes are taken off
// first. In the sales programs, with business units kept apart, an article
// of another business unit is refused as `AvisoUnidadNegocio` says.
//
// Returns true when an article was found and not refused; then `Codigo` is
// its IdArticulo as stored and `RsArticulo` holds its row (open, every column
// and UDBASE; a bar-code find adds a last IDUNIDAD column with that code's
// unit). Typed codes, the supplier account and the price list reach the
// statements only as literals. Errors go to ModGlobal::ManejaError: Retry
// repeats the failing step, Ignore goes on, anything else returns false.
bool BuscaArticulo(QString& Codigo, Db::RecordsetPtr& RsArticulo, bool SoloLectura, bool& BuscarCodigoBarra,
                   QString& DescArticulo, const QString& CuentaProv, QString& UnidadBase, const QString& ListaPrecios,
                   double& Cantidad, Moneda& Importe, QString& Lote, const QString& TipoComprobante,
                   int& AvisoUnidadNegocio);

}  // namespace ModGlobal
