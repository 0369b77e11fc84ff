/*
 * Helpers for structure readers: one runs a reader to its end for the line count, the other picks
 * label and coordinates from a split line.
 */
#include "parse/atom_block.h"

#include "parse/errors.h"

namespace kestrova {

std::int64_t countRemainingLines(LineReader& reader) {
  std::string_view line;
  while (reader.next(line)) {
  }
  return reader.lineNumber();
}

AtomTexts atomTexts(const Words& words, AtomColumns columns, const std::string& file,
                    std::int64_t line) {
  const struct {
    int word;
    const char* what;
  } wanted[] = {{columns.label, "the label"},
                {columns.x, "the X coordinate"},
                {columns.x + 1, "the Y coordinate"},
                {columns.x + 2, "the Z coordinate"}};
  // Checked before any word is taken: with X at word 6, a seven-word line fails on Z, word 8.
  for (const auto& w : wanted)
    if (w.word > words.count()) throw MissingWordError(w.word, w.what, words.count(), file, line);
  return {words[columns.label], words[columns.x], words[columns.x + 1], words[columns.x + 2]};
}

}  // namespace kestrova
