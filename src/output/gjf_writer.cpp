/*
 * Builds a Gaussian input from a log's job and one frame in two stages. restartInput first checks
 * what the job needs and collects each obstacle in the refusals; only when there are none does it
 * assemble the text, section by section. A chosen route, title or checkpoint takes precedence over
 * the job's own. refusalMessage then joins the refusals into one sentence, for which frameOfLog
 * can name the source.
 */
#include "output/gjf_writer.h"

#include <cctype>

#include "output/xyz_writer.h"
#include "parse/elements.h"
#include "parse/numbers.h"
#include "parse/text.h"

namespace kestrova {

namespace {

// Gaussian reads input lines of up to 80 characters.
constexpr std::size_t kLineWidth = 80;

std::string lineRef(std::int64_t line) {
  return "line " + formatInt(line);
}

// substr() stops at the end of a shorter line, so an empty or short line simply compares unequal.
// Lowering the prefix first lets %Chk= and %CHK= match too.
bool isChkLine(std::string_view link0) {
  return lowered(link0.substr(0, 5)) == "%chk=";
}

void appendLines(std::string& out, const std::vector<std::string>& lines) {
  for (const std::string& l : lines) out.append(l).append("\n");
}

}  // namespace

RestartInput restartInput(const std::string& logPath, const JobInput& job, const Frame& frame,
                          const RestartChoices& choices) {
  RestartInput r;
  std::vector<std::string>& refuse = r.refusals;

  std::string route = choices.route.value_or(job.route);
  // A line number of 0 in the job means that the log has no such item. A chosen route lifts this
  // refusal but still goes through routeNeeds() below.
  if (!choices.route && job.routeLine == 0) refuse.push_back("a route (the log echoes none)");
  for (std::string& need : routeNeeds(route)) refuse.push_back(std::move(need));
  if (const auto without = routeWithoutConnectivity(route)) {
    route = *without;
    r.notices.push_back(
        "The route's Geom=Connectivity is left out: the log does not echo the connectivity "
        "section, and Gaussian finds the bonds itself.");
  }
  const std::vector<std::string> routeLines = wrapAtBlanks(route, kLineWidth);
  // No lines from a route that has text means that some word does not fit the width; breaking
  // inside a word would change the route.
  if (routeLines.empty() && !route.empty())
    refuse.push_back("a route word longer than " + formatInt(kLineWidth) + " characters");

  const std::string title = choices.title.value_or(job.title);
  const std::vector<std::string> titleLines = wrapAtBlanks(title, kLineWidth);
  if (titleLines.empty()) {
    // A title of blanks only counts as missing; any other title without lines holds a word too
    // long to wrap.
    if (title.find_first_not_of(' ') == std::string::npos)
      refuse.push_back("a title (the log echoes none)");
    else
      refuse.push_back("a title word longer than " + formatInt(kLineWidth) + " characters");
  }

  if (job.moleculeLine == 0) {
    refuse.push_back("a molecule read from elsewhere (the log echoes no \"Symbolic Z-matrix:\")");
  } else {
    // Both values are dereferenced when the text is assembled, so a missing one has to end up
    // among the refusals, which return before that point.
    if (!job.charge || !job.multiplicity)
      refuse.push_back("a charge and multiplicity (the log echoes none)");
    if (job.zMatrixLine != 0)
      refuse.push_back("a Z-matrix geometry (" + lineRef(job.zMatrixLine) + ")");
    if (job.frozenLine != 0)
      refuse.push_back("frozen-atom flags (" + lineRef(job.frozenLine) + ")");
    if (job.taggedLine != 0) {
      const std::string& label = job.taggedLabel;
      std::string what = "atom labels with parameters or types";
      const std::string lower = lowered(label);
      // The label only picks the wording: H(Iso=2) is reported as isotope tags, while a label with
      // both keywords is reported as fragment tags because that test comes first.
      if (lower.find("fragment=") != std::string::npos)
        what = "fragment tags";
      else if (lower.find("iso=") != std::string::npos)
        what = "isotope tags";
      refuse.push_back(what + " (\"" + label + "\", " + lineRef(job.taggedLine) + ")");
    }
    if (job.fragmentLine != 0)
      refuse.push_back("fragment tags (" + lineRef(job.fragmentLine) + ")");
  }
  // Gaussian numbers a ghost atom 0, a dummy atom below, a translation vector of a periodic
  // system -2: none is an element an atom line can name.
  for (std::size_t i = 0; i < frame.atoms.size(); ++i) {
    const int z = frame.atoms[i].atomicNumber;
    if (z <= 0) {
      refuse.push_back(std::string(z == -2 ? "translation vectors" : "ghost or dummy atoms") +
                       " (atomic number " + formatInt(z) + ", " + lineRef(frame.rowLine(i)) + ")");
      // The first such atom is enough to refuse the frame, so a frame with many ghost atoms gives
      // one entry, not one for each.
      break;
    }
  }
  // Returning only here lets the person see all the obstacles at once. The text is still empty,
  // though a notice may already be set.
  if (!refuse.empty()) return r;

  ElementSymbolTable symbols;
  FillElementSymbols(symbols);
  std::string& out = r.text;
  bool chkWritten = false;
  for (const std::string& l : job.link0) {
    if (choices.chk && isChkLine(l)) {
      // The chosen checkpoint takes the place of the first %chk line, and further %chk lines are
      // dropped, so the input names it once.
      if (!chkWritten) out.append("%chk=").append(*choices.chk).append("\n");
      chkWritten = true;
    } else {
      out.append(l).append("\n");
    }
  }
  // Without a %chk line to replace, the chosen one goes in front of the Link 0 lines already
  // written.
  if (choices.chk && !chkWritten) out.insert(0, "%chk=" + *choices.chk + "\n");
  appendLines(out, routeLines);
  // Blank lines end the route, the title and the molecule sections; Gaussian relies on them to
  // tell the sections apart.
  out.append("\n");
  appendLines(out, titleLines);
  out.append("\n");
  out.append(formatInt(*job.charge)).append(" ").append(formatInt(*job.multiplicity)).append("\n");
  for (std::size_t i = 0; i < frame.atoms.size(); ++i)
    appendAtomLine(out, frameAtomSymbol(symbols, logPath, frame, i), frame.atoms[i]);
  out.append("\n");
  if (!job.modRedundant.empty()) {
    appendLines(out, job.modRedundant);
    out.append("\n");
  }
  return r;
}

std::string frameOfLog(const Frame& frame, const std::string& logPath) {
  return "frame " + formatInt(frame.number) + " of " + logPath;
}

std::string refusalMessage(const std::string& source, const std::vector<std::string>& refusals) {
  std::string text = "No input is written from " + source +
                     ": it would not run the calculation the log ran, which needs ";
  for (std::size_t i = 0; i < refusals.size(); ++i) {
    if (i > 0) text.append("; ");
    text.append(refusals[i]);
  }
  return text + ".";
}

}  // namespace kestrova
