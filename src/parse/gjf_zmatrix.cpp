#include "parse/gjf_zmatrix.h"

#include "parse/text.h"

namespace kestrova {

namespace {

bool isBlankLine(std::string_view line) {
  return trimmed(line).empty();
}

// Reads on to the next blank line; false when the file ends first.
bool skipToBlankLine(LineReader& reader) {
  std::string_view line;
  while (reader.next(line))
    if (isBlankLine(line)) return true;
  return false;
}

}  // namespace

GjfScan findGjfZmatrixBlock(const std::string& path, ProgressFn progress) {
  LineReader reader(path, std::move(progress));
  GjfScan scan;
  std::string_view line;
  // The route section and the title, each ended by a blank line; then the charge and multiplicity.
  if (skipToBlankLine(reader) && skipToBlankLine(reader)) {
    const std::int64_t charge = reader.lineNumber() + 1;
    TableSpan rows;
    rows.first = charge + 1;
    if (reader.next(line) && reader.next(line)) {
      // The first row is taken as a row whatever it holds; the rows end before the next blank line.
      rows.firstOffset = reader.lineOffset();
      if (skipToBlankLine(reader)) {
        rows.last = reader.lineNumber() - 1;
        scan.block = rows;
      }
    } else {
      // The file ends at or right after the charge line: the first row lies past its end and reads
      // as the empty line there.
      rows.last = rows.first;
      scan.block = rows;
    }
  }
  while (reader.next(line)) {
  }
  scan.lineCount = reader.lineNumber();
  return scan;
}

ZmatrixRowCells gjfZmatrixRowCells(const FieldSplit& split) {
  static constexpr int kColumnOfField[] = {2, 3, 4, 6, 7, 9, 10, 12};
  ZmatrixRowCells cells{};
  for (int k = 1; k <= 8 && k <= split.FieldCount; ++k)
    cells[static_cast<std::size_t>(kColumnOfField[k - 1])] = split.field(k);
  return cells;
}

}  // namespace kestrova
