#pragma once

#include <QString>

#include "platform/ui/control_array.h"
#include "platform/ui/text_box.h"

class QWidget;

namespace Db {
class Recordset;
}

// The form-field library: header text boxes bound to the fields of a table by
// their DataField, the keys that move between them, and their key filters.
namespace AyudaFormulario {

using Campos = Ui::ControlArray<Ui::TextBox>;

// The index of the box bound to a DataField (compared trimmed and without
// regard to case), -1 when no box is.
int IndiceCampo(const QString& dataField, const Campos& campos);

// Prepares the boxes of a table for a new entry: each is emptied and enabled.
// The table and connection name what the boxes are bound to; the boxes keep
// the DataField, Tag, length and kind their window gave them.
void InicializaCampos(const Campos& campos, const QString& tabla, const QString& cadenaConexion);

// Binds a window's control array (by name, without regard to case) for entry:
// its boxes take the focus in index order. Returns the array.
Campos EnlazaFormulario(QWidget& ventana, const QString& nombreArreglo);

// Fills every box whose DataField the recordset's current row holds with that
// field's text (a Null as an empty text); other boxes keep their text.
void LlenaCampos(const Campos& campos, const Db::Recordset& registro);

// The keys that move between fields: Enter, Esc, Up, Down, Tab, PgUp, PgDn.
bool EsTeclaNavegacion(int keyCode);

// Moves the focus for a navigation key from `desde` (the focused control when
// nullptr): Enter, Tab, Down and PgDn to the next control that takes the
// focus, Shift+Tab, Up and PgUp to the previous one; Esc stays.
void Navega(int keyCode, int shift = 0, QWidget* desde = nullptr);

// Filters a typed character for a box (0 drops it). Numeric boxes take digits,
// the minus sign, control keys and the decimal keys (TeclaDecimal); date
// boxes digits, the date separators and control keys; text boxes every
// character unchanged. Returns whether the character passed.
bool FiltraTecla(const Ui::TextBox& campo, int& keyAscii);

// A decimal key typed into a number whose text is `texto`: the point and the
// comma both become the regional decimal separator. Once the text holds that
// separator, a further point or comma goes in as typed, so that the text
// reads as no number and is refused, never taken as another number. Any
// other key is left as it is.
void TeclaDecimal(const QString& texto, int& keyAscii);

// The regional decimal separator (from the system's regional settings until
// the program sets it).
QString SeparadorDecimal();
void EstableceSeparadorDecimal(QChar separador);

}  // namespace AyudaFormulario
