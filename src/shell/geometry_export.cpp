/*
 * Turns molecular geometries, taken from a log or from the main table, into .xyz, .abc or Gaussian
 * input files. A command for one geometry first gets a Frame, either by passing a FrameFinder to
 * the log reader or by building it from StringGrid1, and then hands it to saveGeometry, where the
 * extension of the chosen name decides the format. The export of all frames bypasses that step: it
 * writes each frame as it is read and commits the output at the end. The commands read the working
 * state and the grids but change neither.
 */
#include "shell/geometry_export.h"

#include <cctype>
#include <memory>
#include <vector>

#include "output/abc_writer.h"
#include "output/gjf_writer.h"
#include "output/xyz_writer.h"
#include "parse/errors.h"
#include "parse/job_input.h"
#include "parse/numbers.h"
#include "parse/text.h"
#include "shell/commands.h"

namespace kestrova {

namespace {

// Hands on every frame, or keeps the one `wanted` picks until `done` says no later frame is
// needed.
class FrameFinder : public FrameSink {
 public:
  using Test = std::function<bool(const Frame&)>;
  FrameFinder(Test wanted, Test done) : m_wanted(std::move(wanted)), m_done(std::move(done)) {}
  // The end test comes first, so the frame that ends the search is never kept. A later wanted
  // frame replaces an earlier one, which makes the result the last match before the end.
  void frame(const Frame& f) override {
    if (m_done(f)) {
      m_finished = true;
      return;
    }
    if (m_wanted(f)) m_found = f;
  }
  // True once a frame has met the end test, whether or not a wanted one was found; callers must
  // look at found() for that.
  bool satisfied() const override { return m_finished; }
  std::optional<Frame>& found() { return m_found; }

 private:
  Test m_wanted, m_done;
  bool m_finished = false;
  std::optional<Frame> m_found;
};

// A dot before the last slash belongs to a folder name: "/a.b/run" comes back whole, while
// "/a.b/run.log" gives "/a.b/run".
std::string withoutExtension(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
  return path.substr(0, dot);
}

// Labels count atoms from 1, hence i + 1. The frame holds coordinates as text, so they are
// converted here, with the log's path and the row's own line passed along for a conversion error
// to name.
std::string abcOf(const Frame& frame, const std::string& logPath) {
  ElementSymbolTable symbols;
  FillElementSymbols(symbols);
  std::string out;
  for (std::size_t i = 0; i < frame.atoms.size(); ++i) {
    const FrameAtom& a = frame.atoms[i];
    const std::int64_t line = frame.rowLine(i);
    appendAbcLine(out, atomLabel(symbols, a.atomicNumber, static_cast<long long>(i + 1)),
                  toDouble(a.x, logPath, line), toDouble(a.y, logPath, line),
                  toDouble(a.z, logPath, line));
  }
  return out;
}

// Writes one geometry where the save dialog says, in the format of the name chosen. `source`
// names the geometry in a refusal ("frame 3 of LOG"); `abcText` gives the .abc file.
void saveGeometry(App& app, const std::string& proposed, const std::string& logPath,
                  const Frame& frame, const std::string& source,
                  const std::function<std::string()>& abcText) {
  // The dialog comes before any formatting because the answer picks the format; Cancel or an
  // unknown extension ends the save with nothing written.
  const auto target = app.dialogs.chooseSaveFile({}, proposed);
  if (!target) return;
  const std::optional<GeometryFormat> format = geometryFormatOf(*target);
  if (!format) {
    app.dialogs.message(std::string(kChooseGeometryExtension));
    return;
  }
  std::string text;
  std::vector<std::string> notices;
  switch (*format) {
    case GeometryFormat::Xyz:
      XyzWriter(logPath).append(text, frame);
      break;
    case GeometryFormat::Abc:
      // Called only for .abc, so its number conversions cannot stop a save in another format.
      text = abcText();
      break;
    case GeometryFormat::GaussianInput: {
      RestartInput input = restartInput(logPath, readJobInput(logPath), frame, {});
      // Thrown before saveBytes, so a refused geometry leaves the chosen file untouched.
      if (!input.refusals.empty()) throw Error(refusalMessage(source, input.refusals));
      text = std::move(input.text);
      notices = std::move(input.notices);
      break;
    }
  }
  saveBytes(app, *target, text);
  // Notices follow the write: if saveBytes throws, none are shown.
  for (const std::string& n : notices) app.dialogs.message(n);
}

void saveFrame(App& app, const std::string& log, const Frame& frame) {
  // Frame 3 of "/d/run.log" is proposed as "/d/run_frame_3.xyz".
  saveGeometry(app, withoutExtension(log) + "_frame_" + formatInt(frame.number) + ".xyz", log,
               frame, frameOfLog(frame, log), [&] { return abcOf(frame, log); });
}

// The element of a grid label: its leading letters when they name an element (C1, Cl12), else
// its first letter (CA1 of a residue's alpha carbon); 0 for a label without letters (the log's
// ghost atoms are labelled by their row alone).
std::optional<std::int32_t> elementOfLabel(const ElementSymbolTable& symbols,
                                           std::string_view label) {
  std::size_t n = 0;
  while (n < label.size() && std::isalpha(static_cast<unsigned char>(label[n]))) ++n;
  // Zero is a valid answer here, distinct from nullopt, which gridFrame turns into an error.
  if (n == 0) return 0;
  const auto find = [&symbols](std::string_view letters) -> std::optional<std::int32_t> {
    std::string symbol(letters);
    for (std::size_t k = 0; k < symbol.size(); ++k)
      symbol[k] = static_cast<char>(k == 0 ? std::toupper(static_cast<unsigned char>(symbol[k]))
                                           : std::tolower(static_cast<unsigned char>(symbol[k])));
    // Starts at 1 because 0 is reserved for labels without letters. The letters were brought to
    // the table's spelling first, so "CL" matches "Cl".
    for (std::size_t z = 1; z < symbols.size(); ++z)
      if (symbols[z] == symbol) return static_cast<std::int32_t>(z);
    return std::nullopt;
  };
  // Two letters are tried before one, or Cl12 would be read as carbon. Three or more leading
  // letters go straight to the first letter.
  if (n <= 2)
    if (const auto z = find(label.substr(0, n))) return z;
  return find(label.substr(0, 1));
}

}  // namespace

std::optional<GeometryFormat> geometryFormatOf(std::string_view path) {
  const std::size_t dot = path.find_last_of('.');
  const std::size_t slash = path.find_last_of('/');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
    return std::nullopt;
  // Lower-cased, so "RUN.XYZ" and "run.xyz" choose the same format.
  const std::string ext = lowered(path.substr(dot + 1));
  if (ext == "xyz") return GeometryFormat::Xyz;
  if (ext == "gjf" || ext == "com") return GeometryFormat::GaussianInput;
  if (ext == "abc") return GeometryFormat::Abc;
  return std::nullopt;
}

void ExportChosenCycleGeometry(App& app) {
  const StringGrid& main = app.StringGrid1;
  if (main.kind != TableKind::OptimisationEnergies || !app.state.EnergiesLoaded)
    throw Error(std::string(kNoEnergyTableForCycle));
  const int n = app.Form3.SpinEdit1;
  // A selector value outside the table's rows gives 0, as does a cycle recorded without a
  // geometry; the log is then not read and the message below follows.
  const std::int64_t line = n >= 1 && n < main.rowCount() ? toInt32(main.cell(3, n), {}, n) : 0;
  // Only the table at exactly the recorded line will do; the first one past it ends the search, as
  // the wanted one can no longer come.
  FrameFinder finder([line](const Frame& f) { return f.line == line; },
                     [line](const Frame& f) { return f.line > line; });
  if (line > 0) readFrames(app.state.FileName, OrientationKind::Standard, finder);
  if (!finder.found()) {
    app.dialogs.message(std::string(kNoOrientationForCycle));
    return;
  }
  saveFrame(app, app.state.FileName, *finder.found());
}

void exportStepGeometry(App& app, const std::string& log, std::int64_t line) {
  FrameFinder finder([line](const Frame& f) { return f.line < line; },
                     [line](const Frame& f) { return f.line > line; });
  readFramesOfEitherKind(log, finder);
  if (!finder.found()) {
    app.dialogs.message("There is no complete orientation table before line " + formatInt(line) +
                        " of " + log + ".");
    return;
  }
  saveFrame(app, log, *finder.found());
}

std::optional<Frame> gridFrame(App& app) {
  const auto& s = app.state;
  const StringGrid& g = app.StringGrid1;
  // One grid row is the header. Taking the smaller count keeps the loop below inside the grid.
  const std::int64_t rows = std::min<std::int64_t>(s.AtomCount, g.rowCount() - 1);
  // The empty-cell test catches a table that was cleared: clearing blanks the cells but keeps the
  // row count.
  if (g.kind != TableKind::Coordinates || rows <= 0 || g.cell(2, 1).empty()) {
    app.dialogs.message(std::string(kNoCoordinateTable));
    return std::nullopt;
  }
  // The table as a frame: the texts shown, with the elements their labels name.
  ElementSymbolTable symbols;
  FillElementSymbols(symbols);
  Frame frame;
  for (int i = 1; i <= rows; ++i) {
    const auto z = elementOfLabel(symbols, g.cell(0, i));
    if (!z)
      throw Error("The label \"" + std::string(g.cell(0, i)) + "\" in row " + formatInt(i) +
                  " of the main table names no element.");
    frame.atoms.push_back(
        {*z, std::string(g.cell(1, i)), std::string(g.cell(2, i)), std::string(g.cell(3, i))});
  }
  return frame;
}

void ExportGridGeometry(App& app) {
  const auto& s = app.state;
  const StringGrid& g = app.StringGrid1;
  const std::optional<Frame> frame = gridFrame(app);
  if (!frame) return;
  const auto rows = static_cast<std::int64_t>(frame->atoms.size());
  // The .abc file is the one "Save Cartesian Coordinates with Labels" writes: the labels shown.
  const auto abcText = [&] {
    std::string out;
    for (int i = 1; i <= rows; ++i) {
      double xyz[3];
      for (int c = 1; c <= 3; ++c) xyz[c - 1] = toDouble(g.cell(c, i), {}, i);
      appendAbcLine(out, g.cell(0, i), xyz[0], xyz[1], xyz[2]);
    }
    return out;
  };
  saveGeometry(app, withoutExtension(s.FileName) + ".xyz", s.FileName, *frame,
               "the coordinate table read from " + s.FileName, abcText);
}

void exportAllFrames(App& app, const std::string& log) {
  const auto target = app.dialogs.chooseSaveFile({}, withoutExtension(log) + "_frames.xyz");
  if (!target) return;
  // Checked before the output is opened, so a wrong extension never reaches openOutput.
  if (geometryFormatOf(*target) != GeometryFormat::Xyz) {
    app.dialogs.message(std::string(kAllFramesAsXyz));
    return;
  }
  const std::unique_ptr<Output> out = app.openOutput(*target);
  const XyzWriter writer(log);
  std::string text;
  std::int64_t frames = 0;
  // The finder serves as a plain visitor here: the first test does the writing and returns false
  // so that no frame is stored, and the second never ends the pass. The text buffer is emptied for
  // each frame, so it holds one frame at a time however long the log is.
  FrameFinder all(
      [&](const Frame& f) {
        text.clear();
        writer.append(text, f);
        out->write(text);
        ++frames;
        return false;
      },
      [](const Frame&) { return false; });
  readFramesOfEitherKind(log, all, {}, app.progressFor(0, 1));
  app.dialogs.progressFinished();
  // A log without a frame leaves nothing behind: the file named is not created.
  if (frames == 0) {
    app.dialogs.message("There is no complete orientation table in " + log + ".");
    return;
  }
  // Reached only after the whole log was read; an error during the pass leaves the output
  // uncommitted.
  out->commit();
}

void ExportAllFramesOfLog(App& app) {
  // The log is not made FileName: the plot window's cycles still belong to the log whose
  // energies are loaded.
  const auto& s = app.state;
  // The dialog opens in the last used folder, or in the start folder when none is remembered.
  const auto log = app.dialogs.chooseOpenFile(s.LastDir.empty() ? s.StartDir : s.LastDir);
  if (log) exportAllFrames(app, *log);
}

void ExportAllFramesOfLoadedLog(App& app) {
  if (!app.state.EnergiesLoaded) {
    app.dialogs.message(std::string(kNoEnergiesForPlot));
    return;
  }
  exportAllFrames(app, app.state.FileName);
}

}  // namespace kestrova
