// The four structure readers as the person uses them: choice, messages, the coordinate table and
// what stays after a refusal or an error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/commands.h"
#include "support/scripted_dialogs.h"
#include "support/test_files.h"

namespace kestrova {
namespace {

using test::ScriptedDialogs;
using test::TempDir;

using Row = std::vector<std::string>;
using Rows = std::vector<Row>;

// Copies the whole grid as strings, row 0 and empty cells included, so that one comparison covers
// texts and size. The copy is independent of the grid and can be held against it after a later
// command.
Rows gridRows(const StringGrid& g) {
  Rows rows;
  for (int r = 0; r < g.rowCount(); ++r) {
    Row row;
    for (int c = 0; c < g.columnCount(); ++c) row.emplace_back(g.cell(c, r));
    rows.push_back(row);
  }
  return rows;
}

// The grid has five columns and a coordinate table uses four, so the last cell of each row is
// empty.
const Row kHeader = {"Label", "X (A)", "Y (A)", "Z (A)", ""};
const Row kEmptyRow = {"", "", "", "", ""};
const std::string kRefused = "message: This file cannot be processed!";

struct Reader {
  const char* name;
  Command command;
};
const Reader kPlain{"plain", ReadABCstandardcartesian1Click};
const Reader kCsf{"csf", ReadCSFCache1Click};
const Reader kSpartan{"spartan", ReadPDBSpartan1Click};
const Reader kMercury{"mercury", ReadCartesianCoordinatesfromENTPDBMercury131Click};

// Runs the readers on one app per test, so grid and state carry over from one read to the next
// inside a test, and several tests depend on that. dialogs is declared before app, which is
// constructed from it.
struct StructureReaders : ::testing::Test {
  TempDir start, data;
  ScriptedDialogs dialogs;
  App app{dialogs};
  void SetUp() override { StartUp(app, start.path()); }

  // Drops the boxes of earlier reads, so dialogs.shown holds this run's alone. The result is true
  // for a refused file as well; an error makes it false.
  bool read(const Reader& reader, const std::string& path) {
    dialogs.shown.clear();
    dialogs.open(path);
    return runCommand(app, reader.command);
  }
  // The fixture and its CR LF twin.
  std::vector<std::string> bothLineEnds(const std::string& fixture) {
    const std::string crlf = data.file("crlf_" + fixture);
    test::writeBytes(crlf, test::toCrLf(test::readBytes(test::dataFile(fixture))));
    return {test::dataFile(fixture), crlf};
  }
  std::string file(const std::string& name, const std::string& text) {
    test::writeBytes(data.file(name), text);
    return data.file(name);
  }
  // An energy table in the grid, as the energy pick-up leaves it.
  void loadEnergyTable(int rows) {
    auto& g = app.StringGrid1;
    g.clear();
    g.setRowCount(rows + 1);
    // Every cell below the heading gets its own text, from 10 in row 1 to 304 in row 30, column 4
    // included, so whatever a reader fails to clear can be recognised.
    for (int r = 1; r <= rows; ++r)
      for (int c = 0; c < 5; ++c) g.setCell(c, r, std::to_string(r * 10 + c));
    g.setCell(0, 0, "Cycle");
    g.kind = TableKind::OptimisationEnergies;
    app.state.EnergyCount = rows;
    app.state.EnergiesLoaded = true;
  }
};

TEST_F(StructureReaders, FillTheCoordinateTableInTheGeneralNumberFormat) {
  // Numbers appear with at most 15 significant digits and no trailing zeros, and small ones with
  // an exponent, as in 1E-5. The file pdb_interrupted_run.pdb is read under two layouts: C1 has X
  // 1.5 for Mercury, while the Spartan reader, counting one word earlier, shows 2, 1.5, 2 and does
  // not reach the Z of -0.125.
  const struct {
    Reader reader;
    std::string fixture;
    Rows rows;
    std::int64_t lineCount;  // -1: the reader leaves LineCount alone
  } cases[] = {
      {kPlain,
       "cartesian_table.txt",
       {{"C1", "1.5", "2", "-0.25", ""},
        {"O2", "-1.23456789012346", "0", "1E-5", ""},
        {"H3", "1E-6", "-1E-5", "100", ""}},
       -1},
      {kCsf,
       "csf_two_tables.csf",
       {{"O", "0", "0", "0.117901", ""},
        {"H", "0", "0.757854", "-0.471604", ""},
        {"H", "0", "-0.757854", "-0.471604", ""}},
       19},
      {kCsf,
       "csf_blank_before_header.csf",
       {{"C", "1.5", "-2", "0.25", ""}, {"H", "1.5", "-2", "1.25", ""}},
       8},
      {kMercury,
       "pdb_interrupted_run.pdb",
       {{"C1", "1.5", "2", "-0.125", ""}, {"O1", "-1", "0", "10", ""}},
       7},
      // The Spartan layout has no chain identifier: word 6 is the residue number.
      {kSpartan,
       "pdb_interrupted_run.pdb",
       {{"C1", "2", "1.5", "2", ""}, {"O1", "2", "-1", "0", ""}},
       7},
      {kSpartan,
       "pdb_run_from_line_one.pdb",
       {{"C1", "-0.657", "0", "1.221", ""}, {"H2", "-1.5", "0", "2", ""}},
       3},
      {kMercury,
       "pdb_run_to_end_of_file.pdb",
       {{"O1", "0", "0", "0.118", ""},
        {"H2", "0", "0.758", "-0.472", ""},
        {"H3", "0", "-0.758", "-0.472", ""}},
       4},
  };
  for (const auto& c : cases) {
    for (const std::string& path : bothLineEnds(c.fixture)) {
      SCOPED_TRACE(std::string(c.reader.name) + " " + path);
      // Both values are planted to be checked after the read: 99 must survive the plain reader,
      // which sets no line count, and the flag must be lowered by each successful read.
      app.state.LineCount = 99;
      app.state.EnergiesLoaded = true;
      EXPECT_TRUE(read(c.reader, path));
      EXPECT_TRUE(dialogs.shown.empty());
      Rows expected = {kHeader};
      expected.insert(expected.end(), c.rows.begin(), c.rows.end());
      EXPECT_EQ(gridRows(app.StringGrid1), expected);
      EXPECT_EQ(app.StringGrid1.kind, TableKind::Coordinates);
      const auto n = static_cast<std::int64_t>(c.rows.size());
      EXPECT_EQ(app.state.AtomCount, n);
      // Arrays are indexed from 1 and hold ten elements more than there are atoms: three atoms
      // take 13, with the first at index 1.
      EXPECT_EQ(app.state.AtomX.size(), static_cast<std::size_t>(n + 10));
      EXPECT_EQ(app.state.AtomicNumbers.size(), static_cast<std::size_t>(n + 10));
      EXPECT_EQ(app.state.AtomLabels[1], c.rows[0][0]);
      EXPECT_EQ(app.state.LineCount, c.lineCount < 0 ? 99 : c.lineCount);
      EXPECT_FALSE(app.state.EnergiesLoaded);
      EXPECT_EQ(app.state.FileName, path);
    }
  }
  EXPECT_EQ(app.state.AtomZ[3], -0.472);
}

TEST_F(StructureReaders, TwentyAtomsReadOverAnEnergyTableLeaveOnlyTheCoordinateTable) {
  // Thirty energy rows against twenty atoms: a reader that only overwrote cells would leave ten
  // rows too many and texts in column 4.
  loadEnergyTable(30);
  EXPECT_TRUE(read(kPlain, test::dataFile("twenty_atoms.txt")));
  const Rows rows = gridRows(app.StringGrid1);
  ASSERT_EQ(rows.size(), 21u);
  EXPECT_EQ(rows[0], kHeader);
  EXPECT_EQ(rows[1], (Row{"C1", "0.1", "-0.2", "1.25", ""}));
  EXPECT_EQ(rows[20], (Row{"H20", "2", "-4", "6", ""}));
  for (const Row& r : rows) EXPECT_EQ(r[4], "");
  EXPECT_EQ(app.StringGrid1.kind, TableKind::Coordinates);
  EXPECT_FALSE(app.state.EnergiesLoaded);
  EXPECT_EQ(app.state.EnergyCount, 30);  // the energies stay; only the grid changes
}

// A refusal keeps the grid, the atoms and the energies flag, but LineCount and FileName already
// belong to the refused file, so after it they no longer describe the structure shown.
TEST_F(StructureReaders, RefusedFilesShowTheMessageAndKeepTheStructureLoaded) {
  const std::string loaded = test::dataFile("pdb_interrupted_run.pdb");
  // The hand-written CSF files each lack something: the line that ends the table, everything after
  // the header, or the header's last word.
  const struct {
    Reader reader;
    std::string path;
    std::int64_t lineCount;
  } cases[] = {
      {kSpartan, test::dataFile("pdb_atom_records_only.pdb"), 5},
      {kMercury, test::dataFile("csf_two_tables.csf"), 19},
      {kCsf, test::dataFile("pdb_interrupted_run.pdb"), 7},
      {kCsf, file("no_end.csf", "ID dflag sym anum chrg xyz_coordinates\n1 0x0 C 6 0 1 2 3\n"), 2},
      {kCsf, file("header_last.csf", "x\nID dflag sym anum chrg xyz_coordinates\n"), 2},
      {kCsf,
       file("partial_header.csf", "ID dflag sym anum chrg\n1 0x0 C 6 0 1 2 3\nproperty_flags:\n"),
       3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.reader.name) + " " + c.path);
    ASSERT_TRUE(read(kMercury, loaded));
    app.state.EnergiesLoaded = true;
    const Rows before = gridRows(app.StringGrid1);
    EXPECT_TRUE(read(c.reader, c.path));
    EXPECT_EQ(dialogs.shown, std::vector<std::string>{kRefused});
    EXPECT_EQ(gridRows(app.StringGrid1), before);
    EXPECT_EQ(app.state.AtomCount, 2);
    EXPECT_EQ(app.state.AtomX.size(), 12u);
    EXPECT_TRUE(app.state.EnergiesLoaded);
    EXPECT_EQ(app.state.LineCount, c.lineCount);
    EXPECT_EQ(app.state.FileName, c.path);
  }
}

TEST_F(StructureReaders, CancelIsSilentForThePlainTableAndRefusedByTheOthers) {
  ASSERT_TRUE(read(kMercury, test::dataFile("pdb_interrupted_run.pdb")));
  const Rows before = gridRows(app.StringGrid1);
  for (const Reader& r : {kPlain, kCsf, kSpartan, kMercury}) {
    SCOPED_TRACE(r.name);
    dialogs.shown.clear();
    // read() takes a path, so the cancel is queued directly. No file is opened, yet three readers
    // show the refusal; the line count of 7 is still that of the file loaded above.
    dialogs.open(std::nullopt);
    EXPECT_TRUE(runCommand(app, r.command));
    EXPECT_EQ(dialogs.shown, r.command == kPlain.command ? std::vector<std::string>{}
                                                         : std::vector<std::string>{kRefused});
    EXPECT_EQ(gridRows(app.StringGrid1), before);
    EXPECT_EQ(app.state.LineCount, 7);
  }
  EXPECT_EQ(app.state.FileName, test::dataFile("pdb_interrupted_run.pdb"));
}

// Unlike a refusal, an error comes after the grid has been cleared, headed and sized to the atom
// count, so the former table is gone. Words and lines in the messages are counted from 1: in
// abc.txt the second line has four words and X is sought as word 6.
TEST_F(StructureReaders, ABadLineEndsTheCommandNamingFileLineAndWhatIsWrong) {
  const std::string flags = test::dataFile("csf_flags_after_header.csf");
  const std::string short8 = test::dataFile("pdb_run_from_line_one.pdb");
  const std::string merged = test::dataFile("pdb_merged_coordinates.pdb");
  const std::string abc = file("abc.txt", "HETATM 1 C1 UNK 1 1.0 2.0 3.0\nC1 1.0 2.0 3.0\n");
  const std::string blankEnd = file("blank_end.txt", "HETATM 1 C1 UNK 1 1.0 2.0 3.0\n\n");
  const std::string comma = file("comma.txt", "HETATM 1 C1 UNK 1 1,5 2.0 3.0\n");
  const Row c1 = {"C1", "1", "2", "3", ""};
  const struct {
    Reader reader;
    std::string path;
    std::string error;
    Rows rows;  // under the header: AtomCount rows, those before the bad line filled
  } cases[] = {
      {kCsf,
       flags,
       "Cannot find word 3 (the label) in " + flags + ", line 2: the line has only 1 word.",
       {kEmptyRow, kEmptyRow}},
      {kMercury,
       short8,
       "Cannot find word 9 (the Z coordinate) in " + short8 +
           ", line 1: the line has only 8 words.",
       {kEmptyRow, kEmptyRow}},
      {kMercury,
       merged,
       "Cannot read \"100.123-10.456\" as a number in " + merged + ", line 2.",
       {{"C1", "10", "2", "3", ""}, kEmptyRow}},
      {kPlain,
       abc,
       "Cannot find word 6 (the X coordinate) in " + abc + ", line 2: the line has only 4 words.",
       {c1, kEmptyRow}},
      {kPlain,
       blankEnd,
       "Cannot find word 3 (the label) in " + blankEnd + ", line 2: the line has no words.",
       {c1, kEmptyRow}},
      {kPlain, comma, "Cannot read \"1,5\" as a number in " + comma + ", line 1.", {kEmptyRow}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.reader.name) + " " + c.path);
    loadEnergyTable(4);
    EXPECT_FALSE(read(c.reader, c.path));
    EXPECT_EQ(dialogs.shown, std::vector<std::string>{"error: " + c.error});
    Rows expected = {kHeader};
    expected.insert(expected.end(), c.rows.begin(), c.rows.end());
    EXPECT_EQ(gridRows(app.StringGrid1), expected);
    // The kind already says coordinates while the energies flag still stands, so the two disagree
    // after an error.
    EXPECT_EQ(app.StringGrid1.kind, TableKind::Coordinates);
    EXPECT_EQ(app.state.AtomCount, static_cast<std::int64_t>(c.rows.size()));
    EXPECT_TRUE(app.state.EnergiesLoaded);  // kept on an error
  }
  // A row goes into the grid only when its whole line has been read, but the label is stored at
  // once, so here the state holds C1 beside an empty row.
  EXPECT_EQ(app.state.AtomLabels[1], "C1");  // stored before its X failed
}

}  // namespace
}  // namespace kestrova
