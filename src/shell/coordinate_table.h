#pragma once

#include <cstdint>

#include "shell/app.h"

namespace kestrova {

// Gives AtomLabels, AtomicNumbers, AtomX, AtomY and AtomZ room for AtomCount + 10 entries from
// index 1; entries that existed keep their values.
void sizeAtomArrays(WorkingState& s);

// Blanks StringGrid1, sizes it for `atoms` rows under the header row and writes the headers of the
// coordinate table ("Label", "X (A)", "Y (A)", "Z (A)").
void prepareCoordinateTable(App& app, std::int64_t atoms);

}  // namespace kestrova
