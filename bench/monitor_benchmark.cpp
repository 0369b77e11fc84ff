// Whether the monitor window stays responsive while it first reads a large log: opens it on the
// log (shown, on the offscreen platform unless told otherwise), runs the event loop with a timer
// that fires every 2 ms until the reading ends, and prints the longest gap between two firings:
//   kestrova_monitor_bench LOG
// bench/run runs it on the 1 GB log (target: no stall of 50 ms or more).
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <cstdio>

#include "monitor/qt/monitor_window.h"
#include "shell/qt/fonts.h"

int main(int argc, char** argv) {
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: kestrova_monitor_bench LOG\n");
    return 2;
  }
  kestrova::installFontSubstitutes();
  QElapsedTimer clock;
  clock.start();
  // Made on the heap: it deletes itself when closed.
  auto* window = new kestrova::MonitorWindow(argv[1], false);
  window->resize(980, 820);
  window->show();

  // Measured from the timer's first firing: before it, the window is laid out and painted the
  // first time, as any window is, whatever the log (printed apart).
  qint64 last = -1, longest = 0, shown = 0;
  QEventLoop loop;
  QTimer tick;
  tick.setTimerType(Qt::PreciseTimer);
  tick.setInterval(2);
  QObject::connect(&tick, &QTimer::timeout, [&] {
    const qint64 now = clock.elapsed();
    if (last < 0)
      shown = now;
    else
      longest = std::max(longest, now - last);
    last = now;
    if (!window->reading()) loop.quit();
  });
  tick.start();
  loop.exec();
  std::printf(
      "first read: %.1f MB, %zu steps, %.2f s, longest stall %lld ms (window shown after %lld "
      "ms)\n",
      static_cast<double>(window->log().offset()) / 1e6, window->log().steps().size(),
      static_cast<double>(clock.elapsed()) / 1e3, static_cast<long long>(longest),
      static_cast<long long>(shown));
  window->close();
  return 0;
}
