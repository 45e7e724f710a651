#pragma once

#include <QString>

// What the numbering routines share beyond their public face.
namespace ast::Interno {

// How a book choice ended.
enum class Eleccion {
    Elegido,       // a book was chosen
    SinTalonario,  // the type has no book: the defaults "1", "1", "X"
    Ninguno,       // no usable book (full, expired or of another branch)
    Rechazado,     // a letter or a number that cannot be used: no number
    Error,         // left on an error the operator chose not to pass over
};

// The book chooser with its outcome.
Eleccion EligeTalonario(const QString& TC, QString& Sucursal, QString& Numero, QString& Letras,
                        bool& ModificaNumeracion, const QString& Fecha, const QString& UnidadNegocio,
                        QString& NroHasta);

// How a number check ended.
enum class Veredicto {
    Valido,         // the number may be used
    LetraInvalida,  // the letter cannot name a book's columns
    SinTalonario,   // no book row for the type and TalonarioActual
    FueraDeRango,   // out of the book's range, expired, or not a number of the key
};
Veredicto VerificaNumero(const QString& TC, const QString& Sucursal, const QString& Numero, QString& Letra,
                         QString& Mensaje, const QString& Fecha);

// Records a refusal in the error log, for the operator to find.
void AnotaRechazo(const QString& rutina, const QString& motivo);

// The message of a number beyond the book's last one.
QString MensajeNroHasta(qint64 numero, const QString& hasta, qint32 talonario);

}  // namespace ast::Interno
