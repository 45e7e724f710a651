#pragma once

#include <QSet>
#include <QString>

#include "platform/db/conexion_bd.h"
#include "platform/steps.h"

// What the printing routines share among themselves.
namespace ModGlobal::Impresion {

// Thrown by Pasos when the operator's answer leaves the routine; the routine
// that owns the Pasos catches it at its top.
struct Abandono {};

// The steps of one routine with its own handler: each step runs through the
// step runner with the routine's reporter (ModGlobal::ManejaError), so 4
// repeats it, 5 goes on with the next one and any other answer leaves.
class Pasos {
public:
    explicit Pasos(Steps::Reporter reporter) : reporter_(std::move(reporter)) {}
    void operator()(const Steps::Step& paso) const {
        if (!Steps::run({paso}, reporter_)) throw Abandono{};
    }

private:
    Steps::Reporter reporter_;
};

// A value of outside as a text literal of a statement.
inline QString L(const QString& valor) { return Db::ConexionBD::FormateaLiteral(valor, QStringLiteral("'")); }

// The program's folder, where the report files lie, with its separator.
QString CarpetaFormularios();

// The messages about missing report files are told once per file in one
// print. While an object lives, the files already told are remembered; the
// outermost object of a call starts the memory and forgets it at its end.
class AvisosDeArchivos {
public:
    AvisosDeArchivos();
    ~AvisosDeArchivos();
    AvisosDeArchivos(const AvisosDeArchivos&) = delete;
    AvisosDeArchivos& operator=(const AvisosDeArchivos&) = delete;
    // True the first time a kind of message is asked for a file in this print.
    static bool Primera(const QString& tipo, const QString& archivo);

private:
    bool propia_;
};

// Sets the printer on the report engine from a setting "name|port": the
// name before the first "|" and the port after it, each trimmed; a setting
// without "|" is a name alone, a blank one neither.
void FijaImpresora(const QString& impresora);

// Sets the voucher's printer on the engine when the print goes to paper or to
// a preview (whose "Imprimir" prints on it); a blank setting leaves the
// system's default printer. Other destinations leave the engine's printer.
void FijaImpresoraDelDestino(const QString& impresora);

}  // namespace ModGlobal::Impresion
