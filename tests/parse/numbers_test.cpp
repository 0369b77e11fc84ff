#include "parse/numbers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>

#include "parse/errors.h"

namespace kestrova {
namespace {

TEST(ParseDouble, AcceptsTheNumbersFilesWrite) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"1", 1.0},
      {" -1.5 ", -1.5},
      {"+2", 2.0},
      {".5", 0.5},
      {"-.515994", -0.515994},
      {"5.", 5.0},
      {"1e5", 1e5},
      {"1E-5", 1e-5},
      {"1.5e+3", 1500.0},
      {"\t3.0\r", 3.0},
      {"0", 0.0},
      {"-76.4089298", -76.4089298},
      {"5.e3", 5000.0},
      {"-0.000000", 0.0},
  };
  for (const auto& c : cases) {
    const auto v = parseDouble(c.text);
    ASSERT_TRUE(v.has_value()) << c.text;
    // The comparison is exact, so a result one bit away from the compiler's literal fails. It
    // can't see the sign of zero: "-0.000000" passes as either zero.
    EXPECT_EQ(*v, c.value) << c.text;
  }
}

TEST(ParseDouble, RefusesEverythingElse) {
  for (const char* text :
       {"",   " ",   "-",     ".",   "+.",  "1,5",   "1.5D3",  "inf", "nan",  "0x10",
        "1e", "1e+", "1.2.3", "1 2", "--1", "1e400", "-1e400", "e5",  "1.0(", "1,000"}) {
    EXPECT_FALSE(parseDouble(text).has_value()) << text;
  }
}

TEST(ParseDouble, IgnoresACommaLocale) {
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  // The copy is needed because a later setlocale call may overwrite the string that old points to.
  const std::string saved = old ? old : "C";
  // A failed setlocale leaves the locale as it was, so skipping here has nothing to restore.
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no German locale";
  EXPECT_EQ(parseDouble("1.5"), 1.5);
  EXPECT_FALSE(parseDouble("1,5").has_value());
  EXPECT_EQ(formatGeneral(1.5), "1.5");
  // The checks above are EXPECT, not ASSERT, so a failing one still reaches this restore.
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(ParseInt32, DecimalWithin32Bits) {
  EXPECT_EQ(parseInt32("6"), 6);
  EXPECT_EQ(parseInt32(" -3 "), -3);
  EXPECT_EQ(parseInt32("+7"), 7);
  EXPECT_EQ(parseInt32("2147483647"), 2147483647);
  EXPECT_EQ(parseInt32("-2147483648"), std::numeric_limits<std::int32_t>::min());
  // The first two lie one past each end of the range. "1.0" and "1e3" are refused although their
  // values are whole.
  for (const char* bad :
       {"2147483648", "-2147483649", "1.0", "", " ", "a", "1e3", "0x1", "-", "1 2"})
    EXPECT_FALSE(parseInt32(bad).has_value()) << bad;
}

TEST(ToDouble, ErrorNamesTextFileAndLine) {
  try {
    toDouble("1.2.3", "/data/run.log", 42);
    FAIL() << "no error";
  } catch (const ConversionError& e) {
    EXPECT_EQ(std::string(e.what()),
              "Cannot read \"1.2.3\" as a number in /data/run.log, line 42.");
    EXPECT_EQ(e.line(), 42);
  }
}

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
  EXPECT_EQ(roundHalfEven(0.5), 0);
  EXPECT_EQ(roundHalfEven(1.5), 2);
  EXPECT_EQ(roundHalfEven(2.5), 2);
  EXPECT_EQ(roundHalfEven(-0.5), 0);
  EXPECT_EQ(roundHalfEven(-1.5), -2);
  EXPECT_EQ(roundHalfEven(1234.4999), 1234);
  EXPECT_EQ(roundHalfEven(-76408.9298), -76409);
  // Infinity and 1e300 have no 64-bit integer to round to, so the result is empty.
  EXPECT_FALSE(roundHalfEven(std::numeric_limits<double>::infinity()).has_value());
  EXPECT_FALSE(roundHalfEven(1e300).has_value());
}

TEST(FormatGeneral, ShortestFormOf15Digits) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.0, "0"},
      {-0.0, "0"},
      {1.0, "1"},
      {-1.5, "-1.5"},
      {-76.4089298, "-76.4089298"},
      {0.1 + 0.2, "0.3"},  // 0.30000000000000004 at 15 digits
      {-382.308302997, "-382.308302997"},
      {12345.678, "12345.678"},
      {123456789012345678.0, "1.23456789012346E17"},
      {999999999999999.0, "999999999999999"},
      {1e15, "1E15"},
      {999999999999999.9, "1E15"},  // the choice is made after rounding
      {-1e15, "-1E15"},
      {0.0001, "0.0001"},
      {0.00009999999999999999, "0.0001"},
      {0.00005, "5E-5"},
      {1.5e-7, "1.5E-7"},
      {-1.5e-7, "-1.5E-7"},
      {0.000099999, "9.9999E-5"},
      {1e100, "1E100"},
      {1.7976931348623157e308, "1.79769313486232E308"},
      {123.0, "123"},
      {100.0, "100"},
      {0.001234, "0.001234"},
  };
  // Plain digits run from 0.0001 to below 1E15, judged on the 15-digit form: 999999999999999.9
  // becomes 1E15, but 0.000099999 needs only five digits and stays 9.9999E-5.
  for (const auto& c : cases) EXPECT_EQ(formatGeneral(c.value), c.text) << c.text;
}

TEST(FormatFixedDecimal, RoundsHalfAwayFromZeroOnDecimalDigits) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.0, "0.00000"},
      {-0.0, "0.00000"},
      {-0.000001, "-0.00000"},
      {0.123455, "0.12346"},
      {-0.123455, "-0.12346"},
      {2.0, "2.00000"},
      {-1.5, "-1.50000"},
      {9999.999995, "10000.00000"},
      {0.000005, "0.00001"},
      {0.0000049, "0.00000"},
      {1.000005, "1.00001"},  // binary value lies just below the half
      {0.999995, "1.00000"},
      {1.23456789e-10, "0.00000"},
      {-1.23456789e-10, "-0.00000"},
      {1e20, "100000000000000000000.00000"},
      {3.14159265, "3.14159"},
  };
  // A nonzero negative keeps its sign even when its digits round away, as -0.000001 shows, while
  // -0.0 loses it.
  for (const auto& c : cases) EXPECT_EQ(formatFixedDecimal(c.value, 5), c.text) << c.text;
}

// The quick test agrees with the full parse wherever it says yes, and says no to what needs one.
TEST(IsPlainDecimal, OnlyWhatParseDoubleTakes) {
  // The && tests whether parseDouble holds a value, not the value itself, so "0" passes.
  for (const char* yes : {"0", "-0.000450", "12.", ".5", "-2633.87684594", "12345678901234567890"})
    EXPECT_TRUE(isPlainDecimal(yes) && parseDouble(yes)) << yes;
  // 400 nines exceed the largest double, about 1.8e308.
  const std::string beyondTheRange(400, '9');
  // "+1", "1e5" and " 1" are numbers parseDouble takes; the quick test leaves them to it. Twenty
  // digits pass above, 21 don't.
  for (std::string_view no :
       {std::string_view(""), std::string_view("-"), std::string_view("."),
        std::string_view("1.2.3"), std::string_view("+1"), std::string_view("1e5"),
        std::string_view(" 1"), std::string_view("********"),
        std::string_view("123456789012345678901"), std::string_view(beyondTheRange)})
    EXPECT_FALSE(isPlainDecimal(no)) << no;
}

}  // namespace
}  // namespace kestrova
