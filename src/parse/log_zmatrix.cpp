#include "parse/log_zmatrix.h"

#include "parse/backward_search.h"
#include "parse/forward_scan.h"
#include "parse/numbers.h"
#include "parse/text.h"

namespace kestrova {

namespace {

// "1.000000(" and "1)": the parenthesis that ends a field, one character and only at the end.
std::string_view withoutClosingParenthesis(std::string_view field) {
  if (!field.empty() && (field.back() == '(' || field.back() == ')')) field.remove_suffix(1);
  return field;
}

struct GluedValue {
  std::string_view value, number;
};

// "1.088385(100)": a value whose variable number fills its parentheses, so that no blank parts
// them. Split, it takes the two columns a value and its number always take.
std::optional<GluedValue> gluedVariableNumber(std::string_view field) {
  const auto open = field.find('(');
  if (open == std::string_view::npos || open == 0 || field.size() < open + 3 || field.back() != ')')
    return std::nullopt;
  const std::string_view number = field.substr(open + 1, field.size() - open - 2);
  for (char c : number)
    if (c < '0' || c > '9') return std::nullopt;
  return GluedValue{field.substr(0, open), number};
}

// The scan as the table layout describes it: every line from the first. Kept for the logs on which
// the walk back from the end cannot decide.
ZmatrixScan scanForward(const std::string& path, ProgressFn progress) {
  LineReader reader(path, std::move(progress));
  ZmatrixScan scan;
  bool headingSeen = false;
  bool ruleSeen = false;  // a line beginning with " -----" anywhere, for a log without heading
  std::optional<TableSpan> open;  // a table whose closing line has not come yet
  std::string_view line;
  while (reader.next(line)) {
    if (isClosingRule(line)) ruleSeen = true;
    if (open && isClosingRule(line)) {
      open->last = reader.lineNumber() - 1;
      scan.table = open;
      open.reset();
      continue;
    }
    if (!isZmatrixHeading(line)) continue;
    // A later heading starts a new table, even inside one that has not closed.
    headingSeen = true;
    open.reset();
    // The column titles and the rule below them; the line after is the first atom row, which is
    // never taken for a closing line.
    int skipped = 0;
    while (skipped < 3 && reader.next(line)) ++skipped;
    if (skipped < 3) break;
    TableSpan span;
    span.first = reader.lineNumber();
    span.firstOffset = reader.lineOffset();
    open = span;
  }
  if (!scan.table) scan.closingMissing = headingSeen || !ruleSeen;
  return scan;
}

// Between a heading and the first atom row: the column titles and the rule below them.
constexpr std::int64_t kZmatrixFirstRow = 3;

// True when a line that begins with " -----" begins before byte `limit`. Gaussian prints such
// rules from the first pages of a log, so this usually reads a few kilobytes.
bool hasRuleBefore(const std::string& path, std::uint64_t limit) {
  LineReader reader(path);
  std::string_view line;
  while (reader.next(line) && reader.lineOffset() < limit)
    if (isClosingRule(line)) return true;
  return false;
}

}  // namespace

// Walks back from the end of the log over its headings. The last heading opens the last table
// unless it stands within the three lines after the heading before it (the forward scan passes
// those over). Its table counts when it closes; when the log ends inside it, the table of the
// heading before counts if that one opens a table and closes before the last heading. Other logs
// are left to the forward scan.
ZmatrixScan findLastZmatrixTable(const std::string& path, ProgressFn progress) {
  BackwardLineSearch search(path, kZmatrixHeading);
  ZmatrixScan scan;
  const auto previousHeading = [&search](FoundLine& h) {
    return search.previousWhere(h, isZmatrixHeading);
  };
  // A heading opens a table unless it stands among the lines passed over after the one before
  // (the lines between two headings are counted: a few kilobytes at most).
  const auto opensTable = [&path](const FoundLine& heading, bool hasBefore,
                                  const FoundLine& before) {
    return !hasBefore ||
           countNewlinesBetween(path, before.offset, heading.offset) > kZmatrixFirstRow;
  };

  FoundLine last;
  if (!previousHeading(last)) {
    scan.closingMissing = !hasRuleBefore(path, search.size());
    return scan;
  }
  FoundLine prev;
  const bool hasPrev = previousHeading(prev);
  if (opensTable(last, hasPrev, prev)) {
    if (auto table = closedTableAt(path, last, kZmatrixFirstRow, search.size())) {
      scan.table = table;
      return scan;
    }
    if (!hasPrev) {
      scan.closingMissing = true;
      return scan;
    }
    FoundLine prevPrev;
    const bool hasPrevPrev = previousHeading(prevPrev);
    if (opensTable(prev, hasPrevPrev, prevPrev)) {
      if (auto table = closedTableAt(path, prev, kZmatrixFirstRow, last.offset)) {
        scan.table = table;
        return scan;
      }
    }
  }
  return scanForward(path, std::move(progress));
}

ZmatrixRowCells logZmatrixRowCells(const FieldSplit& split) {
  ZmatrixRowCells cells{};
  if (split.FieldCount == 2) {
    cells[0] = split.field(1);
    cells[2] = split.field(2);
    return cells;
  }
  const bool noCentreNumber = split.FieldCount >= 3 && !parseInt32(split.field(2)).has_value();
  std::size_t column = 0;
  for (int k = 1; k <= split.FieldCount && column < cells.size(); ++k) {
    if (k == 2 && noCentreNumber) ++column;
    const std::string_view field = split.field(k);
    if (const auto glued = gluedVariableNumber(field); glued && k >= 4) {
      cells[column++] = glued->value;
      if (column < cells.size()) cells[column++] = glued->number;
    } else {
      cells[column++] = withoutClosingParenthesis(field);
    }
  }
  return cells;
}

}  // namespace kestrova
