/*
 * Checks the splitting of a line into words and the picking of an atom's label and coordinates
 * from them. Words is refilled by each split and read by position from 1; atomTexts then takes the
 * label's position and that of X, with Y and Z in the two words after X. A line too short for its
 * columns ends in a MissingWordError.
 */
#include "parse/words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parse/atom_block.h"
#include "parse/errors.h"

namespace kestrova {
namespace {

using V = std::vector<std::string>;

// Copies the words into strings, so the result does not depend on the next split.
V wordsOf(const Words& w) {
  V out;
  for (int k = 1; k <= w.count(); ++k) out.emplace_back(w[k]);
  return out;
}

TEST(Words, OnlyTheBlankSeparates) {
  const struct {
    std::string line;
    V words;
  } cases[] = {
      {"", {}},
      {"   ", {}},
      {"a", {"a"}},
      {"   a  bb   c  ", {"a", "bb", "c"}},
      {"a\tb c", {"a\tb", "c"}},        // a tab belongs to its word
      {"a\t b", {"a\t", "b"}},          // even at its end
      {"\t", {"\t"}},                   // and a tab alone is a word
      {"1.0 2.0\r", {"1.0", "2.0\r"}},  // so is a stray CR
      {"HETATM12345  C1", {"HETATM12345", "C1"}},
  };
  Words w;
  for (const auto& c : cases) {
    w.split(c.line);
    EXPECT_EQ(wordsOf(w), c.words) << '"' << c.line << '"';
  }
  w.split("a b");
  EXPECT_EQ(w[0], "");
  EXPECT_EQ(w[3], "");  // beyond the last word: empty, never a word of an earlier line
}

TEST(AtomTexts, TakesTheColumnsOrNamesTheFirstMissingWord) {
  Words w;
  w.split("HETATM 1 C1 UNK A 1 1.5 2.5 3.5");
  // Word 3 is C1 and word 7 is 1.5, so Y and Z come from words 8 and 9.
  const AtomTexts t = atomTexts(w, AtomColumns{3, 7}, "f.pdb", 4);
  EXPECT_EQ(V({std::string(t.label), std::string(t.x), std::string(t.y), std::string(t.z)}),
            V({"C1", "1.5", "2.5", "3.5"}));

  const struct {
    std::string line;
    AtomColumns columns;
    std::string message;
  } cases[] = {
      {"HETATM 1 C1 UNK 1 1.5 2.5 3.5",
       {3, 7},
       "Cannot find word 9 (the Z coordinate) in f.pdb, line 4: the line has only 8 words."},
      {"C1 1.5 2.5 3.5",
       {3, 6},
       "Cannot find word 6 (the X coordinate) in f.pdb, line 4: the line has only 4 words."},
      {"property_flags:",
       {3, 6},
       "Cannot find word 3 (the label) in f.pdb, line 4: the line has only 1 word."},
      {"", {3, 6}, "Cannot find word 3 (the label) in f.pdb, line 4: the line has no words."},
      {"1 2 3 4 5",
       {6, 2},  // a label after the coordinates
       "Cannot find word 6 (the label) in f.pdb, line 4: the line has only 5 words."},
  };
  // The label is looked for first, then X, Y and Z. With x at 7 and eight words, 7 and 8 are found
  // and the message names word 9.
  for (const auto& c : cases) {
    w.split(c.line);
    try {
      atomTexts(w, c.columns, "f.pdb", 4);
      // Reached only when nothing was thrown; an exception of another type leaves the loop and
      // fails the test.
      ADD_FAILURE() << "no error for \"" << c.line << '"';
    } catch (const MissingWordError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
      EXPECT_EQ(e.line(), 4);
    }
  }
}

}  // namespace
}  // namespace kestrova
