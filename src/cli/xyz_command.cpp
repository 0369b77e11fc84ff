#include "cli/xyz_command.h"

#include <memory>
#include <optional>
#include <string>

#include "cli/frame_choice.h"
#include "output/xyz_writer.h"

namespace kestrova::cli {

int xyz(const Invocation& inv) {
  if (!onlyOptions(inv, {"all", "frame", "orientation"}, "xyz")) return kUsage;
  const std::optional<FrameRequest> request = parseFrameRequest(inv, "xyz");
  if (!request) return kUsage;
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
