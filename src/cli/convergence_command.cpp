#include "cli/convergence_command.h"

#include <charconv>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <memory>

#include "cli/rows_writer.h"
#include "parse/convergence.h"
#include "parse/convergence_follower.h"
#include "parse/errors.h"
#include "parse/numbers.h"
#include "parse/text.h"

namespace kestrova::cli {

namespace {

const std::vector<Column>& convergenceColumns() {
  static const std::vector<Column> columns = {
      {"job", 3, true},
      {"step", 4, true},
      {"scf_energy_hartree", 18, true},
      {"delta_kcal_mol", 14, true},
      {"max_force", 9, true},
      {"max_force_threshold", 19, true},
      {"rms_force", 9, true},
      {"rms_force_threshold", 19, true},
      {"max_displacement", 16, true},
      {"max_displacement_threshold", 26, true},
      {"rms_displacement", 16, true},
      {"rms_displacement_threshold", 26, true},
      {"flags", 5, false},
      {"predicted_change_hartree", 24, true},
      {"line", 8, true},
  };
  return columns;
}

// Quick ways to the numbers of a row. Each gives exactly what the general function it names gives
// and falls back to it outside the texts it knows: a gigabyte of log has a hundred thousand rows,
// and the general functions took a fifth of the time of reading it. The formats rest on one fact:
// a decimal of at most 15 significant digits within the range of normal doubles, read into the
// nearest double and written with 15 significant digits (as formatGeneral does), comes back
// unchanged; such a number is therefore written from its own digits.
constexpr int kExactDigits = 15;

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// parseDouble of a step's energy: "-76.4089533720", digits with at most one point between them,
// taken by from_chars as it stands.
std::optional<double> energyValue(std::string_view text) {
  const std::size_t from = !text.empty() && text[0] == '-' ? 1 : 0;
  bool plain =
      text.size() > from && text.size() <= 32 && isDigit(text[from]) && isDigit(text.back());
  int points = 0;
  for (std::size_t i = from; plain && i < text.size(); ++i) {
    if (text[i] == '.')
      ++points;
    else
      plain = isDigit(text[i]);
  }
  double value = 0;
  if (plain && points <= 1) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc() && end == text.data() + text.size()) return value;
  }
  return parseDouble(text);
}

// formatEnergyChangeKcal: the change in whole units of 1E-8 kcal/mol, as the general format
// rounds it, is written from the digits of that number of units when it has at most 15.
std::string energyChangeText(double before, double now) {
  constexpr std::int64_t kExactTo = 1'000'000'000'000'000;
  const std::optional<std::int64_t> units =
      roundHalfEven((now - before) * kKcalPerMolPerHartree * 1e8);
  if (!units || *units <= -kExactTo || *units >= kExactTo)
    return formatEnergyChangeKcal(before, now);
  if (*units == 0) return "0";
  char digits[20];
  const std::uint64_t magnitude =
      *units < 0 ? static_cast<std::uint64_t>(-*units) : static_cast<std::uint64_t>(*units);
  const auto n = static_cast<std::size_t>(
      std::to_chars(digits, digits + sizeof digits, magnitude).ptr - digits);
  std::string out = *units < 0 ? "-" : "";
  if (n < 5) {
    // Below 1E-4 kcal/mol: scientific notation, "5E-5", "1.25E-6".
    std::size_t last = n;  // after the last digit that is not 0
    while (last > 1 && digits[last - 1] == '0') --last;
    out += digits[0];
    if (last > 1) {
      out += '.';
      out.append(digits + 1, last - 1);
    }
    out += 'E';
    out += formatInt(static_cast<std::int64_t>(n) - 9);
    return out;
  }
  const std::size_t whole = n > 8 ? n - 8 : 0;  // digits before the point
  if (whole > 0)
    out.append(digits, whole);
  else
    out += '0';
  std::size_t last = n;  // after the last decimal that is not 0
  while (last > whole && digits[last - 1] == '0') --last;
  if (last > whole) {
    out += '.';
    if (n < 8) out.append(8 - n, '0');
    out.append(digits + whole, last - whole);
  }
  return out;
}

// formatGeneral(*parseFortranNumber(text)) into `out`, false when the text is no number:
// "-1.893648D-02" gives -0.01893648.
bool writePredictedChange(std::string_view text, std::string& out) {
  const std::string_view t = trimmed(text);
  std::size_t i = 0;
  const bool negative = i < t.size() && t[i] == '-';
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
  // The mantissa's digits (a few more than can be exact, for its zeros), and how many stand before
  // its point.
  char digits[2 * kExactDigits];
  int count = 0, beforePoint = -1;
  for (; i < t.size(); ++i) {
    if (t[i] == '.' && beforePoint < 0)
      beforePoint = count;
    else if (isDigit(t[i]) && count < static_cast<int>(sizeof digits))
      digits[count++] = t[i];
    else
      break;
  }
  if (beforePoint < 0) beforePoint = count;
  bool known = count > 0;
  int exponent = 0;  // of at most three digits
  if (i < t.size() && (t[i] == 'D' || t[i] == 'd' || t[i] == 'E' || t[i] == 'e')) {
    ++i;
    const bool below = i < t.size() && t[i] == '-';
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
    const std::size_t from = i;
    for (; i < t.size() && isDigit(t[i]) && i - from < 3; ++i)
      exponent = exponent * 10 + (t[i] - '0');
    known = known && i > from;
    if (below) exponent = -exponent;
  }
  known = known && i == t.size();
  int first = 0;  // the first digit that is not 0
  while (first < count && digits[first] == '0') ++first;
  int last = count;  // after the last one
  while (last > first && digits[last - 1] == '0') --last;
  const int pointPos = beforePoint - first + exponent;  // value = 0.(digits) x 10^pointPos
  if (!known || last - first > kExactDigits || pointPos < -300 || pointPos > 300) {
    const std::optional<double> v = parseFortranNumber(text);
    if (v) out = formatGeneral(*v);
    return v.has_value();
  }
  out.clear();
  if (first == count) {  // zero, also -0
    out += '0';
    return true;
  }
  if (negative) out += '-';
  const std::string_view d(digits + first, static_cast<std::size_t>(last - first));
  if (pointPos - 1 >= -4 && pointPos - 1 < 15) {
    if (pointPos <= 0) {
      out += "0.";
      out.append(static_cast<std::size_t>(-pointPos), '0');
      out += d;
    } else if (static_cast<std::size_t>(pointPos) >= d.size()) {
      out += d;
      out.append(static_cast<std::size_t>(pointPos) - d.size(), '0');
    } else {
      out += d.substr(0, static_cast<std::size_t>(pointPos));
      out += '.';
      out += d.substr(static_cast<std::size_t>(pointPos));
    }
  } else {
    out += d[0];
    if (d.size() > 1) {
      out += '.';
      out += d.substr(1);
    }
    out += 'E';
    out += formatInt(pointPos - 1);
  }
  return true;
}

// The rows of the steps, each written as its table is handed over; a job's first step has no
// change of energy, nor a step after one without an energy.
class ConvergenceRows : public ConvergenceFollower::Sink {
 public:
  explicit ConvergenceRows(RowWriter& writer) : m_writer(writer) {}

  void step(const ConvergenceStep& s) override {
    if (s.job != m_job) {
      m_job = s.job;
      m_previous.reset();
    }
    m_jobText = std::to_string(s.job);
    m_stepText = std::to_string(s.step);
    m_lineText = std::to_string(s.line);
    const std::optional<double> energy = s.scfEnergy ? energyValue(*s.scfEnergy) : std::nullopt;
    const bool hasChange = energy && m_previous;
    if (hasChange) m_change = energyChangeText(*m_previous, *energy);
    m_previous = energy;
    const bool predicted =
        s.predictedChange && writePredictedChange(*s.predictedChange, m_predicted);

    Cells& c = m_cells;
    c.clear();
    c.push_back(m_jobText);
    c.push_back(m_stepText);
    c.push_back(s.scfEnergy);
    c.push_back(hasChange ? std::optional<std::string_view>(m_change) : std::nullopt);
    m_flags.clear();
    for (const CriterionValue& v : s.criteria) {
      c.push_back(v.present ? std::optional<std::string_view>(v.value) : std::nullopt);
      c.push_back(v.present ? std::optional<std::string_view>(v.threshold) : std::nullopt);
      if (v.present) m_flags += v.converged ? 'Y' : 'N';
    }
    c.push_back(m_flags);
    if (!s.predictedChange)
      c.push_back(std::nullopt);
    else if (predicted)
      c.push_back(m_predicted);
    else
      c.push_back(*s.predictedChange);  // named on standard error already
    c.push_back(m_lineText);
    m_writer.row(c);
  }
  void problem(const std::string& message) override { printMessage(message); }
  // The rows already written stay; the log's steps follow them again from its first.
  void restarted(const std::string& message) override {
    printMessage(message);
    m_job = 0;
    m_previous.reset();
  }

 private:
  RowWriter& m_writer;
  // The texts of a row's cells that the step does not hold; kept from row to row with their
  // cells, so that their room is reused.
  Cells m_cells;
  std::string m_jobText, m_stepText, m_change, m_flags, m_predicted, m_lineText;
  int m_job = 0;
  std::optional<double> m_previous;
};

std::optional<RowFormat> formatOption(const Invocation& inv, std::string_view command) {
  RowFormat format = RowFormat::Table;
  for (const auto& [name, value] : inv.options) {
    if (name != "format") continue;
    const auto f = parseRowFormat(value);
    if (!f) {
      printMessage("kestrova-cli: " + std::string(command) +
                   " takes --format table, csv, tsv or json, not \"" + value + "\"");
      return std::nullopt;
    }
    format = *f;
  }
  return format;
}

bool onlyOptions(const Invocation& inv, std::initializer_list<std::string_view> allowed,
                 std::string_view command) {
  for (const auto& option : inv.options) {
    bool known = false;
    for (std::string_view a : allowed) known = known || option.first == a;
    if (!known) {
      printMessage("kestrova-cli: " + std::string(command) + " has no option --" + option.first);
      return false;
    }
  }
  return true;
}

std::string noTableMessage(const std::string& path) {
  return "There is no \"Converged?\" table in " + path + ".";
}

// Set by SIGINT and SIGTERM while a log is followed.
volatile std::sig_atomic_t g_interrupted = 0;

void onInterrupt(int) {
  g_interrupted = 1;
}

// Waits `seconds`, or less when a signal comes.
void pause(double seconds) {
  timespec t{};
  t.tv_sec = static_cast<time_t>(seconds);
  t.tv_nsec = static_cast<long>((seconds - static_cast<double>(t.tv_sec)) * 1e9);
  ::nanosleep(&t, nullptr);
}

}  // namespace

int convergence(const Invocation& inv) {
  const auto format = formatOption(inv, "convergence");
  if (!format || !onlyOptions(inv, {"format"}, "convergence")) return kUsage;
  try {
    const std::unique_ptr<Output> out = openOutput(inv);
    RowWriter writer(*format, convergenceColumns(), *out);
    ConvergenceRows rows(writer);
    readConvergence(inv.input, rows);
    if (writer.rows() == 0) {
      printMessage(noTableMessage(inv.input));
      return kNothingFound;
    }
    writer.finish();
    out->commit();
    return kProduced;
  } catch (const Error& e) {
    printMessage(e.what());
    return kFailed;
  }
}

int watch(const Invocation& inv) {
  const auto format = formatOption(inv, "watch");
  if (!format || !onlyOptions(inv, {"format", "interval"}, "watch")) return kUsage;
  double interval = 1.0;
  for (const auto& [name, value] : inv.options) {
    if (name != "interval") continue;
    const auto v = parseDouble(value);
    if (!v || *v < 0.01 || *v > 3600) {
      printMessage("kestrova-cli: watch takes --interval SECONDS, from 0.01 to 3600");
      return kUsage;
    }
    interval = *v;
  }

  struct sigaction action {};
  action.sa_handler = onInterrupt;  // no SA_RESTART: the pause ends at once
  ::sigaction(SIGINT, &action, nullptr);
  ::sigaction(SIGTERM, &action, nullptr);

  try {
    const std::unique_ptr<Output> out = openOutput(inv);
    RowWriter writer(*format, convergenceColumns(), *out);
    ConvergenceRows rows(writer);
    ConvergenceFollower follower(inv.input, rows);
    for (;;) {
      follower.poll();
      out->flush();
      if (follower.finished()) {
        if (writer.rows() == 0) printMessage(noTableMessage(inv.input));
        writer.finish();
        out->commit();
        return follower.lastEnd()->normal ? kProduced : kErrorTermination;
      }
      if (g_interrupted) break;
      pause(interval);
      if (g_interrupted) break;
    }
    writer.finish();
    out->commit();
    return kInterrupted;
  } catch (const Error& e) {
    printMessage(e.what());
    return kFailed;
  }
}

}  // namespace kestrova::cli
