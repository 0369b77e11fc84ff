#pragma once

#include <array>
#include <string>
#include <string_view>

namespace kestrova {

// The fields of the last line split. Fields[1..FieldCount] are that line's fields; entries above
// FieldCount keep what earlier splits left there, as the log readers have always seen them, so a
// reader that needs a field must check FieldCount first (see field()).
struct FieldSplit {
  static constexpr int kMaxFields = 100;
  std::array<std::string, 201> Fields;
  int FieldCount = 0;

  // Field k of the last split, or the empty text when the line had fewer fields: a missing field
  // must never be read as a stale one of an earlier line.
  std::string_view field(int k) const {
    return k >= 1 && k <= FieldCount ? std::string_view(Fields[static_cast<std::size_t>(k)])
                                     : std::string_view();
  }
};

// Cuts a line into blank-separated fields: fields are the runs of bytes between blanks (0x20 only;
// a tab belongs to its field), with control characters at their ends removed and, from the second
// field on, leading ideographic spaces (UTF-8 E3 80 80) too. An empty or blank line is one empty
// field. At most kMaxFields fields are kept; the widest line any reader needs has 16.
void SplitFields(std::string_view line, FieldSplit& out);

}  // namespace kestrova
