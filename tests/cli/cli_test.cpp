/*
 * Runs the command-line tool through the shell and compares its exit status, output and messages
 * with texts written out here or with another run of the tool. Small fixtures pin exact bytes,
 * while the corpus tests work out the expected status for each file they find. In these checks
 * status 0 goes with a result, 1 with input that was read but lacks what was asked for, 2 with
 * wrong arguments, and 3 with a file or value that cannot be read or written. Files go into a
 * TempDir made by the test that needs it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "cli/cli.h"
#include "support/cli_run.h"
#include "support/fifo_reader.h"
#include "support/test_files.h"
#include "support/zmatrix_file.h"

namespace kestrova {
namespace {

using test::TempDir;

using test::CliRun;
using test::quoted;
using test::replaced;

// `shellBefore` is shell text put in front of the command, either an assignment such as
// TMPDIR=/nonexistent or a chain ending in &&.
CliRun cli(const std::string& args, const std::string& shellBefore = "") {
  return test::runCli(args, shellBefore);
}

// The same table must come out by both routes, with CRLF line ends; with -o standard output stays
// empty.
TEST(CliFinalCoords, WritesTheAbcFileToStandardOutputOrToAFile) {
  const CliRun r = cli("final-coords " + quoted(test::dataFile("opt_two_tables.log")));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const std::string expected =
      "O1    0.00000    0.00000    0.11790\r\n"
      "H2    0.00000    0.75785   -0.47160\r\n"
      "H3    0.00000   -0.75785   -0.47160\r\n";
  EXPECT_EQ(r.out, expected);

  TempDir dir;
  const CliRun o = cli("final-coords " + quoted(test::dataFile("opt_two_tables.log")) + " -o " +
                       quoted(dir.file("w.abc")));
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(test::readBytes(dir.file("w.abc")), expected);
  // The folder of the output must not gain a file of this name as a side effect of saving.
  EXPECT_FALSE(std::filesystem::exists(dir.file("dirinfo")));
}

// Tells apart the failures a calling script has to handle differently: no table (1), a missing
// file or an unreadable number (3), and a wrong command line (2). The first two print nothing on
// standard output.
TEST(CliFinalCoords, ExitStatusesSayWhatHappened) {
  TempDir dir;
  const CliRun none = cli("final-coords " + quoted(test::dataFile("capital_o_heading.log")));
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(none.err, "There seems no line involving \"Standard orientation:\" !\n");

  const CliRun missing = cli("final-coords " + quoted(dir.file("gone.log")));
  EXPECT_EQ(missing.status, 3);
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err, "Cannot open " + dir.file("gone.log") + ": No such file or directory.\n");

  const std::string bad = test::dataFile("bad_atomic_number.log");
  const CliRun conversion = cli("final-coords " + quoted(bad));
  EXPECT_EQ(conversion.status, 3);
  EXPECT_EQ(conversion.err, "Cannot read \"1.0\" as a whole number in " + bad + ", line 12.\n");

  // Wrong command lines in turn: no command, an unknown one, two files where one is taken, and -o
  // without its value.
  EXPECT_EQ(cli("").status, 2);
  EXPECT_EQ(cli("no-such-command x").status, 2);
  EXPECT_EQ(cli("final-coords a b").status, 2);
  EXPECT_EQ(cli("final-coords a -o").status, 2);
  const CliRun help = cli("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("final-coords LOG"), std::string::npos);
}

// What the tool finds around it: no exception of the library may end it with its own name.
TEST(CliFinalCoords, ARemovedCurrentFolderOrABadTmpdirIsNoCrash) {
  const std::string log = quoted(test::dataFile("opt_two_tables.log"));
  // Leaves the shell standing in a folder that no longer exists. The closing && joins the tool's
  // command to the chain, so the tool starts there only if every step before it worked.
  const std::string removeFolder = "d=$(mktemp -d) && cd \"$d\" && rmdir \"$d\" &&";
  for (const std::string& before :
       {removeFolder, std::string("TMPDIR=/nonexistent"), std::string("TMPDIR=/etc/passwd")}) {
    const CliRun r = cli("final-coords " + log, before);
    EXPECT_EQ(r.status, 0) << before << ": " << r.err;
    EXPECT_EQ(r.out.substr(0, 4), "O1  ") << before;
  }
  // A relative name can be resolved only against the current folder, so here the same removed
  // folder is an error and not a success as above.
  const CliRun relative = cli("final-coords some.log", removeFolder);
  EXPECT_EQ(relative.status, 3);
  // rfind with position 0 can match only at the start, so a result of 0 means the message begins
  // with this text; what follows it is left open.
  EXPECT_EQ(relative.err.rfind("Cannot find some.log: the current folder cannot be read", 0), 0u)
      << relative.err;
}

TEST(CliFinalCoords, EveryCorpusLogGivesATableOrTheMessage) {
  SKIP_WITHOUT_CORPUS();
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(test::corpusFile("gaussian-logs"))) {
    if (!entry.is_regular_file()) continue;
    const CliRun r = cli("final-coords " + quoted(entry.path().string()));
    // The expected result comes from a plain search of the file's bytes, independent of the tool's
    // own parser: a log with the heading anywhere must give 0 and a table, any other must give 1.
    const bool hasTable =
        test::readBytes(entry.path().string()).find("Standard orientation:") != std::string::npos;
    EXPECT_EQ(r.status, hasTable ? 0 : 1) << entry.path() << r.err;
    if (hasTable) {
      EXPECT_EQ(r.err, "") << entry.path();
      EXPECT_EQ(r.out.substr(r.out.size() - 2), "\r\n");
    }
  }
}

// Covers both sources of a Z-matrix, a log's table and an input file's block, and then the runs
// that find neither.
TEST(CliZmatrix, WritesTheSavedFileOrExitsOneWithoutOutputWhenNothingIsFound) {
  TempDir dir;
  const CliRun log = cli("final-zmatrix " + quoted(test::dataFile("zmatrix_two_tables.log")));
  EXPECT_EQ(log.status, 0) << log.err;
  EXPECT_EQ(log.err, "");
  EXPECT_EQ(log.out, test::zmatrixFile({"C", "O     1     R2", "H     1     R3     2     A3",
                                        "H     1     R4     2     A4     3     D4",
                                        "      Variables:", "R2=1.217400", "R3=1.101500",
                                        "R4=1.101500", "A3=122.180", "A4=122.180", "D4=180.000"}));

  // The distance is a plain number in this input. In the saved file it becomes a variable named
  // after the atom's row: atom 2 gets R2 in its line, and R2=1.128 follows under the variables.
  test::writeBytes(dir.file("co.gjf"), "# sp\n\nCO\n\n0 1\n C\n O 1 1.128\n\n");
  const CliRun gjf =
      cli("gjf-zmatrix " + quoted(dir.file("co.gjf")) + " -o " + quoted(dir.file("co_zmat.com")));
  EXPECT_EQ(gjf.status, 0) << gjf.err;
  EXPECT_EQ(gjf.out, "");
  EXPECT_EQ(test::readBytes(dir.file("co_zmat.com")),
            test::zmatrixFile({"C", "O     1     R2", "      Variables:", "R2=1.128"}));
  EXPECT_FALSE(std::filesystem::exists(dir.file("dirinfo")));

  // Without a table or block the window would save its earlier grid; the tool has none to save.
  const std::string notFound =
      "There seems no line involving \"Z-MATRIX (ANGSTROMS AND DEGREES)\" !\n";
  // One line without a Z-matrix. final-zmatrix answers it with the discrimination message and then
  // the usual one, while gjf-zmatrix gives only the usual one.
  test::writeBytes(dir.file("plain.log"), "SCF Done:\n");
  const struct {
    std::string args;
    std::string err;
  } none[] = {
      {"final-zmatrix " + quoted(test::dataFile("capital_o_heading.log")), notFound},
      {"final-zmatrix " + quoted(dir.file("plain.log")),
       "Unexpected error! Discrimination error in reading the Z-matrix formatted output codes!\n" +
           notFound},
      {"gjf-zmatrix " + quoted(dir.file("plain.log")), notFound},
      {"gjf-zmatrix " + quoted(dir.file("plain.log")) + " -o " + quoted(dir.file("x.com")),
       notFound},
  };
  for (const auto& c : none) {
    const CliRun r = cli(c.args);
    EXPECT_EQ(r.status, 1) << c.args;
    EXPECT_EQ(r.out, "") << c.args;
    EXPECT_EQ(r.err, c.err) << c.args;
  }
  // The last case above named this file with -o; a run that finds nothing must not create it, not
  // even empty.
  EXPECT_FALSE(std::filesystem::exists(dir.file("x.com")));

  const CliRun missing = cli("gjf-zmatrix " + quoted(dir.file("gone.gjf")));
  EXPECT_EQ(missing.status, 3);
  EXPECT_EQ(missing.err, "Cannot open " + dir.file("gone.gjf") + ": No such file or directory.\n");
  const CliRun help = cli("--help");
  EXPECT_NE(help.out.find("final-zmatrix LOG"), std::string::npos);
  EXPECT_NE(help.out.find("gjf-zmatrix GJF"), std::string::npos);
}

TEST(CliZmatrix, EveryCorpusLogAndInputGivesAZmatrixOrTheMessage) {
  SKIP_WITHOUT_CORPUS();
  for (const char* folder : {"gaussian-logs", "gaussian-inputs"}) {
    const bool logs = std::string(folder) == "gaussian-logs";
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(test::corpusFile(folder))) {
      if (!entry.is_regular_file()) continue;
      const CliRun r = cli(std::string(logs ? "final-zmatrix " : "gjf-zmatrix ") +
                           quoted(entry.path().string()));
      // An input file is expected to give a Z-matrix whatever it holds; a log only when the
      // heading is in its text.
      const bool hasTable =
          !logs ||
          test::readBytes(entry.path().string()).find("Z-MATRIX (ANGSTROMS AND DEGREES)") !=
              std::string::npos;
      EXPECT_EQ(r.status, hasTable ? 0 : 1) << entry.path() << r.err;
      EXPECT_EQ(
          r.err,
          hasTable ? "" : "There seems no line involving \"Z-MATRIX (ANGSTROMS AND DEGREES)\" !\n")
          << entry.path();
      // A last line and the seven empty lines.
      if (hasTable) {
        EXPECT_TRUE(r.out.ends_with("\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n")) << entry.path();
      }
    }
  }
}

}  // namespace
}  // namespace kestrova

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using test::CliRun;
using test::quoted;
using test::TempDir;

// What -o names keeps what it is: a link stays a link (its file gets the output), a named pipe or
// a device is written into, a folder is an error that writes nothing.
TEST(CliOutput, LinksPipesAndDevicesNamedByOptionOKeepWhatTheyAre) {
  const std::string log = quoted(test::dataFile("opt_two_tables.log"));
  const std::string expected = test::runCli("final-coords " + log).out;
  // Were this empty, the comparisons below would also pass for a tool that wrote nothing.
  ASSERT_FALSE(expected.empty());
  TempDir dir;

  test::writeBytes(dir.file("real.abc"), "old\r\n");
  // The target is relative, so it is resolved from the link's own folder. Replacing the name by a
  // new file would destroy the link and leave the old text in real.abc; the two checks after the
  // run catch both.
  fs::create_symlink("real.abc", dir.file("link.abc"));
  EXPECT_EQ(test::runCli("final-coords " + log + " -o " + quoted(dir.file("link.abc"))).status, 0);
  EXPECT_TRUE(fs::is_symlink(dir.file("link.abc")));
  EXPECT_EQ(test::readBytes(dir.file("real.abc")), expected);

  {
    // Opening a pipe for writing waits until someone opens it for reading, so the reader has to be
    // set up before the tool is started.
    test::FifoReader reader(dir.file("pipe"));
    ASSERT_TRUE(reader.ok());
    const CliRun piped = test::runCli("final-coords " + log + " -o " + quoted(dir.file("pipe")));
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(reader.finish(), expected);
  }
  EXPECT_TRUE(fs::is_fifo(dir.file("pipe")));

  fs::create_directory(dir.file("folder"));
  const CliRun folder = test::runCli("final-coords " + log + " -o " + quoted(dir.file("folder")));
  EXPECT_EQ(folder.status, 3);
  EXPECT_EQ(folder.err, "Cannot write " + dir.file("folder") + ": Is a directory.\n");
  // Also shows that no temporary file was left inside the folder.
  EXPECT_TRUE(fs::is_empty(dir.file("folder")));

  // A null device of our own, never the system's /dev/null.
  const std::string null = dir.file("null");
  // Character device 1, 3 is the null device on Linux. Making a node needs privilege, so a refusal
  // skips only this last part; the checks above have already run.
  if (::mknod(null.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0)
    GTEST_SKIP() << "device nodes cannot be made here (not root)";
  EXPECT_EQ(test::runCli("final-coords " + log + " -o " + quoted(null)).status, 0);
  EXPECT_TRUE(fs::is_character_file(null));
}

// The installed manual, kestrova-cli(1), has an entry for every command the tool has.
TEST(CliHelp, TheManualDocumentsEveryCommand) {
  const std::string manual =
      test::readBytes(std::string(KESTROVA_TEST_DATA_DIR) + "/../../packaging/kestrova-cli.1");
  ASSERT_FALSE(manual.empty());
  // The list comes from the tool's own command table, so a new command fails here until the manual
  // has its entry. The blank after the name keeps a command from being satisfied by a longer one
  // that starts with the same letters.
  for (const cli::CliCommand& c : cli::commands())
    EXPECT_NE(manual.find(".TP\n.B " + std::string(c.name) + " "), std::string::npos) << c.name;
}

// The version, each command's own help, and the bash completion the tool writes, run in bash:
// commands, a command's options, and the values of an option that takes a fixed set.
TEST(CliHelp, VersionCommandHelpAndCompletion) {
  const CliRun version = cli("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_TRUE(version.out.starts_with("kestrova-cli ")) << version.out;
  EXPECT_NE(version.out.find_first_of("0123456789"), std::string::npos);

  // Nothing in this test makes a.log; asking for help must succeed without it.
  const CliRun help = cli("summary a.log --help");
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(
      help.out.starts_with("usage: kestrova-cli summary LOG... [--format table|csv|tsv|json] "
                           "[--jobs N] [-o OUTPUT]\n\none row per job"))
      << help.out;

  // Options before or after the files, with their value after a blank or an equals sign.
  const std::string log = quoted(test::dataFile("summary_three_jobs.log"));
  // The run with blanks between options and values is the reference; the two forms with an equals
  // sign must print the same bytes.
  const CliRun after = cli("summary " + log + " --format csv --jobs 1");
  EXPECT_EQ(after.status, 0);
  EXPECT_EQ(cli("summary --format=csv --jobs=1 " + log).out, after.out);
  EXPECT_EQ(cli("summary --jobs=1 " + log + " --format=csv").out, after.out);

  TempDir dir;
  const CliRun script = cli("--bash-completion");
  test::writeBytes(dir.file("completion.bash"), script.out);
  const struct {
    const char* words;
    const char* expected;
  } cases[] = {
      {"kestrova-cli sc", "scan-energies scan-profile"},
      {"kestrova-cli xyz --o", "--orientation"},
      {"kestrova-cli xyz log --orientation ''", "standard input"},
      {"kestrova-cli summary a.log --format j", "json"},
      {"kestrova-cli gjf --", "--help --frame --route --title --chk"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words);
    // Does by hand what bash does when Tab is pressed: fills COMP_WORDS, points COMP_CWORD at the
    // last word, calls the completion function and reads COMPREPLY. For "kestrova-cli sc" there
    // are two words, so COMP_CWORD is 1 and "sc" is completed. The proposals are printed joined by
    // blanks, so their order counts too. bash is named outright because std::system runs sh, which
    // need not have arrays.
    const std::string cmd = "bash -c " +
                            quoted(". " + dir.file("completion.bash") + "; COMP_WORDS=(" + c.words +
                                   "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); " +
                                   "_kestrova_cli; echo \"${COMPREPLY[*]}\"") +
                            " > " + dir.file("out");
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(test::readBytes(dir.file("out")), std::string(c.expected) + "\n");
  }
}

// "-" reads standard input, compressed or not, as the file itself; messages call it "standard
// input".
TEST(CliStandardInput, ReadsAsTheFile) {
  TempDir dir;
  // kestrova-cli ARGS with standard input from the shell command `feed`.
  const auto fed = [&](const std::string& feed, const std::string& args) {
    // The status of a pipeline is that of its last command, so it is the tool's and not that of
    // `feed`. Each call overwrites out and err, which is why both are read into the result at
    // once.
    const std::string cmd = feed + " | '" + KESTROVA_CLI + "' " + args + " > " + dir.file("out") +
                            " 2> " + dir.file("err");
    CliRun r;
    const int raw = std::system(cmd.c_str());
    // std::system gives a wait status, not an exit code: an exit with 1 arrives as 256 on Linux
    // and is unpacked to 1. -1 stands for a shell that did not exit normally.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = test::readBytes(dir.file("out"));
    r.err = test::readBytes(dir.file("err"));
    return r;
  };
  const std::string log = test::dataFile("summary_three_jobs.log");
  const CliRun file = cli("xyz --all " + quoted(log));
  ASSERT_EQ(file.status, 0);
  EXPECT_EQ(fed("cat " + quoted(log), "xyz --all -").out, file.out);
  // The compressed feed must give the same bytes as the plain file, here with the option after the
  // "-".
  EXPECT_EQ(fed("gzip -c " + quoted(log), "xyz - --all").out, file.out);
  const CliRun missing = fed("cat " + quoted(log), "xyz - --frame 99");
  EXPECT_EQ(missing.status, 1);
  // The message must match the one for the file, with only the path exchanged. The next check is
  // needed as well: if the file's message did not name its path, the two could be equal without
  // either saying "standard input".
  EXPECT_EQ(missing.err, replaced(cli("xyz --frame 99 " + quoted(log)).err, log, "standard input"));
  EXPECT_NE(missing.err.find("standard input"), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace kestrova
