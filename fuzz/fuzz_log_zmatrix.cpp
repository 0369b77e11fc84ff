// The final Z-matrix of a log and the save step that follows it (cancelled).
#include "fuzz_support.h"
#include "shell/commands.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kestrova::fuzz::runCommandsOnBytes(
      data, size, {kestrova::ExtracttheFinalZmatrixCoordinatesfromaGaussianLogoutfile1Click});
  return 0;
}
