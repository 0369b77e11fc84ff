#pragma once

#include <cstddef>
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

// Which bytes end a word for quickWords.
enum class WordBreak {
  // Every byte up to 0x20: the blank, the tab, a stray CR and the other control bytes.
  BlankOrControl,
  // The blank only, as Words and SplitFields count on a line of plain text; a line holding a byte
  // below 0x20 or from 0x80 on is refused, for the caller to split it the slow way.
  BlankInPlainText,
};

// The first `max` words of `line` into out[0..], looked at 64 bytes at a time as masks of its
// bytes: a word then costs a few bit operations rather than a test of each of its bytes. The words
// after the max-th are not looked for. Returns how many were stored, or -1 for a line the rule
// refuses. Log tables hold millions of lines: this is the splitter of their hot paths.
int quickWords(std::string_view line, std::string_view* out, int max, WordBreak rule);

}  // namespace kestrova
