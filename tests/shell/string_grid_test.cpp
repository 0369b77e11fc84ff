#include "shell/string_grid.h"

#include <gtest/gtest.h>

namespace kestrova {
namespace {

TEST(StringGrid, ResizingKeepsCellsAndUnwrittenRowsCostNothing) {
  StringGrid g(4, 5);
  g.setCell(3, 4, "d");
  g.setCell(1, 1, "b");
  g.setColumnCount(13);
  EXPECT_EQ(g.cell(3, 4), "d");
  EXPECT_EQ(g.cell(12, 4), "");
  EXPECT_EQ(g.cell(13, 0), "");  // outside the grid reads as empty
  g.setRowCount(2);
  EXPECT_EQ(g.cell(1, 1), "b");
  EXPECT_EQ(g.cell(3, 4), "");
  g.setRowCount(5);
  EXPECT_EQ(g.cell(3, 4), "") << "a row dropped and added again is empty";

  // A table sized to the lines of a multi-gigabyte file before its first line fails to read: 16 GB
  // if every cell were allocated up front.
  g.setRowCount(100'000'000);
  g.setCell(0, 1, "first");
  EXPECT_EQ(g.cell(0, 1), "first");
  EXPECT_EQ(g.cell(0, 99'999'999), "");
  g.setRowCount(3);
  g.setCell(0, 2, "x");
  EXPECT_EQ(g.rowCount(), 3);
  EXPECT_THROW(g.setCell(0, 3, "y"), std::out_of_range);
}

// Texts at the boundary between the in-place and the heap form, replaced by one another and copied
// from a cell of the same grid: from another row while the grid grows to the written row, and
// from the cell itself.
TEST(StringGrid, CellsKeepTextsOfEveryLengthAndTakeThemFromOtherCells) {
  const std::string texts[] = {"",
                               "a",
                               std::string(15, 'x'),
                               std::string(16, 'y'),
                               std::string(100000, 'z'),
                               std::string("a\0b", 3),
                               "-79.8416429472"};
  StringGrid g(2, 200);
  for (const std::string& before : texts)
    for (const std::string& after : texts) {
      g.setCell(0, 1, before);
      g.setCell(0, 1, after);
      EXPECT_EQ(g.cell(0, 1), after) << before.size() << " then " << after.size();
      g.setCell(0, 1, g.cell(0, 1));
      EXPECT_EQ(g.cell(0, 1), after);
      g.setCell(0, 1, g.cell(0, 1).substr(after.size() / 2));
      EXPECT_EQ(g.cell(0, 1), after.substr(after.size() / 2));
      g.setCell(0, 1, after);
    }
  g.setCell(1, 1, g.cell(0, 1));
  for (int r = 2; r < 200; ++r) g.setCell(1, r, g.cell(1, r - 1));
  EXPECT_EQ(g.cell(1, 199), "-79.8416429472");
  const StringGrid copy = g;
  g.clear();
  EXPECT_EQ(g.cell(0, 1), "");
  EXPECT_EQ(copy.cell(1, 150), "-79.8416429472");
}

}  // namespace
}  // namespace kestrova
