/*
 * Compares whole strings to check fixed-width number fields and the CR LF lines made from them, so
 * that one blank out of place fails.
 */
#include "output/abc_writer.h"

#include <gtest/gtest.h>

namespace kestrova {
namespace {

TEST(AbcNumberField, FiveDecimalsRightAlignedInTen) {
  // Ten is the least width, not a limit: 10000.0 takes eleven characters. -0.0 loses its sign, but
  // -0.000001 keeps it when rounded to zero.
  const struct {
    double value;
    const char* field;
  } cases[] = {
      {0.0, "   0.00000"},        {-1.5, "  -1.50000"},       {0.123455, "   0.12346"},
      {9999.99999, "9999.99999"}, {-999.99999, "-999.99999"}, {10000.0, "10000.00000"},
      {-1000.0, "-1000.00000"},   {-0.000001, "  -0.00000"},  {-0.0, "   0.00000"},
  };
  for (const auto& c : cases) EXPECT_EQ(abcNumberField(c.value), c.field) << c.field;
}

TEST(AbcLine, LabelUnpaddedThenOneBlankBeforeEachField) {
  std::string out;
  appendAbcLine(out, "C1", 0, -1.5, 0.123455);
  appendAbcLine(out, "Label(long)", 12345.6, 0, 0);
  EXPECT_EQ(out,
            "C1    0.00000   -1.50000    0.12346\r\n"
            "Label(long) 12345.60000    0.00000    0.00000\r\n");
}

}  // namespace
}  // namespace kestrova
