#pragma once

#include <functional>
#include <memory>
#include <string>

#include "output/output.h"

#include "parse/line_reader.h"
#include "shell/dialogs.h"
#include "shell/plot_window_state.h"
#include "shell/string_grid.h"
#include "shell/window_geometry.h"
#include "shell/working_state.h"

namespace kestrova {

// What a command may do to the world beyond its own files. The window follows the chosen folder
// and remembers it in "dirinfo"; the command-line tool does neither, so that a one-shot run leaves
// no trace and relative paths keep their meaning.
struct Environment {
  bool rememberFolder = true;      // write "dirinfo" in the start folder
  bool followChosenFolder = true;  // make the chosen file's folder the current directory
};

// The working state, the two grids of the main window and the seams to the person and the world.
class App {
 public:
  explicit App(Dialogs& dialogs, Environment environment = {});

  WorkingState state;
  StringGrid StringGrid1{5, 5};  // coordinate and energy tables
  StringGrid StringGrid2{4, 5};  // the Z-matrix
  bool ZmatrixVisible = false;   // StringGrid2 covers StringGrid1 while visible

  // The plot window's selector and table.
  PlotWindowState Form3;
  // The window's sizes; none without a window.
  WindowGeometry* geometry = nullptr;

  Dialogs& dialogs;
  Environment environment;

  // Opens what a save dialog's answer names for writing: in the window the file, replaced whole
  // or not at all (AtomicFile); the command-line tool puts its own output here.
  std::function<std::unique_ptr<Output>(const std::string& path)> openOutput;

  // Progress of pass `pass` (from 0) of `passes` over one file, reported to the dialogs.
  ProgressFn progressFor(int pass, int passes);
};

using Command = void (*)(App&);

// Sets StartDir to the given folder (the one current at launch) and reads LastDir from the first
// line of its "dirinfo".
void StartUp(App& app, const std::string& startDir);

// The file choice that begins every reading command: true when a file was chosen. On a choice,
// FileName, LastDir, the current directory and "dirinfo" change; on Cancel nothing does.
bool ChooseInputFile(App& app);

// Writes LastDir as the one line of StartDir/dirinfo.
void SaveLastDir(App& app);

// Sets LastDir to the folder of FileName, follows it and remembers it, as the savers do.
void RememberFolderOfFileName(App& app);

// Empties every cell of StringGrid1, header row included; sizes are kept.
void ClearStringGrid1Click(App& app);

// Shows StringGrid2 when hidden, hides it when shown.
void ShowZmatrix1Click(App& app);

// Writes the whole of `bytes` where a save dialog's answer `target` says.
void saveBytes(App& app, const std::string& target, std::string_view bytes);

// Runs a command to its end: an error it raises ends it with one error box, and what it had
// changed stays changed. Returns false when it ended with an error.
bool runCommand(App& app, const std::function<void(App&)>& command);

// A path in a folder, with one separator between them.
std::string joinPath(const std::string& folder, const std::string& name);

}  // namespace kestrova
