#include "output/zmatrix_writer.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace kestrova {
namespace {

// Cells by (column, row); a cell not given is empty.
using Cells = std::map<std::pair<int, int>, std::string>;

std::string textOf(int rows, const Cells& cells) {
  return zmatrixInputText(rows, [&cells](int column, int row) -> std::string_view {
    const auto it = cells.find({column, row});
    return it == cells.end() ? std::string_view() : std::string_view(it->second);
  });
}

const std::string kSevenEmptyLines = "\r\n\r\n\r\n\r\n\r\n\r\n\r\n";

// Methane-like rows: C; H bonded to 1; H bonded to 1 with angle to 2; H with torsion to 3. The
// columns that the file does not use (0, 1, 5, 8, 11, 12) hold texts that must not appear.
const Cells kFourAtoms = {
    {{0, 1}, "1"},  {{1, 1}, "1"},       {{2, 1}, "C"}, {{2, 2}, "H"},
    {{3, 2}, "1"},  {{4, 2}, "1.0900"},  {{5, 2}, "1"}, {{2, 3}, "H"},
    {{3, 3}, "1"},  {{4, 3}, "1.0899"},  {{6, 3}, "2"}, {{7, 3}, "109.4710"},
    {{8, 3}, "5"},  {{2, 4}, "H"},       {{3, 4}, "1"}, {{4, 4}, " 1.09 "},
    {{6, 4}, "2"},  {{7, 4}, "109.471"}, {{9, 4}, "3"}, {{10, 4}, "-120.000"},
    {{11, 4}, "9"}, {{12, 4}, "0"},
};

TEST(ZmatrixInputText, LinesGrowWithTheRowCount) {
  const struct {
    int rows;
    std::string text;
  } cases[] = {
      {1, "C\r\n      Variables:\r\n" + kSevenEmptyLines},
      {2, "C\r\nH     1     R2\r\n      Variables:\r\nR2=1.0900\r\n" + kSevenEmptyLines},
      {3,
       "C\r\nH     1     R2\r\nH     1     R3     2     A3\r\n      Variables:\r\n"
       "R2=1.0900\r\nR3=1.0899\r\nA3=109.4710\r\n" +
           kSevenEmptyLines},
      // All R assignments first, then the A's, then the D's; texts exactly as in the cells,
      // blanks and trailing zeros included.
      {4,
       "C\r\nH     1     R2\r\nH     1     R3     2     A3\r\n"
       "H     1     R4     2     A4     3     D4\r\n      Variables:\r\n"
       "R2=1.0900\r\nR3=1.0899\r\nR4= 1.09 \r\nA3=109.4710\r\nA4=109.471\r\nD4=-120.000\r\n" +
           kSevenEmptyLines},
  };
  for (const auto& c : cases) EXPECT_EQ(textOf(c.rows, kFourAtoms), c.text) << c.rows << " rows";
}

TEST(ZmatrixInputText, EmptyCellsLeaveOnlyTheFixedPiecesAndRowNumbersGoOnPastNine) {
  EXPECT_EQ(
      textOf(4, {}),
      "\r\n          R2\r\n          R3          A3\r\n          R4          A4          D4\r\n"
      "      Variables:\r\nR2=\r\nR3=\r\nR4=\r\nA3=\r\nA4=\r\nD4=\r\n" +
          kSevenEmptyLines);
  const std::string eleven = textOf(11, {{{2, 11}, "Cl"}, {{10, 11}, "180.0"}});
  EXPECT_NE(eleven.find("\r\nCl          R11          A11          D11\r\n"), std::string::npos);
  EXPECT_NE(eleven.find("\r\nD10=\r\nD11=180.0\r\n\r\n"), std::string::npos);
}

}  // namespace
}  // namespace kestrova
