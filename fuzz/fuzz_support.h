#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "shell/app.h"

namespace kestrova::fuzz {

// Ends the run with a finding: prints why and aborts, so that libFuzzer keeps the input.
[[noreturn]] void finding(const std::string& why);

inline void require(bool ok, const std::string& why) {
  if (!ok) finding(why);
}

// Writes the bytes as the one input file of this process and runs the menu commands on it, as a
// person would pick that file in the open dialog and Cancel in every save dialog. Each command must
// end with its result, a message or an error box that names the file; anything else (a crash, a
// sanitizer report, an error box with the text of an unforeseen failure) is a finding.
void runCommandsOnBytes(const std::uint8_t* data, std::size_t size,
                        const std::vector<Command>& commands);

// What a run of commands showed and saved, for comparing two ways to the same file.
struct RunOutcome {
  std::vector<std::string> shown;  // "message: ..." and "error: ..." in order
  bool saved = false;
  std::string bytes;
  bool operator==(const RunOutcome&) const = default;
};

// Writes the bytes as the input file (once per input) and runs the commands on it on a fresh
// working state, with the cycle chosen in the plot window; every save dialog answers with one
// target in a scratch folder (in memory where the system offers one), emptied before each run.
// False when the bytes begin as compressed data that does not decompress: the readers then stop
// with an error naming the file, and there is nothing further to check.
[[nodiscard]] bool writeInput(const std::uint8_t* data, std::size_t size);
// The path writeInput writes to, for a reader called directly.
const std::string& inputPath();
RunOutcome runCommandsSaving(const std::vector<Command>& commands, int cycle);

}  // namespace kestrova::fuzz
