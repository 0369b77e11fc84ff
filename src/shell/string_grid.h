#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

// Which table a grid holds. The savers go by this, not by guessing from cell contents: an energy
// table fills the same cells a coordinate table does.
enum class TableKind { None, Coordinates, OptimisationEnergies, ScanEnergies };

// A grid of text cells addressed as (column, row), both from 0; row 0 is the header row. The window
// shows it through a model, so a table of 100,000 rows costs a std::string per cell (its short
// texts held in place) and little more. Rows that were never written take no memory: a command
// that sizes the table to a file's line count before reading it (and then stops at a line that is
// no atom) must not allocate gigabytes.
class StringGrid {
 public:
  StringGrid(int columns, int rows);

  int columnCount() const { return m_columns; }
  int rowCount() const { return m_rows; }
  // New rows and columns are empty; cells that remain keep their text.
  void setRowCount(int rows);
  void setColumnCount(int columns);

  // A cell outside the grid reads as empty text.
  // The view stays valid until the cell or the grid's size changes.
  std::string_view cell(int column, int row) const;
  void setCell(int column, int row, std::string_view text);

  // Room for the cells of the first `rows` rows, for a command about to write that many rows: they
  // are then filled without moving the cells already written.
  void reserveRows(int rows);

  // Every cell emptied, header row included; sizes kept.
  void clear();

  TableKind kind = TableKind::None;

 private:
  int m_columns;
  int m_rows;
  std::vector<std::string> m_cells;  // row by row, up to the last row written; the rest are empty
};

}  // namespace kestrova
