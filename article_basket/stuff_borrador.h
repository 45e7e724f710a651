#pragma once

#include "article_basket/receptor_borrador.h"

// The hand-over between the consumption report's item grid and the article
// lookup's basket.
namespace StuffBorrador {

// Fills the basket anew with the report's lines that have an article code,
// in the report's order, each with its unit and quantity.
void EnviaItemsABorrador();

// Hands the basket back: the report takes the basket's lines.
void RecuperaBorrador();

// The window's lines changed: an open basket filled from it follows them
// (each line it received takes the window's code, unit and quantity; one
// gone from the window goes from the basket).
void SigueLineas(const ReceptorBorrador& receptor);

// The window's report is gone (stored, abandoned or replaced): an open
// basket filled from it lets go of the lines it received, so that they are
// never handed to the next report as lines of its own. A line whose code
// was changed in the basket, like one added there, is the user's and stays.
void SueltaLineas(const ReceptorBorrador& receptor);

// What the basket hands back to the window it was filled from, once it has
// followed the window's lines; nothing when no lookup is open.
DevolucionBorrador Devolucion();

}  // namespace StuffBorrador
