#include "output/zmatrix_writer.h"

#include "parse/numbers.h"

namespace kestrova {

namespace {

constexpr std::string_view kGap = "     ";  // between the items of an atom line
constexpr std::string_view kEol = "\r\n";

}  // namespace

std::string zmatrixInputText(int rows, const ZmatrixCellFn& cell) {
  std::string out;
  // C
  // H     1     R2
  // H     1     R3     2     A3
  // H     1     R4     2     A4     3     D4
  out.append(cell(2, 1)).append(kEol);
  for (int r = 2; r <= rows; ++r) {
    const std::string n = formatInt(r);
    out.append(cell(2, r)).append(kGap).append(cell(3, r)).append(kGap).append("R").append(n);
    if (r >= 3) out.append(kGap).append(cell(6, r)).append(kGap).append("A").append(n);
    if (r >= 4) out.append(kGap).append(cell(9, r)).append(kGap).append("D").append(n);
    out.append(kEol);
  }
  out.append("      Variables:").append(kEol);
  // R2=1.090000: all bond lengths first, then all angles, then all torsions.
  const auto assignments = [&](std::string_view name, int firstRow, int column) {
    for (int r = firstRow; r <= rows; ++r)
      out.append(name).append(formatInt(r)).append("=").append(cell(column, r)).append(kEol);
  };
  assignments("R", 2, 4);
  assignments("A", 3, 7);
  assignments("D", 4, 10);
  for (int i = 0; i < 7; ++i) out.append(kEol);
  return out;
}

}  // namespace kestrova
