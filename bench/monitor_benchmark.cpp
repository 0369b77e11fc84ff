// Whether the monitor window stays responsive while it first reads a large log: opens it on the
// log (shown, on the offscreen platform unless told otherwise), runs the event loop with a timer
// that fires every 2 ms until the reading ends, and prints the longest gap between two firings:
//   kestrova_monitor_bench LOG [--molecule]
// With --molecule, then the same while its molecule window reads the log's frames.
// bench/run runs it on the 1 GB log (target: no stall of 50 ms or more).
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <cstdio>

#include <functional>

#include "monitor/qt/monitor_window.h"
#include "shell/qt/fonts.h"
#include "view/qt/molecule_window.h"

namespace {

// Runs the event loop until `busy` no longer holds; returns the longest gap between two firings of
// a 2 ms timer, milliseconds, and sets `firstTick` to when the timer first fired.
qint64 longestStall(const QElapsedTimer& clock, const std::function<bool()>& busy,
                    qint64& firstTick) {
  qint64 last = -1, longest = 0;
  QEventLoop loop;
  QTimer tick;
  tick.setTimerType(Qt::PreciseTimer);
  tick.setInterval(2);
  QObject::connect(&tick, &QTimer::timeout, [&] {
    const qint64 now = clock.elapsed();
    if (last < 0)
      firstTick = now;
    else
      longest = std::max(longest, now - last);
    last = now;
    if (!busy()) loop.quit();
  });
  tick.start();
  loop.exec();
  return longest;
}

}  // namespace

int main(int argc, char** argv) {
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const bool molecule = argc == 3 && QByteArray(argv[2]) == "--molecule";
  if (argc != 2 && !molecule) {
    std::fprintf(stderr, "usage: kestrova_monitor_bench LOG [--molecule]\n");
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
  qint64 shown = 0;
  const qint64 longest = longestStall(
      clock, [&] { return window->reading(); }, shown);
  std::printf(
      "first read: %.1f MB, %zu steps, %.2f s, longest stall %lld ms (window shown after %lld "
      "ms)\n",
      static_cast<double>(window->log().offset()) / 1e6, window->log().steps().size(),
      static_cast<double>(clock.elapsed()) / 1e3, static_cast<long long>(longest),
      static_cast<long long>(shown));
  if (molecule) {
    clock.restart();
    const QPointer<kestrova::MoleculeWindow> frames = window->openMolecule();
    qint64 opened = 0;
    const qint64 stall = longestStall(
        clock, [&] { return window->readingFrames(); }, opened);
    std::printf(
        "frames read: %d frames, %.2f s, longest stall %lld ms (window shown after %lld ms)\n",
        frames ? frames->frameCount() : 0, static_cast<double>(clock.elapsed()) / 1e3,
        static_cast<long long>(stall), static_cast<long long>(opened));
  }
  window->close();
  return 0;
}
