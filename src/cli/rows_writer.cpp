#include "cli/rows_writer.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "parse/numbers.h"

namespace kestrova {

namespace {

// A CSV field, quoted when it holds a separator, a quote or a line end (RFC 4180).
void appendCsvField(std::string& line, std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    line.append(text);
    return;
  }
  line.push_back('"');
  for (char c : text) {
    if (c == '"') line.push_back('"');
    line.push_back(c);
  }
  line.push_back('"');
}

// A TSV field cannot hold a tab or a line end: they become blanks.
void appendTsvField(std::string& line, std::string_view text) {
  for (char c : text) line.push_back(c == '\t' || c == '\n' || c == '\r' ? ' ' : c);
}

void appendPadded(std::string& line, std::string_view text, const Column& c) {
  const std::size_t width = static_cast<std::size_t>(c.width);
  const std::size_t pad = text.size() < width ? width - text.size() : 0;
  if (c.number) line.append(pad, ' ');
  line.append(text);
  if (!c.number) line.append(pad, ' ');
}

// A number column's text as a JSON value: a whole number exactly, another number as a double, a
// text that is no number as a string.
nlohmann::json jsonNumber(const std::string& text) {
  std::int64_t whole = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), whole);
  if (ec == std::errc() && end == text.data() + text.size()) return whole;
  if (const auto v = parseDouble(text)) return *v;
  return text;
}

}  // namespace

std::optional<RowFormat> parseRowFormat(std::string_view name) {
  if (name == "table") return RowFormat::Table;
  if (name == "csv") return RowFormat::Csv;
  if (name == "tsv") return RowFormat::Tsv;
  if (name == "json") return RowFormat::Json;
  return std::nullopt;
}

RowWriter::RowWriter(RowFormat format, std::vector<Column> columns, Output& out)
    : m_format(format), m_columns(std::move(columns)), m_out(out) {}

void RowWriter::appendTexts(const std::vector<std::string_view>& texts) {
  m_line.clear();
  for (std::size_t i = 0; i < m_columns.size(); ++i) {
    const std::string_view text = i < texts.size() ? texts[i] : std::string_view();
    if (m_format == RowFormat::Table) {
      if (i > 0) m_line += "  ";
      appendPadded(m_line, text, m_columns[i]);
    } else {
      if (i > 0) m_line += m_format == RowFormat::Csv ? ',' : '\t';
      if (m_format == RowFormat::Csv)
        appendCsvField(m_line, text);
      else
        appendTsvField(m_line, text);
    }
  }
  m_line += m_format == RowFormat::Csv ? "\r\n" : "\n";
  m_out.write(m_line);
}

void RowWriter::header() {
  if (m_headerWritten) return;
  m_headerWritten = true;
  if (m_format == RowFormat::Json) return;
  std::vector<std::string_view> names;
  for (const Column& c : m_columns) names.push_back(c.name);
  appendTexts(names);
}

void RowWriter::row(const Cells& cells) {
  header();
  ++m_rows;
  if (m_format != RowFormat::Json) {
    m_texts.clear();
    for (const auto& cell : cells) m_texts.push_back(cell ? std::string_view(*cell) : "");
    appendTexts(m_texts);
    return;
  }
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  for (std::size_t i = 0; i < m_columns.size(); ++i) {
    const std::optional<std::string> cell = i < cells.size() ? cells[i] : std::nullopt;
    if (!cell)
      object[m_columns[i].name] = nullptr;
    else if (m_columns[i].number)
      object[m_columns[i].name] = jsonNumber(*cell);
    else
      object[m_columns[i].name] = *cell;
  }
  m_line = m_rows == 1 ? "[\n  " : ",\n  ";
  // Invalid UTF-8 in a log's text is replaced rather than ending the output.
  m_line += object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  m_out.write(m_line);
}

void RowWriter::finish() {
  header();
  if (m_format == RowFormat::Json) m_out.write(m_rows == 0 ? "[]\n" : "\n]\n");
}

}  // namespace kestrova
