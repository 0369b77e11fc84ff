// The summary of a log's jobs: any bytes give jobs numbered 1, 2, ... in order, only the last
// without an ending, never more imaginary frequencies than frequencies; never a crash.
#include "fuzz_support.h"
#include "parse/job_summary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kestrova;
  if (!fuzz::writeInput(data, size)) return 0;
  const LogSummary s = readLogSummary(fuzz::inputPath());
  fuzz::require(!s.jobs.empty(), "a log without a job");
  for (std::size_t k = 0; k < s.jobs.size(); ++k) {
    const JobSummary& j = s.jobs[k];
    fuzz::require(j.job == static_cast<int>(k) + 1, "jobs out of order");
    fuzz::require(j.termination != JobTermination::None || k + 1 == s.jobs.size(),
                  "a job without an ending before another");
    fuzz::require(j.imaginary <= j.frequencies, "more imaginary frequencies than frequencies");
    fuzz::require(j.errorLink.empty() || j.termination == JobTermination::Error,
                  "a failing link without an error");
  }
  return 0;
}
