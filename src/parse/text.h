#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace kestrova {

// Blanks and control characters: every byte up to and including the space.
inline bool isTrimmable(char c) {
  return static_cast<unsigned char>(c) <= 0x20;
}

inline std::string_view trimmed(std::string_view s) {
  std::size_t b = 0;
  std::size_t e = s.size();
  while (b < e && isTrimmable(s[b])) ++b;
  while (e > b && isTrimmable(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// The line tests of the log readers: the first n bytes of a line (all of it if shorter), trimmed,
// compared exactly and case-sensitively.
inline bool trimmedPrefixIs(std::string_view line, std::size_t n, std::string_view literal) {
  return trimmed(line.substr(0, n)) == literal;
}

// The text in lower case (ASCII letters only: Gaussian's keywords and our extensions are ASCII).
inline std::string lowered(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

inline bool trimmedIs(std::string_view line, std::string_view literal) {
  return trimmed(line) == literal;
}

// The word after the first `sign` ("=" or ":") at or after `from`, or empty: a view into `line`.
inline std::string_view wordAfter(std::string_view line, char sign, std::size_t from = 0) {
  const std::size_t at = line.find(sign, from);
  if (at == std::string_view::npos) return {};
  const std::size_t begin = line.find_first_not_of(' ', at + 1);
  if (begin == std::string_view::npos) return {};
  const std::size_t end = std::min(line.size(), line.find(' ', begin));
  return line.substr(begin, end - begin);
}

// A line of hyphens only, blanks aside: what frames the route and the title a log echoes.
inline bool isDashedLine(std::string_view line) {
  const std::string_view t = trimmed(line);
  return !t.empty() && t.find_first_not_of('-') == std::string_view::npos;
}

// The closing rule of Gaussian tables: a line whose first six bytes are a blank and five hyphens.
inline bool isClosingRule(std::string_view line) {
  return line.substr(0, 6) == " -----";
}

// The folder part of a path, without its trailing separator; the root keeps it ("/").
inline std::string folderOf(std::string_view path) {
  const auto slash = path.rfind('/');
  if (slash == std::string_view::npos) return {};
  if (slash == 0) return "/";
  return std::string(path.substr(0, slash));
}

// A text less its last n characters. Characters, not bytes: a UTF-8 name keeps whole characters.
inline std::string dropLastChars(std::string_view s, std::size_t n) {
  std::size_t end = s.size();
  while (n > 0 && end > 0) {
    --end;
    while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) --end;
    --n;
  }
  return std::string(s.substr(0, end));
}

}  // namespace kestrova
