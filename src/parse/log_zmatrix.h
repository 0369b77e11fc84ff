#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "parse/line_reader.h"
#include "parse/orientation.h"
#include "parse/split_fields.h"

namespace kestrova {

// A "Z-MATRIX (ANGSTROMS AND DEGREES)" table of a Gaussian log (Gaussian 09 and 16; Gaussian 03
// prints the same columns narrower):
//
//                            Z-MATRIX (ANGSTROMS AND DEGREES)
//    CD    Cent   Atom    N1       Length/X        N2       Alpha/Y        N3        Beta/Z      J
//  ---------------------------------------------------------------------------------------------
//       1      1  N
//       2         X        1   1.000000(     1)
//       3      2  H        1   0.991784(     2)      2  100.000(     5)
//       4      3  H        1   0.991784(     3)      2  100.000(     6)      3  120.000(     8)   0
//  ---------------------------------------------------------------------------------------------
//
// The heading is found by its trimmed text; the two lines after it are passed over; the third is
// always an atom row; the rows end at the first later line that begins with " -----".

inline constexpr std::string_view kZmatrixHeading = "Z-MATRIX (ANGSTROMS AND DEGREES)";

inline bool isZmatrixHeading(std::string_view line) {
  return trimmed(line) == kZmatrixHeading;
}

struct ZmatrixScan {
  // The last complete table; a table that the file ends inside (a job still running) does not
  // count, so the one before it is taken. Not numbered when it was found from the end.
  std::optional<TableSpan> table;
  // Without a table: the closing line was looked for in vain, after the last heading's first row,
  // or, in a log without any heading, anywhere in the file.
  bool closingMissing = false;
};

// Finds the last complete Z-matrix table, walking back from the end of the log: on a log of any
// size this reads its last kilobytes. Logs where that cannot decide are read from the start.
ZmatrixScan findLastZmatrixTable(const std::string& path, ProgressFn progress = {});

// The grid has this many columns: row number, centre number, element, and the reference atom,
// value and variable number of the bond length, the angle and the torsion, and the last field.
inline constexpr int kZmatrixColumns = 13;

using ZmatrixRowCells = std::array<std::string_view, kZmatrixColumns>;

// The cells of one split table row, views into the split's fields. A row of two fields is a row
// number and an element (columns 0 and 2). Otherwise field k goes to column k - 1 without one
// closing "(" or ")" at its end, except that:
// - a dummy atom, which Gaussian prints without a centre number ("2  X  1  1.000000(  1)"), is
//   told by a second field that is no whole number and is placed as though the empty centre
//   number stood there, so that its element lands in column 2 like any other;
// - a value glued to its variable number ("1.088385(100)", when the number fills the width
//   Gaussian gives it) is parted into the value and the number, so that the later fields keep
//   their columns.
// Fields beyond column 12 are dropped.
ZmatrixRowCells logZmatrixRowCells(const FieldSplit& split);

}  // namespace kestrova
