/*
 * Runs three commands on one frame of a log: a table of perceived bonds, a distance, angle or
 * dihedral of numbered atoms, and a picture of the molecule. Each checks its options, gets its
 * frame through chosenFrame and turns to its output only once there is a result, so a usage error
 * or a missing frame leaves the output alone. Atoms count from 1 on the command line and in the
 * rows, but from 0 in the vectors.
 */
#include "cli/geometry_commands.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/frame_choice.h"
#include "geometry/bonds.h"
#include "geometry/measure.h"
#include "parse/elements.h"
#include "parse/numbers.h"
#include "parse/text.h"
#include "view/molecule.h"

namespace kestrova::cli {

namespace {

// Lengths to a millionth of an angstrom, as the log prints coordinates; angles to a ten-thousandth
// of a degree.
constexpr int kLengthDecimals = 6;
constexpr int kAngleDecimals = 4;

// The frame the options ask for (the last by default); nullopt with the exit status after its
// message.
struct FrameOrStatus {
  std::optional<Frame> frame;
  int status = kProduced;
};

// Callers must have refused --all through onlyOptions: Pick::All would bring back no frame with
// kProduced. Without it, an empty frame comes with another status, which the callers return
// unchanged.
FrameOrStatus chosenFrame(const Invocation& inv, std::string_view command) {
  const std::optional<FrameRequest> request = parseFrameRequest(inv, command);
  if (!request) return {std::nullopt, kUsage};
  ChosenFrame chosen = readChosenFrames(inv.input, *request);
  if (chosen.status != kProduced) return {std::nullopt, chosen.status};
  return {std::move(chosen.frame), kProduced};
}

int usageError(const std::string& text, std::string_view command = "measure") {
  printMessage("kestrova-cli: " + std::string(command) + " " + text);
  return kUsage;
}

// "RX,RY,RZ" in degrees.
std::optional<std::array<double, 3>> parseView(const std::string& text) {
  std::array<double, 3> angles{};
  std::size_t from = 0;
  for (int i = 0; i < 3; ++i) {
    // The third number runs to the end of the text, not to a comma. In "10,20,30" the commas are
    // at 2 and 5, so the parts start at 0, 3 and 6; with fewer than two commas the view is
    // refused.
    const std::size_t comma = i < 2 ? text.find(',', from) : text.size();
    if (comma == std::string::npos) return std::nullopt;
    const auto value = parseDouble(text.substr(from, comma - from));
    if (!value || !std::isfinite(*value)) return std::nullopt;
    angles[static_cast<std::size_t>(i)] = *value;
    from = comma + 1;
  }
  return angles;
}

// Zero when it would be written as one: "-0.0000" would only puzzle.
std::string formatAngle(double degrees) {
  std::string text = formatFixedDecimal(degrees, kAngleDecimals);
  // Tested on the rounded text, not the number: -0.00001 becomes "-0.0000", which holds only these
  // characters and is written anew from 0.0, while "-0.0500" has a 5 and keeps its sign.
  if (text.find_first_not_of("-0.") == std::string::npos)
    text = formatFixedDecimal(0.0, kAngleDecimals);
  return text;
}

}  // namespace

int bonds(const Invocation& inv) {
  const auto format = formatOption(inv, "bonds");
  if (!format || !onlyOptions(inv, {"format", "frame"}, "bonds")) return kUsage;
  const FrameOrStatus chosen = chosenFrame(inv, "bonds");
  if (!chosen.frame) return chosen.status;
  const std::vector<Bond> found = perceiveBonds(bondAtomsOf(*chosen.frame, inv.input));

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
  // A frame without bonds comes here too: its table has no rows, and the status is still
  // kProduced.
  writer.finish();
  out->commit();
  return kProduced;
}

// Two atom numbers give a distance, three an angle at the middle one, four a dihedral, taken in
// the order given. Other counts must not reach this code, as anything but two or three is read as
// four points.
int measure(const Invocation& inv) {
  if (!onlyOptions(inv, {"frame"}, "measure")) return kUsage;
  std::vector<std::int64_t> numbers;
  for (const std::string& text : inv.extra) {
    const auto n = parseInt32(text);
    if (!n || *n < 1) return usageError("takes atom numbers from 1, not \"" + text + "\"");
    if (std::find(numbers.begin(), numbers.end(), *n) != numbers.end())
      return usageError("names atom " + text + " twice");
    numbers.push_back(*n);
  }
  const FrameOrStatus chosen = chosenFrame(inv, "measure");
  if (!chosen.frame) return chosen.status;
  const Frame& frame = *chosen.frame;
  // Possible only now that the frame is read; it keeps the index n - 1 used below within the
  // frame's atoms.
  for (std::int64_t n : numbers)
    if (n > static_cast<std::int64_t>(frame.atoms.size()))
      return usageError("names atom " + formatInt(n) + ", but frame " + formatInt(frame.number) +
                        " has " + formatInt(static_cast<std::int64_t>(frame.atoms.size())) +
                        " atoms");

  const std::vector<BondAtom> atoms = bondAtomsOf(frame, inv.input);
  std::vector<Point> p;
  std::string atomsText;
  for (std::int64_t n : numbers) {
    p.push_back(atoms[static_cast<std::size_t>(n - 1)].at);
    atomsText += (atomsText.empty() ? "" : "-") + formatInt(n);
  }
  std::string line;
  if (p.size() == 2) {
    line = "distance " + atomsText + " " +
           formatFixedDecimal(distance(p[0], p[1]), kLengthDecimals) + " angstrom";
  } else {
    const bool isAngle = p.size() == 3;
    // Empty when the points define no angle, for instance when an end atom lies on the middle one;
    // that ends in a message and kNothingFound before the output is opened.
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

int render(const Invocation& inv) {
  if (!onlyOptions(inv, {"frame", "size", "view", "labels"}, "render")) return kUsage;
  int width = 800, height = 600;
  ViewState view;
  bool labelled = false;
  for (const auto& [name, value] : inv.options) {
    if (name == "size" && !parsePictureSize(value, width, height))
      return usageError("takes --size WxH, each side 1 to 8192 pixels", "render");
    if (name == "view") {
      const auto angles = parseView(value);
      if (!angles)
        return usageError("takes --view RX,RY,RZ, three angles in degrees, not \"" + value + "\"",
                          "render");
      view.rotation = Rotation::fromDegrees((*angles)[0], (*angles)[1], (*angles)[2]);
    }
    labelled = labelled || name == "labels";
  }
  // Lowered, so that "picture.PNG" passes; without -o the ending is empty and the test below
  // refuses it, as a picture is not written to standard output.
  const std::string ending =
      inv.output ? lowered(std::filesystem::path(*inv.output).extension().string()) : "";
  if (ending != ".png" && ending != ".svg" && ending != ".pdf")
    return usageError("writes a picture: give -o FILE.png, FILE.svg or FILE.pdf", "render");
#ifdef KESTROVA_WITHOUT_PLOT
  (void)labelled;
  printMessage("kestrova-cli: render is not available in this build, which was made without Qt.");
  return kUsage;
#else
  // Placed after the checks above, so that their messages come from this program; the frame is not
  // read yet, as the program that takes over chooses it itself.
  if (inv.moleculeWriter == nullptr) return runPaintingProgram(inv, "render");
  const FrameOrStatus chosen = chosenFrame(inv, "render");
  if (!chosen.frame) return chosen.status;
  const Molecule molecule = moleculeOf(*chosen.frame, inv.input);
  // The writer is given the path and not an Output, so nothing is opened or committed here;
  // without --labels it gets an empty list.
  const std::string error = inv.moleculeWriter(
      *inv.output, layOutScene(molecule.atoms, molecule.bonds, view, width, height),
      labelled ? molecule.labels : std::vector<std::string>{});
  if (!error.empty()) {
    printMessage(error);
    return kFailed;
  }
  return kProduced;
#endif
}

}  // namespace kestrova::cli
