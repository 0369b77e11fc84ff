// The energies of the points of a relaxed scan, then their save (cancelled).
#include "fuzz_support.h"
#include "shell/commands.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kestrova::fuzz::runCommandsOnBytes(
      data, size,
      {kestrova::EnergiesFromSCANClick,
       kestrova::SavePotentialEnergySurfaceDuringtheOptimization1Click});
  return 0;
}
