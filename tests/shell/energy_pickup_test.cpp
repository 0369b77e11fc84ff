#include <gtest/gtest.h>

#include <vector>

#include "parse/forward_scan.h"
#include "parse/line_reader.h"
#include "shell/commands.h"
#include "support/grid_rows.h"
#include "support/scripted_dialogs.h"
#include "support/test_files.h"

namespace kestrova {
namespace {

using test::Rows;
using test::ScriptedDialogs;
using test::TempDir;

// A monitor of a given height; records the heights the command gives the main window.
struct ScriptedGeometry : WindowGeometry {
  int monitor = 1000;
  std::vector<int> heights;
  int monitorHeight() const override { return monitor; }
  void setMainWindowHeight(int pixels) override { heights.push_back(pixels); }
};

struct EnergyPickUp : ::testing::Test {
  TempDir start;
  ScriptedDialogs dialogs;
  ScriptedGeometry geometry;
  App app{dialogs};
  void SetUp() override {
    StartUp(app, start.path());
    app.geometry = &geometry;
  }
  bool pickUp(const std::string& path) {
    dialogs.open(path);
    return runCommand(app, ReadGaussianOptLogforPotentialSurface1Click);
  }
};

const std::vector<std::string> kHeader = {"Cycle", "E (Hartree)", "SCF Done Position",
                                          "STD Orienttn Position", "deltaE, kcal/mol"};

TEST_F(EnergyPickUp, TwoJobsAnnounceBothTerminationsAndTakeTheFirstJobOnly) {
  const std::string lf = test::dataFile("opt_two_jobs.log");
  const std::string crlf = start.file("opt_two_jobs_crlf.log");
  test::writeBytes(crlf, test::toCrLf(test::readBytes(lf)));
  for (const std::string& path : {lf, crlf}) {
    dialogs.shown.clear();
    ASSERT_TRUE(pickUp(path));
    EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"message: Normal termination #1 found!",
                                                       "message: Normal termination #2 found!"}));
    // The failed-convergence energy of line 36 is skipped; the geometry after it (line 37) gets a
    // row of its own; nothing of the second job (lines 50 and 59) is taken.
    EXPECT_EQ(test::gridRows(app.StringGrid1),
              (Rows{kHeader,
                    {"1", "-76.4089533604", "14", "16", "---"},
                    {"2", "-76.4105021845", "25", "26", "-0.9719018"},
                    {"3", "", "", "37", ""}}));
    const auto& s = app.state;
    EXPECT_EQ(s.LineCount, 60);
    EXPECT_EQ(s.TerminationLines, (std::vector<std::int64_t>{2, 47, 60}));
    EXPECT_EQ(s.EnergyCount, 2);
    EXPECT_EQ(s.OrientationCount, 3);
    EXPECT_EQ(s.CycleEnergies[2], -76.4105021845);
    // Room for every "SCF Done:" line of both jobs (4) plus 10, from index 1.
    EXPECT_EQ(s.CycleEnergies.size(), 14u);
    EXPECT_EQ(s.ScfDoneLines.size(), 14u);
    EXPECT_TRUE(s.EnergiesLoaded);
    EXPECT_EQ(app.StringGrid1.kind, TableKind::OptimisationEnergies);
  }
  // The main window is fitted to 97 % of its monitor on the first run only.
  EXPECT_EQ(geometry.heights, std::vector<int>{970});
  EXPECT_TRUE(app.state.MainHeightFitted);
}

TEST_F(EnergyPickUp, SkipsWhatCarriesNoCycleEnergyAndWaitsForTheLastLineOfARunningLog) {
  // Lines 2, 5, 9 and 10 are taken; line 4 follows a failed convergence; -2.0004 and 0 are whole
  // hartree at 3 decimals; line 8 has four fields; line 12, the last, may still be written.
  const std::string log = start.file("running.log");
  test::writeBytes(log, test::readBytes(test::dataFile("scf_edges.log")));
  ASSERT_TRUE(pickUp(log));
  EXPECT_TRUE(dialogs.shown.empty());
  const Rows taken = {kHeader,
                      {"1", "-40.5183741234", "2", "0", "---"},
                      {"2", "-40.5191234567", "5", "0", "-0.47021374"},
                      {"3", "-3.0006", "9", "0", "23543.22891957"},
                      {"4", "-3.0006001", "10", "0", "-6.275E-5"}};
  EXPECT_EQ(test::gridRows(app.StringGrid1), taken);
  EXPECT_EQ(app.state.LineCount, 12);
  EXPECT_EQ(app.state.TerminationLines, std::vector<std::int64_t>{0});

  // Once the job writes on, the last "SCF Done:" line is taken.
  test::writeBytes(log, test::readBytes(log) + "\n Leave Link  502\n");
  ASSERT_TRUE(pickUp(log));
  EXPECT_EQ(app.StringGrid1.rowCount(), 6);
  EXPECT_EQ(app.StringGrid1.cell(1, 5), "-40.51913");
  EXPECT_EQ(app.StringGrid1.cell(4, 5), "-23543.2329628");
  EXPECT_EQ(geometry.heights.size(), 1u);
}

TEST_F(EnergyPickUp, NoEnergyLeavesTheFlagAndOneEnergyHasNoChangeColumn) {
  const std::string one = start.file("one.log");
  test::writeBytes(one, " SCF Done:  E(RHF) =  -1.5     A.U. after    3 cycles\n end\n");
  const std::string none = start.file("none.log");
  test::writeBytes(none, " SCF Done:  E(RHF) =  -7.0000001     A.U. after    3 cycles\n end\n");

  ASSERT_TRUE(pickUp(none));
  EXPECT_EQ(test::gridRows(app.StringGrid1), Rows{kHeader});
  EXPECT_FALSE(app.state.EnergiesLoaded);
  ASSERT_TRUE(pickUp(one));
  EXPECT_EQ(test::gridRows(app.StringGrid1), (Rows{kHeader, {"1", "-1.5", "1", "0", ""}}));
  EXPECT_TRUE(app.state.EnergiesLoaded);
  // A later log without energies keeps what the flag says: the plot still has the energies.
  ASSERT_TRUE(pickUp(none));
  EXPECT_TRUE(app.state.EnergiesLoaded);
  EXPECT_EQ(app.state.EnergyCount, 0);
}

TEST_F(EnergyPickUp, AnEnergyThatIsNoNumberEndsTheCommandAfterTheAnnouncements) {
  ASSERT_TRUE(pickUp(test::dataFile("opt_two_jobs.log")));
  const Rows before = test::gridRows(app.StringGrid1);
  dialogs.shown.clear();
  const std::string bad = test::dataFile("scf_not_a_number.log");
  EXPECT_FALSE(pickUp(bad));
  EXPECT_EQ(dialogs.shown,
            (std::vector<std::string>{
                "message: Normal termination #1 found!",
                "error: Cannot read \"-40.51837412E\" as a number in " + bad + ", line 4."}));
  EXPECT_EQ(test::gridRows(app.StringGrid1), before);
  // What was read before the bad line stays, as after any failure.
  EXPECT_EQ(app.state.EnergyCount, 1);
  EXPECT_EQ(app.state.CycleEnergies[1], -40.5183741234);
  EXPECT_EQ(app.state.LineCount, 6);
}

TEST_F(EnergyPickUp, CancelChangesNothing) {
  dialogs.open(std::nullopt);
  EXPECT_TRUE(runCommand(app, ReadGaussianOptLogforPotentialSurface1Click));
  EXPECT_EQ(app.StringGrid1.kind, TableKind::None);
  EXPECT_FALSE(app.state.MainHeightFitted);
  EXPECT_TRUE(geometry.heights.empty());
}

// Real logs: the energies are the log's "SCF Done:" values to the digit, checked by hand.
struct CorpusLog {
  std::string file;
  std::int64_t terminations;
  std::int64_t energyCount;
  std::int64_t orientationCount;
  Rows someRows;  // columns 0 to 3 of a few rows, row number first
};

TEST_F(EnergyPickUp, RealOptimisationLogs) {
  SKIP_WITHOUT_CORPUS();
  const std::vector<CorpusLog> logs = {
      {"gaussian-logs/g16/dvb_gopt.out",
       1,
       5,
       5,
       {{"1", "-382.294279146", "653", "1107"}, {"5", "-382.308266602", "2785", "3168"}}},
      // Two jobs: the frequency job's energy (line 1495) and geometry (1442) are not taken.
      {"gaussian-logs/g03/NIST_CCCBDB_1himidaz_m1b1.out",
       2,
       4,
       4,
       {{"2", "-131.52845333", "656", "767"}, {"4", "-131.528492913", "1032", "1156"}}},
      // Energies after a ">>>>>>>>>> Convergence criterion not met." line (1001 and four more)
      // are skipped; the geometry at 866 comes before the first energy.
      {"gaussian-logs/g16/iron_neutral_quintet.log",
       2,
       25,
       25,
       {{"1", "-7522.14653845", "1053", "3279"},
        {"2", "-7522.1748327", "3413", "4255"},
        {"25", "-7522.19223511", "25801", "27303"}}},
      // No "SCF Done:" line at all: every geometry before the termination has a row.
      {"gaussian-logs/g09/water.out", 1, 0, 4, {{"1", "", "", "175"}, {"4", "", "", "725"}}},
      // The only energy follows a failed convergence.
      {"gaussian-logs/g16/scf_convergence_cycles.out", 0, 0, 1, {{"1", "", "", "303"}}},
  };
  for (const CorpusLog& log : logs) {
    SCOPED_TRACE(log.file);
    ASSERT_TRUE(pickUp(test::corpusFile(log.file)));
    const auto& s = app.state;
    EXPECT_EQ(s.TerminationLines[0], log.terminations);
    EXPECT_EQ(s.EnergyCount, log.energyCount);
    EXPECT_EQ(s.OrientationCount, log.orientationCount);
    EXPECT_EQ(s.LineCount, countLines(test::corpusFile(log.file)));
    for (const auto& row : log.someRows) {
      const int r = std::stoi(row[0]);
      for (int c = 0; c < 4; ++c) EXPECT_EQ(app.StringGrid1.cell(c, r), row[c]) << "row " << r;
    }
  }
}

}  // namespace
}  // namespace kestrova
