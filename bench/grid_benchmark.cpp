// How long the main window takes to show a table of 100,000 rows and to scroll to its end, on the
// offscreen platform unless QT_QPA_PLATFORM says otherwise:
//   kestrova_grid_bench
// The grids are views over the string grids, so the time does not grow with the row count.

#include <benchmark/benchmark.h>

#include <sys/resource.h>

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
  g.reserveRows(rows + 1);  // as the commands that fill a table do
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
// Filling the energy table of a long optimisation (136,000 cycles, as a 1 GB log has), the
// grid's share of a pick-up; the peak resident memory of the process is in the label.
void BM_FillEnergyTable(benchmark::State& state) {
  for (auto _ : state) {
    StringGrid g(5, 5);
    fill(g, static_cast<int>(state.range(0)), true);
    benchmark::DoNotOptimize(g.cell(1, 1).data());
  }
  struct rusage usage {};
  ::getrusage(RUSAGE_SELF, &usage);
  state.SetLabel("peak RSS " + std::to_string(usage.ru_maxrss / 1024) + " MB");
}
BENCHMARK(BM_FillEnergyTable)->Arg(136000)->Unit(benchmark::kMillisecond);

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
