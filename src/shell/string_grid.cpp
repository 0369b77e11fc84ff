/*
 * Keeps the cells row by row in one vector that may end before the grid does. Sizing sets the
 * logical bounds and cuts or rearranges what is stored; the vector's size grows only when setCell
 * writes non-empty text past its end. Reads beyond that end give empty text.
 */
#include "shell/string_grid.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

namespace kestrova {

StringGrid::StringGrid(int columns, int rows) : m_columns(columns), m_rows(rows) {}

void StringGrid::setRowCount(int rows) {
  if (rows < 0) rows = 0;
  m_rows = rows;
  const std::size_t cells = static_cast<std::size_t>(m_columns) * static_cast<std::size_t>(rows);
  // Only shrinking touches the storage: the rows cut off lose their text, so they come back empty
  // if the grid grows again.
  if (m_cells.size() > cells) m_cells.resize(cells);
}

void StringGrid::setColumnCount(int columns) {
  if (columns < 0) columns = 0;
  if (columns == m_columns) return;
  // Storage holds whole rows, so the division is exact. A cell's index depends on the column
  // count, so kept cells must move: going from 4 to 6 columns, cell (1, 2) goes from index 9 to
  // 13.
  const int storedRows = m_columns > 0 ? static_cast<int>(m_cells.size() / m_columns) : 0;
  std::vector<std::string> cells(static_cast<std::size_t>(columns) *
                                 static_cast<std::size_t>(storedRows));
  const int keep = std::min(columns, m_columns);
  for (int r = 0; r < storedRows; ++r)
    for (int c = 0; c < keep; ++c)
      cells[static_cast<std::size_t>(r * columns + c)] =
          std::move(m_cells[static_cast<std::size_t>(r * m_columns + c)]);
  m_cells = std::move(cells);
  m_columns = columns;
}

std::string_view StringGrid::cell(int column, int row) const {
  if (column < 0 || row < 0 || column >= m_columns || row >= m_rows) return {};
  const std::size_t i = static_cast<std::size_t>(row) * static_cast<std::size_t>(m_columns) +
                        static_cast<std::size_t>(column);
  return i < m_cells.size() ? std::string_view(m_cells[i]) : std::string_view();
}

void StringGrid::setCell(int column, int row, std::string_view text) {
  if (column < 0 || row < 0 || column >= m_columns || row >= m_rows)
    throw std::out_of_range("grid cell outside the grid");
  const std::size_t i = static_cast<std::size_t>(row) * static_cast<std::size_t>(m_columns) +
                        static_cast<std::size_t>(column);
  if (i >= m_cells.size()) {
    if (text.empty()) return;
    // The text may be a view of another cell, which the growth below moves: copy it first.
    std::string copy(text);
    // Grows to the end of the written row, which keeps the stored rows whole: with 4 columns, a
    // write to (1, 2) makes 12 cells.
    m_cells.resize((static_cast<std::size_t>(row) + 1) * static_cast<std::size_t>(m_columns));
    m_cells[i] = std::move(copy);
    return;
  }
  // std::string's assign copes with a text that is a part of the cell itself.
  m_cells[i].assign(text);
}

void StringGrid::reserveRows(int rows) {
  if (rows > 0)
    m_cells.reserve(static_cast<std::size_t>(m_columns) * static_cast<std::size_t>(rows));
}

void StringGrid::clear() {
  for (auto& c : m_cells) c.clear();
  kind = TableKind::None;
}

}  // namespace kestrova
