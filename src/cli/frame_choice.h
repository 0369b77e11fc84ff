#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "cli/cli.h"
#include "parse/frames.h"

namespace kestrova::cli {

// Which frames of a log a command writes: the last, one (--frame K) or all (--all), of the
// "Standard orientation:" tables or the "Input orientation:" ones (--orientation); without
// --orientation the standard tables, or the input ones of a log that has no standard table (a job
// run with nosymm), said on standard error.
enum class Pick { Last, One, All };

struct FrameRequest {
  Pick pick = Pick::Last;
  std::int64_t frame = 0;  // the frame of Pick::One, from 1
  std::optional<OrientationKind> kind;
};

// The request from --frame, --all and --orientation (other options are the command's own);
// nullopt after the message of a usage error.
std::optional<FrameRequest> parseFrameRequest(const Invocation& inv, std::string_view command);

// Reads the frames the request asks for: hands every frame to `each` for Pick::All (as it is
// read: nothing is held), or returns the one chosen. After a message, kNothingFound when the log
// has no frame or not the one asked for. Throws what readFrames throws.
struct ChosenFrame {
  int status = kProduced;
  std::optional<Frame> frame;  // for Pick::Last and Pick::One
};
ChosenFrame readChosenFrames(const std::string& path, const FrameRequest& request,
                             const std::function<void(const Frame&)>& each = {});

}  // namespace kestrova::cli
