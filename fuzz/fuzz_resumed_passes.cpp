// The log passes that keep their state between pieces of a growing log: the records of the input
// fed in pieces must be those of the whole, or it is a finding. The first four bytes choose two
// cuts; the rest is the log.
#include <algorithm>

#include "fuzz_support.h"
#include "support/pass_records.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const std::string_view log(reinterpret_cast<const char*>(data) + 4, size - 4);
  const std::size_t span = log.size() + 1;
  std::vector<std::size_t> cuts = {(data[0] | (data[1] << 8)) % span,
                                   (data[2] | (data[3] << 8)) % span};
  std::sort(cuts.begin(), cuts.end());
  const std::string path = "fuzz.log";
  const auto whole = kestrova::test::recordsOfPieces(path, log, {});
  kestrova::fuzz::require(kestrova::test::recordsOfPieces(path, log, {cuts[0]}) == whole,
                          "one cut changes the records");
  kestrova::fuzz::require(kestrova::test::recordsOfPieces(path, log, cuts) == whole,
                          "two cuts change the records");
  return 0;
}
