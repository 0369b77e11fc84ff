#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "parse/forward_scan.h"
#include "parse/line_reader.h"
#include "parse/split_fields.h"

namespace kestrova {

// The convergence of a geometry optimisation as Gaussian prints it after every step:
//
//          Item               Value     Threshold  Converged?
//  Maximum Force            0.060680     0.000450     NO
//  RMS     Force            0.012894     0.000300     NO
//  Maximum Displacement     0.556332     0.001800     NO
//  RMS     Displacement     0.138777     0.001200     NO
//  Predicted change in Energy=-1.893648D-02
//
// An item can be missing (no displacement is printed when the forces are negligible), and so can
// the Predicted line. The table ends at the first line that is neither an item nor that line.

// The four criteria, in the order of the table.
enum class Criterion { MaxForce, RmsForce, MaxDisplacement, RmsDisplacement };
inline constexpr int kCriteria = 4;

struct CriterionValue {
  bool present = false;
  std::string value, threshold;  // the log's texts
  bool converged = false;        // "YES"
};

// One "Converged?" table and the step it judges.
struct ConvergenceStep {
  int job = 1;   // 1 + the job-ending lines before the table
  int step = 1;  // from 1 within the job
  // The step's SCF energy: the last "SCF Done:" energy after the job's previous table (or the
  // job's start) and before this one, as the log prints it; none for methods without one.
  std::optional<std::string> scfEnergy;
  std::int64_t scfLine = 0;
  std::array<CriterionValue, kCriteria> criteria;
  std::optional<std::string> predictedChange;  // the text after "Predicted change in Energy="
  std::int64_t line = 0;                       // the "Item Value Threshold Converged?" heading
  std::uint64_t offset = 0;
};

// How a job's optimisation ended, when the log says so.
struct OptimisationOutcome {
  int job = 1;
  bool completed = false;  // "Optimization completed." (also "... on the basis of negligible
                           // forces."); otherwise "Optimization stopped."
  std::string reason;      // for a stopped one: the line after, e.g. "Number of steps exceeded,
                           // NStep=   5"; for a completed one the line itself
  std::int64_t line = 0;
};

// A job-ending line: "Normal termination" or "Error termination via Lnk1e in .../l9999.exe".
struct JobEnd {
  int job = 1;
  bool normal = true;
  std::string link;  // the failing link of an error termination ("l9999"), else empty
  std::int64_t line = 0;
};

class ConvergenceSink {
 public:
  virtual ~ConvergenceSink() = default;
  virtual void step(const ConvergenceStep& step) = 0;
  virtual void outcome(const OptimisationOutcome& /*outcome*/) {}
  virtual void jobEnd(const JobEnd& /*end*/) {}
  // A value that should be a number and is not: kept as text, and named here with the file and
  // line.
  virtual void problem(const std::string& /*message*/) {}
};

// The pass, fed the lines a LineScanner finds for its texts; it asks the scanner for every line
// while it reads a table or the reason after "Optimization stopped.". It keeps its state between
// feeds, so a growing log is read by feeding what was appended; a table is handed over once the
// line after it has come (a table cut by the end of what was written so far waits).
class ConvergencePass {
 public:
  ConvergencePass(std::string path, ConvergenceSink& sink, LineScanner& scanner);
  static std::vector<std::string> texts();
  void take(const FoundLine& found);
  // The end of the log.
  void finish();

  int job() const { return m_job; }

 private:
  void endTable();
  void checkNumber(std::string_view text, std::int64_t line, const char* what);

  std::string m_path;
  ConvergenceSink& m_sink;
  LineScanner& m_scanner;
  int m_job = 1;
  int m_step = 0;                          // steps of the job so far
  std::optional<std::string> m_scfEnergy;  // the last "SCF Done:" energy since the last table
  std::int64_t m_scfLine = 0;
  std::optional<ConvergenceStep> m_table;  // the table being read
  // "Optimization stopped." waiting for the reason on the next line.
  bool m_stopWaiting = false;
  OptimisationOutcome m_stop;
};

// The pass over the whole file; returns its number of lines.
std::int64_t readConvergence(const std::string& path, ConvergenceSink& sink,
                             ProgressFn progress = {});

// The failing link of an error termination line ("l9999" of ".../l9999.exe"), or empty.
std::string failingLink(std::string_view line);

// "-1.893648D-02" and the like as a number (a D exponent is an E), or nullopt.
std::optional<double> parseFortranNumber(std::string_view text);

}  // namespace kestrova
