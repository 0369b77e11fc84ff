/*
 * Packs logs and structure files with gzip, bzip2, xz and zstd and checks that the command-line
 * program treats them as it treats the plain ones. A shared helper runs each command on the plain
 * file and on its packed copy and compares status, output and messages, so the tests built on it
 * carry no expected text. The two other tests stand apart: one reads gzipped corpus logs against
 * known last rows, the other damages packed copies and expects a refusal. The packing tools must
 * be installed, because a failed packing command is a test failure.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/cli_run.h"
#include "support/test_files.h"

namespace kestrova {
namespace {

using test::CliRun;
using test::quoted;
using test::replaced;
using test::runCli;

// Copies of `plain` made by gzip, bzip2, xz and zstd under a name that does not say so: each
// command writes what it writes for the plain file, messages and line numbers included (the
// file's name aside).
void expectCompressedCopiesReadAsThePlainFile(const std::string& plain,
                                              const std::vector<std::string>& commands) {
  test::TempDir dir;
  for (const char* tool : {"gzip", "bzip2", "xz", "zstd -q"}) {
    SCOPED_TRACE(plain + " " + tool);
    const std::string packed = dir.file("packed.log");
    // A failed ASSERT returns from this helper only, so the remaining tools are skipped but the
    // caller goes on with its next file.
    ASSERT_EQ(
        std::system((std::string(tool) + " -c " + quoted(plain) + " > " + quoted(packed)).c_str()),
        0);
    for (const std::string& c : commands) {
      SCOPED_TRACE(c);
      // The file's name has to go between the command and its options: "xyz --all" splits into
      // "xyz" and " --all", which keeps its leading blank. Without a blank, find gives npos, the
      // name is the whole text and the options are empty.
      const std::string name = c.substr(0, c.find(' ')), options = c.substr(name.size());
      const CliRun a = runCli(name + " " + quoted(plain) + options);
      const CliRun b = runCli(name + " " + quoted(packed) + options);
      EXPECT_EQ(b.status, a.status);
      EXPECT_EQ(replaced(b.out, packed, plain), a.out);
      EXPECT_EQ(replaced(b.err, packed, plain), a.err);
    }
  }
}

TEST(CliCompressed, EveryCommandReadsTheFourFormats) {
  SKIP_WITHOUT_CORPUS();
  for (const char* log :
       {"g16/dvb_scan_relaxed.log", "g09/A01.NH3.C3v.100.com.log", "g16/nosymm.log"}) {
    expectCompressedCopiesReadAsThePlainFile(
        test::corpusFile(std::string("gaussian-logs/") + log),
        {"final-coords", "energies", "scan-energies", "final-zmatrix", "convergence --format csv",
         "xyz --all", "scan-profile --format csv", "gjf", "summary --format csv"});
  }
}

// The structure files of the other programs, compressed, read as they read plain.
TEST(CliCompressed, StructureFilesInTheFourFormats) {
  const struct {
    const char* file;
    const char* command;
  } cases[] = {{"cartesian_table.txt", "read-cartesian"},
               {"csf_two_tables.csf", "read-csf"},
               {"pdb_run_from_line_one.pdb", "read-pdb-spartan"},
               {"pdb_interrupted_run.pdb", "read-pdb-mercury"}};
  for (const auto& c : cases)
    expectCompressedCopiesReadAsThePlainFile(test::dataFile(c.file), {c.command});
}

// Compressed files as found: the corpus's own gzipped logs.
TEST(CliCompressed, TheCorpusGzippedLogs) {
  SKIP_WITHOUT_CORPUS();
  const struct {
    const char* log;
    const char* lastRow;
  } cases[] = {{"compressed/Gaussian.log.gz", ",2,#P Geom=AllCheck Guess=TCheck "},
               {"compressed/linear_bend.out.gz", ",1,\"#P B3LYP/6-31+G* Opt=(MaxCycles=100) "}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.log);
    const std::string path = test::corpusFile(c.log);
    const CliRun r = runCli("summary --format csv " + quoted(path));
    EXPECT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> rows = test::linesOf(r.out);
    // Asks for a header and at least one row, and keeps back() from being called on an empty list.
    ASSERT_GE(rows.size(), 2u);
    EXPECT_TRUE(rows.back().starts_with(path + c.lastRow)) << rows.back();
  }
}

// A corrupt or cut-short compressed log is an error that names the file: exit 3, nothing written.
TEST(CliCompressed, CorruptAndCutShortFiles) {
  test::TempDir dir;
  // Repeats the fixture until the text has at least 2u << 20 = 2097152 bytes; the shift binds
  // tighter than the comparison.
  std::string text;
  while (text.size() < 2u << 20) text += test::readBytes(test::dataFile("summary_three_jobs.log"));
  test::writeBytes(dir.file("log"), text);
  for (const char* tool : {"gzip", "bzip2", "xz", "zstd -q"}) {
    SCOPED_TRACE(tool);
    ASSERT_EQ(std::system((std::string(tool) + " -c " + quoted(dir.file("log")) + " > " +
                           quoted(dir.file("packed")))
                              .c_str()),
              0);
    const std::string bytes = test::readBytes(dir.file("packed"));
    std::string corrupt = bytes;
    // XOR with a nonzero mask changes each of the 64 bytes from the middle on. The packed file
    // must have at least 127 bytes, or the index would run past its end.
    for (std::size_t k = corrupt.size() / 2; k < corrupt.size() / 2 + 64; ++k) corrupt[k] ^= 0x5a;
    test::writeBytes(dir.file("corrupt.log"), corrupt);
    test::writeBytes(dir.file("short.log"), bytes.substr(0, bytes.size() / 2));
    for (const char* name : {"corrupt.log", "short.log"}) {
      SCOPED_TRACE(name);
      const std::string path = dir.file(name);
      const CliRun r = runCli("energies " + quoted(path) + " -o " + quoted(dir.file("out")));
      EXPECT_EQ(r.status, 3);
      EXPECT_TRUE(r.err.starts_with("Cannot read " + path + ": its ")) << r.err;
      // The word between "its " and " data" is left open, so one check serves all four formats.
      EXPECT_NE(r.err.find(" data is corrupt or cut short ("), std::string::npos) << r.err;
      EXPECT_FALSE(std::filesystem::exists(dir.file("out")));
    }
  }
}

}  // namespace
}  // namespace kestrova
