/*
 * Gathers bytes in memory and passes them to standard output once 64 KiB are pending, or on
 * flush() or commit(). Bytes still pending when the object is destroyed are dropped, so commit()
 * has to be the last call.
 */
#include "output/output.h"

#include <unistd.h>

#include "parse/errors.h"
#include "parse/file_io.h"

namespace kestrova {

namespace {

constexpr std::size_t kFlushBytes = 64 << 10;

class StandardOutput : public Output {
 public:
  void write(std::string_view bytes) override {
    m_pending.append(bytes);
    if (m_pending.size() >= kFlushBytes) flush();
  }
  void commit() override { flush(); }
  void flush() override {
    if (const int e = writeAll(STDOUT_FILENO, m_pending.data(), m_pending.size()))
      throw FileError("standard output", "write to", systemReason(e));
    m_pending.clear();
  }

 private:
  std::string m_pending;
};

}  // namespace

std::unique_ptr<Output> standardOutput() {
  return std::make_unique<StandardOutput>();
}

}  // namespace kestrova
