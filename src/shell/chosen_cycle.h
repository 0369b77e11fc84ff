#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "parse/file_io.h"
#include "shell/app.h"

namespace kestrova {

// Where the energy pick-up found a "Standard orientation:" heading, and the log's stamp then.
struct RecordedHeading {
  std::uint64_t offset = 0;
  std::optional<FileStamp> stamp;
};

// The geometry of the "Standard orientation:" table whose heading is line L of FileName (0: none)
// in the layout of NAME_opt_N.abc, or nothing after the message that there is none. The heading is
// read at its recorded offset while the log is unchanged, else found by its line number. Fills the
// atom arrays and the plot window's table on the way.
std::optional<std::string> cycleFileAt(App& app, std::int64_t L,
                                       const std::optional<RecordedHeading>& recorded);

// NAME_opt_N.abc beside the log, N being the cycle chosen in the plot window.
std::string chosenCycleFileName(const App& app);

}  // namespace kestrova
