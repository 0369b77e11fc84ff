#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "parse/forward_scan.h"

namespace kestrova {

// What a chemist asks of each job of a Gaussian log: did it finish, where did it fail, what did
// its optimisation and its frequencies give, what did it cost.
//
// A job ends at a "Normal termination" or "Error termination via" line. After the last such line,
// a job that has started (its route is echoed: a line beginning with "#" right after a dashed
// line) is a job too, and so is the whole of a log without any such line; they have not ended.
enum class JobTermination { Normal, Error, None };
std::string_view jobTerminationName(JobTermination t);

enum class OptimisationResult { None, Converged, Stopped, Unfinished };
std::string_view optimisationResultName(OptimisationResult r);  // "" for None

struct JobSummary {
  int job = 0;                       // 1, 2, ... within the log
  std::string route;                 // its lines joined exactly
  std::string charge, multiplicity;  // as printed; empty when not
  std::optional<int> atoms;          // of the job's first orientation table
  JobTermination termination = JobTermination::None;
  std::string errorLink;  // "l9999" of "Error termination via Lnk1e in .../l9999.exe"
  int optSteps = 0;       // "Converged?" tables
  OptimisationResult optimisation = OptimisationResult::None;  // the job's last optimisation
  std::string scfEnergy;                                       // of its last "SCF Done:"
  int frequencies = 0;                                         // values of "Frequencies --" lines
  int imaginary = 0;                                           // negative ones
  std::string lowestFrequency;                                 // as printed
  std::string zeroPoint, freeEnergy;                           // hartree, as printed
  std::optional<double> cpuSeconds, elapsedSeconds;
};

struct LogSummary {
  // Whether the file looks like a Gaussian log at all: a job's route or ending, or Gaussian's
  // banner.
  bool gaussian = false;
  std::vector<JobSummary> jobs;
};

// One pass over the file. Throws FileError.
LogSummary readLogSummary(const std::string& path, ProgressFn progress = {});

// "0 days  0 hours 35 minutes 53.0 seconds." in seconds; nullopt when it is not that.
std::optional<double> parseDuration(std::string_view text);

}  // namespace kestrova
