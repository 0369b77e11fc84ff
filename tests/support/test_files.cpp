/*
 * Finds fixtures and corpus files under two folders set by macros, reads and writes whole files in
 * binary so that CR and LF pass unchanged, and converts or splits text by line end. A file that
 * cannot be opened throws instead of passing for an empty one. TempDir notes the current directory
 * before making its folder, and its destructor undoes both.
 */
#include "support/test_files.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace kestrova::test {

std::string dataFile(const std::string& name) {
  return std::string(KESTROVA_TEST_DATA_DIR) + "/" + name;
}

bool corpusAvailable() {
  return std::filesystem::is_directory(std::string(KESTROVA_CORPUS_DIR) + "/gaussian-logs");
}

std::string corpusFile(const std::string& relative) {
  // A relative corpus folder is resolved against the current directory at the time of the call.
  return std::filesystem::absolute(std::string(KESTROVA_CORPUS_DIR) + "/" + relative)
      .lexically_normal()
      .string();
}

std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string toCrLf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

TempDir::TempDir(const std::string& base) : m_cwd(std::filesystem::current_path()) {
  const std::filesystem::path folder =
      base.empty() ? std::filesystem::temp_directory_path() : std::filesystem::path(base);
  std::string pattern = (folder / "kestrova-test-XXXXXX").string();
  // mkdtemp writes the unique name over the six X's, so it needs a writable buffer ending in a
  // null byte.
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (::mkdtemp(buf.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  m_path = buf.data();
}

TempDir::~TempDir() {
  std::error_code ec;
  // Go back first, as the current directory may be inside the folder about to be removed. The
  // error code keeps these calls from throwing out of the destructor.
  std::filesystem::current_path(m_cwd, ec);
  // A test may have made the folder read-only; give it back before removing it.
  std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(m_path, ec);
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  // Searching resumes after the inserted text, so "\n" to "\r\n" does not match its own result
  // again.
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  // An LF ends a line and opens none: "a\n" gives one line, "a\n\nb" three, and an empty text
  // none.
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    at = end + 1;
  }
  return lines;
}

}  // namespace kestrova::test
