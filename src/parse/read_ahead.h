#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "parse/line_reader.h"

namespace kestrova {

// Reads an open file from its current position to its end in chunks. For a large file a second
// thread reads the next chunk while the caller scans the one before: the kernel's copy of the
// bytes then overlaps the scan, and a whole-file scan takes about as long as the reading alone.
// A small file is read in the caller's thread. Like a plain read() loop, the chunks end where the
// file ends when it is read, also when it grows meanwhile.
class ReadAhead {
 public:
  // `size` is the file's size when opened; with `scanned` false the caller does so little with the
  // bytes that a second thread would only add the cost of handing them over.
  ReadAhead(int fd, const std::string& path, std::uint64_t size, bool scanned);
  ~ReadAhead();
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  // The next chunk, empty at the end of the file; valid until the next call. Throws FileError
  // when a read fails.
  std::string_view next();

 private:
  struct Slot {
    ReadBuffer bytes;
    std::size_t length = 0;
    bool full = false;  // read and not yet handed over
    std::exception_ptr error;
  };

  void readInto(Slot& slot);
  void work();

  int m_fd;
  const std::string& m_path;
  std::vector<Slot> m_slots;
  int m_current = 0;      // slot handed over last, or to be handed over next
  bool m_handed = false;  // m_slots[m_current] is with the caller
  bool m_threaded = false;
  bool m_stop = false;
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::thread m_thread;
};

}  // namespace kestrova
