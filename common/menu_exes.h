#pragma once

#include <QString>

namespace ModGlobal {

// Starts another program of the suite with this program's connection and
// user on its parameter line, so that it can skip its own login.
//
// Programa: "SHELL:" (any case) and a name, or a plain name, both taken from
// this program's folder (no search path); or a text holding "\" whose part
// from the 7th character on is the program's own path. A name holding ".."
// is refused. ParametroAdicional: cut to the text after its first blank when
// it has one (the caller's variable receives the shortened text). IdProceso:
// the started program's process id, 0 when nothing started.
//
// The program is started directly, never through a shell, and receives the
// whole outgoing line as its one argument.
void MenuExes(const QString& Programa, QString& ParametroAdicional, qint32& IdProceso);

// The outgoing parameter line of a started program.
QString LineaParametros(const QString& servidor, const QString& baseDatos, const QString& usuario, const QString& clave,
                        const QString& parametroAdicional, const QString& usuarioLogeado, const QString& idCaja);

}  // namespace ModGlobal
