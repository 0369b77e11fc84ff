#include "parse/job_summary.h"

#include "parse/numbers.h"
#include "parse/scan_profile.h"
#include "parse/split_fields.h"
#include "parse/text.h"

namespace kestrova {

namespace {

// One short text per kind of line the summary takes, so that the search runs at its fastest; the
// pass tests each line it is handed. "Optimiz" finds "Optimization completed" and "stopped",
// "time:" the job's cpu and elapsed times; the zero-point and free energies follow
// "Thermochemistry" within a few dozen lines.
enum Needle : std::size_t {
  kScfDone,
  kTermination,
  kConverged,
  kOptimiz,
  kFrequencies,
  kTime,
  kMultiplicity,
  kOrientation,
  kThermochemistry
};

const std::vector<std::string>& texts() {
  static const std::vector<std::string> list = {
      "SCF Done:", "termination",    "Converged?",   "Optimiz",        "Frequencies --",
      "time:",     "Multiplicity =", "orientation:", "Thermochemistry"};
  return list;
}

bool holds(std::string_view line, std::string_view text) {
  return line.find(text) != std::string_view::npos;
}

// Whether a route asks for a geometry optimisation: the Opt keyword, or a compound method whose
// first step is one. A frequency job prints a "Converged?" table too (and Gaussian 03 then says
// "Optimization completed"), but optimises nothing.
bool optimisingRoute(std::string_view route) {
  static constexpr std::string_view kCompound[] = {
      "cbs-qb3", "cbs-4m",  "cbs-apno", "g1",    "g2",  "g2mp2", "g3",   "g3mp2",
      "g3b3",    "g3mp2b3", "g4",       "g4mp2", "w1u", "w1bd",  "w1ro", "rocbs-qb3"};
  const std::string text = lowered(route);
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    std::size_t end = text.find(' ', i);
    if (end == std::string::npos) end = text.size();
    std::string_view word = std::string_view(text).substr(i, end - i);
    i = end;
    if (word.starts_with('#')) word.remove_prefix(1);  // "#p" is no keyword, "#opt" is one
    const std::string_view name = word.substr(0, word.find_first_of("=(/"));
    if (name == "opt") return true;
    for (std::string_view c : kCompound)
      if (name == c) return true;
  }
  return false;
}

class SummaryPass {
 public:
  explicit SummaryPass(LineScanner& scanner) : m_scanner(scanner) { update(); }
  void take(const FoundLine& found);
  LogSummary finish();

 private:
  enum class State { Outside, Route, Orientation, Thermochemistry };
  void update() { m_scanner.setEveryLine(m_state != State::Outside || m_seekingRoute); }
  void seekRoute(std::string_view line);
  void endJob(JobTermination how, std::string_view line);
  void takeOrientationLine(std::string_view line);
  void takeThermochemistryLine(std::string_view line);
  void takeFrequencies(std::string_view line);
  void pushJob();

  LineScanner& m_scanner;
  LogSummary m_summary;
  JobSummary m_job;
  bool m_routeSeen = false;  // of the job being read
  bool m_seekingRoute = true;
  bool m_afterDashes = false;
  State m_state = State::Outside;
  int m_rules = 0;  // of the orientation table being read
  int m_rows = 0;
  double m_lowest = 0;
  FieldSplit m_split;
};

void SummaryPass::take(const FoundLine& found) {
  const std::string_view line = found.text;
  switch (m_state) {
    case State::Route:
      if (isDashedLine(line)) {
        m_state = State::Outside;
        update();
      } else {
        m_job.route.append(!line.empty() && line.front() == ' ' ? line.substr(1) : line);
      }
      return;
    case State::Orientation:
      takeOrientationLine(line);
      return;
    case State::Thermochemistry:
      takeThermochemistryLine(line);
      return;
    case State::Outside:
      break;
  }
  if (m_seekingRoute) {
    seekRoute(line);
    if (m_state == State::Route) return;
  }
  switch (found.needle) {
    case kScfDone:
      // " SCF Done:  E(RB3LYP) =  -382.308266559     A.U. after   10 cycles"
      if (const std::string_view e = wordAfter(line, '='); !e.empty()) m_job.scfEnergy = e;
      return;
    case kTermination:
      if (holds(line, "Normal termination"))
        endJob(JobTermination::Normal, line);
      else if (holds(line, "Error termination via"))
        endJob(JobTermination::Error, line);
      return;
    case kConverged:
      ++m_job.optSteps;
      m_job.optimisation = OptimisationResult::Unfinished;
      return;
    case kOptimiz:
      if (holds(line, "Optimization completed"))
        m_job.optimisation = OptimisationResult::Converged;
      else if (holds(line, "Optimization stopped"))
        m_job.optimisation = OptimisationResult::Stopped;
      return;
    case kFrequencies:
      takeFrequencies(line);
      return;
    case kTime:
      if (holds(line, "Job cpu time:"))
        m_job.cpuSeconds = parseDuration(line.substr(line.find(':') + 1));
      else if (holds(line, "Elapsed time:"))
        m_job.elapsedSeconds = parseDuration(line.substr(line.find(':') + 1));
      return;
    case kMultiplicity:
      // " Charge =  0 Multiplicity = 1": the job's first.
      if (m_job.multiplicity.empty() && holds(line, "Charge =")) {
        m_job.charge = wordAfter(line, '=', line.find("Charge ="));
        m_job.multiplicity = wordAfter(line, '=', line.find("Multiplicity ="));
      }
      return;
    case kOrientation:
      if (!m_job.atoms && trimmed(line).ends_with("orientation:")) {
        m_state = State::Orientation;
        m_rules = 0;
        m_rows = 0;
        update();
      }
      return;
    case kThermochemistry:
      m_state = State::Thermochemistry;
      update();
      return;
    default:
      return;
  }
}

// Before a job's route: Gaussian's banner, and the route, a line beginning with "#" right after a
// dashed line.
void SummaryPass::seekRoute(std::string_view line) {
  if (holds(line, "Entering Gaussian System") || holds(line, "Gaussian, Inc."))
    m_summary.gaussian = true;
  const bool dashes = isDashedLine(line);
  if (m_afterDashes && line.starts_with(" #")) {
    m_summary.gaussian = true;
    m_routeSeen = true;
    m_seekingRoute = false;
    m_job.route = std::string(line.substr(1));
    m_state = State::Route;
    update();
  }
  m_afterDashes = dashes;
}

void SummaryPass::endJob(JobTermination how, std::string_view line) {
  m_summary.gaussian = true;
  m_job.termination = how;
  if (how == JobTermination::Error) {
    // " Error termination via Lnk1e in /opt/g16/l9999.exe at Tue ...": the link's file name.
    const std::size_t in = line.find(" in ");
    if (in != std::string_view::npos) {
      std::string_view file = trimmed(line.substr(in + 4));
      file = file.substr(0, file.find(' '));
      const std::size_t slash = file.find_last_of("/\\");
      if (slash != std::string_view::npos) file.remove_prefix(slash + 1);
      if (file.ends_with(".exe")) file.remove_suffix(4);
      m_job.errorLink = file;
    }
  }
  pushJob();
  m_job = JobSummary{};
  m_routeSeen = false;
  m_seekingRoute = true;
  m_afterDashes = false;
  update();
}

// A rule, the two lines of column names, a rule, a row per centre, a rule. Dummy atoms (atomic
// number -1) and translation vectors (-2) are no atoms.
void SummaryPass::takeOrientationLine(std::string_view line) {
  if (isDashedLine(line)) {
    if (++m_rules < 3) return;
  } else if (m_rules == 2) {
    SplitFields(line, m_split);
    const auto number = m_split.FieldCount >= 2 ? parseInt32(m_split.Fields[2]) : std::nullopt;
    if (number) {
      m_rows += *number >= 0 ? 1 : 0;
      return;
    }
  } else if (m_rules < 2) {
    return;
  }
  m_job.atoms = m_rows;
  m_state = State::Outside;
  update();
}

void SummaryPass::takeThermochemistryLine(std::string_view line) {
  if (holds(line, "Zero-point correction=")) {
    m_job.zeroPoint = wordAfter(line, '=');
  } else if (holds(line, "Sum of electronic and thermal Free Energies=")) {
    m_job.freeEnergy = wordAfter(line, '=');
    m_state = State::Outside;
    update();
  } else if (holds(line, "termination")) {
    // A job cut inside its thermochemistry ends all the same.
    m_state = State::Outside;
    update();
    FoundLine f;
    f.text = line;
    f.needle = kTermination;
    take(f);
  }
}

// " Frequencies --  -123.4567    45.1234    78.9012"; the high-precision modes' "Frequencies ---"
// repeat the same modes and are not counted.
void SummaryPass::takeFrequencies(std::string_view line) {
  const std::size_t at = line.find("Frequencies --");
  if (at == std::string_view::npos || line.substr(at).starts_with("Frequencies ---")) return;
  for (const std::string& v : summaryNumbers(line.substr(at + 14))) {
    const auto f = parseDouble(v);
    if (!f) continue;
    if (m_job.frequencies == 0 || *f < m_lowest) {
      m_lowest = *f;
      m_job.lowestFrequency = v;
    }
    ++m_job.frequencies;
    m_job.imaginary += *f < 0 ? 1 : 0;
  }
}

void SummaryPass::pushJob() {
  if (!m_job.route.empty() && !optimisingRoute(m_job.route))
    m_job.optimisation = OptimisationResult::None;
  m_job.job = static_cast<int>(m_summary.jobs.size()) + 1;
  m_summary.jobs.push_back(std::move(m_job));
}

LogSummary SummaryPass::finish() {
  // After the last ending, a job whose route was echoed; or the whole log, when nothing ended.
  if (m_routeSeen || m_summary.jobs.empty()) {
    if (m_state == State::Orientation && !m_job.atoms && m_rows > 0) m_job.atoms = m_rows;
    pushJob();
  }
  m_scanner.setEveryLine(false);
  return std::move(m_summary);
}

}  // namespace

std::string_view jobTerminationName(JobTermination t) {
  switch (t) {
    case JobTermination::Normal:
      return "normal";
    case JobTermination::Error:
      return "error";
    case JobTermination::None:
      return "none";
  }
  return {};
}

std::string_view optimisationResultName(OptimisationResult r) {
  switch (r) {
    case OptimisationResult::None:
      return "";
    case OptimisationResult::Converged:
      return "converged";
    case OptimisationResult::Stopped:
      return "stopped";
    case OptimisationResult::Unfinished:
      return "unfinished";
  }
  return {};
}

std::optional<double> parseDuration(std::string_view text) {
  FieldSplit split;
  SplitFields(text, split);
  if (split.FieldCount != 8) return std::nullopt;
  static constexpr std::string_view kUnits[] = {"days", "hours", "minutes", "seconds."};
  static constexpr double kSeconds[] = {86400, 3600, 60, 1};
  double total = 0;
  for (int k = 0; k < 4; ++k) {
    const auto n = parseDouble(split.Fields[2 * k + 1]);
    if (!n || *n < 0 || split.Fields[2 * k + 2] != kUnits[k]) return std::nullopt;
    total += *n * kSeconds[k];
  }
  return total;
}

LogSummary readLogSummary(const std::string& path, ProgressFn progress) {
  LineScanner scanner(texts());
  SummaryPass pass(scanner);
  scanFile(
      path, scanner, [&pass](const FoundLine& f) { pass.take(f); }, std::move(progress));
  return pass.finish();
}

}  // namespace kestrova
