/*
 * Checks all options before the log is read, then joins the job's input with the chosen frame into
 * the text of a new input. The output is opened last, so a usage error, a frame that was not
 * produced or a refusal returns without opening it.
 */
#include "cli/gjf_command.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "cli/frame_choice.h"
#include "output/gjf_writer.h"
#include "parse/job_input.h"

namespace kestrova::cli {

namespace {

bool hasControlByte(const std::string& s) {
  // Without the cast, a platform whose char is signed would see the bytes of UTF-8 text as
  // negative and refuse them as control bytes.
  return std::any_of(s.begin(), s.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

// The person's changes; nullopt after the message of a usage error. A value is written into the
// input as it stands, so one that would end its line or its section early is refused.
std::optional<RestartChoices> parseChoices(const Invocation& inv) {
  RestartChoices c;
  for (const auto& [name, value] : inv.options) {
    std::optional<std::string>* into = name == "route"   ? &c.route
                                       : name == "title" ? &c.title
                                       : name == "chk"   ? &c.chk
                                                         : nullptr;
    if (!into) continue;
    std::string problem;
    // The blank test must come before the route test, which indexes the first byte that is not a
    // blank. An empty value counts as blank; "  #p hf" passes as a route, "hf" does not.
    if (hasControlByte(value))
      problem = "a text of one line";
    else if (value.find_first_not_of(' ') == std::string::npos)
      problem = "a text that is not blank";
    else if (name == "route" && value[value.find_first_not_of(' ')] != '#')
      problem = "a route that begins with #";
    if (!problem.empty()) {
      printMessage("kestrova-cli: gjf takes --" + name + " " + problem + ", not \"" + value + "\"");
      return std::nullopt;
    }
    *into = value;
  }
  return c;
}

}  // namespace

int gjf(const Invocation& inv) {
  if (!onlyOptions(inv, {"frame", "route", "title", "chk"}, "gjf")) return kUsage;
  const std::optional<FrameRequest> request = parseFrameRequest(inv, "gjf");
  // Parsed before the request is tested, so a bad title is reported even when the frame request
  // has failed too.
  const std::optional<RestartChoices> choices = parseChoices(inv);
  if (!request || !choices) return kUsage;
  const JobInput job = readJobInput(inv.input);
  const ChosenFrame chosen = readChosenFrames(inv.input, *request);
  if (chosen.status != kProduced) return chosen.status;
  const RestartInput input = restartInput(inv.input, job, *chosen.frame, *choices);
  if (!input.refusals.empty()) {
    printMessage(refusalMessage(frameOfLog(*chosen.frame, inv.input), input.refusals));
    return kNothingFound;
  }
  for (const std::string& notice : input.notices) printMessage(notice);
  const std::unique_ptr<Output> out = openOutput(inv);
  out->write(input.text);
  out->commit();
  return kProduced;
}

}  // namespace kestrova::cli
