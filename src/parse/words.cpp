#include "parse/words.h"

namespace kestrova {

void Words::split(std::string_view line) {
  m_words.clear();
  std::size_t k = 0;
  const std::size_t n = line.size();
  while (k < n) {
    while (k < n && line[k] == ' ') ++k;
    const std::size_t from = k;
    while (k < n && line[k] != ' ') ++k;
    if (k > from) m_words.push_back(line.substr(from, k - from));
  }
}

}  // namespace kestrova
