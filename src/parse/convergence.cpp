#include "parse/convergence.h"

#include <charconv>

#include "parse/errors.h"
#include "parse/gaussian_lines.h"
#include "parse/numbers.h"
#include "parse/text.h"

namespace kestrova {

namespace {

// Every line the pass looks at holds one of these; "termination" is both kinds of job end, and
// "Optimization " both outcomes.
constexpr std::string_view kConverged = "Converged?";
constexpr std::string_view kTermination = "termination";
constexpr std::string_view kOptimization = "Optimization ";
constexpr std::string_view kPredicted = "Predicted change in Energy=";
constexpr std::size_t kTexts = 4;  // the texts() below

// The first words of a line, split at bytes of 0x20 and below: the table's lines are plain ASCII
// in columns, and a gigabyte of log holds a hundred thousand of them.
struct LineWords {
  static constexpr int kMax = 6;
  std::string_view word[kMax];
  int count = 0;  // up to kMax; further words are not kept
  std::string_view operator[](int i) const { return i < count ? word[i] : std::string_view(); }
};

LineWords wordsOf(std::string_view line) {
  LineWords w;
  std::size_t i = 0;
  while (w.count < LineWords::kMax) {
    while (i < line.size() && static_cast<unsigned char>(line[i]) <= 0x20) ++i;
    if (i == line.size()) break;
    const std::size_t start = i;
    while (i < line.size() && static_cast<unsigned char>(line[i]) > 0x20) ++i;
    w.word[w.count++] = line.substr(start, i - start);
  }
  return w;
}

bool isTableHeading(const LineWords& w) {
  return w.count == 4 && w[0] == "Item" && w[1] == "Value" && w[2] == "Threshold" &&
         w[3] == "Converged?";
}

// The criterion an item line names by its first two words, or nullopt.
std::optional<Criterion> criterionOf(const LineWords& w) {
  if (w.count < 2) return std::nullopt;
  const std::string_view kind = w[0], what = w[1];
  if (kind == "Maximum" && what == "Force") return Criterion::MaxForce;
  if (kind == "RMS" && what == "Force") return Criterion::RmsForce;
  if (kind == "Maximum" && what == "Displacement") return Criterion::MaxDisplacement;
  if (kind == "RMS" && what == "Displacement") return Criterion::RmsDisplacement;
  return std::nullopt;
}

// An optional leading minus, then digits with at most one point among them: nearly every value of
// a table, which then needs no full parse to be known as a number.
bool isPlainDecimal(std::string_view t) {
  std::size_t i = !t.empty() && t[0] == '-' ? 1 : 0;
  bool digit = false, point = false;
  for (; i < t.size(); ++i) {
    if (t[i] >= '0' && t[i] <= '9') {
      digit = true;
    } else if (t[i] == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digit;
}

bool isErrorTerminationLine(std::string_view line) {
  return trimmed(line).substr(0, 21) == "Error termination via";
}

}  // namespace

std::optional<double> parseFortranNumber(std::string_view text) {
  std::string t(trimmed(text));
  for (char& c : t)
    if (c == 'D' || c == 'd') c = 'E';
  return parseDouble(t);
}

std::string failingLink(std::string_view line) {
  // "Error termination via Lnk1e in /usr/local/g09/l9999.exe at Wed May  7 20:36:47 2014."
  const auto exe = line.find(".exe");
  if (exe == std::string_view::npos) return {};
  const auto slash = line.find_last_of("/\\ ", exe);
  const auto start = slash == std::string_view::npos ? 0 : slash + 1;
  return std::string(line.substr(start, exe - start));
}

ConvergencePass::ConvergencePass(std::string path, ConvergenceSink& sink, LineScanner& scanner)
    : m_path(std::move(path)), m_sink(sink), m_scanner(scanner) {}

std::vector<std::string> ConvergencePass::texts() {
  return {std::string(kConverged), "SCF Done:", std::string(kTermination),
          std::string(kOptimization)};
}

void ConvergencePass::checkNumber(std::string_view text, std::int64_t line, const char* what) {
  if (isPlainDecimal(text)) return;
  if (!parseDouble(text))
    m_sink.problem(ConversionError(std::string(text), m_path, line, what).what());
}

void ConvergencePass::endTable() {
  m_step = m_table->step;
  m_sink.step(*m_table);
  m_table.reset();
  m_scfEnergy.reset();
  m_scfLine = 0;
  m_scanner.setEveryLine(false);
}

void ConvergencePass::take(const FoundLine& found) {
  const std::string_view line = found.text;
  if (m_stopWaiting) {
    //  Optimization stopped.
    //     -- Number of steps exceeded,  NStep=   5
    std::string_view reason = trimmed(line);
    const bool isReason = reason.substr(0, 2) == "--";
    if (isReason) m_stop.reason = std::string(trimmed(reason.substr(2)));
    m_sink.outcome(m_stop);
    m_stopWaiting = false;
    m_scanner.setEveryLine(false);
    if (isReason) return;
  }
  if (m_table) {
    const LineWords w = wordsOf(line);
    if (const auto c = criterionOf(w)) {
      //  Maximum Force            0.060680     0.000450     NO
      CriterionValue& v = m_table->criteria[static_cast<std::size_t>(*c)];
      v.present = true;
      v.value = std::string(w[2]);
      v.threshold = std::string(w[3]);
      v.converged = w[4] == "YES";
      checkNumber(v.value, found.number, "a number");
      checkNumber(v.threshold, found.number, "a number");
      return;
    }
    const std::string_view t = trimmed(line);
    if (t.substr(0, kPredicted.size()) == kPredicted) {
      //  Predicted change in Energy=-1.893648D-02
      const std::string_view value = trimmed(t.substr(kPredicted.size()));
      m_table->predictedChange = std::string(value);
      if (!parseFortranNumber(value))
        m_sink.problem(
            ConversionError(std::string(value), m_path, found.number, "a number").what());
      return;
    }
    endTable();
  }
  if (found.needle >= kTexts) return;  // a line after a table that holds no text

  if (isScfDoneLine(line)) {
    //  SCF Done:  E(RB3LYP) =  -382.308302997     A.U. after   12 cycles
    const LineWords w = wordsOf(line);
    if (w.count >= 5) {
      m_scfEnergy = std::string(w[4]);
      m_scfLine = found.number;
      checkNumber(w[4], found.number, "an energy in hartree");
    }
    return;
  }
  if (isNormalTerminationLine(line) || isErrorTerminationLine(line)) {
    const bool normal = isNormalTerminationLine(line);
    m_sink.jobEnd(JobEnd{m_job, normal, normal ? std::string() : failingLink(line), found.number});
    ++m_job;
    m_step = 0;
    m_scfEnergy.reset();
    m_scfLine = 0;
    return;
  }
  const std::string_view t = trimmed(line);
  if (t.substr(0, 22) == "Optimization completed") {
    m_sink.outcome(OptimisationOutcome{m_job, true, std::string(t), found.number});
    return;
  }
  if (t == "Optimization stopped.") {
    m_stop = OptimisationOutcome{m_job, false, {}, found.number};
    m_stopWaiting = true;
    m_scanner.setEveryLine(true);  // for the reason on the next line
    return;
  }
  if (isTableHeading(wordsOf(line))) {
    m_table = ConvergenceStep{};
    m_table->job = m_job;
    m_table->step = m_step + 1;
    m_table->scfEnergy = m_scfEnergy;
    m_table->scfLine = m_scfLine;
    m_table->line = found.number;
    m_table->offset = found.offset;
    m_scanner.setEveryLine(true);
  }
}

void ConvergencePass::finish() {
  // "Optimization stopped." as the last line: its reason has not been written.
  if (m_stopWaiting) {
    m_sink.outcome(m_stop);
    m_stopWaiting = false;
  }
}

std::int64_t readConvergence(const std::string& path, ConvergenceSink& sink, ProgressFn progress) {
  LineScanner scanner(ConvergencePass::texts());
  ConvergencePass pass(path, sink, scanner);
  const std::int64_t lines = scanFile(
      path, scanner, [&pass](const FoundLine& found) { pass.take(found); }, std::move(progress));
  pass.finish();
  return lines;
}

}  // namespace kestrova
