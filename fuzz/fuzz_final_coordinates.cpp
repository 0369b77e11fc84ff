// The final coordinates of a log, then the save that follows them (cancelled).
#include "fuzz_support.h"
#include "shell/commands.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kestrova::fuzz::runCommandsOnBytes(data, size,
                                     {kestrova::Rea1Click, kestrova::SaveABCwithLabels1Click});
  return 0;
}
