// The finding passes of the CSF and PDB readers: which lines are atom lines, with which columns,
// and the line count, in one pass over the file.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "parse/csf.h"
#include "parse/pdb.h"
#include "support/test_files.h"

namespace kestrova {
namespace {

// Flat copy of what a scan found, so that one comparison covers it all. The line numbers count
// from 1 and include both ends; label and x are word positions within an atom line.
struct Block {
  std::int64_t first, last;
  int label, x;
  bool operator==(const Block&) const = default;
};

// The byte offset is left out here because it differs between the two line-end forms of a text;
// runCases checks it separately.
std::optional<Block> blockOf(const AtomBlockScan& s) {
  if (!s.block) return std::nullopt;
  return Block{s.block->first, s.block->last, s.block->columns.label, s.block->columns.x};
}

// The empty case must return first, since reading through an empty optional is undefined.
std::ostream& operator<<(std::ostream& o, const std::optional<Block>& b) {
  if (!b) return o << "no block";
  return o << "lines " << b->first << "-" << b->last << ", label " << b->label << ", x " << b->x;
}

struct Case {
  const char* name;
  std::string text;
  std::optional<Block> block;
  std::int64_t lines;
};

// Byte offset of line n (from 1) of a text.
std::uint64_t offsetOfLine(const std::string& text, std::int64_t n) {
  std::size_t at = 0;
  for (std::int64_t k = 1; k < n; ++k) at = text.find('\n', at) + 1;
  return at;
}

// Runs each case with LF and with CR LF line ends, and expects the same block and line count from
// both. The scan is a callable taking a path, which lets the PDB test bind its columns in a
// lambda.
template <typename Scan>
void runCases(const std::vector<Case>& cases, Scan scan) {
  test::TempDir dir;
  for (const Case& c : cases) {
    for (const std::string& text : {c.text, test::toCrLf(c.text)}) {
      const std::string path = dir.file("in");
      test::writeBytes(path, text);
      const AtomBlockScan s = scan(path);
      EXPECT_EQ(blockOf(s), c.block) << c.name;
      // Checked even when no block is expected: the count must cover the whole file whether or not
      // a table was found.
      EXPECT_EQ(s.lineCount, c.lines) << c.name;
      if (s.block) {  // the reading pass starts at this byte
        EXPECT_EQ(s.block->firstOffset, offsetOfLine(text, s.block->first)) << c.name;
      }
    }
  }
}

// Here sym is word 3 and xyz_coordinates word 6, which is where the label 3 and x 6 in most
// expected blocks come from.
const std::string kHeader = "ID dflag sym anum chrg xyz_coordinates\n";
const std::string kAtom = "1 0x7052 O 8 -0.33 0.0 0.0 0.1\n";
const std::string kEnd = "property_flags:\n";

TEST(CsfHeaderColumns, PositionsOfSymAndXyzCoordinates) {
  const struct {
    std::string line;
    // The pair is the position of sym, then that of xyz_coordinates, whatever their order in the
    // line: "ID dflag xyz_coordinates sym" gives 4 and 3.
    std::optional<std::pair<int, int>> columns;
  } cases[] = {
      {"ID dflag sym anum chrg xyz_coordinates", {{3, 6}}},
      {" ID dflag sym anum chrg xyz_coordinates", {{3, 6}}},       // one blank before: a header
      {"  ID dflag sym anum chrg xyz_coordinates", std::nullopt},  // two: no header
      {"\tID dflag xyz_coordinates sym", {{4, 3}}},
      {"ID dflag sym xyz_coordinates sym\t", {{5, 4}}},  // the last occurrence, trimmed
      {"ID dflag xyz_coordinates   sym xyz_coordinates", {{4, 5}}},
      {"ID dflag sym anum chrg", std::nullopt},  // only one of the two is passed over
      {"ID dflag anum xyz_coordinates", std::nullopt},
      {"ID dflag", std::nullopt},
      {"ID  dflag sym xyz_coordinates", std::nullopt},  // the first nine bytes must match
      {"ID dflagsym xyz_coordinates", std::nullopt},
      {"id dflag sym xyz_coordinates", std::nullopt},
      {"ID dflag SYM xyz_coordinates", std::nullopt},
  };
  Words w;
  for (const auto& c : cases) {
    const auto got = csfHeaderColumns(c.line, w);
    // Must be an ASSERT: it ends the test on a mismatch, so the expected pair read below is known
    // to exist.
    ASSERT_EQ(got.has_value(), c.columns.has_value()) << '"' << c.line << '"';
    if (got) {
      EXPECT_EQ(std::make_pair(got->label, got->x), *c.columns) << '"' << c.line << '"';
    }
  }
}

TEST(ScanCsfAtomTable, FindsTheFirstTableAndItsEnd) {
  runCases(
      {
          {"two atoms", "title\n" + kHeader + kAtom + kAtom + kEnd + "more\n", Block{3, 4, 3, 6},
           6},
          {"a partial header is passed over",
           "ID dflag sym anum\n" + kAtom + kEnd + " ID dflag xyz_coordinates q sym\n" + kAtom +
               kEnd,
           Block{5, 5, 5, 3}, 6},
          {"the end line right after the header is an atom line", kHeader + kEnd + kAtom + kEnd,
           Block{2, 3, 3, 6}, 4},
          {"an end line must begin in column 1", kHeader + kAtom + " " + kEnd + kAtom + kEnd,
           Block{2, 4, 3, 6}, 5},
          {"two tables: the first", kHeader + kAtom + kEnd + kHeader + kAtom + kAtom + kEnd,
           Block{2, 2, 3, 6}, 7},
          {"no end line", kHeader + kAtom + kAtom, std::nullopt, 3},
          {"the only end line is the first atom line", kHeader + kEnd, std::nullopt, 2},
          {"the header is the last line", "x\n" + kHeader, std::nullopt, 2},
          {"the header is the last line, without a line end",
           "x\nID dflag sym anum chrg xyz_coordinates", std::nullopt, 2},
          {"no full header", "ID dflag sym\n" + kAtom + kEnd, std::nullopt, 3},
          {"an empty file", "", std::nullopt, 0},
      },
      [](const std::string& path) { return scanCsfAtomTable(path); });
}

// Words 1 to 3 are HETATM, 1 and C1, so the label is word 3.
const std::string kHet = "HETATM    1  C1  UNK     1       1.500   2.000  -0.250\n";

// Membership depends on how the line starts, in column 1 and in capitals, not on its words:
// "HETATM12345 C1" counts with only two. Any other line ends the run, a blank one included, and
// later HETATM lines only add to the line count. Unlike the CSF table, a run may also be closed by
// the end of the file.
TEST(ScanHetatmRun, FindsTheFirstUnbrokenRun) {
  // PDB records have no header to take positions from, so the caller supplies them and the
  // expected blocks carry them unchanged as 3 and 7.
  const AtomColumns mercury = kMercuryPdbColumns;
  runCases(
      {
          {"a run after other records", "COMPND x\nATOM 1\n" + kHet + kHet + "CONECT 1\nEND\n",
           Block{3, 4, 3, 7}, 6},
          {"cut by TER", kHet + "TER\n" + kHet + "END\n", Block{1, 1, 3, 7}, 4},
          {"cut by ATOM", kHet + kHet + "ATOM\n" + kHet, Block{1, 2, 3, 7}, 4},
          {"cut by ANISOU", kHet + "ANISOU\n" + kHet, Block{1, 1, 3, 7}, 3},
          {"cut by a blank line", kHet + "\n" + kHet, Block{1, 1, 3, 7}, 3},
          {"a run to the end of the file", "REMARK\n" + kHet + kHet, Block{2, 3, 3, 7}, 3},
          {"a run to a last line without a line end", kHet + kHet.substr(0, kHet.size() - 1),
           Block{1, 2, 3, 7}, 2},
          {"one record", kHet + "END\n", Block{1, 1, 3, 7}, 2},
          {"a keyword glued to its serial number", "HETATM12345 C1\n" + kHet + "END\n",
           Block{1, 2, 3, 7}, 3},
          {"ATOM records only", "ATOM 1\nATOM 2\nEND\n", std::nullopt, 3},
          {"HETATM not in column 1", " HETATM 1 C1\n\tHETATM\nhetatm\nEND\n", std::nullopt, 4},
          {"an empty file", "", std::nullopt, 0},
      },
      [mercury](const std::string& path) { return scanHetatmRun(path, mercury); });
}

}  // namespace
}  // namespace kestrova
