/*
 * Holds the steps that commands share: starting up, choosing an input file, remembering its
 * folder, saving bytes and reporting failures. StartUp reads the last folder from "dirinfo" in
 * StartDir; ChooseInputFile starts its dialog there and has the new folder written back.
 * runCommand wraps a command and turns its exceptions into error dialogs, so the functions here
 * can simply throw.
 */
#include "shell/app.h"

#include <unistd.h>

#include <new>

#include "output/atomic_file.h"
#include "parse/errors.h"
#include "parse/text.h"

namespace kestrova {

App::App(Dialogs& dialogs, Environment environment)
    : dialogs(dialogs),
      environment(environment),
      openOutput([](const std::string& path) { return std::make_unique<AtomicFile>(path); }) {}

// commit comes last: if write throws, it is not reached.
void saveBytes(App& app, const std::string& target, std::string_view bytes) {
  const std::unique_ptr<Output> out = app.openOutput(target);
  out->write(bytes);
  out->commit();
}

// Reports progress in thousandths over all passes: pass 1 of 2 (counted from 0), half done, gives
// (1 + 0.5) * 1000 / 2 = 750. The cap at 1.0 keeps a pass out of the next one's share. The
// returned function holds `this`, so the App must outlive it.
ProgressFn App::progressFor(int pass, int passes) {
  return [this, pass, passes](std::uint64_t done, std::uint64_t total) {
    if (total == 0 || passes <= 0) return;
    const double part = std::min(1.0, static_cast<double>(done) / static_cast<double>(total));
    dialogs.progress(static_cast<int>((pass + part) * 1000.0 / passes));
  };
}

std::string joinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

void StartUp(App& app, const std::string& startDir) {
  auto& s = app.state;
  s.EnergiesLoaded = false;
  s.MainHeightFitted = false;
  s.PlotHeightFitted = false;
  s.StartDir = startDir;
  if (app.environment.followChosenFolder) (void)::chdir(s.StartDir.c_str());
  // Cleared before the file is read, so without a usable "dirinfo" ChooseInputFile falls back to
  // StartDir.
  s.LastDir.clear();
  if (!app.environment.rememberFolder) return;
  // A "dirinfo" that cannot be read is treated as absent: the first choice rewrites it.
  try {
    LineReader reader(joinPath(s.StartDir, "dirinfo"));
    std::string_view first;
    if (reader.next(first)) s.LastDir.assign(first);
  } catch (const FileError&) {
  }
}

bool ChooseInputFile(App& app) {
  auto& s = app.state;
  const std::string initial = s.LastDir.empty() ? s.StartDir : s.LastDir;
  const auto chosen = app.dialogs.chooseOpenFile(initial);
  // A cancelled dialog leaves FileName and LastDir as they were.
  if (!chosen) return false;
  s.FileName = *chosen;
  RememberFolderOfFileName(app);
  return true;
}

void RememberFolderOfFileName(App& app) {
  auto& s = app.state;
  s.LastDir = folderOf(s.FileName);
  if (app.environment.followChosenFolder) (void)::chdir(s.LastDir.c_str());
  SaveLastDir(app);
}

void SaveLastDir(App& app) {
  if (!app.environment.rememberFolder) return;
  writeFileAtomically(joinPath(app.state.StartDir, "dirinfo"), app.state.LastDir + "\r\n");
}

void ClearStringGrid1Click(App& app) {
  app.StringGrid1.clear();
}

void ShowZmatrix1Click(App& app) {
  app.ZmatrixVisible = !app.ZmatrixVisible;
}

// Nothing is rolled back: what the command changed before it threw stays changed. After a failure
// progressFinished runs twice, once before the error dialog and once at the end, so it must bear a
// second call.
bool runCommand(App& app, const std::function<void(App&)>& command) {
  bool ok = false;
  try {
    command(app);
    ok = true;
  } catch (const Error& e) {
    app.dialogs.progressFinished();
    app.dialogs.error(e.what());
  } catch (const std::bad_alloc&) {
    app.dialogs.progressFinished();
    app.dialogs.error("There is not enough memory to finish this command.");
  } catch (const std::exception& e) {
    app.dialogs.progressFinished();
    app.dialogs.error(std::string("The command stopped: ") + e.what());
  }
  app.dialogs.progressFinished();
  return ok;
}

}  // namespace kestrova
