#pragma once

#include <string>
#include <vector>

#include "shell/string_grid.h"

namespace kestrova::test {

using Rows = std::vector<std::vector<std::string>>;

// Every cell of a grid, row by row, header row first: one comparison shows a whole table.
inline Rows gridRows(const StringGrid& g) {
  Rows rows;
  for (int r = 0; r < g.rowCount(); ++r) {
    std::vector<std::string> row;
    for (int c = 0; c < g.columnCount(); ++c) row.emplace_back(g.cell(c, r));
    rows.push_back(row);
  }
  return rows;
}

}  // namespace kestrova::test
