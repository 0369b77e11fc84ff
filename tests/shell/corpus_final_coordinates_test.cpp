// The final coordinates of real Gaussian logs. The expected rows were read off each log by hand:
// the last "Standard orientation:" table, its first label, its last row.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "shell/commands.h"
#include "support/cli_run.h"
#include "support/scripted_dialogs.h"
#include "support/test_files.h"

namespace kestrova {
namespace {

using test::ScriptedDialogs;
using test::TempDir;

// What one log must give. Values are kept as texts because the grid has to carry the log's own
// digits: "-.893728" stays without its zero and "-0.000000" keeps its sign.
struct Expected {
  const char* log;
  // Also the grid row of the last atom, since row 0 is the header.
  int atoms;
  // Element symbol followed by the atom's place in the table, so the last label ends in the atom
  // count, as in "H20" for 20 atoms.
  const char* firstLabel;
  const char* lastLabel;
  const char* lastX;
  const char* lastY;
  const char* lastZ;
};

// Paths are relative to the corpus folder "gaussian-logs/". Unconverged and failed runs are
// included: the last table printed counts, however the job ended.
const Expected kLogs[] = {
    {"g03/H2FAs--AsH2F.opt-mp2-cp.log", 8, "As1", "F8", "3.251371", "-0.251709", "0.000015"},
    {"g03/NIST_CCCBDB_1himidaz_m1b1.out", 6, "C1", "H6", "-.893728", "-.515994", "-1.531061"},
    {"g03/dvb_gopt.out", 20, "C1", "H20", "2.364772", "-0.813167", "0.000000"},
    {"g03/dvb_gopt_qchem_unconverged.out", 20, "C1", "H20", "3.922822", "-0.067677", "0.000000"},
    {"g03/ethane_scan_1.log", 8, "C1", "H8", "1.164753", "0.283693", "0.980244"},
    {"g03/tms_nmr.log", 17, "C1", "H17", "-0.875594", "-1.770556", "1.549782"},
    {"g09/A01.NH3.C3v.100.com.log", 4, "N1", "H4", "-0.845861", "-0.488358", "-0.120555"},
    {"g09/BSL_opt_freq_DFT.out", 13, "C1", "H13", "2.004358", "1.410007", "0.103449"},
    {"g09/dvb_gopt.out", 20, "C1", "H20", "2.364772", "0.813167", "0.000000"},
    {"g09/dvb_gopt_unconverged.log", 20, "C1", "H20", "2.369441", "0.805655", "0.000000"},
    {"g09/dvb_scan_relaxed.log", 20, "C1", "H20", "0.859677", "2.348600", "0.000304"},
    {"g09/relaxed_PES_testH2.log", 2, "H1", "H2", "0.000000", "0.000000", "-0.800000"},
    {"g09/tbhp_030.log", 16, "C1", "H16", "1.218965", "-0.257811", "1.996893"},
    {"g09/water.out", 3, "O1", "H3", "0.000000", "-0.781920", "-0.485439"},
    {"g16/cationic_failed_scan.log", 110, "C1", "H110", "-0.856817", "-1.789711", "3.734616"},
    {"g16/dvb_gopt.out", 20, "C1", "H20", "2.364759", "0.813041", "-0.000000"},
    {"g16/dvb_scan_relaxed.log", 20, "C1", "H20", "0.859667", "2.348434", "0.000063"},
    {"g16/dvb_scan_unrelaxed.log", 20, "C1", "H20", "2.150459", "-1.244759", "0.000000"},
    {"g16/error_termination.out", 7, "Zr1", "H7", "0.531042", "0.576583", "2.267249"},
    {"g16/iron_neutral_quintet.log", 91, "Fe1", "H91", "-0.551592", "5.442942", "0.434466"},
    {"g16/issue851.log", 4, "O1", "H4", "-0.832250", "-0.480500", "0.000000"},
    {"g16/scf_convergence_cycles.out", 16, "O1", "H16", "3.354741", "-0.621156", "-0.670953"},
    {"g16/tbhp_eq.log", 16, "C1", "H16", "1.150807", "-1.063539", "1.753904"},
    {"g16/walltime.out", 57, "Na1", "F57", "-3.495253", "0.911975", "0.777233"},
    {"g16/water_neutral_nbo_opt_freq.out", 3, "O1", "H3", "-0.000000", "-0.758039", "-0.508525"},
};

// Each log gets a new app and new dialogs, so neither rows nor messages carry over from the log
// before; only the start folder is shared.
TEST(CorpusFinalCoordinates, EveryLogWithATableGivesItsLastTable) {
  SKIP_WITHOUT_CORPUS();
  TempDir start;
  for (const Expected& e : kLogs) {
    ScriptedDialogs dialogs;
    App app(dialogs);
    StartUp(app, start.path());
    dialogs.open(test::corpusFile(std::string("gaussian-logs/") + e.log));
    // The text after << is evaluated only on failure, so front() is not called on the empty list
    // of a successful run.
    ASSERT_TRUE(runCommand(app, Rea1Click)) << e.log << ": " << dialogs.shown.front();
    const StringGrid& g = app.StringGrid1;
    EXPECT_TRUE(dialogs.shown.empty()) << e.log;
    // Ends the test on a wrong row count, before the cells of row e.atoms are read.
    ASSERT_EQ(g.rowCount(), e.atoms + 1) << e.log;
    EXPECT_EQ(g.cell(0, 1), e.firstLabel) << e.log;
    EXPECT_EQ(g.cell(0, e.atoms), e.lastLabel) << e.log;
    // Cells are addressed by column, then row: column 0 is the label, 1 to 3 are X, Y and Z.
    EXPECT_EQ(g.cell(1, e.atoms), e.lastX) << e.log;
    EXPECT_EQ(g.cell(2, e.atoms), e.lastY) << e.log;
    EXPECT_EQ(g.cell(3, e.atoms), e.lastZ) << e.log;
  }
}

TEST(CorpusFinalCoordinates, LogsWithoutATableGiveTheMessage) {
  SKIP_WITHOUT_CORPUS();
  TempDir start;
  for (const char* log : {"g03/ethylene.log", "g03/maheshkumar.log", "g09/relaxed_PES_testCO2.log",
                          "g16/nosymm.log"}) {
    ScriptedDialogs dialogs;
    App app(dialogs);
    StartUp(app, start.path());
    dialogs.open(test::corpusFile(std::string("gaussian-logs/") + log));
    runCommand(app, Rea1Click);
    // The whole list is compared, so a second message or an error in its place fails as well.
    EXPECT_EQ(dialogs.shown,
              std::vector<std::string>{
                  "message: There seems no line involving \"Standard orientation:\" !"})
        << log;
    // With no table to show, the grid of this new app stands at five rows, whatever the log's atom
    // count.
    EXPECT_EQ(app.StringGrid1.rowCount(), 5) << log;
  }
}

// The window's commands read a compressed log as they read the plain one.
TEST(CorpusFinalCoordinates, ACompressedLogAsThePlainOne) {
  SKIP_WITHOUT_CORPUS();
  TempDir dir;
  const std::string packed = test::corpusFile("compressed/linear_bend.out.gz");
  const std::string plain = dir.file("linear_bend.out");
  // The plain log is unpacked from the packed one by zcat, so both hold the same text. A failed
  // unpacking ends the test here rather than showing up later as a difference between grids.
  ASSERT_EQ(std::system(("zcat " + test::quoted(packed) + " > " + test::quoted(plain)).c_str()), 0);
  std::vector<std::vector<std::string>> grids;
  // The order fixes the indices below: grids[0] is from the compressed log, grids[1] from the
  // plain one.
  for (const std::string& log : {packed, plain}) {
    ScriptedDialogs dialogs;
    App app(dialogs);
    StartUp(app, dir.path());
    dialogs.open(log);
    ASSERT_TRUE(runCommand(app, Rea1Click)) << log;
    EXPECT_TRUE(dialogs.shown.empty()) << log;
    // The grid flattened row by row, header included, four cells to a row.
    std::vector<std::string> cells;
    for (int r = 0; r < app.StringGrid1.rowCount(); ++r)
      for (int c = 0; c < 4; ++c) cells.emplace_back(app.StringGrid1.cell(c, r));
    grids.push_back(cells);
  }
  // Two empty grids would also be equal, so a real table is required first: more than 120 cells
  // means at least 31 rows, the header and 30 atoms.
  EXPECT_GT(grids[0].size(), 4u * 30);
  EXPECT_EQ(grids[0], grids[1]);
}

}  // namespace
}  // namespace kestrova
