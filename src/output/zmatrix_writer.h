#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace kestrova {

// The text of a Z-matrix input (.com) from the rows of a Z-matrix grid: one line per atom naming
// its reference atoms and its variables R, A and D followed by the row number, a "Variables:"
// line, every R, then every A, then every D assignment, and seven empty lines. Cell texts are
// written as they stand; every line ends with CR LF.
//
// `rows` is the number of atom rows; `cell(column, row)` gives a cell of the grid (rows from 1;
// line 1 is written even without rows):
// columns 2 (atom), 3 (bond reference), 4 (bond length, angstrom), 6 (angle reference), 7 (angle,
// degrees), 9 (torsion reference) and 10 (torsion, degrees) are written.
using ZmatrixCellFn = std::function<std::string_view(int column, int row)>;
std::string zmatrixInputText(int rows, const ZmatrixCellFn& cell);

}  // namespace kestrova
