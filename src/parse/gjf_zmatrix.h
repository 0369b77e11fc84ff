#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "parse/line_reader.h"
#include "parse/log_zmatrix.h"
#include "parse/orientation.h"
#include "parse/split_fields.h"

namespace kestrova {

// The molecule block of a Gaussian input as GaussView writes it, sections ended by blank lines
// (empty once trimmed):
//
//   %chk=mol.chk            link lines and route: the first section
//   # opt b3lyp/6-31g(d)
//
//   Title Card Required     the title, one line or several
//
//   0 1                     charge and multiplicity, passed over
//    C                      the rows, up to the next blank line
//    H  1  1.09
//    H  1  1.09  2  109.47
//    H  1  1.09  2  109.47  3  120.00  0
//
struct GjfScan {
  std::int64_t lineCount = 0;
  // The rows. A file that ends right after the charge line, or after the title's blank line, has
  // one row past its end (first > lineCount, no offset), which reads as an empty line. A block
  // whose rows run to the end of the file without a blank line after them is not found.
  std::optional<TableSpan> block;
};

// One pass over the input: counts its lines and finds the rows of its molecule block.
GjfScan findGjfZmatrixBlock(const std::string& path, ProgressFn progress = {});

// The cells of one split row: element, bond reference and length, angle reference and angle,
// torsion reference and torsion, last field, in columns 2, 3, 4, 6, 7, 9, 10 and 12, each only as
// far as the row has fields; texts unchanged. Columns 0, 1, 5, 8 and 11 stay empty.
ZmatrixRowCells gjfZmatrixRowCells(const FieldSplit& split);

}  // namespace kestrova
