#include "shell/string_grid.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

namespace kestrova {

namespace {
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

void CellText::assign(std::string_view text) {
  if (text.size() <= kTag) {
    // Copied before the old text goes: the new text may be a part of it.
    char copy[kTag];
    if (!text.empty()) std::memcpy(copy, text.data(), text.size());
    release();
    if (!text.empty()) std::memcpy(m_bytes, copy, text.size());
    m_bytes[kTag] = static_cast<char>(text.size());
    return;
  }
  if (text.size() > UINT32_MAX) throw std::length_error("cell text longer than 4 GiB");
  // Copied before the old text goes: the new text may be a part of it.
  char* copy = new char[text.size()];
  std::memcpy(copy, text.data(), text.size());
  release();
  const auto size = static_cast<std::uint32_t>(text.size());
  std::memcpy(m_bytes, &copy, sizeof copy);
  std::memcpy(m_bytes + sizeof copy, &size, sizeof size);
  m_bytes[kTag] = kOnHeap;
}

void CellText::release() noexcept {
  if (m_bytes[kTag] == kOnHeap) {
    char* text = nullptr;
    std::memcpy(&text, m_bytes, sizeof text);
    delete[] text;
  }
  m_bytes[kTag] = 0;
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
  std::vector<CellText, GridCellAllocator<CellText>> cells(
      static_cast<std::size_t>(columns) * static_cast<std::size_t>(storedRows));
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
  return i < m_cells.size() ? m_cells[i].view() : std::string_view();
}

void StringGrid::setCell(int column, int row, std::string_view text) {
  if (column < 0 || row < 0 || column >= m_columns || row >= m_rows)
    throw std::out_of_range("grid cell outside the grid");
  const std::size_t i = static_cast<std::size_t>(row) * static_cast<std::size_t>(m_columns) +
                        static_cast<std::size_t>(column);
  if (i >= m_cells.size()) {
    if (text.empty()) return;
    // The text may be a view of another cell, which the growth below moves: copy it first.
    const std::string copy(text);
    m_cells.resize((static_cast<std::size_t>(row) + 1) * static_cast<std::size_t>(m_columns));
    m_cells[i].assign(copy);
    return;
  }
  m_cells[i].assign(text);
}

void StringGrid::reserveRows(int rows) {
  if (rows > 0)
    m_cells.reserve(static_cast<std::size_t>(m_columns) * static_cast<std::size_t>(rows));
}

void StringGrid::clear() {
  for (auto& c : m_cells) c.assign({});
  kind = TableKind::None;
}

}  // namespace kestrova
