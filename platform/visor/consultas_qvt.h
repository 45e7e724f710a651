#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The pick list's definitions file consultas.qvt: fixed-length records with
// no header, each a look-up definition (a title, the view whose rows the list
// shows, its columns and a filter) followed by CR LF. Text is stored one byte
// per character in the ANSI code page, left-aligned and filled with blanks.
namespace Visor {

struct RegistroConsulta {
    static constexpr int LargoTitulo = 100;
    static constexpr int LargoVista = 100;
    static constexpr int LargoCampos = 500;
    static constexpr int LargoFiltro = 500;
    static constexpr int Largo = LargoTitulo + LargoVista + LargoCampos + LargoFiltro + 2;  // 1,202

    QString Titulo;
    QString Vista;
    QString Campos;  // a pipe list: "|DESCRIPCION|IDARTICULO|"
    QString Filtro;

    // The column names of the pipe list, in order.
    QStringList Columnas() const;
    // The record's bytes: each field cut or blank-filled to its width, then CR LF.
    QByteArray Codifica() const;
    // A record from its bytes; fields lose trailing NULs and blanks.
    static RegistroConsulta Decodifica(const QByteArray& bytes);
};

// Writes the records to the file at `ruta`, each at the record after the
// file's last whole record (a missing file is created, an existing one is not
// emptied). A failure to open or write raises an error; the records written
// before it stay in the file.
void AgregaRegistros(const QString& ruta, const QList<RegistroConsulta>& registros);

// The whole records of the file; none when the file does not exist.
// A file that exists but cannot be read raises an error.
QList<RegistroConsulta> LeeArchivoConsultas(const QString& ruta);

// The first definition whose Vista names the table (without regard to case),
// if the file has one.
std::optional<RegistroConsulta> BuscaDefinicionConsulta(const QString& ruta, const QString& tabla);

// True when a name may stand in a statement as a table or column: letters,
// digits, "_", "@", and blanks only inside one pair of brackets.
bool EsIdentificador(const QString& nombre);

// True when a definition's view and columns are plain identifiers, so they
// may be put into a statement.
bool DefinicionSegura(const RegistroConsulta& definicion);

}  // namespace Visor
