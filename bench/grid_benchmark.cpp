// How long the main window takes to show a table of 100,000 rows and to scroll to its end, on the
// offscreen platform unless QT_QPA_PLATFORM says otherwise:
//   kestrova_grid_bench
// The grids are views over the string grids, so the time does not grow with the row count.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableView>

#include "shell/app.h"
#include "shell/dialogs.h"
#include "shell/qt/main_window.h"

namespace kestrova {
namespace {

// Answers nothing: the benchmark runs no command that asks.
class NoDialogs : public Dialogs {
 public:
  std::optional<std::string> chooseOpenFile(const std::string&) override { return {}; }
  std::optional<std::string> chooseSaveFile(const std::string&, const std::string&) override {
    return {};
  }
  void message(const std::string&) override {}
  void error(const std::string&) override {}
};

void fill(StringGrid& g, int rows, bool energies) {
  g.setRowCount(rows + 1);
  for (int r = 1; r <= rows; ++r) {
    const std::string n = std::to_string(r);
    if (energies) {
      g.setCell(0, r, n);
      g.setCell(1, r, "-155.0330" + n);
      g.setCell(2, r, std::to_string(159 + 125 * r));
      g.setCell(3, r, std::to_string(105 + 125 * r));
    } else {
      g.setCell(0, r, "C" + n);
      g.setCell(1, r, "-1.213440");
      g.setCell(2, r, "-0.228021");
      g.setCell(3, r, "0.000000");
    }
  }
}

void BM_ShowAndScrollGrid(benchmark::State& state) {
  NoDialogs dialogs;
  App app(dialogs);
  MainWindow window(app);
  window.show();
  fill(app.StringGrid1, static_cast<int>(state.range(0)), state.range(1) != 0);
  for (auto _ : state) {
    window.refresh();
    QApplication::processEvents();
    window.grid1()->scrollToBottom();
    QApplication::processEvents();
    window.grid1()->scrollToTop();
    QApplication::processEvents();
  }
  state.SetLabel(state.range(1) != 0 ? "energy table" : "coordinate table");
}
BENCHMARK(BM_ShowAndScrollGrid)
    ->Args({1000, 0})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestrova

int main(int argc, char** argv) {
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
