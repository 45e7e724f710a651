#pragma once

#include <QColor>
#include <QString>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>
#include <vector>

// The spreadsheet the programs fill and hand to the user: an application
// object with its workbooks, each of sheets of cells. It stands in for
// driving a spreadsheet program: the sheets are built in memory, and making
// the application visible writes every workbook as an .xlsx file in the
// user's temporary folder and opens it with the desktop's spreadsheet
// program. The print preview is shown by the program itself.
//
// Rows and columns count from 1. A failing operation raises an AppError
// (1004 for a cell outside the sheet or a bad argument).
namespace Hoja {

// Page orientation (the spreadsheet's own numbers).
enum Orientacion : int { Vertical = 1, Apaisada = 2 };

// Widest column, in characters; wider widths are refused.
constexpr double AnchoMaximo = 255;
// The width of a column nobody set, in characters.
constexpr double AnchoPorDefecto = 8.43;

// One cell as set: its value (an empty variant: no value), number format
// ("" General), font and fill. A font size of 0 is the sheet's.
struct Celda {
    QVariant valor;
    QString formato;
    bool negrita = false;
    QColor colorLetra;  // invalid: automatic (black)
    double tamanoLetra = 0;
    int relleno = 0;  // palette index, 0 none
    bool bordes = false;
};

// One sheet of a workbook.
class HojaCalculo {
public:
    explicit HojaCalculo(QString nombre) : nombre_(std::move(nombre)) {}

    const QString& Nombre() const { return nombre_; }

    // The value of a cell. A text is read as a typed entry is: a whole number
    // or a decimal one (regional decimal separator, thousands groups
    // allowed, no superfluous leading zero, so codes such as "0012" stay
    // texts) becomes a number, "yyyy/mm/dd" or "yyyy-mm-dd" a date, a blank
    // text empties the cell, anything else stays text. Numbers, dates and
    // Booleans are kept as they come.
    void setValor(int fila, int columna, const QVariant& valor);
    QVariant Valor(int fila, int columna) const;
    // The text the cell shows: its value through its number format.
    QString Texto(int fila, int columna) const;

    // A cell's number format ("#,##0.00", "dd/mm/yyyy", "" General).
    void setFormatoNumero(int fila, int columna, const QString& formato);
    QString FormatoNumero(int fila, int columna) const;
    // A cell's font: bold, colour (a colour reference: red in the lowest
    // byte, then green, then blue), size in points.
    void setNegrita(int fila, int columna, bool negrita);
    void setColorLetra(int fila, int columna, long color);
    void setTamanoLetra(int fila, int columna, double puntos);
    // The font size of every cell of the sheet.
    void setTamanoLetraHoja(double puntos);
    double TamanoLetraHoja() const { return tamanoHoja_; }
    // A solid fill with a colour of the standard 56-colour palette (1..56).
    void setRelleno(int fila, int columna, int indicePaleta);
    // Thin continuous borders around every cell of the range.
    void setBordes(int fila1, int columna1, int fila2, int columna2);
    // The whole cell as set (nullptr for a cell never touched).
    const Celda* celda(int fila, int columna) const;

    // A column's width in characters; 0 hides the column.
    void setAnchoColumna(int columna, double caracteres);
    double AnchoColumna(int columna) const;
    bool ColumnaOculta(int columna) const { return AnchoColumna(columna) == 0; }
    // The number format of a whole column: every cell of it, those written
    // later included, until a cell gets a format of its own.
    void setFormatoColumna(int columna, const QString& formato);
    QString FormatoColumna(int columna) const;
    // Every visible column that holds something becomes as wide as its
    // widest text; hidden and empty columns keep their width.
    void AutoAjustaColumnas();

    Orientacion OrientacionPagina() const { return orientacion_; }
    void setOrientacion(Orientacion orientacion);

    // The used range: the last row and column holding a value or a look of
    // its own (0 for an empty sheet).
    int UltimaFila() const;
    int UltimaColumna() const;
    // The columns with a width or a format of their own, and their cells.
    struct Columna {
        double ancho = -1;  // -1: the default width
        QString formato;
        std::map<int, Celda> celdas;  // by row
        // The widest text of the column, kept as cells change (-1: to be
        // measured again).
        int anchoTexto = 0;
    };
    const std::map<int, Columna>& Columnas() const { return columnas_; }

private:
    Celda& toca(int fila, int columna);
    void cambiaTexto(Columna& columna, int anterior, int nuevo);
    int anchoTexto(int fila, int columna, const Celda& celda) const;
    static void compruebaCelda(int fila, int columna);

    QString nombre_;
    std::map<int, Columna> columnas_;
    double tamanoHoja_ = 11;
    Orientacion orientacion_ = Vertical;
};

// A workbook: its sheets, one of them active.
class Libro {
public:
    Libro(QString nombre, int hojas);

    // "Libro<n>", by its place in the application.
    const QString& Nombre() const { return nombre_; }
    int CantidadHojas() const { return int(hojas_.size()); }
    // By position from 1.
    HojaCalculo& Hoja(int indice);
    HojaCalculo& HojaActiva() { return *hojas_[size_t(activa_)]; }
    const HojaCalculo& HojaActiva() const { return *hojas_[size_t(activa_)]; }
    int IndiceHojaActiva() const { return activa_ + 1; }

    // Writes the workbook as an .xlsx file (replacing a file of that name).
    void Guarda(const QString& ruta) const;

private:
    QString nombre_;
    std::vector<std::unique_ptr<HojaCalculo>> hojas_;
    int activa_ = 0;
};

// The spreadsheet application: created hidden, without workbooks.
class Aplicacion {
public:
    // Creates the application. Raises AppError 429 when workbooks cannot be
    // handed to the user (there is no temporary folder to write them in).
    static std::unique_ptr<Aplicacion> Crea();

    // A visible application leaves its workbooks to the user when it is
    // released; a hidden one discards them.
    bool Visible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }

    // The number of sheets a new workbook gets (1 to 255).
    int HojasPorLibroNuevo() const { return hojasNuevas_; }
    void setHojasPorLibroNuevo(int hojas);
    // A new workbook, made the active one; its first sheet is active.
    Libro& AgregaLibro();
    int CantidadLibros() const { return int(libros_.size()); }
    Libro& LibroActivo();
    // The active sheet of the active workbook (error 91 without a workbook).
    HojaCalculo& HojaActiva() { return LibroActivo().HojaActiva(); }

    // The print preview of the active sheet; returns when the user closes it.
    void VistaPreliminar();

    // Releases the application. When it is visible, each workbook is
    // written to "Libro<n>.xlsx" in the workbooks' folder (the first free
    // number) and opened, as the user's open work; a failure to write raises
    // AppError 1004 and stops there. Afterwards the application holds no
    // workbook.
    void Libera();

    // Where workbooks are written: the user's temporary folder. Without one
    // the application cannot be created. Tests put a folder of their own in.
    static std::function<QString()> CarpetaLibros;
    // How a written workbook reaches the user: the desktop opens the file
    // with its spreadsheet program. Tests put a recorder in.
    static std::function<void(const QString& ruta)> AbreArchivo;

private:
    Aplicacion(QString carpeta) : carpeta_(std::move(carpeta)) {}

    QString carpeta_;
    bool visible_ = false;
    int hojasNuevas_ = 3;
    std::vector<std::unique_ptr<Libro>> libros_;
    int activo_ = -1;
};

// The colour of a palette index (1..56) of the standard palette; an invalid
// colour outside it.
QColor ColorPaleta(int indice);

// The spreadsheet's day number of a date: days from 30/12/1899, the time of
// day as a fraction.
double SerialDeFecha(const QVariant& fecha);

}  // namespace Hoja
