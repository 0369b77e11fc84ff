#pragma once

#include <cstdint>

#include "shell/app.h"

namespace kestrova {

// Gives AtomLabels, AtomicNumbers, AtomX, AtomY and AtomZ room for AtomCount atoms from index 1.
// Entries that existed keep their values. The room is taken as atoms are stored (ensureAtomSlot),
// not up front: a command that counts a file's lines as atoms and then stops at the first line
// must not reserve memory for every line of a multi-gigabyte file.
void sizeAtomArrays(WorkingState& s);

// Makes sure atom i has its entries in the atom arrays (i from 1 to AtomCount).
void ensureAtomSlot(WorkingState& s, std::int64_t i);

// Row 0 of a coordinate table: "Label", "X (A)", "Y (A)", "Z (A)".
void writeCoordinateHeaders(StringGrid& g);

// Blanks StringGrid1, sizes it for `atoms` rows under the header row and writes the headers of the
// coordinate table. Throws when the table could not be shown (over two thousand million rows).
void prepareCoordinateTable(App& app, std::int64_t atoms);

}  // namespace kestrova
