#pragma once

#include <string>

#include "parse/atom_block.h"

namespace kestrova {

// A plain table of atom lines, one atom on every line of the file and nothing else, in the word
// layout of a Spartan PDB atom line:
//
//   HETATM    1  C1  UNK     1      -0.657   0.000   1.221  1.00  0.00           C
//
// The label is word 3; X, Y and Z (angstrom) are words 6, 7 and 8; further words are not read.
inline constexpr AtomColumns kCartesianTableColumns{3, 6};

// Counts the lines of the file: all of them are atom lines.
AtomBlockScan scanCartesianTable(const std::string& path, ProgressFn progress = {});

}  // namespace kestrova
