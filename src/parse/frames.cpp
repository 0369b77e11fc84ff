#include "parse/frames.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "parse/appended_bytes.h"
#include "parse/file_io.h"
#include "parse/gaussian_lines.h"
#include "parse/numbers.h"
#include "parse/orientation.h"
#include "parse/text.h"
#include "parse/words.h"

namespace kestrova {

namespace {

constexpr std::string_view kInputOrientation = "Input orientation:";

// The words of a row of plain text: bytes from the blank up to 0x7F only. For such a line the
// fields SplitFields cuts are exactly its runs of bytes other than the blank, found by quickWords
// with far less work: a gigabyte of log holds millions of rows. Any other line (a tab, a control
// byte, an ideographic space, a row of more than kMax words) is left to SplitFields.
struct PlainWords {
  static constexpr int kMax = FramePass::kPlainRowWords;
  int count = 0;
  std::string_view word[kMax + 1];  // one more, to tell a row of too many words
};

// Splits the line until `enough` words are found (the words after them are not looked for) or it
// ends; false when the line is empty, not plain text or has more than kMax words.
bool splitPlain(std::string_view line, PlainWords& w, int enough = PlainWords::kMax + 1) {
  w.count = quickWords(line, w.word, enough, WordBreak::BlankInPlainText);
  return w.count > 0 && w.count <= PlainWords::kMax;
}

// Throws ConversionError as toDouble does when the text is not a number.
void checkNumber(std::string_view text, const std::string& path, std::int64_t line) {
  if (!isPlainDecimal(text)) toDouble(text, path, line);
}

}  // namespace

std::string_view orientationHeading(OrientationKind kind) {
  return kind == OrientationKind::Standard ? kStandardOrientation : kInputOrientation;
}

std::string_view orientationName(OrientationKind kind) {
  return kind == OrientationKind::Standard ? "standard" : "input";
}

std::int64_t Frame::rowLine(std::size_t i) const {
  return line + kOrientationFirstRow + static_cast<std::int64_t>(i);
}

FramePass::FramePass(std::string path, OrientationKind kind, FrameSink& sink, LineScanner& scanner)
    : m_path(std::move(path)),
      m_kind(kind),
      m_heading(orientationHeading(kind)),
      m_sink(sink),
      m_scanner(scanner) {}

std::vector<std::string> FramePass::texts(OrientationKind kind) {
  return {std::string(orientationHeading(kind)), "SCF Done:"};
}

void FramePass::take(const FoundLine& found) {
  switch (m_state) {
    case State::Stopped:
      return;
    case State::InTable:
      takeTableLine(found);
      return;
    case State::Settling:
      if (trimmed(found.text) == m_heading) {
        // The next table came first: this frame has no energy.
        hand();
        beginTable(found);
      } else if (isScfDoneLine(found.text)) {
        takeEnergy(found);
      }
      return;
    case State::Outside:
      //                          Standard orientation:
      if (trimmed(found.text) == m_heading) beginTable(found);
      return;
  }
}

void FramePass::beginTable(const FoundLine& heading) {
  m_frame.number = m_handed + 1;
  m_frame.kind = m_kind;
  m_frame.line = heading.number;
  m_frame.offset = heading.offset;
  m_frame.atoms.clear();  // keeps its room for the next table's rows
  m_frame.energy.reset();
  m_frame.energyLine = 0;
  m_state = State::InTable;
  m_scanner.setEveryLine(true);
}

void FramePass::takeTableLine(const FoundLine& found) {
  const std::int64_t below = found.number - m_frame.line;
  // The rule, the two column headings and the rule under them.
  if (below < kOrientationFirstRow) return;
  //  ---------------------------------------------------------------------
  if (below > kOrientationFirstRow && isClosingRule(found.text)) {
    m_state = State::Settling;
    m_scanner.setEveryLine(false);
    return;
  }
  takeRow(found);
}

void FramePass::takeRow(const FoundLine& found) {
  //       1          6           0        0.000000    0.000000    0.000000
  // or, from Gaussian 03, without the atomic type:
  //       1          6        0.000000    0.000000    0.000000
  PlainWords words;
  OrientationRowTexts row;
  if (splitPlain(found.text, words)) {
    const auto word = [&words](int k) {
      return k == 0 ? std::string_view() : words.word[static_cast<std::size_t>(k - 1)];
    };
    const RowColumns& c = columnsOfPlainRow(words.count);
    row.atomicNumber = word(c.atomicNumber);
    row.x = word(c.x);
    row.y = word(c.y);
    row.z = word(c.z);
  } else {
    SplitFields(found.text, m_split);
    row = orientationRowTexts(m_split);
  }
  try {
    const std::int32_t atomicNumber = toInt32(row.atomicNumber, m_path, found.number);
    checkNumber(row.x, m_path, found.number);
    checkNumber(row.y, m_path, found.number);
    checkNumber(row.z, m_path, found.number);
    FrameAtom& atom = m_frame.atoms.emplace_back();
    atom.atomicNumber = atomicNumber;
    atom.x.assign(row.x);
    atom.y.assign(row.y);
    atom.z.assign(row.z);
  } catch (const ConversionError& e) {
    stop(e);
  }
}

const FramePass::RowColumns& FramePass::columnsOfPlainRow(int words) {
  RowColumns& c = m_columns[static_cast<std::size_t>(words)];
  if (c.known) return c;
  // A row whose field k is the text k: the texts orientationRowTexts picks are their fields.
  m_split.FieldCount = words;
  for (int k = 1; k <= words; ++k) m_split.Fields[static_cast<std::size_t>(k)] = formatInt(k);
  const OrientationRowTexts t = orientationRowTexts(m_split);
  const auto field = [](std::string_view text) { return text.empty() ? 0 : *parseInt32(text); };
  c.atomicNumber = field(t.atomicNumber);
  c.x = field(t.x);
  c.y = field(t.y);
  c.z = field(t.z);
  c.known = true;
  return c;
}

void FramePass::takeEnergy(const FoundLine& found) {
  //  SCF Done:  E(RB3LYP) =  -382.308302997     A.U. after   12 cycles
  std::optional<std::string_view> text;
  PlainWords words;
  if (splitPlain(found.text, words, 5)) {
    // The fifth word, as scfEnergyText takes the fifth field.
    if (words.count == 5) text = words.word[4];
  } else {
    SplitFields(found.text, m_split);
    text = scfEnergyText(m_split);
  }
  if (!text) return;  // a line cut short carries no energy: the next one may
  try {
    toDouble(*text, m_path, found.number);
  } catch (const ConversionError& e) {
    stop(e);
    return;
  }
  m_frame.energy.emplace(*text);
  m_frame.energyLine = found.number;
  hand();
}

void FramePass::hand() {
  ++m_handed;
  m_state = State::Outside;
  m_sink.frame(m_frame);
}

void FramePass::stop(const ConversionError& error) {
  m_stoppedBy = error;
  m_state = State::Stopped;
  m_scanner.setEveryLine(false);
}

void FramePass::finish() {
  if (m_state == State::Settling) hand();
  if (m_state == State::InTable) {
    // The log ends inside the table: no frame.
    m_state = State::Outside;
    m_scanner.setEveryLine(false);
  }
}

std::int64_t readFrames(const std::string& path, OrientationKind kind, FrameSink& sink,
                        ProgressFn progress) {
  LineScanner scanner(FramePass::texts(kind));
  FramePass pass(path, kind, sink, scanner);
  // The first number that is none ends the reading: nothing after it is handed over.
  const FoundFn take = [&pass](const FoundLine& found) {
    pass.take(found);
    if (pass.stoppedBy()) throw *pass.stoppedBy();
  };
  bool stopped = false;  // by a sink that has what it wants
  scanFile(path, scanner, take, std::move(progress), [&] { return stopped = sink.satisfied(); });
  if (!stopped) pass.finish();
  return pass.frames();
}

OrientationKind readFramesOfEitherKind(const std::string& path, FrameSink& sink,
                                       const std::function<void()>& beforeInput,
                                       ProgressFn progress) {
  if (readFrames(path, OrientationKind::Standard, sink, progress) > 0)
    return OrientationKind::Standard;
  if (beforeInput) beforeInput();
  readFrames(path, OrientationKind::Input, sink, std::move(progress));
  return OrientationKind::Input;
}

struct FrameFollower::Reading : FrameSink {
  std::vector<Frame> taken;
  LineScanner scanner;
  FramePass pass;
  AppendedBytes file;
  Reading(const std::string& path, OrientationKind kind)
      : scanner(FramePass::texts(kind)), pass(path, kind, *this, scanner), file(path) {}
  void frame(const Frame& f) override { taken.push_back(f); }
  // A table, or a number in one that is none: the kind is then this reading's, as it is for
  // readFramesOfEitherKind, which stops at the error.
  bool found() const { return pass.frames() > 0 || pass.waiting() != nullptr || pass.stoppedBy(); }

  // What the log gained, a piece at a time: `before` bytes of `total` were read by the other
  // reading of this poll.
  void read(const ProgressFn& progress, std::uint64_t before, std::uint64_t total) {
    const FoundFn take = [this](const FoundLine& f) { pass.take(f); };
    while (file.readInto(scanner, take, kPiece) >= kPiece)
      if (progress) progress(before + file.offset(), total);
  }
  static constexpr std::uint64_t kPiece = 16 << 20;
};

FrameFollower::FrameFollower(std::string path, std::optional<OrientationKind> kind)
    : m_path(std::move(path)), m_asked(kind) {
  start();
}

FrameFollower::~FrameFollower() = default;

void FrameFollower::start() {
  m_reading = std::make_unique<Reading>(m_path, m_asked.value_or(OrientationKind::Standard));
  m_input.reset();
  m_kind = m_asked;
  if (!m_asked) m_input = std::make_unique<Reading>(m_path, OrientationKind::Input);
}

std::optional<OrientationKind> FrameFollower::kind() const {
  return m_kind;
}

FrameFollower::Poll FrameFollower::poll(const ProgressFn& progress) {
  Poll result;
  struct stat st {};
  if (::stat(m_path.c_str(), &st) != 0) throw FileError(m_path, "read", systemReason(errno));
  const std::uint64_t size = readableSize(m_path);
  if ((m_inode && *m_inode != st.st_ino) || size < m_reading->file.offset()) {
    start();
    result.restarted = true;
  }
  m_inode = st.st_ino;
  // While the standard tables have no frame, the input tables are read too: the progress runs
  // over both readings.
  const std::uint64_t total = m_input ? 2 * size : size;
  m_reading->read(progress, 0, total);
  Reading* given = m_reading.get();
  if (m_input) {
    if (m_reading->found()) {
      // A job with symmetry prints each geometry's input table just before its standard one: a
      // log read between the two had its input frames given, which the standard ones replace.
      if (m_kind == OrientationKind::Input) result.restarted = true;
      m_input.reset();
      m_kind = OrientationKind::Standard;
    } else {
      m_input->read(progress, size, total);
      if (m_input->found()) m_kind = OrientationKind::Input;
      given = m_input.get();
    }
  }
  if (progress) progress(total, total);
  result.frames = std::move(given->taken);
  given->taken.clear();
  if (const Frame* waiting = given->pass.waiting()) result.waiting = *waiting;
  result.stoppedBy = given->pass.stoppedBy();
  return result;
}

}  // namespace kestrova
