#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kestrova {

// Memory for the cells of a grid. A table of a hundred thousand rows takes tens of megabytes:
// blocks of 2 MiB and more are asked for in large pages where the system offers them, so that
// filling them costs a few page faults instead of thousands.
void* allocateCells(std::size_t bytes);
void freeCells(void* p, std::size_t bytes);
template <class T>
struct GridCellAllocator {
  using value_type = T;
  GridCellAllocator() = default;
  template <class U>
  GridCellAllocator(const GridCellAllocator<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(allocateCells(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) { freeCells(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const GridCellAllocator<U>&) const {
    return true;
  }
};

// Which table a grid holds. The savers go by this, not by guessing from cell contents: an energy
// table fills the same cells a coordinate table does.
enum class TableKind { None, Coordinates, OptimisationEnergies, ScanEnergies };

// A grid of text cells addressed as (column, row), both from 0; row 0 is the header row. The window
// shows it through a model, so a table of 100,000 rows costs one string per cell and nothing more.
// Rows that were never written take no memory: a command that sizes the table to a file's line
// count before reading it (and then stops at a line that is no atom) must not allocate gigabytes.
class StringGrid {
 public:
  StringGrid(int columns, int rows);

  int columnCount() const { return m_columns; }
  int rowCount() const { return m_rows; }
  // New rows and columns are empty; cells that remain keep their text.
  void setRowCount(int rows);
  void setColumnCount(int columns);

  // A cell outside the grid reads as empty text.
  const std::string& cell(int column, int row) const;
  void setCell(int column, int row, std::string text);

  // Room for the cells of the first `rows` rows, for a command about to write that many rows: they
  // are then filled without moving the cells already written.
  void reserveRows(int rows);

  // Every cell emptied, header row included; sizes kept.
  void clear();

  TableKind kind = TableKind::None;

 private:
  int m_columns;
  int m_rows;
  std::vector<std::string, GridCellAllocator<std::string>>
      m_cells;  // row by row, up to the last row written; the rest are empty
};

}  // namespace kestrova
