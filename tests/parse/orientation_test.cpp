#include "parse/orientation.h"

#include <gtest/gtest.h>

#include "support/test_files.h"

namespace kestrova {
namespace {

using test::TempDir;

const std::string kHeading = "                         Standard orientation:\n";
const std::string kRule =
    " ---------------------------------------------------------------------\n";
const std::string kHeads =
    " Center     Atomic      Atomic             Coordinates (Angstroms)\n"
    " Number     Number       Type             X           Y           Z\n";

std::string atom(int i) {
  return "      " + std::to_string(i) + "          1           0        0.000000    0.000000    " +
         std::to_string(i) + ".000000\n";
}

// Heading, rule, column headings and rule: the five lines before the first atom row.
std::string tableHead() {
  return kHeading + kRule + kHeads + kRule;
}
std::string table(int atoms) {
  std::string t = tableHead();
  for (int i = 1; i <= atoms; ++i) t += atom(i);
  return t + kRule;
}
std::string lines(int n) {
  std::string t;
  for (int i = 0; i < n; ++i) t += " Rotational constants (GHZ):    814.0 435.0 283.0\n";
  return t;
}

struct Expect {
  std::int64_t first = 0;  // 0: no table
  std::int64_t last = 0;
};

// The last table is the last one a scan from the first line reaches, a table's own lines being
// passed over: a heading inside another table is not a heading, and a table the log ends inside
// does not count.
TEST(LastStandardOrientation, IsTheLastTableAScanFromTheStartReaches) {
  const struct {
    const char* what;
    std::string text;
    Expect expect;
  } cases[] = {
      {"two tables", lines(2) + table(3) + lines(4) + table(2) + lines(3), {21, 22}},
      {"no heading", lines(5), {}},
      {"the only table unfinished", lines(1) + tableHead() + atom(1), {}},
      {"the last table unfinished",
       table(1) + table(2) + lines(1) + tableHead() + atom(1) + atom(2),
       {13, 14}},
      {"the log ends among the lines before the rows", table(1) + kHeading + kRule, {6, 6}},
      {"a heading among the lines before the rows",
       table(1) + lines(1) + kHeading + kHeading + kHeads + kRule + atom(1) + kRule + lines(1),
       {14, 14}},
      // The heading is the second row; the rule after it closes the table.
      {"a heading among the rows", table(1) + tableHead() + atom(1) + table(2), {13, 14}},
      // The second heading stands in the first table, whose rule comes before the third heading:
      // the third is reached although the table of the heading before it would reach past it.
      {"a heading in a table before a reached one",
       tableHead() + atom(1) + kHeading + atom(2) + kRule + lines(1) + table(2),
       {16, 17}},
      // The table before the unfinished one belongs to a heading that stands in the first table.
      {"unfinished after a table that is not reached",
       tableHead() + atom(1) + kHeading + kRule + lines(4) + atom(2) + kRule + lines(1) +
           tableHead() + atom(1),
       {6, 7}},
      {"unfinished after a heading that stands in a table",
       tableHead() + atom(1) + kHeading + kRule + lines(1) + tableHead() + atom(1),
       {6, 7}},
  };
  TempDir dir;
  for (const auto& c : cases) {
    for (bool crlf : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (crlf ? " (CR LF)" : ""));
      const std::string path = dir.file("t.log");
      test::writeBytes(path, crlf ? test::toCrLf(c.text) : c.text);
      const LastTableScan scan = findLastStandardOrientation(path);
      ASSERT_EQ(scan.table.has_value(), c.expect.first != 0);
      if (!scan.table) continue;
      // A table found from the end is numbered when a message needs it.
      TableSpan table = *scan.table;
      numberLines(path, table);
      EXPECT_EQ(table.first, c.expect.first);
      EXPECT_EQ(table.last, c.expect.last);
      EXPECT_EQ(table.firstOffset, scan.table->firstOffset);
      LineReader r(path, scan.table->firstOffset, scan.table->first);
      EXPECT_EQ(r.nextOrEmpty(), std::string_view(atom(1)).substr(0, atom(1).size() - 1));
    }
  }
}

}  // namespace
}  // namespace kestrova
