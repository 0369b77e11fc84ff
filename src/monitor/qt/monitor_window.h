#pragma once

#include <QFileSystemWatcher>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "monitor/monitor_log.h"
#include "parse/frames.h"
#include "parse/scan_profile.h"
#include "shell/app.h"
#include "shell/qt/qt_dialogs.h"

class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QSplitter;
class QVBoxLayout;
class QTableView;

namespace kestrova {

class ChartsWidget;
class FramesReader;
class MoleculeWindow;
class MonitorReader;
class ScanProfileWidget;
class StepsModel;

// The convergence of the optimisations in one log, kept up to date while the log grows: the
// table of steps, the plots of the job of the selected step (else of the last job), and a status
// line. The log is read on a thread of its own.
class MonitorWindow : public QWidget {
  Q_OBJECT
 public:
  // `follow`: whether to follow the log from the start; by default, when it changed in the last
  // ten minutes. `interval`: between looks at the log's size while following, milliseconds.
  explicit MonitorWindow(std::string path, std::optional<bool> follow = std::nullopt,
                         int interval = 1000, QWidget* parent = nullptr);
  ~MonitorWindow() override;

  const std::string& path() const { return m_path; }
  const MonitorLog& log() const;
  QTableView* table() const { return m_table; }
  ChartsWidget* charts() const { return m_charts; }
  QCheckBox* followBox() const { return m_follow; }
  QString status() const;
  // Whether a read is under way.
  bool reading() const { return m_reading; }

  // Writes the plots as they are shown, as PNG, SVG or PDF by the path's extension. Returns an
  // error message, empty on success.
  QString exportPlots(const QString& path) const;

  // "Export geometry..." (of the selected step), "Export all frames..." and File > "Open Log...":
  // the file dialogs and the messages come from `dialogs` from now on.
  void setExportDialogs(Dialogs& dialogs) { m_exportDialogs = &dialogs; }
  // File > "Recent Logs": the logs the monitor was opened on lately (filled when shown).
  QMenu* recentMenu() const { return m_recent; }
  // Fills "Recent Logs" as the settings have it now.
  void fillRecentMenu();
  QPushButton* exportGeometryButton() const { return m_exportGeometry; }
  QPushButton* exportFramesButton() const { return m_exportFrames; }
  // The profile of the log's scan, shown when it holds one.
  ScanProfileWidget* profile() const { return m_profile; }
  // "View molecule...": a molecule window on the log's frames, showing the geometry of the step
  // or scan point selected; choosing a frame there selects its step here, and marks its point in
  // the scan's profile. Brings forward the one already open. The window opens at once and says
  // how far the reading of the frames has come; when the log cannot be read or has no frame, it
  // closes again after the message.
  MoleculeWindow* openMolecule();
  // Whether the molecule window's frames are being read.
  bool readingFrames() const;
  QPushButton* viewMoleculeButton() const { return m_viewMolecule; }

 signals:
  // Every time the window has taken what the reader read.
  void updated();
  // File > "Open Log..." or a recent log chosen: the main window opens (or brings forward) the
  // monitor on it.
  void openLogRequested(const std::string& path);

 private:
  void startRead();
  void takeRecords();
  void readDone();
  void showStatus();
  void chooseExport();
  void exportSelectedGeometry();
  void runExport(const std::function<void(App&)>& command);
  void readProfile();
  void buildMenu(QVBoxLayout* layout);
  void showChosenGeometry();
  void followFrames();
  void takeFrames(FrameFollower::Poll& poll);
  void endFramesReading();
  // Closes the molecule window whose frames could not be shown.
  void closeMolecule();
  void frameChosen(int index);
  void takeProfile();

  std::string m_path;
  MonitorCollector m_collector;
  StepsModel* m_model;
  QTableView* m_table;
  ChartsWidget* m_charts;
  QLabel* m_status;
  QCheckBox* m_follow;
  QPushButton* m_export;
  QPushButton* m_exportGeometry;
  QPushButton* m_exportFrames;
  QPushButton* m_viewMolecule;
  QPointer<MoleculeWindow> m_molecule;
  // Reads the log's frames for the molecule window, and those the followed log gains; whether its
  // first reading has reached the window.
  QPointer<FramesReader> m_framesReader;
  bool m_framesShown = false;
  ScanProfileWidget* m_profile;
  QMenu* m_recent;
  // The line of the step or scan point whose geometry "Export geometry..." writes.
  std::optional<std::int64_t> m_exportLine;
  // Reads what the log gained since its last poll; polled on a thread of its own, one poll at a
  // time, and destroyed after the poll under way (declared before its future).
  ScanProfileFollower m_profileFollower;
  std::future<ScanProfile> m_profileRead;
  QTimer m_profileCheck;
  bool m_profileAgain = false;
  std::uint64_t m_profileOffset = 0;  // of the reading the profile was last read after
  std::chrono::steady_clock::time_point m_profileStarted{};
  std::chrono::steady_clock::duration m_profilePause{};
  // What the geometry exports ask: this window's own dialogs, or a test's.
  QtDialogs m_dialogs{this};
  Dialogs* m_exportDialogs = &m_dialogs;
  QThread m_thread;
  MonitorReader* m_reader;  // lives on m_thread
  QTimer m_poll;
  QFileSystemWatcher m_watcher;
  QTimer m_redraw;
  QTimer m_slices;  // files the steps read, a slice at each turn
  bool m_reading = false;
  bool m_readOnce = false;
  bool m_readerDone = false;  // the reader has ended; its last steps may still be filed

  QString m_failure;
  QString m_note;  // why following stopped
};

// The export formats by extension, as a file dialog's filter.
QString exportFilter();

}  // namespace kestrova
