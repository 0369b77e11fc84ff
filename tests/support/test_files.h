#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kestrova::test {

// Our own hand-made fixtures.
std::string dataFile(const std::string& name);

// A real file of the shared corpus, or the empty string when the corpus is not there (the caller
// then skips, visibly).
std::string corpusFile(const std::string& relative);
bool corpusAvailable();

std::string readBytes(const std::string& path);

// The lines of a text, each without its LF and a CR before it.
std::vector<std::string> linesOf(const std::string& text);
// The text with every `from` replaced by `to`.
std::string replaced(std::string text, const std::string& from, const std::string& to);
void writeBytes(const std::string& path, const std::string& bytes);
// The same text with every LF preceded by CR.
std::string toCrLf(const std::string& text);

// A fresh empty folder, removed with the object; the current directory is restored too, since
// commands follow the chosen file's folder.
class TempDir {
 public:
  // In `base` when given, else in the system's temporary folder.
  explicit TempDir(const std::string& base = {});
  ~TempDir();
  const std::string& path() const { return m_path; }
  std::string file(const std::string& name) const { return m_path + "/" + name; }

 private:
  std::string m_path;
  std::filesystem::path m_cwd;
};

}  // namespace kestrova::test

#define SKIP_WITHOUT_CORPUS()                                                                  \
  do {                                                                                         \
    if (!kestrova::test::corpusAvailable())                                                    \
      GTEST_SKIP() << "corpus not found at " KESTROVA_CORPUS_DIR " (set KESTROVA_CORPUS_DIR)"; \
  } while (0)
