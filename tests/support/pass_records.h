#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova::test {

// Every record the energy pass (paired into cycles), the scan pass and the frame passes (of both
// kinds of orientation table) hand over for `bytes` fed
// in the pieces that `cuts` (sorted offsets, each at most bytes.size()) make, and their summaries
// at the end, as lines of text: what a pass that keeps its state between pieces must give alike
// for any cuts. `path` only names the file in messages.
std::vector<std::string> recordsOfPieces(const std::string& path, std::string_view bytes,
                                         const std::vector<std::size_t>& cuts);

}  // namespace kestrova::test
