// The HETATM records of a Spartan PDB file, then their save (cancelled).
#include "fuzz_support.h"
#include "shell/commands.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kestrova::fuzz::runCommandsOnBytes(
      data, size, {kestrova::ReadPDBSpartan1Click, kestrova::SaveABCwithLabels1Click});
  return 0;
}
