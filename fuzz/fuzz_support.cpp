#include "fuzz_support.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "parse/compressed_input.h"
#include "parse/errors.h"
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

void writeInputFile(const InputFile& f, const std::uint8_t* data, std::size_t size) {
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
  writeInputFile(f, data, size);
  App app(dialogs, Environment{false, false});
  test::runCommandsOn(app, commands);
  if (const auto unclear = dialogs.unclearError()) finding("unclear " + *unclear);
}

namespace {

// The folder that receives the saves of runCommandsSaving: /dev/shm keeps them off the disk.
const std::string& saveFolder() {
  static const std::string folder = [] {
    for (std::string base : {"/dev/shm", "/tmp"}) {
      std::string pattern = base + "/kestrova-fuzz-XXXXXX";
      if (::mkdtemp(pattern.data()) != nullptr) return pattern;
    }
    finding("cannot create a folder for the saves");
  }();
  return folder;
}

}  // namespace

bool writeInput(const std::uint8_t* data, std::size_t size) {
  writeInputFile(inputFile(), data, size);
  // Bytes that begin as compressed data are read decompressed: data that does not decompress is
  // an error naming the file, which is what it should be.
  const std::string_view head(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 8));
  if (compressionOf(head) == Compression::None) return true;
  try {
    DecompressedStream in(inputFile().path);
    char buf[1 << 14];
    while (in.read(buf, sizeof buf) > 0) {
    }
  } catch (const FileError&) {
    return false;
  }
  return true;
}

const std::string& inputPath() {
  return inputFile().path;
}

RunOutcome runCommandsSaving(const std::vector<Command>& commands, int cycle) {
  const std::string target = saveFolder() + "/out";
  ::unlink(target.c_str());
  test::AnsweringDialogs dialogs;
  dialogs.input = inputFile().path;
  dialogs.saveAnswer = target;
  App app(dialogs, Environment{false, false});
  StartUp(app, "/");
  app.Form3.SpinEdit1 = cycle;
  for (Command c : commands)
    if (!runCommand(app, c)) break;
  if (const auto unclear = dialogs.unclearError()) finding("unclear " + *unclear);
  RunOutcome o{dialogs.shown, false, {}};
  const int fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    o.saved = true;
    char buf[1 << 16];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
      o.bytes.append(buf, static_cast<std::size_t>(n));
    ::close(fd);
  }
  return o;
}

}  // namespace kestrova::fuzz
