#include "output/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "parse/errors.h"
#include "parse/file_io.h"
#include "parse/text.h"

namespace kestrova {

namespace {

constexpr std::size_t kFlushBytes = 1 << 20;

// The mode a newly created file gets; an existing target keeps its own.
mode_t modeForTarget(const std::string& target) {
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

AtomicFile::AtomicFile(std::string target) : m_target(std::move(target)) {
  std::string folder = folderOf(m_target);
  if (folder.empty()) folder = ".";
  const std::string base = m_target.substr(m_target.rfind('/') + 1);
  std::string pattern = (folder == "/" ? std::string("/") : folder + "/") + "." + base + ".XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  m_fd = ::mkstemp(name.data());
  if (m_fd < 0) throw FileError(m_target, "write", systemReason(errno));
  m_tempPath = name.data();
}

AtomicFile::~AtomicFile() {
  discard();
}

void AtomicFile::discard() noexcept {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  if (!m_tempPath.empty()) ::unlink(m_tempPath.c_str());
  m_tempPath.clear();
}

void AtomicFile::write(std::string_view bytes) {
  m_pending.append(bytes);
  if (m_pending.size() >= kFlushBytes) flush();
}

void AtomicFile::flush() {
  if (const int e = writeAll(m_fd, m_pending.data(), m_pending.size()))
    throw FileError(m_target, "write", systemReason(e));
  m_pending.clear();
}

void AtomicFile::commit() {
  flush();
  if (::fchmod(m_fd, modeForTarget(m_target)) != 0 || ::fsync(m_fd) != 0)
    throw FileError(m_target, "write", systemReason(errno));
  const int fd = m_fd;
  m_fd = -1;
  if (::close(fd) != 0) throw FileError(m_target, "write", systemReason(errno));
  if (::rename(m_tempPath.c_str(), m_target.c_str()) != 0)
    throw FileError(m_target, "write", systemReason(errno));
  m_tempPath.clear();
}

void writeFileAtomically(const std::string& target, std::string_view bytes) {
  AtomicFile f(target);
  f.write(bytes);
  f.commit();
}

}  // namespace kestrova
