#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "parse/line_reader.h"
#include "parse/line_scan.h"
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

inline bool isStandardOrientationHeading(std::string_view line) {
  return trimmed(line) == kStandardOrientation;
}

// Lines of one table's atom rows, and where its first row begins in the file.
struct TableSpan {
  std::int64_t first = 0;
  std::int64_t last = 0;
  std::uint64_t firstOffset = 0;
  std::int64_t rows() const { return last - first + 1; }
};

struct LastTableScan {
  std::int64_t lineCount = 0;
  // The last complete table; a table that the file ends inside (a job still running) does not
  // count, so the one before it is taken.
  std::optional<TableSpan> table;
};

// The table of the heading `heading` (a line a scan found), whose first row is `firstRowAfter`
// lines below the heading and whose rows end before the first later line that begins with
// " -----", when that closing line comes at or before line `limit`; otherwise nullopt. Reads only
// the heading's table.
std::optional<TableSpan> closedTableAt(const std::string& path, const FoundLine& heading,
                                       std::int64_t firstRowAfter, std::int64_t limit);

// One pass over the log: counts its lines and finds the last complete "Standard orientation:"
// table.
LastTableScan findLastStandardOrientation(const std::string& path, ProgressFn progress = {});

// The texts of one atom row, already split: five fields are center, atomic number, X, Y, Z; any
// other count is center, atomic number, atomic type, X, Y, Z. A field the row lacks is empty.
struct OrientationRowTexts {
  std::string_view atomicNumber;
  std::string_view x, y, z;
};
OrientationRowTexts orientationRowTexts(const FieldSplit& split);

}  // namespace kestrova
