#pragma once

namespace Ui {

class FlexGrid;
class TextBox;

// Opens a grid's in-cell editor over the grid's current cell: a printable key
// starts the text with that key, any other key (or none) edits the cell's own
// text with the cursor at its end. The grid scrolls one row when the cell is
// cut by its lower edge, and the editor takes the focus.
void AbreEditorEnCelda(TextBox& Editor, FlexGrid& Grilla, int KeyAscii);

}  // namespace Ui
