/*
 * Turns frames into XYZ blocks: the atom count, a comment line, then one line per atom. XyzWriter
 * fills its symbol table once and uses it for every frame. frameAtomSymbol and appendAtomLine
 * stand outside the class so that other writers can produce the same atom lines.
 */
#include "output/xyz_writer.h"

#include <string_view>

#include "parse/errors.h"
#include "parse/numbers.h"

namespace kestrova {

namespace {

constexpr std::size_t kSymbolWidth = 2;
constexpr std::size_t kCoordinateWidth = 14;

void appendRightAligned(std::string& out, std::string_view text) {
  // An eight-character 0.119630 gets six blanks to fill 14 columns; a text of 14 characters or
  // more gets one, so neighbouring numbers never touch.
  out.append(text.size() < kCoordinateWidth ? kCoordinateWidth - text.size() : 1, ' ');
  out.append(text);
}

}  // namespace

std::string_view frameAtomSymbol(const ElementSymbolTable& symbols, const std::string& logPath,
                                 const Frame& frame, std::size_t i) {
  const FrameAtom& atom = frame.atoms[i];
  if (atom.atomicNumber <= 0) return "X";
  const auto z = static_cast<std::size_t>(atom.atomicNumber);
  // Checks the table's size before indexing it, and treats an empty entry as a number without a
  // symbol.
  if (z >= symbols.size() || symbols[z].empty())
    throw ConversionError(formatInt(atom.atomicNumber), logPath, frame.rowLine(i),
                          "the atomic number of an element with a symbol (1 to 112)");
  return symbols[z];
}

void appendAtomLine(std::string& out, std::string_view symbol, const FrameAtom& atom) {
  out.append(symbol);
  // A one-letter symbol gets a blank, so its coordinates line up with those after a two-letter
  // one.
  if (symbol.size() < kSymbolWidth) out.append(kSymbolWidth - symbol.size(), ' ');
  appendRightAligned(out, atom.x);
  appendRightAligned(out, atom.y);
  appendRightAligned(out, atom.z);
  out.append("\n");
}

XyzWriter::XyzWriter(std::string logPath) : m_logPath(std::move(logPath)) {
  FillElementSymbols(m_symbols);
}

void XyzWriter::append(std::string& out, const Frame& frame, std::string_view properties) const {
  out.append(formatInt(static_cast<std::int64_t>(frame.atoms.size()))).append("\n");
  if (frame.number > 0) {
    out.append("frame=").append(formatInt(frame.number));
    if (frame.energy) out.append(" scf_energy_hartree=").append(*frame.energy);
    out.append(" orientation=").append(orientationName(frame.kind));
    out.append(" line=").append(formatInt(frame.line)).append(" ");
  }
  // Each part before the column description ends with its own blank, so parts can be left out
  // without joining two pairs.
  if (!properties.empty()) out.append(properties).append(" ");
  out.append("Properties=species:S:1:pos:R:3\n");
  for (std::size_t i = 0; i < frame.atoms.size(); ++i)
    appendAtomLine(out, frameAtomSymbol(m_symbols, m_logPath, frame, i), frame.atoms[i]);
}

}  // namespace kestrova
