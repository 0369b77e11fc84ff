#include "cli/rows_writer.h"

#include <charconv>
#include <cstdint>
#include <nlohmann/json.hpp>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "parse/numbers.h"

namespace kestrova {

namespace {

// How many bytes of the text are one of the four: a byte may be given more than once.
std::size_t countBytes(std::string_view text, const char (&bytes)[4]) {
  std::size_t count = 0;
  std::size_t i = 0;
#ifdef __SSE2__
  const __m128i b0 = _mm_set1_epi8(bytes[0]), b1 = _mm_set1_epi8(bytes[1]);
  const __m128i b2 = _mm_set1_epi8(bytes[2]), b3 = _mm_set1_epi8(bytes[3]);
  while (text.size() - i >= 16) {
    // Each 8-bit lane counts up to 255 blocks of 16 bytes before the lanes are summed.
    __m128i lanes = _mm_setzero_si128();
    for (int blocks = 0; blocks < 255 && text.size() - i >= 16; ++blocks, i += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
      const __m128i any = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, b0), _mm_cmpeq_epi8(v, b1)),
                                       _mm_or_si128(_mm_cmpeq_epi8(v, b2), _mm_cmpeq_epi8(v, b3)));
      lanes = _mm_sub_epi8(lanes, any);
    }
    const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
    count += static_cast<std::size_t>(_mm_cvtsi128_si64(sums)) +
             static_cast<std::size_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
  }
#endif
  for (; i < text.size(); ++i) {
    const char c = text[i];
    count += c == bytes[0] || c == bytes[1] || c == bytes[2] || c == bytes[3] ? 1 : 0;
  }
  return count;
}

// The bytes that a CSV field (RFC 4180) is quoted for, and those that a TSV field cannot hold;
// the first is the separator.
constexpr char kCsvSpecial[4] = {',', '"', '\r', '\n'};
constexpr char kTsvSpecial[4] = {'\t', '\t', '\r', '\n'};

// A CSV field, quoted when it holds a separator, a quote or a line end.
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
nlohmann::json jsonNumber(std::string_view text) {
  std::int64_t whole = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), whole);
  if (ec == std::errc() && end == text.data() + text.size()) return whole;
  if (const auto v = parseDouble(text)) return *v;
  return std::string(text);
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

void RowWriter::appendTexts(const Cells& texts) {
  const auto textAt = [&texts](std::size_t i) {
    return i < texts.size() ? texts[i].value_or(std::string_view()) : std::string_view();
  };
  m_line.clear();
  if (m_format == RowFormat::Table) {
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
      if (i > 0) m_line += "  ";
      appendPadded(m_line, textAt(i), m_columns[i]);
    }
  } else {
    const bool csv = m_format == RowFormat::Csv;
    const char(&special)[4] = csv ? kCsvSpecial : kTsvSpecial;
    // A field that holds a special byte is rare: the fields are joined as they are, and only when
    // the line holds more special bytes than its separators is it joined again field by field.
    // One pass over the whole line a block of bytes at a time costs less than a test per field.
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
      if (i > 0) m_line += special[0];
      m_line += textAt(i);
    }
    if (countBytes(m_line, special) != m_columns.size() - 1) {
      m_line.clear();
      for (std::size_t i = 0; i < m_columns.size(); ++i) {
        if (i > 0) m_line += special[0];
        if (csv)
          appendCsvField(m_line, textAt(i));
        else
          appendTsvField(m_line, textAt(i));
      }
    }
  }
  m_line += m_format == RowFormat::Csv ? "\r\n" : "\n";
  m_out.write(m_line);
}

void RowWriter::header() {
  if (m_headerWritten) return;
  m_headerWritten = true;
  if (m_format == RowFormat::Json) return;
  Cells names;
  for (const Column& c : m_columns) names.push_back(c.name);
  appendTexts(names);
}

void RowWriter::row(const Cells& cells) {
  header();
  ++m_rows;
  if (m_format != RowFormat::Json) {
    appendTexts(cells);
    return;
  }
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  for (std::size_t i = 0; i < m_columns.size(); ++i) {
    const std::optional<std::string_view> cell = i < cells.size() ? cells[i] : std::nullopt;
    if (!cell)
      object[m_columns[i].name] = nullptr;
    else if (m_columns[i].number)
      object[m_columns[i].name] = jsonNumber(*cell);
    else
      object[m_columns[i].name] = std::string(*cell);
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
