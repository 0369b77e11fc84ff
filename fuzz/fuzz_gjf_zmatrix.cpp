// The numeric Z-matrix of a GaussView input and the save step that follows it (cancelled).
#include "fuzz_support.h"
#include "shell/commands.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kestrova::fuzz::runCommandsOnBytes(
      data, size, {kestrova::ConvertingZMatrixCoordinatesfromGausviewforfurtheroptimization1Click});
  return 0;
}
