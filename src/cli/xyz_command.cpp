#include "cli/xyz_command.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "output/xyz_writer.h"
#include "parse/frames.h"
#include "parse/numbers.h"

namespace kestrova::cli {

namespace {

enum class Pick { Last, One, All };

struct XyzRequest {
  Pick pick = Pick::Last;
  std::int64_t frame = 0;  // the frame of Pick::One, from 1
  // The tables asked for; without it the "Standard orientation:" tables, or the "Input
  // orientation:" ones of a log that has no standard table (a job run with nosymm).
  std::optional<OrientationKind> kind;
};

void usageError(const std::string& text) {
  printMessage("kestrova-cli: xyz " + text);
}

// The request; nullopt after the message of a usage error.
std::optional<XyzRequest> parseRequest(const Invocation& inv) {
  if (!onlyOptions(inv, {"all", "frame", "orientation"}, "xyz")) return std::nullopt;
  XyzRequest r;
  bool all = false, one = false;
  for (const auto& [name, value] : inv.options) {
    if (name == "all") {
      all = true;
    } else if (name == "frame") {
      const auto k = parseInt32(value);
      if (!k || *k < 1) {
        usageError("takes --frame K, K a whole number from 1, not \"" + value + "\"");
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
        usageError("takes --orientation standard or input, not \"" + value + "\"");
        return std::nullopt;
      }
    }
  }
  if (all && one) {
    usageError("takes --frame K or --all, not both");
    return std::nullopt;
  }
  r.pick = all ? Pick::All : one ? Pick::One : Pick::Last;
  return r;
}

// Writes every frame as it is handed over, or keeps the one asked for until the log has been
// read: at most one frame is held.
class XyzFrames : public FrameSink {
 public:
  XyzFrames(const XyzRequest& request, const XyzWriter& writer, Output& out)
      : m_request(request), m_writer(writer), m_out(out) {}

  void frame(const Frame& f) override {
    if (m_notice) {
      printMessage(*m_notice);
      m_notice.reset();
    }
    ++m_count;
    if (m_request.pick == Pick::All) {
      write(f);
    } else if (m_request.pick == Pick::Last || f.number == m_request.frame) {
      m_kept = f;
    }
  }
  bool satisfied() const override { return m_request.pick == Pick::One && m_kept.has_value(); }

  void write(const Frame& f) {
    m_text.clear();
    m_writer.append(m_text, f);
    m_out.write(m_text);
  }
  // Shown on standard error with the first frame.
  void announce(std::string notice) { m_notice = std::move(notice); }

  std::int64_t count() const { return m_count; }
  const std::optional<Frame>& kept() const { return m_kept; }

 private:
  const XyzRequest& m_request;
  const XyzWriter& m_writer;
  Output& m_out;
  std::string m_text;  // one frame's text, its room kept from frame to frame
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

int xyz(const Invocation& inv) {
  const std::optional<XyzRequest> request = parseRequest(inv);
  if (!request) return kUsage;
  const std::unique_ptr<Output> out = openOutput(inv);
  const XyzWriter writer(inv.input);
  XyzFrames frames(*request, writer, *out);
  OrientationKind kind = request->kind.value_or(OrientationKind::Standard);
  readFrames(inv.input, kind, frames);
  if (frames.count() == 0 && !request->kind) {
    kind = OrientationKind::Input;
    frames.announce("There is no complete " + quotedHeading(OrientationKind::Standard) +
                    " table in " + inv.input + ": its frames are its " + quotedHeading(kind) +
                    " tables.");
    readFrames(inv.input, kind, frames);
  }
  if (frames.count() == 0) {
    printMessage("There is no complete " +
                 (request->kind ? quotedHeading(kind)
                                : quotedHeading(OrientationKind::Standard) + " or " +
                                      quotedHeading(OrientationKind::Input)) +
                 " table in " + inv.input + ".");
    return kNothingFound;
  }
  if (request->pick != Pick::All) {
    if (!frames.kept()) {
      printMessage(inv.input + " has " + framesText(frames.count()) + " (" + quotedHeading(kind) +
                   " tables): there is no frame " + formatInt(request->frame) + ".");
      return kNothingFound;
    }
    frames.write(*frames.kept());
  }
  out->commit();
  return kProduced;
}

}  // namespace kestrova::cli
