/*
 * Loads a text box with the cell's text or the typed key, lays it over the cell and gives it the
 * focus.
 */
#include "platform/ui/editor_en_celda.h"

#include "platform/ui/flex_grid.h"
#include "platform/ui/text_box.h"

namespace Ui {

void AbreEditorEnCelda(TextBox& Editor, FlexGrid& Grilla, int KeyAscii) {
    // Codes 0 to 32 are control keys and the space: 13 keeps the cell's text, while 65 replaces it
    // with "A".
    if (KeyAscii >= 0 && KeyAscii <= 32) {
        Editor.setText(Grilla.TextMatrix(Grilla.Row(), Grilla.Col()));
        Editor.setCursorPosition(int(Editor.text().size()));
    } else {
        Editor.setText(QString(QChar(KeyAscii)));
        Editor.setCursorPosition(1);
    }
    // The grid's position and the cell's are both in twips.
    Editor.Move(Grilla.Left() + Grilla.CellLeft(), Grilla.Top() + Grilla.CellTop(), Grilla.CellWidth(),
                Grilla.CellHeight());
    Editor.show();
    Editor.raise();
    if (Grilla.Height() < Grilla.CellTop() + Grilla.CellHeight()) Grilla.setTopRow(Grilla.TopRow() + 1);
    Editor.setFocus();
}

}  // namespace Ui
