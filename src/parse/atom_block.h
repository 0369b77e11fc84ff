#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "parse/line_reader.h"
#include "parse/words.h"

namespace kestrova {

// Where an atom line of a structure file holds its label and its coordinates: word positions
// from 1. Y and Z are the two words after X.
struct AtomColumns {
  int label = 3;
  int x = 6;
};

// The atom lines of a structure file: lines first to last, the first beginning at byte
// firstOffset, so that the reading pass starts right there.
struct AtomBlock {
  std::int64_t first = 1;
  std::int64_t last = 0;
  std::uint64_t firstOffset = 0;
  AtomColumns columns;
  std::int64_t rows() const { return last - first + 1; }
};

// What the finding pass of a structure reader leaves: the number of lines of the file and its
// atom lines, if the file has them.
struct AtomBlockScan {
  std::int64_t lineCount = 0;
  std::optional<AtomBlock> block;
};

// Reads the rest of the file and gives its number of lines.
std::int64_t countRemainingLines(LineReader& reader);

// The texts of one atom line, already split into words. Throws MissingWordError naming the file,
// the line and the first word it lacks.
struct AtomTexts {
  std::string_view label;  // untrimmed: a tab or another control byte may end it
  std::string_view x, y, z;
};
AtomTexts atomTexts(const Words& words, AtomColumns columns, const std::string& file,
                    std::int64_t line);

}  // namespace kestrova
