/*
 * Runs the four structure readers of the tool on small fixtures and on the PDB files of the
 * corpus, comparing the atom lines they print. Fixtures pin the exact output, the refusal of a
 * file (status 1) and the error for a bad line (status 3). The corpus test then goes through each
 * file with both PDB readers and looks up the expected first atom, last atom and atom count in a
 * table.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/cli_run.h"
#include "support/test_files.h"

namespace kestrova {
namespace {

using test::CliRun;
using test::quoted;

CliRun cli(const std::string& command, const std::string& path) {
  return test::runCli(command + " " + quoted(path));
}

// Each row is a command, its fixture and the whole expected output: label, then three coordinates
// with five decimals, each line ended by CR LF. Standard error must stay empty, so a warning would
// fail the row too.
TEST(CliStructureFiles, EachReaderWritesTheAbcFileOfWhatItRead) {
  const struct {
    const char* command;
    const char* fixture;
    const char* abc;
  } cases[] = {
      {"read-cartesian", "cartesian_table.txt",
       "C1    1.50000    2.00000   -0.25000\r\n"
       "O2   -1.23457    0.00000    0.00001\r\n"
       "H3    0.00000   -0.00001  100.00000\r\n"},
      {"read-csf", "csf_two_tables.csf",
       "O    0.00000    0.00000    0.11790\r\n"
       "H    0.00000    0.75785   -0.47160\r\n"
       "H    0.00000   -0.75785   -0.47160\r\n"},
      {"read-pdb-spartan", "pdb_run_from_line_one.pdb",
       "C1   -0.65700    0.00000    1.22100\r\n"
       "H2   -1.50000    0.00000    2.00000\r\n"},
      {"read-pdb-mercury", "pdb_interrupted_run.pdb",
       "C1    1.50000    2.00000   -0.12500\r\n"
       "O1   -1.00000    0.00000   10.00000\r\n"},
  };
  for (const auto& c : cases) {
    const CliRun r = cli(c.command, test::dataFile(c.fixture));
    EXPECT_EQ(r.status, 0) << c.command << r.err;
    EXPECT_EQ(r.err, "") << c.command;
    EXPECT_EQ(r.out, c.abc) << c.command;
  }
  // The help text has to name each of the readers together with its FILE argument.
  const CliRun help = test::runCli("--help");
  for (const char* name :
       {"read-cartesian FILE", "read-csf FILE", "read-pdb-spartan FILE", "read-pdb-mercury FILE"})
    EXPECT_NE(help.out.find(name), std::string::npos) << name;
}

// Two kinds of failure are kept apart: a file with nothing for the reader gives status 1 and a
// fixed message, while a record that is found but cannot be read gives 3 and names the word and
// line. Neither prints any atoms.
TEST(CliStructureFiles, ARefusedFileExitsOneAndABadLineThree) {
  const std::string atomOnly = test::dataFile("pdb_atom_records_only.pdb");
  for (const char* command : {"read-csf", "read-pdb-spartan", "read-pdb-mercury"}) {
    const CliRun r = cli(command, atomOnly);
    EXPECT_EQ(r.status, 1) << command;
    EXPECT_EQ(r.out, "") << command;
    EXPECT_EQ(r.err, "This file cannot be processed!\n") << command;
  }
  // The same fixture succeeds with read-pdb-spartan above, which needs words up to 8 only;
  // read-pdb-mercury takes Z from word 9.
  const std::string short8 = test::dataFile("pdb_run_from_line_one.pdb");
  const CliRun bad = cli("read-pdb-mercury", short8);
  EXPECT_EQ(bad.status, 3);
  EXPECT_EQ(bad.out, "");
  EXPECT_EQ(bad.err, "Cannot find word 9 (the Z coordinate) in " + short8 +
                         ", line 1: the line has only 8 words.\n");
}

// Every PDB file of the corpus through both PDB readers. The expected lines were read off each
// file by hand: its first run of HETATM records, words 3 and 6 to 8 (Spartan) or 7 to 9 (Mercury).
TEST(CliStructureFiles, EveryCorpusPdbFileGivesItsHetatmRun) {
  SKIP_WITHOUT_CORPUS();
  // The readers take different words of the same record. For the first atom of 1DRF.pdb words 7 to
  // 9 are 24.414, 8.737 and 16.456, but words 6 to 8 are 613, 24.414 and 8.737, so there the
  // Spartan reader gives 613 as X. Both results are pinned as they are.
  const struct {
    const char* file;
    const char* command;
    int atoms;  // 0: no HETATM record, refused
    const char* first;
    const char* last;
  } cases[] = {
      {"00T_ideal_het.pdb", "read-pdb-mercury", 22, "N19   -2.12600   -2.24100   -0.76400",
       "H2   -2.81200   -2.95700   -0.57700"},
      {"00T_ideal_het.pdb", "read-pdb-spartan", 22, "N19    1.00000   -2.12600   -2.24100",
       "H2    1.00000   -2.81200   -2.95700"},
      {"00T_nonstandard_het.pdb", "read-pdb-mercury", 22, "N19   -2.12600   -2.24100   -0.76400",
       "H2   -2.81200   -2.95700   -0.57700"},
      {"00T_nonstandard_het.pdb", "read-pdb-spartan", 22, "N19    1.00000   -2.12600   -2.24100",
       "H2    1.00000   -2.81200   -2.95700"},
      {"1DRF.pdb", "read-pdb-mercury", 291, "S   24.41400    8.73700   16.45600",
       "O    7.79100    5.59000  -10.61800"},
      {"1DRF.pdb", "read-pdb-spartan", 291, "S  613.00000   24.41400    8.73700",
       "O  863.00000    7.79100    5.59000"},
      {"test09.pdb", "read-pdb-mercury", 33, "NA    0.00000    4.42500    0.36000",
       "O    0.00000    5.01600    0.42000"},
      {"test09.pdb", "read-pdb-spartan", 33, "NA    0.32500    0.00000    4.42500",
       "O   -0.79400    0.00000    5.01600"},
      {"pentane_pdb.pdb", "read-pdb-mercury", 0, "", ""},
      {"pentane_pdb.pdb", "read-pdb-spartan", 0, "", ""},
  };
  // Counts the table rows met, since a row whose file is absent from the folder would otherwise go
  // unchecked without a sound.
  int expected = 0;
  // The order of a directory listing is unspecified, so the table is searched for each file rather
  // than walked in step.
  for (const auto& entry : std::filesystem::directory_iterator(test::corpusFile("pdb"))) {
    const std::string name = entry.path().filename().string();
    for (const char* command : {"read-pdb-mercury", "read-pdb-spartan"}) {
      SCOPED_TRACE(name + " " + command);
      const CliRun r = cli(command, entry.path().string());
      // A file without expectations still gives its atoms, or the message.
      EXPECT_TRUE((r.status == 0 && r.out.ends_with("\r\n")) ||
                  (r.status == 1 && r.err == "This file cannot be processed!\n"))
          << r.status << " " << r.err;
      for (const auto& c : cases) {
        if (name != c.file || std::string(command) != c.command) continue;
        // Counted before the refused files leave the loop, so that they too enter the total
        // compared at the end.
        ++expected;
        if (c.atoms == 0) {
          EXPECT_EQ(r.status, 1);
          continue;
        }
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out.substr(0, r.out.find("\r\n")), c.first);
        // The final CR LF is cut off so that rfind meets the break before the last line:
        // "a\r\nb\r\n" becomes "a\r\nb", the break is at 1 and the last line starts at 3. This
        // needs at least two lines; the smallest accepted file in the table has 22.
        const std::string body = r.out.substr(0, r.out.size() - 2);
        EXPECT_EQ(body.substr(body.rfind("\r\n") + 2), c.last);
        int lines = 0;
        // Each atom line ends in CR LF, so counting the breaks counts the atoms. Stepping on by 2
        // passes the break just found; without it the loop would find the same one for ever.
        for (std::size_t at = 0; (at = r.out.find("\r\n", at)) != std::string::npos; at += 2)
          ++lines;
        EXPECT_EQ(lines, c.atoms);
      }
    }
  }
  // Ten rows, each matching one file and command, so the count must reach 10.
  EXPECT_EQ(expected, static_cast<int>(std::size(cases))) << "a file of the table is missing";
}

}  // namespace
}  // namespace kestrova
