// SplitFields against a plain tokeniser: the fields of a line are its runs of bytes between
// blanks, each trimmed of control bytes and, from the second on, of leading ideographic spaces.
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "parse/split_fields.h"
#include "parse/text.h"

namespace {

using kestrova::fuzz::require;

constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";

std::vector<std::string_view> referenceFields(std::string_view line) {
  const std::string_view s = kestrova::trimmed(line);
  std::vector<std::string_view> fields;
  std::size_t i = 0;
  while (i < s.size()) {
    const std::size_t end = std::min(s.find(' ', i), s.size());
    std::string_view f = kestrova::trimmed(s.substr(i, end - i));
    if (!fields.empty())
      while (f.substr(0, kIdeographicSpace.size()) == kIdeographicSpace)
        f = kestrova::trimmed(f.substr(kIdeographicSpace.size()));
    fields.push_back(f);
    i = s.find_first_not_of(' ', end);
    if (i == std::string_view::npos) break;
  }
  if (fields.empty()) fields.push_back({});
  return fields;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  static kestrova::FieldSplit split;  // kept across inputs: stale fields must never show

  kestrova::SplitFields(line, split);
  const auto expected = referenceFields(line);
  const std::size_t kept = std::min<std::size_t>(expected.size(), kestrova::FieldSplit::kMaxFields);
  require(split.FieldCount == static_cast<int>(kept), "field count");
  for (int k = 1; k <= split.FieldCount; ++k)
    require(split.field(k) == expected[static_cast<std::size_t>(k - 1)],
            "field " + std::to_string(k));
  require(split.field(split.FieldCount + 1).empty(), "a field beyond the count is not empty");
  return 0;
}
