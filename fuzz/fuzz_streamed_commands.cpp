// The command-line tool's energy commands, which write their file as the log is read, against the
// menu commands and their saves on a fresh working state: the same boxes and the same bytes, or a
// finding.
#include "fuzz_support.h"
#include "shell/commands.h"
#include "shell/streamed_commands.h"

namespace {

using kestrova::fuzz::RunOutcome;
using kestrova::fuzz::runCommandsSaving;

void requireSame(const std::vector<kestrova::Command>& menu, kestrova::Command streamed,
                 int cycle, const char* what) {
  const RunOutcome a = runCommandsSaving(menu, cycle);
  const RunOutcome b = runCommandsSaving({streamed}, cycle);
  kestrova::fuzz::require(a == b, std::string(what) + " differs from the menu commands");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kestrova;
  fuzz::writeInput(data, size);
  requireSame({ReadGaussianOptLogforPotentialSurface1Click,
               SavePotentialEnergySurfaceDuringtheOptimization1Click},
              WriteOptimisationEnergies, 0, "energies");
  requireSame({EnergiesFromSCANClick, SavePotentialEnergySurfaceDuringtheOptimization1Click},
              WriteScanEnergies, 0, "scan energies");
  for (int cycle : {1, 2, 5})
    requireSame({ReadGaussianOptLogforPotentialSurface1Click, SaveChosenCycleAs},
                WriteChosenCycle, cycle, "the chosen cycle");
  return 0;
}
