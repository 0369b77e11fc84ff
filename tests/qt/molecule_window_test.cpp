#include "view/qt/molecule_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTableView>
#include <QTest>
#include <cmath>

#include "monitor/qt/monitor_window.h"
#include "monitor/qt/profile_widget.h"
#include "parse/errors.h"
#include "parse/frames.h"
#include "shell/geometry_export.h"
#include "shell/qt/main_window.h"
#include "support/scripted_dialogs.h"
#include "support/test_files.h"

namespace kestrova {
namespace {

using test::TempDir;

std::vector<Frame> framesOf(const std::string& path) {
  struct Frames : FrameSink {
    std::vector<Frame> all;
    void frame(const Frame& f) override { all.push_back(f); }
  } frames;
  readFramesOfEitherKind(path, frames);
  return frames.all;
}

// The monitor's molecule window once its frames are read; none when it closed again.
MoleculeWindow* openedMolecule(MonitorWindow& monitor) {
  QPointer<MoleculeWindow> w = monitor.openMolecule();
  QDeadlineTimer deadline(20000);
  while (monitor.readingFrames() && !deadline.hasExpired()) QTest::qWait(10);
  // A window closed after its message is deleted at the next turn of the event loop.
  QTest::qWait(0);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return w;
}

QPoint centreOf(const MoleculeView& view, std::size_t atom) {
  const ScenePicture p = view.picture(view.size());
  return {static_cast<int>(std::lround(p.centres[atom][0])),
          static_cast<int>(std::lround(p.centres[atom][1]))};
}

// The frames of a log: the last shown first, the slider and the energy; clicks on atoms measure
// them, as the status line says; drags turn and move the molecule, the wheel zooms, R resets.
TEST(MoleculeWindow, FramesMeasurementsAndTheMouse) {
  const std::string log = test::dataFile("measure_geometries.log");
  MoleculeWindow w;
  w.setFrames(framesOf(log), log);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  EXPECT_EQ(w.frameCount(), 3);
  EXPECT_EQ(w.frame(), 2);
  EXPECT_EQ(w.energyText(), QStringLiteral("Frame 3 of 3, E = -151.5000000000 hartree"));
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Molecule - measure_geometries.log"));

  int chosen = -1;
  QObject::connect(&w, &MoleculeWindow::frameChosen, [&](int i) { chosen = i; });
  w.findChild<QSlider*>(QStringLiteral("MoleculeFrames"))->setValue(0);
  EXPECT_EQ(chosen, 0);
  EXPECT_EQ(w.frame(), 0);
  MoleculeView* view = w.view();
  ASSERT_EQ(view->molecule().atoms.size(), 3u);
  EXPECT_EQ(view->molecule().bonds.size(), 2u);

  // Water: O-H 1 angstrom, H-O-H with cosine -0.28 (106.26 degrees).
  QTest::mouseClick(view, Qt::LeftButton, {}, centreOf(*view, 1));
  QTest::mouseClick(view, Qt::LeftButton, {}, centreOf(*view, 0));
  EXPECT_EQ(w.status(), QStringLiteral("distance H2-O1 1.0000 angstrom"));
  QTest::mouseClick(view, Qt::LeftButton, {}, centreOf(*view, 2));
  EXPECT_EQ(w.status(), QStringLiteral("angle H2-O1-H3 106.26 degree"));
  QTest::mouseClick(view, Qt::LeftButton, {}, centreOf(*view, 2));  // the last again: taken off
  EXPECT_EQ(view->picked().size(), 2u);
  QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(2, 2));  // the background: nothing
  EXPECT_EQ(view->picked().size(), 2u);
  // The peroxide: a dihedral of four atoms, its sign by IUPAC's rule.
  w.setFrame(1);
  EXPECT_EQ(view->picked().size(), 0u) << "another molecule: the atoms clicked are forgotten";
  for (std::size_t a : {2, 0, 1, 3}) view->pick(a);
  EXPECT_EQ(w.status(), QStringLiteral("dihedral H3-O1-O2-H4 53.13 degree"));
  QTest::keyClick(view, Qt::Key_Escape);
  EXPECT_TRUE(view->picked().empty());

  const Rotation before = view->view().rotation;
  QTest::mousePress(view, Qt::LeftButton, {}, QPoint(100, 100));
  QTest::mouseMove(view, QPoint(140, 100));
  QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(140, 100));
  EXPECT_NE(view->view().rotation.m, before.m);
  QTest::mousePress(view, Qt::RightButton, {}, QPoint(100, 100));
  QTest::mouseMove(view, QPoint(110, 95));
  QTest::mouseRelease(view, Qt::RightButton, {}, QPoint(110, 95));
  EXPECT_EQ(view->view().panX, 10);
  EXPECT_EQ(view->view().panY, -5);
  QTest::keyClick(view, Qt::Key_R);
  EXPECT_EQ(view->view().rotation.m, Rotation().m);
  EXPECT_EQ(view->view().panX, 0);
  QTest::keyClick(view, Qt::Key_L);
  EXPECT_TRUE(view->labelsShown());

  // Playing steps through the frames and round again.
  w.play(true);
  EXPECT_TRUE(w.playing());
  QDeadlineTimer deadline(5000);
  while (w.frame() != 0 && !deadline.hasExpired()) QTest::qWait(20);
  EXPECT_EQ(w.frame(), 0);
  w.play(false);
  EXPECT_FALSE(w.playing());
}

// The picture at the size asked, as PNG or as vector drawings; an unknown ending is refused.
TEST(MoleculeWindow, ExportsThePictureAtTheSizeAsked) {
  const std::string log = test::dataFile("measure_geometries.log");
  MoleculeWindow w;
  w.setFrames(framesOf(log), log);
  TempDir dir;
  EXPECT_EQ(w.exportPicture(QString::fromStdString(dir.file("m.png")), {320, 200}), QString());
  EXPECT_EQ(QImage(QString::fromStdString(dir.file("m.png"))).size(), QSize(320, 200));
  EXPECT_EQ(w.exportPicture(QString::fromStdString(dir.file("m.svg")), {320, 200}), QString());
  EXPECT_EQ(w.exportPicture(QString::fromStdString(dir.file("m.gif")), {320, 200}),
            QStringLiteral("Pictures are exported as .png, .svg or .pdf, not as \"m.gif\"."));
}

// From the main window, the coordinate table of any reader; without one, the message.
TEST(MoleculeWindow, TheMainGridsCoordinateTable) {
  TempDir start;
  test::ScriptedDialogs dialogs;
  App app{dialogs};
  StartUp(app, start.path());
  MainWindow main(app);
  EXPECT_EQ(main.viewMolecule(), nullptr);
  EXPECT_EQ(dialogs.shown, std::vector<std::string>{"message: " + std::string(kNoCoordinateTable)});

  dialogs.open(test::dataFile("cartesian_table.txt"));
  main.action("ReadABCstandardcartesian1")->trigger();
  MoleculeWindow* w = main.viewMolecule();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->frameCount(), 1);
  EXPECT_EQ(w->view()->molecule().labels[0], "C1");
  EXPECT_FALSE(w->findChild<QSlider*>(QStringLiteral("MoleculeFrames"))->isVisibleTo(w));
  w->close();
}

// From the monitor: the geometry of the step selected, and a frame chosen there selects its step.
TEST(MoleculeWindow, FollowsTheMonitorsStepAndTheOtherWayRound) {
  SKIP_WITHOUT_CORPUS();
  MonitorWindow monitor(test::corpusFile("gaussian-logs/g09/BSL_opt_freq_DFT.out"), false);
  QDeadlineTimer deadline(20000);
  while (monitor.reading() && !deadline.hasExpired()) QTest::qWait(20);
  ASSERT_GT(monitor.log().steps().size(), 4u);
  MoleculeWindow* w = openedMolecule(monitor);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(monitor.openMolecule(), w) << "one window per monitor";
  monitor.table()->selectRow(3);
  const std::int64_t line = monitor.log().steps()[3].step.line;
  ASSERT_TRUE(w->frameBefore(line).has_value());
  EXPECT_EQ(w->frame(), *w->frameBefore(line));
  w->findChild<QSlider*>(QStringLiteral("MoleculeFrames"))->setValue(w->frame() - 1);
  const QModelIndexList rows = monitor.table()->selectionModel()->selectedRows();
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(
      w->frameBefore(monitor.log().steps()[static_cast<std::size_t>(rows[0].row())].step.line),
      w->frame());
}

// A followed log's frames reach an open molecule window as the log gains them; a window on the
// last frame moves on to the new last one; a frame shown while its energy was still being computed
// gets it once the log has it.
TEST(MoleculeWindow, AFollowedLogAddsItsFrames) {
  const std::string whole = test::readBytes(test::dataFile("measure_geometries.log"));
  TempDir dir;
  const std::string path = dir.file("running.log");
  // The first frame, its energy still to come.
  test::writeBytes(path, whole.substr(0, whole.find(" SCF Done")));
  MonitorWindow monitor(path, true, 50);
  QDeadlineTimer read(10000);
  while (monitor.reading() && !read.hasExpired()) QTest::qWait(10);
  MoleculeWindow* w = openedMolecule(monitor);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->frameCount(), 1);
  EXPECT_EQ(w->energyText(), QStringLiteral("Frame 1 of 1"));

  test::writeBytes(path, whole);
  QDeadlineTimer deadline(10000);
  while (w->frameCount() < 3 && !deadline.hasExpired()) QTest::qWait(20);
  EXPECT_EQ(w->frameCount(), 3);
  EXPECT_EQ(w->frame(), 2) << "the window on the last frame shows the new last one";
  EXPECT_EQ(w->energyText(), QStringLiteral("Frame 3 of 3, E = -151.5000000000 hartree"));
  w->setFrame(0);
  EXPECT_EQ(w->energyText(), QStringLiteral("Frame 1 of 3, E = -76.4089533604 hartree"));
}

// A rigid scan has no steps: a frame chosen marks its point in the profile and is the geometry
// exported; a point clicked in the profile shows its frame.
TEST(MoleculeWindow, FollowsTheScanProfilesPointAndTheOtherWayRound) {
  MonitorWindow monitor(test::dataFile("scan_rigid_two_variables.log"), false);
  monitor.resize(900, 700);
  monitor.show();
  QDeadlineTimer deadline(10000);
  while (monitor.profile()->profile().points.size() < 4 && !deadline.hasExpired()) QTest::qWait(10);
  ASSERT_EQ(monitor.profile()->profile().points.size(), 4u);
  ASSERT_TRUE(monitor.profile()->isVisible());
  MoleculeWindow* w = openedMolecule(monitor);
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->frameCount(), 4);
  EXPECT_FALSE(monitor.exportGeometryButton()->isEnabled());

  w->findChild<QSlider*>(QStringLiteral("MoleculeFrames"))->setValue(1);
  EXPECT_EQ(monitor.profile()->selected(), std::optional(1));
  EXPECT_TRUE(monitor.exportGeometryButton()->isEnabled());

  const ScanChart chart = monitor.profile()->chart();
  for (const ScanChart::Cell& cell : chart.cells) {
    if (cell.index != 2) continue;
    QTest::mouseClick(monitor.profile(), Qt::LeftButton, {}, QPoint(cell.x, cell.y));
  }
  EXPECT_EQ(monitor.profile()->selected(), std::optional(2));
  EXPECT_EQ(w->frame(), 2);
}

// A log without a complete orientation table, or one that cannot be read: the message, and the
// window that opened for the reading closes again.
TEST(MoleculeWindow, ALogWithoutFramesClosesTheWindowAfterTheMessage) {
  TempDir dir;
  const std::string empty = dir.file("no_tables.log");
  test::writeBytes(empty, " Entering Gaussian System, Link 0=g16\n");
  const std::string bad = test::dataFile("nul_in_coordinate.log");
  std::string badError;
  try {
    framesOf(bad);
  } catch (const Error& e) {
    badError = e.what();
  }
  ASSERT_FALSE(badError.empty());
  const struct {
    std::string path;
    std::string shown;
  } cases[] = {
      {empty, "message: There is no complete orientation table in " + empty + "."},
      {bad, "error: " + badError},
  };
  for (const auto& c : cases) {
    MonitorWindow monitor(c.path, false);
    test::ScriptedDialogs dialogs;
    monitor.setExportDialogs(dialogs);
    EXPECT_EQ(openedMolecule(monitor), nullptr) << c.path;
    EXPECT_EQ(dialogs.shown, std::vector<std::string>{c.shown});
  }
}

// A window closed while its frames are read ends the reading; what the reading still hands over
// reaches no window, not one opened after it, and the monitor goes without waiting for the whole
// log.
TEST(MoleculeWindow, ClosedWhileItsFramesAreRead) {
  const std::string one = test::readBytes(test::dataFile("measure_geometries.log"));
  std::string many;
  while (many.size() < (32u << 20)) many += one;
  TempDir dir;
  const std::string path = dir.file("long.log");
  test::writeBytes(path, many);
  auto* monitor = new MonitorWindow(path, false);
  test::ScriptedDialogs dialogs;
  monitor->setExportDialogs(dialogs);
  QPointer<MoleculeWindow> first = monitor->openMolecule();
  first->close();
  MoleculeWindow* second = openedMolecule(*monitor);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first.data());
  EXPECT_EQ(second->frameCount(), static_cast<int>(many.size() / one.size()) * 3);
  // A monitor closed while its molecule window reads abandons the reading.
  second->close();
  QPointer<MoleculeWindow> third = monitor->openMolecule();
  ASSERT_TRUE(monitor->readingFrames());
  delete monitor;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(third.isNull()) << "the molecule window goes with its monitor";
  EXPECT_TRUE(dialogs.shown.empty());
}

}  // namespace
}  // namespace kestrova
