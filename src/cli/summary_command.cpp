/*
 * Worker threads read the logs while the calling thread alone writes rows and messages, in the
 * order the files were given. The results and the counters next and written are shared under one
 * mutex. One condition variable serves both directions: workers wait for room to read ahead, and
 * the writer waits for the file whose turn it is. A file's problem travels in its result, so it
 * costs that file one row and changes the exit status without stopping the rest.
 */
#include "cli/summary_command.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "parse/errors.h"
#include "parse/job_summary.h"
#include "parse/numbers.h"

namespace kestrova::cli {

namespace {

// The header and the cells share this order: writeRows fills its cells by position, so a column
// added or moved here must be added or moved there too.
const std::vector<Column>& columns() {
  static const std::vector<Column> list = {
      {"file", 24, false},
      {"job", 3, true},
      {"route", 30, false},
      {"charge", 6, true},
      {"multiplicity", 12, true},
      {"atoms", 5, true},
      {"termination", 11, false},
      {"error_link", 10, false},
      {"opt_steps", 9, true},
      {"opt_outcome", 11, false},
      {"scf_energy_hartree", 18, true},
      {"imaginary_frequencies", 21, true},
      {"lowest_frequency_cm1", 20, true},
      {"zero_point_hartree", 18, true},
      {"free_energy_hartree", 19, true},
      {"cpu_seconds", 11, true},
      {"elapsed_seconds", 15, true},
  };
  return list;
}

// What reading one file gave: its jobs, or why it could not be read.
struct FileResult {
  LogSummary summary;
  std::string problem;
  // Tells a slot not yet filled from a file that was read and gave no jobs.
  bool done = false;
};

void writeRows(RowWriter& writer, const std::string& file, const FileResult& r) {
  Cells cells;
  if (!r.problem.empty()) {
    // Every cell starts as missing; only the file (0) and the termination (6) are then set, which
    // keeps the row as wide as the others.
    cells.assign(columns().size(), std::nullopt);
    cells[0] = file;
    cells[6] = "unreadable";
    writer.row(cells);
    return;
  }
  for (const JobSummary& j : r.summary.jobs) {
    const std::string job = formatInt(j.job);
    const std::string atoms = j.atoms ? formatInt(*j.atoms) : std::string();
    const std::string steps = formatInt(j.optSteps);
    // Missing rather than 0 when the job has no frequencies, since 0 would say that they were
    // computed and none was imaginary.
    const std::string imaginary = j.frequencies > 0 ? formatInt(j.imaginary) : std::string();
    const std::string cpu = j.cpuSeconds ? formatFixedDecimal(*j.cpuSeconds, 1) : std::string();
    const std::string elapsed =
        j.elapsedSeconds ? formatFixedDecimal(*j.elapsedSeconds, 1) : std::string();
    // The cells view the strings above and the job itself, so all of these must live until row()
    // returns.
    cells = {file,
             job,
             cell(j.route),
             cell(j.charge),
             cell(j.multiplicity),
             cell(atoms),
             jobTerminationName(j.termination),
             cell(j.errorLink),
             steps,
             j.optimisation == OptimisationResult::None
                 ? std::nullopt
                 : std::optional<std::string_view>(optimisationResultName(j.optimisation)),
             cell(j.scfEnergy),
             cell(imaginary),
             cell(j.lowestFrequency),
             cell(j.zeroPoint),
             cell(j.freeEnergy),
             cell(cpu),
             cell(elapsed)};
    writer.row(cells);
  }
}

}  // namespace

int summary(const Invocation& inv) {
  const auto format = formatOption(inv, "summary");
  if (!format || !onlyOptions(inv, {"format", "jobs"}, "summary")) return kUsage;
  // hardware_concurrency may return 0 when the number is unknown; one worker is then used.
  unsigned workers = std::max(1u, std::thread::hardware_concurrency());
  for (const auto& [name, value] : inv.options) {
    if (name != "jobs") continue;
    const auto n = parseInt32(value);
    if (!n || *n < 1) {
      printMessage("kestrova-cli: summary takes --jobs as a whole number from 1, not \"" + value +
                   "\"");
      return kUsage;
    }
    workers = static_cast<unsigned>(*n);
  }
  const std::vector<std::string>& files = inv.given;
  // A thread without a file would be idle: --jobs 8 with three files starts three.
  workers = std::min<unsigned>(workers, static_cast<unsigned>(files.size()));

  // The workers take the files in order; the rows are written in that order as soon as each
  // file's turn comes, so that only the files being read and those read ahead of their turn are
  // held: no more than a few per worker, however many files there are.
  std::vector<FileResult> results(files.size());
  std::mutex mutex;
  std::condition_variable changed;
  std::size_t next = 0, written = 0;
  // With two workers this is 8: files 0 to 7 may be taken at once, and file 8 only after the
  // writer has taken the result of file 0 and set written to 1.
  const std::size_t ahead = 4 * static_cast<std::size_t>(workers);
  const auto work = [&] {
    for (;;) {
      std::size_t k;
      {
        std::unique_lock lock(mutex);
        // The end of the list is tested too, so that a worker leaves when no file remains,
        // whatever the writer has reached.
        changed.wait(lock, [&] { return next >= files.size() || next < written + ahead; });
        if (next >= files.size()) return;
        // Taken under the lock, so no two workers get the same file; the reading itself runs
        // outside it, in parallel.
        k = next++;
      }
      FileResult r;
      // An exception that left a thread's function would end the whole program, so an Error
      // becomes the text of the file's problem.
      try {
        r.summary = readLogSummary(inv.inputs[k]);
        if (!r.summary.gaussian)
          r.problem = files[k] + " is not a Gaussian log: it holds no job's route or ending.";
      } catch (const Error& e) {
        r.problem = e.what();
      }
      r.done = true;
      {
        std::lock_guard lock(mutex);
        results[k] = std::move(r);
      }
      // All are woken because the writer and the workers wait on the same variable: waking one
      // could reach a worker while the writer's file is ready.
      changed.notify_all();
    }
  };
  std::vector<std::thread> threads;
  for (unsigned w = 0; w < workers; ++w) threads.emplace_back(work);
  // Whatever ends the writing (an output that cannot be written), the workers stop and are
  // joined first.
  struct Joiner {
    std::vector<std::thread>& threads;
    std::mutex& mutex;
    std::condition_variable& changed;
    std::size_t& next;
    std::size_t count;
    ~Joiner() {
      {
        std::lock_guard lock(mutex);
        // Makes the test of each waiting worker true, so it returns. A worker in the middle of a
        // file finishes that file first.
        next = count;
      }
      changed.notify_all();
      // Destroying a thread that is still joinable would end the program.
      for (std::thread& t : threads) t.join();
    }
  } joiner{threads, mutex, changed, next, files.size()};

  const std::unique_ptr<Output> out = openOutput(inv);
  RowWriter writer(*format, columns(), *out);
  bool failed = false;
  for (std::size_t k = 0; k < files.size(); ++k) {
    FileResult r;
    {
      std::unique_lock lock(mutex);
      changed.wait(lock, [&] { return results[k].done; });
      r = std::move(results[k]);
      // Gives up what is left in the slot, so that finished files hold no summaries.
      results[k] = FileResult{};
      // Moves the workers' limit on by one file, which is why they are notified below.
      written = k + 1;
    }
    changed.notify_all();
    if (!r.problem.empty()) {
      printMessage(r.problem);
      failed = true;
    }
    writeRows(writer, files[k], r);
  }
  writer.finish();
  out->commit();
  return failed ? kFailed : kProduced;
}

}  // namespace kestrova::cli
