/*
 * Lists the bonds of one frame of a log as rows, or prints the distance, angle or dihedral of two
 * to four of its atoms as one line. Both commands check their options, read the chosen frame, turn
 * its coordinates into numbers and compute before they open the output, so a refused request ends
 * without touching it. Atom numbers count from 1 for the person and from 0 in the vectors.
 */
#include "cli/bonds_command.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/frame_choice.h"
#include "geometry/bonds.h"
#include "geometry/measure.h"
#include "parse/numbers.h"

namespace kestrova::cli {

namespace {

// Lengths to a millionth of an angstrom, as the log prints coordinates; angles to a ten-thousandth
// of a degree.
constexpr int kLengthDecimals = 6;
constexpr int kAngleDecimals = 4;

// The frame the options ask for (the last by default); nullopt with the exit status after its
// message.
struct FrameOrStatus {
  // Callers test this first and return status only when it is empty.
  std::optional<Frame> frame;
  int status = kProduced;
};

FrameOrStatus chosenFrame(const Invocation& inv, std::string_view command) {
  const std::optional<FrameRequest> request = parseFrameRequest(inv, command);
  if (!request) return {std::nullopt, kUsage};
  ChosenFrame chosen = readChosenFrames(inv.input, *request);
  if (chosen.status != kProduced) return {std::nullopt, chosen.status};
  return {std::move(chosen.frame), kProduced};
}

// Keeps the frame's order, so element i is atom i + 1; both commands number atoms by that.
std::vector<BondAtom> atomsOf(const Frame& frame, const std::string& path) {
  std::vector<BondAtom> atoms;
  atoms.reserve(frame.atoms.size());
  for (std::size_t i = 0; i < frame.atoms.size(); ++i) {
    const FrameAtom& a = frame.atoms[i];
    const std::int64_t line = frame.rowLine(i);
    atoms.push_back(
        {a.atomicNumber,
         {toDouble(a.x, path, line), toDouble(a.y, path, line), toDouble(a.z, path, line)}});
  }
  return atoms;
}

int usageError(const std::string& text) {
  printMessage("kestrova-cli: measure " + text);
  return kUsage;
}

// Zero when it would be written as one: "-0.0000" would only puzzle.
std::string formatAngle(double degrees) {
  std::string text = formatFixedDecimal(degrees, kAngleDecimals);
  // -0.00004 is formatted as "-0.0000", which holds no other character, and becomes "0.0000";
  // "-0.0001" has a 1 and stays.
  if (text.find_first_not_of("-0.") == std::string::npos)
    text = formatFixedDecimal(0.0, kAngleDecimals);
  return text;
}

}  // namespace

int bonds(const Invocation& inv) {
  const auto format = formatOption(inv, "bonds");
  // The format is checked first and the test stops at the first failure, so only one message is
  // printed.
  if (!format || !onlyOptions(inv, {"format", "frame"}, "bonds")) return kUsage;
  const FrameOrStatus chosen = chosenFrame(inv, "bonds");
  if (!chosen.frame) return chosen.status;
  const std::vector<Bond> found = perceiveBonds(atomsOf(*chosen.frame, inv.input));

  const std::unique_ptr<Output> out = openOutput(inv);
  RowWriter writer(*format, {{"atom1", 6, true}, {"atom2", 6, true}, {"length_angstrom", 15, true}},
                   *out);
  Cells cells;
  for (const Bond& b : found) {
    const std::string first = formatInt(static_cast<std::int64_t>(b.first) + 1);
    const std::string second = formatInt(static_cast<std::int64_t>(b.second) + 1);
    const std::string length = formatFixedDecimal(b.length, kLengthDecimals);
    cells.assign({first, second, length});
    writer.row(cells);
  }
  // Must come before the commit, so that anything the writer still adds belongs to the committed
  // output.
  writer.finish();
  out->commit();
  return kProduced;
}

int measure(const Invocation& inv) {
  if (!onlyOptions(inv, {"frame"}, "measure")) return kUsage;
  std::vector<std::int64_t> numbers;
  for (const std::string& text : inv.extra) {
    const auto n = parseInt32(text);
    // Zero and negative numbers stop here because n - 1 becomes an index below.
    if (!n || *n < 1) return usageError("takes atom numbers from 1, not \"" + text + "\"");
    if (std::find(numbers.begin(), numbers.end(), *n) != numbers.end())
      return usageError("names atom " + text + " twice");
    numbers.push_back(*n);
  }
  const FrameOrStatus chosen = chosenFrame(inv, "measure");
  if (!chosen.frame) return chosen.status;
  const Frame& frame = *chosen.frame;
  // The upper limit is known only once the frame is read; this check keeps the indexing below in
  // range.
  for (std::int64_t n : numbers)
    if (n > static_cast<std::int64_t>(frame.atoms.size()))
      return usageError("names atom " + formatInt(n) + ", but frame " + formatInt(frame.number) +
                        " has " + formatInt(static_cast<std::int64_t>(frame.atoms.size())) +
                        " atoms");

  const std::vector<BondAtom> atoms = atomsOf(frame, inv.input);
  std::vector<Point> p;
  std::string atomsText;
  // Points follow the order given, not the frame's: 2 1 3 takes elements 1, 0 and 2, labels them
  // "2-1-3" and makes atom 1 the middle of the angle.
  for (std::int64_t n : numbers) {
    p.push_back(atoms[static_cast<std::size_t>(n - 1)].at);
    atomsText += (atomsText.empty() ? "" : "-") + formatInt(n);
  }
  std::string line;
  if (p.size() == 2) {
    line = "distance " + atomsText + " " +
           formatFixedDecimal(distance(p[0], p[1]), kLengthDecimals) + " angstrom";
  } else {
    // The command table admits two to four atoms, so p holds three or four points here; the
    // dihedral relies on that when it reads p[3].
    const bool isAngle = p.size() == 3;
    const std::optional<double> value =
        isAngle ? angle(p[0], p[1], p[2]) : dihedral(p[0], p[1], p[2], p[3]);
    const std::string kind = isAngle ? "angle" : "dihedral";
    if (!value) {
      printMessage("The " + kind + " " + atomsText + " of frame " + formatInt(frame.number) +
                   " in " + inv.input + " is undefined: " +
                   (isAngle ? "an end atom lies on the middle one."
                            : "three of its atoms lie on one line."));
      return kNothingFound;
    }
    line = kind + " " + atomsText + " " + formatAngle(*value) + " degree";
  }
  const std::unique_ptr<Output> out = openOutput(inv);
  out->write(line + "\n");
  out->commit();
  return kProduced;
}

}  // namespace kestrova::cli
