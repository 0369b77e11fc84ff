#include "parse/scan_profile.h"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "parse/appended_bytes.h"
#include "parse/file_io.h"
#include "parse/numbers.h"
#include "parse/text.h"

namespace kestrova {

namespace {

// Few and short texts, so that the search runs at its fastest: "can" finds the rows marked
// "Scan", the step lines ("on scan point"), both summaries' headings; "Optimiz" finds the ends of
// a point's optimisation and its table of parameters; the Z-matrix as given (where each variable
// stands) and its tables in angstroms and degrees tell what a scanned variable is and, in a rigid
// scan, its value at each point. The pass tests each line it is handed.
enum Needle : std::size_t { kCan, kScfDone, kOptimiz, kTermination, kSymbolic, kZmatrix };

const std::vector<std::string>& texts() {
  static const std::vector<std::string> list = {"can",
                                                "SCF Done:",
                                                "Optimiz",
                                                "Normal termination",
                                                "Symbolic Z-matrix:",
                                                "Z-MATRIX (ANGSTROMS"};
  return list;
}

// A row of a Z-matrix table in angstroms and degrees, by its fields:
//     4      4  C        1   1.523111(     3)      2  110.005(    15)      3  117.782(    26)   0
// CD, the centre (none for a dummy atom), the atom, then for each of the length, the angle and
// the dihedral (or second angle) the row it is taken to and its value with a number of its own in
// parentheses, and J.
struct ZmatrixRow {
  int cd = 0;
  std::optional<int> centre;
  std::array<int, 3> to{};
  std::array<std::string_view, 3> value;
  int j = 0;
  int parts = 0;  // how many of the three are given
};

std::optional<ZmatrixRow> zmatrixRow(std::string_view line) {
  // The parentheses are taken out first: their blanks would split a value from its number.
  std::vector<std::string_view> fields;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    if (i >= line.size()) break;
    std::size_t end = i;
    while (end < line.size() && line[end] != ' ' && line[end] != '(') ++end;
    fields.push_back(line.substr(i, end - i));
    i = end;
    if (i < line.size() && line[i] == '(') {
      const std::size_t close = line.find(')', i);
      if (close == std::string_view::npos) return std::nullopt;
      i = close + 1;
    }
  }
  if (fields.size() < 2) return std::nullopt;
  ZmatrixRow row;
  const auto cd = parseInt32(fields[0]);
  if (!cd) return std::nullopt;
  row.cd = *cd;
  std::size_t k = 1;
  if (const auto centre = parseInt32(fields[1])) {
    row.centre = *centre;
    ++k;
  }
  ++k;  // the atom
  for (; row.parts < 3 && k + 1 < fields.size(); k += 2) {
    const auto to = parseInt32(fields[k]);
    if (!to || !parseDouble(fields[k + 1])) return std::nullopt;
    row.to[static_cast<std::size_t>(row.parts)] = *to;
    row.value[static_cast<std::size_t>(row.parts)] = fields[k + 1];
    ++row.parts;
  }
  if (k < fields.size()) row.j = parseInt32(fields[k]).value_or(0);
  return row;
}

// Whether the file's last byte is a line end (a log being written may end inside a line).
bool endsWithLineEnd(const std::string& path) {
  std::uint64_t size = 0;
  const int fd = openForReading(path, size);
  const FdCloser closer(fd);
  char last = '\n';
  return size == 0 || readAt(fd, &last, 1, size - 1, path) == 0 || last == '\n';
}

bool holds(std::string_view line, std::string_view text) {
  return line.find(text) != std::string_view::npos;
}

std::string unitOfDefinition(std::string_view definition) {
  if (definition.starts_with("R(")) return "angstrom";
  if (definition.starts_with("A(") || definition.starts_with("D(") || definition.starts_with("L("))
    return "degree";
  return {};
}

// Decimals printed after the point (0 without one).
int decimalsOf(std::string_view text) {
  const std::size_t dot = text.find('.');
  if (dot == std::string_view::npos) return 0;
  std::size_t n = 0;
  while (dot + 1 + n < text.size() && text[dot + 1 + n] >= '0' && text[dot + 1 + n] <= '9') ++n;
  return static_cast<int>(n);
}

// Whether two printed values are the same number within what their printing keeps; angles also
// a whole turn apart (a dihedral of 180 is one of -180).
bool agree(std::string_view a, std::string_view b, double shiftA, bool angle) {
  const auto x = parseDouble(a), y = parseDouble(b);
  if (!x || !y) return a == b;
  const double slack =
      0.5 * std::pow(10.0, -decimalsOf(a)) + 0.5 * std::pow(10.0, -decimalsOf(b)) + 1e-9;
  double d = std::fabs(*x + shiftA - *y);
  if (angle) d = std::fmod(d, 360.0), d = std::min(d, 360.0 - d);
  return d <= slack;
}

class ProfilePass {
 public:
  ProfilePass(std::string path, LineScanner& scanner)
      : m_path(std::move(path)), m_scanner(scanner) {}

  void take(const FoundLine& found);
  // `endsWithLineEnd`: the log's last line is whole.
  void finish(bool endsWithLineEnd);
  bool over() const { return m_over; }
  ScanProfile& profile() { return m_profile; }

 private:
  enum class State {
    Outside,
    Parameters,
    RelaxedSummary,
    RigidSummary,
    Symbolic,
    Variables,
    Zmatrix
  };
  void takeScanRow(const FoundLine& found);
  void takeScannedVariable(const FoundLine& found);
  void takeSymbolicLine(const FoundLine& found);
  void takeVariableLine(const FoundLine& found);
  void takeZmatrixLine(const FoundLine& found);
  void takeZmatrixRow(const ZmatrixRow& row);
  // Gives the coordinates the definitions and units their variables are known to have.
  void defineCoordinates();
  void startRigidPoints();
  void takeRigidPoint(const FoundLine& found);
  void endRigidSummary();
  void startRelaxedSummary(const FoundLine& found);
  void takeParameterLine(const FoundLine& found);
  void takeRelaxedSummaryLine(const FoundLine& found);
  void takeRigidSummaryLine(const FoundLine& found);
  void every(bool on) { m_scanner.setEveryLine(on); }
  void compareSummary();

  std::string m_path;
  LineScanner& m_scanner;
  ScanProfile m_profile;
  FieldSplit m_split;
  State m_state = State::Outside;
  bool m_over = false;
  bool m_stepSeen = false;

  std::string m_lastScf;
  ProfilePoint m_point;  // the point being read
  bool m_pointStarted = false;
  bool m_rowsSeen = false;
  int m_valueField = 4;  // of a parameter row

  // The relaxed summary: its columns so far, the energies' constant.
  struct SummaryColumn {
    std::string energy;
    std::vector<std::string> values;
    std::int64_t line = 0;
  };
  std::vector<SummaryColumn> m_summary;
  std::vector<std::size_t> m_block;  // the summary columns of the current block
  double m_add = 0;

  bool m_comparePending = false;

  // A rigid scan: the variables its Z-matrix scans, the points counted so far (from the scan's
  // start on), and its summary: names, whether its rule above the rows has been passed, rows.
  // Where a variable first stands in the Z-matrix as given: the row (counting dummy atoms, as the
  // tables in angstroms and degrees do) and which of its three values (1 the length, 2 the angle,
  // 3 the dihedral), and whether it stands there negated ("-D1").
  struct Place {
    int row = 0, part = 0;
    bool negated = false;
  };
  std::vector<std::pair<std::string, Place>> m_places;
  int m_symbolicRows = 0;
  bool m_symbolicRead = false;
  struct RigidVariable {
    std::string name;
    double start = 0, step = 0;
    Place place;  // row 0 when not known
    std::string definition, unit;
    std::string value;  // in the last Z-matrix table
  };
  std::vector<RigidVariable> m_rigidVariables;
  int m_zmatrixRules = 0;
  std::vector<std::optional<int>> m_centres;  // the centre of each Z-matrix row (CD), dummies none
  std::optional<std::int64_t> m_rigidStep;
  std::vector<std::string> m_summaryNames;
  bool m_rigidRows = false;
  std::vector<ProfilePoint> m_summaryRows;
};

void ProfilePass::take(const FoundLine& found) {
  // The line that ended the summary was whole, since another follows it.
  if (m_comparePending) {
    m_comparePending = false;
    compareSummary();
  }
  if (m_over) return;
  const std::string_view line = found.text;
  switch (m_state) {
    case State::Parameters:
      takeParameterLine(found);
      return;
    case State::RelaxedSummary:
      takeRelaxedSummaryLine(found);
      if (m_state == State::RelaxedSummary) return;
      break;  // the line that ended the summary may be one the pass wants
    case State::RigidSummary:
      takeRigidSummaryLine(found);
      return;
    case State::Symbolic:
      takeSymbolicLine(found);
      return;
    case State::Variables:
      takeVariableLine(found);
      return;
    case State::Zmatrix:
      takeZmatrixLine(found);
      return;
    case State::Outside:
      break;
  }
  // Each line is looked at for the texts of the needle found in it only.
  switch (found.needle) {
    case kScfDone: {
      // " SCF Done:  E(RB3LYP) =  -382.308266559     A.U. after   10 cycles": the word after "=".
      const std::string_view energy = wordAfter(line, '=');
      if (energy.empty()) return;
      m_lastScf.assign(energy);
      const std::size_t to = static_cast<std::size_t>(energy.data() - line.data()) + energy.size();
      // A rigid scan's point is complete with its energy: with the "A.U." after it, so that the
      // last line of a log still being written is not taken cut inside the number.
      if (m_rigidStep && line.find("A.U.", to) != std::string_view::npos) takeRigidPoint(found);
      return;
    }
    case kOptimiz:
      if (holds(line, "Optimization completed")) {
        m_point.status = ScanPointStatus::Converged;
      } else if (holds(line, "Optimization stopped")) {
        m_point.status = ScanPointStatus::Stopped;
      } else if (holds(line, "Optimized Parameters")) {
        if (!m_pointStarted || m_profile.coordinates.empty()) return;
        m_point.line = found.number;
        m_point.values.assign(m_profile.coordinates.size(), std::string());
        m_rowsSeen = false;
        m_state = State::Parameters;
        every(true);
      } else if (holds(line, "Summary of Optimized Potential Surface Scan")) {
        startRelaxedSummary(found);
      }
      return;
    case kTermination:
      m_over = true;
      return;
    case kSymbolic:
      // The first molecule's: a later job's is not this scan's.
      if (m_symbolicRead) return;
      m_symbolicRead = true;
      m_state = State::Symbolic;
      every(true);
      return;
    case kZmatrix:
      if (m_rigidVariables.empty()) return;
      m_zmatrixRules = 0;
      m_centres.clear();
      m_state = State::Zmatrix;
      every(true);
      return;
    case kCan:
      break;
    default:
      return;
  }
  if (const std::size_t at = line.find("on scan point"); at != std::string_view::npos) {
    // " Step number   2 out of a maximum of  38 on scan point     1 out of    37"
    const auto p = parseInt32(trimmed(line.substr(at + 13, line.find("out of", at) - at - 13)));
    if (!p) return;
    if (!m_pointStarted || m_point.point != *p) {
      m_point = ProfilePoint{};
      m_point.point = *p;
      m_pointStarted = true;
    }
    m_point.energy = m_lastScf;
    m_stepSeen = true;
  } else if (holds(line, "Summary of Optimized Potential Surface Scan")) {
    startRelaxedSummary(found);
  } else if (holds(line, "Summary of the potential surface scan")) {
    m_profile.summaryLine = found.number;
    m_profile.relaxed = false;
    m_rigidStep.reset();
    m_summaryNames.clear();
    m_summaryRows.clear();
    m_rigidRows = false;
    m_state = State::RigidSummary;
    every(true);
  } else if (holds(line, "Scan the potential surface")) {
    startRigidPoints();
  } else if (holds(line, "Scan")) {
    if (found.text.starts_with(" !"))
      takeScanRow(found);
    else
      takeScannedVariable(found);
  }
}

void ProfilePass::startRelaxedSummary(const FoundLine& found) {
  const std::string_view line = found.text;
  m_profile.summaryLine = found.number;
  const std::size_t add = line.find("(add ");
  if (add != std::string_view::npos) {
    SplitFields(line.substr(add + 5), m_split);
    m_add = parseDouble(m_split.Fields[1]).value_or(0);
  }
  m_state = State::RelaxedSummary;
  every(true);
}

void ProfilePass::takeScanRow(const FoundLine& found) {
  // The scanned coordinates are those of the first parameter table, before the first point (of
  // a relaxed scan, or of a rigid one: a log is one kind of scan).
  if (m_stepSeen || m_rigidStep || !m_profile.points.empty() || !found.text.starts_with(" !"))
    return;
  SplitFields(found.text, m_split);
  // "! D25   D(3,4,9,10)   180.0   Scan   !", or for a Z-matrix optimisation, whose tables name
  // the variables only, "! D1   180.0   Scan   !".
  ScanCoordinate c;
  if (m_split.FieldCount >= 5 && m_split.Fields[5] == "Scan") {
    c.definition = std::string(m_split.Fields[3]);
    c.unit = unitOfDefinition(c.definition);
  } else if (m_split.FieldCount < 4 || m_split.Fields[4] != "Scan") {
    return;
  }
  c.name = std::string(m_split.Fields[2]);
  for (const ScanCoordinate& known : m_profile.coordinates)
    if (known.name == c.name) return;
  m_profile.coordinates.push_back(std::move(c));
  m_profile.relaxed = true;
  defineCoordinates();
}

void ProfilePass::defineCoordinates() {
  for (ScanCoordinate& c : m_profile.coordinates) {
    if (!c.unit.empty()) continue;
    for (const RigidVariable& v : m_rigidVariables) {
      if (v.name != c.name) continue;
      c.definition = v.definition;
      c.unit = v.unit;
    }
  }
}

// The Z-matrix as given, " H   12   B12   1   A11   4   D10   0", a row per atom after the charge
// and multiplicity, up to "Variables:" or a blank line.
void ProfilePass::takeSymbolicLine(const FoundLine& found) {
  const std::string_view line = trimmed(found.text);
  if (line.starts_with("Charge =")) return;
  if (line.empty() || line.starts_with("Variables:")) {
    m_state = line.empty() ? State::Outside : State::Variables;
    every(!line.empty());
    return;
  }
  ++m_symbolicRows;
  SplitFields(line, m_split);
  // The label, then for each value the row it is taken to and the value (a number or a variable).
  for (int k = 1; k <= 3 && 2 * k + 1 <= m_split.FieldCount; ++k) {
    if (!parseInt32(m_split.Fields[2 * k])) return;
    std::string_view name = m_split.Fields[2 * k + 1];
    const bool negated = name.starts_with('-');
    if (negated || name.starts_with('+')) name.remove_prefix(1);
    if (name.empty() || parseDouble(name)) continue;
    bool known = false;
    for (const auto& [n, place] : m_places) known = known || n == name;
    if (!known) m_places.emplace_back(std::string(name), Place{m_symbolicRows, k, negated});
  }
}

// "Variables:" is followed by a row per variable, " D10   -46.49941Scan 36   10." for a scanned
// one, up to a blank line (or "Constants:").
void ProfilePass::takeVariableLine(const FoundLine& found) {
  const std::string_view line = trimmed(found.text);
  if (line.empty() || line.starts_with("Constants") || line.starts_with("--")) {
    m_state = State::Outside;
    every(false);
    return;
  }
  if (holds(line, "Scan")) takeScannedVariable(found);
}

// The Z-matrix in angstroms and degrees: a heading, a rule, the rows, a rule.
void ProfilePass::takeZmatrixLine(const FoundLine& found) {
  const std::string_view line = found.text;
  if (line.starts_with(" --")) {
    if (++m_zmatrixRules < 2) return;
  } else if (m_zmatrixRules == 0) {
    return;  // the columns' heading
  } else if (const std::optional<ZmatrixRow> row = zmatrixRow(line)) {
    takeZmatrixRow(*row);
    return;
  }
  m_state = State::Outside;
  every(false);
  defineCoordinates();
}

void ProfilePass::takeZmatrixRow(const ZmatrixRow& row) {
  if (row.cd < 1 || row.cd > 1000000) return;
  if (m_centres.size() < static_cast<std::size_t>(row.cd))
    m_centres.resize(static_cast<std::size_t>(row.cd));
  m_centres[static_cast<std::size_t>(row.cd - 1)] = row.centre;
  // A definition names the atoms by their centre numbers, as the log's own do; a value taken to
  // a dummy atom has none.
  const auto centre = [this](int cd) -> std::optional<int> {
    if (cd < 1 || static_cast<std::size_t>(cd) > m_centres.size()) return std::nullopt;
    return m_centres[static_cast<std::size_t>(cd - 1)];
  };
  for (int k = 0; k < row.parts; ++k) {
    for (RigidVariable& v : m_rigidVariables) {
      if (v.place.row != row.cd || v.place.part != k + 1) continue;
      const std::string_view value = row.value[static_cast<std::size_t>(k)];
      if (!v.place.negated)
        v.value = std::string(value);
      else
        v.value = value.starts_with('-') ? std::string(value.substr(1)) : "-" + std::string(value);
      if (!v.unit.empty()) continue;
      v.unit = k == 0 ? "angstrom" : "degree";
      // Length R(a,b), angle A(a,b,c), dihedral D(a,b,c,d); with J not 0 the third value is a
      // second angle, A(a,b,d).
      std::vector<std::optional<int>> atoms = {row.centre, centre(row.to[0])};
      if (k >= 1) atoms.push_back(centre(row.to[1]));
      if (k == 2 && row.j == 0) atoms.push_back(centre(row.to[2]));
      if (k == 2 && row.j != 0) atoms.back() = centre(row.to[2]);
      std::string d = k == 0 ? "R(" : (k == 2 && row.j == 0 ? "D(" : "A(");
      bool named = true;
      for (std::size_t a = 0; a < atoms.size(); ++a) {
        named = named && atoms[a].has_value();
        if (named) d += (a ? "," : "") + formatInt(*atoms[a]);
      }
      if (named) v.definition = d + ")";
    }
  }
}

void ProfilePass::takeParameterLine(const FoundLine& found) {
  const std::string_view line = found.text;
  if (line.starts_with(" !")) {
    SplitFields(line, m_split);
    if (m_split.FieldCount < 4) return;
    // "! Name  Definition  Value ...", or "! Name  Value ..." in a Z-matrix optimisation.
    if (m_split.Fields[2] == "Name") {
      m_valueField = m_split.Fields[3] == "Definition" ? 4 : 3;
      return;
    }
    m_rowsSeen = true;
    for (std::size_t k = 0; k < m_profile.coordinates.size(); ++k)
      if (m_profile.coordinates[k].name == m_split.Fields[2])
        m_point.values[k] = std::string(m_split.Fields[m_valueField]);
    return;
  }
  if (!m_rowsSeen || !line.starts_with(" --")) return;
  m_state = State::Outside;
  every(false);
  m_profile.points.push_back(m_point);
  m_pointStarted = false;
}

void ProfilePass::takeRelaxedSummaryLine(const FoundLine& found) {
  const std::string_view line = found.text;
  SplitFields(line, m_split);
  bool indices = m_split.FieldCount > 0;
  for (int k = 1; k <= m_split.FieldCount && indices; ++k)
    indices = parseInt32(m_split.Fields[k]).has_value();
  if (indices) {
    m_block.clear();
    for (int k = 1; k <= m_split.FieldCount; ++k) {
      const auto n = static_cast<std::size_t>(*parseInt32(m_split.Fields[k]));
      if (n >= 1 && n <= 1000000) {
        if (m_summary.size() < n) m_summary.resize(n);
        m_summary[n - 1].line = found.number;
        m_block.push_back(n - 1);
      }
    }
    return;
  }
  // "Eigenvalues --" (Gaussian 03: "EIGENVALUES --").
  const std::size_t dashes = line.find("--");
  if ((m_split.Fields[1] == "Eigenvalues" || m_split.Fields[1] == "EIGENVALUES") &&
      dashes != std::string_view::npos) {
    const std::vector<std::string> numbers = summaryNumbers(line.substr(dashes + 2));
    for (std::size_t k = 0; k < numbers.size() && k < m_block.size(); ++k)
      m_summary[m_block[k]].energy = numbers[k];
    return;
  }
  if (m_split.FieldCount >= 2 && !m_block.empty()) {
    const std::string_view name = m_split.Fields[1];
    const std::size_t after = line.find(name) + name.size();
    const std::vector<std::string> numbers = summaryNumbers(line.substr(after));
    if (numbers.size() == m_block.size()) {
      for (std::size_t c = 0; c < m_profile.coordinates.size(); ++c) {
        if (m_profile.coordinates[c].name != name) continue;
        for (std::size_t k = 0; k < numbers.size(); ++k) {
          auto& values = m_summary[m_block[k]].values;
          values.resize(m_profile.coordinates.size());
          values[c] = numbers[k];
        }
      }
      return;
    }
  }
  // Past the summary's last row; unless this line is a last one the log ends inside.
  m_state = State::Outside;
  every(false);
  m_comparePending = true;
}

void ProfilePass::takeRigidSummaryLine(const FoundLine& found) {
  const std::string_view line = found.text;
  SplitFields(line, m_split);
  if (m_summaryNames.empty()) {
    // "   N      HOX         SCF": the variables between N and the energy.
    for (int k = 2; k < m_split.FieldCount; ++k) m_summaryNames.emplace_back(m_split.Fields[k]);
    if (m_summaryNames.empty()) endRigidSummary();
    return;
  }
  if (isClosingRule(line) || line.starts_with(" --")) {
    if (m_rigidRows) endRigidSummary();
    m_rigidRows = true;
    return;
  }
  const auto n = parseInt32(m_split.Fields[1]);
  if (!m_rigidRows || !n || m_split.FieldCount != static_cast<int>(m_summaryNames.size()) + 2) {
    endRigidSummary();
    return;
  }
  ProfilePoint p;
  p.point = *n;
  for (int k = 2; k < m_split.FieldCount; ++k) p.values.emplace_back(m_split.Fields[k]);
  p.energy = std::string(m_split.Fields[m_split.FieldCount]);
  p.status = ScanPointStatus::Computed;
  p.line = found.number;
  p.fromSummary = true;
  m_summaryRows.push_back(std::move(p));
}

// The variables a rigid scan steps, from the Z-matrix as the log echoes it:
//   "  D7                 -180.     Scan 12   30.     " (the value may run into "Scan").
void ProfilePass::takeScannedVariable(const FoundLine& found) {
  const std::string_view line = found.text;
  const std::size_t scan = line.find("Scan");
  const std::string_view before = trimmed(line.substr(0, scan));
  const std::size_t blank = before.find(' ');
  if (blank == std::string_view::npos) return;
  SplitFields(line.substr(scan + 4), m_split);
  // The variables are those given before the scan's points begin.
  if (m_rigidStep) return;
  RigidVariable v;
  v.name = std::string(before.substr(0, blank));
  for (const RigidVariable& known : m_rigidVariables)
    if (known.name == v.name) return;
  for (const auto& [name, place] : m_places)
    if (name == v.name) v.place = place;
  const auto start = parseDouble(trimmed(before.substr(blank)));
  const auto steps = parseInt32(m_split.Fields[1]);
  const auto size = parseDouble(m_split.Fields[2]);
  if (!start || !steps || !size) return;
  v.start = *start;
  v.step = *size;
  m_rigidVariables.push_back(std::move(v));
}

// "Scan the potential surface.": each SCF from here on is a point. The value of a scan over one
// variable is worked out from its start and step (with the decimals of the summary); over more,
// each variable's value is the one of the Z-matrix printed before the point's SCF.
void ProfilePass::startRigidPoints() {
  if (m_rigidVariables.empty() || m_profile.relaxed) return;
  if (m_rigidVariables.size() > 1)
    for (const RigidVariable& v : m_rigidVariables)
      if (v.place.row == 0) return;  // where it stands is not known
  m_profile.coordinates.clear();
  for (const RigidVariable& v : m_rigidVariables) m_profile.coordinates.push_back({v.name, {}, {}});
  defineCoordinates();
  m_profile.points.clear();
  m_rigidStep = 0;
}

void ProfilePass::takeRigidPoint(const FoundLine& found) {
  ProfilePoint p;
  p.point = ++*m_rigidStep;
  if (m_rigidVariables.size() == 1) {
    const RigidVariable& v = m_rigidVariables[0];
    p.values = {formatFixedDecimal(v.start + v.step * static_cast<double>(p.point - 1), 4)};
  } else {
    for (std::size_t k = 0; k < m_profile.coordinates.size(); ++k)
      p.values.push_back(m_rigidVariables[k].value);
  }
  p.energy = m_lastScf;
  p.status = ScanPointStatus::Computed;
  p.line = found.number;
  m_profile.points.push_back(std::move(p));
}

// The summary's rows are the scan's points, unless the points were read one by one: then they
// are compared.
void ProfilePass::endRigidSummary() {
  m_state = State::Outside;
  every(false);
  if (m_summaryNames.empty()) return;
  if (m_profile.points.empty() || m_profile.coordinates.size() != m_summaryNames.size()) {
    m_profile.coordinates.clear();
    for (const std::string& name : m_summaryNames) m_profile.coordinates.push_back({name, {}, {}});
    defineCoordinates();
    m_profile.points = std::move(m_summaryRows);
    m_summaryRows.clear();
    return;
  }
  const auto say = [this](const std::string& text) { m_profile.disagreements.push_back(text); };
  for (const ProfilePoint& s : m_summaryRows) {
    const std::string where = "point " + formatInt(s.point) + " of the summary at line " +
                              formatInt(s.line) + " of " + m_path;
    if (s.point < 1 || static_cast<std::size_t>(s.point) > m_profile.points.size()) {
      say("The log has no SCF for " + where + ".");
      continue;
    }
    const ProfilePoint& p = m_profile.points[static_cast<std::size_t>(s.point - 1)];
    if (!agree(s.energy, p.energy, 0, false))
      say("The energy of " + where + " is " + s.energy + ", the point's own (line " +
          formatInt(p.line) + ") " + p.energy + ".");
    for (std::size_t c = 0; c < s.values.size() && c < p.values.size(); ++c) {
      const bool angle = m_profile.coordinates[c].unit == "degree";
      if (agree(s.values[c], p.values[c], 0, angle)) continue;
      say("The " + m_summaryNames[c] + " of " + where + " is " + s.values[c] +
          (m_rigidVariables.size() == 1 ? ", its start and step give "
                                        : ", the point's own (line " + formatInt(p.line) + ") ") +
          p.values[c] + ".");
    }
  }
}

void ProfilePass::compareSummary() {
  const auto say = [this](const std::string& text) { m_profile.disagreements.push_back(text); };
  // A method whose energy comes after the SCF (MP2, a double hybrid) gives that energy in the
  // summary, not the SCF's: said once, from the first point, and not compared further.
  bool energies = true;
  const std::string less = m_add != 0 ? " less " + formatGeneral(-m_add) : std::string();
  // Column N of the summary is scan point N.
  for (const ProfilePoint& p : m_profile.points) {
    if (p.point < 1 || static_cast<std::size_t>(p.point) > m_summary.size()) {
      say("The summary at line " + formatInt(m_profile.summaryLine) + " of " + m_path +
          " has no point " + formatInt(p.point) + ".");
      continue;
    }
    const SummaryColumn& s = m_summary[static_cast<std::size_t>(p.point - 1)];
    const std::string where = "point " + formatInt(p.point) + " of the summary at line " +
                              formatInt(s.line) + " of " + m_path;
    if (energies && !p.energy.empty() && !s.energy.empty() &&
        !agree(s.energy, p.energy, m_add, false)) {
      if (&p == &m_profile.points.front()) {
        say("The summary at line " + formatInt(m_profile.summaryLine) + " of " + m_path +
            " gives other energies than the points' SCF (point " + formatInt(p.point) + ": " +
            s.energy + less + ", against " + p.energy +
            "), as for a method whose energy comes after the SCF; the profile keeps the SCF "
            "energies.");
        energies = false;
      } else {
        say("The energy of " + where + " is " + s.energy + less + ", the point's own " + p.energy +
            ".");
      }
    }
    for (std::size_t c = 0; c < s.values.size() && c < p.values.size(); ++c) {
      const bool angle = m_profile.coordinates[c].unit == "degree";
      if (!s.values[c].empty() && !agree(s.values[c], p.values[c], 0, angle))
        say("The " + m_profile.coordinates[c].name + " of " + where + " is " + s.values[c] +
            ", the point's own (line " + formatInt(p.line) + ") " + p.values[c] + ".");
    }
  }
}

void ProfilePass::finish(bool endsWithLineEnd) {
  // A summary the log ends inside is still being written: it is not compared; a rigid one's
  // complete rows are points when there are no others.
  if (m_comparePending && endsWithLineEnd) compareSummary();
  if (m_state == State::RigidSummary && m_profile.points.empty()) {
    if (!endsWithLineEnd && !m_summaryRows.empty()) m_summaryRows.pop_back();
    endRigidSummary();
  }
  m_comparePending = false;
  every(false);
}

}  // namespace

std::string_view scanPointStatusName(ScanPointStatus status) {
  switch (status) {
    case ScanPointStatus::Converged:
      return "converged";
    case ScanPointStatus::Stopped:
      return "stopped";
    case ScanPointStatus::Computed:
      return "computed";
  }
  return {};
}

std::vector<std::string> summaryNumbers(std::string_view text) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    if (i >= text.size()) break;
    std::size_t end = i + 1;
    while (end < text.size() && text[end] != ' ' &&
           !(text[end] == '-' && text[end - 1] >= '0' && text[end - 1] <= '9'))
      ++end;
    out.emplace_back(text.substr(i, end - i));
    i = end;
  }
  return out;
}

struct ScanProfileFollower::Reading {
  LineScanner scanner{texts()};
  ProfilePass pass;
  AppendedBytes file;
  explicit Reading(const std::string& path) : pass(path, scanner), file(path) {}
};

ScanProfileFollower::ScanProfileFollower(std::string path)
    : m_path(std::move(path)), m_reading(std::make_unique<Reading>(m_path)) {}

ScanProfileFollower::~ScanProfileFollower() = default;

ScanProfile ScanProfileFollower::poll() {
  struct stat st {};
  if (::stat(m_path.c_str(), &st) != 0) throw FileError(m_path, "read", systemReason(errno));
  if ((m_inode && *m_inode != st.st_ino) || readableSize(m_path) < m_reading->file.offset())
    m_reading = std::make_unique<Reading>(m_path);
  m_inode = st.st_ino;
  m_reading->file.readInto(m_reading->scanner,
                           [this](const FoundLine& f) { m_reading->pass.take(f); });
  // The log so far ends with the last whole line the pass was given: a copy of the pass is
  // finished there, and the pass itself goes on from there at the next poll, its scanner in the
  // mode it left it in.
  const bool every = m_reading->scanner.everyLine();
  ProfilePass ended = m_reading->pass;
  ended.finish(true);
  m_reading->scanner.setEveryLine(every);
  return std::move(ended.profile());
}

ScanProfile readScanProfile(const std::string& path, ProgressFn progress) {
  LineScanner scanner(texts());
  ProfilePass pass(path, scanner);
  scanFile(
      path, scanner, [&pass](const FoundLine& f) { pass.take(f); }, std::move(progress),
      [&pass] { return pass.over(); });
  pass.finish(endsWithLineEnd(path));
  return std::move(pass.profile());
}

std::optional<std::size_t> pointAtLine(const ScanProfile& profile, std::int64_t line) {
  for (std::size_t i = 0; i < profile.points.size(); ++i) {
    const ProfilePoint& p = profile.points[i];
    if (!p.fromSummary && p.line > line) return i;
  }
  return std::nullopt;
}

}  // namespace kestrova
