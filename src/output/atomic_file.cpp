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
// As many links as the system itself follows before it gives up (ELOOP).
constexpr int kMaxLinks = 40;

enum class TargetKind { PlainFile, Other, Folder };
struct ResolvedTarget {
  std::string path;  // the target with every symbolic link followed
  TargetKind kind;   // a file not there yet counts as a plain file
};

// Follows the target's symbolic links one at a time, each relative to the folder of the link.
ResolvedTarget resolveTarget(const std::string& target) {
  std::string path = target;
  for (int links = 0;; ++links) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
      if (errno == ENOENT) return {path, TargetKind::PlainFile};
      throw FileError(target, "write", systemReason(errno));
    }
    if (S_ISREG(st.st_mode)) return {path, TargetKind::PlainFile};
    if (S_ISDIR(st.st_mode)) throw FileError(target, "write", systemReason(EISDIR));
    if (!S_ISLNK(st.st_mode)) return {path, TargetKind::Other};
    if (links == kMaxLinks) throw FileError(target, "write", systemReason(ELOOP));
    std::vector<char> link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 4096) + 1);
    const ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
    if (n < 0) throw FileError(target, "write", systemReason(errno));
    const std::string to(link.data(), static_cast<std::size_t>(n));
    if (to.empty()) throw FileError(target, "write", systemReason(ENOENT));
    if (to.front() == '/') {
      path = to;
    } else {
      const std::string folder = folderOf(path);
      path = folder.empty() ? to : (folder == "/" ? "/" + to : folder + "/" + to);
    }
  }
}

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
  const ResolvedTarget resolved = resolveTarget(m_target);
  if (resolved.kind == TargetKind::Other) {
    // Opened as it is: no O_CREAT, so a pipe or device that went away is an error, not a file.
    m_fd = ::open(resolved.path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (m_fd < 0) throw FileError(m_target, "write", systemReason(errno));
    return;
  }
  m_replaced = resolved.path;
  // ".NAME.XXXXXX" in the target's folder (the current one for a bare name).
  const std::string base = m_replaced.substr(m_replaced.rfind('/') + 1);
  std::string pattern = folderOf(m_replaced);
  if (pattern.empty()) pattern.push_back('.');
  if (pattern != "/") pattern += '/';
  pattern += '.';
  pattern += base;
  pattern += ".XXXXXX";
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
  if (m_replaced.empty()) {
    // A pipe or a device: the bytes are already there; closing reports a device's late failure.
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) throw FileError(m_target, "write", systemReason(errno));
    return;
  }
  if (::fchmod(m_fd, modeForTarget(m_replaced)) != 0 || ::fsync(m_fd) != 0)
    throw FileError(m_target, "write", systemReason(errno));
  const int fd = m_fd;
  m_fd = -1;
  if (::close(fd) != 0) throw FileError(m_target, "write", systemReason(errno));
  if (::rename(m_tempPath.c_str(), m_replaced.c_str()) != 0)
    throw FileError(m_target, "write", systemReason(errno));
  m_tempPath.clear();
}

void writeFileAtomically(const std::string& target, std::string_view bytes) {
  AtomicFile f(target);
  f.write(bytes);
  f.commit();
}

}  // namespace kestrova
