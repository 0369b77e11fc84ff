#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "parse/errors.h"
#include "parse/forward_scan.h"
#include "parse/line_reader.h"
#include "parse/split_fields.h"

namespace kestrova {

// The geometries of a Gaussian log, one frame per complete orientation table, each with the SCF
// energy computed at it.
//
// Gaussian prints the geometries it works on as orientation tables:
//
//                          Input orientation:
//  ---------------------------------------------------------------------
//  Center     Atomic      Atomic             Coordinates (Angstroms)
//  Number     Number       Type             X           Y           Z
//  ---------------------------------------------------------------------
//       1          6           0        0.000000    0.000000    0.000000
//  ...
//  ---------------------------------------------------------------------
//
// in the axes of the input; and, unless the job runs without symmetry (nosymm), the same geometry
// in Gaussian's standard axes as a "Standard orientation:" table (some logs print only that one).
// Old Gaussian 03 logs leave out the "Atomic Type" column. The table's rows
// are read as the last-table reader reads them: the four lines after the heading are passed over,
// the fifth is always an atom row, and the rows end at the first later line that begins with
// " -----".

enum class OrientationKind { Standard, Input };

// "Standard orientation:" or "Input orientation:".
std::string_view orientationHeading(OrientationKind kind);
// "standard" or "input".
std::string_view orientationName(OrientationKind kind);

// One atom row: its atomic number and its coordinates (angstrom) as the log prints them.
struct FrameAtom {
  std::int32_t atomicNumber = 0;
  std::string x, y, z;
};

// One complete orientation table of one kind, numbered from 1 in file order over the whole log.
struct Frame {
  std::int64_t number = 0;
  OrientationKind kind = OrientationKind::Standard;
  std::int64_t line = 0;     // the heading's line
  std::uint64_t offset = 0;  // the heading's first byte
  std::vector<FrameAtom> atoms;
  // The energy (hartree) of the first "SCF Done:" line after the table and before the next table
  // of the same kind, as the log prints it; none when there is no such line.
  std::optional<std::string> energy;
  std::int64_t energyLine = 0;
  // The line of atom row i (from 0).
  std::int64_t rowLine(std::size_t i) const;
};

class FrameSink {
 public:
  virtual ~FrameSink() = default;
  virtual void frame(const Frame& frame) = 0;
  // True once the sink needs no further frame (it has the one it wanted): readFrames then stops
  // reading.
  virtual bool satisfied() const { return false; }
};

// The pass, fed the lines a LineScanner finds for its texts; it asks the scanner for every line
// while it reads a table. A frame is handed over once its energy is settled: at its "SCF Done:"
// line, at the next heading of its kind, or at the end of the log; so the sink holds no frame
// and the pass one at most. A table cut by the end of the log is no frame. The pass keeps its
// state between feeds: a log read in pieces cut anywhere gives the frames of one read.
//
// A row or an energy that is not a number stops the pass: no frame is handed over after it, and
// stoppedBy() names the text, the file and the line.
class FramePass {
 public:
  FramePass(std::string path, OrientationKind kind, FrameSink& sink, LineScanner& scanner);
  static std::vector<std::string> texts(OrientationKind kind);
  void take(const FoundLine& found);
  // The end of the log: the frame waiting for its energy has none.
  void finish();

  // Frames handed over so far.
  std::int64_t frames() const { return m_handed; }
  // The complete table waiting for its energy, numbered as it will be handed over; none when no
  // table waits. Valid until the pass takes the next line.
  const Frame* waiting() const { return m_state == State::Settling ? &m_frame : nullptr; }
  const std::optional<ConversionError>& stoppedBy() const { return m_stoppedBy; }

  // A row of plain text (bytes from the blank to 0x7F) of at most this many words is cut into
  // words by the pass itself, faster than by SplitFields and with the same fields.
  static constexpr int kPlainRowWords = 8;

 private:
  enum class State {
    Outside,   // between tables, no frame waiting
    InTable,   // from the heading to the closing rule
    Settling,  // a complete table waiting for its energy
    Stopped,   // after a number that is none
  };

  // Where orientationRowTexts finds the atomic number and X, Y, Z among a row's words (from 1;
  // 0 for a missing one), learnt once for each number of words by handing it a row whose field k
  // is the text k: a row of plain text is then read without copying its words into a FieldSplit.
  struct RowColumns {
    bool known = false;
    int atomicNumber = 0, x = 0, y = 0, z = 0;
  };
  const RowColumns& columnsOfPlainRow(int words);
  void beginTable(const FoundLine& heading);
  void takeTableLine(const FoundLine& found);
  void takeRow(const FoundLine& found);
  void takeEnergy(const FoundLine& found);
  void hand();
  void stop(const ConversionError& error);

  std::string m_path;
  OrientationKind m_kind;
  std::string_view m_heading;
  FrameSink& m_sink;
  LineScanner& m_scanner;
  State m_state = State::Outside;
  Frame m_frame;  // the table being read, or the frame waiting for its energy
  std::int64_t m_handed = 0;
  FieldSplit m_split;
  std::array<RowColumns, kPlainRowWords + 1> m_columns;
  std::optional<ConversionError> m_stoppedBy;
};

// The pass over the file, to its end or until the sink is satisfied; returns the number of frames
// handed over. Throws the ConversionError that stopped the pass (after the frames before it were
// handed over), or FileError.
std::int64_t readFrames(const std::string& path, OrientationKind kind, FrameSink& sink,
                        ProgressFn progress = {});

// The frames of a log when no kind is asked for: those of its "Standard orientation:" tables, or,
// when it has no complete one (a job run with nosymm), those of its "Input orientation:" tables,
// after `beforeInput` has been called. Returns the kind of the frames handed over.
OrientationKind readFramesOfEitherKind(const std::string& path, FrameSink& sink,
                                       const std::function<void()>& beforeInput = {},
                                       ProgressFn progress = {});

// Follows the frames of a growing log: each poll reads what was appended since the poll before
// and gives the frames it completed (their energy known, or the next table of their kind begun),
// numbered on from those before. A log that became shorter, or was replaced by another file of
// the same name, is read again from its beginning: `restarted` then says so, and its frames are
// given again from the first.
class FrameFollower {
 public:
  // `kind`: the tables followed. Without one, the "Standard orientation:" tables, or the "Input
  // orientation:" ones while the log has complete tables of that kind only, as
  // readFramesOfEitherKind chooses: both kinds are read until a standard table comes, and the
  // frames given are then given again from the first, of the standard tables, as after a restart.
  explicit FrameFollower(std::string path, std::optional<OrientationKind> kind = std::nullopt);
  ~FrameFollower();
  FrameFollower(const FrameFollower&) = delete;
  FrameFollower& operator=(const FrameFollower&) = delete;

  struct Poll {
    std::vector<Frame> frames;
    // The last complete table while it waits for its energy (the job is still computing it, or
    // the log ends there): a frame of the number after the last one given. Once its energy is
    // settled it is given among the frames, with the same number.
    std::optional<Frame> waiting;
    bool restarted = false;
    // The text that is no number and ended the pass: nothing after it is read, now or later.
    std::optional<ConversionError> stoppedBy;
  };
  // Reads a few megabytes at a time and tells `progress` between pieces how far it has come (the
  // bytes read of the log, its size). A progress that throws ends the poll with that exception,
  // and the follower with it: use it only to abandon the reading. Throws FileError when the log
  // cannot be read.
  Poll poll(const ProgressFn& progress = {});

  // The kind of the frames given; none while the log has no complete table of either kind.
  std::optional<OrientationKind> kind() const;

 private:
  struct Reading;
  void start();
  std::string m_path;
  std::optional<OrientationKind> m_asked;
  std::unique_ptr<Reading> m_reading;  // the kind asked for, or the standard tables
  std::unique_ptr<Reading> m_input;    // the input tables, until a standard table comes
  std::optional<OrientationKind> m_kind;
  std::optional<std::uint64_t> m_inode;
};

}  // namespace kestrova
