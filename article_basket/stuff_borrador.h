#pragma once

// The hand-over between the consumption report's item grid and the article
// lookup's basket.
namespace StuffBorrador {

// Fills the basket anew with the report's lines that have an article code,
// in the report's order, each with its unit and quantity.
void EnviaItemsABorrador();

// Hands the basket back: the report's lines are replaced by the basket's.
void RecuperaBorrador();

}  // namespace StuffBorrador
