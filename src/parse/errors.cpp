#include "parse/errors.h"

#include <cstring>

namespace kestrova {

namespace {

std::string conversionMessage(const std::string& text, const std::string& file, std::int64_t line,
                              const std::string& what) {
  std::string m = "Cannot read \"" + text + "\" as " + what;
  if (!file.empty()) {
    m += " in " + file;
    if (line > 0) m += ", line " + std::to_string(line);
  } else if (line > 0) {
    m += " in row " + std::to_string(line);
  }
  return m + ".";
}

}  // namespace

ConversionError::ConversionError(std::string text, std::string file, std::int64_t line,
                                 std::string what)
    : Error(conversionMessage(text, file, line, what)),
      m_text(std::move(text)),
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
