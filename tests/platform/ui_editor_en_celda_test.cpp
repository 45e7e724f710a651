/*
 * Opens a text box over a grid cell and checks where it lands and what it holds. Each test builds
 * its own window with a grid and an editor as siblings, the current cell at 2,2 holding "12,5",
 * then calls the opener with a key code.
 */
#include <gtest/gtest.h>

#include <QWidget>

#include "platform/ui/editor_en_celda.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/text_box.h"
#include "platform/ui/twips.h"

namespace {

struct Ventana {
    Ventana() {
        ventana.resize(600, 400);
        grilla->setGeometry(40, 30, 500, 300);
        grilla->setRows(6);
        grilla->setCols(4);
        grilla->setTextMatrix(2, 2, QStringLiteral("12,5"));
        ventana.show();
        grilla->setRow(2);
        grilla->setCol(2);
    }
    // Declared before its two children, which take it as parent while being built; it also deletes
    // them.
    QWidget ventana;
    Ui::FlexGrid* grilla = new Ui::FlexGrid(&ventana);
    Ui::TextBox* editor = new Ui::TextBox(&ventana);
};

}  // namespace

// The editor covers exactly the current cell, wherever the grid stands in its
// window: the grid's place and the cell's are measured in one unit.
TEST(AbreEditorEnCelda, CoversTheCurrentCell) {
    Ventana v;
    Ui::AbreEditorEnCelda(*v.editor, *v.grilla, 0);
    // CellLeft and CellTop count from the grid's corner, so the grid's own position is added
    // before converting to pixels.
    const QRect esperado = Ui::TwipsRect(v.grilla->Left() + v.grilla->CellLeft(), v.grilla->Top() + v.grilla->CellTop(),
                                         v.grilla->CellWidth(), v.grilla->CellHeight());
    EXPECT_EQ(v.editor->geometry(), esperado);
    EXPECT_GE(v.editor->x(), v.grilla->x());
    EXPECT_LT(v.editor->x(), v.grilla->x() + v.grilla->width());
    EXPECT_TRUE(v.editor->isVisible());
}

// Keys 0 and 13 keep "12,5" with the cursor after its 4 characters; '7' replaces it, leaving the
// cursor at 1.
TEST(AbreEditorEnCelda, APrintableKeyStartsTheTextAndAnyOtherEditsTheCell) {
    const struct {
        int tecla;
        const char* texto;
        int cursor;
    } casos[] = {{0, "12,5", 4}, {13, "12,5", 4}, {'7', "7", 1}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecla);
        Ventana v;
        Ui::AbreEditorEnCelda(*v.editor, *v.grilla, c.tecla);
        EXPECT_EQ(v.editor->text(), QString::fromLatin1(c.texto));
        EXPECT_EQ(v.editor->cursorPosition(), c.cursor);
    }
}
