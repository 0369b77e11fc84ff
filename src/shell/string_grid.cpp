#include "shell/string_grid.h"

#include <stdexcept>

namespace kestrova {

namespace {
const std::string kEmpty;
}

StringGrid::StringGrid(int columns, int rows)
    : m_columns(columns), m_rows(rows), m_cells(static_cast<std::size_t>(columns * rows)) {}

void StringGrid::setRowCount(int rows) {
  if (rows < 0) rows = 0;
  m_rows = rows;
  m_cells.resize(static_cast<std::size_t>(m_columns) * static_cast<std::size_t>(rows));
}

void StringGrid::setColumnCount(int columns) {
  if (columns < 0) columns = 0;
  if (columns == m_columns) return;
  std::vector<std::string> cells(static_cast<std::size_t>(columns) *
                                 static_cast<std::size_t>(m_rows));
  const int keep = std::min(columns, m_columns);
  for (int r = 0; r < m_rows; ++r)
    for (int c = 0; c < keep; ++c)
      cells[static_cast<std::size_t>(r * columns + c)] =
          std::move(m_cells[static_cast<std::size_t>(r * m_columns + c)]);
  m_cells = std::move(cells);
  m_columns = columns;
}

const std::string& StringGrid::cell(int column, int row) const {
  if (column < 0 || row < 0 || column >= m_columns || row >= m_rows) return kEmpty;
  return m_cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(m_columns) +
                 static_cast<std::size_t>(column)];
}

void StringGrid::setCell(int column, int row, std::string text) {
  if (column < 0 || row < 0 || column >= m_columns || row >= m_rows)
    throw std::out_of_range("grid cell outside the grid");
  m_cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(m_columns) +
          static_cast<std::size_t>(column)] = std::move(text);
}

void StringGrid::clear() {
  for (auto& c : m_cells) c.clear();
  kind = TableKind::None;
}

}  // namespace kestrova
