/*
 * Joins four texts without parsing or rounding them, so the digits in the file are the ones handed
 * in.
 */
#include "output/cycle_abc_writer.h"

namespace kestrova {

void appendChosenCycleLine(std::string& out, std::string_view label, std::string_view x,
                           std::string_view y, std::string_view z) {
  constexpr std::string_view kGap = "     ";
  out.append(label).append(kGap).append(x).append(kGap).append(y).append(kGap).append(z);
  out.append("\r\n");
}

}  // namespace kestrova
