#pragma once

#include <string>
#include <string_view>

#include "parse/atom_block.h"
#include "parse/text.h"

namespace kestrova {

// The atom records of a PDB or ENT file that the structure readers take: the first unbroken run
// of HETATM records. The record keyword is the first six bytes, trimmed, so a record begins with
// "HETATM" in its first column; ATOM records are never read as atoms. Fields are counted as words
// (only blanks separate), not by the fixed columns of the format:
//
//   HETATM    1  C1  UNK     1      -0.657   0.000   1.221  1.00  0.00           C   (Spartan)
//   HETATM    1  N19 00T A   1      -2.126  -2.241  -0.764  1.00 10.00           N   (Mercury)
//
// The label is word 3; X, Y and Z (angstrom) are words 6 to 8 in a Spartan file and words 7 to 9
// in a Mercury file, whose records carry a chain identifier.
inline constexpr AtomColumns kSpartanPdbColumns{3, 6};
inline constexpr AtomColumns kMercuryPdbColumns{3, 7};

inline bool isHetatmRecord(std::string_view line) {
  return trimmedPrefixIs(line, 6, "HETATM");
}

// One pass: counts the lines and finds the first run of HETATM records. A run that reaches the
// end of the file is whole: many files end without an END record.
AtomBlockScan scanHetatmRun(const std::string& path, AtomColumns columns, ProgressFn progress = {});

}  // namespace kestrova
