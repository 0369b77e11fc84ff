#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "parse/forward_scan.h"
#include "parse/line_reader.h"
#include "parse/split_fields.h"
#include "parse/text.h"

namespace kestrova {

// A "Standard orientation:" table of a Gaussian log:
//
//                          Standard orientation:
//  ---------------------------------------------------------------------
//  Center     Atomic      Atomic             Coordinates (Angstroms)
//  Number     Number       Type             X           Y           Z
//  ---------------------------------------------------------------------
//       1          6           0        0.000000    0.000000    0.000000
//  ...
//  ---------------------------------------------------------------------
//
// The heading is found by its trimmed text; the four lines after it are passed over; the fifth is
// always an atom row; the rows end at the first later line that begins with " -----".

inline constexpr std::string_view kStandardOrientation = "Standard orientation:";
// The rule, two column headings and the rule below them come between a heading and its first row.
inline constexpr std::int64_t kOrientationFirstRow = 5;

inline bool isStandardOrientationHeading(std::string_view line) {
  return trimmed(line) == kStandardOrientation;
}

// Lines of one table's atom rows, and where its first row begins in the file.
struct TableSpan {
  std::int64_t first = 0;
  std::int64_t last = 0;
  std::uint64_t firstOffset = 0;
  // False for a table found from the end of a log without counting the lines before it: first is
  // then 1 and last the number of rows, until numberLines counts them.
  bool numbered = true;
  std::int64_t rows() const { return last - first + 1; }
};

// Gives a table found from the end its real line numbers, counting the lines before its first row
// (a read of the whole log up to the table, done only when a line number is needed). With a count
// of the whole file already made, only the lines after the table's first row are counted.
void numberLines(const std::string& path, TableSpan& span, const LineTally* tally = nullptr);

struct LastTableScan {
  // The last complete table; a table that the file ends inside (a job still running) does not
  // count, so the one before it is taken. Not numbered when it was found from the end.
  std::optional<TableSpan> table;
};

// The table of the heading `heading` (a line a scan found), whose first row is `firstRowAfter`
// lines below the heading and whose rows end before the first later line that begins with
// " -----", when that closing line begins before byte `limit`; otherwise nullopt. Reads only the
// heading's table. Numbered when the heading's number is known (not 0).
std::optional<TableSpan> closedTableAt(const std::string& path, const FoundLine& heading,
                                       std::int64_t firstRowAfter, std::uint64_t limit);

// Finds the last complete "Standard orientation:" table, walking back from the end of the log:
// on a log of any size this reads its last kilobytes. Logs where that cannot decide are read from
// the start.
LastTableScan findLastStandardOrientation(const std::string& path, ProgressFn progress = {});

// The texts of one atom row, already split: five fields are center, atomic number, X, Y, Z; any
// other count is center, atomic number, atomic type, X, Y, Z. A field the row lacks is empty.
struct OrientationRowTexts {
  std::string_view atomicNumber;
  std::string_view x, y, z;
};
OrientationRowTexts orientationRowTexts(const FieldSplit& split);

}  // namespace kestrova
