#pragma once

#include <array>
#include <string>

namespace kestrova {

// Element symbols by atomic number: entries 1 to 112 hold the symbols, 113 to 120 stay empty.
using ElementSymbolTable = std::array<std::string, 121>;

void FillElementSymbols(ElementSymbolTable& ElementSymbols);

// The symbol of an atomic number followed by the row number (C1, H12). An atomic number without a
// symbol (outside 1..112) gives the row number alone.
std::string atomLabel(const ElementSymbolTable& ElementSymbols, long long atomicNumber,
                      long long row);

}  // namespace kestrova
