/*
 * Checks what a log yields about geometry optimisation: the convergence tables as steps, how each
 * optimisation and job ended, and the texts that should be numbers but are not. A collecting sink
 * receives the records, and the tests compare them with fixed values, with a plain count over the
 * bytes, or with a second read of the same log. That second read drives the scanner and the pass
 * by hand on a growing file, where readConvergence does the whole read in one call.
 */
#include "parse/convergence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <random>

#include "parse/appended_bytes.h"
#include "parse/forward_scan.h"
#include "support/test_files.h"

namespace kestrova {
namespace {

using test::TempDir;

// The callbacks get references, so copies are kept. Each kind has its own list in order of
// arrival; the order between kinds is not recorded.
struct Collected : ConvergenceSink {
  std::vector<ConvergenceStep> steps;
  std::vector<OptimisationOutcome> outcomes;
  std::vector<JobEnd> ends;
  std::vector<std::string> problems;
  void step(const ConvergenceStep& s) override { steps.push_back(s); }
  void outcome(const OptimisationOutcome& o) override { outcomes.push_back(o); }
  void jobEnd(const JobEnd& e) override { ends.push_back(e); }
  void problem(const std::string& m) override { problems.push_back(m); }
};

// Everything a pass hands over, as text, for comparing two reads of one log.
std::vector<std::string> describe(const Collected& c) {
  std::vector<std::string> out;
  for (const auto& s : c.steps) {
    // Line numbers and byte offsets are part of the text, so a read in pieces must also count its
    // position across the cuts.
    std::string d = "step " + std::to_string(s.job) + "." + std::to_string(s.step) + " line " +
                    std::to_string(s.line) + "@" + std::to_string(s.offset) + " scf " +
                    s.scfEnergy.value_or("-") + "@" + std::to_string(s.scfLine) + " predicted " +
                    s.predictedChange.value_or("-");
    // An absent criterion still leaves a dash, so a value that moved to another criterion's place
    // shows as a difference.
    for (const auto& v : s.criteria)
      d += v.present ? " " + v.value + "/" + v.threshold + (v.converged ? "Y" : "N") : " -";
    out.push_back(d);
  }
  for (const auto& o : c.outcomes)
    out.push_back("outcome " + std::to_string(o.job) + (o.completed ? " completed " : " stopped ") +
                  o.reason + " @" + std::to_string(o.line));
  for (const auto& e : c.ends)
    out.push_back("end " + std::to_string(e.job) + (e.normal ? " normal" : " error " + e.link) +
                  " @" + std::to_string(e.line));
  out.insert(out.end(), c.problems.begin(), c.problems.end());
  return out;
}

TEST(Convergence, StepsJobsOutcomesAndTheTextsThatAreNoNumbers) {
  const std::string path = test::dataFile("convergence_two_jobs.log");
  Collected c;
  readConvergence(path, c);
  // The size must be asserted, not just expected, because the indexing below would run past a
  // shorter list.
  ASSERT_EQ(c.steps.size(), 3u);
  const ConvergenceStep& first = c.steps[0];
  EXPECT_EQ(first.job, 1);
  EXPECT_EQ(first.step, 1);
  EXPECT_EQ(first.scfEnergy, "-76.4089533720");
  EXPECT_EQ(first.line, 4);
  EXPECT_EQ(first.criteria[0].value, "0.060680");
  EXPECT_EQ(first.criteria[3].threshold, "0.001200");
  EXPECT_EQ(first.predictedChange, "-1.893648D-02");
  // Two energies before the second table: the last one is the step's; no displacements.
  const ConvergenceStep& second = c.steps[1];
  EXPECT_EQ(second.step, 2);
  EXPECT_EQ(second.scfEnergy, "-76.4193313531");
  EXPECT_TRUE(second.criteria[1].present && second.criteria[1].converged);
  EXPECT_FALSE(second.criteria[2].present);
  EXPECT_FALSE(second.predictedChange);
  // The second job numbers its steps from 1 again.
  EXPECT_EQ(c.steps[2].job, 2);
  EXPECT_EQ(c.steps[2].step, 1);
  // A value that is no number does not drop the step: its text is kept as read, and the problem is
  // reported separately.
  EXPECT_EQ(c.steps[2].criteria[0].value, "********");

  ASSERT_EQ(c.outcomes.size(), 2u);
  EXPECT_TRUE(c.outcomes[0].completed);
  EXPECT_EQ(c.outcomes[0].reason, "Optimization completed on the basis of negligible forces.");
  EXPECT_FALSE(c.outcomes[1].completed);
  // The blanks inside the log's line are kept as they are, not collapsed.
  EXPECT_EQ(c.outcomes[1].reason, "Number of steps exceeded,  NStep=   1");
  ASSERT_EQ(c.ends.size(), 2u);
  EXPECT_TRUE(c.ends[0].normal);
  EXPECT_FALSE(c.ends[1].normal);
  EXPECT_EQ(c.ends[1].link, "l9999");
  EXPECT_EQ(c.ends[1].job, 2);
  EXPECT_EQ(c.problems, (std::vector<std::string>{
                            "Cannot read \"********\" as a number in " + path + ", line 23.",
                            "Cannot read \"-1.2D-0x\" as a number in " + path + ", line 27."}));
}

// A table counts only once its end has been read, so the one step here is the complete table and
// no half-filled one is handed over.
TEST(Convergence, ATableCutByTheEndOfTheLogWaitsForItsEnd) {
  Collected c;
  readConvergence(test::dataFile("convergence_cut_in_table.log"), c);
  ASSERT_EQ(c.steps.size(), 1u);
  EXPECT_EQ(c.steps[0].line, 3);
}

// Every real log: as many steps as complete "Converged?" tables, jobs numbered by the job-ending
// lines before them; and the same records when the log is read while it grows, in pieces cut
// anywhere (inside lines and tables too).
TEST(Convergence, EveryCorpusLogWholeAndGrowing) {
  SKIP_WITHOUT_CORPUS();
  // A fixed seed gives the same sequence of cut sizes in each run. Which log gets which cuts still
  // depends on the directory order, which is unspecified.
  std::mt19937 random(17);
  TempDir dir;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(test::corpusFile("gaussian-logs"))) {
    if (!entry.is_regular_file()) continue;
    const std::string path = entry.path().string();
    SCOPED_TRACE(path);
    const std::string bytes = test::readBytes(path);
    Collected whole;
    readConvergence(path, whole);

    // Counted on the bytes alone: headings, and job ends before each.
    std::size_t headings = 0;
    int job = 1;
    std::vector<int> jobs;
    std::size_t start = 0;
    while (start < bytes.size()) {
      std::size_t end = bytes.find('\n', start);
      // A last line without a line feed runs to the end of the bytes; start then passes the size
      // and the loop ends.
      if (end == std::string::npos) end = bytes.size();
      const std::string_view line(bytes.data() + start, end - start);
      if (line.find("Item") != std::string_view::npos &&
          line.find("Converged?") != std::string_view::npos) {
        ++headings;
        jobs.push_back(job);
      }
      // Raised only after the heading check, so a table belongs to the job whose ending line is
      // still to come.
      if (line.find("Normal termination") != std::string_view::npos ||
          line.find("Error termination via") != std::string_view::npos)
        ++job;
      start = end + 1;
    }
    // A heading whose table is cut off would be counted here but give no step, so this holds only
    // for logs that do not end inside a table.
    EXPECT_EQ(whole.steps.size(), headings);
    for (std::size_t i = 0; i < whole.steps.size() && i < jobs.size(); ++i)
      EXPECT_EQ(whole.steps[i].job, jobs[i]) << "step " << i;

    const std::string growing = dir.file("growing.log");
    test::writeBytes(growing, "");
    Collected pieces;
    LineScanner scanner(ConvergencePass::texts());
    // The pass gets the original log's path although the bytes come from growing.log, so that
    // problem texts naming the file can equal those of the whole read.
    ConvergencePass pass(path, pieces, scanner);
    AppendedBytes file(growing);
    const FoundFn take = [&pass](const FoundLine& f) { pass.take(f); };
    std::size_t written = 0;
    while (written < bytes.size()) {
      // Adds 1 to 60000 bytes a round, so the loop always advances, and min stops it exactly at
      // the log's size.
      written = std::min(bytes.size(), written + 1 + random() % 60000);
      // Writes the whole prefix again, not just the new piece: the earlier bytes stay the same and
      // the file only gets longer.
      test::writeBytes(growing, bytes.substr(0, written));
      file.readInto(scanner, take);
    }
    // The scanner finishes first because it can still hand lines to the pass through take; the
    // pass must have them before it finishes.
    scanner.finish(take);
    pass.finish();
    EXPECT_EQ(describe(pieces), describe(whole));
  }
}

// An item line's words are split at any bytes up to 0x20, wherever the words stand: after a long
// run of blanks, across the line's 64th byte, ending the line there or beginning just after it.
// The other bytes, 0x80 and above too, belong to words.
TEST(Convergence, ItemWordsWhereverTheyStandInTheLine) {
  const std::string lines[] = {
      " Maximum Force" + std::string(60, ' ') + "0.060680     0.000450     NO",
      " RMS     Force" + std::string(46, ' ') + "0.012894 0.000300 YES",  // bytes 60 to 67
      "\tMaximum\tDisplacement\v0.556332\f0.001800\x01YES",
      " RMS Displacement" + std::string(26, ' ') + "0.138777 0.001200 YES",  // 64 bytes
      " Maximum Force" + std::string(50, ' ') + "0.5\xc3\xa9 0.000450" + std::string(70, ' ') +
          "YES",
      " RMS     Force" + std::string(200, ' ') + "0.1 0.2 NO",
  };
  std::string log = "         Item               Value     Threshold  Converged?\n";
  for (std::size_t i = 0; i < std::size(lines); ++i) {
    if (i == 4) log += "\n         Item               Value     Threshold  Converged?\n";
    log += lines[i] + "\n";
  }
  log += "\n";
  TempDir dir;
  test::writeBytes(dir.file("items.log"), log);
  Collected c;
  readConvergence(dir.file("items.log"), c);
  ASSERT_EQ(c.steps.size(), 2u);
  const auto criterion = [&c](std::size_t step, Criterion which) {
    // The enumerator's value is the index into the step's criteria.
    const CriterionValue& v = c.steps[step].criteria[static_cast<std::size_t>(which)];
    return v.present ? v.value + " " + v.threshold + (v.converged ? " YES" : " NO") : "-";
  };
  EXPECT_EQ(criterion(0, Criterion::MaxForce), "0.060680 0.000450 NO");
  EXPECT_EQ(criterion(0, Criterion::RmsForce), "0.012894 0.000300 YES");
  EXPECT_EQ(criterion(0, Criterion::MaxDisplacement), "0.556332 0.001800 YES");
  EXPECT_EQ(criterion(0, Criterion::RmsDisplacement), "0.138777 0.001200 YES");
  // Where char is signed, 0xc3 and 0xa9 are negative, and a signed comparison with 0x20 would take
  // them for blanks. The word would shrink to 0.5 and the problem expected below would not appear.
  EXPECT_EQ(criterion(1, Criterion::MaxForce), "0.5\xc3\xa9 0.000450 YES");
  EXPECT_EQ(criterion(1, Criterion::RmsForce), "0.1 0.2 NO");
  // The second table has only the two force lines, so its displacements stay absent and take
  // nothing over from the first table.
  EXPECT_EQ(criterion(1, Criterion::MaxDisplacement), "-");
  EXPECT_EQ(c.problems, (std::vector<std::string>{"Cannot read \"0.5\xc3\xa9\" as a number in " +
                                                  dir.file("items.log") + ", line 8."}));
}

TEST(Convergence, FailingLinkAndFortranNumbers) {
  // The link is the program's file name without folder and extension; a line that names no program
  // gives an empty text.
  EXPECT_EQ(failingLink(" Error termination via Lnk1e in /usr/g09/l9999.exe at Wed May  7"),
            "l9999");
  EXPECT_EQ(failingLink(" Error termination via Lnk1e at Wed May  7"), "");
  // Fortran writes a double-precision exponent with D. Either case is accepted, blanks around the
  // number too, but a stray character in the exponent gives no value instead of the part before
  // it.
  EXPECT_EQ(parseFortranNumber("-1.893648D-02"), -1.893648e-02);
  EXPECT_EQ(parseFortranNumber(" 2.5d+01 "), 25.0);
  EXPECT_FALSE(parseFortranNumber("-1.2D-0x"));
}

}  // namespace
}  // namespace kestrova
