#pragma once

#include <string_view>
#include <vector>

namespace kestrova {

// The words of one line as the structure-file readers count them: runs of bytes other than the
// blank (0x20), numbered from 1 along the line. Only the blank separates: a tab, a stray CR or any
// other byte belongs to its word, and blanks before the first word change nothing. Words are views
// into the line split last; the storage is kept from line to line, so splitting allocates nothing
// once the widest line has been seen.
class Words {
 public:
  void split(std::string_view line);

  int count() const { return static_cast<int>(m_words.size()); }
  // Word k (from 1), or the empty text when the line has fewer words; no word is ever empty, so
  // empty means missing.
  std::string_view operator[](int k) const {
    return k >= 1 && k <= count() ? m_words[static_cast<std::size_t>(k - 1)] : std::string_view();
  }

 private:
  std::vector<std::string_view> m_words;
};

}  // namespace kestrova
