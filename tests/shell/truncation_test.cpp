// Every reader on its inputs cut short: at every table boundary and at a spread of byte offsets, as
// a job that crashed or is still running leaves a file. Each run must end with a result, a message
// or an error box that names the file, never a crash or a hang.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "support/answering_dialogs.h"
#include "support/readers.h"
#include "support/test_files.h"

namespace kestrova {
namespace {

using test::TempDir;

// Offsets spread evenly over the file, beside the table boundaries.
constexpr std::size_t kSpread = 48;

// Every table boundary of the file (a real log has thousands: five cuts around every "SCF Done:"
// line, say) and the spread offsets.
std::vector<std::size_t> cutsFor(const test::Reader& reader, std::string_view bytes) {
  std::vector<std::size_t> cuts = reader.tableBoundaries(bytes);
  for (std::size_t k = 0; k <= kSpread; ++k) cuts.push_back(bytes.size() * k / kSpread);
  cuts.push_back(bytes.size() - std::min<std::size_t>(bytes.size(), 1));
  std::erase_if(cuts, [&](std::size_t c) { return c > bytes.size(); });
  std::sort(cuts.begin(), cuts.end(), std::greater<>());
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
  return cuts;
}

// Each reader's inputs in a few parts, one test each, so that ctest runs them side by side: the
// cuts of the energy pick-up alone take minutes under the sanitizers.
constexpr std::size_t kParts = 3;
class Truncation : public ::testing::TestWithParam<std::size_t> {};

TEST_P(Truncation, EndsCleanlyOnEveryPrefixOfItsInputs) {
  if (!test::corpusAvailable()) std::cout << "corpus not found: fixtures only\n";
  const test::Reader& reader = test::readers().at(GetParam() / kParts);
  const std::vector<std::string> inputs = test::readerInputs(reader);
  for (std::size_t k = GetParam() % kParts; k < inputs.size(); k += kParts) {
    const std::string& input = inputs[k];
    const std::string bytes = test::readBytes(input);
    // In memory where the system offers it: thousands of cuts on a disk cost seconds each.
    TempDir dir(std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "");
    const std::string copy = dir.file(std::filesystem::path(input).filename().string());
    test::writeBytes(copy, bytes);
    // Longest first: each prefix is the copy cut shorter, so the file is written once.
    for (std::size_t cut : cutsFor(reader, bytes)) {
      ASSERT_EQ(::truncate(copy.c_str(), static_cast<off_t>(cut)), 0);
      test::AnsweringDialogs dialogs;
      dialogs.input = copy;
      App app(dialogs, Environment{false, false});
      test::runCommandsOn(app, reader.commands);
      SCOPED_TRACE(std::string(reader.name) + " on " + input + " cut at byte " +
                   std::to_string(cut));
      EXPECT_EQ(dialogs.unclearError(), std::nullopt);
      reader.checkPrefix(std::string_view(bytes).substr(0, cut), app, dialogs.shown);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryReader, Truncation,
                         ::testing::Range<std::size_t>(0, test::readers().size() * kParts),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                           // "Z-matrix of a log", part 1, as ZMatrixOfALogPart1.
                           std::string name;
                           bool upper = true;
                           for (char c : test::readers().at(info.param / kParts).name) {
                             if (std::isalnum(static_cast<unsigned char>(c)) == 0) {
                               upper = true;
                               continue;
                             }
                             name += upper ? static_cast<char>(std::toupper(c)) : c;
                             upper = false;
                           }
                           return name + "Part" + std::to_string(info.param % kParts + 1);
                         });

}  // namespace
}  // namespace kestrova
