// The HETATM records of a Mercury PDB or ENT file, then their save (cancelled).
#include "fuzz_support.h"
#include "shell/commands.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kestrova::fuzz::runCommandsOnBytes(data, size,
                                     {kestrova::ReadCartesianCoordinatesfromENTPDBMercury131Click,
                                      kestrova::SaveABCwithLabels1Click});
  return 0;
}
