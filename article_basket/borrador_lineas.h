#pragma once

#include "voucher_class/grilla_parte.h"

// The basket's columns: the shared article-grid layout of the report's item
// grid, and the article columns only the basket fills.
namespace BorradorLineas {

using namespace GrillaParte;

constexpr int ColExento = 16;
constexpr int ColCosto = 38;
constexpr int ColImpuestos = 40;
constexpr int ColUnidadBase = 41;
constexpr int ColPerecedero = 46;
constexpr int ColTipo = 59;
constexpr int ColPresentacion = 60;
constexpr int ColTalle = 61;
constexpr int ColUnidadResuelta = 67;
constexpr int ColInsumosPorcentaje = 68;
constexpr int ColPuntoPedido = 71;
constexpr int ColPuntoMaximo = 72;
constexpr int ColCopiaDeposito = 73;
constexpr int ColCopiaCantidad = 74;
constexpr int ColCodigoProveedor = 75;

}  // namespace BorradorLineas
