#pragma once

#include <QByteArray>
#include <QString>

// Text in the system's ANSI code page (Windows-1252), one byte per character,
// as the suite's fixed-record files store it.
namespace TextoAnsi {

// One byte per UTF-16 unit; a character the code page lacks becomes "?".
QByteArray Codifica(const QString& texto);
QString Decodifica(const QByteArray& bytes);

}  // namespace TextoAnsi
