#pragma once

#include <cstdint>
#include <string_view>

#include "shell/coordinate_table.h"
#include "shell/string_grid.h"
#include "shell/working_state.h"

namespace kestrova {

// The steps every reader of a "Standard orientation:" table shares, whichever table it takes and
// whichever grid it fills.

// Atom i from one atom row (line `lineNo` of FileName): its atomic number and coordinates
// (angstrom) into the atom arrays, the coordinate texts as the log prints them into row i, and
// the atomic number into column 0 until labelOrientationRows replaces it.
void takeOrientationRow(WorkingState& s, StringGrid& g, int i, std::string_view line,
                        std::int64_t lineNo);

// Replaces the atomic numbers of rows 1..AtomCount by the labels C1, H2, ...
void labelOrientationRows(WorkingState& s, StringGrid& g);

}  // namespace kestrova
