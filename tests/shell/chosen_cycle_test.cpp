#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "shell/commands.h"
#include "support/grid_rows.h"
#include "support/scripted_dialogs.h"
#include "support/test_files.h"

namespace kestrova {
namespace {

using test::Rows;
using test::ScriptedDialogs;
using test::TempDir;

// The first n lines of a text.
std::string firstLines(const std::string& text, int n) {
  std::istringstream in(text);
  std::string line, out;
  for (int i = 0; i < n && std::getline(in, line); ++i) out += line + "\n";
  return out;
}

struct ChosenCycle : ::testing::Test {
  TempDir start, data;
  ScriptedDialogs dialogs;
  App app{dialogs};
  std::string log = data.file("opt_two_jobs.log");
  void SetUp() override {
    StartUp(app, start.path());
    test::writeBytes(log, test::readBytes(test::dataFile("opt_two_jobs.log")));
    dialogs.open(log);
    ASSERT_TRUE(runCommand(app, ReadGaussianOptLogforPotentialSurface1Click));
    dialogs.shown.clear();
  }
  bool save(int cycle) {
    app.Form3.SpinEdit1 = cycle;
    return runCommand(app, Button1Click);
  }
};

TEST_F(ChosenCycle, WritesTheCycleBesideTheLogWithTheLogsOwnDigits) {
  const Rows mainTable = test::gridRows(app.StringGrid1);
  const std::string dirinfo = test::readBytes(start.file("dirinfo"));
  ASSERT_TRUE(save(2));  // the table of line 26, rows of five fields
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(test::readBytes(data.file("opt_two_jobs_opt_2.abc")),
            "O1     0.000000     0.000000     0.119630\r\n"
            "H2     0.000000     0.761220     -0.478520\r\n"
            "H3     0.000000     -0.761220     -0.478520\r\n");
  EXPECT_EQ(test::gridRows(app.Form3.StringGrid1),
            (Rows{{"Label", "X (A)", "Y (A)", "Z (A)"},
                  {"O1", "0.000000", "0.000000", "0.119630"},
                  {"H2", "0.000000", "0.761220", "-0.478520"},
                  {"H3", "0.000000", "-0.761220", "-0.478520"}}));
  EXPECT_FALSE(app.Form3.TableVisible);
  EXPECT_EQ(app.state.AtomCount, 3);
  EXPECT_EQ(app.state.AtomicNumbers[1], 8);
  EXPECT_EQ(app.state.AtomZ[3], -0.47852);
  // The main table, the energies and the remembered folder are only read.
  EXPECT_EQ(test::gridRows(app.StringGrid1), mainTable);
  EXPECT_TRUE(app.state.EnergiesLoaded);
  EXPECT_EQ(test::readBytes(start.file("dirinfo")), dirinfo);

  // The geometry after the last energy has a row of its own; a running log that has grown since
  // the pick-up still has it at the same line.
  test::writeBytes(log, test::readBytes(log) + " SCF Done:  E(RB3LYP) =  -76.41     A.U.\n");
  ASSERT_TRUE(save(3));
  EXPECT_EQ(test::readBytes(data.file("opt_two_jobs_opt_3.abc")),
            "O1     0.000000     0.000000     0.120011\r\n"
            "H2     0.000000     0.762405     -0.480044\r\n"
            "H3     0.000000     -0.762405     -0.480044\r\n");

  // A log rewritten since the pick-up with a longer first line: its tables moved in the file but
  // kept their lines, and the cycle's table is still found at its line.
  const std::string cycle2 = test::readBytes(data.file("opt_two_jobs_opt_2.abc"));
  std::filesystem::remove(data.file("opt_two_jobs_opt_2.abc"));
  test::writeBytes(log, "          " + test::readBytes(log));
  ASSERT_TRUE(save(2));
  EXPECT_EQ(test::readBytes(data.file("opt_two_jobs_opt_2.abc")), cycle2);
}

TEST_F(ChosenCycle, NoGeometryForTheCycleGivesTheMessageAndNoFile) {
  const std::string full = test::readBytes(log);
  const std::string kMessage = "message: " + std::string(kNoOrientationForCycle);
  struct Case {
    const char* what;
    int cycle;
    int keptLines;  // the log cut to this many lines before the press; 0 keeps it whole
  };
  const std::vector<Case> cases = {
      {"a cycle beyond the table", 4, 0},
      {"no cycle chosen", 0, 0},
      {"the log now ends before the table", 2, 20},
      {"the log now ends inside the table", 2, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::writeBytes(log, c.keptLines ? firstLines(full, c.keptLines) : full);
    dialogs.shown.clear();
    EXPECT_TRUE(save(c.cycle));
    EXPECT_EQ(dialogs.shown, std::vector<std::string>{kMessage});
  }
  // A cycle whose row shows 0: the log ended before its geometry was printed.
  dialogs.open(test::dataFile("scf_edges.log"));
  ASSERT_TRUE(runCommand(app, ReadGaussianOptLogforPotentialSurface1Click));
  dialogs.shown.clear();
  EXPECT_TRUE(save(1));
  EXPECT_EQ(dialogs.shown, std::vector<std::string>{kMessage});
  // Nothing written anywhere.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data.path()), {}), 1);
  EXPECT_FALSE(std::filesystem::exists(test::dataFile("scf_edges_opt_1.abc")));
}

TEST_F(ChosenCycle, AnotherTableInTheMainGridOrABadRowEndsWithAnErrorAndNoFile) {
  std::string text = test::readBytes(log);
  text.replace(text.find("0.761220"), 8, "0.76x220");  // line 32
  test::writeBytes(log, text);
  EXPECT_FALSE(save(2));
  EXPECT_EQ(dialogs.shown,
            std::vector<std::string>{"error: Cannot read \"0.76x220\" as a number in " + log +
                                     ", line 32."});
  EXPECT_FALSE(std::filesystem::exists(data.file("opt_two_jobs_opt_2.abc")));

  // After the final coordinates, column 3 holds Z coordinates, not lines of the log.
  dialogs.shown.clear();
  dialogs.open(test::dataFile("opt_two_tables.log"));
  ASSERT_TRUE(runCommand(app, Rea1Click));
  EXPECT_FALSE(save(1));
  EXPECT_EQ(dialogs.shown,
            std::vector<std::string>{"error: " + std::string(kNoEnergyTableForCycle)});
  EXPECT_FALSE(std::filesystem::exists(data.file("opt_two_jobs_opt_1.abc")));
}

}  // namespace
}  // namespace kestrova
