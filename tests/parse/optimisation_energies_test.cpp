#include "parse/optimisation_energies.h"

#include <gtest/gtest.h>

#include "parse/forward_scan.h"
#include "support/test_files.h"

namespace kestrova {
namespace {

using test::TempDir;
using Lines = std::vector<std::int64_t>;

std::string scf(const std::string& energy) {
  return " SCF Done:  E(RB3LYP) =  " + energy + "     A.U. after   10 cycles\n";
}
const std::string kFailed = " >>>>>>>>>> Convergence criterion not met.\n";
const std::string kOther = " Rotational constants (GHZ):    814.0 435.0 283.0\n";
const std::string kHeading = "                         Standard orientation:\n";
const std::string kTermination = " Normal termination of Gaussian 16.\n";

// The pass is handed the lines that hold its texts only: the line-before test, the last-line
// test and the end of the first job must still come out as a walk over every line gives them.
TEST(OptimisationEnergyScan, LineBeforeLastLineAndFirstJobAsAWalkOverEveryLine) {
  const struct {
    const char* what;
    std::string text;
    Lines taken;               // lines of the energies taken
    Lines orientation;         // orientation lines kept
    std::int64_t badLine = 0;  // the "SCF Done:" line whose energy is no number; 0: none
    bool lastLineCut = false;  // the log's last line has no line end
  } cases[] = {
      {"right after a failed convergence", kFailed + scf("-1.5") + kOther, {}, {}},
      {"a line between the failed convergence and the energy",
       kFailed + kOther + scf("-1.5") + kOther,
       {3},
       {}},
      {"the last line waits", scf("-1.5") + kOther + kHeading + scf("-2.5"), {1}, {3}},
      {"the last line without a line end waits",
       scf("-1.5") + kOther + kHeading + scf("-2.5"),
       {1},
       {3},
       0,
       true},
      {"a line the pass is not handed ends the wait", scf("-1.5") + kOther, {1}, {}},
      {"an energy that is no number on the last line waits too",
       scf("-1.5") + kHeading + scf("-2.5x"),
       {1},
       {2}},
      {"an energy that is no number before a later line",
       kHeading + scf("-1.5") + kHeading + scf("-2.5x") + kOther + scf("-3.5") + kOther,
       {2},
       {},
       4},
      {"headings before the first energy and after the first job are not cycles",
       kHeading + scf("-1.5") + kHeading + kTermination + kHeading + scf("-2.5") + kOther,
       {2},
       {3}},
  };
  TempDir dir;
  for (const auto& c : cases) {
    for (bool crlf : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (crlf ? " (CR LF)" : ""));
      const std::string path = dir.file("t.log");
      std::string text = crlf ? test::toCrLf(c.text) : c.text;
      if (c.lastLineCut) text.erase(text.find_last_not_of("\r\n") + 1);
      test::writeBytes(path, text);
      const OptimisationEnergyScan scan = scanOptimisationEnergies(path);
      EXPECT_EQ(scan.lineCount, countLines(path));
      EXPECT_EQ(scan.scfDoneLines, c.taken);
      EXPECT_EQ(scan.energies.size(), c.taken.size());
      EXPECT_EQ(scan.orientationLines, c.orientation);
      ASSERT_EQ(scan.badEnergy.has_value(), c.badLine != 0);
      if (scan.badEnergy) {
        EXPECT_EQ(scan.badEnergy->line(), c.badLine);
      }
    }
  }
}

}  // namespace
}  // namespace kestrova
