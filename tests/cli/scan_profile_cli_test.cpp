#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/cli_run.h"
#include "support/test_files.h"

namespace kestrova {
namespace {

using test::CliRun;
using test::linesOf;
using test::quoted;
using test::runCli;

std::vector<std::string> fieldsOf(const std::string& line, char separator) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string f; std::getline(in, f, separator);) fields.push_back(f);
  return fields;
}

TEST(CliScanProfile, EachFormat) {
  const std::string log = quoted(test::dataFile("scan_profile_two_points.log"));
  const CliRun table = runCli("scan-profile " + log);
  EXPECT_EQ(table.status, 0) << table.err;
  EXPECT_EQ(table.err, "");
  EXPECT_EQ(table.out,
            "D1: D(4,1,2,3), degree\n"
            "\n"
            "point          D1  scf_energy_hartree  relative_kcal_mol  status   \n"
            "    1     38.3277    -167.209700000             0  converged\n"
            "    2     46.3277    -167.209400000    0.18825284  stopped  \n");
  EXPECT_EQ(runCli("scan-profile " + log + " --format csv").out,
            "point,D1,scf_energy_hartree,relative_kcal_mol,status\r\n"
            "1,38.3277,-167.209700000,0,converged\r\n"
            "2,46.3277,-167.209400000,0.18825284,stopped\r\n");
  const auto json = nlohmann::json::parse(runCli("scan-profile " + log + " --format json").out);
  const char* const coordinates =
      "[{\"name\":\"D1\",\"definition\":\"D(4,1,2,3)\",\"unit\":\"degree\"}]";
  const char* const second =
      "{\"point\":2,\"D1\":46.3277,\"scf_energy_hartree\":-167.2094,"
      "\"relative_kcal_mol\":0.18825284,\"status\":\"stopped\"}";
  EXPECT_EQ(json["coordinates"], nlohmann::json::parse(coordinates));
  EXPECT_EQ(json["points"][1], nlohmann::json::parse(second));
}

TEST(CliScanProfile, MessagesAndExitStatuses) {
  const std::string opt = test::dataFile("opt_two_jobs.log");
  const struct {
    std::string args;
    int status;
    std::string err;
  } cases[] = {
      {quoted(opt), 1,
       "There is no scan in " + opt +
           ": no coordinate marked \"Scan\" in its parameters and no \"Summary of the potential "
           "surface scan:\"."},
      {quoted(opt) + " --format xml", 2,
       "kestrova-cli: scan-profile takes --format table, csv, tsv or json, not \"xml\""},
      {quoted(opt) + " --frame 2", 2, "kestrova-cli: scan-profile has no option --frame"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const CliRun r = runCli("scan-profile " + c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err + "\n");
    EXPECT_EQ(r.out, "");
  }
}

// The corpus scans: relaxed over a dihedral, over a bond (with stopped points), a 2-D scan whose
// log was trimmed upstream, a Gaussian 03 scan, a relaxed scan over a Z-matrix variable, rigid
// scans (one with a dummy atom), and a scan that dies on its first point. The summaries agree with
// the points (nothing on standard error), and each relaxed point has the energy scan-energies gives
// it.
TEST(CliScanProfile, CorpusScans) {
  SKIP_WITHOUT_CORPUS();
  const struct {
    const char* log;
    int status;
    std::size_t points;
    const char* firstRow;
    int stopped;
  } cases[] = {
      {"g16/dvb_scan_relaxed.log", 0, 13, "1,180.0,-382.308266559,0.00377823,converged", 0},
      {"g09/dvb_scan_relaxed.log", 0, 13, "1,180.0,-382.308266579,0.0085768,converged", 0},
      {"g09/relaxed_PES_testCO2.log", 0, 11, "1,1.1,-187.496663237,3.63552446,stopped", 2},
      {"g09/relaxed_PES_testH2.log", 0, 101, "1,0.6,-1.15022328699,12.78744649,converged", 0},
      {"extra/scan_2D_N3H5.out", 0, 27, "1,38.3277,-38.3277,-167.209696627,0,converged", 0},
      {"g03/ethane_scan_1.log", 0, 37, "1,180.0,-79.8416429472,0.00351939,converged", 0},
      {"g09/tbhp_030.log", 0, 28, "1,0.7661,-308.224203373,35.49614769,converged", 0},
      {"extra/frozen_scan.log", 0, 37, "1,-46.4994,-307.729940574,0,computed", 0},
      {"g16/dvb_scan_unrelaxed.log", 0, 13, "1,-180.0000,-382.294279146,0,computed", 0},
      {"g16/issue851.log", 0, 46, "1,135.0000,-76.2083845924,63.96425404,computed", 0},
      {"g16/cationic_failed_scan.log", 1, 0, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.log);
    const std::string log = test::corpusFile(std::string("gaussian-logs/") + c.log);
    const CliRun r = runCli("scan-profile " + quoted(log) + " --format csv");
    ASSERT_EQ(r.status, c.status) << r.err;
    if (c.status != 0) {
      EXPECT_EQ(r.err, "The scan in " + log + " has no complete point yet.\n");
      continue;
    }
    // A double hybrid's summary gives its own energy, not the SCF's: said once.
    if (std::string(c.log) == "g09/tbhp_030.log")
      EXPECT_NE(r.err.find("gives other energies than the points' SCF"), std::string::npos);
    else
      EXPECT_EQ(r.err, "");
    const std::vector<std::string> lines = linesOf(r.out);
    ASSERT_EQ(lines.size(), c.points + 1);
    EXPECT_EQ(lines[1], c.firstRow);
    int stopped = 0;
    for (const std::string& l : lines) stopped += l.ends_with(",stopped");
    EXPECT_EQ(stopped, c.stopped);
    if (std::string(c.firstRow).ends_with("computed")) continue;
    // scan-energies: "P     ENERGY" lines, P from 1 in order.
    const std::vector<std::string> energies = linesOf(runCli("scan-energies " + quoted(log)).out);
    for (std::size_t k = 1; k < lines.size(); ++k) {
      const std::vector<std::string> f = fieldsOf(lines[k], ',');
      const std::size_t point = std::stoul(f[0]);
      if (point > energies.size()) continue;  // the trimmed 2-D log's point 2116
      std::istringstream e(energies[point - 1]);
      std::string number, energy;
      e >> number >> energy;
      // The same number (scan-energies leaves out trailing zeros).
      EXPECT_EQ(std::stod(f[f.size() - 3]), std::stod(energy)) << lines[k];
    }
  }
}

// xyz --scan-points: a frame per point, the geometry its optimisation ended at (relaxed) or its
// SCF was computed at (rigid), whose energy is the point's.
TEST(CliScanProfile, TheGeometryOfEachPoint) {
  SKIP_WITHOUT_CORPUS();
  for (const char* name : {"g09/relaxed_PES_testCO2.log", "g16/issue851.log"}) {
    SCOPED_TRACE(name);
    const std::string log = test::corpusFile(std::string("gaussian-logs/") + name);
    const CliRun xyz = runCli("xyz " + quoted(log) + " --scan-points");
    ASSERT_EQ(xyz.status, 0) << xyz.err;
    const std::vector<std::string> rows =
        linesOf(runCli("scan-profile " + quoted(log) + " --format csv").out);
    std::vector<std::string> comments;
    for (const std::string& l : linesOf(xyz.out))
      if (l.starts_with("frame=")) comments.push_back(l);
    ASSERT_EQ(comments.size(), rows.size() - 1);
    for (std::size_t k = 0; k < comments.size(); ++k) {
      const std::vector<std::string> f = fieldsOf(rows[k + 1], ',');
      EXPECT_NE(comments[k].find(" scf_energy_hartree=" + f[2] + " "), std::string::npos)
          << comments[k];
      EXPECT_NE(comments[k].find(" scan_point=" + f[0] + " "), std::string::npos) << comments[k];
    }
    EXPECT_EQ(runCli("xyz " + quoted(log) + " --scan-points --all").status, 2);
  }
  // A rigid scan known from its summary only has no geometry of its points.
  test::TempDir dir;
  const std::string summary = dir.file("summary.log");
  test::writeBytes(summary,
                   " Summary of the potential surface scan:\n"
                   "   N      D10         SCF    \n"
                   " ----  ---------  -----------\n"
                   "    1   -46.4994   -307.72994\n"
                   " ----  ---------  -----------\n");
  const CliRun r = runCli("xyz " + quoted(summary) + " --scan-points");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "The points of the scan in " + summary +
                       " are known from its summary only, which gives no geometry.\n");
}

}  // namespace
}  // namespace kestrova
