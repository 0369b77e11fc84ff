#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

namespace kestrova::test {

// A named pipe made at `path` and read from the start, so that a writer never waits for a reader
// and a test never hangs when nothing opens the pipe (its name replaced, say): finish() collects
// what was written once the writer is done.
class FifoReader {
 public:
  explicit FifoReader(const std::string& path) {
    if (::mkfifo(path.c_str(), 0600) != 0) return;
    m_fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    m_thread = std::thread([this] {
      char buf[65536];
      for (;;) {
        pollfd p{m_fd, POLLIN, 0};
        ::poll(&p, 1, 20);
        const ssize_t n = ::read(m_fd, buf, sizeof buf);
        if (n > 0) {
          m_bytes.append(buf, static_cast<std::size_t>(n));
        } else if (m_done) {
          return;
        }
      }
    });
  }
  ~FifoReader() { finish(); }
  bool ok() const { return m_fd >= 0; }
  // Call once the writer has finished.
  const std::string& finish() {
    if (m_thread.joinable()) {
      m_done = true;
      m_thread.join();
    }
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    return m_bytes;
  }

 private:
  int m_fd = -1;
  std::atomic<bool> m_done{false};
  std::string m_bytes;
  std::thread m_thread;
};

}  // namespace kestrova::test
