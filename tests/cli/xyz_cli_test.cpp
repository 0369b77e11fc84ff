#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "parse/numbers.h"
#include "support/cli_run.h"
#include "support/test_files.h"

namespace kestrova {
namespace {

using test::CliRun;
using test::quoted;
using test::runCli;
using test::TempDir;

// The last frame of opt_two_jobs.log: the table of its second job, with that job's energy.
const char* const kLastFrame =
    "3\n"
    "frame=5 scf_energy_hartree=-76.4105186219 orientation=standard line=50 "
    "Properties=species:S:1:pos:R:3\n"
    "O       0.000000      0.000000      0.120011\n"
    "H       0.000000      0.762405     -0.480044\n"
    "H       0.000000     -0.762405     -0.480044\n";

// A table of five columns (Gaussian 03), whose energy follows a failed SCF convergence.
const char* const kThirdFrame =
    "3\n"
    "frame=3 scf_energy_hartree=-76.4105000213 orientation=standard line=26 "
    "Properties=species:S:1:pos:R:3\n"
    "O       0.000000      0.000000      0.119630\n"
    "H       0.000000      0.761220     -0.478520\n"
    "H       0.000000     -0.761220     -0.478520\n";

TEST(CliXyz, TheLastFrameAChosenOneOrAll) {
  const std::string log = quoted(test::dataFile("opt_two_jobs.log"));
  const CliRun last = runCli("xyz " + log);
  EXPECT_EQ(last.status, 0) << last.err;
  EXPECT_EQ(last.err, "");
  EXPECT_EQ(last.out, kLastFrame);

  const CliRun third = runCli("xyz " + log + " --frame 3");
  EXPECT_EQ(third.status, 0) << third.err;
  EXPECT_EQ(third.out, kThirdFrame);

  // --all: every frame in order, each as --frame K writes it; the option may come first.
  const CliRun all = runCli("xyz --all " + log);
  EXPECT_EQ(all.status, 0) << all.err;
  std::string each;
  for (int k = 1; k <= 5; ++k) each += runCli("xyz " + log + " --frame " + std::to_string(k)).out;
  EXPECT_EQ(all.out, each);
  EXPECT_NE(all.out.find(kThirdFrame), std::string::npos);
  EXPECT_NE(all.out.find("frame=4 orientation=standard line=37 "), std::string::npos);

  TempDir dir;
  const CliRun toFile = runCli("xyz " + log + " --all -o " + quoted(dir.file("all.xyz")));
  EXPECT_EQ(toFile.status, 0) << toFile.err;
  EXPECT_EQ(toFile.out, "");
  EXPECT_EQ(test::readBytes(dir.file("all.xyz")), all.out);
}

// A log without "Standard orientation:" tables (a job run with nosymm) has the frames of its
// "Input orientation:" tables, and says so; --orientation chooses either kind.
TEST(CliXyz, ALogWithoutStandardTablesUsesItsInputTables) {
  SKIP_WITHOUT_CORPUS();
  for (const char* name : {"g16/nosymm.log", "g03/maheshkumar.log"}) {
    const std::string log = test::corpusFile(std::string("gaussian-logs/") + name);
    SCOPED_TRACE(log);
    const CliRun r = runCli("xyz " + quoted(log) + " --all");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "There is no complete \"Standard orientation:\" table in " + log +
                         ": its frames are its \"Input orientation:\" tables.\n");
    EXPECT_NE(r.out.find("frame=1 "), std::string::npos);
    EXPECT_EQ(r.out.find("orientation=standard"), std::string::npos);

    const CliRun input = runCli("xyz " + quoted(log) + " --all --orientation input");
    EXPECT_EQ(input.status, 0) << input.err;
    EXPECT_EQ(input.err, "");
    EXPECT_EQ(input.out, r.out);

    const CliRun standard = runCli("xyz " + quoted(log) + " --orientation standard");
    EXPECT_EQ(standard.status, 1);
    EXPECT_EQ(standard.out, "");
    EXPECT_EQ(standard.err,
              "There is no complete \"Standard orientation:\" table in " + log + ".\n");
  }
  const std::string nosymm = test::corpusFile("gaussian-logs/g16/nosymm.log");
  const CliRun last = runCli("xyz " + quoted(nosymm));
  EXPECT_EQ(last.out.substr(0, last.out.find('\n', 4) + 1),
            "52\nframe=4 scf_energy_hartree=-1000.66851872 orientation=input line=2117 "
            "Properties=species:S:1:pos:R:3\n");

  // A log with both kinds: the Input tables only when asked for.
  const std::string both = quoted(test::dataFile("input_and_standard_tables.log"));
  EXPECT_EQ(runCli("xyz " + both + " --frame 1 --orientation input").out,
            "4\n"
            "frame=1 scf_energy_hartree=-76.4089298 orientation=input line=6 "
            "Properties=species:S:1:pos:R:3\n"
            "O       0.000000      0.000000      0.119262\n"
            "H       0.000000      0.763239     -0.477047\n"
            "X       0.000000     -0.763239     -0.477047\n"
            "X       1.000000      0.000000      0.000000\n");
  EXPECT_NE(runCli("xyz " + both).out.find("orientation=standard line=38 "), std::string::npos);
}

// Nothing to write: exit 1 with one message. A usage error: exit 2. A number that is none: exit 3
// with the message naming file and line. In each case nothing is written, neither to standard
// output nor to the -o file.
TEST(CliXyz, MessagesAndExitStatuses) {
  TempDir dir;
  test::writeBytes(dir.file("none.log"), " SCF Done:  E(RHF) =  -1.5     A.U.\n end\n");
  const std::string opt = test::dataFile("opt_two_jobs.log");
  const std::string cut = test::dataFile("truncated_last_table.log");
  const std::string bad = test::dataFile("nul_in_coordinate.log");
  const std::string odd = test::dataFile("odd_atomic_numbers.log");
  const struct {
    std::string args;
    int status;
    std::string err;  // empty: not compared
  } cases[] = {
      {quoted(dir.file("none.log")), 1,
       "There is no complete \"Standard orientation:\" or \"Input orientation:\" table in " +
           dir.file("none.log") + "."},
      {quoted(opt) + " --frame 6", 1,
       opt + " has 5 frames (\"Standard orientation:\" tables): there is no frame 6."},
      // The table the log ends inside is no frame.
      {quoted(cut) + " --frame 2", 1,
       cut + " has 1 frame (\"Standard orientation:\" tables): there is no frame 2."},
      {quoted(opt) + " --frame 1 --orientation input", 1,
       "There is no complete \"Input orientation:\" table in " + opt + "."},
      {quoted(bad) + " --all", 3,
       "Cannot read \"-2.19\\x0081\" as a number in " + bad + ", line 7."},
      {quoted(bad), 3, "Cannot read \"-2.19\\x0081\" as a number in " + bad + ", line 7."},
      // No element has the symbol an XYZ file needs.
      {quoted(odd), 3,
       "Cannot read \"115\" as the atomic number of an element with a symbol (1 to 112) in " + odd +
           ", line 11."},
      {quoted(opt) + " --frame 2 --all", 2, "kestrova-cli: xyz takes --frame K or --all, not both"},
      {quoted(opt) + " --all --frame 2", 2, "kestrova-cli: xyz takes --frame K or --all, not both"},
      {quoted(opt) + " --frame 0", 2,
       "kestrova-cli: xyz takes --frame K, K a whole number from 1, not \"0\""},
      {quoted(opt) + " --frame 1.5", 2, ""},
      {quoted(opt) + " --frame", 2, ""},
      {quoted(opt) + " --orientation z-matrix", 2,
       "kestrova-cli: xyz takes --orientation standard or input, not \"z-matrix\""},
      {quoted(opt) + " --format csv", 2, "kestrova-cli: xyz has no option --format"},
      {quoted(opt) + " 3", 2, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const std::string target = dir.file("out.xyz");
    const CliRun r = runCli("xyz " + c.args);
    EXPECT_EQ(r.status, c.status);
    if (!c.err.empty()) {
      EXPECT_EQ(r.err, c.err + "\n");
    }
    EXPECT_EQ(r.out, "");
    const CliRun toFile = runCli("xyz " + c.args + " -o " + quoted(target));
    EXPECT_EQ(toFile.status, c.status);
    EXPECT_FALSE(std::filesystem::exists(target));
  }
}

// An XYZ file as blocks of atoms: symbol and coordinates (angstrom).
struct XyzAtom {
  std::string symbol;
  double x = 0, y = 0, z = 0;
};
using XyzFrame = std::vector<XyzAtom>;

std::vector<std::string_view> wordsOf(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// Fails the test (and gives what it read so far) on a file that is not XYZ.
std::vector<XyzFrame> readXyz(const std::string& text) {
  std::vector<std::string_view> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t lf = text.find('\n', at);
    const std::size_t end = lf == std::string::npos ? text.size() : lf;
    lines.push_back(std::string_view(text).substr(at, end - at));
    at = end + 1;
  }
  std::vector<XyzFrame> frames;
  for (std::size_t i = 0; i < lines.size();) {
    const auto count = parseInt32(lines[i]);
    EXPECT_TRUE(count && i + 2 + static_cast<std::size_t>(*count) <= lines.size()) << lines[i];
    if (!count || i + 2 + static_cast<std::size_t>(*count) > lines.size()) break;
    XyzFrame frame;
    for (std::size_t a = i + 2; a < i + 2 + static_cast<std::size_t>(*count); ++a) {
      const std::vector<std::string_view> w = wordsOf(lines[a]);
      EXPECT_EQ(w.size(), 4u) << lines[a];
      if (w.size() != 4) return frames;
      frame.push_back({std::string(w[0]), parseDouble(w[1]).value_or(NAN),
                       parseDouble(w[2]).value_or(NAN), parseDouble(w[3]).value_or(NAN)});
    }
    frames.push_back(std::move(frame));
    i += 2 + static_cast<std::size_t>(*count);
  }
  return frames;
}

// Every XYZ file the tool writes from a real log is read by Open Babel as the same molecules: the
// same number of frames and atoms, the same elements (a ghost or dummy atom as one of atomic
// number 0), the same coordinates (within 1E-4 angstrom, Open Babel writing five decimals).
TEST(CliXyz, OpenBabelReadsTheSameAtoms) {
  SKIP_WITHOUT_CORPUS();
  if (std::system("command -v obabel >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "obabel is not installed (scripts/install-deps test installs it)";
  TempDir dir;
  int files = 0;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(test::corpusFile("gaussian-logs"))) {
    if (!entry.is_regular_file()) continue;
    SCOPED_TRACE(entry.path().string());
    const std::string ours = dir.file("ours.xyz");
    const std::string theirs = dir.file("theirs.xyz");
    std::filesystem::remove(ours);
    const CliRun r = runCli("xyz " + quoted(entry.path().string()) + " --all -o " + quoted(ours));
    ASSERT_LE(r.status, 1) << r.err;
    if (r.status == 1) continue;  // no orientation table at all
    ++files;
    const std::string command = "obabel -ixyz " + quoted(ours) + " -oxyz -O " + quoted(theirs) +
                                " >/dev/null 2>" + quoted(dir.file("obabel.err"));
    ASSERT_EQ(std::system(command.c_str()), 0) << test::readBytes(dir.file("obabel.err"));
    const std::vector<XyzFrame> written = readXyz(test::readBytes(ours));
    const std::vector<XyzFrame> read = readXyz(test::readBytes(theirs));
    ASSERT_EQ(read.size(), written.size());
    ASSERT_GT(written.size(), 0u);
    for (std::size_t f = 0; f < written.size(); ++f) {
      ASSERT_EQ(read[f].size(), written[f].size()) << "frame " << f + 1;
      for (std::size_t a = 0; a < written[f].size(); ++a) {
        const XyzAtom &w = written[f][a], &o = read[f][a];
        // Open Babel names an atom of atomic number 0 "*".
        EXPECT_EQ(o.symbol, w.symbol == "X" ? "*" : w.symbol)
            << "frame " << f + 1 << ", atom " << a + 1;
        EXPECT_NEAR(o.x, w.x, 1e-4) << "frame " << f + 1 << ", atom " << a + 1;
        EXPECT_NEAR(o.y, w.y, 1e-4) << "frame " << f + 1 << ", atom " << a + 1;
        EXPECT_NEAR(o.z, w.z, 1e-4) << "frame " << f + 1 << ", atom " << a + 1;
      }
    }
  }
  EXPECT_GT(files, 40);
}

}  // namespace
}  // namespace kestrova
