// The energy pick-up of an optimisation log, then the geometry of three of its cycles saved
// (cancelled).
#include "fuzz_support.h"
#include "shell/commands.h"
#include "support/chosen_cycle.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kestrova::fuzz::runCommandsOnBytes(data, size,
                                     {kestrova::ReadGaussianOptLogforPotentialSurface1Click,
                                      kestrova::test::SaveFirstMiddleAndLastCycle});
  return 0;
}
