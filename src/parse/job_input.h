#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

// What a Gaussian log echoes of its first job's input, for an input that runs the job again from
// another geometry:
//
//   %chk=water.chk                          Link 0 lines, each as given
//   %mem=1GB
//   Will use up to    4 processors ...      (Gaussian's own lines between them are not input)
//   ------------------------------------------------------------------
//   #p opt=(calcfc,maxcycles=100) b3lyp/6-31g(d) scrf=(smd,solvent=wat
//   er)                                     the route, wrapped inside a word at 70 characters
//   ------------------------------------------------------------------
//   1/18=20,19=15,38=1/1,3;                 the links the route became
//   ...
//   -----------
//   water opt                               the title, wrapped the same way
//   -----------
//   Symbolic Z-matrix:
//   Charge =  0 Multiplicity = 1
//   O                    -0.20048   0.41613  -0.05544
//   ...                                     the molecule as given, to a blank line
//
//   The following ModRedundant input section has been read:
//   B       1       2 S 100 0.0100          to a blank line
//
// Every line of a log begins with a blank, which is not part of what it echoes.
struct JobInput {
  std::vector<std::string> link0;
  std::string route;  // the route's lines joined exactly: Gaussian breaks them inside words
  std::int64_t routeLine = 0;  // 0: the log echoes no route
  std::string title;
  std::optional<int> charge, multiplicity;
  std::int64_t moleculeLine = 0;  // of "Symbolic Z-matrix:"; 0 when the log does not echo it
  std::vector<std::string> modRedundant;

  // What the echoed molecule holds that Cartesian atoms (symbol, X, Y, Z) do not say: the first
  // line of each kind, 0 for none.
  std::int64_t zMatrixLine = 0;  // a Z-matrix (or variables): atoms placed by references
  std::int64_t frozenLine = 0;   // a freeze flag other than 0 before the coordinates
  std::int64_t taggedLine = 0;   // a label with parameters or a type: C(Iso=13), C-CT, H-Bq
  std::string taggedLabel;
  std::int64_t fragmentLine = 0;  // a charge and multiplicity "in fragment N"
};

// Reads the log up to its first orientation table (or the end of its first job): what comes later
// is no longer the first job's input. Throws FileError.
JobInput readJobInput(const std::string& path);

// What a route asks that an input written from the log cannot give: the words of the route that
// need input sections the log does not reproduce (basis sets or pseudopotentials given in the
// input, ONIOM layers), as texts such as "a basis set given in the input (Gen)".
std::vector<std::string> routeNeeds(std::string_view route);

// The route without the connectivity option of Geom ("geom=connectivity" goes, "geom=(check,
// connectivity)" becomes "geom=check"); nullopt when it has none.
std::optional<std::string> routeWithoutConnectivity(std::string_view route);

// The route or a title on lines of at most `width` characters, broken at blanks (a run of blanks
// becomes one break or one blank). Empty when a word alone is longer than `width`.
std::vector<std::string> wrapAtBlanks(std::string_view text, std::size_t width);

}  // namespace kestrova
