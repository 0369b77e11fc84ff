#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "parse/frames.h"
#include "shell/app.h"

namespace kestrova {

// Geometries written for other programs, in the format the chosen file name's extension names:
// .xyz (XYZ with the frame's properties on its comment line), .gjf or .com (a Gaussian input that
// runs the log's first job again from the geometry) or .abc (labelled Cartesian coordinates). The
// extension is read without regard to case.
enum class GeometryFormat { Xyz, GaussianInput, Abc };
std::optional<GeometryFormat> geometryFormatOf(std::string_view path);

inline constexpr std::string_view kChooseGeometryExtension =
    "The format follows the file name: choose a name ending in .xyz, .gjf, .com or .abc.";
inline constexpr std::string_view kAllFramesAsXyz =
    "All frames go into one XYZ file, one after another: choose a name ending in .xyz.";
inline constexpr std::string_view kNoCoordinateTable =
    "The main table holds no coordinates: read a geometry first.";

// "Export geometry..." of the plot window: the frame of the cycle chosen in the selector, the
// "Standard orientation:" table the energy table records for it.
void ExportChosenCycleGeometry(App& app);

// "Export geometry..." of the main window: the coordinate table of the main grid. Its XYZ element
// symbols come from the labels (C1 is carbon); a Gaussian input takes the first job of the log
// the table was read from.
void ExportGridGeometry(App& app);

// The coordinate table of the main grid as a frame, each atom's element the one its label names
// (C1 is carbon); none, after the message that there is no coordinate table, when the grid holds
// none. Throws Error for a label that names no element.
std::optional<Frame> gridFrame(App& app);

// "Export all frames..." of the main window: asks for a log, then writes all its frames.
void ExportAllFramesOfLog(App& app);

// "Export all frames..." of the plot window: all frames of the log whose energies are loaded.
void ExportAllFramesOfLoadedLog(App& app);

// The geometry at which the step whose "Converged?" table has its heading on line `line` of `log`
// was computed: the last frame before that line. Nothing is asked or written (after a message)
// when there is none.
void exportStepGeometry(App& app, const std::string& log, std::int64_t line);

// Every frame of `log` into one XYZ file, written as the log is read.
void exportAllFrames(App& app, const std::string& log);

}  // namespace kestrova
