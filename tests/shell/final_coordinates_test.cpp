/*
 * Runs the command that reads a log's coordinate table, with the file dialog answered by a script,
 * and compares the grid, the working state and the messages with known values. Each test starts
 * with a fresh App, and the dialog's answer has to be set before the command runs, which extract
 * does for a path. The cases cover complete tables in several layouts, then cut-off tables, a bad
 * row, a cancelled dialog and a missing file, with what stays in place after them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "shell/commands.h"
#include "support/grid_rows.h"
#include "support/scripted_dialogs.h"
#include "support/test_files.h"

namespace kestrova {
namespace {

using test::ScriptedDialogs;
using test::TempDir;

using test::gridRows;
using test::Rows;

struct Fixture : ::testing::Test {
  TempDir start;
  // Has to stay above app: members are built in the order of declaration, and app is built from
  // dialogs.
  ScriptedDialogs dialogs;
  App app{dialogs};
  void SetUp() override { StartUp(app, start.path()); }
  // Neither clears dialogs.shown nor reports whether the command succeeded, so a test that
  // extracts repeatedly clears the messages itself.
  void extract(const std::string& path) {
    dialogs.open(path);
    runCommand(app, Rea1Click);
  }
};

const std::vector<std::string> kHeader = {"Label", "X (A)", "Y (A)", "Z (A)", ""};

TEST_F(Fixture, TakesTheLastTableOfALogInBothLineEndings) {
  const std::string lf = test::dataFile("opt_two_tables.log");
  const std::string crlf = start.file("opt_two_tables_crlf.log");
  test::writeBytes(crlf, test::toCrLf(test::readBytes(lf)));
  // Both passes use the same App, so the second starts with the right grid already in place. The
  // empty message list and the new FileName show that the second file was read as well.
  for (const std::string& path : {lf, crlf}) {
    extract(path);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(gridRows(app.StringGrid1), (Rows{kHeader,
                                               {"O1", "0.000000", "0.000000", "0.117901", ""},
                                               {"H2", "0.000000", "0.757854", "-0.471604", ""},
                                               {"H3", "0.000000", "-0.757854", "-0.471604", ""}}));
    EXPECT_EQ(app.state.AtomCount, 3);
    EXPECT_EQ(app.state.LineCount, 27);
    // The atom arrays count from 1, like the grid rows below the header: index 1 is O1, index 2 is
    // H2.
    EXPECT_EQ(app.state.AtomicNumbers[1], 8);
    EXPECT_EQ(app.state.AtomY[2], 0.757854);
    EXPECT_EQ(app.state.AtomZ[3], -0.471604);
    EXPECT_EQ(app.state.AtomX.size(), 13u);
    EXPECT_EQ(app.StringGrid1.kind, TableKind::Coordinates);
    EXPECT_EQ(app.state.FileName, path);
  }
}

TEST_F(Fixture, ReadsTheFiveFieldLayout) {
  extract(test::dataFile("five_field_table.log"));
  EXPECT_EQ(gridRows(app.StringGrid1)[2],
            (std::vector<std::string>{"H2", "0.000000", "0.763239", "-0.477047", ""}));
}

TEST_F(Fixture, AOneAtomTable) {
  extract(test::dataFile("one_atom_table.log"));
  EXPECT_EQ(gridRows(app.StringGrid1),
            (Rows{kHeader, {"Ne1", "0.000000", "0.000000", "0.000000", ""}}));
  EXPECT_EQ(app.state.AtomCount, 1);
}

// A label is the element symbol followed by the row number, as in "Fr3"; without a symbol only the
// number is left, as in "1". The grid keeps the log's own spelling, such as "-.515994", while the
// state holds the parsed number.
TEST_F(Fixture, KeepsTextsAsWrittenAndLabelsAtomicNumbersWithoutSymbolByRowAlone) {
  extract(test::dataFile("odd_atomic_numbers.log"));
  EXPECT_EQ(gridRows(app.StringGrid1), (Rows{kHeader,
                                             {"1", ".000000", "-.515994", "1.500000", ""},
                                             {"2", "1.000000", "2.000000", "-3.000000", ""},
                                             {"Fr3", "-0.000000", "0.000001", "10.000000", ""}}));
  EXPECT_EQ(app.state.AtomY[1], -0.515994);
}

TEST_F(Fixture, ALogEndingInsideATableTakesTheLastCompleteOne) {
  extract(test::dataFile("truncated_last_table.log"));
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(app.StringGrid1.cell(3, 1), "0.119262");  // the first table's oxygen
  EXPECT_EQ(app.state.AtomCount, 3);
}

TEST_F(Fixture, WithoutACompleteTableTheMessageShowsAndTheGridStays) {
  extract(test::dataFile("opt_two_tables.log"));
  const Rows before = gridRows(app.StringGrid1);
  // Set by hand so that the check in the loop can tell a flag left alone from one that was reset.
  app.state.EnergiesLoaded = true;
  for (const char* name : {"capital_o_heading.log", "truncated_only_table.log"}) {
    dialogs.shown.clear();
    extract(test::dataFile(name));
    EXPECT_EQ(dialogs.shown,
              std::vector<std::string>{
                  "message: There seems no line involving \"Standard orientation:\" !"})
        << name;
    EXPECT_EQ(gridRows(app.StringGrid1), before) << name;
    EXPECT_EQ(app.state.AtomCount, 3);
    EXPECT_TRUE(app.state.EnergiesLoaded);
    // The failed read still changes FileName, although the grid and the atom count stay those of
    // the earlier log.
    EXPECT_EQ(app.state.FileName, test::dataFile(name));
    EXPECT_EQ(app.state.ElementSymbols[6], "C");
  }
  EXPECT_EQ(app.state.LineCount, 11);  // of the last file read
}

TEST_F(Fixture, ABadRowEndsTheCommandNamingFileAndLineAndKeepsWhatWasRead) {
  const std::string path = test::dataFile("bad_atomic_number.log");
  extract(path);
  EXPECT_EQ(dialogs.shown,
            std::vector<std::string>{"error: Cannot read \"1.0\" as a whole number in " + path +
                                     ", line 12."});
  // The first row shows the bare atomic number "8" where a finished read shows a label such as
  // "O1". The two blank rows and the count of 3 show that the table had been sized before the
  // second row failed.
  EXPECT_EQ(gridRows(app.StringGrid1), (Rows{kHeader,
                                             {"8", "0.000000", "0.000000", "0.119262", ""},
                                             {"", "", "", "", ""},
                                             {"", "", "", "", ""}}));
  EXPECT_EQ(app.state.AtomCount, 3);
  EXPECT_FALSE(app.state.EnergiesLoaded);
}

TEST_F(Fixture, CancelChangesNothing) {
  extract(test::dataFile("opt_two_tables.log"));
  const Rows before = gridRows(app.StringGrid1);
  dialogs.open(std::nullopt);
  runCommand(app, Rea1Click);
  EXPECT_EQ(gridRows(app.StringGrid1), before);
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(Fixture, AMissingFileIsAnErrorBox) {
  extract(start.file("gone.log"));
  // Fatal on purpose: the next check indexes the first message, which must exist.
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0],
            "error: Cannot open " + start.file("gone.log") + ": No such file or directory.");
  EXPECT_EQ(app.state.ElementSymbols[1], "H");
}

}  // namespace
}  // namespace kestrova
