#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace kestrova {

// Every failure a command cannot foresee ends in one of these. The message is complete on its own
// (it names the file, the line and the offending text, or the file and the system's reason), so the
// window's error box and the command-line tool show the same words.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A text that should have been a number.
class ConversionError : public Error {
 public:
  ConversionError(std::string text, std::string file, std::int64_t line, std::string what);
  const std::string& text() const { return m_text; }
  const std::string& file() const { return m_file; }
  std::int64_t line() const { return m_line; }
  // The same error on another line: for a reader that numbered its lines from a place whose own
  // number it learns only when a message needs it.
  ConversionError atLine(std::int64_t line) const { return {m_text, m_file, line, m_what}; }

 private:
  std::string m_text;
  std::string m_file;
  std::int64_t m_line;
  std::string m_what;
};

// A line with fewer words than a reader takes: word `word` (what it holds, such as "the Z
// coordinate") is missing from the line, which has `found` words.
class MissingWordError : public Error {
 public:
  MissingWordError(int word, std::string what, int found, std::string file, std::int64_t line);
  int word() const { return m_word; }
  const std::string& file() const { return m_file; }
  std::int64_t line() const { return m_line; }

 private:
  int m_word;
  std::string m_file;
  std::int64_t m_line;
};

// A file that could not be opened, read or written.
class FileError : public Error {
 public:
  FileError(std::string path, std::string action, std::string reason);
  const std::string& path() const { return m_path; }
  const std::string& reason() const { return m_reason; }

 private:
  std::string m_path;
  std::string m_reason;
};

// The reason the system gives for errno, in words.
std::string systemReason(int errnoValue);

}  // namespace kestrova
