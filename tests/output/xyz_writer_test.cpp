#include "output/xyz_writer.h"

#include <gtest/gtest.h>

namespace kestrova {
namespace {

Frame frame(std::int64_t number, std::vector<FrameAtom> atoms) {
  Frame f;
  f.number = number;
  f.line = 120;
  f.atoms = std::move(atoms);
  return f;
}

// Frames written one after another make one multi-frame file: the count, the comment line of
// key=value pairs (no energy pair for a frame without one), then the atoms with the log's own
// coordinate texts right-aligned; ghost (0) and dummy (-1) atoms as X, two-letter and
// three-letter symbols, a text longer than its column after one blank.
TEST(XyzWriter, FramesOneAfterAnother) {
  const XyzWriter writer("/logs/a.log");
  std::string out;
  Frame first = frame(1, {{8, "0.000000", "0.000000", "0.119262"},
                          {1, "0.000000", "0.763239", "-0.477047"},
                          {0, ".000000", "-.763239", "-0.477047"}});
  first.energy = "-76.4089298";
  writer.append(out, first);
  Frame second = frame(2, {{-1, "1.000000", "0.000000", "-1234567.1234567"},
                           {26, "-10.000000", "0.1", "0"},
                           {112, "0.000000", "0.000000", "0.000000"}});
  second.kind = OrientationKind::Input;
  second.line = 7;
  writer.append(out, second);
  EXPECT_EQ(out,
            "3\n"
            "frame=1 scf_energy_hartree=-76.4089298 orientation=standard line=120 "
            "Properties=species:S:1:pos:R:3\n"
            "O       0.000000      0.000000      0.119262\n"
            "H       0.000000      0.763239     -0.477047\n"
            "X        .000000      -.763239     -0.477047\n"
            "3\n"
            "frame=2 orientation=input line=7 Properties=species:S:1:pos:R:3\n"
            "X       1.000000      0.000000 -1234567.1234567\n"
            "Fe    -10.000000           0.1             0\n"
            "Uub      0.000000      0.000000      0.000000\n");
}

// An atomic number without an element symbol cannot be written: the error names its row.
TEST(XyzWriter, AnAtomicNumberWithoutASymbolIsAnError) {
  const XyzWriter writer("/logs/a.log");
  for (const std::int32_t z : {113, 121, 2147483647}) {
    std::string out;
    try {
      writer.append(out, frame(1, {{1, "0.0", "0.0", "0.0"}, {z, "0.0", "0.0", "0.0"}}));
      ADD_FAILURE() << z;
    } catch (const ConversionError& e) {
      EXPECT_EQ(e.what(), "Cannot read \"" + std::to_string(z) +
                              "\" as the atomic number of an element with a symbol (1 to 112) "
                              "in /logs/a.log, line 126.");
    }
  }
}

}  // namespace
}  // namespace kestrova
