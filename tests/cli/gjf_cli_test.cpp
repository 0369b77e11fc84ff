/*
 * Checks the gjf command, which writes a Gaussian input from a log: the first job's settings,
 * route, title, charge and multiplicity around the atoms of one frame. The first test compares
 * whole inputs byte by byte, the second edits one fixture in many ways and expects a refusal with
 * its exact message. The corpus test has no stored inputs; it reads the route and the charge line
 * from each log with its own small parser, takes the atoms from the xyz command and compares both
 * with what gjf wrote.
 */
#include <gtest/gtest.h>

#include <filesystem>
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
using test::TempDir;

// Expected on standard error when the route is taken from the log; a route given with --route
// leaves nothing out, so that run must print nothing there.
const char* const kConnectivityNotice =
    "The route's Geom=Connectivity is left out: the log does not echo the connectivity section, "
    "and Gaussian finds the bonds itself.\n";

// The last frame of restart_job.log (the second job's), with the first job's input around it.
const char* const kRestart =
    "%nprocshared=4\n"
    "%mem=2GB\n"
    "%chk=water scan.chk\n"
    "#p opt=(modredundant,calcfc) b3lyp/6-31g(d) scrf=(smd,solvent=water)\n"
    "\n"
    "water bend scan, the H-O-H angle from 100 to 110 degrees in steps of 5 degrees\n"
    "\n"
    "0 1\n"
    "O       0.000000      0.000000      0.119630\n"
    "H       0.000000      0.761220     -0.478520\n"
    "H       0.000000     -0.761220     -0.478520\n"
    "\n"
    "A       2       1       3 S   2 5.0000\n"
    "\n";

TEST(CliGjf, TheFirstJobsInputAroundAFrame) {
  const std::string log = test::dataFile("restart_job.log");
  const CliRun r = runCli("gjf " + quoted(log));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, kConnectivityNotice);
  EXPECT_EQ(r.out, kRestart);

  // The person's route (on lines of at most 80 characters), title and checkpoint file.
  const CliRun chosen = runCli(
      "gjf " + quoted(log) +
      " --frame 1 --chk new.chk --title 'bend again' --route '#p opt=(modredundant,calcfc,"
      "maxcycles=200) b3lyp/6-31g(d) scrf=(smd,solvent=water) int=ultrafine scf=(xqc,tight)'");
  EXPECT_EQ(chosen.status, 0) << chosen.err;
  EXPECT_EQ(chosen.err, "");
  // The route breaks between words. Its first line has 57 characters, and the next word with its
  // blank would add 25 and make 82, over the limit of 80. The scan line below the atoms still
  // comes from the log although route, title and checkpoint file were replaced.
  EXPECT_EQ(chosen.out,
            "%nprocshared=4\n"
            "%mem=2GB\n"
            "%chk=new.chk\n"
            "#p opt=(modredundant,calcfc,maxcycles=200) b3lyp/6-31g(d)\n"
            "scrf=(smd,solvent=water) int=ultrafine scf=(xqc,tight)\n"
            "\n"
            "bend again\n"
            "\n"
            "0 1\n"
            "O       0.000000      0.000000      0.117900\n"
            "H       0.000000      0.757900     -0.471600\n"
            "H       0.000000     -0.757900     -0.471600\n"
            "\n"
            "A       2       1       3 S   2 5.0000\n"
            "\n");

  // Without a %chk line in the log, the chosen one comes first.
  TempDir dir;
  std::string text = test::readBytes(log);
  // Removes the whole line with its leading blank and line end. If the fixture no longer held this
  // text, find would give npos and erase would throw, so the test cannot pass on an unchanged log.
  text.erase(text.find(" %chk=water scan.chk\n"), std::string(" %chk=water scan.chk\n").size());
  test::writeBytes(dir.file("no_chk.log"), text);
  const CliRun added = runCli("gjf " + quoted(dir.file("no_chk.log")) + " --chk a.chk -o " +
                              quoted(dir.file("a.gjf")));
  EXPECT_EQ(added.status, 0) << added.err;
  // From the "#p" line on the input must equal the unedited log's; only the lines that begin with
  // % differ.
  EXPECT_EQ(test::readBytes(dir.file("a.gjf")),
            "%chk=a.chk\n%nprocshared=4\n%mem=2GB\n" +
                std::string(kRestart).substr(std::string(kRestart).find("#p")));
}

// A log whose first job needs what the log does not reproduce gives no input: exit 1, one message
// naming what and where, nothing written. So do a frame that is not there and a usage error (2).
TEST(CliGjf, RefusalsAndUsageErrors) {
  TempDir dir;
  const std::string fixture = test::readBytes(test::dataFile("restart_job.log"));
  // Writes a copy of the fixture with the first occurrence of `from` replaced and returns its
  // path. Each copy starts from the untouched fixture, so a case differs from it by one edit
  // alone. When `from` is not found the failure is recorded here, and the unchanged copy is still
  // written.
  const auto variant = [&](const std::string& name, const std::string& from,
                           const std::string& to) {
    std::string text = fixture;
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    test::writeBytes(dir.file(name), text);
    return dir.file(name);
  };
  const std::string zmat =
      variant("zmat.log",
              " O                     0    0.        0.        0.11790 \n"
              " H                     0    0.        0.75790  -0.47160 \n"
              " H                     0    0.       -0.75790  -0.47160 \n",
              " O\n H                    1    R1\n H                    1    R1       2    A1\n"
              "       Variables:\n  R1                    0.96\n  A1                  104.5\n");
  // Frame 2 is the fixture's last one, which gjf takes when no --frame is given.
  const std::string need = "No input is written from frame 2 of ";
  const std::string why = ": it would not run the calculation the log ran, which needs ";
  // The expected `err` is the whole of standard error without its final line end, so a second
  // message would fail the case. Building the table also writes the edited logs, before the loop
  // runs its first command.
  const struct {
    std::string log, args;
    int status;
    std::string err;
  } cases[] = {
      {variant("gen.log", "b3lyp/6-31g(d)", "b3lyp/gen pseudo=read"), "", 1,
       need + dir.file("gen.log") + why +
           "a basis set given in the input (gen); pseudopotentials given in the input "
           "(pseudo=read)."},
      {variant("oniom.log", "b3lyp/6-31g(d)", "oniom(b3lyp/6-31g(d):uff)"), "", 1,
       need + dir.file("oniom.log") + why + "ONIOM layers (oniom(b3lyp/6-31g(d):uff))."},
      {zmat, "", 1, need + zmat + why + "a Z-matrix geometry (line 23)."},
      {variant("frozen.log", " H                     0    0.        0.75790",
               " H                    -1    0.        0.75790"),
       "", 1, need + dir.file("frozen.log") + why + "frozen-atom flags (line 24)."},
      {variant("iso.log", " O                     0", " O(Iso=18)             0"), "", 1,
       need + dir.file("iso.log") + why + "isotope tags (\"O(Iso=18)\", line 23)."},
      {variant("fragment.log", " Charge =  0 Multiplicity = 1\n",
               " Charge =  0 Multiplicity = 1 in supermolecule\n"
               " Charge =  0 Multiplicity = 1 in fragment  1.\n"),
       "", 1, need + dir.file("fragment.log") + why + "fragment tags (line 23)."},
      {variant("mm.log", " H                     0    0.       -0.75790",
               " H-HW                  0    0.       -0.75790"),
       "", 1,
       need + dir.file("mm.log") + why +
           "atom labels with parameters or types (\"H-HW\", line 25)."},
      {variant("ghost.log", "      3          1           0        0.000000   -0.761220",
               "      3          0           0        0.000000   -0.761220"),
       "", 1,
       need + dir.file("ghost.log") + why + "ghost or dummy atoms (atomic number 0, line 50)."},
      {variant("checkpoint.log", " Symbolic Z-matrix:\n", " Structure from the checkpoint file\n"),
       "", 1,
       need + dir.file("checkpoint.log") + why +
           "a molecule read from elsewhere (the log echoes no \"Symbolic Z-matrix:\")."},
      {variant("no_title.log",
               " water bend scan, the H-O-H angle from 100 to 110 degrees in steps of \n"
               " 5 degrees\n",
               " \n"),
       "", 1, need + dir.file("no_title.log") + why + "a title (the log echoes none)."},
      {test::dataFile("restart_job.log"), "--frame 3", 1,
       test::dataFile("restart_job.log") +
           " has 2 frames (\"Standard orientation:\" tables): there is no frame 3."},
      {test::dataFile("restart_job.log"), "--orientation input", 2,
       "kestrova-cli: gjf has no option --orientation"},
      {test::dataFile("restart_job.log"), "--title ' '", 2,
       "kestrova-cli: gjf takes --title a text that is not blank, not \" \""},
      {test::dataFile("restart_job.log"), "--route 'opt freq'", 2,
       "kestrova-cli: gjf takes --route a route that begins with #, not \"opt freq\""},
      {test::dataFile("restart_job.log"), "--chk \"$(printf 'a\\nb')\"", 2,
       // (A message is one line: its line end shows as a blank.)
       "kestrova-cli: gjf takes --chk a text of one line, not \"a b\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.log + " " + c.args);
    const CliRun r = runCli("gjf " + quoted(c.log) + " " + c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err + "\n");
    EXPECT_EQ(r.out, "");
    // Each case runs a second time with -o, since a refusal must not leave even an empty file
    // behind. The target's name is shared by the cases, so a file left by one would also fail
    // those after it.
    const std::string target = dir.file("out.gjf");
    EXPECT_EQ(runCli("gjf " + quoted(c.log) + " " + c.args + " -o " + quoted(target)).status,
              c.status);
    EXPECT_FALSE(std::filesystem::exists(target));
  }
  // The first job's title is refused, the person's own is taken.
  EXPECT_EQ(runCli("gjf " + quoted(dir.file("no_title.log")) + " --title t").status, 0);
}

// Makes two routes comparable whatever their line breaks and runs of blanks: "#p opt\n
// Geom=Connectivity freq" becomes "#p opt freq". Only the exact word geom=connectivity is dropped,
// in any letter case; an option list that merely contains it stays.
std::string wordsJoined(const std::string& text) {
  std::istringstream in(text);
  std::string out;
  for (std::string w; in >> w;) {
    std::string lower = w;
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char may hold.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "geom=connectivity") continue;
    // Appends the word as it was read, not its lower-case copy, so a change of letter case in the
    // route still shows as a difference.
    out += (out.empty() ? "" : " ") + w;
  }
  return out;
}

// The log's own first route and charge and multiplicity, read here as a person reads them: the
// lines from the first "#" line after a dashed line to the next dashed line, each without its
// first blank; the words 3 and 6 of the first "Charge =" line.
struct EchoedJob {
  std::string route, chargeMultiplicity;
};
EchoedJob echoedJob(const std::string& log) {
  EchoedJob job;
  const std::vector<std::string> lines = linesOf(test::readBytes(log));
  // The length test keeps out empty lines and single blanks, for which find_first_not_of would
  // also give npos.
  const auto dashed = [](const std::string& l) {
    return l.size() > 1 && l.find_first_not_of(" -") == std::string::npos;
  };
  // Starts at 1 because the line before is looked at, and stops as soon as a route is found, so
  // the routes of later jobs are not read.
  for (std::size_t i = 1; i < lines.size() && job.route.empty(); ++i) {
    if (!lines[i].starts_with(" #") || !dashed(lines[i - 1])) continue;
    // The pieces are joined without a blank, because Gaussian may break a long route inside a
    // word: " #p b3l" and " yp opt" give "#p b3lyp opt".
    for (std::size_t k = i; k < lines.size() && !dashed(lines[k]); ++k)
      job.route += lines[k].substr(1);
  }
  for (const std::string& l : lines) {
    if (l.find("Charge =") == std::string::npos) continue;
    std::istringstream in(l);
    // "Charge =  0 Multiplicity = 1" splits into six words, of which w[2] is "0" and w[5] is "1",
    // giving "0 1" as in the input's charge line.
    std::string w[6];
    for (auto& x : w) in >> x;
    job.chargeMultiplicity = w[2] + " " + w[5];
    break;
  }
  return job;
}

// Every input written from a corpus log runs its first job: the same route (less a connectivity
// option), charge and multiplicity, and the atoms of the frame xyz writes. The logs whose jobs
// need more are refused, each for what it needs.
TEST(CliGjf, RealLogs) {
  SKIP_WITHOUT_CORPUS();
  // Counts the logs that gave an input, so that a program refusing nearly all of them cannot pass
  // by way of the `continue` below.
  int written = 0;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(test::corpusFile("gaussian-logs"))) {
    if (!entry.is_regular_file()) continue;
    const std::string log = entry.path().string();
    SCOPED_TRACE(log);
    const CliRun r = runCli("gjf " + quoted(log));
    ASSERT_LE(r.status, 1) << r.err;
    if (r.status == 1) {
      EXPECT_TRUE(r.err.find("No input is written from frame ") != std::string::npos ||
                  r.err.find("There is no complete ") != std::string::npos)
          << r.err;
      continue;
    }
    ++written;
    const std::vector<std::string> lines = linesOf(r.out);
    // One index walks down the written input: past the % lines, through the route to its blank
    // line, past the title to the next blank line. Each later check relies on where the one before
    // left it.
    std::size_t i = 0;
    while (i < lines.size() && lines[i].starts_with("%")) ++i;
    std::string route;
    for (; i < lines.size() && !lines[i].empty(); ++i) {
      EXPECT_LE(lines[i].size(), 80u);
      // A blank is put between these lines, unlike in echoedJob, because gjf breaks its route
      // between words and not inside them.
      route += lines[i] + " ";
    }
    const EchoedJob job = echoedJob(log);
    EXPECT_EQ(wordsJoined(route), wordsJoined(job.route));
    // The blank line, the title, a blank line, then charge and multiplicity.
    ++i;
    while (i < lines.size() && !lines[i].empty()) ++i;
    // Here i stands on the blank line after the title; the charge line follows it and the atoms
    // begin at i + 2.
    ASSERT_LT(i + 1, lines.size());
    EXPECT_EQ(lines[i + 1], job.chargeMultiplicity);

    const std::vector<std::string> xyz = linesOf(runCli("xyz " + quoted(log)).out);
    ASSERT_GT(xyz.size(), 2u);
    // The first two lines of an xyz frame are the atom count and a comment, so it has size() - 2
    // atoms: 5 lines mean 3 atoms, compared with lines i + 2 to i + 4. The texts must be equal, so
    // both commands have to pick the same frame and write the same columns.
    const std::vector<std::string> atoms(
        lines.begin() + static_cast<std::ptrdiff_t>(i + 2),
        lines.begin() + static_cast<std::ptrdiff_t>(i + 2 + xyz.size() - 2));
    EXPECT_EQ(atoms, std::vector<std::string>(xyz.begin() + 2, xyz.end()));
  }
  EXPECT_GT(written, 15);

  // `needs` is the text right after "which needs ". Where it ends with a full stop, nothing more
  // may be listed; the ONIOM entry has none and leaves room for further needs.
  const struct {
    const char* log;
    const char* needs;
  } refused[] = {
      {"extra/CuCN.out",
       "a basis set given in the input (gen); pseudopotentials given in the input (pseudo=read)."},
      {"extra/qmmm_test1.log", "ONIOM layers (ONIOM(B3LYP/6-31G(d,p):UFF))"},
      {"g09/dvb_gopt.out", "a Z-matrix geometry (line 112)."},
      {"g03/H2FAs--AsH2F.opt-mp2-cp.log", "fragment tags (line 191)."},
      {"g03/maheshkumar.log", "translation vectors (atomic number -2, line 6027)."},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.log);
    const CliRun r =
        runCli("gjf " + quoted(test::corpusFile(std::string("gaussian-logs/") + c.log)));
    EXPECT_EQ(r.status, 1);
    // Searches for a part of the message, so neither the frame's number nor the log's path is
    // fixed here.
    EXPECT_NE(r.err.find(std::string("which needs ") + c.needs), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace kestrova
