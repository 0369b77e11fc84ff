/*
 * Checks the energy plot in two ways: as a picture rendered straight from the app's state, and
 * through the real windows, driven by menu actions, the cycle selector and the button. The picture
 * test pins exact pixels; the window tests compare the painted surface with the same rendering at
 * the window's size. Dialog answers are scripted and have to be queued before the action that asks
 * for them. Energies come from a made-up series of 23 or from a log picked up by the command, and
 * each test starts with an app of its own.
 */
#include <gtest/gtest.h>

#include <QMenuBar>

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTableView>
#include <filesystem>

#include "plot/qt/plot_painter.h"
#include "plot/qt/plot_window.h"
#include "shell/commands.h"
#include "shell/qt/main_window.h"
#include "shell/window_placement.h"
#include "support/scripted_dialogs.h"
#include "support/test_files.h"

namespace kestrova {
namespace {

using test::ScriptedDialogs;
using test::TempDir;

const QColor kRed(255, 0, 0), kBlue(0, 0, 255), kGreen(0, 128, 0), kWhite(255, 255, 255);

// 23 energies falling to their lowest at cycle 17, then rising.
void loadTwentyThreeEnergies(App& app) {
  auto& s = app.state;
  // Cycles count from 1, so entry 0 is unused; 34 leaves ten entries beyond cycle 23.
  s.CycleEnergies.assign(34, 0.0);
  // Cycle 1 gets -76.401, cycle 17 the lowest, -76.417, and cycle 23 -76.4164, so the last point
  // lies a little above the bottom.
  for (int i = 1; i <= 23; ++i)
    s.CycleEnergies[i] = -76.4 - 0.001 * std::min(i, 17) + 0.0001 * std::max(0, i - 17);
  s.EnergyCount = 23;
  s.EnergiesLoaded = true;
}

// Centre of the pixels of a colour inside a box.
QPoint centreOf(const QImage& image, const QColor& colour, const QRect& box) {
  // A null rectangle adds nothing to a union, so the first match sets the box. With no match the
  // centre is (0, 0), which no expected point equals.
  QRect found;
  for (int y = box.top(); y <= box.bottom(); ++y)
    for (int x = box.left(); x <= box.right(); ++x)
      if (image.pixelColor(x, y) == colour) found |= QRect(x, y, 1, 1);
  return found.center();
}

TEST(PlotPicture, PixelsOfTwentyThreeCyclesOnTheDesignSurface) {
  ScriptedDialogs dialogs;
  App app{dialogs};
  loadTwentyThreeEnergies(app);
  ASSERT_TRUE(PlotthePotentialEnergySurface1Click(app));
  const QImage image = renderEnergyPlot(app, 934, 618);
  ASSERT_EQ(image.size(), QSize(934, 618));
  // Circles of cycles 1 (highest energy) and 23, and of the lowest energy, cycle 17 (x = 673).
  EXPECT_EQ(centreOf(image, kRed, {4, 5, 21, 21}), QPoint(14, 15));
  EXPECT_EQ(centreOf(image, kRed, {910, 560, 21, 30}).x(), 920);
  // Cycle 17 is 16 of the 22 steps from x = 14 to x = 920: 14 + 16 * 906 / 22 = 672.9, drawn at
  // 673. The lowest energy sits on the bottom side of the frame, y = 603.
  EXPECT_EQ(centreOf(image, kRed, {663, 593, 21, 21}), QPoint(673, 603));
  // The green line of cycle 11 spans the frame, not beyond it.
  for (int y : {16, 300, 602}) EXPECT_EQ(image.pixelColor(426, y), kGreen) << y;
  for (int y : {10, 610}) EXPECT_EQ(image.pixelColor(426, y), kWhite) << y;
  // The frame: left, top, right and bottom sides.
  EXPECT_EQ(image.pixelColor(14, 300), kBlue);
  EXPECT_EQ(image.pixelColor(300, 15), kBlue);
  EXPECT_EQ(image.pixelColor(920, 300), kBlue);
  EXPECT_EQ(image.pixelColor(300, 603), kBlue);
  EXPECT_EQ(image.pixelColor(5, 5), kWhite);
}

// The window works on app, and app on dialogs, so the declaration order matters: members are
// destroyed in reverse, the window first.
struct PlotWindowTest : ::testing::Test {
  TempDir start, data;
  ScriptedDialogs dialogs;
  App app{dialogs};
  std::unique_ptr<MainWindow> window;
  PlotWindow* plot = nullptr;
  void SetUp() override {
    StartUp(app, start.path());
    window = std::make_unique<MainWindow>(app);
    window->show();
    plot = window->plotWindow();
  }
  void open() { window->action("PlotthePotentialEnergySurface1")->trigger(); }
  QImage surface() const {
    // QImage equality compares the pixel format too, so the grab is brought to one fixed format
    // before it is compared with a rendering.
    return plot->paintBox1()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }
};

TEST_F(PlotWindowTest, OpensOnlyWithEnergiesAndPaintsThemFromTheWorkingState) {
  // The menu item is enabled even without energies; the refusal comes as a message when it is
  // triggered.
  EXPECT_TRUE(window->action("PlotthePotentialEnergySurface1")->isEnabled());
  open();
  EXPECT_EQ(dialogs.shown, std::vector<std::string>{"message: " + std::string(kNoEnergiesForPlot)});
  EXPECT_FALSE(plot->isVisible());

  loadTwentyThreeEnergies(app);
  open();
  ASSERT_TRUE(plot->isVisible());
  EXPECT_EQ(plot->windowTitle(), QStringLiteral("Energy Change during the Optimization"));
  EXPECT_EQ(plot->spinEdit1()->minimum(), 1);
  EXPECT_EQ(plot->spinEdit1()->maximum(), 23);
  // Opening chooses the middle cycle, 23 / 2 rounded down.
  EXPECT_EQ(plot->spinEdit1()->value(), 11);
  EXPECT_EQ(plot->edit1()->text(), QStringLiteral("1"));
  EXPECT_EQ(plot->edit2()->text(), QStringLiteral("23"));
  EXPECT_EQ(plot->centralWidget()->height() - plot->paintBox1()->height(), 38);
  const QSize size = plot->paintBox1()->size();
  EXPECT_EQ(surface(), renderEnergyPlot(app, size.width(), size.height()));
  EXPECT_EQ(app.state.Plot.PlotWidth, size.width());

  // The selector moves only the green line.
  plot->spinEdit1()->setValue(5);
  EXPECT_EQ(app.Form3.SpinEdit1, 5);
  const QImage moved = surface();
  EXPECT_EQ(moved, renderEnergyPlot(app, size.width(), size.height()));
  EXPECT_EQ(moved.pixelColor(CycleToPixel(app.state.Plot, 5), size.height() / 2), kGreen);

  // Resizing lays out again: the strip below the plot stays 38 pixels high.
  plot->resize(500, 400);
  EXPECT_EQ(plot->centralWidget()->height() - plot->paintBox1()->height(), 38);
  EXPECT_EQ(plot->paintBox1()->width(), plot->centralWidget()->width());
  EXPECT_EQ(surface(),
            renderEnergyPlot(app, plot->paintBox1()->width(), plot->paintBox1()->height()));
}

TEST_F(PlotWindowTest, FirstOpeningStandsBesideTheMainWindowLaterOnesKeepThePlace) {
  loadTwentyThreeEnergies(app);
  open();
  EXPECT_TRUE(app.state.PlotHeightFitted);
  const QRect main = window->frameGeometry();
  const QRect monitor = window->screen()->geometry();
  // The expected place is computed from the main window and monitor as they are now, since both
  // depend on the platform the test runs on.
  const WindowRect fitted =
      fitPlotWindow({0, 0, 950, 715}, {main.left(), main.top(), main.width(), main.height()},
                    {monitor.left(), monitor.top(), monitor.width(), monitor.height()},
                    plot->minimumSizeHint().width());
  EXPECT_EQ(plot->frameGeometry().left(), fitted.left);
  EXPECT_EQ(plot->frameGeometry().height(), fitted.height);

  plot->exitAction()->trigger();
  EXPECT_FALSE(plot->isVisible());
  // Moved while hidden, to a place the fitting would not give, so a second fitting on reopening
  // would show.
  plot->setGeometry(40, 50, 700, 500);
  open();
  EXPECT_TRUE(plot->isVisible());
  EXPECT_EQ(plot->geometry(), QRect(40, 50, 700, 500));
  plot->close();
  EXPECT_FALSE(plot->isVisible());
  EXPECT_TRUE(window->isVisible());
}

TEST_F(PlotWindowTest, TheButtonWritesTheChosenCycleAndFillsTheHiddenTable) {
  // A copy in the temporary folder, because the button writes its file beside the log.
  const std::string log = data.file("opt_two_jobs.log");
  test::writeBytes(log, test::readBytes(test::dataFile("opt_two_jobs.log")));
  dialogs.open(log);
  window->action("ReadGaussianOptLogforPotentialSurface1")->trigger();
  // The model leaves out the header row: two cycles with energies and one geometry without.
  EXPECT_EQ(window->grid1()->model()->rowCount(), 3);
  open();
  plot->spinEdit1()->setValue(2);
  plot->button1()->click();
  EXPECT_TRUE(std::filesystem::exists(data.file("opt_two_jobs_opt_2.abc")));
  EXPECT_FALSE(plot->stringGrid1()->isVisible());
  EXPECT_EQ(plot->stringGrid1()->model()->index(0, 0).data().toString(), QStringLiteral("O1"));

  plot->tableAction()->trigger();
  EXPECT_TRUE(plot->stringGrid1()->isVisible());
  EXPECT_EQ(plot->stringGrid1()->geometry(), plot->centralWidget()->rect());
  plot->tableAction()->trigger();
  EXPECT_FALSE(plot->stringGrid1()->isVisible());

  // The Geometry menu, after the menus of the original design: the chosen cycle's frame, and
  // every frame of the log.
  const QList<QAction*> bar = plot->menuBar()->actions();
  // Stops the test here if a menu is absent, before bar[2] is read.
  ASSERT_EQ(bar.size(), 3);
  EXPECT_EQ(bar[2]->text(), QStringLiteral("Geometry"));
  // The two answers are used in order: the first by the single frame, the second by all frames.
  dialogs.save(data.file("cycle.xyz")).save(data.file("path.xyz"));
  plot->findChild<QAction*>(QStringLiteral("ExportGeometry1"))->trigger();
  // Frames are numbered apart from cycles: cycle 2 is frame 3 of this log. The proposal is read
  // before the second export adds its own.
  EXPECT_EQ(dialogs.saveProposals.back(), data.file("opt_two_jobs_frame_3.xyz"));
  EXPECT_NE(test::readBytes(data.file("cycle.xyz")).find("frame=3 "), std::string::npos);
  plot->findChild<QAction*>(QStringLiteral("ExportAllFrames1"))->trigger();
  EXPECT_NE(test::readBytes(data.file("path.xyz")).find("frame=5 "), std::string::npos);
  EXPECT_TRUE(dialogs.allAnswered());
}

TEST_F(PlotWindowTest, TheFirstPickUpFitsTheMainWindowToItsMonitorOnce) {
  dialogs.open(test::dataFile("opt_two_jobs.log"));
  window->action("ReadGaussianOptLogforPotentialSurface1")->trigger();
  const int fitted = fittedWindowHeight(window->screen()->geometry().height());
  EXPECT_EQ(window->frameGeometry().height(), fitted);
  // A height unlike the fitted one, so that a second fitting would be noticed. resize() sets the
  // size without the frame, hence height() below instead of frameGeometry().
  window->resize(700, 300);
  dialogs.open(test::dataFile("opt_two_jobs.log"));
  window->action("ReadGaussianOptLogforPotentialSurface1")->trigger();
  EXPECT_EQ(window->height(), 300);
}

}  // namespace
}  // namespace kestrova
