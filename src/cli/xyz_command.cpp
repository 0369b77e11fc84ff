/*
 * Writes frames as XYZ in one of two ways. Without --scan-points, each frame handed over during
 * reading, or the one returned at the end, goes straight to the output. With it, the points of the
 * scan are read first, then all frames are gone through and matched to the points by their line in
 * the log.
 */
#include "cli/xyz_command.h"

#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "cli/frame_choice.h"
#include "output/xyz_writer.h"
#include "parse/numbers.h"
#include "parse/scan_profile.h"

namespace kestrova::cli {

namespace {

// One frame per point of a scan: the geometry its optimisation ended at, the last frame before
// the point's table of parameters; or a rigid point's, the last frame before its SCF.
int scanPoints(const Invocation& inv, const FrameRequest& request) {
  const ScanProfile profile = readScanProfile(inv.input);
  std::vector<const ProfilePoint*> points;
  for (const ProfilePoint& p : profile.points)
    if (!p.fromSummary) points.push_back(&p);
  if (points.empty()) {
    printMessage(profile.points.empty()
                     ? "There is no complete point of a scan in " + inv.input + "."
                     : "The points of the scan in " + inv.input +
                           " are known from its summary only, which gives no geometry.");
    return kNothingFound;
  }
  const std::unique_ptr<Output> out = openOutput(inv);
  const XyzWriter writer(inv.input);
  std::string text;
  std::size_t next = 0;  // the first point not written
  std::optional<Frame> last;
  const auto writeUpTo = [&](std::int64_t line) {
    for (; next < points.size() && points[next]->line < line; ++next) {
      // A point with no frame before it is passed over, and next still moves on.
      if (!last) continue;
      text.clear();
      writer.append(text, *last, "scan_point=" + formatInt(points[next]->point));
      out->write(text);
    }
  };
  FrameRequest all = request;
  // Each frame must reach the callback, whereas the request's other choices stay as given.
  all.pick = Pick::All;
  const ChosenFrame chosen = readChosenFrames(inv.input, all, [&](const Frame& f) {
    // Must run before last is replaced, or a point would get the geometry that follows it.
    writeUpTo(f.line);
    last = f;
  });
  if (chosen.status != kProduced) return chosen.status;
  // No later frame triggers the points after the last one, so the largest line number writes them.
  writeUpTo(std::numeric_limits<std::int64_t>::max());
  out->commit();
  return kProduced;
}

}  // namespace

int xyz(const Invocation& inv) {
  if (!onlyOptions(inv, {"all", "frame", "orientation", "scan-points"}, "xyz")) return kUsage;
  const std::optional<FrameRequest> request = parseFrameRequest(inv, "xyz");
  if (!request) return kUsage;
  for (const auto& [name, value] : inv.options) {
    if (name != "scan-points") continue;
    // Last is the default pick; scanPoints sets its own, so another choice would be lost.
    if (request->pick != Pick::Last) {
      printMessage("kestrova-cli: xyz takes --scan-points without --frame or --all");
      return kUsage;
    }
    return scanPoints(inv, *request);
  }
  const std::unique_ptr<Output> out = openOutput(inv);
  const XyzWriter writer(inv.input);
  std::string text;  // one frame's text, its room kept from frame to frame
  const auto write = [&](const Frame& f) {
    text.clear();
    writer.append(text, f);
    out->write(text);
  };
  const ChosenFrame chosen = readChosenFrames(inv.input, *request, write);
  if (chosen.status != kProduced) return chosen.status;
  if (chosen.frame) write(*chosen.frame);
  out->commit();
  return kProduced;
}

}  // namespace kestrova::cli
