#pragma once

#include <QList>
#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <memory>

#include "shell/app.h"
#include "shell/menu.h"

class QAction;
class QTableView;

namespace kestrova {

class GridModel;
class HelpWindow;
class MoleculeWindow;
class MonitorWindow;
class PlotWindow;

// The main window: the menu, and the two grids stacked in one place, the Z-matrix grid on top.
// Every menu entry runs a toolkit-free command; the window only shows what the command left.
class MainWindow : public QMainWindow, public WindowGeometry {
  Q_OBJECT
 public:
  explicit MainWindow(App& app);
  ~MainWindow() override;

  // Shows the grids and the Z-matrix grid's visibility as the working state has them.
  void refresh();
  // Runs a command unless one is running (a progress dialog lets events through).
  void run(Command command);

  QAction* action(std::string_view name) const;
  QTableView* grid1() const { return m_grid1; }
  QTableView* grid2() const { return m_grid2; }
  HelpWindow* helpWindow() const { return m_help.get(); }
  void showHelp();
  PlotWindow* plotWindow() const { return m_plot; }
  // "Energy Change during the Optimization": opens the plot window when energies are loaded.
  void openPlot();

  // Opens a monitor window on a chosen log, or brings forward the one already open on it. Log
  // files dropped on the window, and those named on the program's command line, open so too.
  void openMonitor();
  MonitorWindow* openMonitorOn(const std::string& path);
  QList<MonitorWindow*> monitorWindows() const;
  // Geometry > "View molecule...": a molecule window on the coordinate table of the main grid
  // (read from a log or any structure file); none, after the message, when the grid holds none.
  MoleculeWindow* viewMolecule();

  int monitorHeight() const override;
  void setMainWindowHeight(int pixels) override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void buildMenu();

  App& m_app;
  GridModel* m_model1;
  GridModel* m_model2;
  QTableView* m_grid1;
  QTableView* m_grid2;
  std::unique_ptr<HelpWindow> m_help;
  bool m_helpPlaced = false;
  PlotWindow* m_plot;
  QMap<QString, QAction*> m_actions;
  QList<QPointer<MonitorWindow>> m_monitors;
  bool m_busy = false;
};

}  // namespace kestrova
