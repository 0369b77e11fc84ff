/*
 * Builds atom labels from a table of element symbols indexed by atomic number; the table must be
 * filled before labels are made, or they come out as bare row numbers.
 */
#include "parse/elements.h"

#include <string_view>

#include "parse/numbers.h"

namespace kestrova {

namespace {

// Elements 110 to 112 keep the three-letter systematic symbols that the labels have always used.
constexpr std::string_view kSymbols[] = {
    "H",  "He", "Li", "Be", "B",  "C",  "N",  "O",  "F",  "Ne", "Na", "Mg",  "Al",  "Si",
    "P",  "S",  "Cl", "Ar", "K",  "Ca", "Sc", "Ti", "V",  "Cr", "Mn", "Fe",  "Co",  "Ni",
    "Cu", "Zn", "Ga", "Ge", "As", "Se", "Br", "Kr", "Rb", "Sr", "Y",  "Zr",  "Nb",  "Mo",
    "Tc", "Ru", "Rh", "Pd", "Ag", "Cd", "In", "Sn", "Sb", "Te", "I",  "Xe",  "Cs",  "Ba",
    "La", "Ce", "Pr", "Nd", "Pm", "Sm", "Eu", "Gd", "Tb", "Dy", "Ho", "Er",  "Tm",  "Yb",
    "Lu", "Hf", "Ta", "W",  "Re", "Os", "Ir", "Pt", "Au", "Hg", "Tl", "Pb",  "Bi",  "Po",
    "At", "Rn", "Fr", "Ra", "Ac", "Th", "Pa", "U",  "Np", "Pu", "Am", "Cm",  "Bk",  "Cf",
    "Es", "Fm", "Md", "No", "Lr", "Rf", "Db", "Sg", "Bh", "Hs", "Mt", "Uun", "Uuu", "Uub"};
// A symbol dropped from the list would shift the later elements by one; the count stops the build.
static_assert(std::size(kSymbols) == 112);

}  // namespace

void FillElementSymbols(ElementSymbolTable& ElementSymbols) {
  // The list counts from 0 and the table from 1: "C", at index 5, goes to entry 6. Entry 0 is not
  // written.
  for (std::size_t z = 1; z <= std::size(kSymbols); ++z) ElementSymbols[z] = kSymbols[z - 1];
}

std::string atomLabel(const ElementSymbolTable& ElementSymbols, long long atomicNumber,
                      long long row) {
  std::string label;
  // Testing the signed value first keeps a negative number from becoming a huge index. Numbers 113
  // to 120 pass the test but add an empty symbol, so 115 in row 7 gives "7".
  if (atomicNumber >= 1 && atomicNumber < static_cast<long long>(ElementSymbols.size()))
    label = ElementSymbols[static_cast<std::size_t>(atomicNumber)];
  return label + formatInt(row);
}

}  // namespace kestrova
