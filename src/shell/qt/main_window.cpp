/*
 * Builds the main window and routes what the user does in it. Menu commands go through run, which
 * lets one command work at a time on the shared App and then redraws the grids and an open plot
 * from it. Plot, help, molecule and monitor windows are opened from here too, and the monitors are
 * tracked so that a log already on show is brought forward instead of opened twice. The
 * constructor creates the models, grids and plot window before its first refresh, which uses them
 * all.
 */
#include "shell/qt/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QTableView>

#include "monitor/qt/monitor_window.h"
#include "parse/errors.h"
#include "plot/qt/plot_window.h"
#include "shell/commands.h"
#include "shell/geometry_export.h"
#include "shell/qt/fonts.h"
#include "shell/qt/grid_model.h"
#include "shell/qt/help_window.h"
#include "shell/qt/window_frame.h"
#include "shell/window_placement.h"
#include "view/qt/molecule_window.h"

namespace kestrova {

namespace {

QTableView* makeGrid(QWidget* parent, GridModel* model, const char* name, int fontPixels) {
  auto* view = new QTableView(parent);
  view->setObjectName(QString::fromLatin1(name));
  view->setModel(model);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Even while hidden, this header still decides the row heights, which is why they are set on it
  // below.
  view->verticalHeader()->hide();
  const QFont font = arialFont(fontPixels);
  view->setFont(font);
  view->horizontalHeader()->setFont(font);
  // Rows are at least 16 pixels, and tall enough for their font.
  const int rowHeight = std::max(16, QFontMetrics(font).height() + 2);
  view->verticalHeader()->setMinimumSectionSize(rowHeight);
  view->verticalHeader()->setDefaultSectionSize(rowHeight);
  view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  return view;
}

}  // namespace

// In main the App is declared before the window and so outlives it; without this it would keep a
// pointer to a destroyed window.
MainWindow::~MainWindow() {
  m_app.geometry = nullptr;
}

MainWindow::MainWindow(App& app) : m_app(app) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(
      QString::fromUtf8(kMainWindowCaption.data(), static_cast<int>(kMainWindowCaption.size())));
  setFont(windowFont());
  // 719 x 664 pixels with its frame, at the screen's top-left corner.
  placeOuter(this, QRect(0, 0, 719, 664));
  // Log files dropped here open in monitor windows.
  setAcceptDrops(true);

  auto* central = new QWidget(this);
  auto* layout = new QGridLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  m_model1 = new GridModel(app.StringGrid1, this);
  m_model2 = new GridModel(app.StringGrid2, this);
  m_grid1 = makeGrid(central, m_model1, "StringGrid1", 13);
  m_grid2 = makeGrid(central, m_model2, "StringGrid2", 19);
  layout->addWidget(m_grid1, 0, 0);
  layout->addWidget(m_grid2, 0, 0);
  // Both grids share one layout cell, so the raised second grid covers the first whenever refresh
  // makes it visible.
  m_grid2->raise();
  setCentralWidget(central);

  // An ordinary window of its own beside the main window, not one kept in front of it.
  m_help = std::make_unique<HelpWindow>();
  // The plot window hands its commands back to run, so they meet the same busy check and end in
  // the same refresh as menu commands.
  m_plot = new PlotWindow(
      app, [this](Command command) { run(command); }, this);
  app.geometry = this;
  buildMenu();
  refresh();
}

void MainWindow::buildMenu() {
  QMenu* file = menuBar()->addMenu(QStringLiteral("File"));
  QMenu* option = menuBar()->addMenu(QStringLiteral("Option"));
  // Drop-down menus are windows of their own and take no font from the bar: given the same.
  for (QMenu* menu : {file, option}) menu->setFont(font());
  for (const MenuEntry& e : mainMenu()) {
    // A separator lands in the File menu whatever place its entry gives.
    if (e.caption.empty()) {
      file->addSeparator();
      continue;
    }
    const QString caption = QString::fromUtf8(e.caption.data(), static_cast<int>(e.caption.size()));
    QAction* a = nullptr;
    switch (e.place) {
      case MenuPlace::File:
        a = file->addAction(caption);
        break;
      case MenuPlace::Option:
        a = option->addAction(caption);
        break;
      case MenuPlace::Bar:
        a = menuBar()->addAction(caption);
        break;
    }
    const QString name = QString::fromUtf8(e.name.data(), static_cast<int>(e.name.size()));
    a->setObjectName(name);
    a->setEnabled(e.enabled);
    // action() finds entries by this name, and the actions added after the loop are stored in the
    // same way.
    m_actions.insert(name, a);
    const Command command = e.command;
    switch (e.window) {
      case WindowAction::None:
        connect(a, &QAction::triggered, this, [this, command] { run(command); });
        break;
      case WindowAction::Exit:
        connect(a, &QAction::triggered, qApp, &QApplication::quit);
        break;
      case WindowAction::Help:
        connect(a, &QAction::triggered, this, &MainWindow::showHelp);
        break;
      case WindowAction::Plot:
        connect(a, &QAction::triggered, this, &MainWindow::openPlot);
        break;
    }
  }
  // After every menu of the original design.
  QMenu* monitor = menuBar()->addMenu(QStringLiteral("Monitor"));
  monitor->setFont(font());
  QAction* convergence = monitor->addAction(QStringLiteral("Convergence of a Log..."));
  convergence->setObjectName(QStringLiteral("MonitorConvergence1"));
  m_actions.insert(convergence->objectName(), convergence);
  connect(convergence, &QAction::triggered, this, &MainWindow::openMonitor);

  QMenu* geometry = menuBar()->addMenu(QStringLiteral("Geometry"));
  geometry->setFont(font());
  const struct {
    const char* caption;
    const char* name;
    Command command;
  } exports[] = {
      {"Export geometry...", "ExportGeometry1", ExportGridGeometry},
      {"Export all frames...", "ExportAllFrames1", ExportAllFramesOfLog},
  };
  for (const auto& e : exports) {
    QAction* a = geometry->addAction(QString::fromUtf8(e.caption));
    a->setObjectName(QString::fromUtf8(e.name));
    m_actions.insert(a->objectName(), a);
    // Captured by value, because the exports array is gone by the time the action is triggered.
    const Command command = e.command;
    connect(a, &QAction::triggered, this, [this, command] { run(command); });
  }
  QAction* view = geometry->addAction(QStringLiteral("View molecule..."));
  view->setObjectName(QStringLiteral("ViewMolecule1"));
  m_actions.insert(view->objectName(), view);
  connect(view, &QAction::triggered, this, &MainWindow::viewMolecule);
}

// Returns null while a command runs or when the grid yields no frame. gridFrame reports a missing
// table itself but throws for a label that names no element; that error is shown here, and the
// frame stays empty.
MoleculeWindow* MainWindow::viewMolecule() {
  if (m_busy) return nullptr;
  std::optional<Frame> frame;
  try {
    frame = gridFrame(m_app);
  } catch (const Error& e) {
    m_app.dialogs.error(e.what());
  }
  if (!frame) return nullptr;
  auto* w = new MoleculeWindow;
  w->setFrames({std::move(*frame)}, m_app.state.FileName);
  w->show();
  return w;
}

void MainWindow::openMonitor() {
  if (m_busy) return;
  const std::optional<std::string> path = m_app.dialogs.chooseOpenFile(m_app.state.LastDir);
  if (path) openMonitorOn(*path);
}

MonitorWindow* MainWindow::openMonitorOn(const std::string& path) {
  // Canonical paths resolve links and relative parts, so two spellings of one file lead to the
  // same window. Qt returns an empty path for a file that does not exist; the check in the loop
  // keeps two missing files from counting as the same one.
  const QString canonical = QFileInfo(QFile::decodeName(path.c_str())).canonicalFilePath();
  for (MonitorWindow* w : monitorWindows()) {
    if (!canonical.isEmpty() &&
        QFileInfo(QFile::decodeName(w->path().c_str())).canonicalFilePath() == canonical) {
      w->raise();
      w->activateWindow();
      return w;
    }
  }
  auto* w = new MonitorWindow(path);
  connect(w, &MonitorWindow::openLogRequested, this,
          [this](const std::string& log) { openMonitorOn(log); });
  // Each further window a little below and to the right of the one before.
  const QRect screen = this->screen()->availableGeometry();
  // The first window is shifted by 0 pixels, the second by 28 and the eighth by 196; the ninth
  // starts at 0 again.
  const int shift = 28 * static_cast<int>(m_monitors.size() % 8);
  // Size and position are both held within the available screen. On one 1000 pixels wide, the
  // window is 980 wide and its left offset is min(120, 20) = 20, so its right edge still fits.
  const QSize outer(std::min(980, screen.width()), std::min(820, screen.height()));
  placeOuter(w,
             QRect(screen.left() + std::min(120 + shift, screen.width() - outer.width()),
                   screen.top() + std::min(40 + shift, screen.height() - outer.height()),
                   outer.width(), outer.height()),
             frameMarginsOf(this));
  w->show();
  w->raise();
  w->activateWindow();
  m_monitors.append(w);
  return w;
}

namespace {

// The local files among what is dragged: logs to monitor.
std::vector<std::string> droppedFiles(const QMimeData* data) {
  std::vector<std::string> files;
  if (data == nullptr) return files;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) files.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
  // The names are in the file system's encoding, which openMonitorOn reverses with decodeName.
  return files;
}

}  // namespace

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  // Qt delivers a drop only after the drag was accepted, so a drag without local files is refused
  // here.
  if (!droppedFiles(event->mimeData()).empty()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  const std::vector<std::string> files = droppedFiles(event->mimeData());
  if (files.empty()) return;
  event->acceptProposedAction();
  for (const std::string& file : files) openMonitorOn(file);
}

QList<MonitorWindow*> MainWindow::monitorWindows() const {
  QList<MonitorWindow*> open;
  // A QPointer turns null when its window is destroyed, so such entries are skipped rather than
  // followed.
  for (const QPointer<MonitorWindow>& w : m_monitors)
    if (w) open.append(w);
  return open;
}

QAction* MainWindow::action(std::string_view name) const {
  // Gives null for an unknown name.
  return m_actions.value(QString::fromUtf8(name.data(), static_cast<int>(name.size())), nullptr);
}

void MainWindow::run(Command command) {
  if (m_busy || command == nullptr) return;
  // A command may open a dialog, whose event loop can deliver further clicks; while this is set,
  // they are turned away instead of starting a second command on the same state.
  m_busy = true;
  runCommand(m_app, command);
  m_busy = false;
  refresh();
}

void MainWindow::refresh() {
  m_model1->refresh();
  m_model2->refresh();
  static const int widths1[] = {78, 134, 134, 134, 134};
  // Widths follow the resets because a command may have changed the number of columns. Columns
  // beyond the fifth get 134 pixels as well.
  for (int c = 0; c < m_model1->columnCount(); ++c)
    m_grid1->setColumnWidth(c, c < 5 ? widths1[c] : 134);
  for (int c = 0; c < m_model2->columnCount(); ++c) m_grid2->setColumnWidth(c, 180);
  m_grid2->setVisible(m_app.ZmatrixVisible);
  // An open plot shows what the command left at once.
  if (m_plot->isVisible()) m_plot->redraw();
}

void MainWindow::openPlot() {
  // Called directly rather than through run, because its result decides whether the plot window
  // opens.
  if (m_busy || !PlotthePotentialEnergySurface1Click(m_app)) return;
  m_plot->open(frameGeometry(), screen()->geometry(), frameMarginsOf(this));
}

int MainWindow::monitorHeight() const {
  return screen()->geometry().height();
}

void MainWindow::setMainWindowHeight(int pixels) {
  // The height asked for is the outer one; the frame's borders and title come off it.
  resize(width(), std::max(1, pixels - (frameGeometry().height() - height())));
}

void MainWindow::showHelp() {
  // Centred with both windows' outer sizes: the help window's is 597 x 535 pixels until the
  // person resizes it. Until the window manager has framed it, the main window's frame stands for
  // its own.
  const QMargins margins =
      frameKnown(m_help.get()) ? frameMarginsOf(m_help.get()) : frameMarginsOf(this);
  // The first showing uses the designed size; later ones start from the current size, so a resize
  // by the user survives reopening.
  const QSize outer = m_helpPlaced ? m_help->size().grownBy(margins) : QSize(597, 535);
  const QRect main = frameGeometry();
  const WindowRect r = centredOver({main.left(), main.top(), main.width(), main.height()},
                                   {0, 0, outer.width(), outer.height()});
  placeOuter(m_help.get(), QRect(r.left, r.top, outer.width(), outer.height()), margins);
  m_helpPlaced = true;
  m_help->show();
  m_help->raise();
  m_help->activateWindow();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  // Help and monitor windows have no parent and could otherwise keep the program running, since Qt
  // by default ends it only when the last window closes.
  qApp->quit();
}

}  // namespace kestrova
