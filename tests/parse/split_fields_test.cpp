/*
 * Checks how one text line is cut into fields and how an atom's label is made. A FieldSplit is
 * filled by SplitFields and can be reused for line after line, so what an earlier line leaves
 * behind matters as much as the split itself. Fields are counted from 1, and FieldCount marks
 * where the current line's texts stop.
 */
#include "parse/split_fields.h"

#include <gtest/gtest.h>

#include <vector>

#include "parse/elements.h"

namespace kestrova {
namespace {

// Slot 0 is skipped because fields count from 1, and the copy stops at FieldCount so texts of an
// earlier line stay out.
std::vector<std::string> fieldsOf(const FieldSplit& s) {
  return std::vector<std::string>(s.Fields.begin() + 1, s.Fields.begin() + 1 + s.FieldCount);
}

TEST(SplitFields, Cases) {
  using V = std::vector<std::string>;
  const std::string ideo = "\xE3\x80\x80";
  const struct {
    std::string line;
    V fields;
  } cases[] = {
      {"", {""}},
      {"     ", {""}},
      {"word", {"word"}},
      {"  word \t", {"word"}},
      {"a b", {"a", "b"}},
      {"a    b", {"a", "b"}},
      {"      1          6           0        0.000000    1.402720    0.000000",
       {"1", "6", "0", "0.000000", "1.402720", "0.000000"}},
      {"a " + ideo + "1.5", {"a", "1.5"}},         // a leading ideographic space goes
      {"a " + ideo + ideo + "1.5", {"a", "1.5"}},  // however many
      {"a " + ideo + " 1.5", {"a", "", "1.5"}},    // but a blank after it ends a field
      {"a " + ideo, {"a", ""}},
      {ideo + "a b", {ideo + "a", "b"}},              // but not from the first field
      {"a b" + ideo + "c", {"a", "b" + ideo + "c"}},  // and it never separates
      {"a\tb c", {"a\tb", "c"}},                      // a tab is no separator
      {"a\t b", {"a", "b"}},                          // but a tab before a blank ends a field
      {"SCF Done:  E(RB3LYP) =  -382.308302997     A.U. after   12 cycles",
       {"SCF", "Done:", "E(RB3LYP)", "=", "-382.308302997", "A.U.", "after", "12", "cycles"}},
  };
  // One object serves all cases, so each split must also reset the count; an empty line gives one
  // empty field, not none.
  FieldSplit s;
  for (const auto& c : cases) {
    SplitFields(c.line, s);
    EXPECT_EQ(fieldsOf(s), c.fields) << '"' << c.line << '"';
  }
}

TEST(SplitFields, FieldsBeyondTheCountKeepEarlierTextsButFieldReadsEmpty) {
  FieldSplit s;
  SplitFields("1 6 0 0.1 0.2 0.3", s);
  SplitFields("1 6 0.1 0.2 0.3", s);
  EXPECT_EQ(s.FieldCount, 5);
  // The second line has five fields, so slot 6 still holds the first line's text; field() checks
  // the count, direct access does not.
  EXPECT_EQ(s.Fields[6], "0.3");
  EXPECT_EQ(s.field(6), "");
}

TEST(SplitFields, KeepsAtMostOneHundredFields) {
  std::string line;
  // Each text equals its index, so slot 100 holding "100" shows that the surplus is dropped, not
  // joined to the last field.
  for (int i = 1; i <= 150; ++i) line += std::to_string(i) + " ";
  FieldSplit s;
  SplitFields(line, s);
  EXPECT_EQ(s.FieldCount, 100);
  EXPECT_EQ(s.Fields[100], "100");
}

TEST(AtomLabel, SymbolThenRow) {
  ElementSymbolTable symbols{};
  EXPECT_EQ(atomLabel(symbols, 6, 1), "1");  // not filled yet
  FillElementSymbols(symbols);
  const struct {
    // A number without a symbol, such as 0, -1, 115 or 121, leaves the row alone as the label.
    long long z, row;
    const char* label;
  } cases[] = {{6, 1, "C1"},     {1, 12, "H12"},  {87, 3, "Fr3"},  {110, 1, "Uun1"},
               {112, 2, "Uub2"}, {109, 5, "Mt5"}, {115, 4, "4"},   {0, 7, "7"},
               {-1, 2, "2"},     {121, 9, "9"},   {26, 10, "Fe10"}};
  for (const auto& c : cases) EXPECT_EQ(atomLabel(symbols, c.z, c.row), c.label);
}

}  // namespace
}  // namespace kestrova
