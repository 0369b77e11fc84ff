// The first job's input as a log echoes it, and the input written from it around the log's last
// frame: any bytes must give an input or refusals, never a crash; an input's route and title
// lines stay within the 80 characters Gaussian reads, and an input ends in a blank line.
#include <optional>
#include <string>

#include "fuzz_support.h"
#include "output/gjf_writer.h"
#include "parse/errors.h"
#include "parse/frames.h"
#include "parse/job_input.h"

namespace {

class LastFrame : public kestrova::FrameSink {
 public:
  std::optional<kestrova::Frame> last;
  void frame(const kestrova::Frame& f) override { last = f; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kestrova;
  if (!fuzz::writeInput(data, size)) return 0;
  const std::string& path = fuzz::inputPath();
  const JobInput job = readJobInput(path);
  LastFrame frames;
  try {
    readFrames(path, OrientationKind::Standard, frames);
  } catch (const ConversionError&) {
    // A frame before the bad number may still have been handed over.
  }
  if (!frames.last) return 0;
  RestartInput input;
  try {
    input = restartInput(path, job, *frames.last, {});
  } catch (const ConversionError&) {
    return 0;  // an atomic number without a symbol, named in the message
  }
  fuzz::require(input.refusals.empty() != input.text.empty(), "both an input and refusals");
  if (input.text.empty()) return 0;
  fuzz::require(input.text.ends_with("\n\n"), "an input that does not end in a blank line");
  std::size_t at = 0;
  int blankLines = 0;
  while (at < input.text.size() && blankLines < 2) {
    const std::size_t lf = input.text.find('\n', at);
    const std::string_view line(input.text.data() + at, lf - at);
    if (line.empty()) ++blankLines;
    fuzz::require(line.size() <= 80 || line.starts_with("%"), "a route or title line over 80");
    at = lf + 1;
  }
  return 0;
}
