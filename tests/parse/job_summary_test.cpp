#include "parse/job_summary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_files.h"

namespace kestrova {
namespace {

using test::TempDir;

TEST(JobSummary, DurationsInSeconds) {
  EXPECT_EQ(parseDuration(" 0 days  0 hours 35 minutes 53.0 seconds."), 35 * 60 + 53.0);
  EXPECT_EQ(parseDuration("17 days  8 hours  6 minutes 58.6 seconds."),
            17 * 86400 + 8 * 3600 + 6 * 60 + 58.6);
  EXPECT_EQ(parseDuration("0 days 35 minutes 53.0 seconds."), std::nullopt);
  EXPECT_EQ(parseDuration("0 days 0 hours 35 minutes x seconds."), std::nullopt);
}

// Three jobs: an optimisation that ends normally, a frequency job that ends in an error, and a job
// that has started after the last ending. A log without an ending is one job; a file that is no
// log says so.
TEST(JobSummary, TheJobsOfALog) {
  const LogSummary s = readLogSummary(test::dataFile("summary_three_jobs.log"));
  EXPECT_TRUE(s.gaussian);
  ASSERT_EQ(s.jobs.size(), 3u);
  const JobSummary& opt = s.jobs[0];
  EXPECT_EQ(opt.route, "#p opt=(calcfc,maxcycles=50) b3lyp/6-31g(d) geom=connectivity");
  EXPECT_EQ(opt.atoms, 3) << "the dummy atom is no atom";
  EXPECT_EQ(opt.termination, JobTermination::Normal);
  EXPECT_EQ(opt.optSteps, 2);
  EXPECT_EQ(opt.optimisation, OptimisationResult::Converged);
  EXPECT_EQ(opt.scfEnergy, "-76.4089600000");
  EXPECT_EQ(opt.frequencies, 0);
  EXPECT_EQ(opt.cpuSeconds, 3723.5);
  EXPECT_EQ(opt.elapsedSeconds, 31.2);

  const JobSummary& freq = s.jobs[1];
  EXPECT_EQ(freq.job, 2);
  EXPECT_EQ(freq.termination, JobTermination::Error);
  EXPECT_EQ(freq.errorLink, "l9999");
  EXPECT_EQ(freq.optSteps, 1);
  EXPECT_EQ(freq.optimisation, OptimisationResult::None) << "a frequency job optimises nothing";
  // The high-precision "Frequencies ---" line repeats modes and is not counted; values may run
  // into one another.
  EXPECT_EQ(freq.frequencies, 6);
  EXPECT_EQ(freq.imaginary, 2);
  EXPECT_EQ(freq.lowestFrequency, "-1234.5678");
  EXPECT_EQ(freq.zeroPoint, "0.021001");
  EXPECT_EQ(freq.freeEnergy, "-76.409600");

  const JobSummary& started = s.jobs[2];
  EXPECT_EQ(started.route, "# hf/sto-3g");
  EXPECT_EQ(started.charge, "-1");
  EXPECT_EQ(started.multiplicity, "2");
  EXPECT_EQ(started.termination, JobTermination::None);
  EXPECT_EQ(started.atoms, std::nullopt);

  TempDir dir;
  const std::string text = test::readBytes(test::dataFile("summary_three_jobs.log"));
  test::writeBytes(dir.file("running.log"), text.substr(0, text.find(" Job cpu time")));
  const LogSummary running = readLogSummary(dir.file("running.log"));
  ASSERT_EQ(running.jobs.size(), 1u);
  EXPECT_EQ(running.jobs[0].termination, JobTermination::None);
  EXPECT_EQ(running.jobs[0].optimisation, OptimisationResult::Converged);
  // A job ended, and nothing started after it: no further job.
  test::writeBytes(dir.file("one.log"), text.substr(0, text.find(" Link1:")));
  EXPECT_EQ(readLogSummary(dir.file("one.log")).jobs.size(), 1u);

  test::writeBytes(dir.file("notes.txt"), "a plain text\nwith # a line\n");
  EXPECT_FALSE(readLogSummary(dir.file("notes.txt")).gaussian);
}

// Every corpus log: a job per ending line (and one started after the last), each known failure
// at its link, and a transition state's imaginary frequency.
TEST(JobSummary, CorpusLogs) {
  SKIP_WITHOUT_CORPUS();
  const struct {
    const char* log;
    std::size_t jobs;
    std::size_t job;
    JobTermination termination;
    const char* link;
    int imaginary;
    const char* lowest;
  } cases[] = {
      {"g16/nosymm.log", 1, 1, JobTermination::Error, "l9999", 0, ""},
      {"g16/cationic_failed_scan.log", 1, 1, JobTermination::Error, "l508", 0, ""},
      {"g16/scf_convergence_cycles.out", 1, 1, JobTermination::Error, "l502", 0, ""},
      {"extra/angle_fail_g09.log", 1, 1, JobTermination::Error, "l103", 0, ""},
      {"extra/TS_II_Py_b.log", 2, 2, JobTermination::Normal, "", 1, "-239.5073"},
      {"g03/ethylene.log", 5, 2, JobTermination::Normal, "", 0, "834.4965"},
      {"extra/g4_85_methanol.out", 8, 8, JobTermination::Normal, "", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.log);
    const LogSummary s = readLogSummary(test::corpusFile(std::string("gaussian-logs/") + c.log));
    ASSERT_EQ(s.jobs.size(), c.jobs);
    const JobSummary& j = s.jobs[c.job - 1];
    EXPECT_EQ(j.termination, c.termination);
    EXPECT_EQ(j.errorLink, c.link);
    EXPECT_EQ(j.imaginary, c.imaginary);
    EXPECT_EQ(j.lowestFrequency, c.lowest);
  }
}

}  // namespace
}  // namespace kestrova
