#include "parse/split_fields.h"

#include "parse/text.h"

namespace kestrova {

namespace {

constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";

}  // namespace

void SplitFields(std::string_view line, FieldSplit& out) {
  const std::string_view s = trimmed(line);
  const std::size_t len = s.size();
  // ends[j] is the 0-based index of the blank that ends field j + 1; a run of blanks gives one end,
  // at its first blank.
  std::array<std::size_t, FieldSplit::kMaxFields + 1> ends{};
  int n = 0;
  for (std::size_t k = 1; k + 1 < len && n < FieldSplit::kMaxFields; ++k)
    if (s[k - 1] != ' ' && s[k] == ' ') ends[static_cast<std::size_t>(n++)] = k;

  if (n == 0) {
    out.FieldCount = 1;
    out.Fields[1].assign(s);
    return;
  }
  const bool cut = n == FieldSplit::kMaxFields;  // fields beyond the last end are dropped
  out.FieldCount = cut ? n : n + 1;
  out.Fields[1].assign(trimmed(s.substr(0, ends[0])));
  if (!cut) ends[static_cast<std::size_t>(n)] = len;
  for (int j = 2; j <= out.FieldCount; ++j) {
    const std::size_t from = ends[static_cast<std::size_t>(j - 2)];
    const std::size_t to = ends[static_cast<std::size_t>(j - 1)];
    std::string_view f = trimmed(s.substr(from, to - from));
    while (f.substr(0, kIdeographicSpace.size()) == kIdeographicSpace)
      f = trimmed(f.substr(kIdeographicSpace.size()));
    out.Fields[static_cast<std::size_t>(j)].assign(f);
  }
}

}  // namespace kestrova
