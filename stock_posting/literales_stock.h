#pragma once

#include <QString>

#include "common/statement_builder.h"
#include "common/utilidades.h"

// The literals of the stock module's look-ups: every value a caller or the
// grid hands in reaches the statement through the database class's literal
// routine, once.
namespace LiteralesStock {

// A code fitted to its width as a quoted text literal (the word NULL stays a
// text: a filter never turns into a Null test).
inline QString Codigo(const QString& codigo, int ancho) {
    return ModGlobal::LiteralTexto(Utilidades::FormateaCodigo(codigo, ancho));
}

}  // namespace LiteralesStock
