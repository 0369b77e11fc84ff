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

const std::vector<std::string> kHeader = {"Scan Point", "E (Hartree)", "", "", ""};
const std::string kWrongFormat = "message: There is something wrong with the format!!";

// The header and one row per point: its number and energy.
Rows scanTable(const std::vector<std::string>& energies) {
  Rows rows{kHeader};
  for (std::size_t m = 0; m < energies.size(); ++m)
    rows.push_back({std::to_string(m + 1), energies[m], "", "", ""});
  return rows;
}

struct ScanEnergies : ::testing::Test {
  TempDir start;
  ScriptedDialogs dialogs;
  App app{dialogs};
  void SetUp() override { StartUp(app, start.path()); }
  bool pickUp(const std::string& path) {
    dialogs.open(path);
    return runCommand(app, EnergiesFromSCANClick);
  }
  // A coordinate table and an optimisation's flag, to see what a failed run leaves alone.
  Rows loadCoordinates() {
    dialogs.open(test::dataFile("opt_two_tables.log"));
    runCommand(app, Rea1Click);
    app.state.EnergiesLoaded = true;
    return gridRows(app.StringGrid1);
  }
};

// Each point takes the last energy before its last step line, the one at which its optimisation
// ended; an "SCF Done:" line without an energy is passed over; the frequency job after the first
// "Normal termination" adds no point.
TEST_F(ScanEnergies, AFinishedScanInBothLineEndings) {
  const std::string lf = test::dataFile("scan_finished_then_freq.log");
  const std::string crlf = start.file("scan_crlf.log");
  test::writeBytes(crlf, test::toCrLf(test::readBytes(lf)));
  for (const std::string& path : {lf, crlf}) {
    app.state.EnergiesLoaded = true;
    ASSERT_TRUE(pickUp(path));
    EXPECT_TRUE(dialogs.shown.empty()) << path;
    EXPECT_EQ(gridRows(app.StringGrid1), scanTable({"-1.11734012345", "-1.103755", "-1.086125"}));
    EXPECT_EQ(app.StringGrid1.kind, TableKind::ScanEnergies);
    EXPECT_EQ(app.state.EnergyCount, 3);
    EXPECT_EQ(app.state.CycleEnergies[2], -1.103755);
    EXPECT_EQ(app.state.CycleEnergies.size(), 17u);  // 7 step lines in the whole log, plus 10
    EXPECT_EQ(app.state.LineCount, 24);
    EXPECT_FALSE(app.state.EnergiesLoaded);
    EXPECT_EQ(app.state.FileName, path);
  }
}

// A running scan: the end of the log closes the point being optimised, unless the log's last line
// is that point's step line; one more line, and that point is closed too.
TEST_F(ScanEnergies, TheEndOfARunningLogClosesTheLastPointUnlessItEndsOnAStepLine) {
  const std::string onStep = test::dataFile("scan_ends_on_step_line.log");
  const std::string grown = start.file("grown.log");
  test::writeBytes(grown, test::readBytes(onStep) + " Predicted change in Energy=-1.1D-04\n");
  const std::string noFinalLf = start.file("no_final_lf.log");
  std::string bytes = test::readBytes(onStep);
  bytes.pop_back();
  test::writeBytes(noFinalLf, bytes);
  const struct {
    std::string path;
    Rows rows;
  } cases[] = {
      {test::dataFile("scan_running.log"), scanTable({"-40.518925", "-40.517"})},
      {onStep, scanTable({"-40.518925"})},
      {noFinalLf, scanTable({"-40.518925"})},
      {grown, scanTable({"-40.518925", "-40.517"})},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(pickUp(c.path)) << c.path;
    EXPECT_EQ(gridRows(app.StringGrid1), c.rows) << c.path;
    EXPECT_EQ(app.state.EnergyCount, static_cast<std::int64_t>(c.rows.size() - 1)) << c.path;
  }
  EXPECT_TRUE(dialogs.shown.empty());
}

// The first step line already differs from point 1, so it closes a point before any step line:
// row 1 shows 0 even though a scan with more points filled the energies before.
TEST_F(ScanEnergies, AFirstPointNumberedTwoGivesARowOfZeroFirst) {
  ASSERT_TRUE(pickUp(test::dataFile("scan_finished_then_freq.log")));
  ASSERT_TRUE(pickUp(test::dataFile("scan_first_point_2.log")));
  EXPECT_EQ(gridRows(app.StringGrid1), scanTable({"0", "-2.100000002", "-2.200000003"}));
  // Room for its 3 step lines and 10 more; nothing left of the 3 points of the scan before.
  EXPECT_EQ(app.state.CycleEnergies,
            (std::vector<double>{0, 0, -2.100000002, -2.200000003, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

// One message per step line without a scan point, in file order; a point closed by such a line
// keeps the energy 0.
TEST_F(ScanEnergies, StepLinesWithoutAScanPointGiveOneMessageEach) {
  ASSERT_TRUE(pickUp(test::dataFile("scan_step_lines_without_point.log")));
  EXPECT_EQ(dialogs.shown, std::vector<std::string>(2, kWrongFormat));
  EXPECT_EQ(gridRows(app.StringGrid1), scanTable({"0", "-5.06"}));
}

// A point number that is not a whole number ends the command after the messages of the step lines
// before it; the lines and step lines are counted, the energies emptied, the grid left alone.
TEST_F(ScanEnergies, ABadPointNumberEndsTheCommandAfterTheMessagesBeforeIt) {
  const Rows before = loadCoordinates();
  app.state.EnergyCount = 7;
  const std::string path = test::dataFile("scan_bad_point_number.log");
  EXPECT_FALSE(pickUp(path));
  EXPECT_EQ(dialogs.shown, (std::vector<std::string>{
                               kWrongFormat, "error: Cannot read \"2x\" as a whole number in " +
                                                 path + ", line 9."}));
  EXPECT_EQ(gridRows(app.StringGrid1), before);
  EXPECT_EQ(app.StringGrid1.kind, TableKind::Coordinates);
  EXPECT_EQ(app.state.EnergyCount, 0);
  EXPECT_EQ(app.state.LineCount, 12);
  EXPECT_EQ(app.state.CycleEnergies.size(), 15u);
  EXPECT_TRUE(app.state.EnergiesLoaded);
}

// Only the energy a point takes is read as a number, after every message; the command then ends
// with the energies flag down and the grid left alone.
TEST_F(ScanEnergies, AChosenEnergyThatIsNoNumberEndsTheCommandAfterAllMessages) {
  const Rows before = loadCoordinates();
  const std::string path = test::dataFile("scan_bad_energy.log");
  EXPECT_FALSE(pickUp(path));
  EXPECT_EQ(dialogs.shown,
            (std::vector<std::string>{
                kWrongFormat,
                "error: Cannot read \"***************\" as a number in " + path + ", line 8."}));
  EXPECT_EQ(gridRows(app.StringGrid1), before);
  EXPECT_EQ(app.state.EnergyCount, 0);
  EXPECT_FALSE(app.state.EnergiesLoaded);
}

TEST_F(ScanEnergies, CancelChangesNothingAndAMissingFileIsAnErrorBox) {
  ASSERT_TRUE(pickUp(test::dataFile("scan_running.log")));
  const Rows before = gridRows(app.StringGrid1);
  dialogs.open(std::nullopt);
  EXPECT_TRUE(runCommand(app, EnergiesFromSCANClick));
  EXPECT_EQ(gridRows(app.StringGrid1), before);
  EXPECT_EQ(app.state.EnergyCount, 2);
  EXPECT_TRUE(dialogs.shown.empty());

  EXPECT_FALSE(pickUp(start.file("gone.log")));
  EXPECT_EQ(dialogs.shown, std::vector<std::string>{"error: Cannot open " + start.file("gone.log") +
                                                    ": No such file or directory."});
  EXPECT_EQ(gridRows(app.StringGrid1), before);
  EXPECT_EQ(app.state.EnergyCount, 2);
}

}  // namespace
}  // namespace kestrova
