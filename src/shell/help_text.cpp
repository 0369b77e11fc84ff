/*
 * Holds the wording of the help window as a table of lines that is built once and handed out by
 * reference; HelpWindow joins the entries with newline characters and puts the result into its
 * text box.
 */
#include "shell/help_text.h"

namespace kestrova {

// The reference stays valid until the program ends, because the vector is a static local built on
// the first call. Callers share that one table and cannot change it through the const reference.
const std::vector<std::string>& helpLines() {
  // A comma ends an entry, while neighbouring literals without a comma are joined by the compiler:
  // the pieces ending in "for further " and "use. " make one line. A comma lost in an edit
  // therefore merges two lines without a compile error.
  static const std::vector<std::string> lines = {
      "Tools for Kestrova",
      "<<2020-04-27>> built from C++20 sources with the Qt 6 Widgets toolkit",
      "",
      "Coverting Coordinates Files",
      "",
      "Reading Gaussian03/09/16 Output files.",
      "",
      "Picking up the SCF-Done Energies during the optimization, although there is no meaning in ",
      "chemical viewpoints. However, this allows you to quickly monitor whether the optimization ",
      "procedures are going ok or not. These energies can also be viewed graphically. Can extract ",
      "the final atomic coordinates in a cartesian format and save them as a file for further "
      "use. ",
      "",
      "This tool can extract the final coordinates in Z-matrix format and save them in a Gaussian ",
      "input format file in the Z-matrix format.",
      "",
      "===========================================",
      "Kestrova: tools for Gaussian optimisations and scans",
      "Questions, problems and wishes: please report them on the",
      "project's issue tracker, with the log or structure file that",
      "shows the problem where you are free to share it.",
      "Every report helps to make the numbers more trustworthy.",
      "===========================================",
      "",
      "2017/06/14 Window treatments and font sizes readjusted.",
      "2017/07/18 Pontential energy graphic display mode revised.",
      "2017/12/02 Pontential energy graphic display routine further revised.",
      "2020/02/09 Program rebuilt, with some changes to the window treatments.",
      "2020/02/15 Revisions were further made with regard to the window display routines.",
      "2020/02/22 Potential variation energy picking routine largely revised.",
      "2020/04/27 Cartesian coordinate saving routine revised to avoid writing integer values "
      "without a dot for ",
      "each value ",
      "",
  };
  return lines;
}

}  // namespace kestrova
