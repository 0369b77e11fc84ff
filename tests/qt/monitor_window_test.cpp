#include "monitor/qt/monitor_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <filesystem>
#include <random>

#include "monitor/qt/charts_widget.h"
#include "monitor/qt/profile_widget.h"
#include "monitor/qt/recent_logs.h"
#include "output/xyz_writer.h"
#include "parse/convergence.h"
#include "parse/frames.h"
#include "shell/qt/main_window.h"
#include "support/scripted_dialogs.h"
#include "support/test_files.h"

namespace kestrova {
namespace {

using test::TempDir;

// Runs the event loop until `done` holds; false after `ms` milliseconds without.
template <typename F>
bool waitFor(F done, int ms = 10000) {
  QDeadlineTimer deadline(ms);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QTest::qWait(5);
  }
  return true;
}

// The steps the convergence pass finds in the whole file, as job.step:line.
std::vector<std::string> expectedSteps(const std::string& path) {
  struct Lines : ConvergenceSink {
    std::vector<std::string> out;
    void step(const ConvergenceStep& s) override {
      out.push_back(std::to_string(s.job) + "." + std::to_string(s.step) + ":" +
                    std::to_string(s.line));
    }
  } lines;
  readConvergence(path, lines);
  return lines.out;
}

std::vector<std::string> shownSteps(const MonitorWindow& w) {
  std::vector<std::string> out;
  for (const MonitorStep& s : w.log().steps())
    out.push_back(std::to_string(s.step.job) + "." + std::to_string(s.step.step) + ":" +
                  std::to_string(s.step.line));
  return out;
}

// A real log written in pieces cut at arbitrary bytes while the window follows it: it ends with
// the rows of the whole log, the person's selection and scroll position stay where they were, and
// following stops, saying so, once the job has ended.
TEST(MonitorWindow, FollowsAGrowingLogKeepingSelectionAndScroll) {
  const std::string source = test::corpusFile("gaussian-logs/g09/BSL_opt_freq_DFT.out");
  if (source.empty()) GTEST_SKIP() << "corpus not found at " KESTROVA_CORPUS_DIR;
  const std::string bytes = test::readBytes(source);
  TempDir dir;
  const std::string path = dir.file("running.log");
  test::writeBytes(path, bytes.substr(0, bytes.size() / 3));
  MonitorWindow w(path, std::nullopt, 20);
  w.resize(900, 700);
  w.show();
  EXPECT_TRUE(w.followBox()->isChecked()) << "a log written just now is followed";
  ASSERT_TRUE(waitFor([&] { return !w.log().steps().empty() && !w.reading(); }));
  EXPECT_TRUE(w.status().endsWith(QStringLiteral(", running (following)")))
      << w.status().toStdString();
  w.table()->selectRow(1);
  w.table()->verticalScrollBar()->setValue(1);
  const int scroll = w.table()->verticalScrollBar()->value();

  std::mt19937 random(5);
  std::size_t written = bytes.size() / 3;
  QFile file(QFile::decodeName(path.c_str()));
  ASSERT_TRUE(file.open(QIODevice::Append));
  while (written < bytes.size()) {
    const std::size_t next = std::min(bytes.size(), written + 1 + random() % 20000);
    file.write(bytes.data() + written, static_cast<qint64>(next - written));
    file.flush();
    written = next;
    QTest::qWait(static_cast<int>(random() % 30));
  }
  file.close();
  ASSERT_TRUE(waitFor([&] { return !w.followBox()->isChecked(); }));
  EXPECT_EQ(shownSteps(w), expectedSteps(source));
  EXPECT_EQ(w.table()->selectionModel()->selectedRows().value(0).row(), 1);
  EXPECT_EQ(w.table()->verticalScrollBar()->value(), scroll);
  EXPECT_EQ(w.charts()->selected(), 1);
  EXPECT_EQ(w.status(), QStringLiteral("Job 2: 1 step, optimization completed, Normal termination "
                                       "(the last job has ended, no longer following)"));
}

// An old log is read once and not followed; the plots show the last job until a step is selected
// and a point under the mouse names its values; the plots export as PNG, SVG and PDF, through a
// symbolic link too, and an unknown extension is refused with nothing written.
TEST(MonitorWindow, AnEndedLogItsPlotsAndTheirExport) {
  TempDir dir;
  const std::string path = dir.file("old.log");
  test::writeBytes(path, test::readBytes(test::dataFile("convergence_two_jobs.log")));
  std::filesystem::last_write_time(
      path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  MonitorWindow w(path);
  w.resize(900, 700);
  w.show();
  EXPECT_FALSE(w.followBox()->isChecked());
  ASSERT_TRUE(waitFor([&] { return !w.reading(); }));
  EXPECT_EQ(w.log().steps().size(), 3u);
  EXPECT_EQ(w.status(), QStringLiteral("Job 2: 1 step, optimization stopped (Number of steps "
                                       "exceeded,  NStep=   1), Error termination in l9999"));
  EXPECT_EQ(w.table()->model()->data(w.table()->model()->index(1, 3)).toString(),
            QStringLiteral("-6.5123"));
  EXPECT_EQ(w.table()->model()->data(w.table()->model()->index(0, 4), Qt::BackgroundRole),
            w.table()->model()->data(w.table()->model()->index(0, 5), Qt::BackgroundRole));
  EXPECT_NE(w.table()->model()->data(w.table()->model()->index(1, 4), Qt::BackgroundRole),
            w.table()->model()->data(w.table()->model()->index(0, 4), Qt::BackgroundRole));

  QTest::qWait(50);
  ChartsPicture picture = w.charts()->picture(w.charts()->size());
  EXPECT_EQ(picture.charts[1].points.size(), 0u) << "job 2's one force is no number";
  EXPECT_EQ(picture.charts[2].points.size(), 1u);
  w.table()->selectRow(1);
  QTest::qWait(50);
  picture = w.charts()->picture(w.charts()->size());
  ASSERT_EQ(picture.charts[0].points.size(), 2u);
  const ChartPoint p = picture.charts[0].points[1];
  EXPECT_EQ(w.charts()->pointText(picture.at[0].topLeft() + QPoint(p.x + 2, p.y - 2)),
            QStringLiteral("Job 1, step 2\nSCF energy -76.4193313531 hartree\n"
                           "Change -6.5123 kcal/mol"));

  for (const char* name : {"plots.png", "plots.svg", "plots.pdf"}) {
    const QString target = QString::fromStdString(dir.file(name));
    EXPECT_EQ(w.exportPlots(target), QString()) << name;
    const std::string written = test::readBytes(dir.file(name));
    if (QString::fromLatin1(name).endsWith(QLatin1String("png"))) {
      EXPECT_EQ(QImage(target).size(), w.charts()->size());
    } else if (QString::fromLatin1(name).endsWith(QLatin1String("svg"))) {
      EXPECT_NE(written.find("<svg"), std::string::npos);
      EXPECT_NE(written.find("Maximum Force"), std::string::npos);
    } else {
      EXPECT_EQ(written.substr(0, 5), "%PDF-");
    }
  }
  std::filesystem::create_symlink("plots.png", dir.file("link.png"));
  EXPECT_EQ(w.exportPlots(QString::fromStdString(dir.file("link.png"))), QString());
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.png")));
  EXPECT_EQ(w.exportPlots(QString::fromStdString(dir.file("plots.gif"))),
            QStringLiteral("Plots are exported as .png, .svg or .pdf, not as \"plots.gif\"."));
  EXPECT_FALSE(std::filesystem::exists(dir.file("plots.gif")));
  EXPECT_NE(w.exportPlots(QString::fromStdString(dir.file("missing/plots.png"))), QString());
}

// The menu opens one window per log, and the same log's window again rather than a second one.
// The XYZ text of the log's last "Standard orientation:" frame before `line`; empty when none.
std::string xyzBefore(const std::string& log, std::int64_t line) {
  struct Before : FrameSink {
    std::int64_t line = 0;
    std::optional<Frame> last;
    void frame(const Frame& f) override {
      if (f.line < line) last = f;
    }
  } before;
  before.line = line;
  readFrames(log, OrientationKind::Standard, before);
  std::string text;
  if (before.last) XyzWriter(log).append(text, *before.last);
  return text;
}

// "Export geometry..." writes the geometry the selected step was computed at: the last frame
// before its "Converged?" table; "Export all frames..." the whole path. Both ask the window's
// dialogs.
TEST(MonitorWindow, TheSelectedStepsGeometryAndAllFrames) {
  const std::string log = test::corpusFile("gaussian-logs/g16/dvb_gopt.out");
  if (!std::filesystem::exists(log)) GTEST_SKIP() << "corpus not found at " KESTROVA_CORPUS_DIR;
  TempDir dir;
  MonitorWindow w(log, false);
  test::ScriptedDialogs dialogs;
  w.setExportDialogs(dialogs);
  w.show();
  ASSERT_TRUE(waitFor([&] { return !w.reading() && w.log().steps().size() > 3; }));
  EXPECT_FALSE(w.exportGeometryButton()->isEnabled());
  w.table()->selectRow(2);
  ASSERT_TRUE(w.exportGeometryButton()->isEnabled());

  const std::string expected = xyzBefore(log, w.log().steps()[2].step.line);
  ASSERT_NE(expected, "");

  dialogs.save(dir.file("step.xyz")).save(dir.file("path.xyz"));
  QTest::mouseClick(w.exportGeometryButton(), Qt::LeftButton);
  EXPECT_EQ(test::readBytes(dir.file("step.xyz")), expected);
  QTest::mouseClick(w.exportFramesButton(), Qt::LeftButton);
  const std::string all = test::readBytes(dir.file("path.xyz"));
  EXPECT_NE(all.find(expected), std::string::npos);
  EXPECT_TRUE(dialogs.allAnswered());
  EXPECT_TRUE(dialogs.shown.empty());
}

// A scan's log shows its profile; a click on a point selects the geometry its optimisation ended
// at for "Export geometry...". A log without a scan shows none.
TEST(MonitorWindow, AScansProfileAndItsPointsGeometry) {
  const std::string log = test::corpusFile("gaussian-logs/g16/dvb_scan_relaxed.log");
  if (!std::filesystem::exists(log)) GTEST_SKIP() << "corpus not found at " KESTROVA_CORPUS_DIR;
  TempDir dir;
  MonitorWindow w(log, false);
  test::ScriptedDialogs dialogs;
  w.setExportDialogs(dialogs);
  w.resize(900, 900);
  w.show();
  ASSERT_TRUE(waitFor([&] { return w.profile()->isVisible(); }));
  ASSERT_EQ(w.profile()->profile().points.size(), 13u);
  QTest::qWait(50);
  // Beside the energy plot, the criteria below keep the height they have without a profile.
  const QRect at = w.profile()->geometry();
  const ChartsPicture shown = w.charts()->picture(w.charts()->size());
  EXPECT_EQ(w.profile()->parentWidget(), w.charts());
  EXPECT_EQ(at.right(), w.charts()->width() - 1);
  EXPECT_EQ(at.height(), shown.at[1].top());
  QImage image(w.charts()->size(), QImage::Format_RGB32);
  w.charts()->render(&image);
  EXPECT_LE(w.charts()->painted().at[0].right(), at.left() - 1);
  EXPECT_EQ(shown.at[0].width(), w.charts()->width()) << "an export draws the whole top row";
  const ScanChart chart = w.profile()->chart();
  ASSERT_EQ(chart.frame.points.size(), 13u);
  const ChartPoint target = chart.frame.points[4];
  QTest::mouseClick(w.profile(), Qt::LeftButton, {}, QPoint(target.x, target.y));
  EXPECT_EQ(w.profile()->selected(), target.index);
  ASSERT_TRUE(w.exportGeometryButton()->isEnabled());

  const std::string expected =
      xyzBefore(log, w.profile()->profile().points[static_cast<std::size_t>(target.index)].line);
  ASSERT_NE(expected, "");
  dialogs.save(dir.file("point.xyz"));
  QTest::mouseClick(w.exportGeometryButton(), Qt::LeftButton);
  EXPECT_EQ(test::readBytes(dir.file("point.xyz")), expected);

  // A rigid scan has no optimisation steps to plot: its profile takes the plots' place, and a
  // point's geometry is the one its SCF was computed at.
  const std::string rigid = test::corpusFile("gaussian-logs/g16/issue851.log");
  MonitorWindow r(rigid, false);
  r.setExportDialogs(dialogs);
  r.resize(900, 900);
  r.show();
  ASSERT_TRUE(waitFor([&] { return r.profile()->isVisible() && !r.reading(); }));
  QTest::qWait(50);
  EXPECT_EQ(r.profile()->geometry(), r.charts()->rect());
  const ChartPoint p = r.profile()->chart().frame.points[3];
  QTest::mouseClick(r.profile(), Qt::LeftButton, {}, QPoint(p.x, p.y));
  ASSERT_TRUE(r.exportGeometryButton()->isEnabled());
  dialogs.save(dir.file("rigid.xyz"));
  QTest::mouseClick(r.exportGeometryButton(), Qt::LeftButton);
  EXPECT_EQ(
      test::readBytes(dir.file("rigid.xyz")),
      xyzBefore(rigid, r.profile()->profile().points[static_cast<std::size_t>(p.index)].line));

  MonitorWindow plain(test::dataFile("convergence_two_jobs.log"), false);
  plain.show();
  ASSERT_TRUE(waitFor([&] { return !plain.reading(); }));
  QTest::qWait(300);
  EXPECT_FALSE(plain.profile()->isVisible());
}

// A compressed log is followed as the plain one: its steps once, not read again and again.
TEST(MonitorWindow, ACompressedLog) {
  const std::string packed = test::corpusFile("compressed/Gaussian.log.gz");
  if (!std::filesystem::exists(packed)) GTEST_SKIP() << "corpus not found at " KESTROVA_CORPUS_DIR;
  TempDir dir;
  ASSERT_EQ(std::system(("zcat '" + packed + "' > '" + dir.file("plain.log") + "'").c_str()), 0);
  MonitorWindow plain(dir.file("plain.log"), true);
  MonitorWindow w(packed, true);
  w.show();
  ASSERT_TRUE(waitFor([&] { return !w.reading() && !plain.reading(); }));
  const std::uint64_t generation = w.log().generation();
  QTest::qWait(2500);  // two more readings while following
  EXPECT_EQ(w.log().generation(), generation);
  EXPECT_EQ(w.log().steps().size(), plain.log().steps().size());
  EXPECT_GT(w.log().steps().size(), 0u);
}

// The main window started in a folder of its own, and two logs to open monitors on.
App& startedIn(App& app, const TempDir& folder) {
  StartUp(app, folder.path());
  return app;
}
struct Monitors : ::testing::Test {
  TempDir start;
  test::ScriptedDialogs dialogs;
  App app{dialogs};
  MainWindow main{startedIn(app, start)};
  const std::string a = test::dataFile("convergence_two_jobs.log");
  const std::string b = test::dataFile("convergence_cut_in_table.log");
};

TEST_F(Monitors, OneWindowPerLogFromTheMenu) {
  dialogs.open(a).open(b).open(a).open(std::nullopt);
  for (int i = 0; i < 4; ++i) main.action("MonitorConvergence1")->trigger();
  EXPECT_TRUE(dialogs.allAnswered());
  const QList<MonitorWindow*> open = main.monitorWindows();
  ASSERT_EQ(open.size(), 2);
  EXPECT_EQ(open[0]->path(), a);
  EXPECT_EQ(open[1]->path(), b);
  ASSERT_TRUE(waitFor([&] { return !open[1]->reading(); }));
  EXPECT_EQ(open[1]->log().steps().size(), 1u) << "the table cut by the end waits";
  for (MonitorWindow* w : open) w->close();
  QTest::qWait(10);
  EXPECT_TRUE(waitFor([&] { return main.monitorWindows().isEmpty(); }));
}

// The monitor's File menu: the logs opened lately, newest first and each once, in every window;
// choosing one (or "Open Log...") opens its monitor, or brings forward the one open on it.
TEST_F(Monitors, RecentLogsAndOpenLogFromTheFileMenu) {
  clearRecentLogs();
  const auto recent = [] {
    std::vector<std::string> logs;
    for (const QString& log : recentLogs()) logs.push_back(log.toStdString());
    return logs;
  };
  MonitorWindow* first = main.openMonitorOn(a);
  main.openMonitorOn(b);
  main.openMonitorOn(a);  // open already: brought forward
  EXPECT_EQ(recent(), (std::vector<std::string>{b, a}));

  first->fillRecentMenu();
  QList<QAction*> items = first->recentMenu()->actions();
  ASSERT_GE(items.size(), 2);
  EXPECT_EQ(items[1]->data().toString().toStdString(), a);
  items[1]->trigger();
  EXPECT_EQ(main.monitorWindows().size(), 2);

  // Open Log... asks for a log in the folder of the window's own.
  const std::string c = test::dataFile("opt_two_jobs.log");
  first->setExportDialogs(dialogs);
  dialogs.open(c).open(std::nullopt);
  QAction* open = first->findChild<QAction*>(QStringLiteral("MonitorOpenLog"));
  ASSERT_NE(open, nullptr);
  open->trigger();
  open->trigger();  // cancelled
  EXPECT_TRUE(dialogs.allAnswered());
  ASSERT_EQ(main.monitorWindows().size(), 3);
  EXPECT_EQ(main.monitorWindows()[2]->path(), c);
  EXPECT_EQ(recent().front(), c);

  // At most ten, the oldest dropped; a "&" in a name is shown as itself.
  TempDir many;
  for (int i = 0; i < 12; ++i)
    rememberRecentLog(QString::fromStdString(many.file("r&" + std::to_string(i) + ".log")));
  first->fillRecentMenu();
  items = first->recentMenu()->actions();
  EXPECT_EQ(recentLogs().size(), kRecentLogs);
  EXPECT_EQ(items[0]->text().toStdString(), many.file("r&&11.log"));
  EXPECT_EQ(recent().back(), many.file("r&2.log"));
  items.last()->trigger();  // Clear Recent Logs
  EXPECT_TRUE(recentLogs().isEmpty());
  for (MonitorWindow* w : main.monitorWindows()) w->close();
}

// Log files dropped on the main window open their monitors; anything else is not taken.
TEST_F(Monitors, DroppedOnTheMainWindowLogsOpenTheirs) {
  const QPoint at(main.width() / 2, main.height() / 2);

  QMimeData text;
  text.setText(QStringLiteral("not a file"));
  text.setUrls({QUrl(QStringLiteral("https://example.org/x.log"))});
  QDragEnterEvent refused(at, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&main, &refused);
  EXPECT_FALSE(refused.isAccepted());

  QMimeData files;
  files.setUrls({QUrl::fromLocalFile(QString::fromStdString(a)),
                 QUrl::fromLocalFile(QString::fromStdString(b))});
  QDragEnterEvent enter(at, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&main, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(at), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&main, &drop);
  const QList<MonitorWindow*> open = main.monitorWindows();
  ASSERT_EQ(open.size(), 2);
  EXPECT_EQ(open[0]->path(), a);
  EXPECT_EQ(open[1]->path(), b);
  for (MonitorWindow* w : open) w->close();
}

}  // namespace
}  // namespace kestrova
