#include "parse/numbers.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "parse/errors.h"
#include "parse/text.h"

namespace kestrova {

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// The decimal digits of a finite, non-zero value's shortest round-trip form, and where the decimal
// point stands: value = 0.d1d2d3... * 10^pointPos (sign aside).
struct Digits {
  std::string digits;
  int pointPos = 0;
};

// Reads the digits and exponent back from scientific notation: 1234.5 prints as 1.2345e+03 and
// gives "12345" with pointPos 4. A negative precision asks for the shortest form, otherwise it is
// the number of digits after the point, whose trailing zeros are dropped at the end. The value
// must be finite, since "inf" has no exponent to find.
Digits shortestDigits(double value, int precision = -1) {
  char buf[64];
  const double a = std::fabs(value);
  const auto res =
      precision < 0
          ? std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific)
          : std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, precision);
  const std::string_view s(buf, static_cast<std::size_t>(res.ptr - buf));
  const auto e = s.find('e');
  Digits d;
  for (char c : s.substr(0, e))
    if (isDigit(c)) d.digits += c;
  int exp10 = 0;
  // from_chars accepts a leading minus but no plus, so a plus is stepped over.
  std::from_chars(s.data() + e + 1 + (s[e + 1] == '+' ? 1 : 0), s.data() + s.size(), exp10);
  // Scientific form has one digit before the point, while pointPos counts from in front of the
  // first digit: 0.05 is 5e-02 and gives -1.
  d.pointPos = exp10 + 1;
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

}  // namespace

std::optional<double> parseDouble(std::string_view text) {
  const std::string_view t = trimmed(text);
  std::size_t i = 0;
  const bool negative = i < t.size() && t[i] == '-';
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
  const std::size_t numberStart = i;
  // Counts digits on both sides of the point together, so ".5" and "5." pass while a lone "." or
  // sign is refused.
  std::size_t digits = 0;
  while (i < t.size() && isDigit(t[i])) ++i, ++digits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && isDigit(t[i])) ++i, ++digits;
  }
  if (digits == 0) return std::nullopt;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
    std::size_t expDigits = 0;
    while (i < t.size() && isDigit(t[i])) ++i, ++expDigits;
    // Without this, from_chars would read "1e" as 1 and stop before the "e".
    if (expDigits == 0) return std::nullopt;
  }
  if (i != t.size()) return std::nullopt;

  // from_chars takes no leading '+' and, in its general form, no trailing point before an
  // exponent ("5.e3"); give it the same value in a form it accepts.
  std::string body(t.substr(numberStart));
  // The zero after the point goes in first, while dot is still its index; a zero in front would
  // shift it. "5.e3" becomes "5.0e3" and ".5" becomes "0.5".
  const auto dot = body.find('.');
  if (dot != std::string::npos && (dot + 1 == body.size() || !isDigit(body[dot + 1])))
    body.insert(body.begin() + static_cast<std::ptrdiff_t>(dot) + 1, '0');
  if (dot == 0) body.insert(body.begin(), '0');
  double v = 0;
  const auto res = std::from_chars(body.data(), body.data() + body.size(), v);
  if (res.ec != std::errc() || res.ptr != body.data() + body.size() || !std::isfinite(v))
    return std::nullopt;
  // The sign was kept out of body and is applied last, so "-0" gives negative zero.
  return negative ? -v : v;
}

std::optional<std::int32_t> parseInt32(std::string_view text) {
  const std::string_view t = trimmed(text);
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  if (i == t.size()) return std::nullopt;
  for (std::size_t k = i; k < t.size(); ++k)
    if (!isDigit(t[k])) return std::nullopt;
  std::int64_t v = 0;
  for (std::size_t k = i; k < t.size(); ++k) {
    v = v * 10 + (t[k] - '0');
    // Stops long digit strings before the 64-bit value can overflow. The bound is one above the
    // maximum because 2147483648 is still valid after a minus; without one, the range check below
    // refuses it.
    if (v > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return std::nullopt;
  }
  if (t[0] == '-') v = -v;
  if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(v);
}

double toDouble(std::string_view text, const std::string& file, std::int64_t line) {
  if (auto v = parseDouble(text)) return *v;
  throw ConversionError(std::string(text), file, line, "a number");
}

std::int32_t toInt32(std::string_view text, const std::string& file, std::int64_t line) {
  if (auto v = parseInt32(text)) return *v;
  throw ConversionError(std::string(text), file, line, "a whole number");
}

std::optional<std::int64_t> roundHalfEven(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  // The default rounding mode rounds an exact half to the even neighbour.
  const double r = std::nearbyint(value);
  // Both bounds are 2^63, which a double holds exactly. The lower one fits in 64 bits and the
  // upper one does not, and converting a value outside the range would be undefined.
  if (r < -9.2233720368547758e18 || r >= 9.2233720368547758e18) return std::nullopt;
  return static_cast<std::int64_t>(r);
}

std::string formatGeneral(double value) {
  if (value == 0 || !std::isfinite(value)) return "0";
  const Digits d = shortestDigits(value, 14);  // 15 significant digits
  std::string out = value < 0 ? "-" : "";
  // Taken from the rounded digits, so a carry can change the notation: 999999999999999.9 rounds up
  // to 1 with exponent 15 and prints as 1E15.
  const int exp10 = d.pointPos - 1;
  if (exp10 >= -4 && exp10 < 15) {
    // 0.00012 has digits "12" and pointPos -3, so three zeros follow the point.
    if (d.pointPos <= 0) {
      out += "0.";
      out.append(static_cast<std::size_t>(-d.pointPos), '0');
      out += d.digits;
    } else if (static_cast<std::size_t>(d.pointPos) >= d.digits.size()) {
      out += d.digits;
      // Zeros fill the places up to the point: 1200 has digits "12" and pointPos 4.
      out.append(static_cast<std::size_t>(d.pointPos) - d.digits.size(), '0');
    } else {
      out += d.digits.substr(0, static_cast<std::size_t>(d.pointPos));
      out += '.';
      out += d.digits.substr(static_cast<std::size_t>(d.pointPos));
    }
    return out;
  }
  out += d.digits[0];
  if (d.digits.size() > 1) {
    out += '.';
    out += d.digits.substr(1);
  }
  out += 'E';
  out += formatInt(exp10);
  return out;
}

std::string formatFixedDecimal(double value, int decimals) {
  std::string out;
  if (value < 0) out += '-';
  // Digits of |value| * 10^decimals, rounded half away from zero on the shortest decimal digits.
  std::string scaled;
  if (value != 0 && std::isfinite(value)) {
    const Digits d = shortestDigits(value);
    // For 0.123455 with 5 decimals pointPos is 0, so five digits stay and the sixth, a 5, rounds
    // 12345 up to 12346. A negative count means less than a tenth of the last place, which leaves
    // zero.
    const int keep = d.pointPos + decimals;  // digits that stay
    if (keep >= static_cast<int>(d.digits.size())) {
      scaled = d.digits + std::string(static_cast<std::size_t>(keep) - d.digits.size(), '0');
    } else if (keep >= 0) {
      scaled = d.digits.substr(0, static_cast<std::size_t>(keep));
      if (d.digits[static_cast<std::size_t>(keep)] >= '5') {
        // Carries through trailing nines: 9.996 with 2 decimals keeps "999", which turns to "000"
        // and gets a leading 1, giving 10.00. With no digit kept, as for 0.005, the inserted 1 is
        // the whole result, 0.01.
        int k = static_cast<int>(scaled.size()) - 1;
        while (k >= 0 && scaled[static_cast<std::size_t>(k)] == '9')
          scaled[static_cast<std::size_t>(k--)] = '0';
        if (k < 0)
          scaled.insert(scaled.begin(), '1');
        else
          ++scaled[static_cast<std::size_t>(k)];
      }
    }
  }
  if (value == 0) out.clear();  // a zero, also -0, has no sign
  const auto first = scaled.find_first_not_of('0');
  scaled = first == std::string::npos ? "" : scaled.substr(first);
  // Pads so that one digit stands before the point: "5" with 2 decimals becomes "005" and prints
  // as 0.05.
  if (scaled.size() < static_cast<std::size_t>(decimals) + 1)
    scaled.insert(0, static_cast<std::size_t>(decimals) + 1 - scaled.size(), '0');
  out += scaled.substr(0, scaled.size() - static_cast<std::size_t>(decimals));
  if (decimals > 0) {
    out += '.';
    out += scaled.substr(scaled.size() - static_cast<std::size_t>(decimals));
  }
  return out;
}

std::string formatInt(std::int64_t value) {
  // The longest 64-bit value takes 20 characters with its minus. to_chars writes no terminator, so
  // the string's end comes from res.ptr.
  char buf[24];
  const auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}

double roundTo8Decimals(double value) {
  const auto r = roundHalfEven(value * 1e8);
  // Scaled by 1e8, magnitudes from about 9.22e10 no longer fit in 64 bits; those, and nan, come
  // back unchanged.
  return r ? static_cast<double>(*r) / 1e8 : value;
}

std::string formatEnergyChangeKcal(double before, double now) {
  // A fall in energy comes out negative: 0.001 hartree lower gives -0.62750947.
  return formatGeneral(roundTo8Decimals((now - before) * kKcalPerMolPerHartree));
}

// False does not mean that the text is no number: a plus sign, blanks or an exponent also fail
// here and still need parseDouble.
bool isPlainDecimal(std::string_view t) {
  if (t.size() > 20) return false;
  std::size_t i = !t.empty() && t[0] == '-' ? 1 : 0;
  bool digit = false, point = false;
  for (; i < t.size(); ++i) {
    if (t[i] >= '0' && t[i] <= '9') {
      digit = true;
    } else if (t[i] == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digit;
}

bool parsePictureSize(std::string_view text, int& width, int& height) {
  const auto x = text.find('x');
  if (x == std::string_view::npos) return false;
  // A side that does not parse becomes 0 and fails the range check below. A second "x" ends up in
  // the height's text and is refused that way. The outputs are written only on success.
  const int w = parseInt32(text.substr(0, x)).value_or(0);
  const int h = parseInt32(text.substr(x + 1)).value_or(0);
  if (w < 1 || h < 1 || w > kMaxPictureSide || h > kMaxPictureSide) return false;
  width = w;
  height = h;
  return true;
}

}  // namespace kestrova
