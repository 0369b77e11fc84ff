#pragma once

#include <string>
#include <string_view>

#include "output/atomic_file.h"

namespace kestrova {

// An unnamed temporary file in the system's temporary folder, for output that is produced before
// it is known whether and where it will be saved, and that may be too large to hold in memory
// until then. It vanishes when closed, also when the program ends abruptly.
class ScratchFile {
 public:
  // Throws FileError when no temporary file can be made.
  ScratchFile();
  ~ScratchFile();
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  void write(std::string_view bytes);
  // Everything written so far, appended to `to`.
  void copyTo(AtomicFile& to);

 private:
  void flush();

  int m_fd = -1;
  std::string m_folder;
  std::string m_pending;
};

}  // namespace kestrova
