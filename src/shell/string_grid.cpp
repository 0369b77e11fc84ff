#include "shell/string_grid.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>
#include <stdexcept>

namespace kestrova {

namespace {
const std::string kEmpty;
constexpr std::size_t kLargePage = 2 << 20;
}  // namespace

void* allocateCells(std::size_t bytes) {
  if (bytes < kLargePage) return ::operator new(bytes);
  const std::size_t rounded = (bytes + kLargePage - 1) / kLargePage * kLargePage;
  void* p = std::aligned_alloc(kLargePage, rounded);
  if (p == nullptr) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
  ::madvise(p, rounded, MADV_HUGEPAGE);  // only advice: without large pages the block still works
#endif
  return p;
}

void freeCells(void* p, std::size_t bytes) {
  if (bytes < kLargePage)
    ::operator delete(p);
  else
    std::free(p);
}

StringGrid::StringGrid(int columns, int rows) : m_columns(columns), m_rows(rows) {}

void StringGrid::setRowCount(int rows) {
  if (rows < 0) rows = 0;
  m_rows = rows;
  const std::size_t cells = static_cast<std::size_t>(m_columns) * static_cast<std::size_t>(rows);
  if (m_cells.size() > cells) m_cells.resize(cells);
}

void StringGrid::setColumnCount(int columns) {
  if (columns < 0) columns = 0;
  if (columns == m_columns) return;
  const int storedRows = m_columns > 0 ? static_cast<int>(m_cells.size() / m_columns) : 0;
  std::vector<std::string, GridCellAllocator<std::string>> cells(
      static_cast<std::size_t>(columns) * static_cast<std::size_t>(storedRows));
  const int keep = std::min(columns, m_columns);
  for (int r = 0; r < storedRows; ++r)
    for (int c = 0; c < keep; ++c)
      cells[static_cast<std::size_t>(r * columns + c)] =
          std::move(m_cells[static_cast<std::size_t>(r * m_columns + c)]);
  m_cells = std::move(cells);
  m_columns = columns;
}

const std::string& StringGrid::cell(int column, int row) const {
  if (column < 0 || row < 0 || column >= m_columns || row >= m_rows) return kEmpty;
  const std::size_t i = static_cast<std::size_t>(row) * static_cast<std::size_t>(m_columns) +
                        static_cast<std::size_t>(column);
  return i < m_cells.size() ? m_cells[i] : kEmpty;
}

void StringGrid::setCell(int column, int row, std::string text) {
  if (column < 0 || row < 0 || column >= m_columns || row >= m_rows)
    throw std::out_of_range("grid cell outside the grid");
  const std::size_t i = static_cast<std::size_t>(row) * static_cast<std::size_t>(m_columns) +
                        static_cast<std::size_t>(column);
  if (i >= m_cells.size()) {
    if (text.empty()) return;
    m_cells.resize((static_cast<std::size_t>(row) + 1) * static_cast<std::size_t>(m_columns));
  }
  m_cells[i] = std::move(text);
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
