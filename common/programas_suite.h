#pragma once

#include <QString>
#include <QStringList>

// Some shared routines behave differently in other programs of the suite:
// they compare the running program's name, without regard to case, with
// fixed lists of the suite's program names. This program is in none of them.
namespace ModGlobal {

// The article-master programs: a typed code is searched as written there.
QStringList ProgramasMaestroArticulos();
// The sales and invoicing programs: articles of another business unit are refused.
QStringList ProgramasFacturacion();
// Programs that show table look-ups without the look-up definitions file.
QStringList ProgramasSinDefinicionesConsulta();

// The access log's rules for the suite's programs, by the form name it logs
// (compared without regard to case): the variants of a program are logged
// under the program's common name (any other name comes back unchanged);
QString NombreComunPrograma(const QString& nombre);
// programs whose row carries no task;
QStringList ProgramasSinTarea();
// and the backup program, which leaves no row.
QString ProgramaRespaldo();

// The name the lists are compared with: the running program's executable
// name without folder or extension, unless a test set another.
QString ProgramaEnCurso();
// Sets the name (tests); an empty text restores the executable's own.
void setProgramaEnCurso(const QString& nombre);

// True when the running program is one of the list.
bool EsProgramaDe(const QStringList& programas);

}  // namespace ModGlobal
