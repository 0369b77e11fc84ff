// Pictures of the windows as a person sees them: run on a display with a window manager (see
// scripts/screenshots), it runs the main commands on the logs it is given and writes PNG pictures
// of the main window, the plot window and the help window, frames and title bars included.
//
//     kestrova_screenshots OUTPUT_FOLDER OPTIMISATION_LOG ZMATRIX_LOG
#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <deque>

#include "monitor/qt/charts_widget.h"
#include "monitor/qt/monitor_window.h"
#include "monitor/qt/profile_widget.h"
#include "plot/qt/plot_window.h"
#include "shell/qt/fonts.h"
#include "shell/qt/help_window.h"
#include "shell/qt/main_window.h"
#include "shell/qt/window_frame.h"
#include "view/qt/molecule_window.h"

namespace kestrova {
namespace {

// Answers the open dialogs from a list, saves into a folder of its own, and prints the messages
// a person would have closed.
class ListDialogs : public Dialogs {
 public:
  std::deque<std::string> toOpen;
  std::string saveFolder;
  std::optional<std::string> chooseOpenFile(const std::string&) override {
    if (toOpen.empty()) return std::nullopt;
    std::string path = toOpen.front();
    toOpen.pop_front();
    return path;
  }
  std::optional<std::string> chooseSaveFile(const std::string&, const std::string&) override {
    return saveFolder + "/saved";
  }
  void message(const std::string& text) override {
    std::fprintf(stderr, "[box] %s\n", text.c_str());
  }
  void error(const std::string& text) override {
    std::fprintf(stderr, "[error box] %s\n", text.c_str());
  }
};

// Waits until the window manager has framed and placed every visible window and they are drawn.
void settle(const QList<QWidget*>& windows) {
  QDeadlineTimer deadline(5000);
  for (QWidget* w : windows)
    while (!frameKnown(w) && !deadline.hasExpired()) QTest::qWait(10);
  QTest::qWait(400);
}

// The monitor's molecule window once its frames are read; none when it closed again.
MoleculeWindow* openedMolecule(MonitorWindow& monitor) {
  const QPointer<MoleculeWindow> molecule = monitor.openMolecule();
  QDeadlineTimer deadline(20000);
  while (monitor.readingFrames() && !deadline.hasExpired()) QTest::qWait(20);
  return molecule;
}

bool grab(const QString& folder, const QString& name, QWidget* window) {
  const QRect frame = window != nullptr ? window->frameGeometry() : QRect();
  QScreen* screen = QGuiApplication::primaryScreen();
  const QPixmap picture =
      window != nullptr ? screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
                        : screen->grabWindow(0);
  const QString path = folder + QLatin1Char('/') + name;
  if (!picture.save(path, "PNG")) {
    std::fprintf(stderr, "Cannot write %s\n", qPrintable(path));
    return false;
  }
  std::printf("%s\n", qPrintable(path));
  return true;
}

int run(const QString& folder, const std::string& optLog, const std::string& zmatrixLog,
        const std::string& scanLog, const std::string& mapLog) {
  ListDialogs dialogs;
  dialogs.saveFolder = QDir::tempPath().toStdString();
  App app(dialogs, Environment{false, false});
  StartUp(app, QDir::currentPath().toStdString());
  MainWindow window(app);
  window.show();
  settle({&window});
  bool ok = true;

  dialogs.toOpen = {optLog};
  window.action("Rea1")->trigger();
  settle({&window});
  ok = grab(folder, QStringLiteral("main-coordinates.png"), &window) && ok;

  // The File menu dropped down, in the font of the bar.
  QMenu* file = window.menuBar()->actions().at(0)->menu();
  file->popup(window.mapToGlobal(QPoint(0, window.menuBar()->height())));
  settle({file});
  ok = grab(folder, QStringLiteral("main-menu.png"), &window) && ok;
  file->hide();

  dialogs.toOpen = {optLog};
  window.action("ReadGaussianOptLogforPotentialSurface1")->trigger();
  settle({&window});
  ok = grab(folder, QStringLiteral("main-energies.png"), &window) && ok;

  window.action("PlotthePotentialEnergySurface1")->trigger();
  PlotWindow* plot = window.plotWindow();
  settle({plot});
  ok = grab(folder, QStringLiteral("plot.png"), plot) && ok;
  ok = grab(folder, QStringLiteral("screen.png"), nullptr) && ok;

  window.action("Help1")->trigger();
  settle({window.helpWindow()});
  ok = grab(folder, QStringLiteral("help.png"), window.helpWindow()) && ok;
  ok = grab(folder, QStringLiteral("screen-help.png"), nullptr) && ok;

  // The plot window at the narrowest width it allows.
  window.helpWindow()->hide();
  plot->resize(plot->minimumSizeHint().width(), 500);
  settle({plot});
  ok = grab(folder, QStringLiteral("plot-narrowest.png"), plot) && ok;

  dialogs.toOpen = {zmatrixLog};
  window.action("ExtracttheFinalZmatrixCoordinatesfromaGaussianLogoutfile1")->trigger();
  settle({&window});
  ok = grab(folder, QStringLiteral("main-zmatrix.png"), &window) && ok;

  // The plot window's Geometry menu, after its original ones.
  const auto openMenu = [](QMainWindow& w, const QString& title) -> QMenu* {
    for (QAction* a : w.menuBar()->actions()) {
      if (a->text() != title || a->menu() == nullptr) continue;
      a->menu()->popup(w.mapToGlobal(w.menuBar()->actionGeometry(a).bottomLeft()));
      return a->menu();
    }
    return nullptr;
  };
  plot->resize(900, 560);
  QMenu* plotGeometry = openMenu(*plot, QStringLiteral("Geometry"));
  if (plotGeometry == nullptr) return 1;
  settle({plot, plotGeometry});
  ok = grab(folder, QStringLiteral("plot-geometry-menu.png"), nullptr) && ok;
  plotGeometry->hide();
  // The plot window stays on top of every other window: out of the monitor's way.
  plot->hide();
  // The monitor's and the geometry's menus, after the original ones, and a monitor window on the
  // optimisation log with its fourth step selected and a point's values under the mouse.
  for (const QString& title : {QStringLiteral("Monitor"), QStringLiteral("Geometry")}) {
    QMenu* menu = openMenu(window, title);
    if (menu == nullptr) return 1;
    settle({menu});
    ok = grab(folder, QStringLiteral("main-%1-menu.png").arg(title.toLower()), &window) && ok;
    menu->hide();
  }
  dialogs.toOpen = {optLog};
  window.action("MonitorConvergence1")->trigger();
  MonitorWindow* monitor = window.monitorWindows().value(0);
  if (monitor == nullptr) return 1;
  QDeadlineTimer deadline(20000);
  while (monitor->reading() && !deadline.hasExpired()) QTest::qWait(20);
  settle({monitor});
  ok = grab(folder, QStringLiteral("monitor.png"), monitor) && ok;
  monitor->table()->selectRow(3);
  settle({monitor});
  const ChartsPicture picture = monitor->charts()->picture(monitor->charts()->size());
  if (!picture.charts[1].points.empty()) {
    const ChartPoint& p = picture.charts[1].points.back();
    const QPoint at = picture.at[1].topLeft() + QPoint(p.x, p.y);
    QTest::mouseMove(monitor->charts(), at);
    QHelpEvent help(QEvent::ToolTip, at, monitor->charts()->mapToGlobal(at));
    QApplication::sendEvent(monitor->charts(), &help);
  }
  settle({monitor});
  ok = grab(folder, QStringLiteral("monitor-selected.png"), monitor) && ok;
  // The monitor's File menu, its recent logs open beside it.
  auto* bar = monitor->findChild<QMenuBar*>(QStringLiteral("MonitorMenu"));
  if (bar == nullptr || bar->actions().isEmpty()) return 1;
  QMenu* monitorFile = bar->actions().at(0)->menu();
  monitorFile->popup(bar->mapToGlobal(bar->actionGeometry(bar->actions().at(0)).bottomLeft()));
  settle({monitorFile});
  QAction* recentAction = monitor->recentMenu()->menuAction();
  monitorFile->setActiveAction(recentAction);
  monitor->recentMenu()->popup(
      monitorFile->mapToGlobal(monitorFile->actionGeometry(recentAction).topRight()));
  settle({monitor->recentMenu()});
  ok = grab(folder, QStringLiteral("monitor-file-menu.png"), monitor) && ok;
  monitor->recentMenu()->hide();
  monitorFile->hide();
  // The molecule at the selected step, labelled, turned a little, three atoms measured.
  MoleculeWindow* molecule = openedMolecule(*monitor);
  if (molecule == nullptr || molecule->frameCount() == 0) return 1;
  molecule->move(monitor->frameGeometry().topLeft() + QPoint(60, 40));
  molecule->view()->setLabelsShown(true);
  ViewState view;
  view.rotation = Rotation::fromDegrees(-30, 25, 0);
  molecule->view()->setView(view);
  for (std::size_t atom : {1, 0, 2})
    if (atom < molecule->view()->molecule().atoms.size()) molecule->view()->pick(atom);
  settle({molecule});
  ok = grab(folder, QStringLiteral("molecule.png"), molecule) && ok;
  molecule->close();
  monitor->close();
  // A molecule window while its log's frames are read.
  {
    MoleculeWindow reading;
    reading.showReading(optLog, 0.42);
    reading.show();
    settle({&reading});
    ok = grab(folder, QStringLiteral("molecule-reading.png"), &reading) && ok;
  }

  // The monitor on a relaxed scan, its fifth point chosen, and on a two-dimensional scan.
  for (const auto& [log, name] : {std::pair{scanLog, QStringLiteral("monitor-scan.png")},
                                  std::pair{mapLog, QStringLiteral("monitor-scan-map.png")}}) {
    dialogs.toOpen = {log};
    window.action("MonitorConvergence1")->trigger();
    MonitorWindow* scan = window.monitorWindows().value(window.monitorWindows().size() - 1);
    if (scan == nullptr) return 1;
    QDeadlineTimer wait(20000);
    while ((scan->reading() || !scan->profile()->isVisible()) && !wait.hasExpired())
      QTest::qWait(20);
    settle({scan});
    const ScanChart chart = scan->profile()->chart();
    if (chart.frame.points.size() > 4) {
      const ChartPoint& p = chart.frame.points[4];
      QTest::mouseClick(scan->profile(), Qt::LeftButton, {}, QPoint(p.x, p.y));
    }
    settle({scan});
    ok = grab(folder, name, scan) && ok;
    if (log == scanLog) {
      // Made low, the plots name their units in their titles rather than cut them.
      scan->resize(scan->width(), 560);
      settle({scan});
      ok = grab(folder, QStringLiteral("monitor-scan-low.png"), scan) && ok;
      // A frame chosen in the molecule window marks its point in the profile: the last frame of
      // the third point.
      scan->resize(scan->width(), 760);
      MoleculeWindow* frames = openedMolecule(*scan);
      if (frames == nullptr || scan->profile()->profile().points.size() < 3) return 1;
      const std::optional<int> frame =
          frames->frameBefore(scan->profile()->profile().points[2].line);
      if (!frame) return 1;
      // Beside the monitor, so that the profile shows.
      frames->move(scan->screen()->availableGeometry().right() - frames->frameGeometry().width(),
                   scan->frameGeometry().top() + 200);
      frames->findChild<QSlider*>(QStringLiteral("MoleculeFrames"))->setValue(*frame);
      settle({scan, frames});
      ok = grab(folder, QStringLiteral("monitor-scan-frame.png"), scan) && ok;
      ok = grab(folder, QStringLiteral("molecule-scan.png"), frames) && ok;
      frames->close();
    }
    scan->close();
  }
  return ok ? 0 : 1;
}

}  // namespace
}  // namespace kestrova

int main(int argc, char** argv) {
  // The recent logs the monitor windows keep go to a folder of this run's own.
  QTemporaryDir config;
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
  QApplication app(argc, argv);
  if (argc != 6) {
    std::fprintf(stderr,
                 "usage: kestrova_screenshots OUTPUT_FOLDER OPTIMISATION_LOG ZMATRIX_LOG SCAN_LOG "
                 "SCAN_MAP_LOG\n");
    return 2;
  }
  kestrova::installFontSubstitutes();
  QDir().mkpath(QString::fromLocal8Bit(argv[1]));
  return kestrova::run(QString::fromLocal8Bit(argv[1]), argv[2], argv[3], argv[4], argv[5]);
}
