#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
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

// The text of one cell in 16 bytes: up to 15 bytes in place, longer text on the heap. Almost every
// cell (a number, a label, an energy) fits in place, so a table of a hundred thousand rows takes
// half the memory that a std::string per cell would.
class CellText {
 public:
  CellText() noexcept { m_bytes[kTag] = 0; }
  CellText(const CellText& other) : CellText() { assign(other.view()); }
  CellText(CellText&& other) noexcept : CellText() { swap(other); }
  CellText& operator=(const CellText& other) {
    if (this != &other) assign(other.view());
    return *this;
  }
  CellText& operator=(CellText&& other) noexcept {
    swap(other);
    return *this;
  }
  ~CellText() { release(); }

  std::string_view view() const noexcept {
    if (m_bytes[kTag] != kOnHeap) return {m_bytes, static_cast<std::size_t>(m_bytes[kTag])};
    const char* text = nullptr;
    std::uint32_t size = 0;
    std::memcpy(&text, m_bytes, sizeof text);
    std::memcpy(&size, m_bytes + sizeof text, sizeof size);
    return {text, size};
  }
  void assign(std::string_view text);
  void swap(CellText& other) noexcept {
    char t[sizeof m_bytes];
    std::memcpy(t, m_bytes, sizeof t);
    std::memcpy(m_bytes, other.m_bytes, sizeof t);
    std::memcpy(other.m_bytes, t, sizeof t);
  }

 private:
  // Text of up to 15 bytes lies in bytes 0-14 and byte 15 holds its length; longer text lies on
  // the heap, its pointer in bytes 0-7, its length in bytes 8-11, and byte 15 says so.
  static constexpr std::size_t kTag = 15;
  static constexpr char kOnHeap = static_cast<char>(0x7f);
  void release() noexcept;

  char m_bytes[16];
};

// Which table a grid holds. The savers go by this, not by guessing from cell contents: an energy
// table fills the same cells a coordinate table does.
enum class TableKind { None, Coordinates, OptimisationEnergies, ScanEnergies };

// A grid of text cells addressed as (column, row), both from 0; row 0 is the header row. The window
// shows it through a model, so a table of 100,000 rows costs 16 bytes per cell and little more.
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
  std::vector<CellText, GridCellAllocator<CellText>> m_cells;  // row by row, up to the last row written; the rest are empty
};

}  // namespace kestrova
