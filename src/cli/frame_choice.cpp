/*
 * Turns --frame, --all and --orientation into a request, then reads a log's frames through a sink
 * that either passes each one on or holds a single one. The request is checked from the options
 * alone, so a usage error costs no reading. The sink also counts what it receives; from that count
 * and the held frame comes the result, or kNothingFound after a message that tells a log without
 * frames from one without the frame asked for.
 */
#include "cli/frame_choice.h"

#include <string>
#include <utility>

#include "parse/numbers.h"

namespace kestrova::cli {

namespace {

void usageError(std::string_view command, const std::string& text) {
  printMessage("kestrova-cli: " + std::string(command) + " " + text);
}

// Hands on every frame, or keeps the one asked for until the log has been read: at most one frame
// is held.
class ChosenFrames : public FrameSink {
 public:
  // Both arguments are kept as references, so they must outlive the sink; in readChosenFrames they
  // are its own parameters.
  ChosenFrames(const FrameRequest& request, const std::function<void(const Frame&)>& each)
      : m_request(request), m_each(each) {}

  void frame(const Frame& f) override {
    // Held back until a frame arrives: a log without tables of either kind then gets only the
    // message of readChosenFrames, not a notice that its frames are its input tables.
    if (m_notice) {
      printMessage(*m_notice);
      m_notice.reset();
    }
    // Counted before the choice, so that --frame 7 on a log of 5 frames can be answered with the
    // 5.
    ++m_count;
    if (m_request.pick == Pick::All) {
      m_each(f);
    } else if (m_request.pick == Pick::Last || f.number == m_request.frame) {
      m_kept = f;
    }
  }
  // Under Pick::Last a later frame may still replace the kept one, so only a found Pick::One is
  // enough.
  bool satisfied() const override { return m_request.pick == Pick::One && m_kept.has_value(); }

  // Shown on standard error with the first frame.
  void announce(std::string notice) { m_notice = std::move(notice); }

  std::int64_t count() const { return m_count; }
  std::optional<Frame>& kept() { return m_kept; }

 private:
  const FrameRequest& m_request;
  const std::function<void(const Frame&)>& m_each;
  std::optional<Frame> m_kept;
  std::int64_t m_count = 0;
  std::optional<std::string> m_notice;
};

std::string quotedHeading(OrientationKind kind) {
  std::string quoted = "\"";
  quoted.append(orientationHeading(kind)).append("\"");
  return quoted;
}

std::string framesText(std::int64_t n) {
  return formatInt(n) + (n == 1 ? " frame" : " frames");
}

}  // namespace

std::optional<FrameRequest> parseFrameRequest(const Invocation& inv, std::string_view command) {
  FrameRequest r;
  bool all = false, one = false;
  for (const auto& [name, value] : inv.options) {
    if (name == "all") {
      all = true;
    } else if (name == "frame") {
      const auto k = parseInt32(value);
      if (!k || *k < 1) {
        usageError(command, "takes --frame K, K a whole number from 1, not \"" + value + "\"");
        return std::nullopt;
      }
      one = true;
      r.frame = *k;
    } else if (name == "orientation") {
      if (value == orientationName(OrientationKind::Standard)) {
        r.kind = OrientationKind::Standard;
      } else if (value == orientationName(OrientationKind::Input)) {
        r.kind = OrientationKind::Input;
      } else {
        usageError(command, "takes --orientation standard or input, not \"" + value + "\"");
        return std::nullopt;
      }
    }
  }
  // Compared after the loop, so the order of --all and --frame makes no difference; of a repeated
  // --frame the last number holds.
  if (all && one) {
    usageError(command, "takes --frame K or --all, not both");
    return std::nullopt;
  }
  r.pick = all ? Pick::All : one ? Pick::One : Pick::Last;
  return r;
}

ChosenFrame readChosenFrames(const std::string& path, const FrameRequest& request,
                             const std::function<void(const Frame&)>& each) {
  ChosenFrames frames(request, each);
  OrientationKind kind = request.kind.value_or(OrientationKind::Standard);
  if (request.kind) {
    readFrames(path, kind, frames);
  } else {
    kind = readFramesOfEitherKind(path, frames, [&] {
      frames.announce("There is no complete " + quotedHeading(OrientationKind::Standard) +
                      " table in " + path + ": its frames are its " +
                      quotedHeading(OrientationKind::Input) + " tables.");
    });
  }
  ChosenFrame chosen;
  if (frames.count() == 0) {
    printMessage("There is no complete " +
                 (request.kind ? quotedHeading(kind)
                               : quotedHeading(OrientationKind::Standard) + " or " +
                                     quotedHeading(OrientationKind::Input)) +
                 " table in " + path + ".");
    chosen.status = kNothingFound;
  } else if (request.pick != Pick::All) {
    // Only Pick::One can come here with nothing kept: with a count above zero, Pick::Last has kept
    // a frame.
    if (!frames.kept()) {
      printMessage(path + " has " + framesText(frames.count()) + " (" + quotedHeading(kind) +
                   " tables): there is no frame " + formatInt(request.frame) + ".");
      chosen.status = kNothingFound;
    }
    chosen.frame = std::move(frames.kept());
  }
  return chosen;
}

}  // namespace kestrova::cli
