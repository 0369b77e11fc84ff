#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "output/output.h"

namespace kestrova {

// The formats of the command-line tool's tables: aligned for a terminal, CSV (RFC 4180: one
// header line, quoted where needed, CR LF line ends), TSV, or a JSON array of objects.
enum class RowFormat { Table, Csv, Tsv, Json };
std::optional<RowFormat> parseRowFormat(std::string_view name);

struct Column {
  std::string name;
  int width = 10;       // in the table format; a longer cell widens its row only
  bool number = false;  // right-aligned in the table; a JSON number
};

// A cell: its text, empty when missing (JSON null). A number column's cell whose text is not a
// number is written as a JSON string. The texts need to last only while the row is written: a
// row's texts are not copied before they reach the output.
using Cells = std::vector<std::optional<std::string_view>>;

// The cell of a text: missing when it is empty.
inline std::optional<std::string_view> cell(std::string_view text) {
  if (text.empty()) return std::nullopt;
  return text;
}

// Writes rows as they come, so that a followed log's rows appear at once.
class RowWriter {
 public:
  RowWriter(RowFormat format, std::vector<Column> columns, Output& out);
  void row(const Cells& cells);
  // Ends the output (the JSON array's bracket); writes the header of a table without rows too.
  void finish();
  int rows() const { return m_rows; }

 private:
  void header();
  // One line of texts in the table, CSV or TSV format; a missing one is empty.
  void appendTexts(const Cells& texts);

  RowFormat m_format;
  std::vector<Column> m_columns;
  Output& m_out;
  int m_rows = 0;
  bool m_headerWritten = false;
  std::string m_line;
};

}  // namespace kestrova
