#pragma once

#include <string>
#include <vector>

namespace kestrova::test {

// The bytes of a Z-matrix input with these lines: each ends with CR LF, and seven empty lines
// close the file.
inline std::string zmatrixFile(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  for (int i = 0; i < 7; ++i) out += "\r\n";
  return out;
}

}  // namespace kestrova::test
