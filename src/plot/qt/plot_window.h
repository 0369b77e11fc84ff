#pragma once

#include <QMainWindow>
#include <functional>

#include "shell/app.h"

class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableView;

namespace kestrova {

class GridModel;

// The surface the energy plot is painted on. It paints from the working state and the chosen
// cycle whenever the window system asks, so an uncovered or resized window is always whole.
class PlotSurface : public QWidget {
  Q_OBJECT
 public:
  PlotSurface(App& app, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  App& m_app;
};

// "Energy Change during the Optimization": the plot of the SCF energy against the cycle, the
// cycle selector, the button that saves the chosen cycle's geometry, and a table of that
// geometry that covers the plot while shown. Closing it only hides it.
class PlotWindow : public QMainWindow {
  Q_OBJECT
 public:
  // `run` runs a toolkit-free command the way the main window does (one at a time).
  PlotWindow(App& app, std::function<void(Command)> run, QWidget* parent = nullptr);

  // Opens the window once the launcher has set the selector: the first time beside the main
  // window (outer frame `mainFrame`, its borders `frame`) on the monitor `monitor`; later where
  // the person left it.
  void open(const QRect& mainFrame, const QRect& monitor, const QMargins& frame);
  // Draws the plot again from the working state (the "DrawGraph" button).
  void redraw();
  // Shows the table when hidden; hides it and draws when shown.
  void toggleTable();

  QWidget* paintBox1() const { return m_paintBox; }
  QSpinBox* spinEdit1() const { return m_spin; }
  QPushButton* button1() const { return m_button1; }
  QPushButton* button2() const { return m_button2; }
  QLineEdit* edit1() const { return m_edit1; }
  QLineEdit* edit2() const { return m_edit2; }
  QTableView* stringGrid1() const { return m_table; }
  QAction* tableAction() const { return m_tableAction; }
  QAction* exitAction() const { return m_exitAction; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void layOut();
  void saveChosenCycle();

  App& m_app;
  std::function<void(Command)> m_run;
  QWidget* m_client;
  PlotSurface* m_paintBox;
  QSpinBox* m_spin;
  QPushButton* m_button1;
  QPushButton* m_button2;
  QLineEdit* m_edit1;
  QLineEdit* m_edit2;
  QTableView* m_table;
  GridModel* m_tableModel;
  QAction* m_tableAction;
  QAction* m_exitAction;
};

}  // namespace kestrova
