#pragma once

#include <string>
#include <string_view>

namespace kestrova {

// A coordinate of a labelled Cartesian file: five decimals, right-aligned in ten characters, never
// cut when longer.
std::string abcNumberField(double value);

// One line of a labelled Cartesian file (.abc): the label unpadded, then X, Y and Z in angstrom,
// each after one blank; CR LF at the end.
void appendAbcLine(std::string& out, std::string_view label, double x, double y, double z);

}  // namespace kestrova
