#include "parse/orientation.h"

#include "parse/line_scan.h"
#include "parse/text.h"

namespace kestrova {

namespace {

// The rule, two column headings and the rule below them come between a heading and its first row.
constexpr std::int64_t kOrientationFirstRow = 5;

// The scan as the table layout describes it: every line from the first, a table's lines passed
// over once it is found. Kept for the files on which the quick scan below cannot decide.
LastTableScan scanForward(const std::string& path, ProgressFn progress) {
  LineReader reader(path, std::move(progress));
  LastTableScan scan;
  std::string_view line;
  while (reader.next(line)) {
    if (!isStandardOrientationHeading(line)) continue;
    // The rule, two column headings and the rule below them.
    int skipped = 0;
    while (skipped < 4 && reader.next(line)) ++skipped;
    if (skipped < 4 || !reader.next(line)) break;
    TableSpan span;
    span.first = reader.lineNumber();
    span.firstOffset = reader.lineOffset();
    bool closed = false;
    while (reader.next(line)) {
      if (isClosingRule(line)) {
        closed = true;
        break;
      }
    }
    if (!closed) break;
    span.last = reader.lineNumber() - 1;
    scan.table = span;
  }
  scan.lineCount = reader.lineNumber();
  return scan;
}

}  // namespace

std::optional<TableSpan> closedTableAt(const std::string& path, const FoundLine& heading,
                                       std::int64_t firstRowAfter, std::int64_t limit) {
  LineReader reader(path, heading.offset, heading.number);
  std::string_view line;
  reader.next(line);  // the heading
  // The lines between the heading and the first row, and the first row, which never closes it.
  while (reader.lineNumber() < heading.number + firstRowAfter) {
    if (reader.lineNumber() >= limit || !reader.next(line)) return std::nullopt;
  }
  TableSpan span;
  span.first = reader.lineNumber();
  span.firstOffset = reader.lineOffset();
  while (reader.lineNumber() < limit && reader.next(line)) {
    if (isClosingRule(line)) {
      span.last = reader.lineNumber() - 1;
      return span;
    }
  }
  return std::nullopt;
}

// Walks back from the end of the log over its headings. A heading is one the forward scan reaches
// when no heading comes before it, or when the table of the heading before it closes before it
// (no table that starts earlier can reach further). The last table is then the last heading's,
// or, when the log ends inside that table, the one before it. Logs where a heading stands inside
// another table are left to the forward scan.
LastTableScan findLastStandardOrientation(const std::string& path, ProgressFn progress) {
  BackwardLineSearch search(path, kStandardOrientation, progress);
  LastTableScan scan;
  scan.lineCount = search.lineCount();
  const auto previousHeading = [&search](FoundLine& h) {
    return search.previousWhere(h, isStandardOrientationHeading);
  };

  FoundLine last;
  if (!previousHeading(last)) return scan;
  FoundLine prev;
  const bool hasPrev = previousHeading(prev);
  const std::optional<TableSpan> prevTable =
      hasPrev ? closedTableAt(path, prev, kOrientationFirstRow, last.number - 1) : std::nullopt;
  if (!hasPrev || prevTable) {  // the forward scan reaches the last heading
    if (auto table = closedTableAt(path, last, kOrientationFirstRow, scan.lineCount)) {
      scan.table = table;
      return scan;
    }
    if (!hasPrev) return scan;
    // The log ends inside the last table: the table before it counts, if the scan reaches it.
    FoundLine prevPrev;
    if (!previousHeading(prevPrev) ||
        closedTableAt(path, prevPrev, kOrientationFirstRow, prev.number - 1)) {
      scan.table = prevTable;
      return scan;
    }
  }
  return scanForward(path, std::move(progress));
}

OrientationRowTexts orientationRowTexts(const FieldSplit& split) {
  OrientationRowTexts t;
  t.atomicNumber = split.field(2);
  const int xField = split.FieldCount == 5 ? 3 : 4;
  t.x = split.field(xField);
  t.y = split.field(xField + 1);
  t.z = split.field(xField + 2);
  return t;
}

}  // namespace kestrova
