#include "parse/orientation.h"

#include "parse/backward_search.h"
#include "parse/text.h"

namespace kestrova {

namespace {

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
  return scan;
}

}  // namespace

void numberLines(const std::string& path, TableSpan& span, const LineTally* tally) {
  if (span.numbered) return;
  const std::int64_t first =
      1 + (tally != nullptr && span.firstOffset <= tally->bytes
               ? tally->newlines - countNewlinesBetween(path, span.firstOffset, tally->bytes)
               : countLinesBefore(path, span.firstOffset));
  span.last += first - span.first;
  span.first = first;
  span.numbered = true;
}

std::optional<TableSpan> closedTableAt(const std::string& path, const FoundLine& heading,
                                       std::int64_t firstRowAfter, std::uint64_t limit) {
  // Without the heading's number the lines are numbered from the heading as line 1.
  const std::int64_t headingNumber = heading.number > 0 ? heading.number : 1;
  LineReader reader(path, heading.offset, headingNumber);
  std::string_view line;
  reader.next(line);  // the heading
  // The lines between the heading and the first row, and the first row, which never closes it.
  while (reader.lineNumber() < headingNumber + firstRowAfter) {
    if (!reader.next(line) || reader.lineOffset() >= limit) return std::nullopt;
  }
  TableSpan span;
  span.first = reader.lineNumber();
  span.firstOffset = reader.lineOffset();
  while (reader.next(line) && reader.lineOffset() < limit) {
    if (isClosingRule(line)) {
      span.last = reader.lineNumber() - 1;
      if (heading.number == 0) {
        span.last -= span.first - 1;
        span.first = 1;
        span.numbered = false;
      }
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
  BackwardLineSearch search(path, kStandardOrientation);
  LastTableScan scan;
  const auto previousHeading = [&search](FoundLine& h) {
    return search.previousWhere(h, isStandardOrientationHeading);
  };

  FoundLine last;
  if (!previousHeading(last)) return scan;
  FoundLine prev;
  const bool hasPrev = previousHeading(prev);
  const std::optional<TableSpan> prevTable =
      hasPrev ? closedTableAt(path, prev, kOrientationFirstRow, last.offset) : std::nullopt;
  if (!hasPrev || prevTable) {  // the forward scan reaches the last heading
    if (auto table = closedTableAt(path, last, kOrientationFirstRow, search.size())) {
      scan.table = table;
      return scan;
    }
    if (!hasPrev) return scan;
    // The log ends inside the last table: the table before it counts, if the scan reaches it.
    FoundLine prevPrev;
    if (!previousHeading(prevPrev) ||
        closedTableAt(path, prevPrev, kOrientationFirstRow, prev.offset)) {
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
