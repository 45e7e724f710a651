#pragma once

#include <QByteArray>
#include <QString>

// The order-printer file "Comanderas.cfg" of the program's folder: one record
// of 910 bytes per workstation and order printer, with no header, prepared
// outside the system and only read here. Texts are single-byte characters of
// the ANSI code page, left-aligned and filled with blanks or NULs; a flag is
// on when it holds "S" (either case).
namespace ModGlobal {

struct RegistroComandera {
    static constexpr int Largo = 910;

    // Each field as stored, filling included (so `Puerto` keeps its five
    // characters). The reserved fields belong to whatever prepares the file.
    QString ClaveEquipo;         // computer name "|" user name, 254
    QString NombreImpresora;     // 150; a record with a blank name is never chosen
    QString Puerto;              // "COM" and the port number, 5
    QString Reservado1;          // 2
    QString ImprimeEncabezado1;  // flag
    QString Encabezado1;         // 150; blank: the company name
    QString ImprimeEncabezado2;  // flag
    QString Encabezado2;         // 150; blank: the company address
    QString ImprimeComprobante;  // flag: the voucher type and id line
    QString ImprimeCliente;      // flag: the customer's name
    QString ImprimePie;          // flag: the foot line of priced tickets
    QString Pie;                 // 150
    QString Reservado2;          // 1
    QString Reservado3;          // 20
    QString Reservado4;          // 20
    QString DetalleEnDosLineas;  // flag: item lines in two lines
    QString Reservado5;          // 2

    // The record of its 910 bytes.
    static RegistroComandera Decodifica(const QByteArray& bytes);
    // A field without its filling and trimmed; a flag field read as a flag.
    static QString Limpio(const QString& campo);
    static bool Activo(const QString& bandera);
};

// The record the last search read: the one found after a search that found
// one, otherwise whatever was read last (not to be used).
extern RegistroComandera gComandera;

// The path of the order-printer file: the program's folder and "Comanderas.cfg".
QString ArchivoComanderas();

// Looks for the first record of this workstation (computer name and user
// name, compared without regard to case) with a printer name that is not
// blank and, unless `nombre` is "", equal to `nombre` without regard to case.
// On success sets `existe` and leaves the record in gComandera; `existe` is
// never cleared. A missing, unreadable or empty file finds nothing: the
// search shows no message, raises no error and never creates the file.
void ExisteComandera(bool& existe, const QString& nombre);

}  // namespace ModGlobal
