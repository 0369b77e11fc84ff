// A plain table of Cartesian coordinates, then its save (cancelled).
#include "fuzz_support.h"
#include "shell/commands.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kestrova::fuzz::runCommandsOnBytes(
      data, size, {kestrova::ReadABCstandardcartesian1Click, kestrova::SaveABCwithLabels1Click});
  return 0;
}
