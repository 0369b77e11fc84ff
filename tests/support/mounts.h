#pragma once

#include <cstddef>
#include <string>

#include "support/test_files.h"

namespace kestrova::test {

// A small tmpfs mounted on a fresh folder for the life of the object, where the tests may mount
// (as root with the right to mount, as in CI); mounted() says whether it is. It lets a test fill a
// disk or make a folder read-only for root, whom permission bits do not stop.
class SmallTmpfs {
 public:
  explicit SmallTmpfs(std::size_t bytes);
  ~SmallTmpfs();
  SmallTmpfs(const SmallTmpfs&) = delete;
  SmallTmpfs& operator=(const SmallTmpfs&) = delete;

  bool mounted() const { return m_mounted; }
  const std::string& path() const { return m_dir.path(); }
  std::string file(const std::string& name) const { return m_dir.file(name); }
  // Fills every byte left with a file of its own.
  void fill() const;
  bool remountReadOnly();

 private:
  TempDir m_dir;
  std::size_t m_bytes;
  bool m_mounted = false;
};

}  // namespace kestrova::test
