#pragma once

#include <QString>

class QWidget;

namespace Ui {
class FlexGrid;
class TextBox;
}  // namespace Ui

// The layouts of the entry grids, apart from where their inputs come from:
// ClsCmnCptes::InicializaGrids reads the voucher type's system and the
// settings, and hands them here. Every text comparison ignores case.
namespace DisenoGrillas {

// Column count of each grid.
constexpr int ColumnasTareas = 24;
constexpr int ColumnasArticulos = 101;
constexpr int ColumnasOtrosConceptos = 7;
constexpr int ColumnasItems = 3;
constexpr int FilasItems = 5;

// The inputs of one layout: the voucher type as passed, its system, the
// settings exactly as the settings reader returns them (a missing key reads
// as one blank) and the lumber-yard flag.
struct Entrada {
    QString TC;
    QString Sistema;
    QString PideDepositoEnCptes = QStringLiteral(" ");
    QString NoMostrarImportesEnOT = QStringLiteral(" ");
    QString NombreArticulos = QStringLiteral(" ");
    QString V_ListaPreciosPorItemArticulos = QStringLiteral(" ");
    QString ConfirmaUDEquiv = QStringLiteral(" ");
    QString V_DescuentoPorArticulos = QStringLiteral(" ");
    QString ComprasDescuentoPorArticulo = QStringLiteral(" ");
    QString TransporteCombustibles = QStringLiteral(" ");
    bool Maderera = false;
};

// Values derived from the inputs at the start of every layout.
struct Derivados {
    bool OcultaImportes = false;
    bool PideDeposito = false;
    QString EncabezadoCodigo;  // header of the article code column
};
Derivados Deriva(const Entrada& e);

// The first letter of every word in upper case and the others in lower case;
// blanks are kept.
QString NombrePropio(const QString& texto);

// The width in twips of n capital letters "X" (or of a text) in the window's font.
int AnchoX(const QWidget& ventana, int n);
int AnchoTexto(const QWidget& ventana, const QString& texto);

void DisenaTareas(Ui::FlexGrid& grilla, Ui::TextBox& editor, const Entrada& e, const Derivados& d,
                  const QWidget& ventana);
void DisenaArticulos(Ui::FlexGrid& grilla, Ui::TextBox* editor, const Entrada& e, const Derivados& d,
                     const QWidget& ventana);
void DisenaOtrosConceptos(Ui::FlexGrid& grilla, Ui::TextBox& editor, const Derivados& d, const QWidget& ventana);
void DisenaItems(Ui::FlexGrid& grilla, const QWidget& ventana);

// The whole layout of the grids given, in the order tasks, articles, other
// concepts, item counts. Raises error 424 when the tasks or other-concepts
// grid comes without its editor.
void Disena(const Entrada& e, Ui::FlexGrid* MSFlexGrid1, Ui::FlexGrid* MSFlexGrid2, Ui::FlexGrid* MSFlexGrid3,
            Ui::TextBox* TxtEdit, Ui::TextBox* txtEdit2, Ui::TextBox* txtEdit3, const QWidget& obj,
            Ui::FlexGrid* MSFlexGrid4);

}  // namespace DisenoGrillas
