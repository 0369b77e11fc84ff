#include <gtest/gtest.h>

#include <vector>

#include "parse/gjf_zmatrix.h"
#include "parse/log_zmatrix.h"

namespace kestrova {
namespace {

using Row = std::vector<std::string>;

Row cellsOf(ZmatrixRowCells (*place)(const FieldSplit&), std::string_view line) {
  FieldSplit split;
  // A longer row split first: the cells must come from this line alone.
  SplitFields("a b c d e f g h i j k l m n o p", split);
  SplitFields(line, split);
  const ZmatrixRowCells cells = place(split);
  return Row(cells.begin(), cells.end());
}

struct RowCase {
  const char* line;
  Row cells;
};

template <std::size_t N>
void expectCells(ZmatrixRowCells (*place)(const FieldSplit&), const RowCase (&cases)[N]) {
  for (const RowCase& c : cases) EXPECT_EQ(cellsOf(place, c.line), c.cells) << c.line;
}

TEST(LogZmatrixRow, FieldsGoToTheirColumnsWithoutTheirClosingParenthesis) {
  const RowCase cases[] = {
      {"      1      1  C ", {"1", "1", "C", "", "", "", "", "", "", "", "", "", ""}},
      {"      2      2  C        1   1.525170(     1)",
       {"2", "2", "C", "1", "1.525170", "1", "", "", "", "", "", "", ""}},
      {"      4      4  H        2   1.087890(     3)      1  109.984(    17)      3  119.735(    "
       "30)      0",
       {"4", "4", "H", "2", "1.087890", "3", "1", "109.984", "17", "3", "119.735", "30", "0"}},
      // The narrow layout of Gaussian 03, a value without its leading zero.
      {"   5   4  H     1   1.088385(  4)   2  108.525(  9)   3     .000( 13)   0",
       {"5", "4", "H", "1", "1.088385", "4", "2", "108.525", "9", "3", ".000", "13", "0"}},
      // Only one parenthesis, and only at the end.
      {"7 7 N 1 1.0(( 2)) 2 (90.0 3",
       {"7", "7", "N", "1", "1.0(", "2)", "2", "(90.0", "3", "", "", "", ""}},
      // A number and an element alone: the element in the atom column, nothing else placed.
      {"   3   Cl(", {"3", "", "Cl(", "", "", "", "", "", "", "", "", "", ""}},
      // Nothing beyond the thirteenth column.
      {"1 2 C 4 5 6 7 8 9 10 11 12 13 14 15",
       {"1", "2", "C", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13"}},
      {"", {"", "", "", "", "", "", "", "", "", "", "", "", ""}},
  };
  expectCells(logZmatrixRowCells, cases);
}

TEST(LogZmatrixRow, ADummyAtomWithoutCentreNumberKeepsItsElementInTheAtomColumn) {
  const RowCase cases[] = {
      {"      2         X        1   1.000000(     1)",
       {"2", "", "X", "1", "1.000000", "1", "", "", "", "", "", "", ""}},
      {"   3      X     2   1.000000(  2)   1   90.000(  7)",
       {"3", "", "X", "2", "1.000000", "2", "1", "90.000", "7", "", "", "", ""}},
      // A full row of a dummy atom has a field less; the last field still lands in column 12.
      {"   6      X     1   1.0(  5)   2   90.0(  9)   3  180.0( 12)   0",
       {"6", "", "X", "1", "1.0", "5", "2", "90.0", "9", "3", "180.0", "12", "0"}},
  };
  expectCells(logZmatrixRowCells, cases);
}

TEST(LogZmatrixRow, AValueGluedToItsVariableNumberIsPartedSoLaterFieldsKeepTheirColumns) {
  const RowCase cases[] = {
      {" 340 300  H   298   1.088385(999) 297  108.525(1000) 296 -120.000(1001)   0",
       {"340", "300", "H", "298", "1.088385", "999", "297", "108.525", "1000", "296", "-120.000",
        "1001", "0"}},
      {"  40      X     1   1.000000(999)   2   90.000(1000)",
       {"40", "", "X", "1", "1.000000", "999", "2", "90.000", "1000", "", "", "", ""}},
      // Not a variable number between the parentheses: one field, as any other.
      {"9 9 H 1 1.5(x) 2 (12) 3 4(5",
       {"9", "9", "H", "1", "1.5(x", "2", "(12", "3", "4(5", "", "", "", ""}},
  };
  expectCells(logZmatrixRowCells, cases);
}

TEST(GjfZmatrixRow, FieldsGoToTheAtomReferenceAndValueColumnsUnchanged) {
  const RowCase cases[] = {
      {" C", {"", "", "C", "", "", "", "", "", "", "", "", "", ""}},
      {"\tH 1 0.956", {"", "", "H", "1", "0.956", "", "", "", "", "", "", "", ""}},
      {" N                  1    2.66020583    2  108.42055787    3 -170.21521616    0 L H",
       {"", "", "N", "1", "2.66020583", "", "2", "108.42055787", "", "3", "-170.21521616", "",
        "0"}},
      // Parentheses stay; a Cartesian row lands in the reference and value columns all the same.
      {"C(Frag=1) 0 1.0( 2.0)",
       {"", "", "C(Frag=1)", "0", "1.0(", "", "2.0)", "", "", "", "", "", ""}},
      {"", {"", "", "", "", "", "", "", "", "", "", "", "", ""}},
  };
  expectCells(gjfZmatrixRowCells, cases);
}

}  // namespace
}  // namespace kestrova
