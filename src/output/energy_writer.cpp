/*
 * Joins four column texts unchanged; an empty one in the middle leaves ten blanks in a row.
 */
#include "output/energy_writer.h"

namespace kestrova {

void appendEnergyLine(std::string& out, std::string_view c0, std::string_view c1,
                      std::string_view c2, std::string_view c3) {
  constexpr std::string_view kGap = "     ";
  out.append(c0).append(kGap).append(c1).append(kGap).append(c2).append(kGap).append(c3);
  out += "\r\n";
}

}  // namespace kestrova
