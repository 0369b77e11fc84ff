#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace kestrova {

// Where a save writes its bytes: a file chosen in a save dialog, or what the command-line tool was
// told to write to.
class Output {
 public:
  virtual ~Output() = default;
  virtual void write(std::string_view bytes) = 0;
  // Hands over what was written so far where that is possible (a stream a person is watching);
  // a file written whole or not at all keeps everything until commit().
  virtual void flush() {}
  // The bytes are complete. Throws FileError when they cannot be delivered.
  virtual void commit() = 0;
};

// Standard output, written through a buffer as the bytes come; commit() flushes it. What was
// written before a failure stays written (a stream cannot be taken back): the caller's exit
// status says that the output is incomplete.
std::unique_ptr<Output> standardOutput();

}  // namespace kestrova
