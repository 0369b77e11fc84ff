#include "cli/cli.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "parse/errors.h"
#include "shell/commands.h"

namespace kestrova::cli {

namespace {

void printLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  std::fprintf(stderr, "%s\n", text.c_str());
}

// Streams a file to standard output; false when it cannot be read or written.
bool copyToStdout(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buf[1 << 16];
  bool ok = true;
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0 ||
        std::fwrite(buf, 1, static_cast<std::size_t>(n), stdout) != static_cast<std::size_t>(n)) {
      ok = false;
      break;
    }
  }
  ::close(fd);
  return std::fflush(stdout) == 0 && ok;
}

int finalCoords(const Invocation& inv) {
  return runMenuCommands(inv, {Rea1Click, SaveABCwithLabels1Click});
}

}  // namespace

void CliDialogs::message(const std::string& text) {
  ++messages;
  printLine(text);
}

void CliDialogs::error(const std::string& text) {
  failed = true;
  printLine(text);
}

int runMenuCommands(const Invocation& inv, std::initializer_list<Command> commands) {
  CliDialogs dialogs;
  dialogs.input = inv.input;
  std::string tempDir;
  if (inv.output) {
    dialogs.saveTarget = *inv.output;
  } else {
    // A TMPDIR that names no folder is passed over for /tmp rather than ending the run.
    std::error_code ec;
    std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
    if (ec) tmp = "/tmp";
    std::string pattern = (tmp / "kestrova-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      printLine("Cannot create a temporary folder for the output: " + systemReason(errno) + ".");
      return kFailed;
    }
    tempDir = pattern;
    dialogs.saveTarget = tempDir + "/output";
  }

  // The command-line tool leaves no "dirinfo" behind and keeps its working directory.
  App app(dialogs, Environment{false, false});
  // The start folder only matters for "dirinfo", which this tool never writes: a current
  // directory that has been removed must not end the run.
  std::error_code ec;
  StartUp(app, std::filesystem::current_path(ec).string());
  for (Command c : commands) {
    if (!runCommand(app, c)) break;
  }

  int status = kNothingFound;
  struct stat st {};
  const bool written = dialogs.saveAsked && ::stat(dialogs.saveTarget.c_str(), &st) == 0;
  if (dialogs.failed) {
    status = kFailed;
  } else if (written) {
    status = kProduced;
    if (!inv.output && !copyToStdout(dialogs.saveTarget)) {
      printLine("Cannot write the output to standard output.");
      status = kFailed;
    }
  }
  if (!tempDir.empty()) std::filesystem::remove_all(tempDir, ec);
  return status;
}

const std::vector<CliCommand>& commands() {
  static const std::vector<CliCommand> list = {
      {"final-coords", "LOG",
       "the last \"Standard orientation:\" table of a Gaussian log as a labelled Cartesian "
       "(.abc) file",
       finalCoords},
  };
  return list;
}

}  // namespace kestrova::cli
