#include "support/mounts.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace kestrova::test {

SmallTmpfs::SmallTmpfs(std::size_t bytes) : m_bytes(bytes) {
  const std::string options = "size=" + std::to_string(bytes);
  m_mounted = ::mount("tmpfs", m_dir.path().c_str(), "tmpfs", 0, options.c_str()) == 0;
}

SmallTmpfs::~SmallTmpfs() {
  if (m_mounted) ::umount2(m_dir.path().c_str(), MNT_DETACH);
}

void SmallTmpfs::fill() const {
  const int fd = ::open(file("filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const std::string block(4096, 'f');
  while (fd >= 0 && ::write(fd, block.data(), block.size()) > 0) {
  }
  if (fd >= 0) ::close(fd);
}

bool SmallTmpfs::remountReadOnly() {
  const std::string options = "size=" + std::to_string(m_bytes);
  return m_mounted && ::mount("tmpfs", m_dir.path().c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY,
                              options.c_str()) == 0;
}

}  // namespace kestrova::test
