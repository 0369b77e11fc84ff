/*
 * Describes the main window's menu as data, so that the window can build it in one loop.
 * MainWindow::buildMenu walks the table in order, adds each entry to the menu its place selects,
 * and connects it either to a command that runs on the App or to something the window does itself.
 * Nothing is called here; the table only stores function pointers for later clicks.
 */
#include "shell/menu.h"

#include "shell/commands.h"

namespace kestrova {

// Captions and names are string_views onto string literals, which live as long as the program. A
// view onto a temporary string would dangle as soon as the table was built.
const std::vector<MenuEntry>& mainMenu() {
  using P = MenuPlace;
  using W = WindowAction;
  // Apart from separators, an entry with W::None needs a command, since MainWindow::run ignores a
  // null one; with another window action buildMenu never uses the command, hence nullptr. Names
  // must stay unique: they are the keys under which the window stores its actions, and a second
  // entry of the same name would replace the first in that lookup.
  static const std::vector<MenuEntry> menu = {
      {P::File,
       "Extract the Final Cartesian Coordinates from a Gaussian Log (out) file in the Optimization",
       "Rea1", Rea1Click, W::None, true},
      {P::File,
       "Extract the Final Z-matrix Coordinates from a Gaussian Log (out) file in the Optimization",
       "ExtracttheFinalZmatrixCoordinatesfromaGaussianLogoutfile1",
       ExtracttheFinalZmatrixCoordinatesfromaGaussianLogoutfile1Click, W::None, true},
      {P::File,
       "Convert Numerical Z-Matrix Data (Gausview *.gjf) into Z-Matrix Coordinates (Rn=,An=,Dn=)",
       "ConvertingZMatrixCoordinatesfromGausviewforfurtheroptimization1",
       ConvertingZMatrixCoordinatesfromGausviewforfurtheroptimization1Click, W::None, true},
      {P::File, "Read Standard Cartesian Coordinates", "ReadABCstandardcartesian1",
       ReadABCstandardcartesian1Click, W::None, true},
      {P::File, "", "", nullptr, W::None, true},
      {P::File, "Read Cartesian Coordinates from *.CSF (Cache)", "ReadCSFCache1",
       ReadCSFCache1Click, W::None, true},
      {P::File, "Read Cartesian Coordinates from *.PDB (Spartan)", "ReadPDBSpartan1",
       ReadPDBSpartan1Click, W::None, true},
      {P::File, "Read Cartesian Coordinates from *.ENT; *.PDB (Mercury 1.3)",
       "ReadCartesianCoordinatesfromENTPDBMercury131",
       ReadCartesianCoordinatesfromENTPDBMercury131Click, W::None, true},
      {P::File, "Pick up the Changes in Potential Energy During the Optimization",
       "ReadGaussianOptLogforPotentialSurface1", ReadGaussianOptLogforPotentialSurface1Click,
       W::None, true},
      {P::File, "Pick up the Energy at each local minimum obtained from SCAN", "EnergiesFromSCAN",
       EnergiesFromSCANClick, W::None, true},
      {P::File, "", "", nullptr, W::None, true},
      {P::File, "Save Cartesian Coordinates with Labels", "SaveABCwithLabels1",
       SaveABCwithLabels1Click, W::None, true},
      {P::File, "Save Potential Energy Surface During the Optimization",
       "SavePotentialEnergySurfaceDuringtheOptimization1",
       SavePotentialEnergySurfaceDuringtheOptimization1Click, W::None, true},
      {P::File, "", "", nullptr, W::None, true},
      {P::File, "Exit", "Exit1", nullptr, W::Exit, true},
      {P::Option, "Energy Change during the Optimization", "PlotthePotentialEnergySurface1",
       nullptr, W::Plot, true},
      {P::Bar, "Help", "Help1", nullptr, W::Help, true},
      {P::Bar, "ShowZmatrix", "ShowZmatrix1", ShowZmatrix1Click, W::None, true},
  };
  return menu;
}

}  // namespace kestrova
