#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "parse/atom_block.h"

namespace kestrova {

// The atom table of a CSF structure file:
//
//   ID dflag sym anum chrg xyz_coordinates
//   1 0x7052 O 8 -0.33 0.000000 0.000000 0.117901
//   2 0x7052 H 1 0.165 0.000000 0.757854 -0.471604
//   property_flags:
//
// The header's first nine bytes, trimmed, are "ID dflag"; among its words from the second on,
// "sym" gives the position of the label and "xyz_coordinates" that of X (the last occurrence of
// each counts). The line after the header is always an atom line; the atom lines end before the
// next line that begins with "property_flags:" in its first column.

// The label and X positions a header line gives, or nullopt when the line is no header or names
// only one of "sym" and "xyz_coordinates" (such a line is passed over like any other).
std::optional<AtomColumns> csfHeaderColumns(std::string_view line, Words& words);

inline bool isCsfTableEnd(std::string_view line) {
  return line.substr(0, 15) == "property_flags:";
}

// One pass: counts the lines and finds the first atom table. No block when the file has no
// header, ends right after it, or has no end line after its first atom line.
AtomBlockScan scanCsfAtomTable(const std::string& path, ProgressFn progress = {});

}  // namespace kestrova
