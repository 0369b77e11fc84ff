#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/cli_run.h"
#include "support/test_files.h"

namespace kestrova {
namespace {

using test::CliRun;
using test::quoted;
using test::runCli;
using test::TempDir;

std::string geometries() {
  return quoted(test::dataFile("measure_geometries.log"));
}

// The bonds of the fixture's frames, known by hand (see measure_test.cpp for the geometry):
// water's two O-H of 1 angstrom (H...H 1.6 is beyond 1.07), peroxide's O-O and O-H (H...O 1.74
// is beyond 1.42).
TEST(CliBonds, RowsInEachFormat) {
  const CliRun last = runCli("bonds " + geometries() + " --format csv");
  EXPECT_EQ(last.status, 0) << last.err;
  EXPECT_EQ(last.out,
            "atom1,atom2,length_angstrom\r\n1,2,1.450000\r\n1,3,0.960000\r\n2,4,0.960000\r\n");
  const CliRun water = runCli("bonds " + geometries() + " --frame 1");
  EXPECT_EQ(water.status, 0) << water.err;
  EXPECT_EQ(water.out,
            " atom1   atom2  length_angstrom\n"
            "     1       2         1.000000\n"
            "     1       3         1.000000\n");
  const CliRun json = runCli("bonds --format json --frame 1 " + geometries());
  EXPECT_EQ(json.out,
            "[\n  {\"atom1\":1,\"atom2\":2,\"length_angstrom\":1.0},\n"
            "  {\"atom1\":1,\"atom2\":3,\"length_angstrom\":1.0}\n]\n");
}

// Values worked out by hand from the fixture's coordinates: 1.6 = 2 * 0.8; acos(-0.28) =
// 106.2602047 degrees; atan2(0.8, 0.6) = 53.1301024 degrees, negative in the mirror image.
TEST(CliMeasure, DistanceAngleDihedral) {
  const struct {
    std::string args, out;
  } cases[] = {
      {"2 3 --frame 1", "distance 2-3 1.600000 angstrom\n"},
      {"2 1 3 --frame 1", "angle 2-1-3 106.2602 degree\n"},
      {"1 2", "distance 1-2 1.450000 angstrom\n"},
      {"3 1 2 --frame 2", "angle 3-1-2 90.0000 degree\n"},
      {"3 1 2 4 --frame 2", "dihedral 3-1-2-4 53.1301 degree\n"},
      {"4 2 1 3 --frame 2", "dihedral 4-2-1-3 53.1301 degree\n"},
      {"3 1 2 4", "dihedral 3-1-2-4 -53.1301 degree\n"},
  };
  for (const auto& c : cases) {
    const CliRun r = runCli("measure " + geometries() + " " + c.args);
    EXPECT_EQ(r.status, 0) << c.args << ": " << r.err;
    EXPECT_EQ(r.out, c.out) << c.args;
    EXPECT_EQ(r.err, "") << c.args;
  }
}

TEST(CliBondsAndMeasure, UsageErrorsAndLogsWithoutAFrame) {
  const std::string log = geometries();
  const struct {
    std::string args;
    int status;
    std::string err;  // its first line
  } cases[] = {
      {"measure " + log + " 1", 2,
       "kestrova-cli: measure takes LOG ATOM1 ATOM2 [ATOM3 [ATOM4]] "
       "[--frame K]"},
      {"measure " + log + " 1 2 3 4 1", 2,
       "kestrova-cli: measure takes LOG ATOM1 ATOM2 [ATOM3 "
       "[ATOM4]] [--frame K]"},
      {"measure " + log + " 1 x", 2, "kestrova-cli: measure takes atom numbers from 1, not \"x\""},
      {"measure " + log + " 0 1", 2, "kestrova-cli: measure takes atom numbers from 1, not \"0\""},
      {"measure " + log + " 1 2 1", 2, "kestrova-cli: measure names atom 1 twice"},
      {"measure " + log + " 1 4 --frame 1", 2,
       "kestrova-cli: measure names atom 4, but frame 1 has 3 atoms"},
      {"measure " + log + " 1 2 --format csv", 2, "kestrova-cli: measure has no option --format"},
      {"measure " + log + " 1 2 --frame 0", 2,
       "kestrova-cli: measure takes --frame K, K a whole number from 1, not \"0\""},
      {"bonds " + log + " 1", 2,
       "kestrova-cli: bonds takes LOG [--frame K] [--format "
       "table|csv|tsv|json]"},
      {"bonds " + log + " --format xml", 2,
       "kestrova-cli: bonds takes --format table, csv, tsv or json, not \"xml\""},
      {"bonds " + log + " --all", 2, "kestrova-cli: bonds has no option --all"},
      {"bonds " + log + " --frame 4", 1,
       test::dataFile("measure_geometries.log") +
           " has 3 frames (\"Standard orientation:\" tables): there is no frame 4."},
      {"bonds " + quoted(test::dataFile("scf_edges.log")), 1,
       "There is no complete \"Standard orientation:\" or \"Input orientation:\" table in " +
           test::dataFile("scf_edges.log") + "."},
      {"measure " + quoted(test::dataFile("scf_edges.log")) + " 1 2", 1,
       "There is no complete \"Standard orientation:\" or \"Input orientation:\" table in " +
           test::dataFile("scf_edges.log") + "."},
      {"bonds " + quoted(test::dataFile("nul_in_coordinate.log")), 3, ""},
      {"measure " + quoted(test::dataFile("nul_in_coordinate.log")) + " 1 2", 3, ""},
  };
  for (const auto& c : cases) {
    const CliRun r = runCli(c.args);
    EXPECT_EQ(r.status, c.status) << c.args << ": " << r.err;
    EXPECT_EQ(r.out, "") << c.args;
    if (c.err.empty())  // an unreadable coordinate: the file and its line are named
      EXPECT_NE(r.err.find(test::dataFile("nul_in_coordinate.log") + ", line "), std::string::npos)
          << c.args << ": " << r.err;
    else
      EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.err) << c.args;
  }
}

using BondSet = std::set<std::pair<int, int>>;

// The bonds of a V2000 molfile's bond block.
BondSet molfileBonds(const std::string& sdf) {
  std::istringstream in(sdf);
  std::string line;
  for (int i = 0; i < 4; ++i) std::getline(in, line);
  const int atoms = std::stoi(line.substr(0, 3)), bonds = std::stoi(line.substr(3, 3));
  EXPECT_NE(line.find("V2000"), std::string::npos) << line;
  for (int i = 0; i < atoms; ++i) std::getline(in, line);
  BondSet set;
  for (int i = 0; i < bonds; ++i) {
    std::getline(in, line);
    const int a = std::stoi(line.substr(0, 3)), b = std::stoi(line.substr(3, 3));
    set.emplace(std::min(a, b), std::max(a, b));
  }
  return set;
}

BondSet csvBonds(const std::string& csv) {
  std::istringstream in(csv);
  std::string line;
  std::getline(in, line);  // header
  BondSet set;
  while (std::getline(in, line)) {
    const auto comma = line.find(',');
    set.emplace(std::stoi(line.substr(0, comma)), std::stoi(line.substr(comma + 1)));
  }
  return set;
}

// Where our bonds differ from Open Babel's on the corpus, and why; every other log has the same
// bonds. "+" we draw a bond it leaves out, "-" we leave out one it draws.
// Open Babel also keeps at most 6 bonds on a metal and 1 on lithium, and of two bonds of an atom
// less than about 45 degrees apart drops the longer; we keep the distance rule there, so that
// eta-2 and eta-5 ligands and chelated cations show every contact.
const std::map<std::string, std::vector<std::string>> kKnownDifferences = {
    // Two Zr(IV) bridged by an oxygen, 3.19 angstrom apart (the rule reaches 3.95): the Zr-Zr and
    // Zr-O bonds of Zr 1 are 40 degrees apart. No metal-metal bond is meant here; we draw it, as
    // no rule of distances and angles tells it from a bridged metal-metal bond (the Co-Co of
    // Co2(CO)8 under its two bridging carbonyls) without dropping eta-2 and eta-5 contacts too.
    {"extra/l301.out", {"+1-2"}},
    {"g16/error_termination.out", {"+1-2"}},
    // Pd with an alkene side-on (eta-2): Pd-C 2.12 and 2.42, 36 degrees apart.
    {"extra/normal.log", {"+20-32"}},
    // Li+ chelated by two oxygens (1.81 and 1.93 angstrom).
    {"g16/cationic_failed_scan.log", {"+106-109"}},
    // Fe between two cyclopentadienyl rings (eta-5, Fe-C 2.05 to 2.08): Open Babel keeps one Fe-C.
    {"g16/iron_neutral_quintet.log",
     {"+1-48", "+1-49", "+1-51", "+1-53", "+1-55", "+1-57", "+1-59", "+1-61", "+1-63"}},
};

// The bonds of the last frame of every corpus log are those Open Babel perceives in the same frame
// written as XYZ, but for the differences listed above.
TEST(CliBonds, OpenBabelPerceivesTheSameBondsInTheCorpus) {
  SKIP_WITHOUT_CORPUS();
  if (std::system("command -v obabel >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "obabel is not installed (scripts/install-deps test installs it)";
  TempDir dir;
  int files = 0;
  const std::filesystem::path root = test::corpusFile("gaussian-logs");
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    const std::string log = entry.path().string();
    const std::string name = entry.path().lexically_relative(root).string();
    SCOPED_TRACE(name);
    const CliRun ours = runCli("bonds " + quoted(log) + " --format csv");
    ASSERT_LE(ours.status, 1) << ours.err;
    if (ours.status == 1) continue;  // no orientation table at all
    ++files;
    const std::string xyz = dir.file("frame.xyz"), sdf = dir.file("frame.sdf");
    ASSERT_EQ(runCli("xyz " + quoted(log) + " -o " + quoted(xyz)).status, 0);
    const std::string command = "obabel -ixyz " + quoted(xyz) + " -osdf -O " + quoted(sdf) +
                                " >/dev/null 2>" + quoted(dir.file("obabel.err"));
    ASSERT_EQ(std::system(command.c_str()), 0) << test::readBytes(dir.file("obabel.err"));
    const BondSet mine = csvBonds(ours.out), theirs = molfileBonds(test::readBytes(sdf));
    std::vector<std::string> differences;
    for (const auto& [a, b] : mine)
      if (!theirs.count({a, b}))
        differences.push_back("+" + std::to_string(a) + "-" + std::to_string(b));
    for (const auto& [a, b] : theirs)
      if (!mine.count({a, b}))
        differences.push_back("-" + std::to_string(a) + "-" + std::to_string(b));
    const auto known = kKnownDifferences.find(name);
    EXPECT_EQ(differences,
              known == kKnownDifferences.end() ? std::vector<std::string>() : known->second);
  }
  EXPECT_GT(files, 40);
}

}  // namespace
}  // namespace kestrova
