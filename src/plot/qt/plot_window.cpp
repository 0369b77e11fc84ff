/*
 * Builds the plot window and keeps its controls, the plot and the working state in step. The
 * selector writes its value to Form3.SpinEdit1, and redraw lays the plot out from there, fills the
 * two end labels and asks PlotSurface to paint. Commands that export or save go through m_run,
 * while drawing is done here directly. open must find the selector's value and range already in
 * Form3. layOut places the controls by hand at each resize of the client area.
 */
#include "plot/qt/plot_window.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>

#include "plot/qt/plot_painter.h"
#include "shell/commands.h"
#include "shell/geometry_export.h"
#include "shell/qt/fonts.h"
#include "shell/qt/grid_model.h"
#include "shell/qt/window_frame.h"
#include "shell/window_placement.h"

namespace kestrova {

namespace {

// The client area as designed (934 x 656 pixels) and the strip below the plot, 38 pixels high.
constexpr int kDesignClientWidth = 934;
constexpr int kDesignClientHeight = 656;
constexpr int kStripHeight = 38;
// The controls of the strip at their design widths, 3 pixels apart: from the left Edit1, the
// "DrawGraph" button, the save button and the selector; Edit2 stands at the right edge.
constexpr int kEdit1Width = 77, kEdit2Width = 76, kButton1Width = 300, kButton2Width = 78,
              kSpinWidth = 62, kGap = 3;
// The narrowest client area in which no control of the strip overlaps another, and the lowest,
// which keeps some plot above the strip.
constexpr int kMinClientWidth = kEdit1Width + kGap + kButton2Width + kGap + kButton1Width + kGap +
                                kSpinWidth + kGap + kEdit2Width;
constexpr int kMinClientHeight = kStripHeight + 100;

}  // namespace

PlotSurface::PlotSurface(App& app, QWidget* parent) : QWidget(parent), m_app(app) {
  setObjectName(QStringLiteral("PaintBox1"));
  // Tells Qt not to clear the background before painting. This holds because paintPlot begins by
  // filling the whole surface with white; a picture that left pixels unpainted would show
  // leftovers.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void PlotSurface::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Laid out anew for the present size, so painting does not depend on an earlier redraw.
  paintPlot(painter, layOutEnergyPlot(m_app, width(), height()));
}

PlotWindow::PlotWindow(App& app, std::function<void(Command)> run, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowStaysOnTopHint),
      m_app(app),
      m_run(std::move(run)) {
  setObjectName(QStringLiteral("Form3"));
  setWindowTitle(QStringLiteral("Energy Change during the Optimization"));
  setFont(windowFont());

  QMenu* file = menuBar()->addMenu(QStringLiteral("File"));
  m_exitAction = file->addAction(QStringLiteral("Exit"), this, &QWidget::hide);
  m_exitAction->setObjectName(QStringLiteral("Exit1"));
  QMenu* option = menuBar()->addMenu(QStringLiteral("Option"));
  m_tableAction = option->addAction(QStringLiteral("Show Cartesian Coordinates Table"), this,
                                    &PlotWindow::toggleTable);
  m_tableAction->setObjectName(QStringLiteral("ShowCartesianCoordinatesTable1"));
  // After the menus of the original design.
  QMenu* geometry = menuBar()->addMenu(QStringLiteral("Geometry"));
  geometry
      ->addAction(QStringLiteral("Export geometry..."), this,
                  [this] { m_run(ExportChosenCycleGeometry); })
      ->setObjectName(QStringLiteral("ExportGeometry1"));
  geometry
      ->addAction(QStringLiteral("Export all frames..."), this,
                  [this] { m_run(ExportAllFramesOfLoadedLog); })
      ->setObjectName(QStringLiteral("ExportAllFrames1"));

  m_client = new QWidget(this);
  // The filter leads to layOut, which uses every control below. Qt holds back the resize events of
  // a hidden widget until it is shown, so the controls exist by then.
  m_client->installEventFilter(this);
  setCentralWidget(m_client);
  m_paintBox = new PlotSurface(app, m_client);

  const QFont controls = timesFont(13);
  m_spin = new QSpinBox(m_client);
  m_spin->setObjectName(QStringLiteral("SpinEdit1"));
  m_spin->setFont(controls);
  m_spin->resize(kSpinWidth, 22);
  m_spin->setRange(0, 0);
  // Runs for changes made by code as well as by the person. Setting the value the box already has
  // emits nothing, so the state is not written then.
  connect(m_spin, &QSpinBox::valueChanged, this, [this](int value) {
    m_app.Form3.SpinEdit1 = value;
    redraw();
  });
  m_button1 =
      new QPushButton(QStringLiteral("Save Cartesian Coordinates for the Selected --> "), m_client);
  m_button1->setObjectName(QStringLiteral("Button1"));
  m_button1->setFont(controls);
  m_button1->resize(kButton1Width, 26);
  connect(m_button1, &QPushButton::clicked, this, &PlotWindow::saveChosenCycle);
  m_button2 = new QPushButton(QStringLiteral("DrawGraph"), m_client);
  m_button2->setObjectName(QStringLiteral("Button2"));
  m_button2->setFont(controls);
  m_button2->resize(kButton2Width, 26);
  connect(m_button2, &QPushButton::clicked, this, &PlotWindow::redraw);
  m_edit1 = new QLineEdit(QStringLiteral("Edit1"), m_client);
  m_edit2 = new QLineEdit(QStringLiteral("Edit2"), m_client);
  m_edit1->setObjectName(QStringLiteral("Edit1"));
  m_edit2->setObjectName(QStringLiteral("Edit2"));
  m_edit1->resize(kEdit1Width, 21);
  m_edit2->resize(kEdit2Width, 21);
  for (QLineEdit* e : {m_edit1, m_edit2}) {
    e->setReadOnly(true);
    e->setFont(controls);
  }

  m_tableModel = new GridModel(app.Form3.StringGrid1, this);
  // Created after the other children of m_client, and so stacked above them: once shown, it covers
  // them.
  m_table = new QTableView(m_client);
  m_table->setObjectName(QStringLiteral("StringGrid1"));
  m_table->setModel(m_tableModel);
  m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_table->verticalHeader()->hide();
  m_table->setFont(arialFont(13));
  m_table->horizontalHeader()->setFont(arialFont(13));
  m_table->horizontalHeader()->setDefaultSectionSize(160);
  // The vertical header sets the row height even while it is hidden.
  m_table->verticalHeader()->setDefaultSectionSize(16);
  m_table->hide();

  // 605 x 138 pixels by the constants above. At that width the selector ends at 526 and Edit2
  // begins at 529, which leaves the usual gap of 3.
  m_client->setMinimumSize(kMinClientWidth, kMinClientHeight);
  // The menu bar takes its height from the window, so it is added to leave the client area its
  // design height.
  resize(kDesignClientWidth, kDesignClientHeight + menuBar()->sizeHint().height());
  move(0, 0);
}

void PlotWindow::open(const QRect& mainFrame, const QRect& monitor, const QMargins& frame) {
  // Copied first: narrowing the range may already move the value, and with it the state.
  const int chosen = m_app.Form3.SpinEdit1;
  m_spin->setRange(m_app.Form3.SpinEdit1Min, m_app.Form3.SpinEdit1Max);
  m_spin->setValue(chosen);
  // Needed when no signal was sent. With the box at 10, a range of 1 to 10 and 12 in the state,
  // setValue(12) is cut to 10, the value does not change, and this line alone corrects the state.
  m_app.Form3.SpinEdit1 = m_spin->value();
  if (!m_app.state.PlotHeightFitted) {
    // Placed beside the main window; what is fitted is the outer frame. This window has not
    // been framed yet: the main window's frame stands for its own until the window manager has
    // drawn it.
    const QMargins margins = frameKnown(this) ? frameMarginsOf(this) : frame;
    const auto rectangle = [](const QRect& r) {
      return WindowRect{r.left(), r.top(), r.width(), r.height()};
    };
    // Built from the client size and the margins, because frameGeometry() has no borders in it
    // before the window is framed.
    const QRect outer(frameGeometry().topLeft(), size().grownBy(margins));
    // The borders are added here too, so that fitPlotWindow compares outer widths with outer
    // widths.
    const int minimumWidth = minimumSizeHint().width() + margins.left() + margins.right();
    const WindowRect fitted =
        fitPlotWindow(rectangle(outer), rectangle(mainFrame), rectangle(monitor), minimumWidth);
    placeOuter(this, QRect(fitted.left, fitted.top, fitted.width, fitted.height), margins);
    m_app.state.PlotHeightFitted = true;
  }
  layOut();
  show();
  raise();
  redraw();
}

// The picture laid out here serves just the two labels. update() queues a paint event, and
// PlotSurface then makes its own layout from the same state.
void PlotWindow::redraw() {
  const PlotPicture p = layOutEnergyPlot(m_app, m_paintBox->width(), m_paintBox->height());
  m_edit1->setText(QString::fromStdString(p.firstCycle));
  m_edit2->setText(QString::fromStdString(p.lastCycle));
  m_paintBox->update();
  m_tableModel->refresh();
}

void PlotWindow::toggleTable() {
  m_app.Form3.TableVisible = !m_app.Form3.TableVisible;
  m_table->setVisible(m_app.Form3.TableVisible);
  if (!m_app.Form3.TableVisible) redraw();
}

// The refresh follows the command so that the table shows the grid as the command left it; the
// columns then return to the constructor's width of 160.
void PlotWindow::saveChosenCycle() {
  m_run(Button1Click);
  m_tableModel->refresh();
  for (int c = 0; c < m_tableModel->columnCount(); ++c) m_table->setColumnWidth(c, 160);
}

// At the design size of 934 x 656 the plot is 934 x 618, the labels stand at y 628, the buttons
// and the selector at y 626, and Edit2 at x 858. The other controls are chained from the left,
// each placed by the right edge of the one before, so the order of the moves matters.
void PlotWindow::layOut() {
  const int H = m_client->height() - kStripHeight;
  const int W = m_client->width();
  m_paintBox->setGeometry(0, 0, W, H);
  // The full client height, strip included: the controls are out of reach while the table shows,
  // and the menu is what hides it again.
  m_table->setGeometry(0, 0, W, m_client->height());
  m_edit1->move(0, H + 10);
  m_edit2->move(W - kEdit2Width, H + 10);
  m_button2->move(m_edit1->x() + m_edit1->width() + kGap, H + 8);
  m_button1->move(m_button2->x() + m_button2->width() + kGap, H + 8);
  m_spin->move(m_button1->x() + m_button1->width() + kGap, H + 8);
  redraw();
}

bool PlotWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_client) {
    if (event->type() == QEvent::Resize) layOut();
    // A click on the window itself (not on a control) draws again.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
      redraw();
  }
  // Passed on in every case, so m_client still gets the events acted on above.
  return QMainWindow::eventFilter(watched, event);
}

// Ignoring the event keeps the window object, and with it the position and size that the next open
// reuses.
void PlotWindow::closeEvent(QCloseEvent* event) {
  event->ignore();
  hide();
}

}  // namespace kestrova
