#pragma once

#include <QString>
#include <QVector>

#include <Qt>

// A report layout as read from a report file (JSON; the format is described
// in report_format.md beside this file). Loading checks every key and type
// and resolves every field name to the view that declares it, so rendering
// never meets an unknown name.
namespace Reportes {

// A field the layout reads: a column of its source view (table 0) or of one
// of its look-up views (table 1 and up).
struct CampoDeclarado {
    int tabla = 0;
    QString alias;   // the alias of its view, as the layout writes it
    QString nombre;  // the column name, as the layout writes it
};

// An expression that gives the text of an item.
struct Expresion {
    enum Tipo {
        Literal,     // texto, or numero when esNumero
        Campo,       // campo: index into Diseno::campos
        Formula,     // nombre
        Ajuste,      // nombre: a key of TA_CONFIGURACION
        Pagina,      // page number
        Paginas,     // page count
        FechaImpresion,
        Concatena,   // args
        Subcadena,   // args[0], desde (1-based), largo (-1 = to the end)
        Recorta,     // args[0]
        Absoluto,    // args[0]
        SiIgual,     // args: a, b, then, else
        Suma,        // args[0] over the report (grupo -1) or a group
    };
    Tipo tipo = Literal;
    QString texto;
    double numero = 0;
    bool esNumero = false;
    QString nombre;
    int campo = -1;
    int desde = 1;
    int largo = -1;
    int grupo = -1;
    QString formato;
    QVector<Expresion> args;
};

struct Fuente {
    QString familia = QStringLiteral("sans");  // sans, serif or mono
    double tamano = 9;                         // points
    bool negrita = false;
    bool cursiva = false;
};

struct Elemento {
    enum Tipo { Texto, Linea, Recuadro, Imagen, Subinforme };
    Tipo tipo = Texto;
    // Millimetres from the section's top left corner; a line runs from
    // (x, y) to (x2, y2).
    double x = 0, y = 0, ancho = 0, alto = 0, x2 = 0, y2 = 0;
    Expresion valor;
    Fuente fuente;
    Qt::Alignment alineacion = Qt::AlignLeft;
    bool ajusta = false;  // word wrap: the item grows downwards
    double grosor = 0.2;  // line and box width, mm
    QString relleno;      // box fill colour ("#rrggbb"), empty = none
    QString archivo;      // image file, relative to the report folder
    int campoImagen = -1; // image from a blob field
    QString informe;      // sub-report layout name
    bool siempre = false; // a sub-report printed even when the call does not name it
    QVector<QPair<int, QString>> vinculos;  // parent field -> sub-report field
};

struct Seccion {
    bool existe = false;
    double alto = 0;
    QVector<Elemento> elementos;
};

struct Busqueda {
    QString vista;
    QString alias;
    QVector<QPair<int, QString>> union_;  // declared field -> column of this view
};

struct Orden {
    int campo = -1;
    bool descendente = false;
};

struct Grupo {
    QString nombre;
    int campo = -1;
    Seccion cabecera;
    Seccion pie;
};

struct Pagina {
    double ancho = 210, alto = 297;  // mm, after the orientation
    bool rollo = false;              // roll paper: the height follows the contents
    double izquierdo = 10, superior = 10, derecho = 10, inferior = 10;
};

struct Diseno {
    QString archivo;  // the file it was read from
    QString nombre;   // the file's base name
    Pagina pagina;
    QString vista;    // source view
    QString alias;
    QVector<Busqueda> busquedas;
    QVector<CampoDeclarado> campos;
    QVector<Orden> orden;
    QVector<Grupo> grupos;
    QVector<QPair<QString, QString>> formulas;  // name, default value
    Seccion cabeceraPagina, cabeceraColumnas, detalle, pieInforme, piePagina;

    // The declared field ALIAS.NOMBRE (without regard to case), or -1.
    int buscaCampo(const QString& alias, const QString& nombre) const;
    // The alias of table `tabla` (0 the source view).
    QString aliasTabla(int tabla) const;
};

// Reads and checks a report file. Raises AppError 53 when the file cannot be
// read, 5 when its contents are not a valid layout (the message names the
// file and the key).
Diseno CargaDiseno(const QString& archivo);
// The same from the file's text (the name is used in messages).
Diseno LeeDiseno(const QByteArray& json, const QString& archivo);

// Whether a text may be used as a view name or a column name in a statement:
// letters, digits, "_", and for views a leading "@"; columns may also hold
// blanks and "-" (a column such as "NUMERO ASIENTO" or "DEBE-HABER").
bool EsNombreVista(const QString& nombre);
bool EsNombreColumna(const QString& nombre);

}  // namespace Reportes
