#include "monitor/qt/monitor_window.h"

#include <QAction>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>
#include <chrono>
#include <filesystem>
#include <future>

#include "monitor/qt/charts_widget.h"
#include "monitor/qt/frames_reader.h"
#include "monitor/qt/monitor_reader.h"
#include "monitor/qt/profile_widget.h"
#include "monitor/qt/recent_logs.h"
#include "monitor/qt/steps_model.h"
#include "parse/errors.h"
#include "parse/frames.h"
#include "shell/geometry_export.h"
#include "shell/qt/fonts.h"
#include "view/qt/molecule_window.h"
#include "view/qt/picture_file.h"

namespace kestrova {

namespace {

// A log written to in the last ten minutes is taken for one still being written.
bool changedLately(const std::string& path) {
  std::error_code error;
  const auto written = std::filesystem::last_write_time(path, error);
  if (error) return false;
  return std::filesystem::file_time_type::clock::now() - written < std::chrono::minutes(10);
}

// Steps filed in one turn of the event loop: a few milliseconds' work.
constexpr std::size_t kSlice = 1000;

QString fileText(const std::string& path) {
  return QFile::decodeName(path.c_str());
}

}  // namespace

void MonitorWindow::buildMenu(QVBoxLayout* layout) {
  auto* bar = new QMenuBar(this);
  bar->setObjectName(QStringLiteral("MonitorMenu"));
  QMenu* file = bar->addMenu(QStringLiteral("&File"));
  QAction* open = file->addAction(QStringLiteral("&Open Log..."));
  open->setObjectName(QStringLiteral("MonitorOpenLog"));
  open->setShortcut(QKeySequence::Open);
  connect(open, &QAction::triggered, this, [this] {
    const std::string folder = std::filesystem::path(m_path).parent_path().string();
    if (const auto chosen = m_exportDialogs->chooseOpenFile(folder)) emit openLogRequested(*chosen);
  });
  m_recent = file->addMenu(QStringLiteral("&Recent Logs"));
  m_recent->setObjectName(QStringLiteral("MonitorRecentLogs"));
  // Filled as it opens: another window may have added a log since.
  connect(m_recent, &QMenu::aboutToShow, this, &MonitorWindow::fillRecentMenu);
  fillRecentMenu();
  file->addSeparator();
  QAction* close = file->addAction(QStringLiteral("&Close"));
  close->setShortcut(QKeySequence::Close);
  connect(close, &QAction::triggered, this, &QWidget::close);
  layout->setMenuBar(bar);
}

void MonitorWindow::fillRecentMenu() {
  m_recent->clear();
  const QStringList logs = recentLogs();
  for (const QString& log : logs) {
    // "&" would otherwise mark the next character as the action's key.
    QAction* a = m_recent->addAction(QString(log).replace(QLatin1Char('&'), QStringLiteral("&&")));
    a->setData(log);
    connect(a, &QAction::triggered, this,
            [this, log] { emit openLogRequested(QFile::encodeName(log).toStdString()); });
  }
  if (logs.isEmpty()) m_recent->addAction(QStringLiteral("(none)"))->setEnabled(false);
  m_recent->addSeparator();
  QAction* clear = m_recent->addAction(QStringLiteral("Clear Recent Logs"));
  clear->setEnabled(!logs.isEmpty());
  connect(clear, &QAction::triggered, this, [] { clearRecentLogs(); });
}

QString exportFilter() {
  return QStringLiteral("PNG image (*.png);;SVG drawing (*.svg);;PDF document (*.pdf)");
}

MonitorWindow::MonitorWindow(std::string path, std::optional<bool> follow, int interval,
                             QWidget* parent)
    : QWidget(parent, Qt::Window), m_path(std::move(path)), m_profileFollower(m_path) {
  setObjectName(QStringLiteral("Monitor"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Convergence - %1").arg(QFileInfo(fileText(m_path)).fileName()));
  setFont(arialFont(13));

  m_model = new StepsModel(this);
  m_table = new QTableView(this);
  m_table->setObjectName(QStringLiteral("MonitorSteps"));
  m_table->setModel(m_model);
  m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_table->setSelectionMode(QAbstractItemView::SingleSelection);
  m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_table->verticalHeader()->hide();
  m_table->verticalHeader()->setDefaultSectionSize(QFontMetrics(font()).height() + 4);
  m_table->horizontalHeader()->setStretchLastSection(true);
  const int widths[] = {40, 44, 150, 124, 86, 86, 120, 120};
  for (int c = 0; c < 8; ++c) m_table->setColumnWidth(c, widths[c]);

  m_charts = new ChartsWidget(m_model->log(), this);
  auto* splitter = new QSplitter(Qt::Vertical, this);
  splitter->addWidget(m_table);
  splitter->addWidget(m_charts);
  // A scan's profile, shown beside the energy plot once the log turns out to hold a scan.
  m_profile = new ScanProfileWidget(this);
  m_profile->hide();
  m_charts->setBeside(m_profile);
  splitter->setStretchFactor(0, 2);
  splitter->setStretchFactor(1, 5);
  splitter->setChildrenCollapsible(false);

  m_status = new QLabel(this);
  m_status->setObjectName(QStringLiteral("MonitorStatus"));
  m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
  m_follow = new QCheckBox(QStringLiteral("Follow"), this);
  m_follow->setObjectName(QStringLiteral("MonitorFollow"));
  m_follow->setChecked(follow ? *follow : changedLately(m_path));
  m_follow->setToolTip(QStringLiteral("Read what the job appends to the log as it runs"));
  m_export = new QPushButton(QStringLiteral("Export plots..."), this);
  m_export->setObjectName(QStringLiteral("MonitorExport"));

  m_exportGeometry = new QPushButton(QStringLiteral("Export geometry..."), this);
  m_exportGeometry->setObjectName(QStringLiteral("MonitorExportGeometry"));
  m_exportGeometry->setToolTip(QStringLiteral("The geometry of the selected step"));
  m_exportGeometry->setEnabled(false);
  m_exportFrames = new QPushButton(QStringLiteral("Export all frames..."), this);
  m_viewMolecule = new QPushButton(QStringLiteral("View molecule..."), this);
  m_viewMolecule->setObjectName(QStringLiteral("MonitorViewMolecule"));
  m_viewMolecule->setToolTip(QStringLiteral("The molecule of every frame, at the selected step"));
  m_exportFrames->setObjectName(QStringLiteral("MonitorExportFrames"));

  auto* bar = new QHBoxLayout;
  bar->addWidget(m_status, 1);
  bar->addWidget(m_follow);
  bar->addWidget(m_exportGeometry);
  bar->addWidget(m_viewMolecule);
  bar->addWidget(m_exportFrames);
  bar->addWidget(m_export);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  buildMenu(layout);
  layout->addWidget(splitter, 1);
  layout->addLayout(bar);
  rememberRecentLog(fileText(m_path));

  // The plots follow the selected step's job; with none selected, the last job, the one a
  // running log is writing.
  connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    m_charts->setSelected(rows.isEmpty() ? std::nullopt : std::optional(rows.first().row()));
    // The geometry exported is that of the step or the scan point selected last.
    m_exportLine.reset();
    if (!rows.isEmpty()) {
      m_exportLine = log().steps()[static_cast<std::size_t>(rows.first().row())].step.line;
      m_profile->setSelected(std::nullopt);
    }
    m_exportGeometry->setEnabled(m_exportLine.has_value());
    showChosenGeometry();
  });
  connect(m_profile, &ScanProfileWidget::pointClicked, this, [this](int point) {
    const ScanProfile& profile = m_profile->profile();
    m_table->clearSelection();
    // A point known from a summary's row only has no geometry of the log told to be its own.
    const ProfilePoint& p = profile.points[static_cast<std::size_t>(point)];
    if (!p.fromSummary) m_exportLine = p.line;
    m_exportGeometry->setEnabled(m_exportLine.has_value());
    showChosenGeometry();
  });
  connect(m_viewMolecule, &QPushButton::clicked, this, [this] { openMolecule(); });
  // A followed log's new frames reach the molecule window as the steps reach the table (also those
  // of the reading that found the job's end and stopped following).
  connect(this, &MonitorWindow::updated, this, &MonitorWindow::followFrames);
  m_profileCheck.setInterval(100);
  connect(&m_profileCheck, &QTimer::timeout, this, &MonitorWindow::takeProfile);
  connect(m_exportGeometry, &QPushButton::clicked, this, &MonitorWindow::exportSelectedGeometry);
  connect(m_exportFrames, &QPushButton::clicked, this,
          [this] { runExport([this](App& app) { exportAllFrames(app, m_path); }); });
  connect(m_charts, &ChartsWidget::stepClicked, this, [this](int step) {
    m_table->selectRow(step);
    m_table->scrollTo(m_model->index(step, 0));
  });
  connect(m_export, &QPushButton::clicked, this, &MonitorWindow::chooseExport);
  connect(m_follow, &QCheckBox::toggled, this, [this](bool on) {
    if (on) {
      m_note.clear();
      startRead();
    }
    showStatus();
  });

  m_reader = new MonitorReader(m_path, m_collector);
  m_reader->moveToThread(&m_thread);
  connect(&m_thread, &QThread::finished, m_reader, &QObject::deleteLater);
  // The reader's news only starts the filing: a signal per piece read would run one after the
  // other, before any painting.
  m_slices.setInterval(0);
  connect(&m_slices, &QTimer::timeout, this, &MonitorWindow::takeRecords);
  connect(m_reader, &MonitorReader::readSome, this, [this] {
    if (!m_slices.isActive()) m_slices.start();
  });
  connect(m_reader, &MonitorReader::failed, this,
          [this](const QString& message) { m_failure = message; });
  connect(m_reader, &MonitorReader::done, this, &MonitorWindow::readDone);
  m_thread.start();

  m_redraw.setSingleShot(true);
  m_redraw.setInterval(150);
  connect(&m_redraw, &QTimer::timeout, m_charts, qOverload<>(&QWidget::update));

  m_poll.setInterval(interval);
  connect(&m_poll, &QTimer::timeout, this, &MonitorWindow::startRead);
  // Where the system tells of changes to the file (inotify), a step shows at once; the polling
  // stays for the file systems that do not tell (NFS).
  m_watcher.addPath(fileText(m_path));
  connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this](const QString& changed) {
    // A file replaced by another of the same name is watched no more: watch the new one.
    if (!m_watcher.files().contains(changed)) m_watcher.addPath(changed);
    startRead();
  });
  m_poll.start();
  startRead();
  showStatus();
}

MonitorWindow::~MonitorWindow() {
  // Its molecule window shows this log: it goes with it.
  if (m_molecule) m_molecule->close();
  // The reader stops between two pieces, so this waits a few milliseconds at most.
  m_reader->stop();
  m_thread.quit();
  m_thread.wait();
}

const MonitorLog& MonitorWindow::log() const {
  return m_model->log();
}

void MonitorWindow::startRead() {
  if (m_reading) return;
  if (m_readOnce && !m_follow->isChecked()) return;
  m_reading = true;
  m_failure.clear();
  QMetaObject::invokeMethod(m_reader, &MonitorReader::read, Qt::QueuedConnection);
}

void MonitorWindow::takeRecords() {
  // A slice of steps at a time, each at a timer's turn of the event loop of its own, so that
  // painting and input come between: the first reading of a large log hands over a hundred
  // thousand steps.
  MonitorBatch batch = m_collector.take(kSlice);
  const bool changed = !batch.empty();
  m_model->apply(std::move(batch));
  if (changed) m_charts->takeSteps();
  // Redrawn at most every 150 ms while steps come: each drawing runs through the job's steps.
  if (changed && !m_redraw.isActive()) m_redraw.start();
  if (m_collector.pending()) {
    m_slices.start();
    return;
  }
  m_slices.stop();
  if (m_readerDone) {
    m_readerDone = false;
    m_reading = false;
    m_readOnce = true;
    if (log().offset() != m_profileOffset) {
      m_profileOffset = log().offset();
      readProfile();
    }
    if (!m_failure.isEmpty()) {
      // A log that cannot be read any more is not followed.
      m_follow->setChecked(false);
    } else if (m_follow->isChecked() && log().finished()) {
      m_note = QStringLiteral("the last job has ended, no longer following");
      m_follow->setChecked(false);
    }
  }
  showStatus();
  emit updated();
}

void MonitorWindow::readDone() {
  m_readerDone = true;
  if (!m_slices.isActive()) takeRecords();
}

QString MonitorWindow::status() const {
  return m_status->text();
}

void MonitorWindow::showStatus() {
  const std::string s = monitorStatus(log());
  QString t = QString::fromUtf8(s.data(), static_cast<int>(s.size()));
  if (!m_failure.isEmpty()) {
    t = m_failure;
  } else if (!m_note.isEmpty()) {
    t += QStringLiteral(" (") + m_note + QLatin1Char(')');
  } else if (m_follow->isChecked()) {
    t += QStringLiteral(" (following)");
  }
  m_status->setText(t);
  const auto& problems = log().problems();
  m_status->setToolTip(problems.empty() ? QString() : QString::fromUtf8(problems.back()));
}

QString MonitorWindow::exportPlots(const QString& path) const {
  const QSize size = m_charts->size();
  const ChartsPicture picture = m_charts->picture(size);
  return writePictureFile(
      path, size, windowTitle(), [&](QPainter& p) { paintCharts(p, picture); },
      QStringLiteral("Plots are exported as .png, .svg or .pdf, not as \"%1\".")
          .arg(QFileInfo(path).fileName()));
}

MoleculeWindow* MonitorWindow::openMolecule() {
  if (m_molecule && m_molecule->isVisible()) {
    m_molecule->raise();
    m_molecule->activateWindow();
    return m_molecule;
  }
  if (m_molecule) {
    // Closed, and deleted at the next turn of the event loop: it no longer speaks for this log.
    m_molecule->disconnect(this);
    endFramesReading();
  }
  m_molecule = new MoleculeWindow;
  m_molecule->showReading(m_path, 0);
  m_framesShown = false;
  m_framesReader = new FramesReader(m_path, this);
  connect(m_framesReader, &FramesReader::progress, m_molecule,
          [w = m_molecule.data(), this](double fraction) {
            if (!m_framesShown) w->showReading(m_path, fraction);
          });
  connect(m_framesReader, &FramesReader::framesRead, this, &MonitorWindow::takeFrames);
  connect(m_framesReader, &FramesReader::failed, this, [this](const QString& message) {
    // Once the window shows frames, the monitor's own reading says why the log cannot be read.
    if (m_framesShown) return;
    closeMolecule();
    m_exportDialogs->error(message.toStdString());
  });
  // Closing the window ends the reading of its frames.
  connect(m_molecule, &QObject::destroyed, this, &MonitorWindow::endFramesReading);
  connect(m_molecule, &MoleculeWindow::frameChosen, this, &MonitorWindow::frameChosen);
  m_molecule->show();
  m_framesReader->read();
  return m_molecule;
}

void MonitorWindow::endFramesReading() {
  if (!m_framesReader) return;
  // What it still hands over is for no window: not for one opened after it.
  m_framesReader->disconnect();
  m_framesReader->deleteLater();
  m_framesReader = nullptr;
}

void MonitorWindow::closeMolecule() {
  endFramesReading();
  m_molecule->close();
}

bool MonitorWindow::readingFrames() const {
  return m_framesReader && m_framesReader->reading();
}

void MonitorWindow::takeFrames(FrameFollower::Poll& poll) {
  if (!m_molecule) return;
  std::vector<Frame> frames = std::move(poll.frames);
  if (poll.waiting) frames.push_back(std::move(*poll.waiting));
  if (!m_framesShown) {
    if (poll.stoppedBy) {
      closeMolecule();
      m_exportDialogs->error(poll.stoppedBy->what());
      return;
    }
    if (frames.empty()) {
      closeMolecule();
      m_exportDialogs->message("There is no complete orientation table in " + m_path + ".");
      return;
    }
    m_framesShown = true;
    m_molecule->setFrames(std::move(frames), m_path);
    showChosenGeometry();
    return;
  }
  if (poll.restarted)
    m_molecule->setFrames(std::move(frames), m_path);
  else
    m_molecule->appendFrames(std::move(frames));
}

void MonitorWindow::frameChosen(int index) {
  // The step computed at the frame, the first after it with no other frame between, is selected
  // (which takes the mark off the profile's point). Steps are in file order.
  const std::int64_t line = m_molecule->frameLine(index);
  const auto& steps = log().steps();
  const auto step = std::partition_point(steps.begin(), steps.end(),
                                         [line](const auto& s) { return s.step.line < line; });
  const bool stepFound = step != steps.end() && m_molecule->frameBefore(step->step.line) == index;
  if (stepFound) {
    const int row = static_cast<int>(step - steps.begin());
    m_table->selectRow(row);
    m_table->scrollTo(m_model->index(row, 0));
  }
  // The point of the scan whose geometry or optimisation the frame is, is marked.
  const ScanProfile& profile = m_profile->profile();
  const std::optional<std::size_t> point = pointAtLine(profile, line);
  m_profile->setSelected(point ? std::optional(static_cast<int>(*point)) : std::nullopt);
  // A rigid scan has no steps: the frame is the point's geometry, and the one exported.
  if (!stepFound && point) {
    const ProfilePoint& p = profile.points[*point];
    if (m_molecule->frameBefore(p.line) == index) {
      m_exportLine = p.line;
      m_exportGeometry->setEnabled(true);
    }
  }
}

void MonitorWindow::followFrames() {
  if (m_molecule && m_framesReader && m_framesShown) m_framesReader->read();
}

void MonitorWindow::showChosenGeometry() {
  if (!m_molecule || !m_exportLine) return;
  if (const auto index = m_molecule->frameBefore(*m_exportLine)) m_molecule->setFrame(*index);
}

void MonitorWindow::exportSelectedGeometry() {
  if (!m_exportLine) return;
  const std::int64_t line = *m_exportLine;
  runExport([this, line](App& app) { exportStepGeometry(app, m_path, line); });
}

void MonitorWindow::readProfile() {
  if (m_profileRead.valid()) {
    m_profileAgain = true;
    return;
  }
  // On a thread of its own, what the log gained since: a running scan is read again after a pause
  // some times as long as its last reading, which the first reading of a large log makes long.
  const auto since = std::chrono::steady_clock::now() - m_profileStarted;
  if (since < m_profilePause) {
    m_profileAgain = true;
    if (!m_profileCheck.isActive()) m_profileCheck.start();
    return;
  }
  m_profileStarted = std::chrono::steady_clock::now();
  m_profileRead = std::async(std::launch::async, [follower = &m_profileFollower] {
    try {
      return follower->poll();
    } catch (const std::exception&) {
      return ScanProfile{};  // the convergence reading names what went wrong
    }
  });
  m_profileCheck.start();
}

void MonitorWindow::takeProfile() {
  if (!m_profileRead.valid()) {
    if (m_profileAgain) {
      m_profileAgain = false;
      readProfile();
    }
    return;
  }
  if (m_profileRead.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  const auto took = std::chrono::steady_clock::now() - m_profileStarted;
  m_profilePause = std::max<std::chrono::steady_clock::duration>(std::chrono::seconds(1), 4 * took);
  ScanProfile profile = m_profileRead.get();
  m_profile->setVisible(!profile.coordinates.empty());
  m_profile->setProfile(std::move(profile));
  if (!m_profileAgain) m_profileCheck.stop();
  emit updated();
}

void MonitorWindow::runExport(const std::function<void(App&)>& command) {
  // A working state of its own: the main window's files and remembered folder stay as they are.
  App app(*m_exportDialogs, Environment{false, false});
  runCommand(app, command);
}

void MonitorWindow::chooseExport() {
  const QString base = QFileInfo(fileText(m_path)).completeBaseName();
  QString selected;
  QString path = QFileDialog::getSaveFileName(
      this, QStringLiteral("Export plots"),
      QFileInfo(fileText(m_path)).absoluteDir().filePath(base + QStringLiteral("-convergence.png")),
      exportFilter(), &selected);
  if (path.isEmpty()) return;
  if (QFileInfo(path).suffix().isEmpty()) {
    // The chosen filter's extension, as "(*.svg)" names it.
    const int star = selected.indexOf(QLatin1String("*."));
    if (star >= 0) path += selected.mid(star + 1, 4);
  }
  const QString error = exportPlots(path);
  if (!error.isEmpty()) QMessageBox::critical(this, QStringLiteral("Kestrova"), error);
}

}  // namespace kestrova
