#pragma once

#include <string>

#include "parse/elements.h"
#include "parse/frames.h"

namespace kestrova {

// Frames as XYZ text, one block per frame, so that frames appended one after another make a
// multi-frame XYZ file:
//
//   3
//   frame=2 scf_energy_hartree=-76.4105021845 orientation=standard line=14 Properties=...
//   O       0.000000      0.000000      0.119630
//   H       0.000000      0.761220     -0.478520
//   H       0.000000     -0.761220     -0.478520
//
// The comment line holds key=value pairs in the extended-XYZ manner, which readers of that
// format take as the frame's properties: the frame's number, its SCF energy in hartree as the
// log prints it (left out when the frame has none), the kind of orientation table, the line of
// the table's heading, and the meaning of the columns (Properties=species:S:1:pos:R:3); a geometry
// that is no frame of a log (numbered 0: a table of the main window) has only the last. An atom
// line is the element symbol ("X" for a ghost or dummy atom, atomic number 0 or below), then X, Y
// and Z in angstrom as the log prints them, right-aligned. Lines end in LF.
// The element symbol of atom i of the frame ("X" for a ghost or dummy atom). Throws
// ConversionError naming the row of an atomic number that has no symbol (above 112).
std::string_view frameAtomSymbol(const ElementSymbolTable& symbols, const std::string& logPath,
                                 const Frame& frame, std::size_t i);

// One atom line as an XYZ file and a Gaussian input both read it: the symbol, then X, Y and Z as
// the log prints them, right-aligned; a text longer than its column is written whole after one
// blank.
void appendAtomLine(std::string& out, std::string_view symbol, const FrameAtom& atom);

class XyzWriter {
 public:
  // `logPath` names the log in messages.
  explicit XyzWriter(std::string logPath);

  // Appends the frame to `out`. Throws ConversionError naming the row of an atomic number that
  // has no element symbol (above 112).
  // `properties` (such as "scan_point=3") go on the comment line before the columns' meaning.
  void append(std::string& out, const Frame& frame, std::string_view properties = {}) const;

 private:
  std::string m_logPath;
  ElementSymbolTable m_symbols;
};

}  // namespace kestrova
