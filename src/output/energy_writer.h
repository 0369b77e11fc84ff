#pragma once

#include <string>
#include <string_view>

namespace kestrova {

// One line of an energy table file (.energy): the texts of columns 0 to 3 of a table row, as they
// stand, with five blanks between them (also beside an empty text), then CR LF.
void appendEnergyLine(std::string& out, std::string_view c0, std::string_view c1,
                      std::string_view c2, std::string_view c3);

}  // namespace kestrova
