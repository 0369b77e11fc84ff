#include "parse/errors.h"

#include <gtest/gtest.h>

#include "shell/commands.h"
#include "support/answering_dialogs.h"
#include "support/test_files.h"

namespace kestrova {
namespace {

// The message must reach its end, file and line included, whatever the offending text holds: the
// error box and the terminal read it as a C string, and a binary file can put a mebibyte into one
// field.
TEST(ConversionError, QuotesTheOffendingTextSoTheFileAndLineAlwaysShow) {
  const std::string euro = "\xE2\x82\xAC";  // three bytes, one character
  const struct {
    std::string text;
    std::string quoted;
  } cases[] = {
      {"1.0", "1.0"},
      {std::string("-2.19\0"
                   "81",
                   8),
       "-2.19\\x0081"},
      {"a\tb\x7F", "a\\x09b\\x7F"},
      {std::string(64, '7'), std::string(64, '7')},
      {std::string(100000, '7'), std::string(64, '7') + "..."},
      {std::string(63, '7') + euro, std::string(63, '7') + "..."},  // never half a character
      {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
  };
  for (const auto& c : cases) {
    const ConversionError e(c.text, "/data/a.log", 12, "a number");
    EXPECT_EQ(std::string(e.what()),
              "Cannot read \"" + c.quoted + "\" as a number in /data/a.log, line 12.");
    EXPECT_EQ(e.text(), c.text);
  }
}

TEST(ConversionError, ANulInsideACoordinateIsShownWithItsFileAndLine) {
  const std::string path = test::dataFile("nul_in_coordinate.log");
  test::AnsweringDialogs dialogs;
  dialogs.input = path;
  App app(dialogs, Environment{false, false});
  test::runCommandsOn(app, {Rea1Click});
  EXPECT_EQ(dialogs.shown, std::vector<std::string>{"error: Cannot read \"-2.19\\x0081\" as a "
                                                    "number in " +
                                                    path + ", line 7."});
}

}  // namespace
}  // namespace kestrova
