/*
 * Drives the main window through its named menu actions and checks what the user would then see in
 * the two grids and the help window. The fixture starts the application in a temporary folder and
 * then builds a window on it. Tests that reach a file dialog queue the answer first, because the
 * command asks for it while it is being triggered. Results are read back from the Qt models, from
 * widget geometry or from the written file.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTableView>

#include "shell/qt/help_window.h"
#include "shell/qt/main_window.h"
#include "support/scripted_dialogs.h"
#include "support/test_files.h"

namespace kestrova {
namespace {

using test::ScriptedDialogs;
using test::TempDir;

// Turns a menu into a list of texts that one comparison can check for wording, order and count. A
// separator becomes "-", so a misplaced one fails the test too.
QStringList captions(const QList<QAction*>& actions) {
  QStringList out;
  for (QAction* a : actions) out << (a->isSeparator() ? QStringLiteral("-") : a->text());
  return out;
}

// Members are destroyed in reverse order, so the window goes before the app it was built on, and
// the app before the dialogs it was given and the start folder.
struct MainWindowTest : ::testing::Test {
  TempDir start;
  ScriptedDialogs dialogs;
  App app{dialogs};
  // Held by pointer because it is built in SetUp, after StartUp has run on the app.
  std::unique_ptr<MainWindow> window;
  void SetUp() override {
    StartUp(app, start.path());
    window = std::make_unique<MainWindow>(app);
  }
};

TEST_F(MainWindowTest, TitleAndMenusInOrder) {
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Kestrova (2020-04-27)"));
  // The menus are addressed by position below, so adding or moving one shifts those indexes: 0 is
  // File, 4 Monitor, 5 Geometry.
  const QList<QAction*> bar = window->menuBar()->actions();
  // The monitor's and the geometry's menus come after every menu of the original design.
  EXPECT_EQ(captions(bar),
            (QStringList{"File", "Option", "Help", "ShowZmatrix", "Monitor", "Geometry"}));
  EXPECT_EQ(captions(bar[4]->menu()->actions()), (QStringList{"Convergence of a Log..."}));
  EXPECT_EQ(captions(bar[5]->menu()->actions()),
            (QStringList{"Export geometry...", "Export all frames...", "View molecule..."}));
  EXPECT_EQ(captions(bar[0]->menu()->actions()),
            (QStringList{
                "Extract the Final Cartesian Coordinates from a Gaussian Log (out) file in the "
                "Optimization",
                "Extract the Final Z-matrix Coordinates from a Gaussian Log (out) file in the "
                "Optimization",
                "Convert Numerical Z-Matrix Data (Gausview *.gjf) into Z-Matrix Coordinates "
                "(Rn=,An=,Dn=)",
                "Read Standard Cartesian Coordinates",
                "-",
                "Read Cartesian Coordinates from *.CSF (Cache)",
                "Read Cartesian Coordinates from *.PDB (Spartan)",
                "Read Cartesian Coordinates from *.ENT; *.PDB (Mercury 1.3)",
                "Pick up the Changes in Potential Energy During the Optimization",
                "Pick up the Energy at each local minimum obtained from SCAN",
                "-",
                "Save Cartesian Coordinates with Labels",
                "Save Potential Energy Surface During the Optimization",
                "-",
                "Exit",
            }));
  EXPECT_EQ(captions(bar[1]->menu()->actions()),
            QStringList{"Energy Change during the Optimization"});
  EXPECT_TRUE(window->action("Rea1")->isEnabled());
  EXPECT_TRUE(window->action("SaveABCwithLabels1")->isEnabled());
  EXPECT_TRUE(window->action("Help1")->isEnabled());
  // The reader commands must be usable from the start, before any log has been opened.
  for (const char* name : {"ReadABCstandardcartesian1", "ReadCSFCache1", "ReadPDBSpartan1",
                           "ReadCartesianCoordinatesfromENTPDBMercury131"})
    EXPECT_TRUE(window->action(name)->isEnabled()) << name;
}

TEST_F(MainWindowTest, ExtractionFillsTheGridThroughTheMenu) {
  EXPECT_EQ(window->grid1()->model()->rowCount(), 4);  // five rows, the first is the header
  dialogs.open(test::dataFile("opt_two_tables.log"));
  window->action("Rea1")->trigger();
  QAbstractItemModel* m = window->grid1()->model();
  QStringList headers;
  // The headings come from the header data and not from a model row; the fifth column has an empty
  // one.
  for (int c = 0; c < m->columnCount(); ++c) headers << m->headerData(c, Qt::Horizontal).toString();
  EXPECT_EQ(headers, (QStringList{"Label", "X (A)", "Y (A)", "Z (A)", ""}));
  EXPECT_EQ(m->rowCount(), 3);
  EXPECT_EQ(m->index(1, 0).data().toString(), QStringLiteral("H2"));
  // Model rows start below the header, so row 1 is the second atom and column 2 its Y coordinate.
  EXPECT_EQ(m->index(1, 2).data().toString(), QStringLiteral("0.757854"));
  EXPECT_EQ(window->grid1()->columnWidth(0), 78);
  EXPECT_EQ(window->grid1()->columnWidth(1), 134);

  // The table the menu read, exported from the Geometry menu.
  TempDir out;
  dialogs.save(out.file("table.xyz"));
  window->action("ExportGeometry1")->trigger();
  // The first 35 characters cover the atom count, the properties line and the start of the first
  // atom's line, which leaves the number format out of this test.
  EXPECT_EQ(test::readBytes(out.file("table.xyz")).substr(0, 35),
            "3\nProperties=species:S:1:pos:R:3\nO ");
}

// The grid is a view over the string grid: a table of 100,000 rows shows whole, down to its last
// row. (kestrova_grid_bench times the fill and the scroll.)
TEST_F(MainWindowTest, AHundredThousandRowTableShowsDownToItsLastRow) {
  constexpr int kRows = 100000;
  // One row more than the data, as row 0 is the header. Grid row r is therefore model row r - 1,
  // and "C100000" lands in model row 99999.
  app.StringGrid1.setRowCount(kRows + 1);
  // The column comes first in setCell, then the row.
  for (int r = 1; r <= kRows; ++r) app.StringGrid1.setCell(0, r, "C" + std::to_string(r));
  window->refresh();
  window->show();
  QTableView* view = window->grid1();
  view->scrollToBottom();
  // Lets pending layout and scroll events run before the position of the rows is asked for.
  QApplication::processEvents();
  EXPECT_EQ(view->model()->rowCount(), kRows);
  // Asks what is drawn two pixels above the viewport's lower edge. If no row were there the index
  // would be invalid and its row -1.
  const QModelIndex bottom = view->indexAt(QPoint(1, view->viewport()->height() - 2));
  EXPECT_EQ(bottom.row(), kRows - 1);
  EXPECT_EQ(bottom.data().toString(), QStringLiteral("C100000"));
}

TEST_F(MainWindowTest, ShowZmatrixTogglesTheGridOnTop) {
  // A child of a hidden window never counts as visible, so the window has to be shown for these
  // checks to mean anything.
  window->show();
  EXPECT_FALSE(window->grid2()->isVisible());
  window->action("ShowZmatrix1")->trigger();
  EXPECT_TRUE(window->grid2()->isVisible());
  EXPECT_EQ(window->grid2()->geometry(), window->grid1()->geometry());
  window->action("ShowZmatrix1")->trigger();
  EXPECT_FALSE(window->grid2()->isVisible());
}

TEST_F(MainWindowTest, HelpIsCentredOverTheMainWindowAndKeepsTypedText) {
  window->show();
  window->action("Help1")->trigger();
  HelpWindow* help = window->helpWindow();
  ASSERT_TRUE(help->isVisible());
  const QRect m = window->frameGeometry();
  const QRect h = help->frameGeometry();
  // Each height is halved separately in integers: 600 and 401 give 300 - 200 = 100, whereas
  // halving the difference would give 99. The same holds for the widths.
  EXPECT_EQ(h.top(), m.top() + m.height() / 2 - h.height() / 2);
  EXPECT_EQ(h.left(), m.left() + m.width() / 2 - h.width() / 2);
  EXPECT_EQ(help->windowTitle(), QStringLiteral("Help"));
  const QStringList lines = help->memo()->toPlainText().split(QLatin1Char('\n'));
  EXPECT_EQ(lines.size(), 32);
  EXPECT_EQ(lines[0], QStringLiteral("Tools for Kestrova"));
  EXPECT_EQ(lines[15], QString(43, QLatin1Char('=')));
  EXPECT_EQ(lines[21], QString(43, QLatin1Char('=')));
  // The trailing space is part of the expected text.
  EXPECT_EQ(lines[30], QStringLiteral("each value "));
  help->memo()->appendPlainText(QStringLiteral("my note"));
  help->close();
  window->action("Help1")->trigger();
  // The same pointer is used after close, so closing must only hide the help window; a rebuilt one
  // would lose the note.
  EXPECT_TRUE(help->memo()->toPlainText().endsWith(QStringLiteral("my note")));
}

TEST_F(MainWindowTest, TheZmatrixCommandFillsAndShowsTheZmatrixGrid) {
  window->show();
  TempDir out;
  // The command asks for two files, the log to read and then the file to save, so both answers are
  // queued.
  dialogs.open(test::dataFile("zmatrix_two_tables.log")).save(out.file("h2co.com"));
  window->action("ExtracttheFinalZmatrixCoordinatesfromaGaussianLogoutfile1")->trigger();
  // Nothing shown means the command finished without a message or an error.
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_TRUE(window->grid2()->isVisible());
  QAbstractItemModel* m = window->grid2()->model();
  EXPECT_EQ(m->columnCount(), 13);
  EXPECT_EQ(m->rowCount(), 4);
  EXPECT_EQ(m->headerData(10, Qt::Horizontal).toString(), QStringLiteral("Tors(deg)"));
  // Row 3 is the last of the four, and column 10 is the one headed "Tors(deg)" above.
  EXPECT_EQ(m->index(3, 10).data().toString(), QStringLiteral("180.000"));
  EXPECT_EQ(window->grid2()->columnWidth(12), 180);
  EXPECT_TRUE(window->action("ConvertingZMatrixCoordinatesfromGausviewforfurtheroptimization1")
                  ->isEnabled());
}

}  // namespace
}  // namespace kestrova
