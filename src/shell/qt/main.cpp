#include <QApplication>
#include <QFile>
#include <QStringList>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "shell/app.h"
#include "shell/qt/fonts.h"
#include "shell/qt/main_window.h"
#include "shell/qt/qt_dialogs.h"

namespace {

void usage(std::FILE* to) {
  std::fprintf(to,
               "usage: kestrova [LOG...]\n"
               "\n"
               "Opens the main window, and the convergence monitor on each Gaussian LOG named.\n"
               "  --version  prints the version\n"
               "  --help     prints this\n");
}

}  // namespace

int main(int argc, char** argv) {
  // Answered before any window system is looked for: they also work over a bare terminal.
  for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("kestrova %s\n", KESTROVA_VERSION);
      return 0;
    }
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      usage(stdout);
      return 0;
    }
  }
  QApplication qapp(argc, argv);
  QApplication::setApplicationVersion(QStringLiteral(KESTROVA_VERSION));
  // What is left once Qt has taken its own options (-platform, -style, ...) are the logs; "--"
  // ends the options, for a log whose name begins with "-".
  std::vector<std::string> logs;
  bool options = true;
  const QStringList args = QApplication::arguments();
  for (qsizetype i = 1; i < args.size(); ++i) {
    if (options && args[i] == QStringLiteral("--")) {
      options = false;
    } else if (options && args[i].startsWith(QLatin1Char('-'))) {
      std::fprintf(stderr, "kestrova: unknown option %s\n", qPrintable(args[i]));
      usage(stderr);
      return 2;
    } else {
      logs.push_back(QFile::encodeName(args[i]).toStdString());
    }
  }
  kestrova::installFontSubstitutes();
  kestrova::QtDialogs dialogs;
  kestrova::App app(dialogs);
  // Started in a folder that has since been removed: no start folder, and the first choice
  // reports that "dirinfo" cannot be written, instead of the program ending here.
  std::error_code ec;
  kestrova::StartUp(app, std::filesystem::current_path(ec).string());
  kestrova::MainWindow window(app);
  dialogs.setParent(&window);
  window.show();
  for (const std::string& log : logs) window.openMonitorOn(log);
  return qapp.exec();
}
