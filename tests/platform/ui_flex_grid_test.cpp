#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMetaObject>
#include <QPixmap>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionViewItem>
#include <QTest>
#include <algorithm>

#include "platform/error.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/twips.h"
#include "support/error_number.h"

namespace {

// Records the grid's cell events with the cell current while each runs.
struct CellEvents {
    explicit CellEvents(Ui::FlexGrid& grid) {
        QObject::connect(&grid, &Ui::FlexGrid::LeaveCell, [this, &grid] {
            log.push_back(QStringLiteral("leave %1,%2").arg(grid.Row()).arg(grid.Col()));
        });
        QObject::connect(&grid, &Ui::FlexGrid::EnterCell, [this, &grid] {
            log.push_back(QStringLiteral("enter %1,%2").arg(grid.Row()).arg(grid.Col()));
        });
    }
    QStringList take() {
        QStringList out = log;
        log.clear();
        return out;
    }
    QStringList log;
};

}  // namespace

TEST(FlexGrid, StartsLikeTheDesktopGridWithOneHeaderRowAndTheFirstDataCellCurrent) {
    Ui::FlexGrid grid;
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.Cols(), 2);
    EXPECT_EQ(grid.FixedRows(), 1);
    EXPECT_EQ(grid.FixedCols(), 0);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), 0);
}

TEST(FlexGrid, CodeMovingTheCurrentCellRaisesLeaveWithTheOldCellThenEnterWithTheNew) {
    Ui::FlexGrid grid;
    grid.setRows(4);
    grid.setCols(5);
    CellEvents events(grid);

    grid.setCol(3);
    EXPECT_EQ(events.take(), (QStringList{"leave 1,0", "enter 1,3"}));
    grid.setRow(2);
    EXPECT_EQ(events.take(), (QStringList{"leave 1,3", "enter 2,3"}));
    // The header row can be made current by code, as the basket walk does.
    grid.setRow(0);
    EXPECT_EQ(events.take(), (QStringList{"leave 2,3", "enter 0,3"}));
    // Setting the cell that is already current raises nothing.
    grid.setRow(0);
    grid.setCol(3);
    EXPECT_TRUE(events.take().isEmpty());
    // Changing the counts raises nothing either.
    grid.setRows(10);
    grid.setCols(7);
    EXPECT_TRUE(events.take().isEmpty());
    EXPECT_EQ(errorOf([&] { grid.setRow(10); }), 30009);
    EXPECT_EQ(errorOf([&] { grid.setCol(-1); }), 30010);
}

TEST(FlexGrid, LeaveCellWritesIntoTheCellBeingLeft) {
    // The in-cell editor commits its text on leaving: Text then still names the old cell.
    Ui::FlexGrid grid;
    grid.setRows(3);
    grid.setCols(3);
    QObject::connect(&grid, &Ui::FlexGrid::LeaveCell, [&grid] { grid.setText(QStringLiteral("typed")); });
    grid.setRow(2);
    EXPECT_EQ(grid.TextMatrix(1, 0), "typed");
    EXPECT_EQ(grid.TextMatrix(2, 0), "");
}

TEST(FlexGrid, UserKeysMoveTheCellWithTheSameEventsAndNeverIntoTheHeaderRow) {
    Ui::FlexGrid grid;
    grid.setRows(3);
    grid.setCols(3);
    grid.show();
    grid.setFocus();
    CellEvents events(grid);
    QTest::keyClick(&grid, Qt::Key_Right);
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(events.take(), (QStringList{"leave 1,0", "enter 1,1", "leave 1,1", "enter 2,1"}));
    QTest::keyClick(&grid, Qt::Key_Up);
    QTest::keyClick(&grid, Qt::Key_Up);
    EXPECT_EQ(grid.Row(), 1);
}

// The entry grids keep auxiliary values in hidden columns: the keys step over
// them as if they were not there.
TEST(FlexGrid, KeysStepOverHiddenColumns) {
    Ui::FlexGrid grid;
    grid.setRows(3);
    grid.setCols(5);
    grid.setColWidth(1, 0);
    grid.setColWidth(2, 0);
    grid.setColWidth(4, 0);
    grid.show();
    grid.setFocus();
    const struct {
        const char* tecla;
        int key;
        Qt::KeyboardModifiers mods;
        int col;  // the current column after the key
    } casos[] = {
        {"Right over two hidden columns", Qt::Key_Right, {}, 3},
        {"Right with only a hidden column left", Qt::Key_Right, {}, 3},
        {"Left back over them", Qt::Key_Left, {}, 0},
        {"Left at the first column", Qt::Key_Left, {}, 0},
        {"End", Qt::Key_End, {}, 3},
        {"Home", Qt::Key_Home, {}, 0},
    };
    for (const auto& c : casos) {
        QTest::keyClick(&grid, Qt::Key(c.key), c.mods);
        EXPECT_EQ(grid.Col(), c.col) << c.tecla;
        EXPECT_EQ(grid.Row(), 1) << c.tecla;
    }
}

// Over a long grid, with one header row and with two: no key, scroll or
// code move lands the user on a header row or scrolls the data for one.
TEST(FlexGrid, KeysScrollingAndCodeNeverTakeTheDataViewOntoAHeaderRow) {
    for (const int fixed : {1, 2}) {
        SCOPED_TRACE(fixed);
        Ui::FlexGrid grid;
        grid.setCols(3);
        grid.setRows(60);
        grid.setFixedRows(fixed);
        grid.resize(300, 200);
        grid.show();
        grid.setFocus();
        grid.setRow(fixed);
        EXPECT_EQ(grid.TopRow(), fixed);
        struct Caso {
            const char* tecla;
            int key;
            Qt::KeyboardModifiers mods;
            int row;  // the current row after the key
        };
        const Caso casos[] = {
            {"Up on the first data row", Qt::Key_Up, {}, fixed},
            {"PageDown", Qt::Key_PageDown, {}, 9},
            {"PageUp back to the top", Qt::Key_PageUp, {}, fixed},
            {"PageUp at the top", Qt::Key_PageUp, {}, fixed},
            {"Ctrl+End", Qt::Key_End, Qt::ControlModifier, 59},
            {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier, fixed},
        };
        for (const Caso& c : casos) {
            QTest::keyClick(&grid, Qt::Key(c.key), c.mods);
            EXPECT_EQ(grid.Row(), c.row) << c.tecla;
            EXPECT_GE(grid.TopRow(), fixed) << c.tecla;
        }
        // From a header row made current by code, Down and a jump to the top
        // go to the first data row; a move along the header row goes nowhere.
        for (const auto& [key, mods, row, col] : {std::tuple{Qt::Key_Down, Qt::KeyboardModifiers{}, fixed, 0},
                                                  std::tuple{Qt::Key_Home, Qt::KeyboardModifiers{Qt::ControlModifier}, fixed, 0},
                                                  std::tuple{Qt::Key_Right, Qt::KeyboardModifiers{}, 0, 0}}) {
            grid.setRow(0);
            grid.setCol(0);
            QTest::keyClick(&grid, Qt::Key(key), mods);
            EXPECT_EQ(grid.Row(), row) << key;
            EXPECT_EQ(grid.Col(), col) << key;
        }
        // Making a header row current leaves the data where it was scrolled.
        grid.setTopRow(30);
        grid.setRow(0);
        EXPECT_EQ(grid.TopRow(), 30);
        grid.setTopRow(0);
        EXPECT_EQ(grid.TopRow(), 30);
        // Each step of the scroll bar moves the data by one row, up to the first.
        QScrollBar* bar = grid.verticalScrollBar();
        bar->setValue(bar->maximum());
        // Scrolled to the end, the last row shows whole at the bottom (the
        // second header row takes its room off the data).
        EXPECT_EQ(grid.TopRow(), fixed == 1 ? 51 : 52);
        const QRect last = grid.cellRect(59, 0);
        ASSERT_FALSE(last.isEmpty());
        EXPECT_LE(last.bottom(), grid.viewport()->height());
        grid.setTopRow(fixed + 2);
        for (int top = fixed + 1; top >= fixed; --top) {
            bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
            EXPECT_EQ(grid.TopRow(), top);
        }
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
        EXPECT_EQ(grid.TopRow(), fixed);
    }
}

TEST(FlexGrid, KeyDownMaySwallowAKeyAndKeyPressSeesTypedCharacters) {
    Ui::FlexGrid grid;
    grid.setRows(3);
    grid.show();
    grid.setFocus();
    QList<int> downs, presses;
    QObject::connect(&grid, &Ui::FlexGrid::KeyDown, [&](int& code, int) {
        downs << code;
        if (code == 40) code = 0;  // swallow Down
    });
    QObject::connect(&grid, &Ui::FlexGrid::KeyPress, [&](int& ch) { presses << ch; });
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(grid.Row(), 1);
    QTest::keyClick(&grid, Qt::Key_A);
    // Delete as the desktop reports it, its text the DEL character.
    QTest::sendKeyEvent(QTest::Click, &grid, Qt::Key_Delete, QString(QChar(0x7f)), Qt::NoModifier);
    EXPECT_EQ(downs, (QList<int>{40, 65, 46}));
    EXPECT_EQ(presses, (QList<int>{'a'}));
}

TEST(FlexGrid, TextMatrixTextArrayAndTextAddressTheSameCells) {
    Ui::FlexGrid grid;
    grid.setRows(3);
    grid.setCols(4);
    grid.setTextMatrix(0, 2, QStringLiteral("Cant."));
    grid.setTextMatrix(2, 3, QStringLiteral("x y "));
    EXPECT_EQ(grid.TextMatrix(0, 2), "Cant.");
    EXPECT_EQ(grid.TextArray(2), "Cant.");  // index n < Cols is header cell n
    EXPECT_EQ(grid.TextArray(2 * 4 + 3), "x y ");
    grid.setTextArray(1 * 4 + 1, QStringLiteral("b"));
    EXPECT_EQ(grid.TextMatrix(1, 1), "b");
    grid.setRow(2);
    grid.setCol(3);
    EXPECT_EQ(grid.Text(), "x y ");
    grid.setText(QString());
    EXPECT_EQ(grid.TextMatrix(2, 3), "");
    EXPECT_EQ(errorOf([&] { grid.TextMatrix(3, 0); }), 381);
    EXPECT_EQ(errorOf([&] { grid.setTextMatrix(0, 4, "x"); }), 381);
    // Told in the user's words.
    try {
        grid.TextMatrix(3, 0);
    } catch (const AppError& e) {
        EXPECT_EQ(e.description(), QStringLiteral("Subíndice fuera del intervalo"));
    }

    // Shared routines reach any grid by member name.
    EXPECT_EQ(grid.property("Rows").toInt(), 3);
    grid.setProperty("Rows", 5);
    EXPECT_EQ(grid.Rows(), 5);
    QMetaObject::invokeMethod(&grid, "setTextMatrix", Q_ARG(int, 4), Q_ARG(int, 0), Q_ARG(QString, "by name"));
    QString read;
    QMetaObject::invokeMethod(&grid, "textMatrix", Q_RETURN_ARG(QString, read), Q_ARG(int, 4), Q_ARG(int, 0));
    EXPECT_EQ(read, "by name");
}

TEST(FlexGrid, ColWidthIsInTwipsAndZeroHidesTheColumn) {
    Ui::FlexGrid grid;
    grid.setCols(4);
    grid.setColWidth(1, 1500);
    EXPECT_EQ(grid.ColWidth(1), 1500);
    grid.setColWidth(2, 0);
    EXPECT_EQ(grid.ColWidth(2), 0);
    EXPECT_TRUE(grid.isColumnHidden(2));
    grid.setColWidth(2, 900);
    EXPECT_FALSE(grid.isColumnHidden(2));
    EXPECT_EQ(grid.ColWidth(2), 900);
    // A hidden column still holds its text: lines carry auxiliary values there.
    grid.setColWidth(3, 0);
    grid.setTextMatrix(1, 3, QStringLiteral("aux"));
    EXPECT_EQ(grid.TextMatrix(1, 3), "aux");
    EXPECT_EQ(errorOf([&] { grid.setColWidth(4, 10); }), 30010);
}

TEST(FlexGrid, AddItemAndRemoveItemKeepTheCurrentRowNumber) {
    Ui::FlexGrid grid;
    grid.setCols(3);
    grid.setTextMatrix(1, 0, QStringLiteral("first"));
    CellEvents events(grid);
    grid.AddItem(QStringLiteral("A\tB\tC\tignored"));
    EXPECT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.TextMatrix(2, 0), "A");
    EXPECT_EQ(grid.TextMatrix(2, 2), "C");
    grid.AddItem(QString(), 1);  // an empty row above the first data row
    EXPECT_EQ(grid.Rows(), 4);
    EXPECT_EQ(grid.TextMatrix(1, 0), "");
    EXPECT_EQ(grid.TextMatrix(2, 0), "first");
    EXPECT_EQ(grid.Row(), 1);
    grid.RemoveItem(1);
    EXPECT_EQ(grid.TextMatrix(1, 0), "first");
    grid.RemoveItem(2);
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_TRUE(events.take().isEmpty());
    EXPECT_EQ(errorOf([&] { grid.RemoveItem(1); }), 30015);
    EXPECT_EQ(errorOf([&] { grid.RemoveItem(5); }), 381);
}

// Whatever changes the rows, the fixed rows show only at the top of the view,
// in the band of the header rows, and the others only below it: rows added at
// the end, in the middle, above the header row, removed from either side of
// the edge, and the number of fixed rows changed in between.
TEST(FlexGrid, HeaderAndDataRowsShowInTheirOwnBandsAfterEveryRowChange) {
    Ui::FlexGrid grid;
    grid.setCols(2);
    grid.resize(300, 400);
    grid.show();
    auto expectLayout = [&](const char* step) {
        int height = 0;
        for (int r = 0; r < grid.FixedRows(); ++r) {
            // Each header row right below the one before it, at the top.
            EXPECT_EQ(grid.cellRect(r, 0).top(), height) << step << ", row " << r;
            height += Ui::TwipsToPixels(grid.RowHeight(r));
        }
        EXPECT_EQ(grid.headerHeight(), height) << step;
        EXPECT_EQ(grid.rowAt(0), grid.FixedRows() > 0 ? 0 : grid.TopRow()) << step;
        if (height > 0) {
            EXPECT_EQ(grid.rowAt(height - 1), grid.FixedRows() - 1) << step;
        }
        // The data rows start right below the header band.
        EXPECT_EQ(grid.rowAt(height), grid.TopRow()) << step;
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
            const QRect cell = grid.cellRect(r, 0);
            if (!cell.isEmpty()) {
                EXPECT_GE(cell.top(), height) << step << ", row " << r;
            }
        }
    };
    grid.setRows(6);
    expectLayout("setRows grows");
    grid.AddItem(QStringLiteral("end"));
    expectLayout("AddItem at the end");
    grid.AddItem(QStringLiteral("middle"), 3);
    expectLayout("AddItem in the middle");
    grid.AddItem(QStringLiteral("top"), 0);
    expectLayout("AddItem above the header row");
    grid.RemoveItem(0);
    expectLayout("RemoveItem of the header row");
    grid.setFixedRows(2);
    expectLayout("two fixed rows");
    grid.RemoveItem(2);
    expectLayout("RemoveItem after the fixed rows");
    grid.AddItem(QStringLiteral("between"), 1);
    expectLayout("AddItem between the fixed rows");
    grid.setRows(3);
    expectLayout("setRows shrinks");
    grid.setFixedRows(1);
    grid.setRows(40);
    expectLayout("back to one fixed row");
}

// Removing rows near the top of a long grid: the grid must read as if those
// rows alone had gone, texts, colours, heights, header rows and the current
// row number included, with one fixed row and with two.
TEST(FlexGrid, RemovingARowNearTheTopOfALongGridKeepsEveryOtherRow) {
    for (const int fixedRows : {1, 2}) {
        SCOPED_TRACE(fixedRows);
        Ui::FlexGrid grid;
        grid.setCols(3);
        grid.setRows(1000);
        grid.setFixedRows(fixedRows);
        for (int r = 0; r < grid.Rows(); ++r) grid.setTextMatrix(r, 1, QString::number(r));
        grid.setTextMatrix(0, 0, QStringLiteral("Código"));
        grid.setCellBackColorAt(fixedRows + 1, 2, Ui::RGB(255, 0, 0));
        grid.setRowHeight(0, 600);
        grid.setRowHeight(fixedRows + 3, 900);
        grid.setRow(fixedRows + 5);
        CellEvents events(grid);

        grid.RemoveItem(fixedRows);  // the first data row
        grid.RemoveItem(fixedRows + 1);
        EXPECT_TRUE(events.take().isEmpty());
        EXPECT_EQ(grid.Row(), fixedRows + 5);

        EXPECT_EQ(grid.Rows(), 998);
        EXPECT_EQ(grid.TextMatrix(0, 0), "Código");
        EXPECT_EQ(grid.RowHeight(0), 600);
        QStringList expected, read;
        for (int r = 0; r < 998; ++r) {
            const int was = r < fixedRows ? r : (r == fixedRows ? r + 1 : r + 2);
            expected << QString::number(was);
            read << grid.TextMatrix(r, 1);
        }
        EXPECT_EQ(read, expected);
        grid.setRow(fixedRows);
        grid.setCol(2);
        EXPECT_EQ(grid.CellBackColor(), Ui::RGB(255, 0, 0));
        EXPECT_EQ(grid.RowHeight(fixedRows + 1), 900);
        grid.setTopRow(fixedRows);
        EXPECT_EQ(grid.rowAt(0), 0);
        EXPECT_EQ(grid.rowAt(grid.headerHeight()), fixedRows);
    }
}

TEST(FlexGrid, ClearEmptiesTextAndColoursButKeepsTheShape) {
    Ui::FlexGrid grid;
    grid.setRows(3);
    grid.setCols(3);
    const long paleYellow = Ui::RGB(255, 255, 192);
    EXPECT_EQ(paleYellow, 12648447);
    grid.setRow(2);
    for (int c = 0; c < grid.Cols(); ++c) {
        grid.setCol(c);
        grid.setCellBackColor(paleYellow);
        grid.setText(QStringLiteral("x"));
    }
    grid.setCol(1);
    EXPECT_EQ(grid.CellBackColor(), paleYellow);
    grid.setCellForeColor(Ui::RGB(0, 0, 255));
    EXPECT_EQ(grid.CellForeColor(), 16711680);
    grid.Clear();
    EXPECT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.Cols(), 3);
    EXPECT_EQ(grid.TextMatrix(2, 1), "");
    EXPECT_NE(grid.CellBackColor(), paleYellow);
}

// A cell carries its own bold font: it draws its text bolder than its
// neighbour with the same text, and Clear takes it away.
TEST(FlexGrid, ACellMayBeBoldOnItsOwn) {
    Ui::FlexGrid grid;
    grid.setRows(3);
    grid.setCols(3);
    grid.resize(400, 200);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    for (int c = 1; c <= 2; ++c) grid.setTextMatrix(2, c, QStringLiteral("WWWW"));
    grid.setRow(1);
    grid.setCol(0);
    grid.setRow(2);
    grid.setCol(1);
    EXPECT_FALSE(grid.CellFontBold());
    grid.setCellFontBold(true);
    EXPECT_TRUE(grid.CellFontBold());
    grid.setCol(2);
    EXPECT_FALSE(grid.CellFontBold());
    grid.setRow(1);
    auto tinta = [&grid](int col) {
        const QImage im = grid.viewport()->grab(grid.cellRect(2, col)).toImage();
        int oscuros = 0;
        for (int y = 0; y < im.height(); ++y)
            for (int x = 0; x < im.width(); ++x) oscuros += qGray(im.pixel(x, y)) < 128;
        return oscuros;
    };
    EXPECT_GT(tinta(1), tinta(2));
    grid.Clear();
    grid.setRow(2);
    grid.setCol(1);
    EXPECT_FALSE(grid.CellFontBold());
}

TEST(FlexGrid, ColumnAlignmentAndGeometryInTwips) {
    Ui::FlexGrid grid;
    grid.setCols(3);
    EXPECT_EQ(grid.ColAlignment(0), Ui::flexAlignGeneral);
    grid.setColAlignment(0, Ui::flexAlignLeftCenter);
    EXPECT_EQ(grid.ColAlignment(0), 1);
    EXPECT_EQ(errorOf([&] { grid.setColAlignment(0, 12); }), AppError::InvalidArgument);
    grid.Move(150, 300, 6000, 3000);
    EXPECT_EQ(grid.Left(), 150);
    EXPECT_EQ(grid.Top(), 300);
    EXPECT_EQ(grid.Width(), 6000);
    EXPECT_EQ(grid.Height(), 3000);
    grid.setRowHeight(1, 450);
    EXPECT_EQ(grid.RowHeight(1), 450);
}

TEST(FlexGrid, TheHeaderRowIsDrawnAboveTheDataAndTakesNoClicks) {
    Ui::FlexGrid grid;
    grid.setRows(3);
    grid.setCols(2);
    grid.setTextMatrix(0, 0, QStringLiteral("Código"));
    grid.resize(300, 200);
    grid.show();
    // The data rows start below the header row; the first on screen is row 1.
    EXPECT_EQ(grid.rowAt(grid.headerHeight()), 1);
    EXPECT_EQ(grid.TopRow(), 1);
    int clicks = 0;
    QObject::connect(&grid, &Ui::FlexGrid::Click, [&] { ++clicks; });
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.cellRect(0, 1).center());
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(clicks, 0);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.cellRect(2, 1).center());
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(clicks, 1);
    grid.setRow(1);
    EXPECT_GT(grid.CellTop(), 0);  // below the header row
}

// A click that gives the grid the keyboard lands on the cell under the
// pointer, even when a handler of the focus scrolls the grid first (as the
// report brings an open edit's line into view to take it); once the grid
// has the keyboard, clicks and its scroll bar work on the view as it is.
TEST(FlexGrid, AClickThatGivesTheKeyboardLandsWhereThePointerIs) {
    QWidget ventana;
    Ui::FlexGrid grid(&ventana);
    QLineEdit otro(&ventana);
    grid.setRows(60);
    grid.setCols(3);
    grid.setGeometry(0, 30, 300, 200);
    otro.setGeometry(0, 0, 100, 25);
    ventana.resize(300, 240);
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    QObject::connect(&grid, &Ui::FlexGrid::GotFocus, [&grid] { grid.setTopRow(1); });
    otro.setFocus();
    grid.setTopRow(40);
    ASSERT_FALSE(grid.cellRect(45, 1).isEmpty());
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.cellRect(45, 1).center());
    EXPECT_EQ(grid.Row(), 45);
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_TRUE(grid.hasFocus());
    EXPECT_FALSE(grid.cellRect(45, 1).isEmpty());
    // With the keyboard already there, a click goes by the view as it is.
    QCoreApplication::processEvents();
    grid.setTopRow(20);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.cellRect(22, 2).center());
    EXPECT_EQ(grid.Row(), 22);
    EXPECT_EQ(grid.Col(), 2);
}

namespace {

// The dark pixels (the caption's ink) of a header cell as rows of '#' and
// '.', cut to their bounds.
QStringList tintaDeEncabezado(const QImage& shot, const QRect& cell) {
    auto oscuro = [&shot](int x, int y) { return qGray(shot.pixel(x, y)) < 96; };
    QRect bounds;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x < cell.right(); ++x)  // the right edge is the cell's border
            if (oscuro(x, y)) bounds |= QRect(x, y, 1, 1);
    QStringList filas;
    for (int y = bounds.top(); y <= bounds.bottom(); ++y) {
        QString fila;
        for (int x = bounds.left(); x <= bounds.right(); ++x) fila += QLatin1Char(oscuro(x, y) ? '#' : '.');
        filas << fila;
    }
    return filas;
}

}  // namespace

TEST(FlexGrid, AHeaderCaptionThatFitsItsMeasuredWidthShowsWhole) {
    Ui::FlexGrid grid;
    grid.setRows(2);
    grid.setCols(2);
    const QString caption = QStringLiteral("Cod.Proveedor");
    const int exact = Ui::TextWidth(grid.font(), caption);
    grid.setTextMatrix(0, 0, caption);
    grid.setTextMatrix(0, 1, caption);
    grid.setColWidth(0, exact);
    grid.setColWidth(1, exact + Ui::PixelsToTwips(100));
    grid.resize(Ui::TwipsToPixels(exact) * 2 + 200, 120);
    grid.show();
    const QImage shot = grid.grab().toImage();
    const int frame = grid.frameWidth();
    const int height = Ui::TwipsToPixels(grid.RowHeight(0));
    const QRect ajustada(frame, frame, Ui::TwipsToPixels(exact), height);
    const QRect holgada(ajustada.right() + 1, frame, Ui::TwipsToPixels(exact) + 100, height);
    const QStringList enAjustada = tintaDeEncabezado(shot, ajustada);
    ASSERT_FALSE(enAjustada.isEmpty());
    // The same ink as the caption drawn with room to spare: no ellipsis, nothing
    // cut but the antialiased edge a glyph may lay over the cell's border.
    QStringList enHolgada = tintaDeEncabezado(shot, holgada);
    ASSERT_EQ(enHolgada.size(), enAjustada.size());
    for (QString& fila : enHolgada) fila.truncate(enAjustada.first().size());
    EXPECT_EQ(enAjustada.join(u'\n').toStdString(), enHolgada.join(u'\n').toStdString());
}

// A column is as wide as the widest of its cells needs as the style lays it
// out, plain or bold, whatever the texts: many of about one width (a long
// basket's codes and descriptions), kerned pairs, accents, marks and a
// script that joins its letters. Where many texts are about as wide, it may
// be a few pixels wider, never narrower; and it comes out the same however
// often it is asked, whatever was measured before.
TEST(FlexGrid, AColumnIsAsWideAsItsWidestCellAsTheStyleLaysItOut) {
    const auto necesita = [](const Ui::FlexGrid& grid, const QString& texto, bool negrita) {
        QStyleOptionViewItem option;
        option.initFrom(grid.viewport());
        option.font = grid.font();
        option.font.setBold(negrita);
        option.fontMetrics = QFontMetrics(option.font);
        option.textElideMode = Qt::ElideNone;
        option.widget = &grid;
        option.features = QStyleOptionViewItem::HasDisplay;
        option.text = texto;
        return grid.style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), &grid).width() + 1;
    };
    QStringList codigos, descripciones;
    for (int i = 0; i < 1000; ++i) {
        codigos << QStringLiteral("BORR%1").arg((i * 7) % 5000, 5, 10, QLatin1Char('0'));
        descripciones << QStringLiteral("Artículo de la medición %1").arg((i * 7) % 5000);
    }
    const struct {
        const char* caso;
        QStringList textos;
        // Cells made bold, by their index among the texts.
        QList<int> negritas;
    } casos[] = {
        {"a thousand codes of one length", codigos, {}},
        {"a thousand descriptions", descripciones, {}},
        {"one bold among them", descripciones, {517}},
        {"kerned pairs", {QStringLiteral("AVAVAVAVAVAV"), QStringLiteral("WAWAWAWAWAWA"), QStringLiteral("iiiiiiiiiiiiiiii"),
                          QStringLiteral("Tornillo YATAY"), QStringLiteral("LT-TY 'AV' \"Wo\"")},
         {}},
        {"accents, marks and a joining script",
         {QStringLiteral("Ñandú cañería ÁÉÍÓÚ"), QStringLiteral("Cafe\u0301 cre\u0300me"),
          QStringLiteral("\u0645\u0633\u0645\u0627\u0631 \u0644\u0648\u0644\u0628\u064A"), QStringLiteral("dos\tcampos")},
         {0}},
        {"one text many times", QStringList(300, QStringLiteral("UN")), {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Ui::FlexGrid grid;
        grid.setCols(2);
        grid.setRows(int(c.textos.size()) + 1);
        grid.setTextMatrix(0, 1, QStringLiteral("Cód."));
        // A caption fits between the cell's edge lines.
        int widest = grid.fontMetrics().horizontalAdvance(QStringLiteral("Cód.")) + 4;
        for (int i = 0; i < c.textos.size(); ++i) {
            grid.setTextMatrix(i + 1, 1, c.textos[i]);
            if (c.negritas.contains(i)) {
                grid.setRow(i + 1);
                grid.setCol(1);
                grid.setCellFontBold(true);
            }
            widest = std::max(widest, necesita(grid, c.textos[i], c.negritas.contains(i)));
        }
        const int ancho = Ui::TwipsToPixels(grid.AnchoNecesario(1));
        EXPECT_GE(ancho, widest);
        EXPECT_LE(ancho, widest + 3 + widest * 3 / 100);
        // Asked again, and after a cell changed and changed back.
        EXPECT_EQ(Ui::TwipsToPixels(grid.AnchoNecesario(1)), ancho);
        const QString primero = grid.TextMatrix(1, 1);
        grid.setTextMatrix(1, 1, QStringLiteral("x"));
        grid.AnchoNecesario(1);
        grid.setTextMatrix(1, 1, primero);
        EXPECT_EQ(Ui::TwipsToPixels(grid.AnchoNecesario(1)), ancho);
    }
}

// The data cells are drawn with each text laid out once: what the grid draws
// is what the style draws for its cells, pixel for pixel: texts left, right
// and centred, a bold one, coloured ones, an empty one, a text wider than its
// column, and the current cell with and without the keyboard.
TEST(FlexGrid, DataCellsAreDrawnAsTheStyleDrawsThem) {
    Ui::FlexGrid grid;
    grid.setRows(6);
    grid.setCols(4);
    grid.resize(420, 200);
    grid.setColWidth(2, 600);
    grid.setColAlignment(3, Ui::flexAlignCenterCenter);
    const char* textos[][4] = {{"Código", "Descripción", "Cant.", "UD"},
                               {"BORR00007", "Artículo de la medición 7", "2", "UN"},
                               {"BORR00014", "Artículo de la medición 14, una descripción larga", "12,5", "KG"},
                               {"", "", "", ""},
                               {"BORR00021", "Ñandú", "-3", "M"},
                               {"BORR00028", "", "1000", ""}};
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 4; ++c) grid.setTextMatrix(r, c, QString::fromUtf8(textos[r][c]));
    grid.setRow(4);
    grid.setCol(1);
    grid.setCellFontBold(true);
    grid.setCellBackColorAt(2, 0, 0x00C0FFFF);
    grid.setRow(5);
    grid.setCol(2);
    grid.setCellForeColor(0x000000FF);
    grid.setRow(2);
    grid.setCol(1);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    // The same grid under the same style, seen through a proxy: the grid
    // then leaves every cell to the style.
    const auto compara = [&grid](const char* caso) {
        QApplication::processEvents();
        const QImage propia = grid.viewport()->grab().toImage();
        QStyle* estilo = grid.style();
        QProxyStyle delEstilo(QStyleFactory::create(estilo->name()));
        grid.setStyle(&delEstilo);
        const QImage delEstiloFoto = grid.viewport()->grab().toImage();
        grid.setStyle(estilo);
        EXPECT_TRUE(propia == delEstiloFoto) << caso;
    };
    compara("sin foco");
    grid.setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_TRUE(grid.hasFocus());
    compara("con foco");
}
