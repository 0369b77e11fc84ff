/*
 * Runs the tool's plot and render commands and checks exit status, messages and the files left
 * behind. The expected picture or pixel positions come from the program's own painting and layout
 * code, called directly in the test, so tool and library must agree. Each test has its own
 * temporary directory, so a check that no file was written cannot be upset by another test. The
 * statuses expected are 0 for a picture, 1 for a log without the data asked for, 2 for wrong usage
 * and 3 when the plot program cannot be run.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "geometry/bonds.h"
#include "plot/qt/plot_painter.h"
#include "shell/commands.h"
#include "support/cli_run.h"
#include "support/scripted_dialogs.h"
#include "support/test_files.h"
#include "view/molecule_scene.h"

namespace kestrova {
namespace {

using test::CliRun;
using test::quoted;
using test::runCli;
using test::TempDir;

TEST(CliPlot, ThePictureOfThePlotWindowAtTheChosenSize) {
  TempDir dir;
  const std::string log = test::dataFile("opt_two_jobs.log");
  const CliRun r =
      runCli("plot " + quoted(log) + " -o " + quoted(dir.file("p.png")) + " --size 300x200");
  EXPECT_EQ(r.status, 0) << r.err;
  QImage written(QString::fromStdString(dir.file("p.png")));
  ASSERT_FALSE(written.isNull());

  // The same picture as the window paints, green line at the middle cycle.
  test::ScriptedDialogs dialogs;
  App app{dialogs, Environment{false, false}};  // no "dirinfo" left anywhere
  dialogs.open(log);
  // The log has to be read before its plot can be opened, and ASSERT ends the test if either step
  // fails, since there would be no picture to compare with.
  ASSERT_TRUE(runCommand(app, ReadGaussianOptLogforPotentialSurface1Click));
  ASSERT_TRUE(PlotthePotentialEnergySurface1Click(app));
  // QImage compares size and pixels, and images in different formats are unequal, so the loaded
  // PNG is converted first. 300 and 200 must stay equal to the --size given above.
  EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32), renderEnergyPlot(app, 300, 200));

  // A second directory, because the first already holds a p.png and could not show that this run
  // wrote none.
  TempDir empty;
  test::writeBytes(empty.file("none.log"), " end\n");
  const CliRun none =
      runCli("plot " + quoted(empty.file("none.log")) + " -o " + quoted(empty.file("p.png")));
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.err, std::string(kNoEnergiesForPlot) + "\n");
  EXPECT_FALSE(std::filesystem::exists(empty.file("p.png")));
  // Zero width, no height, a width of 9000 and no digits at all. Leaving out -o is allowed for
  // plot, so status 2 can only come from the size.
  for (const char* size : {"0x10", "300", "9000x10", "axb"})
    EXPECT_EQ(runCli("plot " + quoted(log) + " --size " + size).status, 2) << size;
}

// The plot is painted by a program beside the tool; a tool copied without it says so and writes
// nothing, while its other commands keep working.
TEST(CliPlot, AProgramWithoutItsPlotProgramSaysSo) {
  TempDir dir;
  const std::string alone = dir.file("kestrova-cli");
  // Only the tool is copied. It looks for its plot program under its own path with "-plot" added,
  // which does not exist in this directory.
  std::filesystem::copy_file(KESTROVA_CLI, alone);
  // The add option keeps the other permission bits; the default would replace them all with the
  // execute bit.
  std::filesystem::permissions(alone, std::filesystem::perms::owner_exec,
                               std::filesystem::perm_options::add);
  const std::string log = quoted(test::dataFile("opt_two_jobs.log"));
  // runCli takes arguments but no program path, so the copy is started through the shell, with
  // standard error kept in a file.
  const int status =
      std::system((quoted(alone) + " plot " + log + " -o " + quoted(dir.file("p.png")) +
                   " >/dev/null 2>" + quoted(dir.file("err")))
                      .c_str());
  // WEXITSTATUS has a meaning only after a normal exit, so this is checked first.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3);
  EXPECT_NE(test::readBytes(dir.file("err"))
                .find("Cannot run the plot program " + alone + "-plot: No such file or directory."),
            std::string::npos)
      << test::readBytes(dir.file("err"));
  EXPECT_FALSE(std::filesystem::exists(dir.file("p.png")));
  EXPECT_EQ(std::system((quoted(alone) + " energies " + log + " >/dev/null 2>&1").c_str()), 0);
}

// A PNG picture is not sent to a terminal; to a file, a pipe or a device it is.
TEST(CliPlot, RefusesToWriteAPictureToATerminal) {
  TempDir dir;
  const std::string opt = quoted(test::dataFile("opt_two_jobs.log"));
  // `script` gives the program a terminal as its standard output.
  const std::string inner = quoted(KESTROVA_CLI) + " plot " + opt;
  // The inner command passes through two shells, the one of std::system and the one script starts,
  // hence the second quoting. With -e script returns the command's own exit status; without it the
  // 2 below would be lost. The typescript file is /dev/null, as the terminal's output is caught by
  // the redirection.
  const std::string cmd = "script -qec " + quoted(inner) + " /dev/null >" +
                          quoted(dir.file("tty")) + " 2>&1 </dev/null";
  const int raw = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 2);
  EXPECT_NE(test::readBytes(dir.file("tty")).find("plot writes a PNG picture"), std::string::npos)
      << test::readBytes(dir.file("tty"));
  EXPECT_EQ(test::readBytes(dir.file("tty")).find("PNG\r\n"), std::string::npos);

  // Without -o the picture goes to standard output, which runCli captures, so it is no terminal
  // here.
  const CliRun toFile = test::runCli("plot " + opt);
  EXPECT_EQ(toFile.status, 0) << toFile.err;
  EXPECT_EQ(toFile.out.substr(0, 4), "\x89PNG");

  // A null device of our own, never the system's /dev/null: written into, not replaced.
  const std::string null = dir.file("null");
  // Character device 1, 3 is the null device on Linux, and making one needs privileges. The checks
  // above have run by then, so a skip loses only the device case.
  if (::mknod(null.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0)
    GTEST_SKIP() << "device nodes cannot be made here (not root)";
  EXPECT_EQ(test::runCli("plot " + opt + " -o " + quoted(null)).status, 0);
  // Writing a temporary file and renaming it over the path would leave a regular file here.
  EXPECT_TRUE(std::filesystem::is_character_file(null));
}

// render: the frame chosen as balls and sticks, each atom's centre in its element's colour where
// the view's layout puts it; SVG and PDF too; usage errors write nothing.
TEST(CliRender, APictureOfTheFrameInEachFormat) {
  TempDir dir;
  const std::string log = quoted(test::dataFile("measure_geometries.log"));
  const CliRun png =
      runCli("render " + log + " --frame 1 --size 300x240 -o " + quoted(dir.file("water.png")));
  ASSERT_EQ(png.status, 0) << png.err;
  const QImage image(QString::fromStdString(dir.file("water.png")));
  ASSERT_EQ(image.size(), QSize(300, 240));
  const auto ball = [](int z, double x, double y) {
    return SceneAtom{z, x, y, 0, 0.5 * covalentRadius(z).value()};
  };
  // Water laid flat: oxygen at the origin, each hydrogen at distance 1 (0.6 and 0.8 squared add up
  // to 1), bonds from atom 0 to 1 and 2. Atom order, radii and picture size must match what the
  // tool draws for frame 1.
  const ScenePicture expected = layOutScene({ball(8, 0, 0), ball(1, 0.6, 0.8), ball(1, 0.6, -0.8)},
                                            {{0, 1}, {0, 2}}, {}, 300, 240);
  for (std::size_t i = 0; i < 3; ++i) {
    const QPoint at(static_cast<int>(std::lround(expected.centres[i][0])),
                    static_cast<int>(std::lround(expected.centres[i][1])));
    // The mask drops the alpha byte, leaving red, green and blue to compare.
    EXPECT_EQ(image.pixel(at) & 0xFFFFFFu, elementColour(i == 0 ? 8 : 1)) << "atom " << i;
  }

  for (const char* file : {"m.svg", "m.pdf"}) {
    const CliRun r =
        runCli("render " + log + " --labels --view 10,20,30 -o " + quoted(dir.file(file)));
    EXPECT_EQ(r.status, 0) << r.err;
  }
  EXPECT_NE(test::readBytes(dir.file("m.svg")).find(">H4<"), std::string::npos)
      << "the labels as text";
  EXPECT_TRUE(test::readBytes(dir.file("m.pdf")).starts_with("%PDF"));

  // The empty entry shows that render, unlike plot, needs -o. Frames count from 1, so 0 is wrong
  // usage, while the well-formed 9 below is merely not in the log and gives status 1.
  for (const char* args : {"", " -o p.bmp", " -o p.png --view 1,2", " -o p.png --view a,b,c",
                           " -o p.png --size 0x5", " -o p.png --frame 0", " -o p.png --bogus"}) {
    const CliRun r = runCli("render " + log + args);
    EXPECT_EQ(r.status, 2) << args << r.err;
  }
  const CliRun none = runCli("render " + log + " --frame 9 -o " + quoted(dir.file("n.png")));
  EXPECT_EQ(none.status, 1) << none.err;
  EXPECT_FALSE(std::filesystem::exists(dir.file("n.png")));
}

// Both commands must judge a log alike, so plot has to end with the status energies gives. The
// same p.png is used for each log, so its presence would prove nothing and only the statuses are
// compared.
TEST(CliPlot, EveryCorpusLogGivesAPictureOrTheMessageOfEnergies) {
  SKIP_WITHOUT_CORPUS();
  TempDir dir;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(test::corpusFile("gaussian-logs"))) {
    if (!entry.is_regular_file()) continue;
    const std::string log = quoted(entry.path().string());
    const CliRun energies = runCli("energies " + log);
    const CliRun plot = runCli("plot " + log + " -o " + quoted(dir.file("p.png")));
    EXPECT_EQ(plot.status, energies.status) << entry.path() << plot.err;
  }
}

}  // namespace
}  // namespace kestrova
