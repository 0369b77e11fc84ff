/*
 * Shows one frame of a log at a time as a molecule to turn, zoom, measure and export. The window
 * owns the frames and the controls; the view owns the current molecule, the way it is looked at
 * and the picked atoms. A new frame goes through setFrame, which converts it and hands it to the
 * view; the view answers with its changed signal, on which the window refreshes the measurement
 * and the Labels box. The slider and the playback timer both reach setFrame through the slider's
 * value.
 */
#include "view/qt/molecule_window.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "geometry/measure.h"
#include "parse/errors.h"
#include "parse/numbers.h"
#include "shell/qt/fonts.h"
#include "view/qt/molecule_painter.h"
#include "view/qt/picture_file.h"

namespace kestrova {

namespace {

// Degrees the molecule turns per pixel dragged.
constexpr double kTurnPerPixel = 0.5;

Point pointOf(const SceneAtom& a) {
  return {a.x, a.y, a.z};
}

}  // namespace

MoleculeView::MoleculeView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("MoleculeView"));
  // Lets a click or the Tab key give the view the keyboard, which keyPressEvent needs.
  setFocusPolicy(Qt::StrongFocus);
  setMinimumSize(200, 150);
}

void MoleculeView::setMolecule(Molecule molecule) {
  // Picks are atom indices. With an equal atom count they are kept, so a measurement follows the
  // same atoms from frame to frame; otherwise they could point past the end, and measurement and
  // paintEvent index with them unchecked.
  if (molecule.atoms.size() != m_molecule.atoms.size()) m_picked.clear();
  m_molecule = std::move(molecule);
  update();
  emit changed();
}

// Emits no changed signal: a measurement depends on the coordinates, not on how they are looked
// at.
void MoleculeView::setView(const ViewState& view) {
  m_view = view;
  update();
}

void MoleculeView::resetView() {
  setView({});
}

// Silent towards the window, so the Labels box can call it without a loop; the L key emits changed
// itself to bring the box into line.
void MoleculeView::setLabelsShown(bool shown) {
  m_labels = shown;
  update();
}

// Clicking the last picked atom again takes it back, even when four are picked, since that is
// tested first. An earlier pick or a fifth atom starts over with that atom alone: after 1, 2, 3 a
// click on 3 leaves 1, 2, and then a click on 1 leaves just 1.
void MoleculeView::pick(std::size_t atom) {
  if (atom >= m_molecule.atoms.size()) return;
  if (!m_picked.empty() && m_picked.back() == atom)
    m_picked.pop_back();
  else if (m_picked.size() == 4 ||
           std::find(m_picked.begin(), m_picked.end(), atom) != m_picked.end())
    m_picked = {atom};
  else
    m_picked.push_back(atom);
  update();
  emit changed();
}

// The picks are measured in the order they were clicked: two give a distance, three an angle, four
// a dihedral. Fewer give an empty text, which showStatus takes as its cue for the hint.
QString MoleculeView::measurement() const {
  if (m_picked.size() < 2) return {};
  std::vector<Point> p;
  QString atoms;
  for (std::size_t i : m_picked) {
    p.push_back(pointOf(m_molecule.atoms[i]));
    if (!atoms.isEmpty()) atoms += QLatin1Char('-');
    atoms += QString::fromStdString(m_molecule.labels[i]);
  }
  if (p.size() == 2)
    return QStringLiteral("distance %1 %2 angstrom")
        .arg(atoms, QString::fromStdString(formatFixedDecimal(distance(p[0], p[1]), 4)));
  const bool isAngle = p.size() == 3;
  const std::optional<double> value =
      isAngle ? angle(p[0], p[1], p[2]) : dihedral(p[0], p[1], p[2], p[3]);
  const QString kind = isAngle ? QStringLiteral("angle") : QStringLiteral("dihedral");
  if (!value) return QStringLiteral("%1 %2 undefined: its atoms lie on a line").arg(kind, atoms);
  return QStringLiteral("%1 %2 %3 degree")
      .arg(kind, atoms, QString::fromStdString(formatFixedDecimal(*value, 2)));
}

// Laid out anew on each call from the current view. Painting, clicking and exporting all use it,
// so a click is tested against the same layout that was painted.
ScenePicture MoleculeView::picture(QSize size) const {
  return layOutScene(m_molecule.atoms, m_molecule.bonds, m_view, size.width(), size.height());
}

void MoleculeView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const ScenePicture picture = this->picture(size());
  paintMolecule(p, picture, m_labels ? m_molecule.labels : std::vector<std::string>{});
  if (m_picked.empty()) return;
  // The atoms measured: ringed, and joined in order by a dashed line.
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(0xE0, 0x70, 0x00), 2, Qt::DashLine));
  // Starts at 1 because each line joins a pick to the one before it.
  for (std::size_t k = 1; k < m_picked.size(); ++k) {
    const auto& a = picture.centres[m_picked[k - 1]];
    const auto& b = picture.centres[m_picked[k]];
    p.drawLine(QPointF(a[0], a[1]), QPointF(b[0], b[1]));
  }
  p.setPen(QPen(QColor(0xE0, 0x70, 0x00), 2));
  // Goes through the items rather than the centres because the ring needs the ball's drawn radius;
  // it lies 3 pixels outside it.
  for (const SceneItem& item : picture.items)
    if (item.kind == SceneItem::Kind::Ball &&
        std::find(m_picked.begin(), m_picked.end(), item.atom) != m_picked.end())
      p.drawEllipse(QPointF(item.x, item.y), item.size + 3, item.size + 3);
  const QString text = measurement();
  if (!text.isEmpty()) {
    p.setPen(Qt::black);
    p.drawText(QRectF(8, 8, width() - 16, 24), Qt::AlignLeft | Qt::AlignTop, text);
  }
}

void MoleculeView::mousePressEvent(QMouseEvent* event) {
  m_last = event->position();
  m_dragged = false;
  // Settled at the press and kept for the whole drag: letting go of Shift halfway does not turn a
  // shift into a rotation.
  m_panning = event->button() == Qt::RightButton ||
              (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ShiftModifier));
}

void MoleculeView::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & (Qt::LeftButton | Qt::RightButton))) return;
  const QPointF d = event->position() - m_last;
  // Each move is measured from the one before, as its effect is added to the view straight away.
  m_last = event->position();
  if (d.manhattanLength() > 0) m_dragged = true;
  // The new turn is applied after the rotation so far, hence about the screen's axes: a drag works
  // the same way however the molecule already lies. 100 pixels turn it by 50 degrees.
  if (m_panning) {
    m_view.panX += d.x();
    m_view.panY += d.y();
  } else {
    // Dragging right turns the front to the right (about y); down, towards the person (about x).
    m_view.rotation = m_view.rotation.then(
        Rotation::fromDegrees(d.y() * kTurnPerPixel, d.x() * kTurnPerPixel, 0));
  }
  update();
}

void MoleculeView::mouseReleaseEvent(QMouseEvent* event) {
  // Just a left click without movement picks; the end of a drag must not change the measurement.
  if (m_dragged || event->button() != Qt::LeftButton || m_panning) return;
  const auto atom = atomAt(picture(size()), event->position().x(), event->position().y());
  if (atom) pick(*atom);
}

void MoleculeView::wheelEvent(QWheelEvent* event) {
  // One notch of an ordinary wheel is 120. Two notches zoom by 1.15 * 1.15 = 1.3225, and fine
  // scrolling gives fractions of a step. The pan is not scaled, so the molecule's centre stays
  // where it is on the screen.
  const double steps = event->angleDelta().y() / 120.0;
  m_view.zoom = std::clamp(m_view.zoom * std::pow(1.15, steps), 0.05, 50.0);
  update();
}

void MoleculeView::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_R:
      resetView();
      return;
    case Qt::Key_L:
      setLabelsShown(!m_labels);
      emit changed();
      return;
    case Qt::Key_Escape:
      m_picked.clear();
      update();
      emit changed();
      return;
    default:
      // Other keys go on to the base class, which lets the parent have them.
      QWidget::keyPressEvent(event);
  }
}

MoleculeWindow::MoleculeWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("Molecule"));
  // Closing deletes the window, so a pointer kept elsewhere dangles unless it is cleared or
  // guarded.
  setAttribute(Qt::WA_DeleteOnClose);
  setFont(arialFont(13));
  resize(720, 600);
  m_view = new MoleculeView(this);
  m_slider = new QSlider(Qt::Horizontal, this);
  m_slider->setObjectName(QStringLiteral("MoleculeFrames"));
  m_play = new QPushButton(QStringLiteral("Play"), this);
  m_play->setObjectName(QStringLiteral("MoleculePlay"));
  m_play->setCheckable(true);
  m_energy = new QLabel(this);
  m_energy->setObjectName(QStringLiteral("MoleculeEnergy"));
  m_status = new QLabel(this);
  m_status->setObjectName(QStringLiteral("MoleculeStatus"));
  m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
  m_labels = new QCheckBox(QStringLiteral("Labels"), this);
  auto* reset = new QPushButton(QStringLiteral("Reset view"), this);
  m_export = new QPushButton(QStringLiteral("Export picture..."), this);
  m_export->setObjectName(QStringLiteral("MoleculeExport"));
  // Until there are frames there is nothing to play or export.
  m_slider->hide();
  m_play->hide();
  m_export->setEnabled(false);

  auto* frames = new QHBoxLayout;
  frames->addWidget(m_play);
  frames->addWidget(m_slider, 1);
  frames->addWidget(m_energy);
  auto* bar = new QHBoxLayout;
  bar->addWidget(m_status, 1);
  bar->addWidget(m_labels);
  bar->addWidget(reset);
  bar->addWidget(m_export);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addWidget(m_view, 1);
  layout->addLayout(frames);
  layout->addLayout(bar);

  // Moves of the slider by hand and by the timer arrive here and are announced with frameChosen.
  // setFrame blocks the slider's signals while it moves it, so its own update is not announced as
  // a choice.
  connect(m_slider, &QSlider::valueChanged, this, [this](int value) {
    if (value == m_index) return;
    setFrame(value);
    emit frameChosen(value);
  });
  m_timer.setInterval(250);
  // Moves the slider rather than calling setFrame, so playback is announced too. The remainder
  // wraps around: of 5 frames, index 4 is followed by 0. The check for no frames also keeps the
  // divisor from being zero.
  connect(&m_timer, &QTimer::timeout, this, [this] {
    if (m_frames.empty()) return;
    m_slider->setValue((m_index + 1) % frameCount());
  });
  connect(m_play, &QPushButton::toggled, this, &MoleculeWindow::play);
  connect(m_labels, &QCheckBox::toggled, m_view, &MoleculeView::setLabelsShown);
  connect(reset, &QPushButton::clicked, m_view, &MoleculeView::resetView);
  connect(m_export, &QPushButton::clicked, this, &MoleculeWindow::chooseExport);
  // Setting the box to the state it already has emits nothing, and setLabelsShown does not emit
  // changed, so this ends after one round.
  connect(m_view, &MoleculeView::changed, this, [this] {
    m_labels->setChecked(m_view->labelsShown());
    showStatus();
  });
  showStatus();
}

void MoleculeWindow::setPath(const std::string& path) {
  m_path = path;
  setWindowTitle(
      QStringLiteral("Molecule - %1").arg(QFileInfo(QFile::decodeName(path.c_str())).fileName()));
}

void MoleculeWindow::showReading(const std::string& path, double fraction) {
  setPath(path);
  // The percentage is cut, not rounded, so 100% appears only once the fraction reaches 1.
  m_status->setText(QStringLiteral("Reading the frames of %1: %2%")
                        .arg(QFileInfo(QFile::decodeName(path.c_str())).fileName())
                        .arg(static_cast<int>(std::clamp(fraction, 0.0, 1.0) * 100)));
}

// Replaces all frames and shows the last one. The path is set before setFrame, which passes it on
// for error messages, and the status is reset before it, so that such a message stays visible.
void MoleculeWindow::setFrames(std::vector<Frame> frames, const std::string& path) {
  m_frames = std::move(frames);
  // Otherwise setFrame would ignore the new frame if it had the index of the old one.
  m_index = -1;
  setPath(path);
  showStatus();
  showFrameControls();
  m_slider->setRange(0, std::max(0, frameCount() - 1));
  if (!m_frames.empty()) setFrame(frameCount() - 1);
}

// Takes in frames while a log is being followed. A frame whose number, counted from 1, is already
// held only renews that frame's energy; its geometry stays. Others are added at the end.
void MoleculeWindow::appendFrames(std::vector<Frame> frames) {
  if (frames.empty()) return;
  // Must be read before the frames are added. With none held yet it is true as well, -1 against 0
  // - 1, so the first frames to arrive are shown.
  const bool atLast = m_index == frameCount() - 1;
  for (Frame& f : frames) {
    if (f.number >= 1 && f.number <= frameCount()) {
      Frame& known = m_frames[static_cast<std::size_t>(f.number - 1)];
      known.energy = std::move(f.energy);
      known.energyLine = f.energyLine;
    } else {
      m_frames.push_back(std::move(f));
    }
  }
  showFrameControls();
  {
    const QSignalBlocker block(m_slider);
    m_slider->setRange(0, frameCount() - 1);
  }
  // Someone looking at an earlier frame is left there, and playback reaches the new frames by
  // itself.
  if (atLast && !playing()) setFrame(frameCount() - 1);
  // Needed even when the frame stays the same: the count or its energy may have changed.
  m_energy->setText(energyText());
}

void MoleculeWindow::showFrameControls() {
  const bool several = m_frames.size() > 1;
  m_slider->setVisible(several);
  m_play->setVisible(several);
  m_export->setEnabled(!m_frames.empty());
}

void MoleculeWindow::setFrame(int index) {
  if (index < 0 || index >= frameCount() || index == m_index) return;
  // Set before the conversion, so a frame that cannot be read still becomes the current one, and
  // the slider and energy text move on to it.
  m_index = index;
  try {
    m_view->setMolecule(moleculeOf(m_frames[static_cast<std::size_t>(index)], m_path));
  } catch (const Error& e) {
    // Emptying the view emits changed, which writes the usual status text; the error has to be
    // written after it.
    m_view->setMolecule({});
    m_status->setText(QString::fromUtf8(e.what()));
  }
  const QSignalBlocker block(m_slider);
  m_slider->setValue(index);
  m_energy->setText(energyText());
}

std::optional<int> MoleculeWindow::frameBefore(std::int64_t line) const {
  // The frames are in file order: a log of a gigabyte has a hundred thousand of them.
  const auto after = std::partition_point(m_frames.begin(), m_frames.end(),
                                          [line](const Frame& f) { return f.line < line; });
  if (after == m_frames.begin()) return std::nullopt;
  return static_cast<int>(after - m_frames.begin()) - 1;
}

QString MoleculeWindow::energyText() const {
  if (m_index < 0) return {};
  const Frame& f = m_frames[static_cast<std::size_t>(m_index)];
  QString text = QStringLiteral("Frame %1 of %2").arg(m_index + 1).arg(frameCount());
  // The energy is held as text and shown with all its digits.
  if (f.energy) text += QStringLiteral(", E = %1 hartree").arg(QString::fromStdString(*f.energy));
  return text;
}

QString MoleculeWindow::status() const {
  return m_status->text();
}

void MoleculeWindow::showStatus() {
  const QString text = m_view->measurement();
  m_status->setText(
      text.isEmpty() ? QStringLiteral("Click two, three or four atoms to measure them") : text);
}

// The timer decides what the button shows: with fewer than two frames it does not start, and the
// button springs back to Play. Signals are blocked so that setting the button does not call this
// again.
void MoleculeWindow::play(bool on) {
  if (on && frameCount() > 1)
    m_timer.start();
  else
    m_timer.stop();
  const QSignalBlocker block(m_play);
  m_play->setChecked(m_timer.isActive());
  m_play->setText(m_timer.isActive() ? QStringLiteral("Pause") : QStringLiteral("Play"));
}

// Returns the error text, empty on success. The molecule is laid out afresh at the size asked for,
// with the view's rotation, zoom and labels; the rings and the measurement are left out, as
// paintEvent alone draws them.
QString MoleculeWindow::exportPicture(const QString& path, QSize size) const {
  const ScenePicture picture = m_view->picture(size);
  const std::vector<std::string> labels =
      m_view->labelsShown() ? m_view->molecule().labels : std::vector<std::string>{};
  return writePictureFile(
      path, size, windowTitle(), [&](QPainter& p) { paintMolecule(p, picture, labels); },
      QStringLiteral("Pictures are exported as .png, .svg or .pdf, not as \"%1\".")
          .arg(QFileInfo(path).fileName()));
}

void MoleculeWindow::chooseExport() {
  // Only the last extension is replaced: a.b.log proposes a.b.png.
  const std::string proposed =
      std::string(QFileInfo(QFile::decodeName(m_path.c_str())).completeBaseName().toStdString()) +
      ".png";
  const auto path = m_dialogs->chooseSaveFile({}, proposed);
  if (!path) return;
  bool ok = false;
  const QString size = QInputDialog::getText(
      this, QStringLiteral("Export picture"), QStringLiteral("Size in pixels (width x height):"),
      QLineEdit::Normal, QStringLiteral("%1x%2").arg(m_view->width()).arg(m_view->height()), &ok);
  if (!ok) return;
  int w = 0, h = 0;
  // Spaces are dropped first, so "800 x 600" is read as 800x600.
  if (!parsePictureSize(QString(size).remove(QLatin1Char(' ')).toStdString(), w, h)) {
    m_dialogs->error("The size is width x height, each from 1 to 8192 pixels, not \"" +
                     size.toStdString() + "\".");
    return;
  }
  const QString error = exportPicture(QFile::decodeName(path->c_str()), QSize(w, h));
  if (!error.isEmpty()) m_dialogs->error(error.toStdString());
}

}  // namespace kestrova
