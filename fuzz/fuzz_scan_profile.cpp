// The profile of a scan: any bytes give points whose values match the coordinates one to one,
// never a crash.
#include "fuzz_support.h"
#include "parse/scan_profile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kestrova;
  if (!fuzz::writeInput(data, size)) return 0;
  const ScanProfile profile = readScanProfile(fuzz::inputPath());
  for (const ProfilePoint& p : profile.points)
    fuzz::require(p.values.size() == profile.coordinates.size(),
                  "a point whose values do not match the coordinates");
  return 0;
}
