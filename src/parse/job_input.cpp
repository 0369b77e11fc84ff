#include "parse/job_input.h"

#include <algorithm>
#include <cctype>

#include "parse/line_reader.h"
#include "parse/numbers.h"
#include "parse/text.h"
#include "parse/words.h"

namespace kestrova {

namespace {

bool isBlankLine(std::string_view line) {
  return trimmed(line).empty();
}

// What a log line echoes: the line without the blank every log line begins with.
std::string_view echoed(std::string_view line) {
  return !line.empty() && line.front() == ' ' ? line.substr(1) : line;
}

// An atom row of the echoed molecule as Cartesian coordinates: label, X, Y, Z, or label, a freeze
// flag (0, or below 0 to freeze), X, Y, Z. Gaussian tells a Z-matrix from coordinates the same way:
// the reference of a Z-matrix row is an atom number from 1, and its first row has no number.
struct EchoedRow {
  bool cartesian = false;
  bool frozen = false;
};

EchoedRow readEchoedRow(const Words& w) {
  EchoedRow row;
  const int n = w.count();
  if (n != 4 && n != 5) return row;
  for (int k = 2; k <= n; ++k)
    if (!parseDouble(w[k])) return row;
  if (n == 5) {
    const auto flag = parseInt32(w[2]);
    if (!flag || *flag > 0) return row;
    row.frozen = *flag != 0;
  }
  row.cartesian = true;
  return row;
}

// A label that is more than an element symbol or number (digits after it are Gaussian's own way
// of naming atoms): parameters in parentheses, or a type after a dash.
bool isTaggedLabel(std::string_view label) {
  return label.find_first_of("(-") != std::string_view::npos;
}

enum class Stage { Link0, Route, AfterRoute, Title, Molecule, Rows, ModRedundant, Other };

}  // namespace

JobInput readJobInput(const std::string& path) {
  JobInput in;
  LineReader reader(path);
  Words words;
  Stage stage = Stage::Link0;
  bool afterDashes = false;
  std::string_view line;
  while (reader.next(line)) {
    const std::string_view t = trimmed(line);
    if (stage != Stage::Rows && stage != Stage::ModRedundant &&
        (t.ends_with("orientation:") || t.starts_with("Normal termination") ||
         t.starts_with("Error termination")))
      break;
    const bool dashes = isDashedLine(line);
    switch (stage) {
      case Stage::Link0:
        if (afterDashes && t.starts_with("#") && line.starts_with(" #")) {
          in.route = std::string(echoed(line));
          in.routeLine = reader.lineNumber();
          stage = Stage::Route;
        } else if (line.starts_with(" %")) {
          in.link0.emplace_back(trimmed(echoed(line)));
        }
        break;
      case Stage::Route:
        if (dashes)
          stage = Stage::AfterRoute;
        else
          in.route.append(echoed(line));
        break;
      case Stage::AfterRoute:
        if (dashes) stage = Stage::Title;
        break;
      case Stage::Title:
        if (dashes)
          stage = Stage::Other;
        else
          in.title.append(echoed(line));
        break;
      case Stage::Molecule:
        if (t.starts_with("Charge =")) {
          words.split(line);
          in.charge = parseInt32(words[3]);
          in.multiplicity = parseInt32(words[6]);
          stage = Stage::Rows;
        }
        break;
      case Stage::Rows:
        if (isBlankLine(line)) {
          stage = Stage::Other;
          break;
        }
        // A counterpoise or ONIOM job gives one charge and multiplicity per fragment or layer;
        // the fragments' tags are not echoed (Gaussian 03 leaves them out of the atoms' labels).
        if (t.starts_with("Charge =")) {
          if (t.find("fragment") != std::string_view::npos && in.fragmentLine == 0)
            in.fragmentLine = reader.lineNumber();
          break;
        }
        words.split(line);
        {
          const EchoedRow row = readEchoedRow(words);
          if (!row.cartesian && in.zMatrixLine == 0) in.zMatrixLine = reader.lineNumber();
          if (row.frozen && in.frozenLine == 0) in.frozenLine = reader.lineNumber();
          if (isTaggedLabel(words[1]) && in.taggedLine == 0) {
            in.taggedLine = reader.lineNumber();
            in.taggedLabel = std::string(words[1]);
          }
        }
        break;
      case Stage::ModRedundant:
        if (isBlankLine(line))
          stage = Stage::Other;
        else
          in.modRedundant.emplace_back(trimmed(echoed(line)));
        break;
      case Stage::Other:
        break;
    }
    if (stage == Stage::Other) {
      if (t == "Symbolic Z-matrix:" && in.moleculeLine == 0) {
        in.moleculeLine = reader.lineNumber();
        stage = Stage::Molecule;
      } else if (t == "The following ModRedundant input section has been read:") {
        stage = Stage::ModRedundant;
      }
    }
    afterDashes = dashes;
  }
  // The title's echo is closed by a dashed line; without it there was no title.
  if (stage == Stage::Title) in.title.clear();
  return in;
}

namespace {

// A word of the route at its top level (blanks inside parentheses belong to the word), with where
// it stands in the route.
struct RouteWord {
  std::size_t begin = 0, end = 0;
  std::string_view text;
  std::string key;                   // lowered, before "=" or "("; without the route's "#"
  std::vector<std::string> options;  // lowered, from "key=a", "key(a,b)" or "key=(a,b)"
};

std::vector<std::string> splitOptions(std::string_view s) {
  while (!s.empty() && (s.front() == '=' || s.front() == '(')) s.remove_prefix(1);
  while (!s.empty() && s.back() == ')') s.remove_suffix(1);
  std::vector<std::string> out;
  int depth = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= s.size(); ++i) {
    const char c = i < s.size() ? s[i] : ',';
    if (c == '(') ++depth;
    if (c == ')') --depth;
    if (c == ',' && depth <= 0) {
      const std::string_view o = trimmed(s.substr(start, i - start));
      if (!o.empty()) out.push_back(lowered(o));
      start = i + 1;
    }
  }
  return out;
}

std::vector<RouteWord> routeWords(std::string_view route) {
  std::vector<RouteWord> out;
  std::size_t i = 0;
  while (i < route.size()) {
    while (i < route.size() && route[i] == ' ') ++i;
    if (i >= route.size()) break;
    const std::size_t begin = i;
    int depth = 0;
    while (i < route.size() && (route[i] != ' ' || depth > 0)) {
      if (route[i] == '(') ++depth;
      if (route[i] == ')' && depth > 0) --depth;
      ++i;
    }
    RouteWord w;
    w.begin = begin;
    w.end = i;
    w.text = route.substr(begin, i - begin);
    std::string_view body = w.text;
    if (body.front() == '#') body.remove_prefix(1);
    const std::size_t cut = std::min(body.find('='), body.find('('));
    w.key = lowered(body.substr(0, cut));
    if (cut != std::string_view::npos) w.options = splitOptions(body.substr(cut));
    out.push_back(std::move(w));
  }
  return out;
}

}  // namespace

std::vector<std::string> routeNeeds(std::string_view route) {
  std::vector<std::string> needs;
  const auto add = [&needs](std::string text) {
    if (std::find(needs.begin(), needs.end(), text) == needs.end()) needs.push_back(text);
  };
  for (const RouteWord& w : routeWords(route)) {
    // "b3lyp/gen", "#wb97xd/genecp" or "gen" alone: each part between slashes.
    std::string_view body = w.text;
    if (body.front() == '#') body.remove_prefix(1);
    for (std::size_t at = 0; at <= body.size();) {
      const std::size_t slash = std::min(body.find('/', at), body.size());
      const std::string_view part = body.substr(at, slash - at);
      const std::string lower = lowered(part);
      if (lower == "gen" || lower == "genecp" || lower == "extrabasis" ||
          lower == "extradensitybasis")
        add("a basis set given in the input (" + std::string(part) + ")");
      at = slash + 1;
    }
    if (w.key == "pseudo") {
      for (const std::string& o : w.options)
        if (o == "read" || o == "cards")
          add("pseudopotentials given in the input (" + std::string(w.text) + ")");
    }
    if (w.key.starts_with("oniom")) add("ONIOM layers (" + std::string(w.text) + ")");
  }
  return needs;
}

std::optional<std::string> routeWithoutConnectivity(std::string_view route) {
  for (const RouteWord& w : routeWords(route)) {
    if (w.key != "geom" && w.key != "geometry") continue;
    std::vector<std::string> kept;
    bool dropped = false;
    for (const std::string& o : w.options) {
      if (o.starts_with("conn"))
        dropped = true;
      else
        kept.push_back(o);
    }
    if (!dropped) continue;
    std::string replacement;
    if (!kept.empty()) {
      std::string_view key = w.text.substr(0, std::min(w.text.find('='), w.text.find('(')));
      replacement.append(key).append("=");
      if (kept.size() > 1) replacement.append("(");
      for (std::size_t k = 0; k < kept.size(); ++k) {
        if (k > 0) replacement.append(",");
        replacement.append(kept[k]);
      }
      if (kept.size() > 1) replacement.append(")");
    }
    std::string out(route.substr(0, w.begin));
    out.append(replacement).append(route.substr(w.end));
    return out;
  }
  return std::nullopt;
}

std::vector<std::string> wrapAtBlanks(std::string_view text, std::size_t width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    if (i >= text.size()) break;
    const std::size_t begin = i;
    while (i < text.size() && text[i] != ' ') ++i;
    const std::string_view word = text.substr(begin, i - begin);
    if (word.size() > width) return {};
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(std::move(line));
      line.clear();
    }
    if (!line.empty()) line.push_back(' ');
    line.append(word);
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

}  // namespace kestrova
