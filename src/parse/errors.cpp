#include "parse/errors.h"

#include <cstring>

namespace kestrova {

namespace {

// " in FILE, line N", or " in row N" for a grid cell, or nothing.
std::string whereText(const std::string& file, std::int64_t line) {
  if (!file.empty()) return " in " + file + (line > 0 ? ", line " + std::to_string(line) : "");
  return line > 0 ? " in row " + std::to_string(line) : "";
}

// At most this many bytes of an offending text are quoted: a binary file can put a field of a
// mebibyte into a message box.
constexpr std::size_t kQuotedBytes = 64;

// The offending text as the message quotes it: control bytes as \xNN (a NUL would otherwise end
// the message where the error box reads it, before the file and line), and a long text cut after
// kQuotedBytes bytes, at a character boundary, followed by "...".
std::string quotable(const std::string& text) {
  std::size_t end = text.size();
  if (end > kQuotedBytes) {
    end = kQuotedBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  }
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string q;
  for (std::size_t i = 0; i < end; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F) {
      q += "\\x";
      q += kHex[c >> 4];
      q += kHex[c & 0xF];
    } else {
      q += static_cast<char>(c);
    }
  }
  if (end < text.size()) q += "...";
  return q;
}

std::string conversionMessage(const std::string& text, const std::string& file, std::int64_t line,
                              const std::string& what) {
  return "Cannot read \"" + quotable(text) + "\" as " + what + whereText(file, line) + ".";
}

std::string missingWordMessage(int word, const std::string& what, int found,
                               const std::string& file, std::int64_t line) {
  std::string m = "Cannot find word " + std::to_string(word) + " (" + what + ")" +
                  whereText(file, line) + ": the line has ";
  if (found == 0) return m + "no words.";
  return m + (found == 1 ? "only 1 word." : "only " + std::to_string(found) + " words.");
}

}  // namespace

ConversionError::ConversionError(std::string text, std::string file, std::int64_t line,
                                 std::string what)
    : Error(conversionMessage(text, file, line, what)),
      m_text(std::move(text)),
      m_file(std::move(file)),
      m_line(line),
      m_what(std::move(what)) {}

MissingWordError::MissingWordError(int word, std::string what, int found, std::string file,
                                   std::int64_t line)
    : Error(missingWordMessage(word, what, found, file, line)),
      m_word(word),
      m_file(std::move(file)),
      m_line(line) {}

FileError::FileError(std::string path, std::string action, std::string reason)
    : Error("Cannot " + action + " " + path + ": " + reason + "."),
      m_path(std::move(path)),
      m_reason(std::move(reason)) {}

std::string systemReason(int errnoValue) {
  char buf[256];
  // The GNU variant may return a static string instead of filling buf.
  const char* r = strerror_r(errnoValue, buf, sizeof buf);
  return r ? std::string(r) : std::string("error ") + std::to_string(errnoValue);
}

}  // namespace kestrova
