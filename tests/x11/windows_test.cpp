#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFontInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <thread>

#include "monitor/qt/monitor_window.h"
#include "monitor/qt/profile_widget.h"
#include "plot/qt/plot_window.h"
#include "shell/qt/help_window.h"
#include "shell/qt/main_window.h"
#include "shell/qt/qt_dialogs.h"
#include "shell/qt/window_frame.h"
#include "shell/window_placement.h"
#include "support/test_files.h"
#include "view/qt/molecule_window.h"

QT_BEGIN_NAMESPACE
// Rectangles and points as the failure messages show them.
void PrintTo(const QRect& r, std::ostream* os) {
  *os << r.width() << "x" << r.height() << " at (" << r.left() << ", " << r.top() << ")";
}
void PrintTo(const QPoint& p, std::ostream* os) {
  *os << "(" << p.x() << ", " << p.y() << ")";
}
QT_END_NAMESPACE

namespace kestrova {
namespace {

using test::TempDir;

// Long enough for the window manager to frame and place a window on a loaded machine.
constexpr int kSettle = 5000;

// Runs the event loop until `done` holds or `ms` have passed: windows are framed, placed and
// resized by another process, some milliseconds after they are asked to be.
template <class Done>
bool eventually(Done done, int ms = kSettle) {
  QDeadlineTimer deadline(ms);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QTest::qWait(10);
  }
  return true;
}

#define EXPECT_EVENTUALLY_EQ(actual, expected)          \
  do {                                                  \
    eventually([&] { return (actual) == (expected); }); \
    EXPECT_EQ(actual, expected);                        \
  } while (0)

// The real message boxes and progress dialog; only the file choice is answered from the test.
class FixtureDialogs : public QtDialogs {
 public:
  std::optional<std::string> chooseOpenFile(const std::string&) override {
    progressFinished();
    return path;
  }
  std::string path;
};

struct WindowsTest : ::testing::Test {
  TempDir start;
  FixtureDialogs dialogs;
  App app{dialogs};
  std::unique_ptr<MainWindow> window;
  void SetUp() override {
    StartUp(app, start.path());
    window = std::make_unique<MainWindow>(app);
    dialogs.setParent(window.get());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), kSettle));
    // Framed, then given its outer size.
    ASSERT_TRUE(eventually([this] {
      return frameKnown(window.get()) && window->frameGeometry() == QRect(0, 0, 719, 664);
    })) << "the main window's frame: "
        << ::testing::PrintToString(window->frameGeometry());
  }
  void TearDown() override {
    dialogs.setParent(nullptr);
    window.reset();
  }
  void loadEnergies(int count) {
    auto& s = app.state;
    s.CycleEnergies.assign(static_cast<std::size_t>(count) + 11, 0.0);
    for (int i = 1; i <= count; ++i) s.CycleEnergies[i] = -76.4 - 0.001 * std::min(i, count - 5);
    s.EnergyCount = count;
    s.EnergiesLoaded = true;
  }
};

// Runs `f` from inside an event loop, as a menu command runs: a deferred deletion posted there
// waits for that loop, not for the nested loop of a message box that `f` opens.
void runInEventLoop(const std::function<void()>& f) {
  QEventLoop loop;
  QTimer::singleShot(0, &loop, [&] {
    f();
    loop.quit();
  });
  loop.exec();
}

QProgressDialog* visibleProgressDialog() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* p = qobject_cast<QProgressDialog*>(w); p != nullptr && p->isVisible()) return p;
  return nullptr;
}

QMessageBox* openMessageBox() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<QMessageBox*>(w); box != nullptr && box->isVisible()) return box;
  return nullptr;
}

// While the message boxes a command shows are open, samples whether a progress dialog is on the
// screen (and closes one it finds, as a person would by its title bar, so that the box under it
// can be closed): the first box stays open `firstBoxMs`, later ones are closed at once.
struct BoxWatch {
  int boxes = 0;
  bool progressSeen = false;
  std::chrono::steady_clock::time_point boxSince{};
  QTimer timer;
  explicit BoxWatch(int firstBoxMs) {
    timer.setInterval(50);
    QObject::connect(&timer, &QTimer::timeout, [this, firstBoxMs] {
      QMessageBox* box = openMessageBox();
      if (box == nullptr) return;
      if (QProgressDialog* p = visibleProgressDialog()) {
        progressSeen = true;
        p->close();
      }
      const auto now = std::chrono::steady_clock::now();
      if (boxSince == std::chrono::steady_clock::time_point{}) boxSince = now;
      const auto open = std::chrono::duration_cast<std::chrono::milliseconds>(now - boxSince);
      if (boxes > 0 || open.count() >= firstBoxMs) {
        ++boxes;
        boxSince = {};
        box->accept();
      }
    });
    timer.start();
  }
};

TEST_F(WindowsTest, NoProgressDialogOutlivesItsRead) {
  // A read too short for the dialog to show, then the command's "Normal termination" boxes: the
  // first stays open six seconds, past the dialog's own four-second show timer.
  dialogs.path = test::dataFile("opt_two_jobs.log");
  {
    BoxWatch watch(6000);
    runInEventLoop([this] { window->action("ReadGaussianOptLogforPotentialSurface1")->trigger(); });
    EXPECT_GE(watch.boxes, 1);
    EXPECT_FALSE(watch.progressSeen);
  }
  EXPECT_EQ(app.state.EnergyCount, 2);

  // A read long enough for the dialog to show, then a message box.
  BoxWatch watch(5500);
  runInEventLoop([this] {
    dialogs.progress(0);
    for (int permille : {100, 300, 500, 700}) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      dialogs.progress(permille);
    }
    EXPECT_NE(visibleProgressDialog(), nullptr);
    dialogs.message("Done.");
  });
  EXPECT_EQ(watch.boxes, 1);
  EXPECT_FALSE(watch.progressSeen);
  EXPECT_EQ(visibleProgressDialog(), nullptr);
}

TEST_F(WindowsTest, MainAndHelpWindowsHaveTheirOuterSizesAndPlaces) {
  // The main window (SetUp waited for 719 x 664 with its frame, at the screen's top-left corner).
  EXPECT_GT(window->geometry().top(), 0) << "the title bar is part of the outer size";

  // The help window: 597 x 535 with its frame, centred over the main window (61, 65), an
  // ordinary window of its own rather than one kept in front of the main window.
  window->action("Help1")->trigger();
  HelpWindow* help = window->helpWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(help, kSettle));
  EXPECT_EVENTUALLY_EQ(help->frameGeometry(), QRect(61, 65, 597, 535));
  EXPECT_EQ(help->parentWidget(), nullptr);
  EXPECT_EQ(help->windowHandle()->transientParent(), nullptr);

  // Every line of the help text shows in that size, without scrolling.
  QPlainTextEdit* memo = help->memo();
  EXPECT_EQ(memo->verticalScrollBar()->maximum(), 0);
  EXPECT_FALSE(memo->verticalScrollBar()->isVisible());
  memo->moveCursor(QTextCursor::End);
  EXPECT_LE(memo->cursorRect().bottom(), memo->viewport()->height());

  // After the main window has moved, "Help" centres the help window on its new place.
  window->move(100, 40);
  EXPECT_EVENTUALLY_EQ(window->frameGeometry().topLeft(), QPoint(100, 40));
  window->action("Help1")->trigger();
  EXPECT_EVENTUALLY_EQ(help->frameGeometry(), QRect(161, 105, 597, 535));
}

TEST_F(WindowsTest, PlotWindowStandsBesideTheMainWindowWithItsWholeFrameOnTheScreen) {
  loadEnergies(23);
  window->action("PlotthePotentialEnergySurface1")->trigger();
  PlotWindow* plot = window->plotWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(plot, kSettle));
  const QRect monitor = window->screen()->geometry();
  const QRect main = window->frameGeometry();
  const QRect expected(main.left() + main.width(), 0, monitor.width() - main.left() - main.width(),
                       fittedWindowHeight(monitor.height()));
  EXPECT_EVENTUALLY_EQ(plot->frameGeometry(), expected);
  EXPECT_GT(plot->geometry().top(), 0) << "the title bar lies on the screen";
  EXPECT_EQ(plot->centralWidget()->height() - plot->paintBox1()->height(), 38);

  // Later openings keep the place the person gave it.
  plot->exitAction()->trigger();
  plot->move(300, 200);
  window->action("PlotthePotentialEnergySurface1")->trigger();
  EXPECT_EVENTUALLY_EQ(plot->frameGeometry().topLeft(), QPoint(300, 200));
}

// No two controls of the strip below the plot overlap, each lies inside the window, and the save
// button's caption fits it: at the narrowest width the window allows and at wider ones.
TEST_F(WindowsTest, EveryControlOfThePlotStripIsWholeAtEveryWidth) {
  loadEnergies(136);
  window->action("PlotthePotentialEnergySurface1")->trigger();
  PlotWindow* plot = window->plotWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(plot, kSettle));
  const int narrowest = plot->minimumSizeHint().width();
  for (int width : {300, narrowest, 700, 934}) {
    plot->resize(width, 500);
    EXPECT_EVENTUALLY_EQ(plot->width(), std::max(width, narrowest));
    const QList<QWidget*> strip = {plot->edit1(), plot->button2(), plot->button1(),
                                   plot->spinEdit1(), plot->edit2()};
    for (int i = 0; i < strip.size(); ++i) {
      const QRect r = strip[i]->geometry();
      EXPECT_TRUE(plot->centralWidget()->rect().contains(r))
          << strip[i]->objectName().toStdString() << " at width " << width;
      for (int j = i + 1; j < strip.size(); ++j)
        EXPECT_FALSE(r.intersects(strip[j]->geometry()))
            << strip[i]->objectName().toStdString() << " and "
            << strip[j]->objectName().toStdString() << " at width " << width;
    }
  }
  QPushButton* save = plot->button1();
  EXPECT_LE(save->fontMetrics().horizontalAdvance(save->text()) + 8, save->width());
  EXPECT_LE(plot->edit2()->fontMetrics().horizontalAdvance(plot->edit2()->text()),
            plot->edit2()->width());
}

// The designed fonts, or their metric-compatible stand-ins, at their designed pixel sizes.
TEST_F(WindowsTest, EveryWindowGetsItsDesignedFonts) {
  struct Case {
    const char* what;
    QFont font;
    const char* family;
    int pixels;
  };
  window->action("Help1")->trigger();
  PlotWindow* plot = window->plotWindow();
  const QMenu* file = window->menuBar()->actions().at(0)->menu();
  const std::vector<Case> cases = {
      {"main window", window->font(), "IPAPGothic", 19},
      {"menu bar", window->menuBar()->font(), "IPAPGothic", 19},
      {"File menu", file->font(), "IPAPGothic", 19},
      {"coordinate grid", window->grid1()->font(), "Liberation Sans", 13},
      {"coordinate grid header", window->grid1()->horizontalHeader()->font(), "Liberation Sans",
       13},
      {"Z-matrix grid", window->grid2()->font(), "Liberation Sans", 19},
      {"help text", window->helpWindow()->memo()->font(), "Liberation Serif", 13},
      {"plot window", plot->font(), "IPAPGothic", 19},
      {"plot save button", plot->button1()->font(), "Liberation Serif", 13},
      {"plot selector", plot->spinEdit1()->font(), "Liberation Serif", 13},
      {"plot cycle edit", plot->edit1()->font(), "Liberation Serif", 13},
      {"plot table", plot->stringGrid1()->font(), "Liberation Sans", 13},
      {"plot table header", plot->stringGrid1()->horizontalHeader()->font(), "Liberation Sans", 13},
  };
  for (const Case& c : cases) {
    const QFontInfo info(c.font);
    EXPECT_EQ(info.family().toStdString(), c.family) << c.what;
    EXPECT_EQ(info.pixelSize(), c.pixels) << c.what;
  }
}

// The monitor window, opened from its menu on a log still being written: framed whole on the
// screen and in front, it shows each step as the log grows, and stops following when the job ends.
TEST_F(WindowsTest, MonitorWindowFollowsALogBeingWritten) {
  const std::string whole = test::readBytes(test::dataFile("convergence_two_jobs.log"));
  const std::string path = start.file("running.log");
  const std::size_t cut = whole.find('\n', whole.find("GradGrad")) + 1;
  test::writeBytes(path, whole.substr(0, cut));
  dialogs.path = path;
  window->action("MonitorConvergence1")->trigger();
  ASSERT_EQ(window->monitorWindows().size(), 1);
  MonitorWindow* monitor = window->monitorWindows().first();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(monitor, kSettle));
  ASSERT_TRUE(eventually([&] { return frameKnown(monitor); }));
  EXPECT_TRUE(monitor->screen()->geometry().contains(monitor->frameGeometry()))
      << ::testing::PrintToString(monitor->frameGeometry());
  EXPECT_TRUE(eventually([&] { return monitor->isActiveWindow(); }));
  EXPECT_TRUE(monitor->followBox()->isChecked());
  EXPECT_EVENTUALLY_EQ(monitor->status().toStdString(),
                       std::string("Job 1: step 1, running (following)"));

  test::writeBytes(path, whole);
  EXPECT_TRUE(eventually([&] { return !monitor->followBox()->isChecked(); }));
  EXPECT_EQ(monitor->log().steps().size(), 3u);
  EXPECT_TRUE(monitor->status().endsWith(
      QStringLiteral("Error termination in l9999 (the last job has ended, no longer following)")))
      << monitor->status().toStdString();
  monitor->close();
}

// The window titles on the display, as `xwininfo -tree` lists them.
QString windowTitles() {
  QProcess x;
  x.start(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")});
  x.waitForFinished();
  return QString::fromUtf8(x.readAllStandardOutput());
}

// `kestrova LOG...` as a person starts it from a shell: the main window, and a monitor window on
// each log named, titled with the log's name.
TEST_F(WindowsTest, TheProgramOpensAMonitorOnEachLogNamed) {
  QProcess program;
  program.setWorkingDirectory(QString::fromStdString(start.path()));
  program.start(QStringLiteral(KESTROVA_PROGRAM),
                {QString::fromStdString(test::dataFile("convergence_two_jobs.log")),
                 QString::fromStdString(test::dataFile("opt_two_jobs.log"))});
  ASSERT_TRUE(program.waitForStarted());
  const QString caption =
      QString::fromUtf8(kMainWindowCaption.data(), static_cast<int>(kMainWindowCaption.size()));
  EXPECT_TRUE(eventually(
      [&] {
        const QString titles = windowTitles();
        return titles.contains(QStringLiteral("\"Convergence - convergence_two_jobs.log\"")) &&
               titles.contains(QStringLiteral("\"Convergence - opt_two_jobs.log\"")) &&
               titles.contains(QLatin1Char('"') + caption + QLatin1Char('"'));
      },
      3 * kSettle))
      << windowTitles().toStdString();
  program.terminate();
  EXPECT_TRUE(program.waitForFinished(kSettle));

  QProcess unknown;
  unknown.start(QStringLiteral(KESTROVA_PROGRAM), {QStringLiteral("--bogus")});
  ASSERT_TRUE(unknown.waitForFinished(kSettle));
  EXPECT_EQ(unknown.exitCode(), 2);
  EXPECT_TRUE(unknown.readAllStandardError().contains("kestrova: unknown option --bogus\nusage:"));
}

// The molecule window opened by a click on the monitor's "View molecule..." (its frames read on a
// thread of their own) and framed on the screen; a drag in the real event loop turns the molecule,
// a click on an atom picks it, and a frame chosen with the keyboard marks its point in the scan's
// profile.
TEST_F(WindowsTest, MoleculeWindowTurnsAndPicksUnderTheMouse) {
  auto* monitor = new MonitorWindow(test::dataFile("scan_rigid_two_variables.log"), false);
  monitor->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(monitor, kSettle));
  ASSERT_TRUE(eventually([&] { return monitor->profile()->profile().points.size() == 4; }));
  QTest::mouseClick(monitor->viewMoleculeButton(), Qt::LeftButton);
  MoleculeWindow* w = nullptr;
  ASSERT_TRUE(eventually([&] {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* m = qobject_cast<MoleculeWindow*>(top); m && m->isVisible()) w = m;
    return w != nullptr && w->frameCount() == 4;
  }));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w, kSettle));
  ASSERT_TRUE(eventually([&] { return frameKnown(w); }));
  EXPECT_TRUE(w->screen()->geometry().contains(w->frameGeometry()));
  MoleculeView* view = w->view();
  const Rotation before = view->view().rotation;
  const QPoint from(view->width() / 4, view->height() / 4);
  QTest::mousePress(view, Qt::LeftButton, {}, from);
  for (int step = 1; step <= 10; ++step) QTest::mouseMove(view, from + QPoint(6 * step, 3 * step));
  QTest::mouseRelease(view, Qt::LeftButton, {}, from + QPoint(60, 30));
  EXPECT_NE(view->view().rotation.m, before.m);
  const ScenePicture p = view->picture(view->size());
  QTest::mouseClick(view, Qt::LeftButton, {},
                    QPoint(static_cast<int>(p.centres[0][0]), static_cast<int>(p.centres[0][1])));
  EXPECT_EQ(view->picked(), std::vector<std::size_t>{0});

  auto* slider = w->findChild<QSlider*>(QStringLiteral("MoleculeFrames"));
  ASSERT_NE(slider, nullptr);
  slider->setFocus();
  QTest::keyClick(slider, Qt::Key_Home);
  EXPECT_EQ(w->frame(), 0);
  EXPECT_EQ(monitor->profile()->selected(), std::optional(0));
  monitor->close();
  EXPECT_TRUE(eventually([&] { return QApplication::topLevelWidgets().indexOf(w) < 0; }))
      << "the molecule window goes with its monitor";
}

}  // namespace
}  // namespace kestrova
