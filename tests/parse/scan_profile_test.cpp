#include "parse/scan_profile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "support/test_files.h"

namespace kestrova {
namespace {

using test::TempDir;

std::vector<std::string> rowsOf(const ScanProfile& p) {
  std::vector<std::string> rows;
  for (const ProfilePoint& point : p.points) {
    std::string r = std::to_string(point.point) + " @" + std::to_string(point.line) + ":";
    for (const std::string& v : point.values) r += " " + v;
    rows.push_back(r + " " + point.energy + " " + std::string(scanPointStatusName(point.status)));
  }
  return rows;
}

TEST(ScanProfile, SummaryNumbersThatRunIntoOneAnother) {
  using Texts = std::vector<std::string>;
  EXPECT_EQ(summaryNumbers("  -187.49666-187.49909 1.5  -2"),
            (Texts{"-187.49666", "-187.49909", "1.5", "-2"}));
  EXPECT_EQ(summaryNumbers("180.00000-169.99972"), (Texts{"180.00000", "-169.99972"}));
  EXPECT_EQ(summaryNumbers("   "), Texts{});
}

// A running scan is the whole one cut anywhere: its points are the complete ones of the whole,
// with the same values, and its last point appears only once its parameter table is complete.
TEST(ScanProfile, ARunningScanCutAtAnyByte) {
  const std::string whole = test::readBytes(test::dataFile("scan_profile_two_points.log"));
  const ScanProfile full = readScanProfile(test::dataFile("scan_profile_two_points.log"));
  const std::vector<std::string> rows = rowsOf(full);
  ASSERT_EQ(rows, (std::vector<std::string>{"1 @21: 38.3277 -167.209700000 converged",
                                            "2 @34: 46.3277 -167.209400000 stopped"}));
  EXPECT_TRUE(full.relaxed);
  ASSERT_EQ(full.coordinates.size(), 1u);
  EXPECT_EQ(full.coordinates[0].definition, "D(4,1,2,3)");
  EXPECT_EQ(full.coordinates[0].unit, "degree");
  EXPECT_EQ(full.summaryLine, 42);
  EXPECT_TRUE(full.disagreements.empty());

  TempDir dir;
  const std::string cut = dir.file("cut.log");
  const std::size_t closeFirst = whole.find(" ----", whole.find("38.3277         -DE/DX"));
  const std::size_t closeSecond = whole.find(" ----", whole.find("46.3277         -DE/DX"));
  for (std::size_t n = 0; n <= whole.size(); ++n) {
    test::writeBytes(cut, whole.substr(0, n));
    const ScanProfile p = readScanProfile(cut);
    // A point is complete once the rule under its rows begins.
    const std::size_t complete = n >= closeSecond + 3 ? 2 : n >= closeFirst + 3 ? 1 : 0;
    ASSERT_EQ(rowsOf(p), std::vector<std::string>(rows.begin(), rows.begin() + complete))
        << "cut after " << n << " bytes";
    ASSERT_TRUE(p.disagreements.empty()) << n << ": " << p.disagreements[0];
  }
}

TEST(ScanProfile, ASummaryThatDisagreesIsNamed) {
  TempDir dir;
  std::string text = test::readBytes(test::dataFile("scan_profile_two_points.log"));
  text.replace(text.find("46.32770"), 8, "46.32790");
  text.replace(text.find("-67.20940"), 9, "-67.20950");
  test::writeBytes(dir.file("bad.log"), text);
  const ScanProfile p = readScanProfile(dir.file("bad.log"));
  EXPECT_EQ(p.disagreements,
            (std::vector<std::string>{
                "The energy of point 2 of the summary at line 43 of " + dir.file("bad.log") +
                    " is -67.20950 less 100, the point's own -167.209400000.",
                "The D1 of point 2 of the summary at line 43 of " + dir.file("bad.log") +
                    " is 46.32790, the point's own (line 34) 46.3277."}));
}

// A rigid scan being written has the points of its SCFs so far, their values worked out from the
// scanned variable's start and step; its summary, once written, agrees with them.
TEST(ScanProfile, ARunningRigidScanCutAnywhere) {
  SKIP_WITHOUT_CORPUS();
  const std::string log = test::corpusFile("gaussian-logs/g16/issue851.log");
  const std::string whole = test::readBytes(log);
  const ScanProfile full = readScanProfile(log);
  ASSERT_EQ(full.points.size(), 46u);
  EXPECT_FALSE(full.relaxed);
  EXPECT_EQ(full.points[45].values, std::vector<std::string>{"90.0000"});
  EXPECT_EQ(full.points[1].energy, "-76.2170491883");
  EXPECT_TRUE(full.disagreements.empty()) << full.disagreements[0];
  const std::vector<std::string> rows = rowsOf(full);
  TempDir dir;
  const std::string cut = dir.file("cut.log");
  std::mt19937 random(851);
  for (int k = 0; k < 60; ++k) {
    const std::size_t n = std::uniform_int_distribution<std::size_t>(0, whole.size())(random);
    test::writeBytes(cut, whole.substr(0, n));
    const std::vector<std::string> got = rowsOf(readScanProfile(cut));
    ASSERT_LE(got.size(), rows.size());
    EXPECT_EQ(got, std::vector<std::string>(rows.begin(), rows.begin() + got.size()))
        << "cut after " << n << " bytes";
  }
}

// A rigid scan over two variables: each point's values are those of the Z-matrix in angstroms
// and degrees printed before its SCF, so that a running scan has them; the summary agrees with
// them, and once edited is named where it does not. The variables' definitions come from where
// they stand in the Z-matrix.
TEST(ScanProfile, ARigidScanOverTwoVariables) {
  const std::string log = test::dataFile("scan_rigid_two_variables.log");
  const ScanProfile full = readScanProfile(log);
  const std::vector<std::string> rows = rowsOf(full);
  EXPECT_EQ(rows, (std::vector<std::string>{"1 @40: 0.960000 104.500 -76.0100000001 computed",
                                            "2 @61: 0.960000 109.500 -76.0112345678 computed",
                                            "3 @82: 1.060000 104.500 -76.0050000002 computed",
                                            "4 @103: 1.060000 109.500 -76.0061111113 computed"}));
  ASSERT_EQ(full.coordinates.size(), 2u);
  EXPECT_EQ(full.coordinates[0].definition, "R(2,1)");
  EXPECT_EQ(full.coordinates[0].unit, "angstrom");
  EXPECT_EQ(full.coordinates[1].definition, "A(3,1,2)");
  EXPECT_EQ(full.coordinates[1].unit, "degree");
  EXPECT_TRUE(full.disagreements.empty()) << full.disagreements[0];

  const std::string whole = test::readBytes(log);
  TempDir dir;
  const std::string cut = dir.file("cut.log");
  for (std::size_t n = 0; n <= whole.size(); ++n) {
    test::writeBytes(cut, whole.substr(0, n));
    const ScanProfile p = readScanProfile(cut);
    const std::vector<std::string> got = rowsOf(p);
    ASSERT_LE(got.size(), rows.size());
    ASSERT_EQ(got, std::vector<std::string>(rows.begin(), rows.begin() + got.size()))
        << "cut after " << n << " bytes";
    ASSERT_TRUE(p.disagreements.empty()) << n << ": " << p.disagreements[0];
  }

  std::string text = whole;
  text.replace(text.rfind("104.5000"), 8, "105.5000");
  test::writeBytes(dir.file("bad.log"), text);
  EXPECT_EQ(readScanProfile(dir.file("bad.log")).disagreements,
            std::vector<std::string>{"The A1 of point 3 of the summary at line 109 of " +
                                     dir.file("bad.log") +
                                     " is 105.5000, the point's own (line 82) 104.500."});

  // A variable marked Scan after the points began (found by fuzzing) is not the scan's: the later
  // points keep a value per coordinate.
  text = whole;
  text.insert(text.find(" Variable Step"), "  D10                 -46.49941Scan 2   10.\n");
  test::writeBytes(dir.file("late.log"), text);
  const ScanProfile late = readScanProfile(dir.file("late.log"));
  ASSERT_EQ(late.points.size(), 4u);
  for (const ProfilePoint& p : late.points) EXPECT_EQ(p.values.size(), 2u) << p.point;
}

// The definitions of Z-matrix variables in the corpus scans: rigid ones, one with a dummy atom
// (no definition, the unit still known), and a relaxed scan over a Z-matrix variable.
TEST(ScanProfile, ZmatrixVariablesDefinedByWhereTheyStand) {
  SKIP_WITHOUT_CORPUS();
  const struct {
    const char* log;
    const char* name;
    const char* definition;
    const char* unit;
  } cases[] = {
      {"extra/frozen_scan.log", "D10", "D(13,12,1,4)", "degree"},
      {"g16/dvb_scan_unrelaxed.log", "D7", "D(10,9,4,3)", "degree"},
      {"g16/issue851.log", "HOX", "", "degree"},
      {"g09/tbhp_030.log", "B6", "R(7,6)", "angstrom"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.log);
    const ScanProfile p = readScanProfile(test::corpusFile(std::string("gaussian-logs/") + c.log));
    ASSERT_EQ(p.coordinates.size(), 1u);
    EXPECT_EQ(p.coordinates[0].name, c.name);
    EXPECT_EQ(p.coordinates[0].definition, c.definition);
    EXPECT_EQ(p.coordinates[0].unit, c.unit);
  }
}

// Following a log as it is written, in pieces cut anywhere: each poll gives what a whole reading
// gives of the log up to its last line end, and the last poll what it gives of the whole; a log
// replaced by a shorter one is read again from its beginning.
TEST(ScanProfile, FollowingALogAsItIsWritten) {
  TempDir dir;
  const std::string path = dir.file("growing.log");
  const std::string cut = dir.file("cut.log");
  std::mt19937 random(16);
  for (const char* name : {"scan_profile_two_points.log", "scan_rigid_two_variables.log"}) {
    SCOPED_TRACE(name);
    const std::string whole = test::readBytes(test::dataFile(name));
    test::writeBytes(path, "");
    ScanProfileFollower follower(path);
    for (std::size_t at = 0; at < whole.size();) {
      at = std::min(whole.size(), at + std::uniform_int_distribution<std::size_t>(1, 300)(random));
      test::writeBytes(path, whole.substr(0, at));
      const ScanProfile got = follower.poll();
      test::writeBytes(cut, whole.substr(0, whole.rfind('\n', at - 1) + 1));
      const ScanProfile expected = readScanProfile(cut);
      ASSERT_EQ(rowsOf(got), rowsOf(expected)) << "after " << at << " bytes";
      ASSERT_EQ(got.coordinates.size(), expected.coordinates.size()) << at;
      for (std::size_t c = 0; c < got.coordinates.size(); ++c)
        ASSERT_EQ(got.coordinates[c].definition, expected.coordinates[c].definition) << at;
      ASSERT_EQ(got.disagreements, expected.disagreements) << at;
    }
    EXPECT_EQ(rowsOf(follower.poll()), rowsOf(readScanProfile(test::dataFile(name))));
  }
  ScanProfileFollower follower(path);
  EXPECT_EQ(follower.poll().points.size(), 4u);
  test::writeBytes(dir.file("other.log"),
                   test::readBytes(test::dataFile("scan_profile_two_points.log")));
  std::filesystem::rename(dir.file("other.log"), path);
  EXPECT_EQ(rowsOf(follower.poll()), rowsOf(readScanProfile(path)));
}

// A rigid scan's points are not joined by the coordinates of a relaxed scan's row that follows:
// each point keeps a value for each coordinate.
TEST(ScanProfile, OneKindOfScanALog) {
  const ScanProfile p = readScanProfile(test::dataFile("scan_rigid_then_relaxed_row.log"));
  ASSERT_EQ(p.coordinates.size(), 1u);
  EXPECT_EQ(p.coordinates[0].name, "D10");
  EXPECT_EQ(rowsOf(p), (std::vector<std::string>{"1 @7: -46.4994 -307.729940574 computed",
                                                 "2 @9: -36.4994 -307.727955381 computed",
                                                 "1 @12:  -307.727955381 converged"}));

  // Nor are the rows of a rigid scan's summary.
  TempDir dir;
  test::writeBytes(dir.file("summary_then_row.log"),
                   " Summary of the potential surface scan:\n"
                   "   N      D10         SCF    \n"
                   " ----  ---------  -----------\n"
                   "    1   -46.4994   -307.72994\n"
                   " ----  ---------  -----------\n"
                   " ! D1    D(4,1,2,3)             38.3277         Scan                    !\n");
  const ScanProfile q = readScanProfile(dir.file("summary_then_row.log"));
  ASSERT_EQ(q.coordinates.size(), 1u);
  EXPECT_EQ(rowsOf(q), std::vector<std::string>{"1 @4: -46.4994 -307.72994 computed"});
}

// The point a line of the log belongs to: the first point read from the log after it; a summary's
// row is no point's computation.
TEST(ScanProfile, ThePointOfALine) {
  ScanProfile profile;
  profile.points = {{1, {}, "", ScanPointStatus::Converged, 100, false},
                    {2, {}, "", ScanPointStatus::Converged, 200, false},
                    {3, {}, "", ScanPointStatus::Converged, 300, true}};
  const std::pair<std::int64_t, std::optional<std::size_t>> cases[] = {
      {1, 0}, {99, 0}, {100, 1}, {150, 1}, {199, 1}, {200, std::nullopt}, {250, std::nullopt}};
  for (const auto& [line, point] : cases) EXPECT_EQ(pointAtLine(profile, line), point) << line;
  EXPECT_EQ(pointAtLine(ScanProfile{}, 1), std::nullopt);
}

}  // namespace
}  // namespace kestrova
