// The grid's first column in view: it follows the scrolling, and setting it
// brings a column back to the view's left edge.
#include <gtest/gtest.h>

#include <QTest>

#include "platform/ui/flex_grid.h"
#include "support/error_number.h"

namespace {

TEST(FlexGridColumnaIzquierda, FollowsTheScrollingAndBringsAColumnBackToTheLeft) {
    Ui::FlexGrid grid;
    grid.resize(200, 120);
    grid.setCols(12);
    for (int c = 0; c < grid.Cols(); ++c) grid.setColWidth(c, 900);  // 60 pixels each
    grid.setColWidth(3, 0);                                          // a hidden column
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    EXPECT_EQ(grid.LeftCol(), 0);

    // Moving to the last column scrolls the first ones out of view.
    grid.setCol(11);
    EXPECT_GT(grid.LeftCol(), 0);
    EXPECT_TRUE(grid.cellRect(1, 0).isEmpty() || grid.cellRect(1, 0).left() < 0);

    grid.setLeftCol(0);
    EXPECT_EQ(grid.LeftCol(), 0);
    EXPECT_EQ(grid.cellRect(1, 0).left(), 0);
    // The current cell stays where it was.
    EXPECT_EQ(grid.Col(), 11);

    grid.setLeftCol(4);
    EXPECT_EQ(grid.LeftCol(), 4);
    EXPECT_EQ(grid.cellRect(1, 4).left(), 0);

    EXPECT_EQ(errorOf([&] { grid.setLeftCol(12); }), 30010);
    EXPECT_EQ(errorOf([&] { grid.setLeftCol(-1); }), 30010);
}

}  // namespace
