#include "output/xyz_writer.h"

#include <string_view>

#include "parse/errors.h"
#include "parse/numbers.h"

namespace kestrova {

namespace {

// Columns of an atom line: the symbol left-aligned, each coordinate right-aligned; a text longer
// than its column is written whole, after one blank.
constexpr std::size_t kSymbolWidth = 2;
constexpr std::size_t kCoordinateWidth = 14;

void appendRightAligned(std::string& out, std::string_view text) {
  out.append(text.size() < kCoordinateWidth ? kCoordinateWidth - text.size() : 1, ' ');
  out.append(text);
}

}  // namespace

XyzWriter::XyzWriter(std::string logPath) : m_logPath(std::move(logPath)) {
  FillElementSymbols(m_symbols);
}

void XyzWriter::append(std::string& out, const Frame& frame) const {
  out.append(formatInt(static_cast<std::int64_t>(frame.atoms.size()))).append("\n");
  out.append("frame=").append(formatInt(frame.number));
  if (frame.energy) out.append(" scf_energy_hartree=").append(*frame.energy);
  out.append(" orientation=").append(orientationName(frame.kind));
  out.append(" line=").append(formatInt(frame.line));
  out.append(" Properties=species:S:1:pos:R:3\n");
  for (std::size_t i = 0; i < frame.atoms.size(); ++i) {
    const FrameAtom& atom = frame.atoms[i];
    std::string_view symbol = "X";
    if (atom.atomicNumber > 0) {
      const auto z = static_cast<std::size_t>(atom.atomicNumber);
      if (z >= m_symbols.size() || m_symbols[z].empty())
        throw ConversionError(formatInt(atom.atomicNumber), m_logPath, frame.rowLine(i),
                              "the atomic number of an element with a symbol (1 to 112)");
      symbol = m_symbols[z];
    }
    out.append(symbol);
    if (symbol.size() < kSymbolWidth) out.append(kSymbolWidth - symbol.size(), ' ');
    appendRightAligned(out, atom.x);
    appendRightAligned(out, atom.y);
    appendRightAligned(out, atom.z);
    out.append("\n");
  }
}

}  // namespace kestrova
