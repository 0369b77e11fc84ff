#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrova {

// Numbers in files and grid cells, always with a decimal point, whatever the user's locale: the
// programs that write them always use a point. Nothing here goes through the C locale.

// Blanks or control characters, an optional sign, digits with an optional decimal point (".5" and
// "5." included), an optional exponent (E or e, optional sign, digits), blanks. Nothing else: no D
// exponent, no inf or nan, no hexadecimal, no comma. A value beyond the double range is refused.
std::optional<double> parseDouble(std::string_view text);

// An optional minus, then digits with at most one point among them, at most 20 bytes: nearly every
// value of a log's tables, and always a number parseDouble takes (it cannot leave the range of a
// double), which then needs no full parse to be known as one.
bool isPlainDecimal(std::string_view text);

// Blanks, an optional sign, decimal digits, blanks; within 32 bits.
std::optional<std::int32_t> parseInt32(std::string_view text);

// Pixels on each side of a picture at most: a larger one would only take memory.
inline constexpr int kMaxPictureSide = 8192;
// A picture's size written "WxH", each side 1 to kMaxPictureSide pixels; false for anything else.
bool parsePictureSize(std::string_view text, int& width, int& height);

// As above, but a failure throws ConversionError naming the text, the file and the line.
double toDouble(std::string_view text, const std::string& file = {}, std::int64_t line = 0);
std::int32_t toInt32(std::string_view text, const std::string& file = {}, std::int64_t line = 0);

// Floating point to integer: to the nearest integer, an exact half to the even neighbour.
// nullopt when the value does not fit in 64 bits.
std::optional<std::int64_t> roundHalfEven(double value);

// The general number format of the grids: rounded to 15 significant digits, shortest form, fixed
// notation for 0 and for magnitudes from 1E-4 up to (not including) 1E15, else scientific with a
// capital E and no leading zeros or plus sign in the exponent (5E-5, 1.5E-7). Negative zero is 0.
std::string formatGeneral(double value);

// A value with exactly `decimals` decimals, rounded half away from zero on the value's shortest
// decimal digits (those that read back as the same double), not on its binary value: 0.123455
// gives 0.12346 with 5 decimals. A value below zero keeps its minus sign even when it rounds to
// zero; a zero, negative or not, has none.
std::string formatFixedDecimal(double value, int decimals);

// Integers in decimal, locale-free.
std::string formatInt(std::int64_t value);

// kcal/mol per hartree.
inline constexpr double kKcalPerMolPerHartree = 627.509474;

// A value rounded to 8 decimals, an exact half to the even neighbour. A value too large for that
// has no digits below 1E-8 left to round.
double roundTo8Decimals(double value);

// The change from `before` to `now` (hartree) in kcal/mol, rounded to 8 decimals, in the general
// number format: what the energy table shows between two cycles.
std::string formatEnergyChangeKcal(double before, double now);

}  // namespace kestrova
