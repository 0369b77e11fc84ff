#pragma once

#include <string>
#include <string_view>

namespace kestrova {

// One line of the file of a chosen cycle's geometry (NAME_opt_N.abc): the label, then the X, Y
// and Z texts exactly as the log prints them (angstrom), five blanks before each; CR LF at the end.
void appendChosenCycleLine(std::string& out, std::string_view label, std::string_view x,
                           std::string_view y, std::string_view z);

}  // namespace kestrova
