/*
 * Runs the command that saves labels and coordinates as text, and compares the file's bytes, the
 * proposed name, the boxes shown and dirinfo. A test puts a table in the grid, queues the save
 * dialog's answer where one is wanted, and only then runs the command. Separate temporary folders
 * hold dirinfo, the input's path and the target, so a path taken from the wrong one shows up. The
 * last test lets Rea1Click fill the grid from a log instead.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "shell/commands.h"
#include "support/scripted_dialogs.h"
#include "support/test_files.h"

namespace kestrova {
namespace {

using test::ScriptedDialogs;
using test::TempDir;

// dialogs stands before app because members are built in the order they are declared and app is
// constructed from it.
struct SaveAbc : ::testing::Test {
  TempDir start, data, out;
  ScriptedDialogs dialogs;
  App app{dialogs};
  void SetUp() override { StartUp(app, start.path()); }

  // A coordinate table as a structure reader leaves it.
  void loadTable(const std::vector<std::vector<std::string>>& rows) {
    app.state.FileName = data.file("mol.log");
    app.state.AtomCount = static_cast<std::int64_t>(rows.size());
    auto& g = app.StringGrid1;
    g.clear();
    g.setRowCount(static_cast<int>(rows.size()) + 1);
    g.setCell(0, 0, "Label");
    g.kind = TableKind::Coordinates;
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (std::size_t c = 0; c < rows[r].size(); ++c)
        g.setCell(static_cast<int>(c), static_cast<int>(r) + 1, rows[r][c]);
  }
};

TEST_F(SaveAbc, WritesFiveDecimalsProposesTheInputNameAndRemembersTheInputFolder) {
  // A number is a space and then the value right-aligned in ten characters, so 10000.00000, with
  // eleven, widens its column but stays apart from the label. The sign of a small negative
  // survives rounding (-0.000001 gives -0.00000), while a cell that is itself minus zero gives
  // 0.00000.
  loadTable({{"C1", "0", "-1.5", "0.123455"},
             {"H2", "2", "-0.000001", "-0.000000"},
             {"Cl(long label)", "10000", "-999.999994", "9999.999995"}});
  dialogs.save(out.file("saved.abc"));
  EXPECT_TRUE(runCommand(app, SaveABCwithLabels1Click));
  EXPECT_EQ(dialogs.saveProposals, std::vector<std::string>{data.file("mol.abc")});
  EXPECT_EQ(test::readBytes(out.file("saved.abc")),
            "C1    0.00000   -1.50000    0.12346\r\n"
            "H2    2.00000   -0.00000    0.00000\r\n"
            "Cl(long label) 10000.00000 -999.99999 10000.00000\r\n");
  // The folder remembered is the input's, although the file went to another.
  EXPECT_EQ(app.state.LastDir, data.path());
  EXPECT_EQ(test::readBytes(start.file("dirinfo")), data.path() + "\r\n");
  EXPECT_EQ(app.state.FileName, data.file("mol.log"));
}

TEST_F(SaveAbc, ProposalDropsTheLastFourCharactersWhateverTheyAre) {
  // run1 is just four characters long, so only the folder is left; job.longext loses gext and
  // keeps job.lon.
  const struct {
    std::string input, proposal;
  } cases[] = {{"/d/mol.out", "/d/mol.abc"},
               {"/d/mol.chk.log", "/d/mol.chk.abc"},
               {"/d/run1", "/d/.abc"},
               {"/d/job.longext", "/d/job.lon.abc"},
               {"/d/\xCE\xB1\xCE\xB2.log", "/d/\xCE\xB1\xCE\xB2.abc"}};
  for (const auto& c : cases) {
    loadTable({{"H1", "0", "0", "0"}});
    app.state.FileName = c.input;
    dialogs.save(std::nullopt);
    runCommand(app, SaveABCwithLabels1Click);
    EXPECT_EQ(dialogs.saveProposals.back(), c.proposal);
  }
}

TEST_F(SaveAbc, TheGateEndsSilentlyWithoutTouchingDirinfo) {
  // Nothing loaded.
  EXPECT_TRUE(runCommand(app, SaveABCwithLabels1Click));
  // A table whose first Y is empty.
  loadTable({{"C1", "0", "", "0"}});
  EXPECT_TRUE(runCommand(app, SaveABCwithLabels1Click));
  // An energy table, which fills the same cells.
  loadTable({{"1", "-76.4", "12", "0"}});
  // All four cells would pass as a label and coordinates, so the kind alone can stop this one.
  app.StringGrid1.kind = TableKind::OptimisationEnergies;
  EXPECT_TRUE(runCommand(app, SaveABCwithLabels1Click));
  // Cancel.
  loadTable({{"C1", "0", "0", "0"}});
  dialogs.save(std::nullopt);
  EXPECT_TRUE(runCommand(app, SaveABCwithLabels1Click));
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_FALSE(std::filesystem::exists(start.file("dirinfo")));
}

TEST_F(SaveAbc, RowsAreBoundedByTheTable) {
  loadTable({{"C1", "1", "2", "3"}});
  app.state.AtomCount = 7;  // as a Z-matrix command leaves it
  dialogs.save(out.file("a.abc"));
  EXPECT_TRUE(runCommand(app, SaveABCwithLabels1Click));
  EXPECT_EQ(test::readBytes(out.file("a.abc")), "C1    1.00000    2.00000    3.00000\r\n");
}

TEST_F(SaveAbc, ABadCellLeavesTheExistingFileAsItWas) {
  test::writeBytes(out.file("a.abc"), "previous\r\n");
  // Row 1 is good and row 2 is not, so a target written row by row would already have lost its old
  // text.
  loadTable({{"C1", "1", "2", "3"}, {"H2", "1", "x", "3"}});
  dialogs.save(out.file("a.abc"));
  EXPECT_FALSE(runCommand(app, SaveABCwithLabels1Click));
  EXPECT_EQ(dialogs.shown,
            std::vector<std::string>{"error: Cannot read \"x\" as a number in row 2. Nothing was "
                                     "written to " +
                                     out.file("a.abc") + "."});
  EXPECT_EQ(test::readBytes(out.file("a.abc")), "previous\r\n");
}

TEST_F(SaveAbc, AnUnwritableTargetIsAnErrorAfterDirinfo) {
  loadTable({{"C1", "1", "2", "3"}});
  // The subfolder is never created, so opening the target fails, but by then dirinfo has been
  // written.
  dialogs.save(out.file("missing/a.abc"));
  EXPECT_FALSE(runCommand(app, SaveABCwithLabels1Click));
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0],
            "error: Cannot write " + out.file("missing/a.abc") + ": No such file or directory.");
  EXPECT_EQ(test::readBytes(start.file("dirinfo")), data.path() + "\r\n");
}

TEST_F(SaveAbc, AfterExtractionWritesTheLogsLastTable) {
  dialogs.open(test::dataFile("one_atom_table.log")).save(out.file("ne.abc"));
  runCommand(app, Rea1Click);
  runCommand(app, SaveABCwithLabels1Click);
  EXPECT_EQ(test::readBytes(out.file("ne.abc")), "Ne1    0.00000    0.00000    0.00000\r\n");
}

}  // namespace
}  // namespace kestrova
