#pragma once

#include <string>
#include <string_view>

#include "output/output.h"

namespace kestrova {

// Writes a file so that it is either complete or untouched: the bytes go to a temporary file in
// the target's folder, which replaces the target only when commit() succeeds. A writer destroyed
// without commit() (an error midway) removes its temporary file and leaves the target as it was.
//
// A save never destroys what it was not asked to replace:
// - a symbolic link stays a link: the file it points to (through any chain of links) is the one
//   replaced, or created when it does not exist yet;
// - a named pipe, a device or another file that is not a plain one is written into directly, as
//   a shell's redirection would: nothing is created, renamed or removed beside it;
// - a folder is an error, and nothing is written.
class AtomicFile : public Output {
 public:
  // Throws FileError when the target is a folder, cannot be opened for writing (a pipe, a
  // device) or its temporary file cannot be created (a missing or read-only folder).
  explicit AtomicFile(std::string target);
  ~AtomicFile() override;
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  void write(std::string_view bytes) override;
  // Flushes, syncs and renames over the target; throws FileError on failure.
  void commit() override;

  const std::string& target() const { return m_target; }

 private:
  // Writes the pending bytes to the temporary file (never to the target before commit()).
  void flush() override;
  void discard() noexcept;

  std::string m_target;
  std::string m_replaced;  // the plain file renamed over at commit(); empty when written directly
  std::string m_tempPath;
  int m_fd = -1;
  std::string m_pending;
};

// The whole content at once.
void writeFileAtomically(const std::string& target, std::string_view bytes);

}  // namespace kestrova
