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

}  // namespace
}  // namespace kestrova
