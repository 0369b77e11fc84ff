// Files no reader was made for, chosen by mistake or caught in a bad moment: each reader must end
// with a result, a message or an error box that names the file, without a crash, a hang or memory
// that grows with the file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "parse/line_reader.h"
#include "shell/commands.h"
#include "support/answering_dialogs.h"
#include "support/readers.h"
#include "support/test_files.h"

namespace kestrova {
namespace {

using test::TempDir;

struct Outcome {
  std::vector<std::string> shown;
  std::optional<std::string> unclear;
};

Outcome runReader(const test::Reader& reader, const std::string& path,
                  std::function<void(int)> onProgress = {}) {
  test::AnsweringDialogs dialogs;
  dialogs.input = path;
  dialogs.onProgress = std::move(onProgress);
  App app(dialogs, Environment{false, false});
  test::runCommandsOn(app, reader.commands);
  return {dialogs.shown, dialogs.unclearError()};
}

void appendBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::app) << bytes;
}

std::string randomBytes(std::size_t n) {
  std::mt19937 gen(8);  // the same bytes on every run
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(gen() & 0xFF);
  return s;
}

TEST(HostileInputs, EveryReaderEndsCleanlyOnEachShape) {
  TempDir dir;
  // More NULs than a line keeps, so the overlong-line path runs too.
  const std::string nuls(LineReader::kMaxLineBytes + 100, '\0');
  test::writeBytes(dir.file("empty"), "");
  test::writeBytes(dir.file("nuls"), nuls);
  test::writeBytes(dir.file("binary"), randomBytes(300000));
  std::filesystem::create_directory(dir.file("folder.log"));

  for (const test::Reader& reader : test::readers()) {
    SCOPED_TRACE(reader.name);
    const std::string notFound = "message: " + std::string(reader.notFound);
    if (reader.notFound.empty()) {
      // An empty table, and NUL bytes are no line of it: at most an error that names the file.
      EXPECT_EQ(runReader(reader, dir.file("empty")).shown, std::vector<std::string>{});
      EXPECT_EQ(runReader(reader, dir.file("nuls")).unclear, std::nullopt);
    } else {
      // The not-found message last, after other messages only (never an error).
      for (const char* name : {"empty", "nuls"}) {
        const std::vector<std::string> shown = runReader(reader, dir.file(name)).shown;
        ASSERT_FALSE(shown.empty()) << name;
        EXPECT_EQ(shown.back(), notFound) << name;
        for (const std::string& s : shown) EXPECT_EQ(s.rfind("message: ", 0), 0u) << name << s;
      }
    }
    EXPECT_EQ(runReader(reader, dir.file("folder.log")).shown,
              std::vector<std::string>{"error: Cannot open " + dir.file("folder.log") +
                                       ": it is a folder, not a file."});
    EXPECT_EQ(runReader(reader, dir.file("gone.log")).shown,
              std::vector<std::string>{"error: Cannot open " + dir.file("gone.log") +
                                       ": No such file or directory."});
    EXPECT_EQ(runReader(reader, dir.file("binary")).unclear, std::nullopt);

    const std::string sample = test::readBytes(test::dataFile(std::string(reader.sample)));
    std::string crOnly = sample;
    std::replace(crOnly.begin(), crOnly.end(), '\n', '\r');
    test::writeBytes(dir.file("cr_only"), crOnly);
    EXPECT_EQ(runReader(reader, dir.file("cr_only")).unclear, std::nullopt);

    // A job still writing: the file grows by a whole copy of itself while the first pass reads,
    // and shrinks to half while the last pass reads. Neither may end in anything but a result, a
    // message or a clear error; growing is what a log does, so it is no error at all.
    test::writeBytes(dir.file("grows"), sample);
    bool grown = false;
    const Outcome grows = runReader(reader, dir.file("grows"), [&](int) {
      if (!grown) appendBytes(dir.file("grows"), sample + randomBytes(70000) + "\n" + sample);
      grown = true;
    });
    EXPECT_TRUE(grown);
    EXPECT_EQ(grows.unclear, std::nullopt);
    if (!reader.readsEveryLine) {
      for (const std::string& s : grows.shown)
        EXPECT_EQ(s.rfind("error", 0), std::string::npos) << s;
    }

    test::writeBytes(dir.file("shrinks"), sample);
    const Outcome shrinks = runReader(reader, dir.file("shrinks"), [&](int permille) {
      if (permille >= 500) ::truncate(dir.file("shrinks").c_str(), sample.size() / 2);
    });
    EXPECT_EQ(shrinks.unclear, std::nullopt);
  }
}

TEST(HostileInputs, ALogWithCarriageReturnsAloneIsOneLineWithoutATable) {
  TempDir dir;
  std::string crOnly = test::readBytes(test::dataFile("opt_two_tables.log"));
  std::replace(crOnly.begin(), crOnly.end(), '\n', '\r');
  test::writeBytes(dir.file("cr.log"), crOnly);
  EXPECT_EQ(runReader(test::readers().front(), dir.file("cr.log")).shown,
            std::vector<std::string>{"message: " + std::string(kNoStandardOrientation)});
}

// Peak resident memory of this process in kibibytes, after the peak has been reset to the
// present; nullopt where the system does not allow the reset.
std::optional<long> peakKibAfterReset(const std::function<void()>& work) {
  if (!(std::ofstream("/proc/self/clear_refs") << "5")) return std::nullopt;
  work();
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return std::nullopt;
}

long residentKib() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

// A line of three gibibytes without a line break before the only table, made as a sparse file: it
// takes no disk space and reads as NUL bytes. The reader keeps a mebibyte of that line, finds the
// table beyond it, more than four gibibytes into the file, and reads its row from there; memory
// stays bounded all the while.
TEST(HostileInputs, AMultiGigabyteLineKeepsMemoryBounded) {
  TempDir dir;
  const std::string path = dir.file("huge.log");
  constexpr std::uint64_t kLine = 3ull << 30;
  test::writeBytes(path, "x");
  {
    const int fd = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    const std::string table =
        "\n Standard orientation:\n"
        " ---\n"
        " Center Atomic Atomic Coordinates\n"
        " Number Number Type X Y Z\n"
        " ---\n"
        " 1 8 0 1.5 -2.5 0.25\n"
        " ---------\n";
    ASSERT_EQ(::pwrite(fd, table.data(), table.size(), static_cast<off_t>(kLine)),
              static_cast<ssize_t>(table.size()));
    ::close(fd);
  }
  test::AnsweringDialogs dialogs;
  dialogs.input = path;
  App app(dialogs, Environment{false, false});
  const long before = residentKib();
  const auto peak = peakKibAfterReset([&] { test::runCommandsOn(app, {Rea1Click}); });
  EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown.front();
  EXPECT_EQ(app.state.LineCount, 8);
  EXPECT_EQ(app.StringGrid1.cell(0, 1), "O1");
  EXPECT_EQ(app.state.AtomY[1], -2.5);
  if (!peak) GTEST_SKIP() << "peak memory cannot be measured here";
  EXPECT_LT(*peak - before, 64 * 1024) << "kibibytes beyond the memory in use before";
}

}  // namespace
}  // namespace kestrova
