#include <gtest/gtest.h>

#include "parse/log_zmatrix.h"
#include "support/test_files.h"

namespace kestrova {
namespace {

using test::TempDir;

const std::string kHeading = "                           Z-MATRIX (ANGSTROMS AND DEGREES)\n";
const std::string kTitles =
    "   CD    Cent   Atom    N1       Length/X        N2       Alpha/Y        N3        Beta/Z\n";
const std::string kRule = " -----------------------------------------------------------------\n";

std::string row(int i) {
  return "      " + std::to_string(i) + "      " + std::to_string(i) + "  C\n";
}
// Heading, column titles and rule: the three lines before the first atom row.
std::string tableHead() {
  return kHeading + kTitles + kRule;
}
std::string table(int atoms) {
  std::string t = tableHead();
  for (int i = 1; i <= atoms; ++i) t += row(i);
  return t + kRule;
}
std::string lines(int n) {
  std::string t;
  for (int i = 0; i < n; ++i) t += " Variable       Old X    -DE/DX   Delta X\n";
  return t;
}

struct Expect {
  std::int64_t first = 0;  // 0: no table
  std::int64_t last = 0;
  bool closingMissing = false;
};

// The last table is the last one a scan from the first line closes: a heading starts a new table
// even inside one that is still open, the three lines after a heading are passed over, and a table
// the log ends inside does not count. The closing-line flag tells a log with headings but no
// complete table, or one without any rule line, from a log that merely has no heading.
TEST(LastZmatrixTable, IsTheLastTableAScanFromTheStartCloses) {
  const struct {
    const char* what;
    std::string text;
    Expect expect;
  } cases[] = {
      {"two tables", table(1) + lines(2) + table(2) + lines(1), {11, 12}},
      {"no heading, a rule", lines(2) + kRule + lines(1), {}},
      {"no heading, no rule", lines(3), {0, 0, true}},
      {"the only table unfinished", lines(1) + tableHead() + row(1), {0, 0, true}},
      {"the last table unfinished", table(1) + table(2) + tableHead() + row(1), {9, 10}},
      {"the log ends among the lines before the rows", table(1) + kHeading + kTitles, {4, 4}},
      // The second heading is passed over as the first one's column titles.
      {"a heading among the lines before the rows",
       table(1) + kHeading + kHeading + kRule + row(1) + kRule + lines(1),
       {9, 9}},
      {"a heading among the rows starts a new table",
       tableHead() + row(1) + kHeading + kTitles + kRule + row(1) + kRule,
       {8, 8}},
      {"unfinished after a table that never closed",
       table(1) + tableHead() + row(1) + tableHead() + row(1),
       {4, 4}},
      {"unfinished after a heading passed over as column titles",
       table(1) + kHeading + kHeading + kRule + row(1) + kRule + lines(1) + tableHead() + row(1),
       {9, 9}},
  };
  TempDir dir;
  for (const auto& c : cases) {
    for (bool crlf : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (crlf ? " (CR LF)" : ""));
      const std::string path = dir.file("t.log");
      test::writeBytes(path, crlf ? test::toCrLf(c.text) : c.text);
      const ZmatrixScan scan = findLastZmatrixTable(path);
      EXPECT_EQ(scan.closingMissing, c.expect.closingMissing);
      ASSERT_EQ(scan.table.has_value(), c.expect.first != 0);
      if (!scan.table) continue;
      // A table found from the end is numbered when a message needs it.
      TableSpan table = *scan.table;
      numberLines(path, table);
      EXPECT_EQ(table.first, c.expect.first);
      EXPECT_EQ(table.last, c.expect.last);
      EXPECT_EQ(table.firstOffset, scan.table->firstOffset);
      LineReader r(path, scan.table->firstOffset, scan.table->first);
      EXPECT_EQ(r.nextOrEmpty(), std::string_view(row(1)).substr(0, row(1).size() - 1));
    }
  }
}

}  // namespace
}  // namespace kestrova
