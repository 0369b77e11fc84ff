/*
 * Checks the summary command, which prints a row per job for any number of logs. One test pins the
 * CSV text of a log with three jobs and the rows of unreadable inputs, another the usage errors.
 * The last two go for volume: 3000 generated files, whose rows must keep the order of the command
 * line though they are read in parallel, and all logs of the corpus in a single run. Status 3
 * means that at least one input was unreadable, even when the others gave their rows.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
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

// Seventeen columns, so each CSV row has sixteen separating commas. An unreadable file fills only
// the first column and the seventh, termination: six commas before the word and ten after it.
const std::string kHeader =
    "file,job,route,charge,multiplicity,atoms,termination,error_link,opt_steps,opt_outcome,"
    "scf_energy_hartree,imaginary_frequencies,lowest_frequency_cm1,zero_point_hartree,"
    "free_energy_hartree,cpu_seconds,elapsed_seconds";

// The rows of the three-job log, the path as given; files that cannot be read or are no log have a
// row saying so and their reason on standard error, the others go on, and the status is 3.
TEST(CliSummary, RowsPerJobAndUnreadableFiles) {
  test::TempDir here;
  // The second argument is shell text put before the command. It copies the log and changes into
  // its folder, so the file column can be checked against a bare relative name.
  const CliRun r =
      runCli("summary three.log --format csv",
             "cp " + quoted(test::dataFile("summary_three_jobs.log")) + " " +
                 quoted(here.file("three.log")) + " && cd " + quoted(here.path()) + " &&");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // Only the first route contains a comma and is therefore quoted. Values a job lacks are left as
  // empty fields, not as zeros.
  EXPECT_EQ(r.out, kHeader + "\r\n" +
                       "three.log,1,\"#p opt=(calcfc,maxcycles=50) b3lyp/6-31g(d) "
                       "geom=connectivity\",0,1,3,normal,,2,converged,-76.4089600000,,,,,3723.5,"
                       "31.2\r\n"
                       "three.log,2,#N Geom=AllCheck Guess=TCheck SCRF=Check GenChk "
                       "RB3LYP/6-31G(d) Freq,0,1,3,error,l9999,1,,-76.4089600001,2,-1234.5678,"
                       "0.021001,-76.409600,,\r\n"
                       "three.log,3,# hf/sto-3g,-1,2,,none,,0,,-75.0000000000,,,,,,\r\n");

  test::TempDir dir;
  test::writeBytes(dir.file("notes.txt"), "not a log\n");
  const std::string log = test::dataFile("summary_three_jobs.log");
  // A missing file, a folder, a text file and a good log, with two workers: rows and messages
  // still have to follow this order.
  const CliRun bad =
      runCli("summary " + quoted(dir.file("missing.log")) + " " + quoted(dir.path()) + " " +
             quoted(dir.file("notes.txt")) + " " + quoted(log) + " --format csv --jobs 2");
  EXPECT_EQ(bad.status, 3);
  const std::vector<std::string> rows = linesOf(bad.out);
  // The header, three unreadable inputs and the three jobs of the good log.
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows[1], dir.file("missing.log") + ",,,,,,unreadable,,,,,,,,,,");
  EXPECT_EQ(rows[2], dir.path() + ",,,,,,unreadable,,,,,,,,,,");
  EXPECT_EQ(rows[3], dir.file("notes.txt") + ",,,,,,unreadable,,,,,,,,,,");
  EXPECT_TRUE(rows[4].starts_with(log + ",1,")) << rows[4];
  EXPECT_EQ(bad.err, "Cannot open " + dir.file("missing.log") +
                         ": No such file or directory.\n"
                         "Cannot open " +
                         dir.path() + ": it is a folder, not a file.\n" + dir.file("notes.txt") +
                         " is not a Gaussian log: it holds no job's route or ending.\n");
}

// Wrong usage must be found before any row is printed: status 2, one message, empty standard
// output. The log itself is good, so only the option can be at fault.
TEST(CliSummary, UsageErrors) {
  const std::string log = quoted(test::dataFile("summary_three_jobs.log"));
  const struct {
    std::string args, err;
  } cases[] = {
      {log + " --jobs 0", "kestrova-cli: summary takes --jobs as a whole number from 1, not \"0\""},
      {log + " --frame 1", "kestrova-cli: summary has no option --frame"},
      {log + " --format xml",
       "kestrova-cli: summary takes --format table, csv, tsv or json, not \"xml\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const CliRun r = runCli("summary " + c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, c.err + "\n");
    EXPECT_EQ(r.out, "");
  }
  // Naming no file at all is wrong usage too.
  EXPECT_EQ(runCli("summary").status, 2);
}

// Thousands of small files read in parallel come out in the order given, as JSON a parser reads.
TEST(CliSummary, ThousandsOfFilesInOrder) {
  test::TempDir dir;
  const std::string three = test::readBytes(test::dataFile("summary_three_jobs.log"));
  std::string names;
  for (int k = 0; k < 3000; ++k) {
    const std::string name = dir.file("job" + std::to_string(k) + ".log");
    // Every third file a plain text, the others one or three jobs.
    test::writeBytes(name, k % 3 == 0   ? std::string("plain text\n")
                           : k % 3 == 1 ? three.substr(0, three.find(" Link1:"))
                                        : three);
    // Bare names, resolved by the cd below, keep the command line to about 35,000 characters for
    // the 3000 files.
    names += " job" + std::to_string(k) + ".log";
  }
  const CliRun r =
      runCli("summary --format json --jobs 4" + names, "cd " + quoted(dir.path()) + " &&");
  EXPECT_EQ(r.status, 3);
  const nlohmann::json rows = nlohmann::json::parse(r.out);
  // One row for each text file, one for each single job and three for each full log, 5000
  // together.
  ASSERT_EQ(rows.size(), 1000u + 1000u + 3000u);
  // Runs on over all rows while k and j rebuild the expected order: k = 0, 1, 2 take rows 0, 1 and
  // 2 to 4. ASSERT on the name stops at the first row out of place, as those after it would fail
  // as well.
  std::size_t at = 0;
  for (int k = 0; k < 3000; ++k) {
    const std::string name = "job" + std::to_string(k) + ".log";
    const int jobs = k % 3 == 0 ? 1 : k % 3 == 1 ? 1 : 3;
    for (int j = 1; j <= jobs; ++j, ++at) {
      ASSERT_EQ(rows[at]["file"], name) << at;
      if (k % 3 == 0) {
        EXPECT_EQ(rows[at]["termination"], "unreadable");
        // No job was found, so the number is a JSON null rather than 0.
        EXPECT_TRUE(rows[at]["job"].is_null());
      } else {
        EXPECT_EQ(rows[at]["job"], j);
      }
    }
  }
  // One line of reason for each of the 1000 text files, and none for the logs.
  EXPECT_EQ(linesOf(r.err).size(), 1000u);
}

// Every corpus log at once: a row per job, none unreadable.
TEST(CliSummary, TheWholeCorpus) {
  SKIP_WITHOUT_CORPUS();
  std::string files;
  std::size_t count = 0;
  for (const auto& e :
       std::filesystem::recursive_directory_iterator(test::corpusFile("gaussian-logs"))) {
    if (!e.is_regular_file()) continue;
    files += " " + quoted(e.path().string());
    ++count;
  }
  const CliRun r = runCli("summary --format json" + files);
  ASSERT_EQ(r.status, 0) << r.err;
  const nlohmann::json rows = nlohmann::json::parse(r.out);
  // A log can hold several jobs, so the number of files is only a lower bound for the rows.
  EXPECT_GE(rows.size(), count);
  for (const auto& row : rows) EXPECT_NE(row["termination"], "unreadable") << row["file"];
}

}  // namespace
}  // namespace kestrova
