// The number parser and formatters on any text: whatever parses is finite, reads back from every
// format within that format's rounding, and agrees between the integer and the decimal parser.
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "parse/numbers.h"

namespace {

using kestrova::fuzz::require;

// The value rounded to 15 significant digits, through the standard library alone.
double roundedTo15(double v) {
  // Precision 14 counts the digits after the point; with the one before it that makes 15. The
  // longest such text, sign and three-digit exponent included, is 22 characters, so 64 are enough.
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
  double back = 0;
  std::from_chars(buf, r.ptr, back);
  return back;
}

// Reads the text back with parseDouble but compares it with a value from the standard library, so
// an error that formatter and parser share still shows.
void checkGeneral(double v) {
  const std::string g = kestrova::formatGeneral(v);
  const auto back = kestrova::parseDouble(g);
  require(back.has_value(), "general format does not read back: " + g);
  require(*back == roundedTo15(v) || (v == 0 && *back == 0), "general format value: " + g);
  // The notation is judged on the rounded value, not on v: 999999999999999.9 rounds to 1e15 and so
  // must have an exponent, though v itself is below the limit.
  const double a = std::fabs(*back);
  const bool fixed = a == 0 || (a >= 1e-4 && a < 1e15);
  require(fixed == (g.find('E') == std::string::npos), "general format notation: " + g);
  // Exponents carry no plus sign and no leading zero: 1E15 and 1E-5 pass, 1E+15 and 1E-05 do not.
  require(g.find('+') == std::string::npos && g.find("E0") == std::string::npos &&
              g.find("E-0") == std::string::npos,
          "general format exponent: " + g);
  // 1.50 and 1. fail here. A text with an exponent is exempt, since its last digit belongs to the
  // exponent, as in 1.5E20.
  require(g.find('.') == std::string::npos || (g.back() != '0' && g.back() != '.') ||
              g.find('E') != std::string::npos,
          "general format trailing zeros: " + g);
}

void checkFixed(double v, int decimals) {
  const std::string f = kestrova::formatFixedDecimal(v, decimals);
  const auto back = kestrova::parseDouble(f);
  require(back.has_value(), "fixed format does not read back: " + f);
  const double step = std::pow(10.0, -decimals);
  // Allows half a unit of the last decimal, 0.000005 for 5 decimals. The extra 0.0000001 and the
  // term in v absorb the rounding of doubles, which outweighs the step when v is large.
  require(std::fabs(*back - v) <= step * 0.5000001 + std::fabs(v) * 4e-16,
          "fixed format value: " + f);
  const auto dot = f.find('.');
  require(decimals == 0 ? dot == std::string::npos : f.size() - dot - 1 == std::size_t(decimals),
          "fixed format decimals: " + f);
  // The sign follows v, not the rounded text: -0.01 with one decimal must give -0.0, while a
  // negative zero must show no minus.
  require((f[0] == '-') == (v < 0), "fixed format sign: " + f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto d = kestrova::parseDouble(text);
  const auto i = kestrova::parseInt32(text);
  if (d) {
    require(std::isfinite(*d), "a parsed number is not finite");
    checkGeneral(*d);
    for (int decimals : {0, 1, 5, 9}) checkFixed(*d, decimals);
    // A tie such as 2.5 lies exactly 0.5 from its result, hence <=; a value for which no integer
    // is returned is accepted.
    if (const auto r = kestrova::roundHalfEven(*d))
      require(std::fabs(static_cast<double>(*r) - *d) <= 0.5, "rounding to an integer");
  }
  if (i) {
    // Holds one way only: each text read as an integer must also read as a decimal, but 1.5 need
    // not be an integer.
    require(d && *d == *i, "an integer that is not the same number as a decimal");
    // Compares two optionals, so a text that fails to read back is caught as well as a wrong
    // number.
    require(kestrova::parseInt32(kestrova::formatInt(*i)) == i, "integer round trip");
  }
  return 0;
}
