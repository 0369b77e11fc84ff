#include "shell/qt/window_frame.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace kestrova {

namespace {

// How often, and how long, a placement looks for the window manager's frame. A window manager
// frames a new window within milliseconds; the limit only matters where there is none.
constexpr int kPollMilliseconds = 10;
constexpr int kWaitMilliseconds = 2000;
const char* const kPlacerName = "kestrovaFramePlacer";

void apply(QWidget* window, QRect outer, const QMargins& margins) {
  if (const QScreen* screen = window->screen())
    outer.moveTop(std::max(outer.top(), screen->geometry().top()));
  // A top-level window's position is that of its frame; its size is that of its inside.
  window->move(outer.topLeft());
  window->resize(std::max(1, outer.width() - margins.left() - margins.right()),
                 std::max(1, outer.height() - margins.top() - margins.bottom()));
}

}  // namespace

QMargins frameMarginsOf(const QWidget* window) {
  const QWindow* handle = window->windowHandle();
  return handle != nullptr ? handle->frameMargins() : QMargins();
}

namespace {

// Platforms without a window manager: a window's frame (if any) is there once the window is.
bool framedByThePlatform() {
  const QString platform = QGuiApplication::platformName();
  return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

}  // namespace

bool frameKnown(const QWidget* window) {
  if (framedByThePlatform()) return window->windowHandle() != nullptr;
  return window->isVisible() && !frameMarginsOf(window).isNull();
}

void placeOuter(QWidget* window, const QRect& outer, const QMargins& expected,
                std::function<void()> placed) {
  // A newer placement replaces one still waiting for its frame.
  delete window->findChild<QTimer*>(QLatin1String(kPlacerName), Qt::FindDirectChildrenOnly);
  // Where the platform draws the frame, its window knows it at once. Elsewhere the window is
  // not made before it is shown: the position of a window made early is taken as that of its
  // inside, not of its frame.
  if (framedByThePlatform()) window->winId();
  const bool known = frameKnown(window);
  apply(window, outer, known ? frameMarginsOf(window) : expected);
  if (placed) placed();
  if (known) return;

  auto* timer = new QTimer(window);
  timer->setObjectName(QLatin1String(kPlacerName));
  timer->setInterval(kPollMilliseconds);
  auto waited = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, window, [=] {
    *waited += kPollMilliseconds;
    const bool nowKnown = frameKnown(window);
    if (!nowKnown && *waited < kWaitMilliseconds) return;
    timer->deleteLater();
    timer->stop();
    timer->setObjectName(QString());
    if (nowKnown && frameMarginsOf(window) != expected) {
      apply(window, outer, frameMarginsOf(window));
      if (placed) placed();
    }
  });
  timer->start();
}

}  // namespace kestrova
