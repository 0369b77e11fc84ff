#pragma once

#include <QTimer>
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "parse/frames.h"
#include "shell/qt/qt_dialogs.h"
#include "view/molecule.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;

namespace kestrova {

class Dialogs;

// The molecule as balls and sticks, painted with the same painter as the pictures (no graphics
// card needed). Drag to turn it, the wheel to zoom, the right button (or Shift and drag) to move
// it; R puts the view back, L shows or hides the labels, Escape forgets the atoms clicked. A click
// on two, three or four atoms in turn measures their distance, angle or dihedral.
class MoleculeView : public QWidget {
  Q_OBJECT
 public:
  explicit MoleculeView(QWidget* parent = nullptr);

  // A new geometry; the view and, when it has as many atoms, the atoms clicked are kept.
  void setMolecule(Molecule molecule);
  const Molecule& molecule() const { return m_molecule; }
  void setView(const ViewState& view);
  const ViewState& view() const { return m_view; }
  void resetView();
  void setLabelsShown(bool shown);
  bool labelsShown() const { return m_labels; }
  // Clicks an atom (as a click on its ball does): it is added to the atoms measured, or, when it
  // is the last of them, taken off; a fifth starts a new measurement.
  void pick(std::size_t atom);
  const std::vector<std::size_t>& picked() const { return m_picked; }
  // "distance C1-H2 1.0900 angstrom", "angle ...", "dihedral ..."; empty for fewer than two atoms.
  QString measurement() const;
  ScenePicture picture(QSize size) const;

 signals:
  void changed();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  Molecule m_molecule;
  ViewState m_view;
  bool m_labels = false;
  std::vector<std::size_t> m_picked;
  QPointF m_last;
  bool m_panning = false;
  bool m_dragged = false;
};

// A window on the molecule of one geometry or of a log's frames: the view, a slider over the
// frames with play and pause and the shown frame's energy, the measurement, and "Export
// picture..." (PNG, SVG or PDF at a size the person chooses).
class MoleculeWindow : public QWidget {
  Q_OBJECT
 public:
  explicit MoleculeWindow(QWidget* parent = nullptr);

  // The frames to show (of the file `path`, named in messages), the last of them first.
  void setFrames(std::vector<Frame> frames, const std::string& path);
  // While the frames of the log `path` are read: how far the reading has come, from 0 to 1.
  void showReading(const std::string& path, double fraction);
  int frameCount() const { return static_cast<int>(m_frames.size()); }
  // Frames the log gained, numbered on from those shown (Frame::number, from 1): the slider takes
  // them in, and a window showing the last frame shows the new last one. A frame of a number the
  // window has already is that frame with its energy now settled: only the energy is taken.
  void appendFrames(std::vector<Frame> frames);
  // The line of the heading of frame `index`'s table.
  std::int64_t frameLine(int index) const {
    return m_frames.at(static_cast<std::size_t>(index)).line;
  }
  // Shows frame `index` (from 0).
  void setFrame(int index);
  int frame() const { return m_index; }
  // The frame of the geometry computed for a step whose table heads line `line`: the last frame
  // that begins before it; none when no frame does.
  std::optional<int> frameBefore(std::int64_t line) const;
  MoleculeView* view() const { return m_view; }
  QString energyText() const;
  QString status() const;
  void play(bool on);
  bool playing() const { return m_timer.isActive(); }

  // Writes the view as it is at `size` pixels, by the path's ending; an error message, empty on
  // success.
  QString exportPicture(const QString& path, QSize size) const;
  // "Export picture..." asks its file and size from these dialogs from now on.
  void setDialogs(Dialogs& dialogs) { m_dialogs = &dialogs; }

 signals:
  // The person chose a frame (with the slider or by playing).
  void frameChosen(int index);

 private:
  void showStatus();
  void chooseExport();
  void setPath(const std::string& path);
  // The slider and Play for several frames, the export for any.
  void showFrameControls();

  std::vector<Frame> m_frames;
  std::string m_path;
  int m_index = -1;
  MoleculeView* m_view;
  QSlider* m_slider;
  QPushButton* m_play;
  QLabel* m_energy;
  QLabel* m_status;
  QCheckBox* m_labels;
  QPushButton* m_export;
  QTimer m_timer;
  QtDialogs m_ownDialogs{this};
  Dialogs* m_dialogs = &m_ownDialogs;
};

}  // namespace kestrova
