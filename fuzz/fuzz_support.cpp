#include "fuzz_support.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "support/answering_dialogs.h"

namespace kestrova::fuzz {

namespace {

// The input lives in memory, not on disk: a file written for every run would make the disk, not
// the code, set the pace. The commands open it by its path like any other file.
struct InputFile {
  int fd = -1;
  std::string path;
};

const InputFile& inputFile() {
  static const InputFile file = [] {
    InputFile f;
    f.fd = ::memfd_create("kestrova-fuzz-input", MFD_CLOEXEC);
    require(f.fd >= 0, "cannot create the input file in memory");
    f.path = "/proc/self/fd/" + std::to_string(f.fd);
    return f;
  }();
  return file;
}

void writeInput(const InputFile& f, const std::uint8_t* data, std::size_t size) {
  require(::ftruncate(f.fd, 0) == 0, "cannot empty the input file");
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pwrite(f.fd, data + done, size - done, static_cast<off_t>(done));
    require(n > 0, "cannot write the input file");
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

void finding(const std::string& why) {
  std::fprintf(stderr, "FINDING: %s\n", why.c_str());
  std::abort();
}

void runCommandsOnBytes(const std::uint8_t* data, std::size_t size,
                        const std::vector<Command>& commands) {
  test::AnsweringDialogs dialogs;
  const InputFile& f = inputFile();
  dialogs.input = f.path;
  writeInput(f, data, size);
  App app(dialogs, Environment{false, false});
  test::runCommandsOn(app, commands);
  if (const auto unclear = dialogs.unclearError()) finding("unclear " + *unclear);
}

}  // namespace kestrova::fuzz
