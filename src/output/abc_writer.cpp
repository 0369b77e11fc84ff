/*
 * Pads each fixed-decimal coordinate to its column and adds a blank before it, so that even an
 * overlong number stays apart from its neighbour.
 */
#include "output/abc_writer.h"

#include "parse/numbers.h"

namespace kestrova {

std::string abcNumberField(double value) {
  std::string s = formatFixedDecimal(value, 5);
  if (s.size() < 10) s.insert(0, 10 - s.size(), ' ');
  return s;
}

void appendAbcLine(std::string& out, std::string_view label, double x, double y, double z) {
  out.append(label);
  for (double v : {x, y, z}) {
    out += ' ';
    out += abcNumberField(v);
  }
  out += "\r\n";
}

}  // namespace kestrova
